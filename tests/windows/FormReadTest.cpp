// Reading a form description onto a form of the tests' own, and the component layer's failures:
// each stops with its German message. A field of the form that the description leaves unset stops
// the load too.

#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "description/Exceptions.h"
#include "description/MainFormClass.h"
#include "forms/Form.h"
#include "forms/FormReader.h"
#include "forms/Published.h"

namespace wintest {
namespace {

// A form with two fields and one handler, small enough for each test to supply its own
// description. The constructor reads nothing. Read takes a text through parser, model and
// component reader, while ReadResource has the description looked up by its resource name. A
// failure in either reaches the caller as an exception.
class TTestForm : public TForm {
 public:
  TTestForm() : TForm(nullptr, "TTestForm") {}

  TPanel* Panel1 = nullptr;
  TButton* Button1 = nullptr;
  void Button1Click(TObject*) {}

  void Read(const std::string& text) {
    forms::ReadComponents(*this, description::ReadFormModel(description::ParseFormDescription(text), TestFormClass()),
                          Context());
  }
  // Only the resource name changes in this copy. The class name stays TTestForm, so a resource
  // that exists but describes another form is still refused.
  void ReadResource(const char* name) {
    description::FormClass formClass = TestFormClass();
    formClass.descriptionName = name;
    ReadDescription(formClass, Context());
  }

 private:
  // The field and handler names here are repeated in Context(), there with the members they stand
  // for. A name added or changed in one place has to follow in the other.
  static description::FormClass TestFormClass() {
    return {"TTESTFORM", "TTestForm", {{"Panel1", "TPanel"}, {"Button1", "TButton"}}, {"Button1Click"}};
  }

  forms::Published<TTestForm> Context() {
    // The tables are static, so they outlive the returned object. They hold pointers to members,
    // not to one form; the form itself comes in through *this.
    static const forms::Published<TTestForm>::Field fields[] = {
        {"Panel1", &forms::Assign<&TTestForm::Panel1>},
        {"Button1", &forms::Assign<&TTestForm::Button1>},
    };
    static const forms::Published<TTestForm>::Handler handlers[] = {{"Button1Click", &TTestForm::Button1Click}};
    return forms::Published<TTestForm>(*this, fields, handlers);
  }
};

// The description of the test form, with one line of the case's in the form (line 2) or in the
// button (line 5).
std::string Described(const char* formLine, const char* buttonLine) {
  // A null line becomes "Left = 0", which keeps the line count fixed: 1 the form, 2 formLine, 3
  // Panel1, 4 Button1, 5 buttonLine. The parentheses are needed because + binds tighter than the
  // conditional operator.
  return std::string("object TestForm: TTestForm\n") +
         "  " + (formLine ? formLine : "Left = 0") + "\n" +
         "  object Panel1: TPanel\n"
         "    object Button1: TButton\n"
         "      " + (buttonLine ? buttonLine : "Left = 0") + "\n"
         "    end\n"
         "  end\n"
         "end\n";
}

// Each case sets one of the two lines and leaves the other null, so a failure can only come from
// the line under test.
struct ReadCase {
  const char* name;
  const char* formLine;
  const char* buttonLine;
  std::string message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

using FormRead = ApplicationOnlyTest;
// The parameterized cases need a suite of their own, because the tests of one GoogleTest suite
// must share one fixture class.
class FormReadTest : public FormRead, public ::testing::WithParamInterface<ReadCase> {};

TEST_F(FormRead, TestFormReadsItsDescription) {
  TTestForm form;
  form.Read(Described("Caption = 'Probe'", "OnClick = Button1Click"));
  ASSERT_NE(form.Panel1, nullptr);
  ASSERT_NE(form.Button1, nullptr);
  // The nesting in the text becomes the parent: Button1's object stands inside Panel1's.
  EXPECT_EQ(form.Button1->Parent(), form.Panel1);
}

TEST_P(FormReadTest, FailureStopsTheReadWithItsMessage) {
  const ReadCase& c = GetParam();
  TTestForm form;
  try {
    form.Read(Described(c.formLine, c.buttonLine));
    // FAIL records the failure and returns; it throws nothing that the handler below could take
    // for the expected error.
    FAIL() << "read without a failure";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FormReadTest,
    ::testing::Values(
        ReadCase{"UnknownClass", nullptr, "object X: TFoo end", "Formularbeschreibung, Zeile 5: Klasse TFoo ist unbekannt"},
        ReadCase{"UnknownProperty", nullptr, "Colour = 1",
                 "Formularbeschreibung, Zeile 5: Colour ist keine Eigenschaft von TButton"},
        ReadCase{"NumberExpected", nullptr, "Left = 'x'", "Formularbeschreibung, Zeile 5: Left erwartet eine Zahl"},
        ReadCase{"BooleanExpected", nullptr, "Enabled = Yes",
                 "Formularbeschreibung, Zeile 5: Enabled erwartet True oder False"},
        ReadCase{"TextExpected", nullptr, "Caption = 1", "Formularbeschreibung, Zeile 5: Caption erwartet einen Text"},
        ReadCase{"NameExpected", nullptr, "OnClick = 1", "Formularbeschreibung, Zeile 5: OnClick erwartet einen Namen"},
        ReadCase{"SetExpected", "BorderIcons = biSystemMenu", nullptr,
                 "Formularbeschreibung, Zeile 2: BorderIcons erwartet eine Menge"},
        ReadCase{"ParentWithoutWindow", nullptr, "object L: TLabel object B: TButton end end",
                 "Formularbeschreibung, Zeile 5: B braucht ein \xFC" "bergeordnetes Fenster"},
        ReadCase{"UnknownHandler", nullptr, "OnClick = Nowhere",
                 "Ereignisbehandlung Nowhere ist keine Methode des Formulars"},
        ReadCase{"FieldOfAnotherClass", nullptr, "object Panel1: TButton end", "Feld Panel1 hat eine andere Klasse"},
        ReadCase{"BorderStyle", "BorderStyle = bsNone", nullptr, "BorderStyle bsNone wird nicht unterst\xFCtzt"},
        ReadCase{"BorderIcon", "BorderIcons = [biHelp]", nullptr, "BorderIcons biHelp wird nicht unterst\xFCtzt"},
        ReadCase{"Color", "Color = clRed", nullptr, "Color unterst\xFCtzt nur clBtnFace"},
        ReadCase{"FontCharset", "Font.Charset = ANSI_CHARSET", nullptr, "Font.Charset unterst\xFCtzt nur DEFAULT_CHARSET"},
        ReadCase{"FontColor", "Font.Color = clRed", nullptr, "Font.Color unterst\xFCtzt nur clWindowText"},
        ReadCase{"FontStyle", "Font.Style = [fsWavy]", nullptr, "Font.Style fsWavy ist unbekannt"}),
    [](const ::testing::TestParamInfo<ReadCase>& param) { return std::string(param.param.name); });

TEST_F(FormRead, DescriptionMustBeAResourceOfTheFormsClass) {
  struct ResourceCase {
    const char* resource;
    std::string message;
  };
  for (const ResourceCase& c : {ResourceCase{"TNOSUCHFORM", "Ressource TNOSUCHFORM nicht gefunden"},
                                ResourceCase{"TMAINFORM", "Formularbeschreibung TMAINFORM beschreibt TMainForm"}}) {
    TTestForm form;
    try {
      form.ReadResource(c.resource);
      // ADD_FAILURE, unlike FAIL, doesn't return, so the second resource is tried even if the
      // first was read.
      ADD_FAILURE() << c.resource << " was read";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

// The main form's fields with one name misspelt: the real description sets every field but that
// one, and the load stops naming it, before any handler could meet the empty field.
class TMisspeltMainForm : public TForm {
 public:
  TMisspeltMainForm() : TForm(nullptr, "TMainForm") {
    // The misspelt name has to be the same here and in misspelt.fields below. The member behind it
    // is spelt correctly, since only the name is compared with the description.
    static const forms::Published<TMisspeltMainForm>::Field fields[] = {
        {"Panel1", &forms::Assign<&TMisspeltMainForm::Panel1>},
        {"StartButon", &forms::Assign<&TMisspeltMainForm::StartButton>},
        {"StopButton", &forms::Assign<&TMisspeltMainForm::StopButton>},
    };
    // The real description's events need handlers under these names; an unknown one would stop the
    // load with a different message. What they do is irrelevant, so they share Ignore.
    static const forms::Published<TMisspeltMainForm>::Handler handlers[] = {
        {"StartButtonClick", &TMisspeltMainForm::Ignore}, {"StopButtonClick", &TMisspeltMainForm::Ignore},
        {"TimerTimer", &TMisspeltMainForm::Ignore},       {"DelButtonClick", &TMisspeltMainForm::Ignore},
        {"AddButtonClick", &TMisspeltMainForm::Ignore},
    };
    // A copy of the real class with only its fields replaced, so the load still reads the main
    // form's own description.
    description::FormClass misspelt = description::MainFormClass();
    misspelt.fields = {{"Panel1", "TPanel"}, {"StartButon", "TButton"}, {"StopButton", "TButton"}};
    ReadDescription(misspelt, forms::Published<TMisspeltMainForm>(*this, fields, handlers));
  }

  // These null initializers run before the constructor's body although they stand below it, so
  // they don't wipe out what the load assigns.
  TPanel* Panel1 = nullptr;
  TButton* StartButton = nullptr;
  TButton* StopButton = nullptr;
  void Ignore(TObject*) {}
};

TEST_F(FormRead, FieldThatTheDescriptionDoesNotSetStopsTheLoad) {
  try {
    // The load runs in the constructor, so the form has to be declared inside the try block.
    TMisspeltMainForm form;
    ADD_FAILURE() << "loaded with the field StartButon unset";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Feld StartButon wird von der Formularbeschreibung nicht gesetzt");
  }
}

// Windows that cannot be had.
class TNoSuchControl : public TWinControl {
 public:
  using TWinControl::TWinControl;

 protected:
  // The second name is the system class to build on. None is registered under it, so creation
  // stops at the lookup.
  const forms::WindowClass& Class() const override {
    static const forms::WindowClass missing = {"TNoSuchControl", "NOSUCHSYSTEMCLASS"};
    return missing;
  }
};

class TRefusingControl : public TWinControl {
 public:
  using TWinControl::TWinControl;

 protected:
  const forms::WindowClass& Class() const override {
    static const forms::WindowClass refusing = {"TRefusingControl"};
    return refusing;
  }
  // Refusing WM_NCCREATE makes CreateWindowEx fail.
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NCCREATE) return FALSE;
    return TWinControl::WndProc(message, wParam, lParam);
  }
};

class TUnregistrableControl : public TWinControl {
 public:
  using TWinControl::TWinControl;

 protected:
  // Longer than a class name may be: RegisterClassA refuses it.
  const forms::WindowClass& Class() const override {
    // Both objects are static and in this order because tooLong keeps only the pointer from
    // c_str(). With 300 characters the name exceeds the 256 that Windows allows.
    static const std::string name(300, 'X');
    static const forms::WindowClass tooLong = {name.c_str()};
    return tooLong;
  }
};

// Creates a Control on the panel of a freshly read form and returns the message of the failure.
template <class Control>
std::string CreationFailure() {
  TTestForm form;
  form.Read(Described(nullptr, nullptr));
  auto* control = new Control(&form);
  control->SetParent(form.Panel1);
  try {
    // Asks for the window explicitly, so the failure is expected here and not in SetParent, which
    // stands outside the try block.
    control->HandleNeeded();
  } catch (const EOutOfResources& e) {
    return e.Message();
  }
  // Matches none of the expected messages, so a window that was created after all shows up in the
  // comparison.
  return "(created)";
}

TEST_F(FormRead, WindowsThatCannotBeCreatedSayWhy) {
  // One control for each step that can fail: finding the system class, creating the window,
  // registering the class.
  EXPECT_EQ(CreationFailure<TNoSuchControl>(), "Fensterklasse NOSUCHSYSTEMCLASS nicht vorhanden");
  EXPECT_EQ(CreationFailure<TRefusingControl>(), "Fenster TRefusingControl kann nicht erzeugt werden");
  EXPECT_EQ(CreationFailure<TUnregistrableControl>(),
            "Fensterklasse " + std::string(300, 'X') + " kann nicht registriert werden");
}

TEST_F(FormRead, ControlWithoutAFormHasNoFont) {
  TLabel label(nullptr);
  // The name is set because the message quotes it.
  label.SetName("Label9");
  try {
    label.Font();
    ADD_FAILURE() << "a font without a form";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Steuerelement Label9 geh\xF6rt zu keinem Formular");
  }
}

}  // namespace
}  // namespace wintest
