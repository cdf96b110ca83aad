/*
 * Builds a top-level window from its description and runs its focus and keyboard handling.
 * ReadDescription copies the model, creates the components, scales the layout and derives the
 * window's size; Show makes the window if needed and displays it. activeControl_ holds the control
 * last reported as focused, and activation goes back to it. Tab runs from DialogKey through
 * SelectNext, which collects the stops afresh for each key press.
 */
#include "forms/Form.h"

#include "description/TabOrder.h"
#include "forms/ApplicationHost.h"
#include "forms/Win32Calls.h"

namespace {

int ScreenPixelsPerInch() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// Every windowed control below `parent` that takes the focus from Tab, in tab order.
void CollectTabStops(const TWinControl& parent, std::vector<TWinControl*>& stops) {
  for (TWinControl* control : parent.TabList()) {
    if (control->TabStop && control->CanFocus()) stops.push_back(control);
    // Goes down even when the control itself is no stop, so that a button on a panel is found.
    CollectTabStops(*control, stops);
  }
}

}  // namespace

TForm::TForm(TComponent* owner, const char* className)
    : TWinControl(owner),
      windowClass_{className, nullptr, CS_DBLCLKS, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1))} {}

TForm::~TForm() {
  // The controls go while the form is whole; then its window.
  DestroyComponents();
  // Members are destroyed after this body, so Font still exists while the controls and the window
  // go.
  DestroyHandle();
}

void TForm::ReadDescription(const description::FormClass& formClass, const forms::ReadContext& context) {
  // Reading and checking finish before the form is touched, so a refused description leaves its
  // properties as they were.
  const description::FormModel model = description::ReadFormModel(
      description::ParseFormDescription(forms::Calls().loadDescription(formClass.descriptionName.c_str())), formClass);
  SetName(model.name);
  // Only the place is taken over here; the size follows from the client size at the end.
  SetBounds(model.left, model.top, Width(), Height());
  SetCaption(model.caption);
  clientWidth_ = model.clientWidth;
  clientHeight_ = model.clientHeight;
  PixelsPerInch = model.pixelsPerInch;
  TextHeight = model.textHeight;
  Scaled = model.scaled;
  SingleBorder = model.singleBorder;
  BorderIcons = model.borderIcons;
  Font.Name = model.font.name;
  Font.Height = model.font.height;
  Font.Style = model.font.style;
  forms::ReadComponents(*this, model, context);
  if (Scaled) ScaleToScreen();
  // Comes last, because scaling changes the client size and the border settings decide how much
  // frame is added.
  SetClientSize(clientWidth_, clientHeight_);
}

// The description holds pixels for PixelsPerInch and a font whose "0" is TextHeight high. On
// another screen the font is sized for the screen's resolution, and the layout follows the height
// that the font then measures.
void TForm::ScaleToScreen() {
  const int screenDpi = ScreenPixelsPerInch();
  if (PixelsPerInch <= 0 || TextHeight <= 0) return;
  if (PixelsPerInch != screenDpi) {
    // From 96 to 120 dpi a height of -11 becomes -13.75, rounded to -14.
    Font.Height = MulDiv(Font.Height, screenDpi, PixelsPerInch);
    Font.Changed();
    PixelsPerInch = screenDpi;
  }
  const int measured = Font.MeasuredHeight();
  if (measured == TextHeight) return;
  // A stack in place of recursion reaches the nested controls too. Places are relative to the
  // parent, so the order of scaling does not matter.
  std::vector<TControl*> pending(Controls().begin(), Controls().end());
  while (!pending.empty()) {
    TControl* control = pending.back();
    pending.pop_back();
    control->Scale(measured, TextHeight);
    if (auto* windowed = dynamic_cast<TWinControl*>(control))
      pending.insert(pending.end(), windowed->Controls().begin(), windowed->Controls().end());
  }
  clientWidth_ = MulDiv(clientWidth_, measured, TextHeight);
  clientHeight_ = MulDiv(clientHeight_, measured, TextHeight);
  // Records the height that the layout now fits, so scaling again on the same screen would change
  // nothing. At 16 against 13 a width of 75 has become 92.
  TextHeight = measured;
}

DWORD TForm::Style() const {
  DWORD style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_CAPTION;
  style |= SingleBorder ? WS_BORDER : WS_THICKFRAME;
  // Windows shows the minimise and maximise boxes only together with a system menu, so their flags
  // count only inside this branch.
  if (BorderIcons & biSystemMenu) {
    style |= WS_SYSMENU;
    if (BorderIcons & biMinimize) style |= WS_MINIMIZEBOX;
    if (BorderIcons & biMaximize) style |= WS_MAXIMIZEBOX;
  }
  return style;
}

void TForm::SetClientSize(int width, int height) {
  clientWidth_ = width;
  clientHeight_ = height;
  RECT frame = {0, 0, width, height};
  AdjustWindowRectEx(&frame, Style(), FALSE, 0);
  // The adjusted left and top are negative, so the outer size is a difference: a client width of
  // 300 with 3-pixel borders runs from -3 to 303, which makes 306.
  SetBounds(Left(), Top(), frame.right - frame.left, frame.bottom - frame.top);
}

void TForm::CreateParams(Creation& creation) const {
  creation.style = Style() | (Enabled() ? 0 : WS_DISABLED);
  creation.parent = ownerWindow_;
}

void TForm::HandleCreated() {
  // A window may land elsewhere than asked (the system keeps frames on screen): keep the designed place.
  SetWindowPos(Handle(), nullptr, Left(), Top(), Width(), Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  if (ownerWindow_) {
    SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  }
}

void TForm::Show(int showCommand) {
  HandleNeeded();
  ShowWindow(Handle(), showCommand);
}

void TForm::Close() {
  forms::ApplicationHost* host = forms::Host();
  if (isMainForm_ && host)
    host->Terminate();  // the window stays on screen until the message loop has ended
  else
    ShowWindow(Handle(), SW_HIDE);
}

void TForm::FocusForm() {
  // Cleared first, so that the next activation does not return to the control that lost the focus.
  activeControl_ = nullptr;
  if (HandleAllocated()) ::SetFocus(Handle());
}

void TForm::RestoreFocus() {
  if (activeControl_ && activeControl_->CanFocus()) {
    activeControl_->SetFocus();
  } else if (!everActive_) {
    // Only the first activation looks for a stop by itself; later ones without a usable control
    // focus the form.
    SelectNext(true);
  } else {
    ::SetFocus(Handle());
  }
  everActive_ = true;
}

TWinControl* TForm::SelectNext(bool forward) {
  std::vector<TWinControl*> stops;
  CollectTabStops(*this, stops);
  // NextTabStop needs at least one stop, as its results are used as an index.
  if (stops.empty()) return nullptr;
  const HWND focus = GetFocus();
  // The size stands for "none focused", which leads to the first or the last stop.
  std::size_t current = stops.size();
  for (std::size_t i = 0; i < stops.size(); ++i)
    if (stops[i]->Handle() == focus) current = i;
  const std::size_t next = description::NextTabStop(stops.size(), current, forward);
  stops[next]->SetFocus();
  // The focus change may not succeed, so the answer comes from the actual focus.
  return stops[next]->Focused() ? stops[next] : nullptr;
}

bool TForm::DialogKey(const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  // GetKeyState is negative while a key is held: Tab with Ctrl or Alt is not taken here, and Shift
  // turns the direction round.
  if (message.wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0) {
    const HWND before = GetFocus();
    TWinControl* next = SelectNext(GetKeyState(VK_SHIFT) >= 0);
    // With a single stop Tab leads back to the same control, which then keeps its selection.
    if (next && next->Handle() != before) next->EnteredByTab();
    return true;
  }
  TWinControl* control = TWinControl::FromHandle(message.hwnd);
  return control && control->DialogKeyDown(message.wParam);
}

LRESULT TForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      Close();
      return 0;
    // Windows uses the low four bits of the command internally, so they are masked off before the
    // comparison.
    case WM_SYSCOMMAND:
      // The main form minimises with the application: its owner, the application window, does it.
      if ((wParam & 0xFFF0) == SC_MINIMIZE && isMainForm_ && ownerWindow_) {
        SendMessageA(ownerWindow_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return 0;
      }
      break;
    case WM_ACTIVATE:
      // A non-zero high word means the window is minimised, so the focus is left alone. Returning
      // 0 after RestoreFocus keeps the default handling from moving the focus to the form itself.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
        RestoreFocus();
        return 0;
      }
      break;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint also validates the update region; without it Windows would keep sending
      // WM_PAINT.
      HDC dc = BeginPaint(Handle(), &paint);
      PaintControls(dc);
      EndPaint(Handle(), &paint);
      return 0;
    }
  }
  return TWinControl::WndProc(message, wParam, lParam);
}
