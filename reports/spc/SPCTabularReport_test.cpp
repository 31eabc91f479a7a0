#include "reports/spc/SPCTabularReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/spc/testing/SPCReportFixture.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/DrawTargets.h"
#include "reports/output/ReportFonts.h"

using spcreporttest::CTestSPCOpt;
using spcreporttest::MakeRecord;

namespace {

std::vector<std::string> Column(const CReportTableData& t, size_t c) {
  std::vector<std::string> r;
  const auto& info = *t.GetColumn(c);
  for (size_t i = 0; i < info.GetData()->GetCount(); ++i) r.push_back(info.GetCellText(i).ToUtf8());
  return r;
}

std::vector<std::string> Titles(const CReportTableData& t) {
  std::vector<std::string> r;
  for (size_t c = 0; c < t.GetColumnCount(); ++c) r.push_back(t.GetColumn(c)->GetTitle().GetText().ToUtf8());
  return r;
}

class SPCTabularTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    fm = CFileManager::Create(CStr(u"Zadoravo"));
    GetDocumentShell().SetAppFlag(CReportTypeBase::kSpcFlag);
    opt = std::make_unique<CTestSPCOpt>(CFileSpec::FromNative(dir.File("Quality.SPC")));
    table = opt->Tabular();
  }
  void TearDown() override {
    opt.reset();
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CFileSpec File(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  CReportTableData* Build(uint16_t instance, CReportPageData& page) {
    table->BuildInstance(instance, opt->GetData(), opt->GetSampleList(), page);
    return dynamic_cast<CReportTableData*>(page.GetItem(0));
  }
  void ToSpreadsheet() {
    opt->GetDefaultDestination().kind = CReportDest::kFile;
    opt->GetDefaultDestination().exportType = CReportDest::kSpreadsheet;
  }

  plat::testing::TempDir dir;
  CFileManager* fm = nullptr;
  std::unique_ptr<CTestSPCOpt> opt;
  CSPCTabularReport* table = nullptr;
};

TEST_F(SPCTabularTest, GroupsOfFourOnScreenAllInASpreadsheet) {
  for (uint16_t id = 100; id < 107; ++id) {
    opt->AddVariable(id);
    table->AddVariableId(id);
  }
  table->AddVariableId(150);  // not in the list: neither a column nor counted
  opt->GetData().Assign({MakeRecord(File("a.SMP"), CStr(u"A"), 1700000000, {{100, 1.5}, {106, 7}})});

  ASSERT_EQ(table->GetInstanceCount(), 2);
  const std::string name = table->GetDisplayName().ToUtf8();
  EXPECT_EQ(table->GetInstanceTitle(0).ToUtf8(), name + " - 1");
  EXPECT_EQ(table->GetInstanceTitle(1).ToUtf8(), name + " - 2");
  CReportPageData p1(CStr(u"1")), p2(CStr(u"2"));
  const CReportTableData* t1 = Build(0, p1);
  const CReportTableData* t2 = Build(1, p2);
  ASSERT_TRUE(t1 && t2);
  EXPECT_EQ(t1->GetColumnCount(), 5u + 4u);
  EXPECT_EQ(t2->GetColumnCount(), 5u + 3u);
  EXPECT_EQ(Titles(*t1)[5], "Var 100");
  EXPECT_EQ(Titles(*t2)[5], "Var 104");
  EXPECT_EQ(Titles(*t2)[7], "Var 106");
  // Within the printable width, and four variables beside the five
  // identifying columns fit it: neither edge of the page cuts the table.
  EXPECT_EQ(t1->GetRect(), (CRect4{kPageLeft, 0, kPageRight, 14}));
  int total = 0;
  for (size_t c = 0; c < t1->GetColumnCount(); ++c) total += t1->GetColumn(c)->width;
  EXPECT_LE(total, t1->GetRect().Width());
  EXPECT_GT(total, t1->GetRect().Width() - 10) << "the room is used";
  EXPECT_EQ(t1->GetColumn(5)->width, t1->GetColumn(8)->width);
  EXPECT_LT(t1->GetColumn(0)->width, t1->GetColumn(5)->width) << "in proportion";
  // Three variables fit as they are.
  int total2 = 0;
  for (size_t c = 0; c < t2->GetColumnCount(); ++c) total2 += t2->GetColumn(c)->width;
  EXPECT_EQ(total2, 35 + 35 + 284 + 80 + 3 * 86);
  // A record without a value shows a blank.
  EXPECT_EQ(Column(*t1, 6), (std::vector<std::string>{""}));
  EXPECT_EQ(Column(*t2, 7).size(), 1u);
  EXPECT_FALSE(Column(*t2, 7)[0].empty());

  ToSpreadsheet();
  ASSERT_EQ(table->GetInstanceCount(), 1);
  EXPECT_EQ(table->GetInstanceTitle(0).ToUtf8(), name);
  CReportPageData all(CStr(u"all"));
  EXPECT_EQ(Build(0, all)->GetColumnCount(), 5u + 7u);
}

TEST_F(SPCTabularTest, NoPresentVariableGivesNoInstance) {
  table->AddVariableId(150);
  table->AddVariableId(0);
  EXPECT_EQ(table->GetSelectedIds(), (std::set<uint16_t>{150}));
  EXPECT_EQ(table->GetInstanceCount(), 0);
  ToSpreadsheet();
  EXPECT_EQ(table->GetInstanceCount(), 1);
}

TEST_F(SPCTabularTest, RowsInTheSortWithBothPositions) {
  opt->AddVariable(100);
  table->AddVariableId(100);
  // File order A, B, C; time order C, A, B; B has no date.
  opt->GetData().Assign({MakeRecord(File("A.SMP"), CStr(u"a"), 1700000100, {{100, 1}}),
                         MakeRecord(File("B.SMP"), CStr(u"b"), 1700000200, {{100, 2}}),
                         MakeRecord(File("C.SMP"), CStr(u"c"), 1700000000, {{100, 3}})});
  table->SetSort(NSPC::kSortFile);
  CReportPageData page(CStr(u"p"));
  const CReportTableData* t = Build(0, page);
  EXPECT_EQ(Column(*t, 0), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Column(*t, 1), (std::vector<std::string>{"2", "3", "1"}));
  EXPECT_EQ(Column(*t, 2), (std::vector<std::string>{"A.SMP", "B.SMP", "C.SMP"}));
  EXPECT_EQ(Titles(*t)[0], CStr(IDS_SPC_TABLE_FILE_NUMBER).ToUtf8());

  table->SetSort(NSPC::kSortTime);
  CReportPageData byTime(CStr(u"t"));
  t = Build(0, byTime);
  EXPECT_EQ(Column(*t, 2), (std::vector<std::string>{"C.SMP", "A.SMP", "B.SMP"}));
  EXPECT_EQ(Column(*t, 1), (std::vector<std::string>{"3", "1", "2"}));
  EXPECT_EQ(Titles(*t)[0], CStr(IDS_SPC_TABLE_TIME_NUMBER).ToUtf8());
}

TEST_F(SPCTabularTest, UndatedRecordsAndNoRecords) {
  opt->GetData().Assign({MakeRecord(File("A.SMP"), CStr(u"a"), 0, {})});
  CReportPageData page(CStr(u"p"));
  const CReportTableData* t = Build(0, page);
  EXPECT_EQ(Column(*t, 4), (std::vector<std::string>{CStr(IDS_SPC_NO_DATE).ToUtf8()}));

  opt->GetData().Reset();
  CReportPageData empty(CStr(u"e"));
  t = Build(0, empty);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetColumnCount(), 5u);
  EXPECT_TRUE(t->GetShowColumnTitles());
  EXPECT_EQ(Column(*t, 0).size(), 0u);
}

TEST_F(SPCTabularTest, FileAndTextColumnWidths) {
  const struct {
    size_t file, text;
    int fileWidth;
  } cases[] = {{15, 11, 184}, {10, 20, 100}, {15, 12, 142}, {15, 15, 142}, {0, 0, 184}};
  for (const auto& c : cases) {
    EXPECT_EQ(CSPCTabularReport::FileColumnWidth(c.file, c.text), c.fileWidth) << c.file << " " << c.text;
  }
  // In a table: the text column takes the rest of 284, less what the
  // number and date columns need beyond their 35, 35 and 80 to show their
  // titles.
  opt->GetData().Assign({MakeRecord(File("abcdefghijk.SMP"), CStr(u"a much longer sample text"), 0, {})});
  CReportPageData page(CStr(u"p"));
  const CReportTableData* t = Build(0, page);
  EXPECT_EQ(t->GetColumn(2)->width, 100);
  const int needed = (t->GetColumn(0)->width - 35) + (t->GetColumn(1)->width - 35) + (t->GetColumn(4)->width - 80);
  EXPECT_GE(needed, 0);
  EXPECT_EQ(t->GetColumn(3)->width, 184 - needed);
}

// The table window draws a title 6 units inside its column, broken at
// blanks, and cuts a word that does not fit: every word of the position and
// date columns' titles fits, on screen and on paper, in either sort.
TEST_F(SPCTabularTest, ThePositionAndDateColumnsHoldTheirTitles) {
  opt->GetData().Assign({MakeRecord(File("a.SMP"), CStr(u"first"), 0, {}),
                         MakeRecord(File("b.SMP"), CStr(u"second"), 0, {})});
  for (uint16_t sort : {NSPC::kSortFile, NSPC::kSortTime}) {
    table->SetSort(sort);
    CReportPageData page(CStr(u"p"));
    const CReportTableData* t = Build(0, page);
    ASSERT_NE(t, nullptr);
    for (int dpi : {96, 300}) {
      // A raster context: the fonts the screen draws with.
      plat::ImageBuffer image(8, 8, dpi, dpi);
      std::unique_ptr<plat::DrawContext> canvas = image.Begin();
      ASSERT_TRUE(canvas);
      plat::DrawContext& dc = *canvas;
      CSelectReportFont font(3, dc);
      for (size_t c : {0, 1, 4}) {
        const CTableColumnInfo& info = *t->GetColumn(c);
        const int room = (info.width - 6) * dpi / 100;
        std::u16string title = info.GetTitle().GetText().Std(), word;
        title += u' ';
        for (char16_t ch : title) {
          if (ch != u' ') {
            word += ch;
            continue;
          }
          if (!word.empty()) {
            EXPECT_LE(dc.GetTextExtent(word).cx, room) << sort << " " << dpi << " column " << c;
          }
          word.clear();
        }
      }
    }
    // The room comes off the text column: the five columns keep 434.
    EXPECT_EQ(t->GetColumn(0)->width + t->GetColumn(1)->width + t->GetColumn(2)->width + t->GetColumn(3)->width +
                  t->GetColumn(4)->width,
              434);
  }
}

// Four variables on a page: the columns fit the table's width, or the
// window centres them past both its edges and cuts off the first one. A
// spreadsheet, which has no width, keeps them whole.
TEST_F(SPCTabularTest, FourVariableColumnsFitTheTable) {
  for (uint16_t id = 100; id < 104; ++id) {
    opt->AddVariable(id);
    table->AddVariableId(id);
  }
  opt->GetData().Assign({MakeRecord(File("lot1.SMP"), CStr(u"000-000"), 1700000000, {{100, 0.352}})});
  for (bool spreadsheet : {false, true}) {
    if (spreadsheet) ToSpreadsheet();
    CReportPageData page(CStr(u"p"));
    const CReportTableData* t = Build(0, page);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->GetColumnCount(), 9u);
    int total = 0;
    for (size_t c = 0; c < t->GetColumnCount(); ++c) total += t->GetColumn(c)->width;
    if (!spreadsheet) {
      // The text column gives up the excess down to its floor of 50; what
      // is left over is shared by every column in proportion.
      EXPECT_LE(total, t->GetRect().Width());
      EXPECT_GE(t->GetColumn(3)->width, 40);
      for (size_t c = 6; c < 9; ++c) EXPECT_EQ(t->GetColumn(c)->width, t->GetColumn(5)->width);
      EXPECT_LT(t->GetColumn(0)->width, t->GetColumn(5)->width);
    } else {
      for (size_t c = 5; c < 9; ++c) EXPECT_EQ(t->GetColumn(c)->width, 86);
    }
    if (spreadsheet) {
      EXPECT_EQ(t->GetColumn(3)->width,
                284 - t->GetColumn(2)->width - (t->GetColumn(0)->width - 35) - (t->GetColumn(1)->width - 35) -
                    (t->GetColumn(4)->width - 80));
    }
  }
}

TEST_F(SPCTabularTest, RecordKeepsAscendingUniqueIds) {
  // Hand-built record: sort 1, count 3, ids 5, 3, 5.
  std::string bytes(1, '\x01');
  auto put16 = [&](uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
  put16(1);
  const uint32_t n = 3;
  bytes.append(reinterpret_cast<const char*>(&n), 4);
  put16(5);
  put16(3);
  put16(5);
  std::stringstream in(bytes);
  ASSERT_TRUE(table->Load(in));
  EXPECT_EQ(table->GetSort(), 1);
  EXPECT_EQ(table->GetSelectedIds(), (std::set<uint16_t>{3, 5}));
  std::stringstream out;
  ASSERT_TRUE(table->Save(out));
  EXPECT_EQ(out.str(), std::string("\x01\x01\x00\x02\x00\x00\x00\x03\x00\x05\x00", 11));

  // A count beyond the bound, or beyond the bytes left, fails and empties.
  for (uint32_t bad : {10000001u, 4u}) {
    std::string b(1, '\x01');
    b.append("\x00\x00", 2);
    b.append(reinterpret_cast<const char*>(&bad), 4);
    b.append("\x03\x00\x05\x00\x07\x00", 6);
    std::stringstream damaged(b);
    CSPCTabularReport t(static_cast<CCoordSubset*>(nullptr));
    t.AddVariableId(9);
    EXPECT_FALSE(t.Load(damaged)) << bad;
    EXPECT_TRUE(t.GetSelectedIds().empty());
  }
}

}  // namespace
