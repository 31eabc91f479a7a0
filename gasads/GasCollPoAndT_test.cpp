#include "gasads/GasCollPoAndT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "core/UnitSelection.h"
#include "gasads/GasAdsAdsorptiveData.h"
#include "gasads/GasAdsAnalysisCondTestSupport.h"
#include "models/GasLaw.h"
#include "models/PoAndT.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/testing/ByteFixture.h"

using reporttest::SBytes;

namespace {

struct CRecord : CCoordSubset {
  explicit CRecord(std::vector<std::pair<int, bool>> flags = {}) { SetSubsetOptions(flags); }
  EFMDataID GetTypeId() const override { return 303; }
  void Reset() override {}
};

std::string Saved(CDataContainer& c) {
  std::ostringstream os;
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

// A Po series as stored: version 1, row count, an unused word, the default
// row, then each row's pressure and minute.
std::string Series(std::initializer_list<PoPoint> rows) {
  SBytes b;
  b.U8(1).U16(static_cast<uint16_t>(rows.size())).U16(0).F64(0).U16(0);
  for (const auto& r : rows) b.F64(r.po).U16(static_cast<uint16_t>(r.minutes));
  return b.s;
}

// A body of stored version v.
SBytes Body(uint8_t v, uint16_t po, uint16_t temp, double bath = 77.3) {
  SBytes b;
  b.U8(v).F64(758).F64(700).F64(bath);
  b.Raw(Series({{750, 0}, {770, 10}})).Raw(Series({{751, 1}})).Raw(Series({{752, 2}, {753, 3}}));
  if (v >= 3) b.Raw(Series({{754, 4}}));
  b.U16(po).U16(1);
  if (v >= 2) b.U16(30);
  b.U16(temp);
  if (v >= 4) b.F64(300);
  if (v >= 6) {
    // The saturation-pressure table: version 2, u32 count, pressure and
    // temperature per row.
    b.U8(2).U32(2).F64(700).F64(76).F64(800).F64(78);
  }
  if (v >= 7) b.Raw(Series({{755, 5}}));
  return b;
}

TEST(GasCollPoAndT, EveryStoredVersionReadsAndWritesBackAsVersion7) {
  const double ambientDefault = DAmbientTemperature().GetValue();
  struct SCase {
    uint8_t v;
    uint16_t minute;
    size_t series5, psatRows;
    double ambient, series8First;
  } cases[] = {
      {1, 0, 0, 0, ambientDefault, 752}, {2, 30, 0, 0, ambientDefault, 752}, {3, 30, 1, 0, ambientDefault, 752},
      {4, 30, 1, 0, 300, 752},           {5, 30, 1, 0, 300, 752},            {6, 30, 1, 2, 300, 752},
      {7, 30, 1, 2, 300, 755},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << int(c.v));
    CGasCollPoAndT p;
    auto in = Body(c.v, 1, 0).In();
    ASSERT_TRUE(p.Load(in));
    EXPECT_EQ(in.peek(), EOF);
    EXPECT_EQ(758, p.EnteredPo.GetValue());
    EXPECT_EQ(700, p.AdjustmentPo.GetValue());
    EXPECT_EQ(2u, p.Series1.GetCount());
    EXPECT_EQ(770, p.Series1.GetRow(1).po);
    EXPECT_EQ(2u, p.Series2.GetCount());
    EXPECT_EQ(c.series5, p.Series5.GetCount());
    EXPECT_EQ(1, p.AdjustmentFlag);
    EXPECT_EQ(c.minute, p.AdjustmentMinute);
    EXPECT_EQ(c.ambient, p.AmbientTemperature.GetValue());
    EXPECT_EQ(c.psatRows, p.PsatTable.PsatTableSize());
    EXPECT_EQ(c.series8First, p.Series8.GetRow(0).po);
    const std::string v7 = Saved(p);
    EXPECT_EQ(7, v7[0]);
    std::istringstream back(v7);
    CGasCollPoAndT again;
    ASSERT_TRUE(again.Load(back));
    EXPECT_TRUE(again.SameValues(p));
    EXPECT_EQ(v7, Saved(again));
    if (c.v == 7) {
      EXPECT_EQ(v7, Body(7, 1, 0).s) << "the current layout is written as stored";
    }
  }
}

TEST(GasCollPoAndT, RepairsOnReading) {
  struct SCase {
    uint8_t v;
    uint16_t po, temp;
    double bath;
    uint16_t wantPo;
    double wantBath;
  } cases[] = {
      {4, 2, 0, 77, 7, 77}, {5, 2, 0, 77, 2, 77}, {4, 2, 1, 77, 2, 77},
      {7, 0, 0, -3, 0, 0},  // below the bath temperature's minimum
  };
  for (const auto& c : cases) {
    CGasCollPoAndT p;
    auto in = Body(c.v, c.po, c.temp, c.bath).In();
    ASSERT_TRUE(p.Load(in));
    EXPECT_EQ(c.wantPo, p.PoOption) << int(c.v);
    EXPECT_EQ(c.wantBath, p.BathTemperature.GetValue());
  }
}

TEST(GasCollPoAndT, DamagedBodiesFailCleanly) {
  const std::string whole = Body(7, 1, 0).s;
  for (size_t n : {size_t(0), size_t(8), size_t(30), whole.size() / 2, whole.size() - 1}) {
    CGasCollPoAndT p;
    std::istringstream in(whole.substr(0, n));
    EXPECT_FALSE(p.Load(in)) << n;
    EXPECT_TRUE(p.Series1.IsEmpty());
    EXPECT_EQ(0, p.PoOption);
  }
  // A series count far past the bytes that follow fails before any row is made.
  SBytes b;
  b.U8(1).U16(60000).U16(0).F64(0).U16(0).F64(1).U16(1);
  auto in = b.In();
  PoTable t;
  EXPECT_FALSE(t.Load(in));
  EXPECT_TRUE(t.IsEmpty());
}

TEST(GasCollPoAndT, TheSeriesOfEachPoOption) {
  CGasCollPoAndT p;
  p.EnteredPo = DPoPress(760);
  p.Series1.Add({750, 2});
  p.Series3.Add({730, 3});
  p.Series2.Add({720, 4});
  p.Series8.Add({710, 5});
  struct SCase {
    uint16_t po;
    double first;
    uint32_t firstMs;
    size_t n;
  } cases[] = {
      {1, 750, 120000, 1}, {2, 720, 240000, 1}, {3, 730, 180000, 1}, {5, 750, 120000, 1},  // series 5 empty: series 1
      {6, 750, 120000, 1}, {8, 710, 300000, 1}, {0, 0, 0, 0},          {7, 0, 0, 0},
      {4, 760, 0, 1},  // no adjustment point: the entered Po at 0
  };
  for (const auto& c : cases) {
    p.PoOption = c.po;
    std::vector<double> v;
    std::vector<uint32_t> t;
    p.FillPoSeries(v, t);
    ASSERT_EQ(c.n, v.size()) << c.po;
    if (c.n) {
      EXPECT_EQ(c.first, v[0]) << c.po;
      EXPECT_EQ(c.firstMs, t[0]) << c.po;
    }
  }
  p.SetAdjustmentPoint(700, 30);
  p.PoOption = 4;
  std::vector<double> v;
  std::vector<uint32_t> t;
  p.FillPoSeries(v, t);
  EXPECT_EQ(std::vector<double>{700}, v);
  EXPECT_EQ(std::vector<uint32_t>{1800000}, t);
  // An empty series gives the entered Po at moment 0.
  p.Series1.RemoveAll();
  p.PoOption = 1;
  p.FillPoSeries(v, t);
  EXPECT_EQ(std::vector<double>{760}, v);
  EXPECT_EQ(std::vector<uint32_t>{0}, t);
  p.Series5.Add({740, 1});
  p.PoOption = 5;
  p.FillPoSeries(v, t);
  EXPECT_EQ(740, v[0]);
}

// The report's Po table: options 5 and 6 list series 5, never the series 1
// their values fall back on; option 1 lists series 1.
TEST(GasCollPoAndT, ReportListsTheSeriesOfTheOption) {
  CGasCollPoAndT p;
  p.EnteredPo = DPoPress(760);
  p.Series1.Add({751.25, 2});
  p.Series5.Add({742.5, 1});
  const auto table = [&](uint16_t option) {
    p.PoOption = option;
    return anlcondtest::ReportText([&](CReportPageData* page) { p.BuildReportTable(page, nullptr, true); });
  };
  const std::string five = DPoPress(742.5).Format().ToUtf8(), one = DPoPress(751.25).Format().ToUtf8();
  ASSERT_NE(five, one);
  for (uint16_t option : {uint16_t{5}, uint16_t{6}}) {
    const std::string text = table(option);
    EXPECT_NE(text.find("   " + five), std::string::npos) << option << "\n" << text;
    EXPECT_EQ(text.find(one), std::string::npos) << option << "\n" << text;
  }
  EXPECT_NE(table(1).find("   " + one), std::string::npos) << table(1);
  p.Series5.RemoveAll();
  const std::string empty = table(5);
  EXPECT_EQ(empty.find("   " + one + "  \n"), std::string::npos) << "no series-1 table under option 5\n" << empty;
}

// The listing of the measured series in the collected data's report: the Po
// table's own layout, its cells numbers (so that a spreadsheet export gets
// numbers), the pressure shown in the user's unit and named in its title.
TEST(GasCollPoAndT, ReportPoListingIsANumberTableInTheUsersUnit) {
  const std::shared_ptr<CUnitSelection> pressure = UnitSelection_GasPressure();
  const int32_t before = pressure->GetCurrent();
  CGasCollPoAndT p;
  p.PoOption = 1;
  p.Series1.Add({751.25, 2});
  p.Series1.Add({752.5, 30});
  for (const int32_t unit : {34, 32}) {  // mmHg, kPa
    pressure->Select(unit);
    SCOPED_TRACE(DPoPress().GetUnits().GetLabel().ToUtf8());
    CReportModel model(CStr(u"Report"));
    auto page = model.AddPage(CStr(u"Page"));
    auto* t = dynamic_cast<CReportTableData*>(p.BuildReportTable(page.get(), nullptr, true));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetTitleText(), CStr(6370u));
    ASSERT_EQ(t->GetColumnCount(), 3u);
    EXPECT_NE(t->GetColumn(2)->GetTitleText(true).ToUtf8().find(DPoPress().GetUnits().GetLabel().ToUtf8()),
              std::string::npos);
    for (size_t c = 0; c < 3; ++c) EXPECT_EQ(t->GetColumn(c)->GetData()->GetKind(), CDataSetColumn::kNumber) << c;
    EXPECT_EQ(t->GetColumn(0)->GetCellText(1).ToUtf8(), "2");
    EXPECT_EQ(t->GetColumn(1)->GetCellValue(1), 30.0);
    // The exported number is the one shown, in the user's unit.
    EXPECT_NEAR(t->GetColumn(2)->GetCellValue(0), DPoPress(751.25).ToDisplay(), 1e-9);
    EXPECT_EQ(t->GetColumn(2)->GetCellText(0), DPoPress(751.25).Format());
  }
  pressure->Select(32);
  const CStr kPa = DPoPress(751.25).Format();
  pressure->Select(34);
  EXPECT_NE(kPa, DPoPress(751.25).Format()) << "the two units show different figures";
  pressure->Select(before);
}

// The Po source by option, temperature option, model option 8207 and
// whether the analysis gas has a saturation relation. The analysis
// temperature tells which input the source took it from: the bath (77), the
// relation at the average Po, or the (empty) compressibility table (0).
TEST(GasCollPoAndT, PoSourceMatrix) {
  enum EKind { kNone, kEntered, kMeasured, kAdjusted, kFromPsat, kFromT };
  enum ETemp { kBath, kRelation, kZero };
  struct SCase {
    uint16_t po, temp;
    bool opt8207, relation, adjusted;
    EKind kind;
    ETemp t;
  } cases[] = {
      {0, 0, false, true, false, kEntered, kBath},      {0, 1, true, true, false, kEntered, kZero},
      {0, 1, false, true, false, kEntered, kRelation},  {0, 1, false, false, false, kEntered, kBath},
      {1, 0, false, true, false, kMeasured, kBath},     {1, 1, false, true, false, kMeasured, kRelation},
      {1, 1, true, true, false, kMeasured, kZero},      {3, 0, false, false, false, kMeasured, kBath},
      {4, 0, false, false, false, kMeasured, kBath},    {5, 1, false, true, false, kMeasured, kRelation},
      {8, 0, false, false, false, kMeasured, kBath},    {6, 0, false, false, false, kMeasured, kBath},
      {6, 0, false, false, true, kAdjusted, kBath},     {6, 1, false, true, true, kAdjusted, kRelation},
      {2, 0, false, true, false, kFromPsat, kBath},     {2, 0, true, true, false, kFromPsat, kBath},
      {2, 1, true, true, false, kFromPsat, kZero},      {2, 1, false, true, false, kFromPsat, kRelation},
      {7, 0, false, true, false, kFromT, kBath},        {7, 0, true, false, false, kFromT, kBath},
      {7, 0, false, false, false, kNone, kBath},        {9, 0, false, true, false, kNone, kBath},
  };
  CPsatVsTDC relation;  // the default nitrogen rows
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Po " << c.po << " T " << c.temp << " 8207 " << c.opt8207 << " relation "
                                    << c.relation << " adjusted " << c.adjusted);
    CRecord rec({{8207, c.opt8207}});
    CGasCollPoAndT p(&rec);
    p.PoOption = c.po;
    p.TempOption = c.temp;
    p.BathTemperature = DBathTemp(77);
    p.EnteredPo = DPoPress(760);
    p.Series1.Add({755, 0});
    p.Series1.Add({765, 10});
    p.PsatTable = relation;
    if (c.adjusted) p.SetAdjustmentPoint(780, 10);
    if (c.relation) p.SetAnalysisGasRelation(&relation);
    const auto s = p.GetTemperatureSource();
    if (c.kind == kNone) {
      EXPECT_FALSE(s);
      continue;
    }
    ASSERT_TRUE(s);
    EKind got = kEntered;
    if (dynamic_cast<CEnteredPo*>(s.get())) got = kEntered;
    else if (dynamic_cast<CAdjustedPo*>(s.get())) got = kAdjusted;
    else if (dynamic_cast<CPoFromPsat*>(s.get())) got = kFromPsat;
    else if (dynamic_cast<CMeasuredPo*>(s.get())) got = kMeasured;
    else if (dynamic_cast<CPoFromT*>(s.get())) got = kFromT;
    EXPECT_EQ(c.kind, got);
    double want = 77;
    if (c.t == kZero) want = 0;
    if (c.t == kRelation) { ASSERT_TRUE(relation.PsatTableTemperatureAt(want, s->GetAveragePo()) || want > 0); }
    EXPECT_NEAR(want, s->GetAnalysisTemperature(), 1e-9);
    EXPECT_EQ(298, s->GetAmbientTemperature());
    if (c.kind == kAdjusted) { EXPECT_NEAR(780, s->GetPoAt(600000), 1e-9); }
  }
}

TEST(GasCollPoAndT, SourceKindAndAmbient) {
  CPsatVsTDC relation;
  CRecord none, with8207({{8207, true}}), with1050({{1050, true}});
  CGasCollPoAndT a(&none), b(&with8207), c(&with1050);
  for (auto* p : {&a, &b, &c}) p->TempOption = 1;
  EXPECT_EQ(0, a.GetTemperatureSourceKind());
  a.SetAnalysisGasRelation(&relation);
  EXPECT_EQ(2, a.GetTemperatureSourceKind());
  EXPECT_EQ(1, b.GetTemperatureSourceKind());
  a.TempOption = 0;
  EXPECT_EQ(0, a.GetTemperatureSourceKind());
  a.AmbientTemperature = c.AmbientTemperature = DAmbientTemperature(301);
  EXPECT_EQ(298, a.GetSourceAmbientTemperature());
  EXPECT_EQ(301, c.GetSourceAmbientTemperature());
  a.SetSpecialInstrument(true);
  EXPECT_EQ(301, a.GetSourceAmbientTemperature());
}

TEST(GasCollPoAndT, TakesOverTheConditions) {
  CRecord rec;
  CCollPsatAdsorptiveData collected;
  CPsatAdsorptiveData conditionsGas;
  conditionsGas.SetName(CStr(u"Krypton"));
  PoAndTDC cond(&rec, &conditionsGas);
  cond.PoOption = 2;
  cond.TempOption = 1;
  cond.DerivedTemperaturePo = DPoPress(742);
  cond.BathTemperature = DBathTemp(87.3);
  cond.PsatGasName = CStr(u"Argon");
  cond.PsatGasFormula = CStr(u"Ar");
  CGasCollPoAndT p(&rec, &collected);
  p.Series1.Add({700, 1});
  p.InitFromConditions(cond);
  EXPECT_EQ(2, p.PoOption);
  EXPECT_EQ(742, p.EnteredPo.GetValue());
  EXPECT_EQ(87.3, p.BathTemperature.GetValue());
  EXPECT_TRUE(p.Series1.IsEmpty());
  EXPECT_EQ(700, p.Series2.GetRow(0).po);
  EXPECT_EQ(10u, p.PsatTable.PsatTableSize());  // empty own table takes the conditions' rows
  EXPECT_EQ(CStr(u"Argon"), collected.GetName());
  EXPECT_EQ(CStr(u"Ar"), collected.GetMnemonic());
  // Without option 1050 the conditions give 298 K, kept as it is.
  EXPECT_NEAR(298, p.AmbientTemperature.GetValue(), 1e-9);

  CRecord with1029({{1029, true}, {1050, true}});
  PoAndTDC cond2(&with1029);
  cond2.PoOption = 1;
  cond2.AmbientTemperature = DAmbientTemperature(0);
  CGasCollPoAndT q(&with1029);
  q.InitFromConditions(cond2);
  EXPECT_EQ(0, q.PoOption);
  EXPECT_EQ(DAmbientTemperature().GetValue(), q.AmbientTemperature.GetValue());
}

TEST(GasCollPoAndT, LegacyPoListsAreBoundedByTheirRecord) {
  const float po[] = {750, 751, 752};
  const uint16_t minutes[] = {0, 10, 20};
  struct SCase {
    uint8_t kind;
    int32_t count;
    bool whole;
    size_t rows;
    uint16_t option;
  } cases[] = {
      {2, 3, true, 3, 1}, {2, 2, true, 2, 1}, {2, 30000, false, 3, 1}, {2, -3, false, 0, 1}, {4, 3, true, 0, 0},
  };
  for (const auto& c : cases) {
    CGasCollPoAndT p;
    p.Series3.Add({1, 1});
    p.AdjustmentFlag = 1;
    EXPECT_EQ(c.whole, p.FillFromLegacyPoList({c.kind, c.count, po, minutes})) << c.count;
    EXPECT_EQ(c.rows, p.Series1.GetCount());
    EXPECT_EQ(c.option, p.PoOption);
    EXPECT_TRUE(p.Series3.IsEmpty());
    EXPECT_EQ(0, p.AdjustmentFlag);
  }
  CGasCollPoAndT p;
  EXPECT_TRUE(p.FillFromLegacyMeasured(true, {0, 2, po, minutes}));
  EXPECT_EQ(1, p.PoOption);
  EXPECT_EQ(751, p.Series1.GetRow(1).po);
  EXPECT_TRUE(p.FillFromLegacyMeasured(false, {0, 2, po, minutes}));
  EXPECT_EQ(0, p.PoOption);
  p.FillFromLegacyConditions({301, 87, 741});
  EXPECT_EQ(741, p.EnteredPo.GetValue());
  EXPECT_EQ(87, p.BathTemperature.GetValue());
}

// Thermal transpiration of measured pressures with the source's two
// temperatures against an independent script of the published relation.
TEST(GasCollPoAndT, ThermalTranspirationMatchesThePublishedRelation) {
  // The system interpreter, which has the distribution's numpy and scipy.
  plat::FileStat st;
  const std::string python = plat::Stat("/usr/bin/python3", st) == 0 ? "/usr/bin/python3" : "python3";
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/thermal_transpiration_oracle.py");
  std::vector<double> pressures;
  for (double e = -4; e <= 2.0001; e += 0.25) pressures.push_back(std::pow(10.0, e));
  std::string cmd = python + " '" + script + "' 9.53 3.86 77 298 0.99";
  for (double p : pressures) {
    char buf[40];
    std::snprintf(buf, sizeof buf, " %.17g", p);
    cmd += buf;
  }
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::vector<double> oracle;
  char line[64];
  while (std::fgets(line, sizeof line, pipe)) oracle.push_back(std::strtod(line, nullptr));
  ASSERT_EQ(0, pclose(pipe)) << cmd;
  ASSERT_EQ(pressures.size(), oracle.size());

  CGasCollPoAndT p;
  p.BathTemperature = DBathTemp(77);
  const auto source = p.GetTemperatureSource();
  ASSERT_TRUE(source);
  CNumVector<double> in(static_cast<uint32_t>(pressures.size()), pressures.data()), out;
  CorrectTranspirationUntil(out, in, 9.53, 3.86, *source, 0.99);
  size_t corrected = 0;
  for (size_t i = 0; i < pressures.size(); ++i) {
    EXPECT_NEAR(oracle[i], out[static_cast<uint32_t>(i)], 1e-12 * pressures[i]) << pressures[i];
    if (out[static_cast<uint32_t>(i)] != pressures[i]) ++corrected;
  }
  // The low pressures are corrected, the high ones taken as measured.
  EXPECT_GT(corrected, 4u);
  EXPECT_LT(corrected, pressures.size());
}

}  // namespace

// An entered Po or bath temperature keeps the format it was entered with
// for its texts; the value goes in as given and is stored as it is.
TEST(GasCollPoAndT, EnteredValuesKeepTheirFormat) {
  static const CFmtNum twoDecimals(0, 1e4, 760, {0, 2, 0}, {0, 2, 0}, NoUnits());
  static const CFmtNum oneDecimal(0, 1e3, 77, {0, 1, 0}, {0, 1, 0}, NoUnits());
  CGasCollPoAndT a;
  a.SetEnteredPo(twoDecimals, 755.123);
  a.SetBathTemperature(oneDecimal, 77.35);
  EXPECT_EQ(a.EnteredPo.GetValue(), 755.123);
  EXPECT_EQ(a.EnteredPo.Format(), CStr(u"755.12"));
  EXPECT_EQ(a.BathTemperature.Format(), CStr(u"77.3"));
  CGasCollPoAndT b;
  b.EnteredPo = DPoPress(755.123);
  b.BathTemperature = DBathTemp(77.35);
  EXPECT_EQ(Saved(a), Saved(b)) << "the format is not stored";
}
