#include "forms/QdListCtrlField.h"

#include <gtest/gtest.h>

#include "forms/testing/FormTestDialog.h"

using formstest::FormDialog;
using formstest::Id;
using plat::testing::UiHarness;

namespace {

// Peaks: item data is the row's index into the table.
struct Peak {
  const char16_t* name;
  int position;
};
const Peak kPeaks[] = {{u"b", 30}, {u"c", 10}, {u"a", 20}};

int ComparePeaks(int64_t d1, int64_t d2, int64_t param) {
  const Peak& p1 = kPeaks[d1];
  const Peak& p2 = kPeaks[d2];
  int column = static_cast<int>(param > 0 ? param - 1 : -param - 1);
  int r = column == 0 ? std::u16string_view(p1.name).compare(p2.name) : p1.position - p2.position;
  return param > 0 ? r : -r;
}

struct PeakForm {
  UiHarness ui;
  int dlgId = Id("IDD_LISTS_TEST");
  int peaksId = Id("IDC_LT_PEAKS");
  FormDialog dlg{dlgId};
  CQdListCtrlField* list = nullptr;
  std::vector<int> codes;
  std::vector<int64_t> params;

  explicit PeakForm(int rows, bool withCompare = true) {
    CQdListCtrlField::CompareFunc f;
    if (withCompare) f = [this](int64_t a, int64_t b, int64_t p) {
      params.push_back(p);
      return ComparePeaks(a, b, p);
    };
    list = static_cast<CQdListCtrlField*>(dlg.AddField(new CQdListCtrlField(peaksId, false, f)));
    for (int code : {1, 2, 4}) {
      auto& server = code == 2 ? list->GetSelChangedServer() : list->GetClickedServer();
      server.AddHandler(SEventRegistration{0, 0, [this](zEvent* e) { return codes.push_back(e->code), 0; }, code, nullptr});
    }
    EXPECT_TRUE(dlg.Create());
    ui.Show(dlg);
    list->InsertColumnChars(0, u"Peak", 8);
    list->InsertColumnChars(1, u"Position (°)", 10);
    for (int i = 0; i < rows; ++i) {
      EXPECT_TRUE(list->AddRow(i, {CStr(kPeaks[i].name), CStr(std::to_string(kPeaks[i].position).c_str())}));
      list->SetItemData(i, i);
    }
  }
  std::u16string Names() {
    std::u16string out;
    for (int i = 0; i < list->GetItemCount(); ++i) out += list->GetItemText(i, 0);
    return out;
  }
};

}  // namespace

TEST(ListCtrlFieldTest, HeaderClicksSortAscendingThenToggleAndMoveTheMark) {
  PeakForm f(3);
  EXPECT_GT(f.list->GetColumnWidth(0), 0);
  EXPECT_EQ(f.list->GetColumnWidth(1) * 8, f.list->GetColumnWidth(0) * 10) << "widths in letters";
  EXPECT_EQ(f.Names(), u"bca");

  f.list->ClickColumn(0);
  EXPECT_EQ(f.Names(), u"abc");
  EXPECT_EQ(f.list->sortColumn, 0);
  EXPECT_TRUE(f.list->ascending);
  EXPECT_EQ(f.list->GetHeaderFormat(0) & (plat::HDF_SORTUP | plat::HDF_SORTDOWN), plat::HDF_SORTDOWN);
  EXPECT_EQ(f.list->GetSelectedColumn(), 0);
  ASSERT_FALSE(f.params.empty());
  EXPECT_EQ(f.params.back(), 1);

  f.list->ClickColumn(0);
  EXPECT_EQ(f.Names(), u"cba");
  EXPECT_FALSE(f.list->ascending);
  EXPECT_EQ(f.list->GetHeaderFormat(0) & (plat::HDF_SORTUP | plat::HDF_SORTDOWN), plat::HDF_SORTUP);
  EXPECT_EQ(f.params.back(), -1);

  f.list->ClickColumn(1);  // another column: ascending by it, the mark moves
  EXPECT_EQ(f.Names(), u"cab");
  EXPECT_TRUE(f.list->ascending);
  EXPECT_EQ(f.params.back(), 2);
  EXPECT_EQ(f.list->GetHeaderFormat(0) & (plat::HDF_SORTUP | plat::HDF_SORTDOWN), 0u);
  EXPECT_EQ(f.list->GetHeaderFormat(1) & (plat::HDF_SORTUP | plat::HDF_SORTDOWN), plat::HDF_SORTDOWN);

  // An owner may preset the state.
  f.list->sortColumn = 1;
  f.list->ascending = false;
  f.list->ApplySort();
  EXPECT_EQ(f.Names(), u"bac");
}

TEST(ListCtrlFieldTest, TwoItemsOrNoCallbackOnlyRemoveTheMark) {
  {
    PeakForm f(2);
    f.list->ClickColumn(0);
    EXPECT_EQ(f.Names(), u"bc");
    EXPECT_EQ(f.list->sortColumn, -1);
    EXPECT_TRUE(f.params.empty());
  }
  {
    PeakForm f(3, false);
    f.list->ClickColumn(0);
    EXPECT_EQ(f.Names(), u"bca");
  }
}

TEST(ListCtrlFieldTest, ClicksAndSelectionsFireTheirCodesUnlessDisabled) {
  PeakForm f(3);
  f.list->ClickItem(1);
  EXPECT_EQ(f.codes, (std::vector<int>{2, 1}));
  f.codes.clear();
  f.list->ClickItem(2, true);
  EXPECT_EQ(f.codes, (std::vector<int>{2, 1, 4}));

  f.codes.clear();
  f.list->SelectItem(-1);
  EXPECT_EQ(f.codes, (std::vector<int>{2}));
  EXPECT_EQ(f.list->GetSelectedCount(), 0);
  f.list->SelectItem(0);
  EXPECT_TRUE(f.list->IsItemSelected(0));
  f.list->DeselectItems(-1);
  EXPECT_EQ(f.list->GetSelectedCount(), 0);

  f.list->Disable();
  EXPECT_TRUE(f.list->IsWindowEnabled()) << "still scrolls";
  f.codes.clear();
  f.list->ClickItem(1, true);
  f.list->ClickColumn(0);
  EXPECT_TRUE(f.codes.empty());
  EXPECT_EQ(f.Names(), u"bca") << "no sort while disabled";
}

TEST(ListCtrlFieldTest, RowsMustMatchTheColumns) {
  PeakForm f(0);
  EXPECT_FALSE(f.list->AddRow(0, {u"a", u"1", u"extra"}));
  EXPECT_FALSE(f.list->AddRow(0, {u"a"}));
  EXPECT_EQ(f.list->GetItemCount(), 0);
  EXPECT_TRUE(f.list->AddRow(0, {u"a", u"1"}));
  EXPECT_EQ(f.list->GetItemText(0, 1), u"1");
  f.list->AutoSizeColumns();
  EXPECT_GT(f.list->GetColumnWidth(1), 0);
}
