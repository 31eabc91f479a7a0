#include "gasads/ui/PTableColumnEditor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gasads/ui/PTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

const CFmtNum& ColumnFmt(int column, bool absolute) {
  if (column == 2) return DoseIncrementFmt();
  if (column == 3) return EquilibrationIntervalFmt();
  return absolute ? PressureAbsFmt() : PressureRelFmt();
}

// Each column edits its own quantity: the clicked cell's text is the start
// (pulled into the column's range), the label names the column, and on OK
// the typed text is the answer.
TEST(PTableColumnEditor, EachColumnStartsFromTheCellAndAnswersTheTypedText) {
  plat::EnsureGuiApplication();
  struct SCase {
    int column;
    bool absolute;
    const char16_t* cell;
    double shownValue;  // the start as the field shows it
    const char16_t* typed;
    double answer;
    unsigned label;
  };
  const SCase cases[] = {
      {1, false, u"0.5", 0.5, u"0.25", 0.25, CPTableColumnEditor::IDS_LIMIT},
      {1, false, u"7", PressureRelFmt().maximum, u"0.3", 0.3, CPTableColumnEditor::IDS_LIMIT},
      // Absolute texts are in the user's pressure unit, as the grid shows them.
      {1, true, u"50", NPTable::ParseClamped(PressureAbsFmt(), CStr(u"50")), u"40",
       NPTable::ParseClamped(PressureAbsFmt(), CStr(u"40")), CPTableColumnEditor::IDS_LIMIT},
      // An empty cell reads as 0, pulled into the dose range.
      {2, false, u"", NPTable::ParseClamped(DoseIncrementFmt(), CStr(u"0")), u"2",
       NPTable::ParseClamped(DoseIncrementFmt(), CStr(u"2")), CPTableColumnEditor::IDS_DOSE},
      {3, false, u"12", 12, u"30", 30, CPTableColumnEditor::IDS_INTERVAL},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.column * 10 + (c.absolute ? 1 : 0));
    UiHarness ui;
    CStr text(c.cell);
    ui.OnNextModal([&](plat::Dialog& d) {
      EXPECT_EQ(CStr(d.GetWindowText()), CStr(CPTableColumnEditor::IDS_TITLE_ALL));
      EXPECT_EQ(CStr(ui.Text(d, CPTableColumnEditor::IDC_LABEL)), CStr(c.label));
      const double shown = NPTable::ParseClamped(ColumnFmt(c.column, c.absolute), CStr(ui.Text(d, CPTableColumnEditor::IDC_VALUE)));
      EXPECT_NEAR(shown, c.shownValue, 1e-9 + 1e-6 * std::abs(c.shownValue));
      ui.ClearText(d, CPTableColumnEditor::IDC_VALUE);
      ui.Type(d, CPTableColumnEditor::IDC_VALUE, c.typed);
      ui.Click(d, 1);
    });
    ASSERT_TRUE(EditPTableColumnValue(nullptr, c.column, c.absolute, true, text));
    EXPECT_NEAR(NPTable::ParseClamped(ColumnFmt(c.column, c.absolute), text), c.answer, 1e-6 * std::abs(c.answer));
  }
}

TEST(PTableColumnEditor, CancelKeepsTheTextAndOtherColumnsHaveNoField) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  CStr text(u"0.5");
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_EQ(CStr(d.GetWindowText()), CStr(CPTableColumnEditor::IDS_TITLE_SELECTED));
    ui.ClearText(d, CPTableColumnEditor::IDC_VALUE);
    ui.Type(d, CPTableColumnEditor::IDC_VALUE, u"0.1");
    ui.Click(d, 2);
  });
  EXPECT_FALSE(EditPTableColumnValue(nullptr, 1, false, false, text));
  EXPECT_EQ(text, CStr(u"0.5"));

  CStr other(u"0.5");
  CPTableColumnEditor none(nullptr, &other, 4, false);
  EXPECT_FALSE(none.HasValueField());
  CPTableColumnEditor limit(nullptr, &other, 1, false);
  EXPECT_TRUE(limit.HasValueField());
}

}  // namespace
