/*
 * Wraps the system list box so that each access to its entries becomes a window message. The
 * strings object holds only a reference to its list box, and reading or changing entries creates
 * the window if it doesn't exist yet.
 */
#include "forms/ListBox.h"

#include <vector>

#include "description/Exceptions.h"
#include "forms/Win32Calls.h"

LRESULT TListBoxStrings::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
  listBox_.HandleNeeded();
  return forms::Calls().sendMessage(listBox_.Handle(), message, wParam, lParam);
}

int TListBoxStrings::Count() const { return static_cast<int>(Send(LB_GETCOUNT, 0, 0)); }

std::string TListBoxStrings::Get(int index) const {
  const LRESULT length = Send(LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == LB_ERR) throw EStringListError(ListIndexMessage(index));
  if (length == 0) return {};
  // LB_GETTEXT also writes a terminating zero, which the reported length leaves out. For "abc" the
  // length is 3, the buffer 4, and the final resize cuts it back to 3.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const LRESULT copied = Send(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
  if (copied == LB_ERR) throw EStringListError(ListIndexMessage(index));
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

int TListBoxStrings::Add(const std::string& text) {
  const LRESULT index = Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  // Both failure codes, LB_ERR (-1) and LB_ERRSPACE (-2), are negative.
  if (index < 0) throw EOutOfResources(messages::CannotInsertLine);
  return static_cast<int>(index);
}

// The result is dropped, so an index outside the list raises no exception here, unlike in Get.
void TListBoxStrings::Delete(int index) { Send(LB_DELETESTRING, static_cast<WPARAM>(index), 0); }

TListBox::TListBox(TComponent* owner) : TWinControl(owner), Items(new TListBoxStrings(*this)) { TabStop = true; }

TListBox::~TListBox() {
  // The window goes while Items and the rest of the list box still exist.
  DestroyHandle();
  delete Items;
}

int TListBox::ItemIndex() const {
  // Asking for the selection doesn't create the window. LB_GETCURSEL itself answers -1 when
  // nothing is selected.
  return HandleAllocated() ? static_cast<int>(forms::Calls().sendMessage(Handle(), LB_GETCURSEL, 0, 0)) : -1;
}

const forms::WindowClass& TListBox::Class() const {
  static const forms::WindowClass listBoxClass = {"TListBox", "LISTBOX"};
  return listBoxClass;
}

void TListBox::CreateParams(Creation& creation) const {
  // Not sorted, one selection at most, the last row may be cut, no horizontal scrolling.
  creation.style |= WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS;
  creation.exStyle |= WS_EX_CLIENTEDGE;
}
