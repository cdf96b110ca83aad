#pragma once
// TWinControl: a control with a window of its own, parent of other controls, with a place in its
// parent's tab order. Notifications that a child window sends its parent (WM_COMMAND) are handed
// to the child's own object.

#include <vector>

#include "forms/Control.h"
#include "forms/Window.h"

class TWinControl : public TControl, public forms::Window {
 public:
  explicit TWinControl(TComponent* owner) : TControl(owner) {}
  ~TWinControl() override;

  bool IsWindowed() const override { return true; }
  static TWinControl* FromHandle(HWND handle);

  // Creates the window, after the parent's, and the windows of all windowed children.
  void HandleNeeded();

  bool TabStop = false;
  int TabOrder() const;
  void SetTabOrder(int order);

  const std::vector<TControl*>& Controls() const { return controls_; }
  const std::vector<TWinControl*>& TabList() const { return tabList_; }
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);

  bool Focused() const;
  bool CanFocus() const;  // enabled and visible, with every parent
  void SetFocus();
  // The focus has come here from another control of the form by Tab or Shift+Tab.
  virtual void EnteredByTab() {}
  // A key that the form's keyboard handling offers the focused control; true when it is consumed.
  virtual bool DialogKeyDown(WPARAM) { return false; }

  // The font of the controls below: each parent passes on its own parent's, up to the form.
  virtual TFont* FontForControls() { return Parent() ? Parent()->FontForControls() : nullptr; }
  // Focus changes below, reported upward until the form, which keeps track of them.
  virtual void ControlFocused(TWinControl* control) {
    if (Parent()) Parent()->ControlFocused(control);
  }
  virtual void FocusedControlDisabled(TWinControl* control) {
    if (Parent()) Parent()->FocusedControlDisabled(control);
  }

 protected:
  virtual const forms::WindowClass& Class() const = 0;
  virtual void CreateParams(Creation& creation) const;  // style bits of the class
  virtual void HandleCreated();                         // the window exists: apply what needs it
  virtual void Notified(WORD) {}                        // a notification of this control's window

  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PaintControls(HDC dc);  // the children without a window of their own
  void PaintWindow();          // WM_PAINT for classes that draw themselves

  void BoundsChanged() override;
  void CaptionChanged() override;
  void EnabledChanged() override;

 private:
  std::vector<TControl*> controls_;
  std::vector<TWinControl*> tabList_;
};
