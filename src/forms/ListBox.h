#pragma once
// TListBox: the system's list box. Its entries live in the control alone; Items reads and writes
// them through the list box messages.

#include <string>

#include "forms/WinControl.h"

class TListBox;

class TListBoxStrings {
 public:
  explicit TListBoxStrings(TListBox& listBox) : listBox_(listBox) {}

  int Count() const;
  std::string Get(int index) const;  // EStringListError when the index is not an entry
  int Add(const std::string& text);  // EOutOfResources when the list box refuses it
  void Delete(int index);

 private:
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const;
  TListBox& listBox_;
};

class TListBox : public TWinControl {
 public:
  explicit TListBox(TComponent* owner);
  ~TListBox() override;

  TListBoxStrings* const Items;
  int ItemIndex() const;  // the selected entry, -1 for none
  int ItemHeight = 16;    // for owner-drawn styles only: plain strings take the font's height


 protected:
  const forms::WindowClass& Class() const override;
  void CreateParams(Creation& creation) const override;
};
