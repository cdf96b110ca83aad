# A layer of the program is a static library whose include path holds its own headers and,
# through its links, those of the layers it may use: a header of any other layer is not found, so
# an include against the arrows fails to compile. Each library's headers are reached through
# symbolic links in <build>/headers/<target>/<layer>/, made here at configure time; the files stay
# in src/. A source's header (X.cpp -> X.h) is taken in by itself; headers without a source are
# named under HEADERS.
#
# BINDINGS names the library of the program that binds the layer's seams: linked for its symbols
# only, so none of its headers becomes the layer's.
#
#   morvane_layer(target SOURCES layer/X.cpp... [HEADERS layer/Y.h...] [LINKS target...] [BINDINGS target])
function(morvane_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;HEADERS;LINKS;BINDINGS")
  set(root ${PROJECT_BINARY_DIR}/headers/${target})
  file(REMOVE_RECURSE ${root})
  set(headers ${ARG_HEADERS})
  foreach(source IN LISTS ARG_SOURCES)
    string(REGEX REPLACE "\\.cpp$" ".h" header ${source})
    if(EXISTS ${PROJECT_SOURCE_DIR}/src/${header})
      list(APPEND headers ${header})
    endif()
  endforeach()
  foreach(header IN LISTS headers)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/src/${header})
      message(FATAL_ERROR "${target}: no src/${header}")
    endif()
    get_filename_component(directory ${root}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${directory})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${header} ${root}/${header} SYMBOLIC)
  endforeach()
  list(TRANSFORM ARG_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/src/)
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
  foreach(binding IN LISTS ARG_BINDINGS)
    target_link_libraries(${target} INTERFACE $<LINK_ONLY:${binding}>)
  endforeach()
  target_compile_options(${target} PRIVATE ${MORVANE_WARNINGS})
endfunction()
