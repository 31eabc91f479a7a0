#include "pycnometry/reports/PycReportEntries.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/DataContainer.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "reports/output/GraphAxisOptions.h"
#include "pycnometry/CupProperties.h"
#include "pycnometry/PycQuantities.h"
#include "pycnometry/PycReportOptions.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSPC.h"
#include "pycnometry/reports/PycReportList.h"
#include "pycnometry/reports/PycTabularReport.h"
#include "pycnometry/reports/PycTrendPlot.h"

using NPyc::CReportZiri;
using NPyc::CSummaryReportData;
using NPyc::CTabularReportData;
using NPyc::ResultSlotFmt;

namespace {

// A record as a list stores it: the container version byte, the selected
// word, the record's own version, then the body given.
class Bytes {
 public:
  explicit Bytes(uint8_t recordVersion, uint16_t selected = 1) {
    zad::WriteLE<uint8_t>(os_, 1);
    zad::WriteLE<uint16_t>(os_, selected);
    zad::WriteLE<uint8_t>(os_, recordVersion);
  }
  Bytes& U16(std::vector<uint16_t> v) {
    for (uint16_t x : v) zad::WriteLE<uint16_t>(os_, x);
    return *this;
  }
  Bytes& F64(std::vector<double> v) {
    for (double x : v) zad::WriteLE<double>(os_, x);
    return *this;
  }
  Bytes& Raw(const std::string& s) {
    os_.write(s.data(), static_cast<std::streamsize>(s.size()));
    return *this;
  }
  Bytes& Str(const CStr& s) {
    s.Write(os_);
    return *this;
  }
  std::string Get() const { return os_.str(); }

 private:
  std::ostringstream os_{std::ios::binary};
};

bool LoadFrom(CDataContainer& c, const std::string& bytes) {
  std::istringstream is(bytes, std::ios::binary);
  return c.Load(is);
}

std::string SaveOf(CDataContainer& c) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

std::string Field41(const std::string& text) {
  std::string f(41, '\0');
  f.replace(0, std::min<size_t>(text.size(), 41), text.substr(0, 41));
  return f;
}

std::vector<uint16_t> Columns(const CTabularReportData& t) { return {t.columns.begin(), t.columns.end()}; }
template <class A>
std::vector<uint16_t> V(const A& a) {
  return {a.begin(), a.end()};
}

}  // namespace

TEST(PycReportEntry, TheBaseIsASelectedOnePageEntryThatStoresOnlyItsWord) {
  CReportZiri e;
  e.SetEnabled(0);
  e.Reset();
  EXPECT_EQ(e.GetEnabled(), 1);
  EXPECT_EQ(e.GetPageCount(), 1);
  EXPECT_EQ(e.HasEditor(), 0);
  EXPECT_EQ(e.GetInteractiveCount(), 0);
  EXPECT_EQ(e.GetInstanceTitle(0), e.GetInstanceTitle(3));
  EXPECT_EQ(e.GetDisplayName(), CStr(u"ERROR"));

  e.SetEnabled(0);
  EXPECT_EQ(SaveOf(e), std::string("\x01\x00\x00", 3));
  CReportZiri back;
  back.listFormatFlag = true;
  back.nameSuffix = CStr(u" 2");
  ASSERT_TRUE(LoadFrom(back, Bytes(1, 0).Get().substr(0, 3)));
  EXPECT_EQ(back.GetEnabled(), 0);
  EXPECT_TRUE(back.listFormatFlag);  // set by the list, not by the record
  EXPECT_EQ(back.nameSuffix, CStr(u" 2"));
}

TEST(PycReportEntry, TabularRecordRoundTripsAtItsCurrentLayout) {
  CTabularReportData t;
  EXPECT_EQ(t.title, CStr(25045u));
  EXPECT_EQ(Columns(t), (std::vector<uint16_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(V(t.showMean), (std::vector<uint16_t>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(V(t.showRelStdDev), std::vector<uint16_t>(10, 0));

  t.title = CStr(u"Runs – überblick");
  t.columns = {CTabularReportData::ETableColumn(1), CTabularReportData::ETableColumn(25),
               CTabularReportData::ETableColumn(0), CTabularReportData::ETableColumn(40),
               CTabularReportData::ETableColumn(9), CTabularReportData::ETableColumn(0),
               CTabularReportData::ETableColumn(20)};
  t.showMean[9] = 1;
  t.showStdDev[4] = 1;
  t.showRelStdDev[7] = 1;
  t.SetEnabled(0);
  const std::string saved = SaveOf(t);
  std::ostringstream title(std::ios::binary);
  t.title.Write(title);
  EXPECT_EQ(saved.size(), 1 + 2 + 1 + title.str().size() + 14 + 60);
  EXPECT_EQ(static_cast<uint8_t>(saved[3]), 3);

  CTabularReportData back;
  ASSERT_TRUE(LoadFrom(back, saved));
  EXPECT_EQ(back.GetDisplayName(), t.title);
  EXPECT_EQ(Columns(back), Columns(t));  // 40 kept as read
  EXPECT_EQ(V(back.showMean), V(t.showMean));
  EXPECT_EQ(V(back.showStdDev), V(t.showStdDev));
  EXPECT_EQ(V(back.showRelStdDev), V(t.showRelStdDev));
  EXPECT_EQ(back.GetEnabled(), 0);
}

TEST(PycReportEntry, OldTabularRecordsAreConvertedAndRewrittenAtTheCurrentVersion) {
  const std::vector<uint16_t> current(7, 2), flags10(10, 1);
  struct Case {
    const char* name;
    uint8_t version;
    bool listFormat;
    std::string bytes;
    CStr title;
    std::vector<uint16_t> columns, mean, sd;
  };
  const std::string longTitle(45, 'T');
  const std::vector<Case> cases = {
      // A fixed title field without a zero gives all of its 41 characters.
      {"v2 full title field", 2, false,
       Bytes(2).Raw(longTitle.substr(0, 41)).U16(current).U16(flags10).U16(flags10).U16(flags10).Get(),
       CStr::FromUtf8(longTitle.substr(0, 41)), current, flags10, flags10},
      {"v2 cp1252 title", 2, false,
       Bytes(2).Raw(Field41("Dichte \x80")).U16(current).U16(flags10).U16(flags10).U16(flags10).Get(),
       CStr(u"Dichte €"), current, flags10, flags10},
      // Five flags per result before the later list format; columns renumbered.
      {"v1 five results", 1, false,
       Bytes(1).Raw(Field41("Old")).U16({0, 5, 6, 14, 15, 1, 16}).U16({1, 1, 1, 0, 1}).U16({0, 1, 1, 1, 1})
           .U16({0, 0, 0, 0, 0}).Get(),
       CStr(u"Old"), {0, 5, 7, 15, 17, 1, 18}, {1, 1, 0, 1, 0, 1, 0, 0, 0, 0}, {0, 1, 0, 1, 1, 1, 0, 0, 0, 0}},
      {"v0 six results with the list format", 0, true,
       Bytes(0).Raw(Field41("Older")).U16({4, 5, 0, 0, 0, 0, 0}).U16({0, 0, 0, 0, 0, 1}).U16({1, 0, 0, 0, 0, 1})
           .U16({0, 0, 0, 0, 0, 0}).Get(),
       CStr(u"Older"), {4, 5, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTabularReportData t;
    t.listFormatFlag = c.listFormat;
    ASSERT_TRUE(LoadFrom(t, c.bytes));
    EXPECT_EQ(t.title, c.title);
    EXPECT_EQ(Columns(t), c.columns);
    EXPECT_EQ(V(t.showMean), c.mean);
    EXPECT_EQ(V(t.showStdDev), c.sd);

    const std::string rewritten = SaveOf(t);
    EXPECT_EQ(static_cast<uint8_t>(rewritten[3]), 3);
    CTabularReportData again;
    ASSERT_TRUE(LoadFrom(again, rewritten));
    EXPECT_EQ(SaveOf(again), rewritten);
    EXPECT_EQ(again.title, c.title);
  }
}

TEST(PycReportEntry, RecordsOfALaterProgramOrCutShortFail) {
  CTabularReportData t;
  t.title = CStr(u"Mine");
  t.SetEnabled(0);
  CTabularReportData before;
  before.title = t.title;
  before.SetEnabled(0);
  const std::string later = Bytes(4, 1).Str(CStr(u"Theirs")).U16(std::vector<uint16_t>(37, 9)).Get();
  {
    // The body alone: a refused record version changes nothing.
    std::istringstream is(later.substr(1), std::ios::binary);
    SStreamRef ref(static_cast<std::istream*>(&is));
    t.Serialize(ref, 1);
    EXPECT_FALSE(ref.IsGood());
    EXPECT_EQ(SaveOf(t), SaveOf(before));
  }
  CSummaryReportData s;
  s.checkLimits[3] = 1;
  s.LowerLimit(3) = TFormattedNumeric<double>(&ResultSlotFmt(3), 0.25);
  const std::string sBefore = SaveOf(s);
  {
    const std::string later2 = Bytes(3).U16(std::vector<uint16_t>(40, 1)).F64(std::vector<double>(20, 7)).Get();
    std::istringstream is(later2.substr(1), std::ios::binary);
    SStreamRef ref(static_cast<std::istream*>(&is));
    s.Serialize(ref, 1);
    EXPECT_FALSE(ref.IsGood());
    EXPECT_EQ(SaveOf(s), sBefore);
  }
  // Through the list's record wrapper the read fails too.
  CTabularReportData viaLoad;
  EXPECT_FALSE(LoadFrom(viaLoad, later));
  const std::string whole = SaveOf(before);
  for (size_t cut : {size_t(2), size_t(4), whole.size() - 1}) {
    CTabularReportData shortOne;
    EXPECT_FALSE(LoadFrom(shortOne, whole.substr(0, cut))) << cut;
  }
  CSummaryReportData shortSummary;
  EXPECT_FALSE(LoadFrom(shortSummary, sBefore.substr(0, sBefore.size() - 3)));
}

TEST(PycReportEntry, SummaryResetsToTypeDefaultsAndRoundTrips) {
  CSummaryReportData s;
  s.Reset();
  for (int slot = 0; slot < NPyc::kResultSlots; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(&s.LowerLimit(slot).GetFmt(), &ResultSlotFmt(slot));
    EXPECT_DOUBLE_EQ(s.LowerLimit(slot).GetValue(), ResultSlotFmt(slot).defaultValue);
    EXPECT_DOUBLE_EQ(s.UpperLimit(slot).GetValue(), ResultSlotFmt(slot).defaultValue);
  }
  EXPECT_EQ(&ResultSlotFmt(6), &NPyc::TemperatureFmt());
  EXPECT_EQ(V(s.showMean), (std::vector<uint16_t>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(V(s.showStdDev), (std::vector<uint16_t>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(V(s.checkLimits), std::vector<uint16_t>(10, 0));

  for (int slot = 0; slot < NPyc::kResultSlots; ++slot) {
    s.LowerLimit(slot) = TFormattedNumeric<double>(&ResultSlotFmt(slot), slot + 0.5);
    s.UpperLimit(slot) = TFormattedNumeric<double>(&ResultSlotFmt(slot), slot + 1.25);
    s.checkLimits[slot] = slot % 2;
  }
  const std::string saved = SaveOf(s);
  EXPECT_EQ(saved.size(), 1 + 2 + 1 + 80 + 160);
  CSummaryReportData back;
  ASSERT_TRUE(LoadFrom(back, saved));
  EXPECT_EQ(V(back.checkLimits), V(s.checkLimits));
  EXPECT_DOUBLE_EQ(back.LowerLimit(9).GetValue(), 9.5);
  EXPECT_DOUBLE_EQ(back.UpperLimit(4).GetValue(), 5.25);
}

TEST(PycReportEntry, OldSummaryRecordsTakeTheLimitsTheyHeld) {
  for (bool listFormat : {false, true}) {
    SCOPED_TRACE(listFormat);
    const size_t n = listFormat ? 6 : 5;
    std::vector<double> limits = {1, 2, 3, 4, 5, 6, 7, 8};  // volume, density, pore volume, concentration
    if (listFormat) limits.insert(limits.end(), {9, 10});  // porosity
    limits.insert(limits.end(), {11, 12});                 // temperature
    const std::string bytes = Bytes(1)
                                  .U16(std::vector<uint16_t>(n, 1))
                                  .U16(std::vector<uint16_t>(n, 0))
                                  .U16(std::vector<uint16_t>(n, 0))
                                  .U16(std::vector<uint16_t>(n, 1))
                                  .F64(limits)
                                  .Get();
    CSummaryReportData s;
    s.Reset();
    s.LowerLimit(5) = TFormattedNumeric<double>(&ResultSlotFmt(5), 33);
    s.listFormatFlag = listFormat;
    ASSERT_TRUE(LoadFrom(s, bytes));
    EXPECT_DOUBLE_EQ(s.LowerLimit(0).GetValue(), 1);
    EXPECT_DOUBLE_EQ(s.UpperLimit(1).GetValue(), 4);
    EXPECT_DOUBLE_EQ(s.LowerLimit(3).GetValue(), 5);
    EXPECT_DOUBLE_EQ(s.UpperLimit(4).GetValue(), 8);
    EXPECT_DOUBLE_EQ(s.LowerLimit(5).GetValue(), listFormat ? 9 : 33);
    EXPECT_DOUBLE_EQ(s.UpperLimit(6).GetValue(), 12);
    for (int slot : {2, 7, 8, 9}) {
      EXPECT_DOUBLE_EQ(s.LowerLimit(slot).GetValue(), ResultSlotFmt(slot).minimum) << slot;
      EXPECT_DOUBLE_EQ(s.UpperLimit(slot).GetValue(), ResultSlotFmt(slot).maximum) << slot;
    }
    std::vector<uint16_t> checks(10, 0);
    for (size_t i = 0; i < n; ++i) checks[i < 2 ? i : i + 1] = 1;
    EXPECT_EQ(V(s.checkLimits), checks);
    EXPECT_EQ(V(s.showMean), checks);

    CSummaryReportData again;
    ASSERT_TRUE(LoadFrom(again, SaveOf(s)));
    EXPECT_EQ(SaveOf(again), SaveOf(s));
  }
}

TEST(PycReportEntry, ColumnLabelsStopAtTheLastColumn) {
  using C = CTabularReportData::ETableColumn;
  EXPECT_EQ(NPyc::TableColumnText(C(0)), CStr(24039u));
  EXPECT_EQ(NPyc::TableColumnText(C(25)), CStr(24064u));
  EXPECT_EQ(NPyc::TableColumnText(C(26)), NMeta::DefaultLabelText());
  EXPECT_FALSE(CStr(24064u).IsEmpty());
  // The editor's and the options table's names: one string per choice, none past them.
  EXPECT_EQ(NPyc::TableColumnLabel(0), CStr(23000u));
  EXPECT_EQ(NPyc::TableColumnLabel(25), CStr(23025u));
  EXPECT_FALSE(CStr(23025u).IsEmpty());
  EXPECT_TRUE(NPyc::TableColumnLabel(26).IsEmpty());
  EXPECT_TRUE(NPyc::TableColumnLabel(-1).IsEmpty());
}

namespace {

std::string AxisBytes() {
  CGraphAxisOptions axis;
  axis.Reset();
  return SaveOf(axis);
}

// A trend-plot body of any version: the seven choices, the four values,
// the two drawing flags and both axes.
std::string TrendBytes(uint8_t version, uint16_t y, uint16_t overlay, double target = 2.5) {
  return Bytes(version).U16({2, y, overlay, 1, 1, 0, 1}).F64({target, 1.5, 3.5, 2.0}).U16({1, 0})
      .Raw(AxisBytes() + AxisBytes()).Get();
}

std::string EquilBytes(uint8_t version, uint16_t quantity) {
  return Bytes(version).U16({1, 1, quantity}).U16({2, 3, 4, 0}).U16({0, 1, 1}).Raw(AxisBytes() + AxisBytes()).Get();
}

}  // namespace

TEST(PycReportEntry, TrendPlotsKeepTheUnitsOfTheirOwnYChoice) {
  using NPyc::CTrendPlotData;
  ASSERT_FALSE(NPyc::VolumeFmt().units == NPyc::PercentPorosityFmt().units);
  ASSERT_FALSE(NPyc::VolumeFmt().units == NPyc::FillPressureFmt().units);
  CTrendPlotData volume, porosity;
  EXPECT_EQ(volume.yAxis, 3);
  EXPECT_EQ(volume.targetValue.GetUnits(), NPyc::DensityFmt().units);
  EXPECT_DOUBLE_EQ(volume.targetValue.GetValue(), NPyc::DensityFmt().defaultValue);

  ASSERT_TRUE(LoadFrom(volume, TrendBytes(2, 2, 12)));
  ASSERT_TRUE(LoadFrom(porosity, TrendBytes(2, 7, 12, 40)));
  // Editing, resetting and re-reading the other plot leave this one alone.
  porosity.SetRangeFormats(0);
  porosity.Reset();
  ASSERT_TRUE(LoadFrom(porosity, TrendBytes(2, 7, 12, 40)));
  for (const auto* q : {&volume.targetValue, &volume.lowerLimitValue, &volume.upperLimitValue}) {
    EXPECT_EQ(q->GetUnits(), NPyc::VolumeFmt().units);
    EXPECT_EQ(q->GetFmt().maximum, NPyc::VolumeFmt().maximum);
  }
  EXPECT_EQ(porosity.upperLimitValue.GetUnits(), NPyc::PercentPorosityFmt().units);
  EXPECT_DOUBLE_EQ(porosity.targetValue.GetValue(), 40);
  EXPECT_EQ(&volume.sigmaCount.GetFmt(), &NPyc::NSigmaFmt());

  // The first pressure shows gauge pressure; a choice past the results keeps what is shown.
  volume.SetRangeFormats(0);
  EXPECT_EQ(volume.targetValue.GetUnits(), NPyc::FillPressureFmt().units);
  volume.SetRangeFormats(12);
  EXPECT_EQ(volume.targetValue.GetUnits(), NPyc::FillPressureFmt().units);
  EXPECT_DOUBLE_EQ(volume.targetValue.GetValue(), 2.5);  // formats never move values

  const std::string saved = SaveOf(porosity);
  EXPECT_EQ(saved.substr(0, 3 + 1 + 14), TrendBytes(2, 7, 12, 40).substr(0, 18));
  CTrendPlotData back;
  ASSERT_TRUE(LoadFrom(back, saved));
  EXPECT_EQ(SaveOf(back), saved);
}

TEST(PycReportEntry, OldGraphRecordsRenumberTheirChoices) {
  using NPyc::CEquilReportData;
  using NPyc::CTrendPlotData;
  struct TrendCase {
    uint8_t version;
    uint16_t y, overlay, wantY, wantOverlay;
  };
  for (const TrendCase& c : std::vector<TrendCase>{{1, 4, 11, 5, 12}, {1, 3, 12, 3, 13}, {0, 11, 2, 12, 2},
                                                   {2, 4, 11, 4, 11}}) {
    SCOPED_TRACE(testing::Message() << int(c.version) << " y " << c.y);
    CTrendPlotData t;
    ASSERT_TRUE(LoadFrom(t, TrendBytes(c.version, c.y, c.overlay)));
    EXPECT_EQ(t.yAxis, c.wantY);
    EXPECT_EQ(t.overlayAxis, c.wantOverlay);
    CTrendPlotData again;
    ASSERT_TRUE(LoadFrom(again, SaveOf(t)));
    EXPECT_EQ(again.yAxis, c.wantY);
    EXPECT_EQ(SaveOf(again), SaveOf(t));
  }

  struct EquilCase {
    uint8_t version;
    bool listFormat;
    uint16_t quantity, want;
  };
  for (const EquilCase& c : std::vector<EquilCase>{
           {1, false, 3, 5}, {1, true, 3, 3}, {1, true, 4, 5}, {1, false, 0, 1}, {0, false, 2, 3}, {2, false, 3, 3}}) {
    SCOPED_TRACE(testing::Message() << int(c.version) << " flag " << c.listFormat << " q " << c.quantity);
    CEquilReportData e;
    e.listFormatFlag = c.listFormat;
    ASSERT_TRUE(LoadFrom(e, EquilBytes(c.version, c.quantity)));
    EXPECT_EQ(e.quantity, c.want);
    EXPECT_EQ(e.GetPageCount(), 2);
    EXPECT_EQ(e.pointStep.GetValue(), 0);  // kept as read; the pages guard their steps
    CEquilReportData again;
    ASSERT_TRUE(LoadFrom(again, SaveOf(e)));
    EXPECT_EQ(SaveOf(again), SaveOf(e));
  }
  CEquilReportData fresh;
  EXPECT_EQ(fresh.GetPageCount(), 1);
  EXPECT_EQ(fresh.quantity, 1);
  EXPECT_EQ(fresh.cycleCount.GetValue(), 8);

  CTrendPlotData laterTrend;
  EXPECT_FALSE(LoadFrom(laterTrend, TrendBytes(3, 3, 12)));
  CEquilReportData laterEquil;
  EXPECT_FALSE(LoadFrom(laterEquil, EquilBytes(3, 1)));
  CTrendPlotData cut;
  EXPECT_FALSE(LoadFrom(cut, TrendBytes(2, 3, 12).substr(0, 30)));
}

// A bare entry and a cup are described under their own names, as the
// sample log and the record descriptions show them.
TEST(PycReportEntry, TheEntryAndTheCupHaveTheirRootLabels) {
  NPyc::EnsureEntryMetaRegistered();
  NPyc::EnsureRegistered();
  EXPECT_EQ(NMeta::FindMetaData(typeid(NPyc::CReportZiri)).label(), CStr(3520u));
  EXPECT_EQ(NMeta::FindMetaData(typeid(CCupProperties)).label(), CStr(23957u));
}

TEST(PycReportEntry, ReflectionListsTheEntryFlagsFirstThenTheRecord) {
  CSummaryReportData s;
  s.Reset();
  s.UpperLimit(6) = TFormattedNumeric<double>(&ResultSlotFmt(6), 30);
  const NMeta::SMeta m = NMeta::Walk(s);
  ASSERT_EQ(m.members.size(), 2u + 4u + 20u);
  EXPECT_EQ(m.members[0].label, CStr(24068u));
  EXPECT_EQ(m.members[1].label, CStr(3611u));
  EXPECT_EQ(m.members[2].label, CStr(24105u));
  EXPECT_EQ(m.members[2].members.size(), 10u);
  const NMeta::SMeta& upperTemperature = m.members[6 + 13];
  EXPECT_EQ(upperTemperature.label, CStr(24122u));
  EXPECT_NE(upperTemperature.text.Find(CStr(u"30")), -1) << upperTemperature.text;

  CTabularReportData t;
  t.columns[6] = CTabularReportData::ETableColumn(26);
  const NMeta::SMeta tm = NMeta::Walk(t);
  ASSERT_EQ(tm.members.size(), 2u + 5u);
  const NMeta::SMeta& columns = tm.members[3];
  ASSERT_EQ(columns.members.size(), 7u);
  EXPECT_EQ(columns.members[0].text, CStr(24040u));
  EXPECT_EQ(columns.members[6].text, NMeta::DefaultLabelText());

  NPyc::CTrendPlotData trend;
  EXPECT_EQ(NMeta::Walk(trend).members.size(), 2u + 15u);
  NPyc::CEquilReportData equil;
  EXPECT_EQ(NMeta::Walk(equil).members.size(), 2u + 12u);
}

TEST(PycReportEntry, DamagedRecordsEitherFailOrReadBackAsTheyAreWritten) {
  // Every valid record with each byte in turn replaced by a few values and
  // cut at every length: each read ends, and whatever a record accepts it
  // writes in a form it reads back the same.
  using NPyc::CEquilReportData;
  using NPyc::CTrendPlotData;
  std::vector<std::pair<int, std::string>> seeds;
  {
    CTabularReportData t;
    seeds.push_back({0, SaveOf(t)});
    seeds.push_back({0, Bytes(1).Raw(Field41("Old")).U16({0, 5, 6, 14, 15, 1, 16}).U16(std::vector<uint16_t>(15, 1)).Get()});
    CSummaryReportData s;
    s.Reset();
    seeds.push_back({1, SaveOf(s)});
    CTrendPlotData tr;
    seeds.push_back({2, SaveOf(tr)});
    CEquilReportData e;
    seeds.push_back({3, SaveOf(e)});
  }
  auto make = [](int kind) -> std::unique_ptr<CReportZiri> {
    switch (kind) {
      case 0: return std::make_unique<CTabularReportData>();
      case 1: return std::make_unique<CSummaryReportData>();
      case 2: return std::make_unique<CTrendPlotData>();
      default: return std::make_unique<CEquilReportData>();
    }
  };
  int accepted = 0;
  for (const auto& [kind, seed] : seeds) {
    std::vector<std::string> variants;
    for (size_t n = 0; n < seed.size(); ++n) variants.push_back(seed.substr(0, n));
    for (size_t i = 0; i < seed.size(); ++i)
      for (char c : {'\x00', '\x01', '\x04', '\x7f', '\xff'}) {
        std::string v = seed;
        v[i] = c;
        variants.push_back(v);
      }
    for (const std::string& v : variants) {
      auto r = make(kind);
      r->listFormatFlag = v.size() % 2 != 0;
      if (!LoadFrom(*r, v)) continue;
      ++accepted;
      const std::string once = SaveOf(*r);
      auto again = make(kind);
      ASSERT_TRUE(LoadFrom(*again, once)) << kind;
      EXPECT_EQ(SaveOf(*again), once) << kind;
    }
  }
  EXPECT_GT(accepted, 0);
}

// The records a script or an export walks: each class under its own label,
// its base described first, and what it keeps to itself after it.
TEST(PycReportEntry, ReflectionOfTheEditableEntriesListsOptionsAndSPCVariables) {
  auto rootLabel = [](const std::type_info& t) { return NMeta::FindMetaData(t).label(); };
  NPyc::CTabularReportDataEdit tab(CStr(u"Cup table"), NPyc::CTabularReportDataEdit::kFirstTable);
  EXPECT_EQ(rootLabel(typeid(tab)), CStr(3567u));
  const NMeta::SMeta t = NMeta::Walk(tab);
  ASSERT_EQ(t.members.size(), 2u + 5u + 2u);
  EXPECT_EQ(t.members[7].label, CStr(3450u));
  EXPECT_EQ(t.members[7].value, CStr(u"Cup table"));
  EXPECT_EQ(t.members[8].label, CStr(3465u));
  EXPECT_EQ(t.members[8].text, CStr(24074u));
  tab.tableType = 7;  // a damaged kind says so
  EXPECT_EQ(NMeta::Walk(tab).members[8].text, CStr(10400u));

  NPyc::CTrendPlotDataEdit trend(2, 5, 0);
  EXPECT_EQ(rootLabel(typeid(trend)), CStr(24080u));
  EXPECT_EQ(rootLabel(typeid(NPyc::CTrendPlotData)), CStr(24080u));
  EXPECT_EQ(rootLabel(typeid(NPyc::CEquilReportData)), CStr(24096u));
  const NMeta::SMeta tr = NMeta::Walk(trend);
  ASSERT_EQ(tr.members.size(), 2u + 15u + 2u);
  EXPECT_EQ(tr.members[17].label, CStr(24081u));
  EXPECT_EQ(tr.members[17].value, CStr(u"2"));
  EXPECT_EQ(tr.members[18].label, CStr(24082u));
  EXPECT_EQ(tr.members[18].value, CStr(u"5"));
  // The choices by their labels: X 2 is the run temperature, Y 0 the fill
  // pressure, Y 5 result slot 3; the editor's "no overlay" 13 is off the list.
  EXPECT_EQ(tr.members[17].text, CStr(3509u));
  EXPECT_EQ(tr.members[18].text, CStr(24046u));
  trend.yAxis = 0;
  trend.overlayAxis = 13;
  const NMeta::SMeta tr2 = NMeta::Walk(trend);
  EXPECT_EQ(tr2.members[3].text, CStr(24041u) + CStr(u" (") + CStr(24134u) + CStr(u")"));
  EXPECT_EQ(tr2.members[4].text, CStr(10400u));
  NPyc::CEquilReportData equil;
  equil.quantity = 9;
  equil.overlay = 1;
  const NMeta::SMeta eq = NMeta::Walk(equil);
  EXPECT_EQ(eq.members[4].text, CStr(24060u));
  EXPECT_EQ(eq.members[11].text, CStr(24130u));

  NPyc::CReportListStandard list;
  const NMeta::SMeta l = NMeta::Walk(list);
  ASSERT_EQ(l.members.size(), 1u);
  EXPECT_EQ(l.members[0].label, CStr(24076u));
  ASSERT_EQ(l.members[0].members.size(), 1u);
  const NMeta::SMeta& entries = l.members[0].members[0];
  ASSERT_EQ(entries.members.size(), list.GetCount());
  for (uint16_t i = 0; i < list.GetCount(); ++i)
    if (const CReportZiri* e = list.GetAt(i)) {
      EXPECT_EQ(entries.members[i].label, rootLabel(typeid(*e))) << i;
    }

  NPyc::InstallPycReportLists();
  NPyc::CReportOptionsZiri options(nullptr);
  options.title = CStr(u"Lab options");
  EXPECT_EQ(rootLabel(typeid(options)), CStr(3437u));
  const NMeta::SMeta o = NMeta::Walk(options);
  ASSERT_EQ(o.members.size(), 3u);
  EXPECT_EQ(o.members[0].label, CStr(3531u));
  EXPECT_EQ(o.members[0].value, CStr(u"Lab options"));
  ASSERT_EQ(o.members[1].members.size(), 1u);
  EXPECT_EQ(o.members[1].members[0].label, CStr(24076u));
  EXPECT_EQ(o.members[2].label, CStr(3559u));

  NPyc::CSPCVarList vars;
  vars.SetSPCType(NPyc::kSPCFoam);
  EXPECT_EQ(rootLabel(typeid(vars)), CStr(24069u));
  const NMeta::SMeta v = NMeta::Walk(vars);
  ASSERT_EQ(v.members.size(), 1u);
  EXPECT_EQ(v.members[0].label, CStr(24070u));
  EXPECT_EQ(v.members[0].text, CStr(24072u));
}

// The labels read as this family's own: none borrows another family's text
// for the same words.
TEST(PycReportEntry, ReflectionLabelsReadAsPycnometryLabels) {
  NPyc::EnsureRegistered();
  auto rootLabel = [](const std::type_info& t) { return NMeta::FindMetaData(t).label().ToUtf8(); };
  EXPECT_EQ(rootLabel(typeid(NPyc::CSampleZiri)), "Pycnometer Sample");
  NPyc::CTabularReportDataEdit tab(CStr(u"Cup table"), NPyc::CTabularReportDataEdit::kCombinedTable);
  EXPECT_EQ(rootLabel(typeid(tab)), "Tabular report");
  const NMeta::SMeta t = NMeta::Walk(tab);
  ASSERT_EQ(t.members.size(), 9u);
  EXPECT_EQ(t.members[2].label.ToUtf8(), "Name");
  EXPECT_EQ(t.members[7].label.ToUtf8(), "Name");
  EXPECT_EQ(t.members[8].label.ToUtf8(), "Type");
  EXPECT_EQ(t.members[8].text.ToUtf8(), "Combined table");
  NPyc::CTrendPlotDataEdit trend(1, 2, 0);
  const NMeta::SMeta tr = NMeta::Walk(trend);
  ASSERT_EQ(tr.members.size(), 19u);
  // The X choice 1 is the run's elapsed time in minutes.
  EXPECT_EQ(tr.members[17].text.ToUtf8(), "Elapsed time");
}
