#include "chemi/static/CAD.h"

#include <gtest/gtest.h>

#include <memory>

#include "chemi/static/ChemStatReportOptions.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/CollectedData.h"
#include "core/Log.h"
#include "core/PressureRange.h"
#include "core/StreamUtil.h"
#include "documents/FileManager.h"
#include "documents/SampleMass.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportType.h"

namespace {

// A report type that selects points, as the isotherm reports do.
class CPointsReport : public CReportType {
 public:
  CPointsReport(CCoordSubset* owner, ReportID id) : CReportType(owner), id_(id) {}
  EFMDataID GetTypeId() const override { return static_cast<EFMDataID>(1800 + id_ % 100); }
  CStr GetClassName() const override { return CStr(u"CPointsReport"); }
  CStr GetDisplayName() const override { return CStr(u"Points"); }
  uint16_t GetSelectedOutputCount() override { return 1; }
  uint32_t GetOptionsTemplateId() const override { return 0; }
  uint16_t GetReportListId() const override { return id_; }
  CStr& GetListName(CStr& out) const override { return out = GetDisplayName(); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override { return new CPointsReport(owner, id_); }
  bool UsesReportPressures() const override { return true; }
  bool RunChecks(const GADList&) override { return false; }
  bool DoPlotReport(const GADList&, uint16_t) override { return true; }
  void Reset() override {}
  bool Read(std::istream&) override { return true; }
  bool Write(std::ostream&) override { return true; }

 private:
  ReportID id_;
};

constexpr ReportID kIsotherm = 5001;
constexpr ReportID kOther = 5002;

class StatCAD : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    reports.SetOwnsItems(1);
    reports.Add(new CPointsReport(nullptr, kOther));
    reports.Add(new CPointsReport(nullptr, kIsotherm));
    root = std::make_unique<doctest::CTestRecord>(CFileSpec::FromNative(dir.File("s.smp")), HRX_EDIT, 501);
    data = std::make_unique<CollectedData>(root.get(), SChemStatConditionsLink{});
    data->SetSampleInformation(&info);
    info.GetMass() = CSampleMass(CSampleMass::kDirect, 0.5, 0, 1.0);
    data->GetFreeSpace().SetMethod(1);
    data->GetFreeSpace().SetColdFreeSpace(10.0, 0);
    options = std::make_unique<CChemStatReportOptions>(root.get(), &reports);
  }
  void TearDown() override {
    options.reset();
    data.reset();
    root.reset();
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  plat::testing::TempDir dir;
  CReportListBase reports;
  std::unique_ptr<doctest::CTestRecord> root;
  CChemStatSampleInfo info{nullptr};
  std::unique_ptr<CollectedData> data;
  std::unique_ptr<CChemStatReportOptions> options;
};

}  // namespace

TEST_F(StatCAD, ResetStateAndDefaultTemperature) {
  CAD set(options.get());
  EXPECT_EQ(set.GetAnalysisTemperatureK(), 273.1499938964844);
  EXPECT_NE(set.GetAnalysisTemperatureK(), 273.15);
  EXPECT_FALSE(set.HasRepeatData());
  EXPECT_TRUE(set.IsFreeSpaceMissing());
  EXPECT_EQ(set.GetWarmFreeSpace(), 0.0);
  // Without repeat points: every first point alone, no difference.
  for (double p : {10.0, 20.0, 40.0}) data->GetFirstTable().Add(CPressureData(p, 0, 0, p / 10, 0));
  ASSERT_EQ(set.Compute(data->GetFirstTable(), data->GetRepeatTable(), *data), 0);
  ASSERT_EQ(set.GetPairs().size(), 3u);
  for (const auto& [a, b] : set.GetPairs()) EXPECT_EQ(b, -1) << a;
  EXPECT_EQ(set.GetTable(CAD::kDifference).GetCount(), 0);
}

// The collected tables hold a duplicate of their second point. The data set
// drops it, yet an exclusion set on the data set's third point lands on the
// collected row that point came from, not on the duplicate before it; the
// repeat point paired with it keeps its own flag, the difference row follows
// the first point.
TEST_F(StatCAD, ExclusionsLandOnTheirRowsAfterDuplicatesWereRemoved) {
  CChemStatPressureTable& first = data->GetFirstTable();
  for (const CPressureData& r : {CPressureData(10, 0, 0, 1.0, 3), CPressureData(20, 0, 0, 1.6, 3),
                                 CPressureData(20, 0, 0, 1.6, 3), CPressureData(40, 0, 0, 2.5, 3)})
    first.Add(r);
  CChemStatPressureTable& repeat = data->GetRepeatTable();
  for (const CPressureData& r : {CPressureData(10, 0, 0, 0.9, 3), CPressureData(20, 0, 0, 1.3, 3),
                                 CPressureData(40, 0, 0, 1.9, 3)})
    repeat.Add(r);
  ASSERT_EQ(data->RecomputeTables(), 0);  // quantities in column 4

  CAD set(options.get());
  ASSERT_EQ(set.Compute(first, repeat, *data), 0);
  ASSERT_TRUE(set.HasRepeatData());
  ASSERT_EQ(set.GetTable(CAD::kFirst).GetCount(), 3);
  EXPECT_EQ(set.GetSourceRow(CAD::kFirst, 2), 3);
  EXPECT_EQ(set.GetTable(CAD::kFirst).GetRow(2).Value(3), 40);
  ASSERT_EQ(set.GetPairs().size(), 3u);
  EXPECT_EQ(set.GetPairs()[2], std::make_pair(2, 2));
  // Equal pressures: the difference is first minus repeat point by point.
  ASSERT_EQ(set.GetTable(CAD::kDifference).GetCount(), 3);
  EXPECT_NEAR(set.GetTable(CAD::kDifference).GetRow(1).Value(4),
              set.GetTable(CAD::kFirst).GetRow(1).Value(4) - set.GetTable(CAD::kRepeat).GetRow(1).Value(4), 1e-12);

  set.SetExclusions(kIsotherm, {0, 0, 1}, *data);
  const uint32_t bit = 1;  // the isotherm report's index in the list
  EXPECT_FALSE(first.GetRow(2).TestFlag(bit)) << "the duplicate took the flag";
  EXPECT_TRUE(first.GetRow(3).TestFlag(bit));
  EXPECT_FALSE(first.GetRow(1).TestFlag(bit));
  EXPECT_FALSE(repeat.GetRow(2).TestFlag(bit)) << "the repeat isotherm took the first's exclusion";
  EXPECT_FALSE(repeat.GetRow(1).TestFlag(bit));
  EXPECT_TRUE(set.GetTable(CAD::kDifference).GetRow(2).TestFlag(bit));
  EXPECT_FALSE(first.GetRow(3).TestFlag(0)) << "another report's bit";

  // The excluded point leaves the report's selection, not another report's.
  const CPressureRange all(0, 1000, 0);
  std::vector<double> x, y, w;
  set.GetPoints(x, y, w, kIsotherm, CAD::kFirst, all, all, 0);
  EXPECT_EQ(x, (std::vector<double>{10, 20}));
  set.GetPoints(x, y, w, kOther, CAD::kFirst, all, all, 0);
  EXPECT_EQ(x.size(), 3u);
  set.GetPoints(x, y, w, kIsotherm, CAD::kFirst, all, all, 3);
  EXPECT_EQ(x.size(), 3u) << "mode 3 takes every point";
  std::vector<uint16_t> flags;
  set.GetExclusionFlags(kIsotherm, flags, CAD::kRepeat);
  EXPECT_EQ(flags, (std::vector<uint16_t>{0, 0, 0}));

  // Read again from the collected rows, the flags are where they were set.
  CAD again(options.get());
  ASSERT_EQ(again.Compute(first, repeat, *data), 0);
  again.GetExclusionFlags(kIsotherm, flags, CAD::kFirst);
  EXPECT_EQ(flags, (std::vector<uint16_t>{0, 0, 1}));
}

// Point selection by the two ranges of a report (bounds in either order).
TEST_F(StatCAD, PointModesOverTwoRanges) {
  for (double p : {5.0, 15.0, 25.0, 35.0, 45.0}) data->GetFirstTable().Add(CPressureData(p, 0, 0, p / 10, 0));
  CAD set(options.get());
  ASSERT_EQ(set.Compute(data->GetFirstTable(), data->GetRepeatTable(), *data), 0);
  const CPressureRange range1(40, 10, 0), range2(20, 30, 0);
  struct {
    int mode;
    std::vector<double> x;
  } cases[] = {{0, {15, 25, 35}}, {1, {25}}, {2, {15, 35}}, {3, {5, 15, 25, 35, 45}}, {-1, {5, 15, 25, 35, 45}}};
  for (const auto& c : cases) {
    std::vector<double> x, y, w;
    set.GetPoints(x, y, w, kIsotherm, CAD::kFirst, range1, range2, c.mode);
    EXPECT_EQ(x, c.x) << "mode " << c.mode;
    EXPECT_EQ(y.size(), x.size());
  }
}

// The difference isotherm: the first isotherm minus the repeat isotherm
// interpolated at its pressures. Cold free space 10 cm3, 0.5 g: a row of
// pressure p and dose d adsorbs 2 d - p/38. Differences by hand: 1.4, 1.8
// and 2.2 at 10, 20 and 40 mmHg; the first point at 70 lies beyond the last
// repeat point (60) but the two are each other's nearest, so it has a
// difference, 2.5, against the repeat isotherm extended along its last
// piece. The first point at 5 has none: its nearest repeat point, at 10,
// has the first point at 10 as its own nearest.
TEST_F(StatCAD, DifferenceIsotherm) {
  CChemStatPressureTable& first = data->GetFirstTable();
  for (const auto& [p, d] : {std::pair{5.0, 1.0}, {10.0, 1.5}, {20.0, 2.0}, {40.0, 2.6}, {70.0, 3.2}})
    first.Add(CPressureData(p, 0, 0, d, 3));
  CChemStatPressureTable& repeat = data->GetRepeatTable();
  for (const auto& [p, d] : {std::pair{10.0, 0.8}, {20.0, 1.1}, {40.0, 1.5}, {60.0, 1.8}})
    repeat.Add(CPressureData(p, 0, 0, d, 3));
  CAD set(options.get());
  ASSERT_EQ(set.Compute(first, repeat, *data), 0);
  const CChemStatPressureTable& diff = set.GetTable(CAD::kDifference);
  const double x[] = {10, 20, 40, 70}, y[] = {1.4, 1.8, 2.2, 2.5};
  ASSERT_EQ(diff.GetCount(), 4);
  for (uint16_t i = 0; i < 4; ++i) {
    EXPECT_EQ(diff.GetRow(i).Value(3), x[i]) << i;
    EXPECT_NEAR(diff.GetRow(i).Value(4), y[i], 1e-9) << i;
  }
}
