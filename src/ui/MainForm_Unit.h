#pragma once
// The main window: the time list, the edit box for a new entry, the buttons that add and remove
// entries and start and stop the schedule, and the minute timer whose ticks run the minute scan.

#include "forms/Button.h"
#include "forms/Edit.h"
#include "forms/Form.h"
#include "forms/Label.h"
#include "forms/ListBox.h"
#include "forms/Panel.h"
#include "forms/Timer.h"

class TMainForm : public TForm {
 public:
  explicit TMainForm(TComponent* owner);

  // Published fields, set while the form description is read.
  TPanel* Panel1;
  TButton* StartButton;
  TButton* StopButton;
  TTimer* Timer;
  TLabel* Label1;
  TListBox* TimeListBox;
  TButton* AddButton;
  TButton* DelButton;
  TEdit* TimeEdit;

  // Published methods, bound by the form description.
  void StartButtonClick(TObject* Sender);
  void StopButtonClick(TObject* Sender);
  void TimerTimer(TObject* Sender);
  void DelButtonClick(TObject* Sender);
  void AddButtonClick(TObject* Sender);
};

extern TMainForm* MainForm;

// The unit's initialisation and finalisation count their runs; they do nothing else.
namespace mainform_unit {
void Initialize();
void Finalize();
int Initializations();
int Finalizations();
}  // namespace mainform_unit
