// Bad input through the real edit box and "Add": whatever the edit box holds becomes the entry, byte
// for byte, nothing crashes, only entries equal to the clock prefix fire, and the window keeps
// answering with a list of 100,000 entries. No click pulse is sent here: matching is watched through
// the pulse's seam under real ticks, and the other real ticks run with a clock that matches nothing.

#include <cstdio>
#include <iostream>

#include "MessageBoxWatcher.h"
#include "TestSupport.h"
#include "input/InputCalls.h"

namespace wintest {
namespace {

class BadInput : public FakeClockFormTest {
 protected:
  // A real tick through the timer's TimerTimer over the list's real texts and the pinned clock, with
  // the click pulse's button events replaced by a note of the entry that fired: the scan reads the
  // clock once for every entry, after its text, so the readings so far name that entry.
  static std::vector<int> FiringIndexes() {
    std::vector<int> fired;
    const int before = Clock().reads;
    struct Restore {
      input::InputCalls saved = input::Calls();
      ~Restore() { input::Calls() = saved; }
    } restore;
    input::Calls().pulse = {
        [&](std::uint32_t flags, std::int32_t, std::int32_t, std::uint32_t, std::uintptr_t) {
          if (flags == input::LeftDown) fired.push_back(Clock().reads - before - 1);
        },
        [](std::int32_t) {},
    };
    Tick();
    return fired;
  }
};

std::string Hex(int byte) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

struct Row {
  const char* name;
  std::string text;
  bool fires;  // at 07:30:15, with a 24-hour clock and a leading zero
};

TEST_F(BadInput, OddTextsBecomeEntriesUnchangedAndOnlyTheExactTimeFires) {
  std::string long64k(64 * 1024, '\0');
  for (std::size_t i = 0; i < long64k.size(); ++i) long64k[i] = static_cast<char>(0x20 + i % 0xE0);
  const std::vector<Row> rows = {
      {"empty", "", false},
      {"one blank", " ", false},
      {"blanks", "     ", false},
      {"exact time", "07:30", true},
      {"blank after", "07:30 ", false},
      {"blank before", " 07:30", false},
      {"no-break space after", "07:30\xA0", false},
      {"with seconds", "07:30:15", false},
      {"no leading zero", "7:30", false},
      {"no leading zero, separator after", "7:30:", false},
      {"other separator", "07.30", false},
      {"next minute", "07:31", false},
      {"printf conversions", "%s%n%x", false},
      {"many printf conversions", "%s%s%s%s%s%s%s%s%n%n%n%n%p%p%d%1000000d", false},
      {"percent time", "%H:%M", false},
      {"high bytes", "\xFC\xE4\xF6\xDF\x80\x9F\xFF", false},
      {"exact time again", "07:30", true},
      {"64 KiB", long64k, false},
      {"64 KiB beginning with the time", "07:30" + long64k, false},
      {"tab", "07:30\t", false},
  };
  for (const Row& row : rows) {
    SetEditText(row.text);
    ASSERT_TRUE(SameBytes(row.text, EditText())) << row.name << ": the edit box changed the text";
    SendClick(MainForm->AddButton);
  }

  const std::vector<std::string> entries = Entries();
  ASSERT_EQ(entries.size(), rows.size());
  std::vector<int> expectedFiring;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE(SameBytes(rows[i].text, entries[i])) << rows[i].name;
    if (rows[i].fires) expectedFiring.push_back(static_cast<int>(i));
  }
  EXPECT_EQ(FiringIndexes(), expectedFiring);

  // A real tick at a minute that none of them matches compares every entry with a reading of its
  // own, and nothing is shown.
  MessageBoxWatcher boxes;
  Clock().reading = {8, 0, 0};
  const int before = Clock().reads;
  Tick();
  EXPECT_EQ(Clock().reads - before, static_cast<int>(rows.size()));
  EXPECT_TRUE(boxes.Texts().empty());
}

// Sets the text through WM_SETTEXT and, separately, types it as WM_CHAR messages: which bytes the
// edit box keeps is its own affair, but the entry is always exactly what it holds.
TEST_F(BadInput, EveryByteTheEditBoxHoldsBecomesTheEntry) {
  std::vector<std::string> held;
  std::string setChanged, typedChanged;
  for (int byte = 1; byte <= 0xFF; ++byte) {
    const std::string text = std::string("<") + static_cast<char>(byte) + ">";
    SetEditText(text);
    held.push_back(EditText());
    if (held.back() != text) setChanged += " " + Hex(byte);
    // Every printable byte of the code page stays as it is.
    if (byte >= 0x20 && byte != 0x7F) {
      EXPECT_TRUE(SameBytes(text, held.back())) << "set byte " << Hex(byte);
    }
    SendClick(MainForm->AddButton);
  }
  for (int byte = 1; byte <= 0xFF; ++byte) {
    SetEditText("");
    const HWND edit = MainForm->TimeEdit->Handle();
    for (char typed : std::string("<") + static_cast<char>(byte) + ">")
      SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(typed), 1);
    held.push_back(EditText());
    const std::string text = std::string("<") + static_cast<char>(byte) + ">";
    if (held.back() != text) typedChanged += " " + Hex(byte);
    if (byte >= 0x20 && byte != 0x7F) {
      EXPECT_TRUE(SameBytes(text, held.back())) << "typed byte " << Hex(byte);
    }
    SendClick(MainForm->AddButton);
  }
  std::cout << "bytes the edit box does not keep as set:" << (setChanged.empty() ? " none" : setChanged) << "\n"
            << "bytes the edit box does not keep as typed:" << (typedChanged.empty() ? " none" : typedChanged)
            << "\n";

  const std::vector<std::string> entries = Entries();
  ASSERT_EQ(entries.size(), held.size());
  for (std::size_t i = 0; i < held.size(); ++i)
    EXPECT_TRUE(SameBytes(held[i], entries[i])) << (i < 255 ? "set" : "typed") << " byte " << Hex(int(i % 255) + 1);
  EXPECT_TRUE(FiringIndexes().empty());
}

TEST_F(BadInput, HundredThousandEntriesStayExactAndTheWindowKeepsAnswering) {
  constexpr int count = 100000;
  const std::vector<int> matching = {0, 49999, count - 1};
  auto textAt = [&](int index) {
    for (int at : matching)
      if (at == index) return std::string("07:30");
    char text[16];
    std::snprintf(text, sizeof text, "%05d", index);
    return std::string(text);
  };
  // Wine redraws a visible list box's scroll bar at every addition, some 7 ms each, so the entries go
  // in while the window is hidden; all checks run with it shown again.
  ShowWindow(MainForm->Handle(), SW_HIDE);
  DWORD start = GetTickCount();
  for (int index = 0; index < count; ++index) AddEntry(textAt(index));
  std::cout << count << " entries added through the edit box in " << GetTickCount() - start << " ms\n";
  ShowWindow(MainForm->Handle(), SW_SHOWNOACTIVATE);
  PumpFor(100);

  const std::vector<std::string> entries = Entries();
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(count));
  int wrong = 0;
  for (int index = 0; index < count; ++index)
    if (entries[static_cast<std::size_t>(index)] != textAt(index) && ++wrong <= 5)
      ADD_FAILURE() << "entry " << index << " reads \"" << entries[static_cast<std::size_t>(index)] << "\"";
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(FiringIndexes(), matching);

  // A real tick over the whole list at a minute that matches nothing.
  Clock().reading = {8, 0, 0};
  const int before = Clock().reads;
  start = GetTickCount();
  Tick();
  std::cout << "a scan over " << count << " entries took " << GetTickCount() - start << " ms\n";
  EXPECT_EQ(Clock().reads - before, count);

  // The message loop, with the list scrolled to its end, answers another thread and still ends on
  // WM_CLOSE.
  SendMessageA(MainForm->TimeListBox->Handle(), LB_SETTOPINDEX, count - 1, 0);
  const HWND form = MainForm->Handle(), list = MainForm->TimeListBox->Handle();
  LRESULT answered = 0;
  DWORD answerMs = 0;
  LRESULT countSeen = 0;
  std::thread other([&] {
    const DWORD sent = GetTickCount();
    DWORD_PTR result = 0;
    answered = SendMessageTimeoutA(form, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &result);
    answerMs = GetTickCount() - sent;
    countSeen = SendMessageA(list, LB_GETCOUNT, 0, 0);
    PostMessageA(form, WM_CLOSE, 0, 0);
  });
  while (!Application->Terminated()) Application->HandleMessage();  // the message loop of Run
  other.join();
  std::cout << "WM_NULL from another thread answered in " << answerMs << " ms\n";
  EXPECT_NE(answered, 0) << "no answer within 10 s";
  EXPECT_EQ(countSeen, count);
  EXPECT_TRUE(Application->Terminated());
}

}  // namespace
}  // namespace wintest
