#include "reports/framework/ReportType.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/FormatText.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/testing/ByteFixture.h"
#include "reports/framework/testing/ReportTypeFixtures.h"

using reporttest::SBytes;

namespace {

class CTestGasReport : public CReportType {
 public:
  CTestGasReport(CCoordSubset* owner, ReportID id) : CReportType(owner), id_(id) { CTestGasReport::Reset(); }
  EFMDataID GetTypeId() const override { return static_cast<EFMDataID>(1800 + id_ % 100); }
  CStr GetClassName() const override { return CStr(u"CTestGasReport"); }
  CStr GetDisplayName() const override { return CStr(u"Test report"); }
  uint16_t GetSelectedOutputCount() override { return 1; }
  uint32_t GetOptionsTemplateId() const override { return 0; }
  uint16_t GetReportListId() const override { return id_; }
  CStr& GetListName(CStr& out) const override { return out = GetDisplayName(); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override { return new CTestGasReport(owner, id_); }
  bool PlotsAllDataSets() override { return all; }
  bool RunChecks(const GADList&) override { return checksFail; }
  bool DoPlotReport(const GADList& data, uint16_t count) override {
    plotted = count;
    return plotOk;
  }
  void Reset() override { value = 3; }
  bool Read(std::istream& is) override { return zad::ReadLE(is, value); }
  bool Write(std::ostream& os) override {
    zad::WriteLE(os, value);
    return static_cast<bool>(os);
  }
  uint16_t value = 3;
  bool all = false, checksFail = false, plotOk = true;
  uint16_t plotted = 0;

 private:
  ReportID id_;
};

class CDataSet : public CReportDataSet {
 public:
  CFileSpec GetSampleFile() const override { return CFileSpec(CStr(u"C:\\data\\s1.smp")); }
  CReportOptionsBase* GetReportOptions() const override { return options; }
  CReportOptionsBase* options = nullptr;
};

class CTable : public CPointExclusionTable {
 public:
  uint32_t GetRowCount() const override { return static_cast<uint32_t>(rows.size()); }
  bool GetExclusionBit(uint32_t row, int bit) const override { return (rows[row] >> bit) & 1; }
  void SetExclusionBit(uint32_t row, int bit, bool on) override {
    rows[row] = on ? (rows[row] | (1u << bit)) : (rows[row] & ~(1u << bit));
  }
  const CReportListBase* GetReportList() const override { return list; }
  std::vector<uint32_t> rows;
  const CReportListBase* list = nullptr;
};

GADList DataSets(size_t n, CReportOptionsBase* options = nullptr) {
  GADList l;
  for (size_t i = 0; i < n; ++i) {
    auto d = std::make_shared<CDataSet>();
    d->options = options;
    l.push_back(d);
  }
  return l;
}

struct HooksGuard {
  ~HooksGuard() { CReportType::SetFamilyHooks({}); }
};

}  // namespace

TEST(GasAdsReportType, DataSetCountFollowsEditingAndOverlayFlags) {
  CTestGasReport r(nullptr, 103);
  EXPECT_EQ(0, r.GetDataSetCount({}));
  r.SetBeingEdited(true);
  EXPECT_EQ(0, r.GetDataSetCount({}));
  EXPECT_EQ(4, r.GetDataSetCount(DataSets(4)));
  r.SetAllDataSets(false);
  EXPECT_EQ(1, r.GetDataSetCount(DataSets(4)));
  r.SetBeingEdited(false);
  EXPECT_EQ(1, r.GetDataSetCount(DataSets(4)));
  r.all = true;
  EXPECT_EQ(4, r.GetDataSetCount(DataSets(4)));
}

TEST(GasAdsReportType, PageTitles) {
  CTestGasReport bet(nullptr, 103), other(nullptr, 115);
  EXPECT_EQ(CStr(5201u), bet.GetPageTitle(0));
  EXPECT_EQ(CStr(5201u) + u" - 3", bet.GetPageTitle(2));
  EXPECT_EQ(CStr(), other.GetPageTitle(0));
  EXPECT_EQ(CStr(u" - 2"), other.GetPageTitle(1));
  EXPECT_EQ(0u, GasAdsPageTitleId(124, false));
  EXPECT_EQ(3724u, GasAdsPageTitleId(112, true));
  EXPECT_EQ(3313u, GasAdsPageTitleId(112, false));
}

TEST(GasAdsReportType, DefaultPageAndNotGeneratedLine) {
  CTestGasReport r(nullptr, 103);
  CReportPageData page(CStr(u"p"));
  auto* table = dynamic_cast<CReportTableData*>(r.BuildPage(0, page, DataSets(1), nullptr));
  ASSERT_NE(nullptr, table);
  EXPECT_EQ(CStr(u"C:\\data\\s1.smp"), table->GetColumn(0)->GetCellText(1));
  EXPECT_EQ(1, table->GetColumn(0)->alignment);
  EXPECT_EQ(table, r.RunPlotReport(DataSets(2), page, table));
  EXPECT_EQ(1, r.plotted);
  r.plotOk = false;
  auto* line = dynamic_cast<CReportTextData*>(r.RunPlotReport(DataSets(2), page, table));
  ASSERT_NE(nullptr, line);
  EXPECT_EQ(CStr(u"Test report not generated."), line->GetText());
  EXPECT_EQ(table, line->GetAnchor());
  EXPECT_EQ(2, line->GetStyle());
}

TEST(GasAdsReportType, ValidationWarningNeedsEveryCondition) {
  HooksGuard guard;
  CReportListBase prototypes;
  prototypes.SetOwnsItems(1);
  prototypes.Add(new CTestGasReport(nullptr, 103));
  prototypes.Add(new CTestGasReport(nullptr, 122));
  reporttest::CTestOptions options(nullptr, prototypes);
  auto* bet = static_cast<CTestGasReport*>(options.GetReportList()->GetAt(0));
  bet->checksFail = true;
  GADList data = DataSets(1, &options);
  CReportPageData page(CStr(u"p"));
  // Without the family's validation report nothing is added.
  EXPECT_EQ(nullptr, bet->AddValidationWarning(data, page, nullptr));
  bool checksBet = false;
  SGasAdsReportHooks hooks;
  hooks.validationChecks = [&](CReportTypeBase&, ReportID id) { return checksBet && id == 103; };
  CReportType::SetFamilyHooks(hooks);
  options.SelectReport(122);
  EXPECT_EQ(nullptr, bet->AddValidationWarning(data, page, nullptr));  // BET not selected
  options.SelectReport(103);
  EXPECT_EQ(nullptr, bet->AddValidationWarning(data, page, nullptr));  // BET not checked
  checksBet = true;
  auto* line = dynamic_cast<CReportTextData*>(bet->AddValidationWarning(data, page, nullptr));
  ASSERT_NE(nullptr, line);
  EXPECT_EQ(CStr(8054u), line->GetText());
  bet->checksFail = false;
  EXPECT_EQ(nullptr, bet->AddValidationWarning(data, page, nullptr));
}

TEST(GasAdsReportType, PointExclusionsAfterTheRecord) {
  HooksGuard guard;
  CReportListBase list;
  list.SetOwnsItems(1);
  list.Add(new CTestGasReport(nullptr, 102));
  list.Add(new CTestGasReport(nullptr, 103));
  CTable table;
  table.list = &list;
  table.rows = {0, 0, 0, 0};
  SGasAdsReportHooks hooks;
  hooks.exclusionTable = [&](const CReportType&) { return &table; };
  CReportType::SetFamilyHooks(hooks);
  CTestGasReport bet(nullptr, 103);  // bit 1

  // Shorter than the table: only the first rows change.
  table.rows = {0, 2, 2, 2};
  SBytes shorter;
  shorter.U8(1).U16(9).U32(2).U16(1).U16(0);
  auto in = shorter.In();
  ASSERT_TRUE(bet.Load(in));
  EXPECT_EQ(9, bet.value);
  EXPECT_EQ((std::vector<uint32_t>{2, 0, 2, 2}), table.rows);

  // Longer: read whole, the surplus ignored.
  SBytes longer;
  longer.U8(1).U16(4).U32(6).U16(0).U16(1).U16(1).U16(0).U16(1).U16(1).U16(0x7777);
  auto in2 = longer.In();
  ASSERT_TRUE(bet.Load(in2));
  EXPECT_EQ((std::vector<uint32_t>{0, 2, 2, 0}), table.rows);
  uint16_t after = 0;
  zad::ReadLE(in2, after);
  EXPECT_EQ(0x7777, after);

  // Written: one element per row.
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(bet.Save(os));
  // Then the editor's view choice behind its mark: overlays shown.
  SBytes want;
  want.U8(1).U16(4).U32(4).U16(0).U16(1).U16(1).U16(0).U16(0x4356).U8(0);
  EXPECT_EQ(want.s, os.str());

  // Overlays hidden in the editor are written so and read back so; a
  // record without the choice shows them.
  bet.ChooseOverlaysShown(false);
  std::ostringstream hiddenOut(std::ios::binary);
  ASSERT_TRUE(bet.Save(hiddenOut));
  CTestGasReport reread(nullptr, 103);
  std::istringstream hiddenIn(hiddenOut.str(), std::ios::binary);
  ASSERT_TRUE(reread.Load(hiddenIn));
  EXPECT_TRUE(reread.AreOverlaysChosenHidden());
  EXPECT_FALSE(reread.GetAllDataSets());
  auto plain = shorter.In();
  ASSERT_TRUE(reread.Load(plain));
  EXPECT_FALSE(reread.AreOverlaysChosenHidden());
  EXPECT_TRUE(reread.GetAllDataSets());

  // A report not in the table's report list writes an empty list.
  CTestGasReport stranger(nullptr, 110);
  std::ostringstream os2(std::ios::binary);
  ASSERT_TRUE(stranger.Save(os2));
  SBytes empty;
  empty.U8(1).U16(3).U32(0).U16(0x4356).U8(0);
  EXPECT_EQ(empty.s, os2.str());

  // A count beyond the record fails the read.
  SBytes damaged;
  damaged.U8(1).U16(4).U32(100000).U16(1);
  auto in3 = damaged.In();
  EXPECT_FALSE(bet.Load(in3));

  // Without a sample nothing follows the record.
  CReportType::SetFamilyHooks({});
  std::ostringstream os3(std::ios::binary);
  ASSERT_TRUE(stranger.Save(os3));
  EXPECT_EQ(3u, os3.str().size());
}

TEST(GasAdsReportType, SampleCurveStyles) {
  CTestGasReport r(nullptr, 103);
  CReportGraphData graph;
  CReportGraphCurve* plain = r.AddSampleCurve(graph, CStr(u"s"), 1, 2, 1, 0, false, 0);
  EXPECT_EQ(3, plain->GetDrawMode());
  EXPECT_EQ(GetSeriesSymbol(1), plain->GetSymbol());
  EXPECT_EQ(GetSeriesColor(1), plain->GetLineColor());
  EXPECT_EQ(nullptr, plain->GetTwin());
  CReportGraphCurve* fitted = r.AddSampleCurve(graph, CStr(u"f"), 1, 2, 0, 1, true, 0);
  EXPECT_EQ(2, fitted->GetDrawMode());
  ASSERT_NE(nullptr, fitted->GetFitLine());
  EXPECT_EQ(static_cast<int32_t>(PaleColor(GetSeriesColor(0), 0.4f)), fitted->GetFitLine()->colour);
  ASSERT_NE(nullptr, fitted->GetTwin());
  EXPECT_EQ(7, fitted->GetTwin()->GetSymbol());
  EXPECT_EQ(CStr(5062u), fitted->GetTwin()->GetTitle());
  r.SetBeingEdited(true);
  CReportGraphCurve* edited = r.AddSampleCurve(graph, CStr(u"e"), 1, 2, 2, 2, false, 1);
  EXPECT_EQ(11, edited->GetSymbol());
  EXPECT_EQ(PaleColor(GetSeriesColor(4), 0.4f), edited->GetLineColor());
  CReportGraphCurve* first = r.AddSampleCurve(graph, CStr(u"e0"), 1, 2, 0, 1, false, 0);
  EXPECT_EQ(4, first->GetSymbol());
}

TEST(GasAdsReportType, UntilTheFamilyComesThePressuresDialogDoesNothing) {
  CTestGasReport r(nullptr, 103);
  EXPECT_EQ(nullptr, r.MakeDataSet());
  uint16_t v = 5;
  bool marked = false;
  r.EditReportPressures(reinterpret_cast<plat::Window*>(&v), r.GetPressureRange(), &v, &v, [&] { marked = true; });
  EXPECT_FALSE(marked);
  EXPECT_EQ(5, v);
  EXPECT_EQ(1.0, r.GetPressureRange().GetUpper());
}
