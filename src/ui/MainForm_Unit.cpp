#include "ui/MainForm_Unit.h"

#include "forms/Published.h"
#include "input/ClickPulse.h"
#include "schedule/MinuteScan.h"
#include "schedule/RegionalSettings.h"

TMainForm* MainForm = nullptr;

namespace {

using Published = forms::Published<TMainForm>;

const Published::Field publishedFields[] = {
    {"Panel1", &forms::Assign<&TMainForm::Panel1>},
    {"StartButton", &forms::Assign<&TMainForm::StartButton>},
    {"StopButton", &forms::Assign<&TMainForm::StopButton>},
    {"Timer", &forms::Assign<&TMainForm::Timer>},
    {"Label1", &forms::Assign<&TMainForm::Label1>},
    {"TimeListBox", &forms::Assign<&TMainForm::TimeListBox>},
    {"AddButton", &forms::Assign<&TMainForm::AddButton>},
    {"DelButton", &forms::Assign<&TMainForm::DelButton>},
    {"TimeEdit", &forms::Assign<&TMainForm::TimeEdit>},
};

const Published::Handler publishedMethods[] = {
    {"StartButtonClick", &TMainForm::StartButtonClick},
    {"StopButtonClick", &TMainForm::StopButtonClick},
    {"TimerTimer", &TMainForm::TimerTimer},
    {"DelButtonClick", &TMainForm::DelButtonClick},
    {"AddButtonClick", &TMainForm::AddButtonClick},
};

// The scan reaches the list through MainForm, read afresh for the count and for every entry.
const schedule::ScanSeams mainFormScan = {
    [] { return MainForm->TimeListBox->Items->Count(); },
    [](int index) { return MainForm->TimeListBox->Items->Get(index); },
    [] { return schedule::CurrentClockText(); },
    [] { input::ClickPulse(); },
    schedule::PrefixUnit::Bytes,
};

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
  ReadDescription("TMAINFORM", Published(*this, publishedFields, publishedMethods));
}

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

void TMainForm::TimerTimer(TObject*) { schedule::RunMinuteScan(mainFormScan); }

void TMainForm::DelButtonClick(TObject*) {
  if (TimeListBox->ItemIndex() == -1) return;
  TimeListBox->Items->Delete(TimeListBox->ItemIndex());
}

void TMainForm::AddButtonClick(TObject*) { TimeListBox->Items->Add(TimeEdit->Text()); }

namespace mainform_unit {
void Initialize() { ++initializations; }
void Finalize() { ++finalizations; }
int Initializations() { return initializations; }
int Finalizations() { return finalizations; }
}  // namespace mainform_unit
