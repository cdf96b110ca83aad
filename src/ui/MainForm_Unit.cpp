/*
 * Ties the main window's controls and handlers to the form description by name and passes the
 * timer's ticks to the minute scan. The constructor reads the description, which sets the control
 * pointers that the handlers use. The scan goes through the global MainForm instead, so that must
 * point to the form before the first tick.
 */
#include "ui/MainForm_Unit.h"

#include "description/MainFormClass.h"
#include "forms/Published.h"
#include "input/ClickPulse.h"
#include "schedule/MinuteScan.h"
#include "schedule/RegionalSettings.h"

TMainForm* MainForm = nullptr;

namespace {

using Published = forms::Published<TMainForm>;

// The text and the member come from one token, so a published name cannot differ from its field.
#define MORVANE_FIELD(name, className) {#name, &forms::Assign<&TMainForm::name>},
const Published::Field publishedFields[] = {MORVANE_MAINFORM_FIELDS(MORVANE_FIELD)};
#undef MORVANE_FIELD

#define MORVANE_METHOD(name) {#name, &TMainForm::name},
const Published::Handler publishedMethods[] = {MORVANE_MAINFORM_METHODS(MORVANE_METHOD)};
#undef MORVANE_METHOD

// The scan reaches the list through MainForm, read afresh for the count and for every entry; the
// prefix counts what the program's regional binding says.
schedule::ScanSeams MainFormScan() {
  return {
      [] { return MainForm->TimeListBox->Items->Count(); },
      [](int index) { return MainForm->TimeListBox->Items->Get(index); },
      [] { return schedule::CurrentClockText(); },
      [] { input::ClickPulse(); },
      schedule::Calls().prefixUnit,
  };
}

int initializations = 0;
int finalizations = 0;

}  // namespace

TMainForm::TMainForm(TComponent* owner)
    : TForm(owner, "TMainForm"),
      Panel1(nullptr),
      StartButton(nullptr),
      StopButton(nullptr),
      Timer(nullptr),
      Label1(nullptr),
      TimeListBox(nullptr),
      AddButton(nullptr),
      DelButton(nullptr),
      TimeEdit(nullptr) {
  ReadDescription(description::MainFormClass(), Published(*this, publishedFields, publishedMethods));
}

// Sets the two buttons opposite to each other, as StopButtonClick does in reverse, so just the one
// that changes the timer's state can be pressed.
void TMainForm::StartButtonClick(TObject*) {
  StartButton->SetEnabled(false);
  StopButton->SetEnabled(true);
  Timer->SetEnabled(true);
}

void TMainForm::StopButtonClick(TObject*) {
  StartButton->SetEnabled(true);
  StopButton->SetEnabled(false);
  Timer->SetEnabled(false);
}

void TMainForm::TimerTimer(TObject*) { schedule::RunMinuteScan(MainFormScan()); }

void TMainForm::DelButtonClick(TObject*) {
  // -1 means that no entry is selected, so there is nothing to delete.
  if (TimeListBox->ItemIndex() == -1) return;
  TimeListBox->Items->Delete(TimeListBox->ItemIndex());
}

// The text goes in as typed, duplicates included; two equal entries give two pulses in one scan.
void TMainForm::AddButtonClick(TObject*) { TimeListBox->Items->Add(TimeEdit->Text()); }

namespace mainform_unit {
void Initialize() { ++initializations; }
void Finalize() { ++finalizations; }
int Initializations() { return initializations; }
int Finalizations() { return finalizations; }
}  // namespace mainform_unit
