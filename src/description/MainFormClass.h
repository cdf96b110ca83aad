#pragma once
// The main form's class as its description sees it: the published fields in their declared order,
// each with its class, and the published methods. Listed once here; each program expands the
// lists into its own table of members, and the model checks the description against them.

#include "description/FormModel.h"

#define MORVANE_MAINFORM_FIELDS(FIELD) \
  FIELD(Panel1, TPanel)                \
  FIELD(StartButton, TButton)          \
  FIELD(StopButton, TButton)           \
  FIELD(Timer, TTimer)                 \
  FIELD(Label1, TLabel)                \
  FIELD(TimeListBox, TListBox)         \
  FIELD(AddButton, TButton)            \
  FIELD(DelButton, TButton)            \
  FIELD(TimeEdit, TEdit)

#define MORVANE_MAINFORM_METHODS(METHOD) \
  METHOD(StartButtonClick)               \
  METHOD(StopButtonClick)                \
  METHOD(TimerTimer)                     \
  METHOD(DelButtonClick)                 \
  METHOD(AddButtonClick)

namespace description {

// TMainForm, described by TMAINFORM.
const FormClass& MainFormClass();

}  // namespace description
