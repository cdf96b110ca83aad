#include "ChildModes.h"

#include <windows.h>

#include <cstdio>
#include <new>

#include "app/Application.h"
#include "app/Startup.h"
#include "description/Exceptions.h"
#include "forms/Form.h"
#include "forms/Published.h"
#include "schedule/RegionalSettings.h"
#include "ui/MainForm_Unit.h"

namespace wintest {
namespace {

// Straight to the handle: ExitProcess flushes no stdio buffer.
void Say(const std::string& line) {
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// The settings load as start-up runs it, for the locale that Wine took from LC_ALL, and the clock
// text for two readings.
int RegionalChild() {
  schedule::LoadRegionalSettings();
  const schedule::TimeSettings& settings = schedule::RegionalSettings();
  char locale[16];
  std::snprintf(locale, sizeof locale, "%04lx", static_cast<unsigned long>(GetThreadLocale()));
  Say(std::string("locale=") + locale);
  Say("separator=" + Hex(std::string(1, settings.separator)));
  Say("am=" + Hex(settings.amDesignator));
  Say("pm=" + Hex(settings.pmDesignator));
  Say("pattern=" + Hex(settings.longTimePattern));
  schedule::Calls().localTime = [] { return schedule::ClockReading{7, 30, 15}; };
  Say("morning=" + Hex(schedule::CurrentClockText()));
  schedule::Calls().localTime = [] { return schedule::ClockReading{19, 30, 15}; };
  Say("evening=" + Hex(schedule::CurrentClockText()));
  // Every process that Wine starts with another locale rewrites the prefix's regional values in
  // the registry, which GetLocaleInfoA gives as the user's overrides. A test process starting
  // while this child loads can leave it another locale's values: say whether every value read is
  // the locale's own.
  bool undisturbed = true;
  const LCID thread = GetThreadLocale();
  for (LCTYPE type : {LOCALE_STIME, LOCALE_S1159, LOCALE_S2359, LOCALE_ITLZERO, LOCALE_ITIME, LOCALE_ITIMEMARKPOSN}) {
    char read[256] = {}, own[256] = {};
    GetLocaleInfoA(thread, type, read, sizeof read);
    GetLocaleInfoA(thread, type | LOCALE_NOUSEROVERRIDE, own, sizeof own);
    if (std::string(read) != own) undisturbed = false;
  }
  Say(std::string("undisturbed=") + (undisturbed ? "1" : "0"));
  char lcAll[64] = {};
  GetEnvironmentVariableA("LC_ALL", lcAll, sizeof lcAll);
  Say(std::string("lc_all=") + lcAll);
  Say("done=1");
  return 0;
}

// A unit table whose third initialisation throws: the run-time error box, exit code 217.
int FailingUnitChild() {
  static const startup::Unit units[] = {
      {"First", [] { Say("initialize First"); }, [] { Say("finalize First"); }},
      {"Forms",
       [] {
         Say("initialize Forms");
         new TApplication;
       },
       [] {
         Say("finalize Forms");
         delete Application;
       }},
      {"Failing",
       [] {
         Say("initialize Failing");
         throw EOutOfResources("Unit kaputt");
       },
       [] { Say("finalize Failing"); }},
      {"Never", [] { Say("initialize Never"); }, [] { Say("finalize Never"); }},
  };
  app::RunProgram(units, sizeof units / sizeof units[0], [] { Say("create main form"); });
}

// A form whose description is not among the resources: its construction fails.
class TBrokenForm : public TForm {
 public:
  explicit TBrokenForm(TComponent* owner) : TForm(owner, "TBrokenForm") {
    static const forms::Published<TBrokenForm>::Field fields[] = {{"", nullptr}};
    static const forms::Published<TBrokenForm>::Handler handlers[] = {{"", nullptr}};
    static const description::FormClass brokenForm = {"TBROKENFORM", "TBrokenForm", {}, {}};
    ReadDescription(brokenForm, forms::Published<TBrokenForm>(*this, fields, handlers));
  }
};
TBrokenForm* BrokenForm = nullptr;

std::string failingMessage;

const startup::Unit formUnits[] = {
    {"Forms",
     [] {
       Say("initialize Forms");
       new TApplication;
     },
     [] {
       Say(std::string("finalize Forms, form reference ") + (BrokenForm ? "set" : "empty"));
       delete Application;
     }},
    {"Program", nullptr, [] { Say("finalize Program"); }},
};

// The main form's creation fails: the last-chance report, exit code 1.
int FailingFormChild(const std::string& how) {
  if (how == "description") {
    app::RunProgram(formUnits, 2, [] { Application->CreateForm(BrokenForm); });
  }
  if (how == "bad-alloc") {
    app::RunProgram(formUnits, 2, [] { throw std::bad_alloc(); });
  }
  failingMessage = how.substr(how.find(':') + 1);
  app::RunProgram(formUnits, 2, [] {
    Say("create main form");
    throw EOutOfResources(failingMessage);
  });
}

// The program's own unit table, each unit wrapped to say what it found: whether the application
// object exists, how often the regional settings were loaded, and the counts of MainForm_Unit. The
// main form is created as the program creates it and closed as soon as the loop runs.
const startup::Unit* programUnits = nullptr;
std::size_t programUnitCount = 0;
int settingsLoads = 0;

std::string UnitState() {
  return std::string("application ") + (Application ? "exists" : "none") + ", main form unit " +
         std::to_string(mainform_unit::Initializations()) + "/" + std::to_string(mainform_unit::Finalizations());
}

template <std::size_t I>
void InitializeProgramUnit() {
  if (programUnits[I].initialize) programUnits[I].initialize();
  Say(std::string("initialized ") + programUnits[I].name + ": " + UnitState() + ", settings loads " +
      std::to_string(settingsLoads));
}

template <std::size_t I>
void FinalizeProgramUnit() {
  Say(std::string("finalizing ") + programUnits[I].name + ": " + UnitState());
  if (programUnits[I].finalize) programUnits[I].finalize();
}

int ProgramUnitsChild() {
  programUnits = app::ProgramUnits(programUnitCount);
  if (programUnitCount != 5) {
    Say("the program has " + std::to_string(programUnitCount) + " units");
    return 3;
  }
  static const startup::Unit wrapped[] = {
      {programUnits[0].name, &InitializeProgramUnit<0>, &FinalizeProgramUnit<0>},
      {programUnits[1].name, &InitializeProgramUnit<1>, &FinalizeProgramUnit<1>},
      {programUnits[2].name, &InitializeProgramUnit<2>, &FinalizeProgramUnit<2>},
      {programUnits[3].name, &InitializeProgramUnit<3>, &FinalizeProgramUnit<3>},
      {programUnits[4].name, &InitializeProgramUnit<4>, &FinalizeProgramUnit<4>},
  };
  // The system's values, counted: one thread-locale read per settings load.
  static schedule::LocaleSource system;
  system = schedule::Calls().locale;
  schedule::Calls().locale.threadLocale = [] {
    ++settingsLoads;
    return system.threadLocale();
  };
  app::RunProgram(wrapped, programUnitCount, [] {
    Say("creating the main form: " + UnitState());
    app::CreateMainForm();
    PostMessageA(MainForm->Handle(), WM_CLOSE, 0, 0);
  });
}

}  // namespace

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : bytes) {
    hex += digits[byte >> 4];
    hex += digits[byte & 15];
  }
  return hex;
}

std::string Unhex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

int RunChildMode(const std::string& mode) {
  if (mode == "regional") return RegionalChild();
  if (mode == "failing-unit") return FailingUnitChild();
  if (mode == "program-units") return ProgramUnitsChild();
  if (mode.rfind("failing-form:", 0) == 0) return FailingFormChild(mode.substr(13));
  Say("unknown child mode " + mode);
  return 3;
}

}  // namespace wintest
