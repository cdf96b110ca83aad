/*
 * Reads the text of a form description into a tree of ObjectDescription by recursive descent.
 * Object calls itself for nested objects and Value for each property, and the shared position at_
 * moves forward over the text, while line_ follows it for error messages. The first fault throws
 * through Fail, so a caller gets a whole tree or none.
 */
#include "description/FormDescription.h"

#include <cctype>

#include "description/Exceptions.h"

namespace description {
namespace {

class Parser {
 public:
  explicit Parser(const std::string& text) : text_(text) {}

  ObjectDescription Document() {
    ObjectDescription root = Object();
    SkipBlanks();
    if (at_ < text_.size()) Fail("Text nach dem letzten 'end'");
    return root;
  }

 private:
  ObjectDescription Object() {
    ExpectWord("object");
    ObjectDescription object;
    object.line = line_;
    object.name = Identifier("Objektname");
    Expect(':');
    object.className = Identifier("Klassenname");
    for (;;) {
      SkipBlanks();
      // The word is looked at without being consumed, since it may be a property's name. "end" and
      // "object" are tested first and so can't name a property.
      const std::string word = PeekWord();
      if (word == "end") {
        ExpectWord("end");
        return object;
      }
      if (word == "object") {
        object.children.push_back(Object());
        continue;
      }
      Property property;
      property.line = line_;
      property.name = DottedName();
      Expect('=');
      property.value = Value();
      object.properties.push_back(std::move(property));
    }
  }

  PropertyValue Value() {
    SkipBlanks();
    PropertyValue value;
    // The first character decides the kind: -5 is a number, #65 a text, [ opens a set, and
    // anything else must be an identifier.
    const char c = Peek();
    if (c == '\'' || c == '#') {
      value.kind = PropertyValue::Kind::Text;
      value.text = Text();
    } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
      value.kind = PropertyValue::Kind::Number;
      value.number = Number();
    } else if (c == '[') {
      value.kind = PropertyValue::Kind::Set;
      ++at_;
      SkipBlanks();
      // An empty set, [], is allowed; after a comma an identifier must follow, so [a,] fails.
      if (Peek() != ']') {
        for (;;) {
          value.items.push_back(Identifier("Mengenelement"));
          SkipBlanks();
          if (Peek() != ',') break;
          ++at_;
        }
      }
      Expect(']');
    } else {
      value.kind = PropertyValue::Kind::Identifier;
      value.text = Identifier("Wert");
    }
    return value;
  }

  // Joins adjacent pieces without skipping blanks between them: 'gr'#252'n' gives g, r, 0xFC, n,
  // and 'it''s' gives it's.
  std::string Text() {
    std::string bytes;
    for (;;) {
      const char c = Peek();
      if (c == '\'') {
        ++at_;
        for (;;) {
          if (at_ >= text_.size() || text_[at_] == '\n') Fail("Text ohne abschlie\xDF" "endes Hochkomma");
          if (text_[at_] == '\'') {
            if (at_ + 1 < text_.size() && text_[at_ + 1] == '\'') {
              bytes += '\'';
              at_ += 2;
              continue;
            }
            ++at_;
            break;
          }
          bytes += text_[at_++];
        }
      } else if (c == '#') {
        ++at_;
        const long code = Number();
        if (code < 0 || code > 255) Fail("Zeichencode au\xDF" "erhalb des Bereichs");
        bytes += static_cast<char>(code);
      } else {
        return bytes;
      }
    }
  }

  long Number() {
    const std::size_t begin = at_;
    if (Peek() == '-') ++at_;
    if (!std::isdigit(static_cast<unsigned char>(Peek()))) Fail("Zahl erwartet");
    long value = 0;
    while (std::isdigit(static_cast<unsigned char>(Peek()))) {
      value = value * 10 + (text_[at_++] - '0');
      if (value > 2147483647L) Fail("Zahl zu gro\xDF");
    }
    return text_[begin] == '-' ? -value : value;
  }

  std::string DottedName() {
    std::string name = Identifier("Eigenschaftsname");
    while (Peek() == '.') {
      ++at_;
      name += '.' + Identifier("Eigenschaftsname");
    }
    return name;
  }

  std::string Identifier(const char* what) {
    SkipBlanks();
    std::string word = PeekWord();
    if (word.empty()) Fail(std::string(what) + " erwartet");
    at_ += word.size();
    return word;
  }

  // Returns an empty string when no word starts here, which includes a leading digit; at_ stays
  // put.
  std::string PeekWord() const {
    std::size_t end = at_;
    while (end < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[end])) || text_[end] == '_'))
      ++end;
    if (end > at_ && std::isdigit(static_cast<unsigned char>(text_[at_]))) return {};
    return text_.substr(at_, end - at_);
  }

  void ExpectWord(const char* word) {
    SkipBlanks();
    if (PeekWord() != word) Fail(std::string("'") + word + "' erwartet");
    at_ += std::char_traits<char>::length(word);
  }

  void Expect(char c) {
    SkipBlanks();
    if (Peek() != c) Fail(std::string("'") + c + "' erwartet");
    ++at_;
  }

  // The '\0' at the end of the text matches no expected character, so callers need no bounds check
  // of their own.
  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

  // The one place that counts lines. That suffices because no other step passes a newline: Text
  // fails on one inside quotes.
  void SkipBlanks() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) {
      if (text_[at_] == '\n') ++line_;
      ++at_;
    }
  }

  [[noreturn]] void Fail(const std::string& what) const {
    throw EReadError(DescriptionLine(line_) + what);
  }

  // Held by reference: the string must outlive the parser, which lives here only for one Document
  // call.
  const std::string& text_;
  std::size_t at_ = 0;
  int line_ = 1;
};

}  // namespace

ObjectDescription ParseFormDescription(const std::string& text) { return Parser(text).Document(); }

std::string DescriptionLine(int line) { return "Formularbeschreibung, Zeile " + std::to_string(line) + ": "; }

}  // namespace description
