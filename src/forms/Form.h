#pragma once
// TForm: a top-level window built from its form description, owned by the application window.
// It scales the description to the screen, keeps track of the focused control, moves the focus on
// Tab and presses the focused button on Enter.

#include <string>

#include "forms/Font.h"
#include "forms/FormReader.h"
#include "forms/WinControl.h"

class TForm : public TWinControl {
 public:
  TForm(TComponent* owner, const char* className);
  ~TForm() override;

  TFont Font;
  int PixelsPerInch = 96;  // the resolution the description was made for
  int TextHeight = 13;     // the height of "0" in the form's font at that resolution
  bool Scaled = true;
  bool SingleBorder = false;  // bsSingle: a fixed frame
  enum : unsigned {
    biSystemMenu = description::biSystemMenu,
    biMinimize = description::biMinimize,
    biMaximize = description::biMaximize
  };
  unsigned BorderIcons = biSystemMenu | biMinimize | biMaximize;  // a set of the flags above

  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  void SetClientSize(int width, int height);

  void Show(int showCommand);
  void Close();  // the main form asks the application to end; any other form hides
  // The application tells the form that it is the main one: its close and minimise are the
  // application's.
  void SetMainForm(bool isMainForm) { isMainForm_ = isMainForm; }
  // The window that owns the form, so that it has no taskbar button of its own, and the icon it
  // shows; the application gives both before the form's window is made.
  void SetOwnerWindow(HWND owner, HICON icon) {
    ownerWindow_ = owner;
    icon_ = icon;
  }
  bool IsMainForm() const { return isMainForm_; }

  TWinControl* ActiveControl() const { return activeControl_; }
  void ControlFocused(TWinControl* control) override { activeControl_ = control; }
  void FocusedControlDisabled(TWinControl*) override { FocusForm(); }
  TFont* FontForControls() override { return &Font; }
  void FocusForm();           // the form itself takes the focus; no control has it
  void RestoreFocus();        // on activation: the control that had the focus, or the first
  bool DialogKey(const MSG& message);  // consumes Tab, Shift+Tab and Enter on a button
  TWinControl* SelectNext(bool forward);  // gives the control that now has the focus, if any


 protected:
  // Reads the form description of the class (Calls().loadDescription, the resource of its name)
  // into its model, builds the form from it and scales it to the screen.
  void ReadDescription(const description::FormClass& formClass, const forms::ReadContext& context);

  const forms::WindowClass& Class() const override { return windowClass_; }
  void CreateParams(Creation& creation) const override;
  void HandleCreated() override;
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ScaleToScreen();
  DWORD Style() const;

  forms::WindowClass windowClass_;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  TWinControl* activeControl_ = nullptr;
  bool everActive_ = false;
  bool isMainForm_ = false;
  HWND ownerWindow_ = nullptr;
  HICON icon_ = nullptr;
};
