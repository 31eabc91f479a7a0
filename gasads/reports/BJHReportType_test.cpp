#include "gasads/reports/BJHReportType.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Log.h"

#include "core/FormatText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/LegacyReportSelection.h"
#include "gasads/reports/OldBJHReportConverter.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

using zad::WriteLE;

namespace {

constexpr double kNitrogenDensity = 0.0015468;  // cm3 liquid per cm3 STP

struct SPoint {
  double relative;
  double quantity;
};

// A sample whose report options hold the four pore-size report types.
class CPoreSample : public CGadSampleSource {
 public:
  explicit CPoreSample(const std::string& name = "MCM", bool withPoreTypes = true) : name_(name) {
    prototypes_.SetOwnsItems(1);
    if (withPoreTypes) {
      prototypes_.Add(new CBJHAdReportType(static_cast<CCoordSubset*>(nullptr)));
      prototypes_.Add(new CBJHDesReportType(static_cast<CCoordSubset*>(nullptr)));
      prototypes_.Add(new CDHAdReportType(static_cast<CCoordSubset*>(nullptr)));
      prototypes_.Add(new CDHDesReportType(static_cast<CCoordSubset*>(nullptr)));
    }
    options_ = std::make_unique<CGasAdsReportOpt>(prototypes_, nullptr, false);
  }
  CFileSpec GetFileSpec() const override { return CFileSpec::FromNative("/data/" + name_ + ".SMP"); }
  CStr GetDescription() const override { return CStr::FromUtf8(name_); }
  CReportOptionsBase* GetReportOptions() const override { return options_.get(); }
  const CReportListBase* GetReportList() const override { return options_->GetReportList(); }
  CGasCollPressTable* GetCollectedPressTable() override { return nullptr; }

  CBJHBaseReportType& Type(uint16_t listId) {
    return *dynamic_cast<CBJHBaseReportType*>(options_->GetReportList()->FindById(listId));
  }

  std::shared_ptr<GAD> MakeData(const std::vector<SPoint>& ads, const std::vector<SPoint>& des) {
    auto gad = std::make_shared<GAD>(*this);
    CPressureTable rows(options_->GetReportList());
    for (const SPoint& p : ads) rows.Add(CPressureData(p.relative * 760.0, p.relative, p.quantity, 0));
    for (const SPoint& p : des) rows.Add(CPressureData(p.relative * 760.0, p.relative, p.quantity, 0));
    gad->CopyRows(rows);
    gad->adsorptionCount = static_cast<uint16_t>(ads.size());
    gad->desorptionCount = static_cast<uint16_t>(des.size());
    gad->densityConversion = kNitrogenDensity;
    gad->mnemonic = CStr(u"N2");
    return gad;
  }

 private:
  std::string name_;
  CReportListBase prototypes_;
  std::unique_ptr<CGasAdsReportOpt> options_;
};

// Both branches of the shared MCM-41 isotherm, cm3 STP/g.
void Mcm41(std::vector<SPoint>& ads, std::vector<SPoint>& des) {
  std::ifstream in(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::stringstream s(line);
    std::string p, q, branch;
    if (!std::getline(s, p, ',') || !std::getline(s, q, ',') || !std::getline(s, branch)) continue;
    (branch.rfind("ads", 0) == 0 ? ads : des).push_back({std::stod(p), std::stod(q) * 22.414});
  }
}

void WriteRecord(std::ostream& os, CDataContainer& c) {
  SStreamRef ref(&os);
  ::Serialize(ref, c);
}

bool ReadRecord(const std::string& bytes, CDataContainer& c) {
  std::istringstream is(bytes);
  SStreamRef ref(&is);
  ::Serialize(ref, c);
  return ref.IsGood();
}

// A hand-built older record of a pore-size type, as older programs wrote it:
// the title block, then only what that version of the branch stored.
struct SOldRecord {
  uint8_t version;
  bool bjh;
  uint16_t summaryFlag = 0;
  uint16_t legacyPlot = 3;  // code of plot 0 in the trailing block
  std::string Bytes() const {
    std::ostringstream os;
    os.put(static_cast<char>(version));
    os << std::string(168, '\0');  // two 80-byte titles and 8 spare bytes
    WriteLE(os, uint16_t{0});      // Halsey
    // The thickness-equation records as their table lays them out: version
    // 1, the three coefficients (a user curve: its u16 point count).
    auto equation = [&os](CThicknessFunction::EType t, double first) {
      os.put(1);
      if (t == CThicknessFunction::UserDefined) {
        WriteLE(os, uint16_t{0});
        return;
      }
      CThicknessFunction defaults(t);
      WriteLE(os, first);
      WriteLE(os, defaults.GetCoefficient(CThicknessFunction::C1));
      WriteLE(os, defaults.GetCoefficient(CThicknessFunction::C2));
    };
    equation(CThicknessFunction::Halsey, 7.5);
    equation(CThicknessFunction::Harkins, 13.99);
    const bool dh = !bjh;
    if (dh || version >= 4)
      for (auto t : {CThicknessFunction::Carbon, CThicknessFunction::BroekhoffDeBoer, CThicknessFunction::UserDefined})
        equation(t, CThicknessFunction(t).GetCoefficient(CThicknessFunction::C0));
    if (dh || version >= 5) equation(CThicknessFunction::KrukJaroniecSayari, 60.65);
    WriteLE(os, 20.0);
    WriteLE(os, 2000.0);
    if (bjh || version >= 7) WriteLE(os, 0.25);
    for (int i = 0; i < 8; ++i) WriteLE(os, static_cast<uint16_t>(i == 7 ? summaryFlag : 1));
    WriteLE(os, uint16_t{0});  // tabular mode
    if (dh || version >= 2) WriteLE(os, uint16_t{1});
    if (version >= 7 || (bjh && version >= 5)) WriteLE(os, uint16_t{1});
    if ((dh && version >= 2) || (bjh && version >= 6)) WriteLE(os, uint16_t{1});
    CFixedPoreTable pores;
    pores.widths = {40, 30, 20};
    AdsParameters ads;
    ads.Reset();
    BJHColumnArray cols;
    cols.kinds = {11, 1, 4, 5, 8, 9};
    WriteRecord(os, pores);
    WriteRecord(os, ads);
    WriteRecord(os, cols);
    for (int i = 0; i < 6; ++i) {
      CBJHPlotData p;
      p.yData = i == 5 ? 1 : static_cast<uint16_t>(i + 2);  // plot 5 holds an invalid quantity
      WriteRecord(os, p);
    }
    if (dh || version >= 3) {
      CPressureRange range(0.2, 0.9, 1);
      WriteRecord(os, range);
    }
    if ((dh && version <= 2) || (bjh && version >= 3 && version <= 6)) {
      const uint16_t block[8] = {0, legacyPlot, 7, 0, 1, 6, 0, 0};
      for (uint16_t b : block) WriteLE(os, b);
    }
    return os.str();
  }
};

}  // namespace

TEST(BJHReportType, ConstructionResetAndColumns) {
  CBJHDesReportType r(static_cast<CCoordSubset*>(nullptr));
  EXPECT_EQ(r.ThicknessType, 0);  // until the first reset or read
  r.Reset();
  EXPECT_EQ(r.ThicknessType, 1);
  EXPECT_DOUBLE_EQ(r.GetPressureRange().GetLower(), 0.1);
  EXPECT_DOUBLE_EQ(r.GetPressureRange().GetUpper(), 0.995);
  // A report ticked with the defaults (an imported isotherm's, say) has its
  // tabular page and dV/dlog(w) plot, not only the note that it made none.
  EXPECT_EQ(r.GetSelectedOutputCount(), 2);
  EXPECT_EQ(r.reportFlags[kBJHSummary], 0);
  EXPECT_EQ(r.columns.kinds, (std::array<uint16_t, 6>{11, 1, 2, 3, 6, 7}));
  EXPECT_EQ(r.columns.GetColumn(6), 0);
  r.columns.SetColumn(0, -1);
  r.columns.SetColumn(6, 3);
  EXPECT_EQ(r.columns.GetColumn(0), 11);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r.Plots[static_cast<size_t>(i)].yData, i + 2);
  EXPECT_DOUBLE_EQ(r.adsorbateParameters.Find("n2"), 9.53);
  EXPECT_DOUBLE_EQ(r.adsorbateParameters.Find("Kr"), 0);
  // Before any calculation the summary values are the failure values.
  EXPECT_EQ(r.GetCumulativePoreVolume(), -1);
  EXPECT_EQ(r.GetCumulativeSurfaceArea(), -1);
  EXPECT_DOUBLE_EQ(r.GetAveragePoreWidth(), 40000);
  CDHAdReportType dh(static_cast<CCoordSubset*>(nullptr));
  dh.kelvinFraction = 0.3;
  EXPECT_EQ(dh.GetKelvinFraction(), 0);
  EXPECT_EQ(dh.GetOptionsTemplateId(), 5220u);
  EXPECT_EQ(r.GetOptionsTemplateId(), 5114u);
  EXPECT_EQ(r.GetTypeId(), 316);
  EXPECT_EQ(dh.GetReportListId(), 120);
}

TEST(BJHReportType, CurrentRecordRoundTripsEveryField) {
  CBJHAdReportType a(static_cast<CCoordSubset*>(nullptr));
  a.ThicknessType = 5;
  a.curves[5]->SetCoefficient(CThicknessFunction::C1, 1.234);
  a.MinPoreWidth = 15;
  a.MaxPoreWidth = 1500;
  a.kelvinFraction = 0.125;
  a.reportFlags = {1, 0, 1, 1, 0, 0, 1, 1};
  a.TabularMode = 0;
  a.DerivativeAtBoundaries = 1;
  a.correction = 0x10001;  // stored through its low 16 bits
  a.CumulativeOrder = 1;
  a.FixedPores.widths = {100, 50, 25};
  a.adsorbateParameters.entries[2] = {"Kr", 8.0, 0};
  a.columns.kinds = {10, 4, 5, 8, 9, 0};
  a.Plots[2].xAxis = 1;
  a.Plots[2].OverlayData = CBJHPlotData::AllDataSets;
  a.Plots[3].yData = 8;
  a.GetPressureRange().Set(0.05, 0.99, 1);
  std::ostringstream os;
  WriteRecord(os, a);
  CBJHAdReportType b(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(ReadRecord(os.str(), b));
  EXPECT_EQ(b.ThicknessType, 5);
  EXPECT_DOUBLE_EQ(b.curves[5]->GetCoefficient(CThicknessFunction::C1), 1.234);
  EXPECT_EQ(b.MinPoreWidth, 15);
  EXPECT_EQ(b.MaxPoreWidth, 1500);
  EXPECT_EQ(b.kelvinFraction, 0.125);
  EXPECT_EQ(b.reportFlags, a.reportFlags);
  EXPECT_EQ(b.TabularMode, 0);
  EXPECT_EQ(b.DerivativeAtBoundaries, 1);
  EXPECT_EQ(b.correction, 1);
  EXPECT_EQ(b.CumulativeOrder, 1);
  EXPECT_EQ(b.FixedPores.widths, a.FixedPores.widths);
  EXPECT_DOUBLE_EQ(b.adsorbateParameters.Find("KR"), 8.0);
  EXPECT_EQ(b.columns.kinds, a.columns.kinds);
  EXPECT_EQ(b.Plots[2].xAxis, 1);
  EXPECT_EQ(b.Plots[2].OverlayData, CBJHPlotData::AllDataSets);
  EXPECT_EQ(b.Plots[3].yData, 8);
  EXPECT_DOUBLE_EQ(b.GetPressureRange().GetUpper(), 0.99);
  std::ostringstream again;
  WriteRecord(again, b);
  EXPECT_EQ(again.str(), os.str());
}

TEST(BJHReportType, OlderRecordsByBranch) {
  struct SCase {
    uint8_t version;
    bool bjh;
    uint16_t derivative, correction, order;
    double kelvin, upper;  // kelvin fraction and pressure-range top after reading
    uint16_t plot0, plot1;  // yData of plots 0 and 1 after reading
  };
  // Kelvin fraction 0.5 and derivative 0 are what the report held before.
  const SCase cases[] = {
      {1, true, 0, 2, 0, 0.25, 1.0, 2, 3},   // no derivative, no range, no plot block
      {3, true, 1, 2, 0, 0.25, 0.9, 4, 3},   // range read, plot block converts plot 0; code 7 ignored
      {6, true, 1, 1, 1, 0.25, 0.9, 4, 3},
      {7, true, 1, 1, 1, 0.25, 0.9, 2, 3},   // no plot block any more
      {2, false, 1, 2, 1, 0.5, 0.9, 4, 3},   // DH: order and plot block
      {6, false, 1, 2, 1, 0.5, 0.9, 2, 3},   // DH: Kelvin fraction kept, correction 2
      {7, false, 1, 1, 1, 0.25, 0.9, 2, 3},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "v" << int(c.version) << (c.bjh ? " BJH" : " DH"));
    std::unique_ptr<CBJHBaseReportType> r;
    if (c.bjh) r = std::make_unique<CBJHDesReportType>(static_cast<CCoordSubset*>(nullptr));
    else r = std::make_unique<CDHDesReportType>(static_cast<CCoordSubset*>(nullptr));
    r->kelvinFraction = 0.5;
    r->correction = 0;
    r->curves[2]->SetCoefficient(CThicknessFunction::C0, 99);
    ASSERT_TRUE(ReadRecord(SOldRecord{c.version, c.bjh}.Bytes(), *r));
    EXPECT_EQ(r->ThicknessType, 0);
    EXPECT_DOUBLE_EQ(r->curves[0]->GetCoefficient(CThicknessFunction::C0), 7.5);
    EXPECT_EQ(r->DerivativeAtBoundaries, c.derivative);
    EXPECT_EQ(r->correction, c.correction);
    EXPECT_EQ(r->CumulativeOrder, c.order);
    EXPECT_DOUBLE_EQ(r->kelvinFraction, c.kelvin);
    EXPECT_DOUBLE_EQ(r->GetPressureRange().GetUpper(), c.upper);
    EXPECT_EQ(r->Plots[0].yData, c.plot0);
    EXPECT_EQ(r->Plots[1].yData, c.plot1);
    EXPECT_EQ(r->Plots[5].yData, 7);  // an invalid stored quantity becomes the plot's own
    EXPECT_EQ(r->FixedPores.widths.size(), 3u);
    EXPECT_EQ(r->columns.kinds[2], 4);
    if (c.bjh && c.version < 4) {  // not stored yet: reset to the defaults
      EXPECT_NE(r->curves[2]->GetCoefficient(CThicknessFunction::C0), 99);
    }
  }
}

TEST(BJHReportType, RefusedAndDamagedRecords) {
  CBJHAdReportType r(static_cast<CCoordSubset*>(nullptr));
  r.MinPoreWidth = 33;
  std::string v9 = SOldRecord{7, true}.Bytes();
  v9[0] = 9;
  EXPECT_FALSE(ReadRecord(v9, r));
  EXPECT_EQ(r.MinPoreWidth, 33);  // refused before anything was read
  std::string v0 = v9;
  v0[0] = 0;
  EXPECT_FALSE(ReadRecord(v0, r));
  // A truncated body fails, whatever its cut.
  const std::string full = SOldRecord{5, true}.Bytes();
  for (size_t cut : {size_t{1}, size_t{170}, full.size() / 2, full.size() - 1}) {
    CBJHAdReportType t(static_cast<CCoordSubset*>(nullptr));
    EXPECT_FALSE(ReadRecord(full.substr(0, cut), t)) << cut;
  }
  // A fixed-pore table claiming more rows than any real one is refused.
  std::ostringstream os;
  os.put(1);
  WriteLE(os, uint16_t{60000});
  CFixedPoreTable pores;
  EXPECT_FALSE(ReadRecord(os.str(), pores));
}

TEST(BJHReportType, SummaryFlagBelongsToTheRecordsOwnReport) {
  NLegacyReportSelection::Clear();
  CBJHAdReportType a(static_cast<CCoordSubset*>(nullptr)), b(static_cast<CCoordSubset*>(nullptr));
  SOldRecord on{7, true};
  on.summaryFlag = 1;
  ASSERT_TRUE(ReadRecord(on.Bytes(), a));
  ASSERT_TRUE(ReadRecord(SOldRecord{7, true}.Bytes(), b));  // read last, flag clear
  EXPECT_TRUE(a.GetRecordSummaryFlag());
  EXPECT_EQ(NLegacyReportSelection::GetRecordFlag(NLegacyReportSelection::kBJHAd), 0);
  a.SetStaticOption(true);
  EXPECT_TRUE(a.ShowsSummaryValues());
  EXPECT_EQ(NLegacyReportSelection::GetStaticOption(NLegacyReportSelection::kBJHDes), 1);
  EXPECT_FALSE(b.ShowsSummaryValues());
  a.SetStaticOption(false);
  EXPECT_FALSE(a.ShowsSummaryValues());
  NLegacyReportSelection::Clear();
}

TEST(BJHReportType, OldSettingsConverterStaysInsideItsBlock) {
  CBJHDesReportType r(static_cast<CCoordSubset*>(nullptr));
  r.Reset();
  std::vector<uint8_t> block(300, 0);
  auto putF = [&](size_t at, float f) { std::memcpy(block.data() + at, &f, 4); };
  block[132] = 1;  // Harkins
  putF(133, 13.99f);
  putF(137, 0.034f);
  putF(141, 0.1f);
  putF(146, 18.0f);
  putF(150, 2500.0f);
  putF(154, 0.2f);
  block[159] = 1;
  block[158] = 1;
  block[188] = 1;
  block[33] = 1;
  block[162] = 10;
  block[163] = 5;
  // The graph records at 168 + 20 i: plot 0 with a linear width axis and a
  // fixed x range, plot 1 drawing only its second branch.
  block[169] = 1;
  putF(172, 10.0f);
  putF(176, 500.0f);
  std::unique_ptr<COldReportConverter> conv(r.CreateOldSettingsConverter());
  ASSERT_TRUE(conv);
  CStr warnings;
  conv->ConvertLayout3(&warnings, block, nullptr);
  EXPECT_EQ(r.ThicknessType, 1);
  EXPECT_NEAR(r.curves[1]->GetCoefficient(CThicknessFunction::C0), 13.99, 1e-5);
  EXPECT_NEAR(r.MinPoreWidth, 18.0, 1e-6);
  EXPECT_NEAR(r.kelvinFraction, 0.2, 1e-6);
  EXPECT_EQ(r.reportFlags, (std::array<uint16_t, 8>{1, 0, 1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(r.columns.GetColumn(0), 11);
  EXPECT_EQ(r.columns.GetColumn(1), 5);
  EXPECT_EQ(r.Plots[0].xAxis, 1);
  EXPECT_EQ(r.Plots[0].GetFlag(kPlotAutoX), 0);
  EXPECT_EQ(r.Plots[0].GetFlag(kPlotAutoY), 1);
  EXPECT_DOUBLE_EQ(r.Plots[0].GetCorner(kPlotMinCorner).x, 10.0);
  EXPECT_DOUBLE_EQ(r.Plots[0].GetCorner(kPlotMaxCorner).x, 500.0);
  EXPECT_EQ(r.Plots[1].xAxis, 0);
  EXPECT_EQ(r.Plots[1].GetFlag(kPlotFirstBranch), 0);
  EXPECT_EQ(r.Plots[1].GetFlag(kPlotSecondBranch), 1);
  EXPECT_EQ(warnings, CStr(static_cast<unsigned>(CBJHBaseReportType::IDS_LEGACY_WARNING)));
  // A block too short for the oldest layout's offsets changes only what it
  // holds; nothing is read past its end.
  CBJHDesReportType s(static_cast<CCoordSubset*>(nullptr));
  s.Reset();
  std::vector<uint8_t> shortBlock(8356, 0);
  std::memcpy(shortBlock.data() + 8350, &block[146], 4);
  std::unique_ptr<COldReportConverter> c2(s.CreateOldSettingsConverter());
  c2->ConvertLayout1(nullptr, shortBlock);
  EXPECT_NEAR(s.MinPoreWidth, 18.0, 1e-6);
  EXPECT_EQ(s.MaxPoreWidth, 3000.0);
  EXPECT_EQ(s.ThicknessType, 1);
  EXPECT_EQ(s.reportFlags[0], 1);
  // The Dollimore-Heal types take nothing over.
  CDHDesReportType dh(static_cast<CCoordSubset*>(nullptr));
  EXPECT_EQ(dh.CreateOldSettingsConverter(), nullptr);
  COldBJHReportConverter direct(&dh);
  dh.Reset();
  direct.ConvertLayout3(nullptr, block, nullptr);
  EXPECT_EQ(dh.MinPoreWidth, 17.0);
}

TEST(BJHReportType, Mcm41DesorptionThroughTheReport) {
  std::vector<SPoint> ads, des;
  Mcm41(ads, des);
  ASSERT_GT(des.size(), 10u);
  CPoreSample sample;
  auto gad = sample.MakeData(ads, des);
  GADList data{gad};
  for (uint16_t id : {uint16_t{107}, uint16_t{121}}) {
    SCOPED_TRACE(id);
    CBJHBaseReportType& r = sample.Type(id);
    r.reportFlags = {1, 1, 1, 1, 1, 1, 1, 0};
    ASSERT_TRUE(r.DoPlotReport(data, r.GetDataSetCount(data)));
    // The same numbers as the calculation made directly on the same input.
    const CBJHCalc direct(r.PrepareInput(*gad));
    ASSERT_EQ(direct.GetStatus(), CBJHCalc::kDone);
    EXPECT_EQ(r.GetCumulativePoreVolume(), direct.GetTotalVolume());
    std::vector<double> col;
    ASSERT_TRUE(r.GetColumnData(kBJHColVolLogDeriv, 0, col));
    CNumVector<double> ref;
    direct.GetVolumeLogDensity(ref, false);
    ASSERT_EQ(col.size(), ref.GetCount());
    for (size_t k = 0; k < col.size(); ++k) EXPECT_EQ(col[k], ref[static_cast<uint32_t>(k)]);
    // The dV/dlog(w) peak of the exported distribution near 3.2 nm.
    std::vector<double> avg, logDeriv, edges, increments;
    ASSERT_TRUE(r.GetColumnData(kBJHColAverageWidth, 0, avg, CBJHBaseReportType::DataIntervals));
    ASSERT_TRUE(r.GetColumnData(kBJHColVolLogDeriv, 0, logDeriv, CBJHBaseReportType::DataIntervals));
    ASSERT_TRUE(r.GetColumnData(kBJHColWidthRange, 0, edges, CBJHBaseReportType::DataIntervals));
    ASSERT_TRUE(r.GetColumnData(kBJHColIncVolume, 0, increments, CBJHBaseReportType::DataIntervals));
    ASSERT_EQ(edges.size(), avg.size() + 1);
    size_t peak = 0;
    for (size_t k = 0; k < logDeriv.size(); ++k)
      if (logDeriv[k] > logDeriv[peak]) peak = k;
    // The published dV/dlog(w) peak is 3.2 nm +- 5 %: the peak interval
    // reaches into that band (BJH desorption: 33.2-35.2 A, average width
    // 34.1 A; DH: 31.8-33.8 A, 32.8 A).
    EXPECT_LE(std::min(edges[peak], edges[peak + 1]), 32.0 * 1.05);
    EXPECT_GE(std::max(edges[peak], edges[peak + 1]), 32.0 * 0.95);
    EXPECT_NEAR(avg[peak], 32.0, 32.0 * 0.08);
    // The exported distribution: each interval's volume at the boundary
    // that follows it.
    SBJHDistribution dist;
    ASSERT_TRUE(r.ExportDistribution(0, dist));
    EXPECT_EQ(dist.name, CStr(u"incremental distribution"));
    ASSERT_EQ(dist.x.size(), increments.size());
    EXPECT_EQ(dist.x[0], edges[1]);
    EXPECT_EQ(dist.y, increments);
    // Interval mode: one more boundary than intervals; fixed mode: one value
    // per fixed width.
    std::vector<double> widths, bounds;
    ASSERT_TRUE(r.GetColumnData(kBJHColAverageWidth, 0, widths, CBJHBaseReportType::DataIntervals));
    ASSERT_TRUE(r.GetColumnData(kBJHColWidthRange, 0, bounds, CBJHBaseReportType::DataIntervals));
    EXPECT_EQ(bounds.size(), widths.size() + 1);
    // Fixed widths: the widths themselves, midpoints, and one value per
    // step between widths; the increments add up to the cumulative change.
    r.FixedPores.widths = {200, 40, 30, 20};
    std::vector<double> fixedW, fixedAvg, fixedInc, fixedCum;
    ASSERT_TRUE(r.GetColumnData(kBJHColWidthRange, 0, fixedW, CBJHBaseReportType::FixedPoreWidths));
    ASSERT_TRUE(r.GetColumnData(kBJHColAverageWidth, 0, fixedAvg, CBJHBaseReportType::FixedPoreWidths));
    ASSERT_TRUE(r.GetColumnData(kBJHColIncVolume, 0, fixedInc, CBJHBaseReportType::FixedPoreWidths));
    ASSERT_TRUE(r.GetColumnData(kBJHColCumVolume, 0, fixedCum, CBJHBaseReportType::FixedPoreWidths));
    EXPECT_EQ(fixedW, r.FixedPores.widths);
    EXPECT_EQ(fixedAvg, (std::vector<double>{120, 35, 25}));
    ASSERT_EQ(fixedInc.size(), 3u);
    ASSERT_EQ(fixedCum.size(), 3u);
    // Most of the volume lies in the 30-40 A step (the mesopores).
    EXPECT_GT(fixedInc[1], fixedInc[2]);
    EXPECT_GT(fixedInc[1], 0);
    EXPECT_NEAR(fixedCum[2] - fixedCum[0], fixedInc[1] + fixedInc[2], 1e-9);
    // Checks: the measured branch has no dropped points.
    const auto checks = r.EvaluateChecks();
    ASSERT_EQ(checks.size(), 3u);
    for (const auto& check : checks) EXPECT_FALSE(check.problem);
    // Pages: tabular report, then the six plots.
    EXPECT_EQ(r.GetSelectedOutputCount(), 7);
    CReportPageData page(CStr(u"p"));
    auto* totals = r.BuildPage(0, page, data, nullptr);
    ASSERT_NE(totals, nullptr);
    auto* table = dynamic_cast<CReportTableData*>(totals->GetAnchor());
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetColumnCount(), 6u);
    std::vector<double> cum;
    ASSERT_TRUE(r.GetColumnData(kBJHColCumVolume, 0, cum));
    for (size_t k = 0; k < cum.size(); ++k) EXPECT_DOUBLE_EQ(table->GetColumn(3)->GetCellValue(k), cum[k]) << k;
    // The width-range column shows each interval as "upper - lower".
    EXPECT_NE(table->GetColumn(0)->GetCellText(0).Std().find(u" - "), std::u16string::npos);
    for (uint16_t p = 1; p <= 6; ++p) {
      CReportPageData plotPage(CStr(u"g"));
      auto* graph = dynamic_cast<CReportGraphData*>(r.BuildPage(p, plotPage, data, nullptr));
      ASSERT_NE(graph, nullptr) << p;
    }
    std::vector<double> px, py;
    ASSERT_TRUE(r.GetPlotCurve(CBJHPlotData::CumulativeVolume, 0, px, py));
    EXPECT_EQ(px.front(), edges[1]);
    ASSERT_TRUE(r.GetPlotCurve(CBJHPlotData::VolumeLogDerivative, 0, px, py));
    EXPECT_EQ(px, avg);
    EXPECT_EQ(py, logDeriv);
    EXPECT_EQ(r.GetPageTitle(6), r.GetPageTitleText(6));
    // Past the selected outputs the page kind is the error report's.
    EXPECT_EQ(r.GetPageTitle(7), r.GetPageTitleText(7));
  }
}

// A second run on the same input (the summary's, then the report's own)
// takes the first run's calculation; any change of the input or of the
// thickness curve's values calculates again, as a run from scratch would.
TEST(BJHReportType, ASecondRunOnTheSameInputKeepsTheCalculation) {
  std::vector<SPoint> ads, des;
  Mcm41(ads, des);
  CPoreSample sample;
  auto gad = sample.MakeData(ads, des);
  GADList data{gad};
  CBJHBaseReportType& r = sample.Type(107);
  r.correction = CBJHCalc::ThinningLimited;
  ASSERT_TRUE(r.DoPlotReport(data, 1));
  const CBJHCalc* first = &r.GetResult(0);
  const double volume = r.GetResult(0).GetTotalVolume();
  ASSERT_TRUE(r.DoPlotReport(data, 1));
  EXPECT_EQ(&r.GetResult(0), first);
  EXPECT_EQ(r.GetResult(0).GetTotalVolume(), volume);

  struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"the thickness curve's coefficient",
       [&] {
         Equation* curve = r.GetCurrentThicknessCurve();
         ASSERT_NE(curve, nullptr);
         CThicknessFunction& f = curve->Function();
         f.SetCoefficient(CThicknessFunction::C0, f.GetCoefficient(CThicknessFunction::C0) * 1.01);
       }},
      {"the largest width", [&] { r.MaxPoreWidth *= 0.9; }},
      {"the correction", [&] { r.correction = CBJHCalc::None; }},
  };
  for (const auto& c : changes) {
    const CBJHCalc* before = &r.GetResult(0);
    c.change();
    ASSERT_TRUE(r.DoPlotReport(data, 1)) << c.what;
    EXPECT_NE(&r.GetResult(0), before) << c.what;
    const CBJHCalc direct(r.PrepareInput(*gad));
    EXPECT_EQ(r.GetResult(0).GetTotalVolume(), direct.GetTotalVolume()) << c.what;
    EXPECT_EQ(r.GetResult(0).GetTotalArea(), direct.GetTotalArea()) << c.what;
    EXPECT_EQ(r.GetResult(0).GetReportedGroupCount(), direct.GetReportedGroupCount()) << c.what;
  }
}

TEST(BJHReportType, FailuresGiveTextsAndTheOverlayFlag) {
  std::vector<SPoint> ads, des;
  Mcm41(ads, des);
  CPoreSample sample, overlaySample("EMPTY");
  auto good = sample.MakeData(ads, des);
  auto bad = overlaySample.MakeData(ads, {{0.5, 100}});
  CBJHBaseReportType& r = sample.Type(107);
  r.reportFlags.fill(0);
  r.reportFlags[kBJHTabular] = 1;
  r.Plots[0].OverlayData = CBJHPlotData::AllDataSets;
  r.reportFlags[kBJHCumVolume] = 1;
  GADList data{good, bad};
  ASSERT_TRUE(r.DoPlotReport(data, 2));
  EXPECT_FALSE(r.IsDataSetFailed(0));
  EXPECT_TRUE(r.IsDataSetFailed(1));
  EXPECT_FALSE(r.GetErrorText(1).IsEmpty());
  SBJHDistribution failed;
  {
    // The failed set's error text goes to the log as a warning.
    CLogQuietScope quiet;
    EXPECT_FALSE(r.ExportDistribution(1, failed));
    EXPECT_NE(std::find(quiet.HeldBack().begin(), quiet.HeldBack().end(), r.GetErrorText(1)), quiet.HeldBack().end());
  }
  // Column 0 is an empty column of a good data set, not a failure.
  std::vector<double> none{1.0};
  EXPECT_TRUE(r.GetColumnData(kBJHColNone, 0, none));
  EXPECT_TRUE(none.empty());
  // A failed data set, or a column past the last, leaves the caller's
  // vector as it was, in either interval layout.
  for (uint16_t mode : {CBJHBaseReportType::DataIntervals, CBJHBaseReportType::FixedPoreWidths}) {
    const std::pair<int, unsigned> cases[] = {{kBJHColCumVolume, 1}, {kBJHColNone, 1}, {12, 0}};
    for (const auto& [kind, set] : cases) {
      std::vector<double> kept{1.0, 2.0};
      EXPECT_FALSE(r.GetColumnData(kind, set, kept, mode)) << kind << " " << set;
      EXPECT_EQ(kept, (std::vector<double>{1.0, 2.0})) << kind << " " << set;
    }
  }
  ASSERT_EQ(failed.x.size(), 1u);
  EXPECT_TRUE(std::isnan(failed.x[0]) && std::isnan(failed.y[0]));
  // The user-defined reports get the same, under the name they ask for.
  SReportResults asked(CStr(u"bjhads")), failedAsked(CStr(u"bjhads"));
  r.GetResultValues(asked, 0);
  EXPECT_EQ(asked.name, CStr(u"bjhads"));
  EXPECT_EQ(asked.description, CStr(u"incremental distribution"));
  SBJHDistribution good0;
  ASSERT_TRUE(r.ExportDistribution(0, good0));
  EXPECT_EQ(asked.x, good0.x);
  EXPECT_EQ(asked.y, good0.y);
  r.GetResultValues(failedAsked, 1);
  ASSERT_EQ(failedAsked.x.size(), 1u);
  EXPECT_TRUE(std::isnan(failedAsked.y[0]));
  // A messages page comes first while a data set failed.
  EXPECT_EQ(r.GetSelectedOutputCount(), 3);
  // The main sample failing: the messages page first, then the tabular page
  // holds its settings table only.
  GADList onlyBad{bad};
  EXPECT_FALSE(r.DoPlotReport(onlyBad, 1));
  EXPECT_EQ(r.GetErrorText(0), FormatTextWith(CStr(5535u), CStr(5240u).ToWide()) + CStr(u"\r\n") +
                                   FormatTextWith(CStr(5533u), CStr(5240u).ToWide(), CStr(5242u).ToWide()));
  CReportPageData page(CStr(u"p"));
  EXPECT_EQ(r.GetReportIndexForPage(0), kBJHSummary);
  auto* item = dynamic_cast<CReportTableData*>(r.BuildPage(1, page, onlyBad, nullptr));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetTitleText(), r.GetPageTitleText(0));
  // No thickness curve selected: status 5, the general detail.
  r.ThicknessType = 9;
  EXPECT_FALSE(r.DoPlotReport(GADList{good}, 1));
  EXPECT_EQ(r.GetResult(0).GetStatus(), CBJHCalc::kNoThicknessCurve);
  EXPECT_NE(r.GetErrorText(0).Find(FormatTextWith(CStr(u"%s: %s %s"), CStr(3111u).ToWide(), CStr(5240u).ToWide(),
                                                  CStr(5242u).ToWide())),
            -1);
}

TEST(BJHReportType, AnOverlayWhoseSampleHoldsNoReportOfTheKindFails) {
  std::vector<SPoint> ads, des;
  Mcm41(ads, des);
  CPoreSample sample, bare("BARE", false);
  auto main = sample.MakeData(ads, des);
  auto overlay = bare.MakeData(ads, des);  // the same points, no pore-size report
  CBJHBaseReportType& r = sample.Type(107);
  ASSERT_TRUE(r.DoPlotReport(GADList{main, overlay}, 2));
  EXPECT_FALSE(r.IsDataSetFailed(0));
  EXPECT_TRUE(r.IsDataSetFailed(1));
  EXPECT_EQ(r.GetResult(1).GetStatus(), CBJHCalc::kNoThicknessCurve);
  EXPECT_EQ(r.GetErrorText(1).Find(FormatTextWith(CStr(5536u), r.GetMethodName().ToWide())), 0)
      << r.GetErrorText(1).ToUtf8();
  // The main data set of a sample without the report (an editor's bare data
  // set) is still calculated with this report's settings.
  ASSERT_TRUE(r.DoPlotReport(GADList{overlay}, 1));
  EXPECT_EQ(r.GetResult(0).GetStatus(), CBJHCalc::kDone);
}

TEST(BJHReportType, OptionsTableAndValidationDetails) {
  std::vector<SPoint> ads, des;
  Mcm41(ads, des);
  CPoreSample sample;
  auto gad = sample.MakeData(ads, des);
  GADList data{gad};
  auto rows = [](CReportTableData* t) { return t->GetColumn(0)->GetData()->GetCount(); };
  auto texts = [](CReportTableData* t, int column) {
    std::vector<CStr> out;
    for (size_t i = 0; i < t->GetColumn(0)->GetData()->GetCount(); ++i) out.push_back(t->GetColumn(column)->GetCellText(i));
    return out;
  };
  auto has = [](const std::vector<CStr>& v, const CStr& s) { return std::find(v.begin(), v.end(), s) != v.end(); };
  // Nothing selected: the settings table alone, with all seven outputs "No".
  for (uint16_t id : {uint16_t{107}, uint16_t{121}}) {
    CBJHBaseReportType& r = sample.Type(id);
    r.reportFlags.fill(0);
    CReportPageData page(CStr(u"o"));
    auto* table = dynamic_cast<CReportTableData*>(r.AddReportTable(page, true, nullptr));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(page.GetItemCount(), 1u) << id;
    const std::vector<CStr> labels = texts(table, 0), values = texts(table, 1);
    EXPECT_EQ(std::count(values.begin(), values.end(), CStr(10349u)), 7 + (r.DerivativeAtBoundaries ? 0 : 1)) << id;
    // The fraction of the Kelvin radius is a BJH setting only; the output
    // row of the tabular report names the family.
    EXPECT_EQ(has(labels, CStr(5362u)), id == 107) << id;
    EXPECT_TRUE(has(labels, CStr(id == 107 ? 5270u : 7850u))) << id;
    // The pore-width limits through the pore-size format: "17.000", never
    // a six-decimal "17.000000".
    bool min = false;
    for (size_t i = 0; i < labels.size(); ++i)
      if (labels[i].Std().find(u"Minimum") != std::u16string::npos) min = values[i].Std().find(u"17.000000") == std::u16string::npos &&
                                                                           values[i].Std().find(u"17.0") != std::u16string::npos;
    EXPECT_TRUE(min) << id;
  }
  // The tabular report and one plot selected: the tabular table with the
  // six column rows and the fixed widths in fixed mode, then the plot's
  // axis data and its overlay.
  CBJHBaseReportType& r = sample.Type(107);
  r.reportFlags = {1, 0, 0, 1, 0, 0, 0, 0};
  r.TabularMode = CBJHBaseReportType::FixedPoreWidths;
  r.Plots[2].OverlayData = CBJHPlotData::CumulativeArea;
  CReportPageData page(CStr(u"o"));
  auto* last = dynamic_cast<CReportTableData*>(r.AddReportTable(page, true, nullptr));
  ASSERT_NE(last, nullptr);
  ASSERT_EQ(page.GetItemCount(), 4u);
  auto* tabular = dynamic_cast<CReportTableData*>(page.GetItem(1));
  ASSERT_NE(tabular, nullptr);
  EXPECT_EQ(tabular->GetTitleText(), CStr(5270u));
  const std::vector<CStr> tabLabels = texts(tabular, 0);
  for (unsigned id = 6421; id <= 6426; ++id) EXPECT_TRUE(has(tabLabels, CStr(id))) << id;
  // Each column row names its column kind (the default six: width range,
  // average width, incremental and cumulative volume and area).
  const std::vector<CStr> tabValues = texts(tabular, 1);
  for (size_t i = 0; i < tabLabels.size(); ++i) {
    if (!(tabLabels[i] == CStr(6421u) || tabLabels[i] == CStr(6426u))) continue;
    EXPECT_FALSE(CStr(tabValues[i]).Trim().IsEmpty()) << tabLabels[i].ToUtf8();
  }
  bool widthRange = false, cumulative = false;
  for (const CStr& v : tabValues) {
    widthRange = widthRange || v.Std().find(u"Range") != std::u16string::npos;
    cumulative = cumulative || v == CStr(u"Cumulative Pore Area");
  }
  EXPECT_TRUE(widthRange && cumulative);
  EXPECT_GT(rows(tabular), 8u) << "the fixed pore widths follow the columns";
  EXPECT_EQ(texts(last, 1).front(), CBJHBaseReportType::GetOverlayName(CBJHPlotData::CumulativeArea));
  // Validation: the three checks of a desorption report (item, result and
  // remark lines each), then a blank row.
  CReportPageData vpage(CStr(u"v"));
  auto* checks = dynamic_cast<CReportTableData*>(r.AddValidationDetails(vpage, data, nullptr));
  ASSERT_NE(checks, nullptr);
  EXPECT_EQ(rows(checks), 10u);
}

TEST(BJHReportType, ValidationChecks) {
  struct SCase {
    uint16_t listId;
    std::vector<SPoint> ads, des;
    double minWidth;
    uint16_t thickness;
    std::vector<bool> problems;  // in order: coverage, [closure], minimum width, carbon
  };
  const std::vector<SPoint> des = {{0.99, 500}, {0.9, 450}, {0.7, 400}, {0.5, 300}, {0.3, 200}, {0.2, 150}};
  const std::vector<SPoint> adsClosure = {{0.2, 150}, {0.3, 200}, {0.42, 260}, {0.6, 350}, {0.8, 420}, {0.96, 480}};
  const std::vector<SPoint> adsShort = {{0.2, 150}, {0.3, 200}, {0.5, 300}, {0.6, 350}, {0.8, 420}, {0.9, 450}};
  const SCase cases[] = {
      {107, adsShort, des, 17, 1, {false, false, false}},  // desorption starting at 0.99
      {106, adsClosure, des, 17, 1, {false, true, false, false}},
      {106, adsShort, des, 17, 1, {true, false, false, false}},
      {121, adsShort, des, 15, 2, {false, true, true}},
  };
  for (const SCase& c : cases) {
    CPoreSample sample;
    auto gad = sample.MakeData(c.ads, c.des);
    CBJHBaseReportType& r = sample.Type(c.listId);
    r.MinPoreWidth = c.minWidth;
    r.ThicknessType = c.thickness;
    r.DoPlotReport(GADList{gad}, 1);
    const auto checks = r.EvaluateChecks();
    ASSERT_EQ(checks.size(), c.problems.size()) << c.listId;
    for (size_t i = 0; i < checks.size(); ++i) EXPECT_EQ(checks[i].problem, c.problems[i]) << c.listId << " " << i;
    // The coverage row carries the validation label and names the method in
    // its sentence.
    EXPECT_EQ(checks[0].label, 8013u);
    if (c.problems[0]) {
      EXPECT_EQ(checks[0].status.Find(CStr(u"%1%")), -1) << checks[0].status.ToUtf8();
      EXPECT_NE(checks[0].status.Find(r.GetMethodName() + CStr(u" distribution.")), -1) << checks[0].status.ToUtf8();
    }
    bool any = false;
    for (bool b : c.problems) any = any || b;
    EXPECT_EQ(r.RunChecks(GADList{gad}), any);
  }
}

// ---- editor graph axes ---------------------------------------------------------------

TEST(BJHEditorAxes, TitlesAndUnitsOfTheSixPlots) {
  struct SCase {
    uint16_t yData;
    const CUnits* units;
  } cases[] = {
      {CBJHPlotData::CumulativeVolume, &UT_Volume()},         {CBJHPlotData::VolumeDerivative, &UT_DifferentialVolume()},
      {CBJHPlotData::VolumeLogDerivative, &UT_Volume()},       {CBJHPlotData::CumulativeArea, &UT_SurfaceArea()},
      {CBJHPlotData::AreaDerivative, &UT_DifferentialArea()}, {CBJHPlotData::AreaLogDerivative, &UT_SurfaceArea()},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.yData);
    CBJHPlotData plot;
    plot.yData = c.yData;
    EXPECT_TRUE(CBJHBaseReportType::GetYAxisUnits(plot) == *c.units);
    const int index = c.yData - CBJHPlotData::CumulativeVolume;
    EXPECT_EQ(CBJHBaseReportType::GetAxisTitle(index), CBJHBaseReportType::PlotLabel(c.yData));
  }
  // One shared object: a YData without units of its own (the imported
  // reference, an unknown value) leaves what the previous call put there.
  CBJHPlotData area;
  area.yData = CBJHPlotData::AreaDerivative;
  const CUnits* shared = &CBJHBaseReportType::GetYAxisUnits(area);
  for (uint16_t y : {uint16_t{CBJHPlotData::ImportedReference}, uint16_t{99}}) {
    CBJHPlotData other;
    other.yData = y;
    EXPECT_EQ(&CBJHBaseReportType::GetYAxisUnits(other), shared);
    EXPECT_TRUE(CBJHBaseReportType::GetYAxisUnits(other) == UT_DifferentialArea());
  }
  EXPECT_TRUE(CBJHBaseReportType::GetAxisTitle(6).IsEmpty());
  EXPECT_TRUE(CBJHBaseReportType::GetAxisTitle(-1).IsEmpty());
}

namespace {

// Sets the length and pore-dimension choices for a scope and puts the
// user's choices back after it.
class CUnitsScope {
 public:
  CUnitsScope(int length, int dimension)
      : length_(UnitSelection_Length()->GetCurrent()), dimension_(UnitSelection_BJHPoreDim()->GetCurrent()) {
    UnitSelection_Length()->Select(length);
    UnitSelection_BJHPoreDim()->Select(dimension);
  }
  ~CUnitsScope() {
    UnitSelection_Length()->Select(length_);
    UnitSelection_BJHPoreDim()->Select(dimension_);
  }

 private:
  int length_, dimension_;
};

constexpr int kAngstrom = 1, kNanometre = 0, kWidth = 29, kRadius = 30;

}  // namespace

// Headings, titles and columns follow the unit choices: a width column in
// nm as radius holds half the width in tenths, a dV/dw column per nm of
// radius twice the value per Å ten times over.
TEST(BJHReportType, HeadingsAndColumnsFollowTheUnits) {
  std::vector<SPoint> ads, des;
  Mcm41(ads, des);
  CPoreSample sample;
  auto gad = sample.MakeData(ads, des);
  GADList data{gad};
  CBJHBaseReportType& r = sample.Type(107);
  ASSERT_TRUE(r.DoPlotReport(data, 1));
  std::vector<double> widthA, derivA;
  ASSERT_TRUE(r.GetColumnData(kBJHColAverageWidth, 0, widthA));
  ASSERT_TRUE(r.GetColumnData(kBJHColVolDeriv, 0, derivA));
  const struct {
    int length, dimension;
    const char16_t *unit, *name;
    double widthFactor, derivFactor;
  } cases[] = {{kAngstrom, kWidth, u"(\u00C5)", u"Width", 1.0, 1.0}, {kNanometre, kWidth, u"(nm)", u"Width", 0.1, 10.0},
               {kNanometre, kRadius, u"(nm)", u"Radius", 0.05, 20.0}};
  for (const auto& c : cases) {
    CUnitsScope units(c.length, c.dimension);
    SCOPED_TRACE(CStr(c.unit).ToUtf8() + " " + CStr(c.name).ToUtf8());
    for (int column : {kBJHColAverageWidth, kBJHColWidthRange}) {
      const std::u16string heading = r.GetColumnHeading(column).Std();
      EXPECT_NE(heading.find(c.unit), std::u16string::npos) << CStr(heading).ToUtf8();
      EXPECT_NE(heading.find(c.name), std::u16string::npos) << CStr(heading).ToUtf8();
    }
    EXPECT_NE(r.GetColumnHeading(kBJHColVolDeriv).Find(UT_DifferentialVolume().GetLabel()), -1);
    std::vector<double> width, deriv;
    ASSERT_TRUE(r.GetDisplayColumnData(kBJHColAverageWidth, 0, width));
    ASSERT_TRUE(r.GetDisplayColumnData(kBJHColVolDeriv, 0, deriv));
    ASSERT_EQ(width.size(), widthA.size());
    for (size_t k = 0; k < width.size(); ++k) {
      EXPECT_NEAR(width[k], widthA[k] * c.widthFactor, 1e-9 * widthA[k]);
      EXPECT_NEAR(deriv[k], derivA[k] * c.derivFactor, 1e-9 * std::fabs(derivA[k]) + 1e-15);
    }
    // The log derivative does not depend on the unit.
    std::vector<double> logA, log;
    ASSERT_TRUE(r.GetColumnData(kBJHColVolLogDeriv, 0, logA));
    ASSERT_TRUE(r.GetDisplayColumnData(kBJHColVolLogDeriv, 0, log));
    EXPECT_EQ(log, logA);
  }
  // The boundary option changes the four derivative headings only.
  std::vector<CStr> before, after;
  for (int k = 0; k < kBJHColCount; ++k) before.push_back(r.GetColumnHeading(k));
  r.DerivativeAtBoundaries = 1;
  for (int k = 0; k < kBJHColCount; ++k) after.push_back(r.GetColumnHeading(k));
  for (int k = 0; k < kBJHColCount; ++k) {
    const bool derivative = k == 4 || k == 5 || k == 8 || k == 9;
    EXPECT_EQ(before[static_cast<size_t>(k)] != after[static_cast<size_t>(k)], derivative) << k;
  }
  EXPECT_EQ(CBJHBaseReportType::GetOverlayName(9), CStr(u"INTERNAL: Error in GetOverlayName()"));
}

// Page bookkeeping: the outputs in flag order, a messages page first while
// a data set failed, repeated kinds numbered, an imported-reference plot
// titled as the cumulative volume.
TEST(BJHReportType, PagesAndTheirTitles) {
  CPoreSample sample;
  CBJHBaseReportType& r = sample.Type(107);
  r.reportFlags = {1, 1, 1, 0, 0, 0, 0, 0};
  r.Plots[0].yData = CBJHPlotData::CumulativeVolume;
  r.Plots[1].yData = CBJHPlotData::ImportedReference;
  EXPECT_EQ(r.GetSelectedOutputCount(), 3);
  EXPECT_EQ(r.GetReportIndexForPage(0), kBJHTabular);
  EXPECT_EQ(r.GetReportIndexForPage(2), kBJHVolDeriv);
  EXPECT_EQ(r.GetReportIndexForPage(3), kBJHSummary);
  const CStr t = r.GetPageTitleText(1);
  EXPECT_EQ(r.GetPageTitle(0), r.GetPageTitleText(0));
  EXPECT_EQ(r.GetPageTitle(1), t);
  EXPECT_EQ(r.GetPageTitle(2), t + CStr(u" 2"));
  // The running sums' direction is in the cumulative titles.
  r.CumulativeOrder = 1;
  EXPECT_NE(r.GetPageTitleText(1).Find(CStr(5459u)), -1);
  EXPECT_NE(r.GetPageTitleText(4).Find(CStr(5459u)), -1);
  // Page kinds of the plot quantities and the plot of each kind.
  for (int q = 0; q <= 9; ++q) {
    const int kind = CBJHBaseReportType::PageKindOfQuantity(q);
    EXPECT_EQ(kind, q >= 3 && q <= 7 ? q - 1 : 1) << q;
    EXPECT_EQ(CBJHBaseReportType::PageKindToPlot(kind), q >= 3 && q <= 7 ? q - 2 : 0) << q;
  }
}

// The graph page: a second quantity on axis 3, stored ranges (a reversed x
// range, a dV/dw y range per display unit), the axis kinds by XAxis, the
// page heights and the subtitles of both families.
TEST(BJHReportType, GraphPagesAxesRangesAndOverlays) {
  std::vector<SPoint> ads, des;
  Mcm41(ads, des);
  CPoreSample sample;
  auto gad = sample.MakeData(ads, des);
  GADList data{gad};
  CUnitsScope units(kNanometre, kWidth);
  for (uint16_t id : {uint16_t{107}, uint16_t{121}}) {
    SCOPED_TRACE(id);
    CBJHBaseReportType& r = sample.Type(id);
    r.reportFlags = {0, 1, 1, 0, 0, 0, 0, 0};
    r.Plots[0].OverlayData = CBJHPlotData::VolumeDerivative;
    r.Plots[1].xAxis = 1;
    r.Plots[1].SetFlag(kPlotAutoX, 0);
    r.Plots[1].SetFlag(kPlotAutoY, 0);
    r.Plots[1].Corner(kPlotMinCorner) = CQdPoint(300, 0.001);
    r.Plots[1].Corner(kPlotMaxCorner) = CQdPoint(20, 0.02);
    ASSERT_TRUE(r.DoPlotReport(data, 1));
    CReportPageData page(CStr(u"g"));
    auto* cumulative = dynamic_cast<CReportGraphData*>(r.BuildPage(0, page, data, nullptr));
    ASSERT_NE(cumulative, nullptr);
    EXPECT_EQ(cumulative->GetRect().bottom, 650);
    ASSERT_TRUE(cumulative->HasAxis(3));
    ASSERT_EQ(cumulative->GetCurves().size(), 2u);
    EXPECT_EQ(cumulative->GetCurve(0)->GetYAxis(), 2);
    EXPECT_EQ(cumulative->GetCurve(1)->GetYAxis(), 3);
    EXPECT_FALSE(cumulative->GetCurve(1)->HasNoPoints(false));
    EXPECT_EQ(cumulative->GetAxis(3)->GetTitle().GetText(), CBJHBaseReportType::GetAxisTitle(1));
    EXPECT_FALSE(cumulative->GetAxis(1)->IsLinear()) << "XAxis 0: a logarithmic width axis";
    EXPECT_EQ(cumulative->GetSubtitleItem()->GetText(), r.GetSubtitle());
    EXPECT_EQ(r.GetSubtitle() == r.GetThicknessText(), !r.IsBJH());
    // Placed after another item: 630 high.
    CReportPageData second(CStr(u"g2"));
    CReportTextData* above = second.AddText();
    auto* deriv = dynamic_cast<CReportGraphData*>(r.BuildPage(1, second, data, above));
    ASSERT_NE(deriv, nullptr);
    EXPECT_EQ(deriv->GetRect().bottom, 630);
    CReportGraphAxis* x = deriv->GetAxis(1);
    EXPECT_TRUE(x->IsLinear());
    EXPECT_TRUE(x->reversed);
    EXPECT_DOUBLE_EQ(x->GetFixedMin(), 2.0);
    EXPECT_DOUBLE_EQ(x->GetFixedMax(), 30.0);
    EXPECT_DOUBLE_EQ(deriv->GetAxis(2)->GetFixedMin(), 0.01);
    EXPECT_DOUBLE_EQ(deriv->GetAxis(2)->GetFixedMax(), 0.2);
    EXPECT_FALSE(deriv->GetAxis(2)->reversed);
  }
}

TEST(BJHReportType, PoreWidthAtPressureAndIdentity) {
  CPoreSample sample;
  CBJHBaseReportType& r = sample.Type(107);
  const double expected = PoreDiameterAtPressure(0.6, 9.53, r.GetCurrentThicknessCurve()->Function());
  EXPECT_DOUBLE_EQ(r.PoreWidthAtPressure(0.6, CStr(u"n2")), expected);
  EXPECT_GT(expected, 20.0);
  EXPECT_EQ(r.PoreWidthAtPressure(0.6, CStr(u"Kr")), 0.0);
  r.ThicknessType = 9;
  EXPECT_EQ(r.PoreWidthAtPressure(0.6, CStr(u"N2")), 0.0);
  // The class names of the two families, the display names and one method
  // name per family.
  EXPECT_EQ(sample.Type(106).GetClassName(), CStr(u"CBJHAdReportType"));
  EXPECT_EQ(sample.Type(121).GetClassName(), CStr(u"DHDesReportType"));
  EXPECT_EQ(sample.Type(120).GetDisplayName(), CStr(7836u));
  EXPECT_EQ(sample.Type(107).GetDisplayName(), CStr(5219u));
  EXPECT_EQ(sample.Type(120).GetMethodName(), sample.Type(121).GetMethodName());
}

TEST(BJHReportType, ReflectionWalksTheSettings) {
  CPoreSample sample;
  CBJHBaseReportType& r = sample.Type(121);
  r.columns.kinds[5] = kBJHColWidthRange;
  const NMeta::SMeta walked = NMeta::Walk(static_cast<const CDHDesReportType&>(r));
  ASSERT_EQ(walked.members.size(), 1u);
  EXPECT_EQ(walked.members[0].label, CStr(3421u)) << "the type's own label";
  const NMeta::SMeta& m = walked.members[0];
  ASSERT_EQ(m.members.size(), 20u);
  EXPECT_EQ(NMeta::Walk(static_cast<const CBJHAdReportType&>(sample.Type(106))).members[0].label, CStr(3406u));
  EXPECT_EQ(m.members[0].text, CStr(8771u)) << "the thickness type by its curve";
  EXPECT_EQ(m.members[10].members.size(), 8u);  // outputs
  EXPECT_EQ(m.members[15].members.size(), r.FixedPores.widths.size());
  // The Kelvin factors: all eight rows of the table, named and numbered.
  EXPECT_EQ(m.members[16].label, CStr(3468u));
  ASSERT_EQ(m.members[16].members.size(), 1u);
  ASSERT_EQ(m.members[16].members[0].members.size(), 16u);
  EXPECT_EQ(m.members[16].members[0].members[2].label, CStr(u"2") + CStr(3464u));
  EXPECT_EQ(m.members[16].members[0].members[2].value, CStr(u"Ar"));
  ASSERT_EQ(m.members[17].members.size(), 1u);
  ASSERT_EQ(m.members[17].members[0].members.size(), 6u);
  EXPECT_FALSE(m.members[17].members[0].members[5].text.IsEmpty());
  EXPECT_EQ(m.members[18].members.size(), 6u);  // plots
  EXPECT_EQ(NMeta::Walk(r.Plots[0]).members.size(), NMeta::Walk(static_cast<const CPlotData&>(r.Plots[0])).members.size() + 3);
}

// The minimum-width item names the pore dimension the user chose; no
// placeholder is left in it.
TEST(BJHReportType, MinimumWidthItemNamesTheChosenPoreDimension) {
  const std::vector<SPoint> ads = {{0.2, 150}, {0.3, 200}, {0.5, 300}, {0.6, 350}, {0.8, 420}, {0.96, 480}};
  const std::vector<SPoint> des = {{0.99, 500}, {0.9, 450}, {0.7, 400}, {0.5, 300}, {0.3, 200}, {0.2, 150}};
  CPoreSample sample;
  auto gad = sample.MakeData(ads, des);
  CBJHBaseReportType& r = sample.Type(106);
  r.DoPlotReport(GADList{gad}, 1);
  auto dimension = UnitSelection_BJHPoreDim();
  ASSERT_TRUE(dimension);
  const int32_t saved = dimension->GetCurrent();
  for (const auto& [choice, name] : {std::pair{29, 10107u}, std::pair{31, 10009u}, std::pair{30, 10011u}}) {
    dimension->Select(choice);
    CStr item;
    for (const auto& c : r.EvaluateChecks())
      if (c.label == CBJHBaseReportType::IDS_CHECK_MIN_WIDTH) item = c.Label();
    EXPECT_EQ(item.Find(CStr(u"%1%")), -1) << item.ToUtf8();
    EXPECT_NE(item.Find(CStr(name)), -1) << item.ToUtf8();
  }
  dimension->Select(saved);
}
