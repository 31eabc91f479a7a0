#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <optional>
#include <utility>
#include <vector>

#include "core/FormatText.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/DocumentShell.h"
#include "gasads/reports/AlphaSTestSupport.h"
#include "gasads/reports/GasAdsReportFormats.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

using namespace alphastest;
using S = CSummaryReportType;

namespace {

// The synthetic sample: BET n_m = 10 cm3/g, C = 100 over its whole
// adsorption branch (its t-plot is near linear over 3.5-5 angstrom).
std::vector<SPoint> Synthetic() {
  std::vector<SPoint> out;
  for (double x : {0.01, 0.03, 0.05, 0.08, 0.1, 0.12, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5, 0.6, 0.7, 0.8, 0.9,
                   0.95})
    out.push_back({x, BetAmount(10, 100, x)});
  return out;
}

// 10 x 0.162 nm2 x N_A / 22414 cm3.
const double kSyntheticArea = 10 * 0.162e-18 * 6.02214129e23 / 22414;

std::string TableText(const CReportTableData* t) {
  std::string out;
  if (!t) return out;
  out += "[" + t->GetTitleText().ToUtf8() + "]\n";
  if (t->GetColumnCount() < 2) return out;
  for (size_t r = 0; r < t->GetColumn(0)->GetData()->GetCount(); ++r)
    out += t->GetColumn(0)->GetCellText(r).ToUtf8() + " | " + t->GetColumn(1)->GetCellText(r).ToUtf8() + "\n";
  return out;
}

// Every table and text of the page in item order.
std::string PageText(const CReportPageData& page) {
  std::string out;
  for (auto it = page.ItemsBegin(); it != page.ItemsEnd(); ++it) {
    if (auto* t = dynamic_cast<const CReportTableData*>(it->get())) out += TableText(t);
    else if (auto* x = dynamic_cast<const CReportTextData*>(it->get())) out += x->GetText().ToUtf8() + "\n";
  }
  return out;
}

std::string Id(unsigned id) { return CStr(id).ToUtf8(); }

void LowerTest(CSummaryPassFail& t, uint16_t item, double lower) {
  t.SetEnabled(true);
  t.SetItem(item);
  t.SetTestLower(true);
  t.LowerLimit().SetValue(lower);
}

}  // namespace

TEST(SummaryReportPage, SyntheticSampleSectionsAndAFailedLowerLimit) {
  CReportSample sample;
  S& s = *sample.Summary();
  LowerTest(s.GetPassFail(0), PF_BET_AREA, 50);
  CSummaryPassFail& upper = s.GetPassFail(1);
  upper.SetEnabled(true);
  upper.SetItem(PF_BET_AREA);
  upper.SetTestUpper(true);
  upper.UpperLimit().SetValue(50);
  auto gad = sample.MakeData(Synthetic());
  CReportPageData page{CStr(u"p")};
  CReportDataItemBase* last = s.BuildPage(0, page, GADList{gad}, nullptr);
  const std::string text = PageText(page);

  // Sections in their order: title, surface area, pore volume, pore size,
  // pass/fail last.
  const size_t title = text.find("[" + Id(6200) + "]");
  const size_t area = text.find("[" + Id(6188) + "]");
  const size_t volume = text.find("[" + Id(6189) + "]");
  const size_t width = text.find("[" + Id(6190) + "]");
  const size_t passFail = text.find("[" + Id(6163) + "]");
  ASSERT_NE(passFail, std::string::npos) << text;
  EXPECT_LT(title, area);
  EXPECT_LT(area, volume);
  EXPECT_LT(volume, width);
  EXPECT_LT(width, passFail);
  EXPECT_EQ(dynamic_cast<CReportTableData*>(last)->GetTitleText(), CStr(6163u));

  // The BET area 43.53 m2/g, the single-point area (1 - P) V sigma N_A / 22414.
  ASSERT_NEAR(sample.Bet()->GetSurfaceArea(), kSyntheticArea, 1e-6);
  EXPECT_EQ(DSurfaceArea(kSyntheticArea).Format().Left(5), CStr(u"43.52"));
  EXPECT_NE(text.find(Id(6041) + " | " + DSurfaceArea(kSyntheticArea).Format().ToUtf8()), std::string::npos) << text;
  const double sp = (1 - 0.3) * BetAmount(10, 100, 0.3) * 0.162 * 6.02214129e23 / 2.2414e22;
  EXPECT_NE(text.find(DSurfaceArea(sp).Format().ToUtf8()), std::string::npos) << text;
  // The t-plot areas, the single-point pore volume at 0.95, 4V/A from BET.
  EXPECT_NE(text.find(Id(6044)), std::string::npos) << text;
  EXPECT_NE(text.find(Id(6050)), std::string::npos) << text;
  const double v95 = BetAmount(10, 100, 0.95) * kNitrogenDensity;
  EXPECT_NE(text.find(DPoreVolume(v95).Format().ToUtf8()), std::string::npos) << text;
  const double w = 4 * v95 / sample.Bet()->GetSurfaceArea() * 1e4;
  EXPECT_NE(text.find(DPoreWidth3(w).Format().ToUtf8()), std::string::npos) << text;

  // 50 - 43.5257: failed below by 6.4743 (four decimals displayed); the
  // upper test on the same value passes.
  const std::string shortfall = DSurfaceArea(50 - std::stod(DSurfaceArea(kSyntheticArea).Format().ToUtf8())).Format().ToUtf8();
  EXPECT_EQ(shortfall.substr(0, 4), "6.47");
  const std::string failed = FormatTextWith(CStr(6165u), CStr(u"50.0000").ToWide(), CStr::FromUtf8(shortfall).ToWide()).ToUtf8();
  EXPECT_NE(text.find(failed), std::string::npos) << text;
  EXPECT_NE(text.find(Id(6167)), std::string::npos) << text;
}

// A source that is missing or failed: its rows are left out and a test on
// its value is "not available", never 0 that passes an upper limit.
TEST(SummaryReportPage, MissingOrFailedSourcesAreNotAvailable) {
  struct Case {
    const char* what;
    std::initializer_list<int> types;
    std::vector<SPoint> points;
    size_t notAvailable;
  } cases[] = {
      {"no BET report type", {100, 105, 116}, Synthetic(), 4},
      // The single-point area needs the BET type's ranges, not its fit.
      {"BET fails (one point)", {100, 103, 105}, {{0.2, 30}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CReportSample sample(c.types);
    S& s = *sample.Summary();
    const uint16_t items[] = {PF_SINGLE_POINT_AREA, PF_BET_AREA, PF_SINGLE_POINT_VOLUME_AD, PF_NANOPARTICLE_SIZE};
    for (int i = 0; i < 4; ++i) {
      CSummaryPassFail& t = s.GetPassFail(i);
      t.SetEnabled(true);
      t.SetItem(items[i]);
      t.SetTestUpper(true);
      t.UpperLimit().SetValue(t.UpperLimit().GetFmt().maximum);
    }
    auto gad = sample.MakeData(c.points);
    CReportPageData page{CStr(u"p")};
    s.BuildPage(0, page, GADList{gad}, nullptr);
    const std::string text = PageText(page);
    EXPECT_EQ(text.find(Id(6041)), std::string::npos) << text;
    EXPECT_EQ(text.find("[" + Id(6106) + "]"), std::string::npos) << text;
    auto count = [&text](const std::string& what) {
      size_t n = 0;
      for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(count(" | " + Id(6170)), c.notAvailable) << text;
    EXPECT_EQ(count(" | " + Id(6167)), 4 - c.notAvailable) << text;
  }
}

// The verdict of one test, at display precision.
TEST(SummaryReportPage, PassFailVerdicts) {
  static const CFmtNum twoDecimals(0, 10000, 0, SNumFormatSpec{9, 2, 0}, SNumFormatSpec{0, 2, 0}, NoUnits());
  struct Case {
    const char* what;
    bool lower, upper;
    double lowerLimit, upperLimit;
    std::optional<double> value;
    std::string verdict;
    bool passed;
  } cases[] = {
      {"below the lower limit", true, false, 100, 0, 95.04,
       FormatTextWith(CStr(6165u), CStr(u"100.00").ToWide(), CStr(u"4.96").ToWide()).ToUtf8(), false},
      {"below, upper limit not consulted", true, true, 100, 90, 95.04,
       FormatTextWith(CStr(6165u), CStr(u"100.00").ToWide(), CStr(u"4.96").ToWide()).ToUtf8(), false},
      {"above the upper limit", false, true, 0, 90, 95.04,
       FormatTextWith(CStr(6166u), CStr(u"90.00").ToWide(), CStr(u"5.04").ToWide()).ToUtf8(), false},
      {"equal to the upper limit at display precision", false, true, 0, 95.04, 95.0449, Id(6167), true},
      {"below the lower limit only past the display precision", true, false, 95.04, 0, 95.0351, Id(6167), true},
      {"not available", false, true, 0, 1e4, std::nullopt, Id(6170), false},
      {"no limit tested", false, false, 0, 0, std::nullopt, Id(6164), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSummaryPassFail t;
    t.SetEnabled(true);
    t.SetItem(PF_BET_AREA);
    t.SetTestLower(c.lower);
    t.SetTestUpper(c.upper);
    t.LowerLimit().Rebind(twoDecimals, c.lowerLimit);
    t.UpperLimit().Rebind(twoDecimals, c.upperLimit);
    t.SetLowerMessage(CStr(u"Too small"));
    const S::SVerdict v = S::Evaluate(t, c.value, twoDecimals);
    ASSERT_FALSE(v.rows.empty());
    EXPECT_EQ(v.rows[0].first, t.GetLabel());
    EXPECT_EQ(v.rows[0].second.ToUtf8(), c.verdict);
    EXPECT_EQ(v.passed, c.passed);
    // The lower message follows a failed lower test only.
    const std::string below = Id(6165).substr(0, Id(6165).find('%'));
    const bool message = c.verdict.rfind(below, 0) == 0;
    EXPECT_EQ(v.rows.size(), message ? 2u : 1u);
  }
}

// Items 7 and 8 are computed at the relative pressure their label shows.
TEST(SummaryReportPage, SinglePointVolumeTestsUseTheirOwnPressure) {
  CReportSample sample;
  S& s = *sample.Summary();
  CSummaryPassFail& t = s.GetPassFail(0);
  t.SetEnabled(true);
  t.SetItem(PF_SINGLE_POINT_VOLUME_AD);
  t.SetItem7Pressure(0.5);
  t.SetTestLower(true);
  auto gad = sample.MakeData(Synthetic());
  const GADList data{gad};
  const S::SSources src = s.RunSources(data);
  const std::optional<double> v = s.PassFailValue(t, data, src);
  ASSERT_TRUE(v.has_value());
  EXPECT_NEAR(*v, BetAmount(10, 100, 0.5) * kNitrogenDensity, 1e-12);
  EXPECT_NE(S::PassFailLabel(t).ToUtf8().find("0.5000"), std::string::npos) << S::PassFailLabel(t).ToUtf8();
}

TEST(SummaryReportPage, NothingToShowGivesTheNote) {
  CReportSample sample;
  S& s = *sample.Summary();
  s.SelectAllItems(0);
  auto gad = sample.MakeData(Synthetic());
  CReportPageData page{CStr(u"p")};
  CReportDataItemBase* last = s.BuildPage(0, page, GADList{gad}, nullptr);
  ASSERT_EQ(page.GetItemCount(), 2u);
  EXPECT_EQ(dynamic_cast<CReportTableData*>(page.GetItem(0))->GetTitleText(), CStr(6200u));
  auto* note = dynamic_cast<CReportTextData*>(last);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->GetText(), CStr(6161u));
}

TEST(SummaryReportPage, AlphaSSectionWithAndWithoutTheReferenceAmount) {
  const std::vector<SPoint> ref = StandardIsotherm("LiChrospher Si-1000 silica.csv");
  CReportSample sample({100, 116});
  S& s = *sample.Summary();
  CAlphaSReportType& a = *sample.AlphaS();
  // A reference that starts above p/p0 0.4 has no n(0.4): a fit but no area.
  a.reference.clear();
  for (const CQdPoint& p : AlphaSReference(ref))
    if (p.x > 0.45) a.reference.push_back(p);
  a.referenceArea = 26.116;
  a.SetAlphaSRange(0, 1000);
  std::vector<SPoint> twice;
  for (const SPoint& p : ref) twice.push_back({p.relative, 2 * p.quantity});
  auto gad = sample.MakeData(twice);
  CReportPageData page{CStr(u"p")};
  s.BuildPage(0, page, GADList{gad}, nullptr);
  std::string text = PageText(page);
  EXPECT_NE(text.find("[" + Id(6193) + "]\n" + Id(8153) + " | " + Id(8155)), std::string::npos) << text;
  EXPECT_NE(text.find(Id(8154)), std::string::npos);
  a.reference = AlphaSReference(ref);
  a.SetAlphaSRange(0.5, 1.5);
  CReportPageData again{CStr(u"p")};
  s.BuildPage(0, again, GADList{gad}, nullptr);
  text = PageText(again);
  EXPECT_NE(text.find(Id(8153) + " | 52.2"), std::string::npos) << text;
  // Switched off: no section.
  s.SetSection(S::kAlphaS, false);
  CReportPageData off{CStr(u"p")};
  s.BuildPage(0, off, GADList{gad}, nullptr);
  EXPECT_EQ(PageText(off).find("[" + Id(6193) + "]"), std::string::npos);
}

TEST(SummaryReportPage, SettingsListing) {
  CReportSample sample;
  S& s = *sample.Summary();
  s.SetItem(PF_SINGLE_POINT_VOLUME_DES, false);
  LowerTest(s.GetPassFail(2), PF_BET_AREA, 50);
  s.GetPassFail(2).SetLowerMessage(CStr(u"Too small"));
  CReportPageData page{CStr(u"p")};
  s.AddReportTable(page, true, nullptr);
  const std::string text = PageText(page);
  EXPECT_NE(text.find(Id(6098) + " | " + Id(10348) + "\n" + Id(6129) + " | 0.9500"), std::string::npos) << text;
  EXPECT_NE(text.find(Id(6099) + " | " + Id(10349) + "\n" + Id(6100)), std::string::npos) << text;
  EXPECT_NE(text.find(Id(6163) + " 3: | " + s.GetPassFail(2).GetLabel().ToUtf8() + "\n" + Id(6133) + " | 50.0000"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(Id(6134) + " | Too small"), std::string::npos) << text;
  EXPECT_NE(text.find(Id(6163) + " 1: | " + Id(10349)), std::string::npos) << text;
  // The micropore methods' tables only while application flag 1 is set.
  EXPECT_EQ(GetDocAppFlag(1), text.find("[" + Id(6090) + "]") != std::string::npos);
}

namespace {

// The adsorption branch of a shared reference isotherm (cm3 STP/g);
// absolute pressures taken relative to p0 = 1.01325 bar.
std::vector<SPoint> ReferenceIsotherm(const std::string& file) {
  std::ifstream in(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/" + file));
  std::string line;
  std::getline(in, line);
  const bool absolute = line.find("pressure_bar") != std::string::npos;
  std::vector<SPoint> out;
  while (std::getline(in, line)) {
    std::stringstream s(line);
    std::string p, q, branch;
    if (!std::getline(s, p, ',') || !std::getline(s, q, ',') || !std::getline(s, branch)) continue;
    if (branch.rfind("ads", 0) != 0) continue;
    out.push_back({std::stod(p) / (absolute ? 1.01325 : 1.0), std::stod(q) * kCm3PerMmol});
  }
  return out;
}

}  // namespace

// A microporous carbon: the Horvath-Kawazoe and MP sections show what those
// report types computed, and tests on their values are evaluated.
TEST(SummaryReportPage, MicroporeSectionsFromTheirReportTypes) {
  CReportSample sample({100, 103, 108, 110});
  S& s = *sample.Summary();
  LowerTest(s.GetPassFail(0), PF_HK_WIDTH, 1);
  LowerTest(s.GetPassFail(1), PF_MP_AREA, 1);
  auto gad = sample.MakeData(ReferenceIsotherm("Takeda5A_N2_77.355.csv"));
  CReportPageData page{CStr(u"p")};
  s.BuildPage(0, page, GADList{gad}, nullptr);
  const std::string text = PageText(page);
  CHKReportType& hk = *sample.HK();
  CMPMethodReportType& mp = *sample.MP();
  ASSERT_TRUE(std::isfinite(hk.GetPoreWidth())) << text;
  EXPECT_NE(text.find("[" + Id(6194) + "]"), std::string::npos) << text;
  EXPECT_NE(text.find(Id(6073) + " | " + DPoreWidth3(hk.GetPoreWidth()).FormatWithUnit().ToUtf8()), std::string::npos)
      << text;
  EXPECT_NE(text.find(DPoreVolume(hk.GetPoreVolume()).FormatWithUnit().ToUtf8()), std::string::npos) << text;
  if (std::isfinite(mp.GetSurfaceArea())) {
    EXPECT_NE(text.find("[" + Id(6199) + "]"), std::string::npos) << text;
    EXPECT_NE(text.find(DSurfaceArea(mp.GetSurfaceArea()).FormatWithUnit().ToUtf8()), std::string::npos) << text;
  }
  // Both tests have a value and pass their lower limit of 1.
  size_t passed = 0;
  for (size_t at = text.find(" | " + Id(6167)); at != std::string::npos; at = text.find(" | " + Id(6167), at + 1))
    ++passed;
  EXPECT_EQ(passed, std::isfinite(mp.GetSurfaceArea()) ? 2u : 1u) << text;
}

// The MP range and length are lengths of the width series in the user's
// small-length unit, not pore widths (which follow the radius/diameter
// choice): in nm with radius chosen, 5.2 angstrom reads 0.52000 nm (the
// four decimals of angstrom and one more for the unit ten times larger).
TEST(SummaryReportPage, MpRangeAndLengthInTheSmallLengthUnit) {
  const int length = UnitSelection_Length()->GetCurrent(), dimension = UnitSelection_BJHPoreDim()->GetCurrent();
  UnitSelection_Length()->Select(0);       // nm
  UnitSelection_BJHPoreDim()->Select(30);  // radius
  CReportSample sample({100, 110});
  S& s = *sample.Summary();
  auto gad = sample.MakeData(ReferenceIsotherm("Takeda5A_N2_77.355.csv"));
  CReportPageData page{CStr(u"p")};
  s.BuildPage(0, page, GADList{gad}, nullptr);
  const std::string text = PageText(page);
  CMPMethodReportType& mp = *sample.MP();
  ASSERT_TRUE(std::isfinite(mp.GetSurfaceArea())) << text;
  auto nm = [](double angstrom) {
    char b[32];
    std::snprintf(b, sizeof b, "%.5f", angstrom / 10);
    return std::string(b) + " " + CStr(10002u).ToUtf8();
  };
  const std::string range = FormatTextWith(CStr(6081u), CStr::FromUtf8(nm(mp.GetMinRadius())).ToWide(),
                                           CStr::FromUtf8(nm(mp.GetMaxRadius())).ToWide())
                                .ToUtf8();
  EXPECT_NE(text.find(range + " | " + DSurfaceArea(mp.GetSurfaceArea()).FormatWithUnit().ToUtf8()), std::string::npos)
      << range << "\n" << text;
  EXPECT_NE(text.find(range + " | " + DPoreVolume(mp.GetPoreVolume()).FormatWithUnit().ToUtf8()), std::string::npos)
      << text;
  EXPECT_NE(text.find(Id(6082) + " | " + nm(mp.GetPoreLength())), std::string::npos) << text;
  UnitSelection_Length()->Select(length);
  UnitSelection_BJHPoreDim()->Select(dimension);
}

// The result tables up to the DFT blocks carry the page's running number,
// from 100 x 65536 up by 10 a table; the title and the later sections none.
TEST(SummaryReportPage, ResultTablesCarryTheRunningTableNumber) {
  CReportSample sample;
  S& s = *sample.Summary();
  LowerTest(s.GetPassFail(0), PF_BET_AREA, 1);
  auto gad = sample.MakeData(Synthetic());
  CReportPageData page{CStr(u"p")};
  s.BuildPage(0, page, GADList{gad}, nullptr);
  std::vector<std::pair<CStr, uint32_t>> numbers;
  for (auto it = page.ItemsBegin(); it != page.ItemsEnd(); ++it)
    if (auto* t = dynamic_cast<const CReportTableData*>(it->get()))
      numbers.emplace_back(t->GetTitleText(), t->GetTableNumber());
  const std::vector<std::pair<CStr, uint32_t>> expected = {
      {CStr(6200u), 0},           {CStr(6188u), 6553610u}, {CStr(6189u), 6553620u},
      {CStr(6190u), 6553630u},    {CStr(6163u), 0},
  };
  EXPECT_EQ(numbers, expected) << PageText(page);
}

// The t-plot rows follow what the t-plot computed: a negative micropore
// area has no row (the external area stays), a fit without points in its
// thickness range has no values at all and a test on them is not available.
TEST(SummaryReportPage, TPlotRowsFollowWhatTheTPlotComputed) {
  struct Case {
    const char* what;
    double lower, upper;  // thickness range, angstrom
    double enteredArea;
    bool microArea, external, microVolume;
  } cases[] = {
      {"entered total area below the external area", 3.5, 5.0, 1.0, false, true, true},
      {"no point in the thickness range", 40, 50, 1000, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CReportSample sample({100, 105});
    S& s = *sample.Summary();
    CTPlotReportType& t = *sample.TPlot();
    t.SetThicknessRange(c.lower, c.upper);
    t.totalAreaSource = CTPlotReportType::kTotalEntered;
    t.enteredArea = c.enteredArea;
    CSummaryPassFail& test = s.GetPassFail(0);
    test.SetEnabled(true);
    test.SetItem(PF_TPLOT_EXTERNAL_AREA);
    test.SetTestUpper(true);
    test.UpperLimit().SetValue(9999);
    auto gad = sample.MakeData(Synthetic());
    CReportPageData page{CStr(u"p")};
    s.BuildPage(0, page, GADList{gad}, nullptr);
    const std::string text = PageText(page);
    EXPECT_EQ(text.find(Id(6043) + " | ") != std::string::npos, c.microArea) << text;
    EXPECT_EQ(text.find(Id(6044) + " | ") != std::string::npos, c.external) << text;
    EXPECT_EQ(text.find(Id(6056) + " | ") != std::string::npos, c.microVolume) << text;
    EXPECT_EQ(text.find(" | " + Id(c.external ? 6167 : 6170)) != std::string::npos, true) << text;
  }
}

namespace {

std::string FormatNumber(double v, int decimals) {
  return TFormattedNumeric<double>(&GetPlainNumberFormat(decimals), v).Format().ToUtf8();
}

bool HasSection(const std::string& text, unsigned title) { return text.find("[" + Id(title) + "]\n") != std::string::npos; }

// The rows of one section (up to the next table title).
std::string SectionText(const std::string& text, unsigned title) {
  const size_t at = text.find("[" + Id(title) + "]\n");
  if (at == std::string::npos) return std::string();
  const size_t next = text.find("\n[", at + 1);
  return text.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

// The Dubinin report of a sample with these two methods, fitted over the
// whole adsorption branch.
void SetDubinin(CDubininReportType& d, bool astakhov, bool radushkevich) {
  d.Reset();
  d.MethodFlags = {static_cast<uint16_t>(astakhov), static_cast<uint16_t>(radushkevich), 1};
  d.SetFitRange(0, 1e-12, 1.0);
  d.SetFitRange(1, 1e-12, 1.0);
}

}  // namespace

// Each method the sample's own Dubinin report runs has its section with the
// values that report computed; a method it does not run shows nothing and a
// test on its value is not available. Two samples with different methods
// keep their own sections whichever was set up last.
TEST(SummaryReportPage, DubininSectionsFollowTheSamplesOwnMethods) {
  struct Case {
    const char* what;
    bool astakhov, radushkevich;
  } cases[] = {{"both methods", true, true}, {"first method only", true, false}, {"second method only", false, true}};
  const auto points = ReferenceIsotherm("Takeda5A_N2_77.355.csv");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CReportSample sample({100, 109}, "OWN");
    CReportSample other({100, 109}, "OTHER");
    SetDubinin(*sample.Dubinin(), c.astakhov, c.radushkevich);
    // Set up after the sample: the opposite choice.
    SetDubinin(*other.Dubinin(), !c.astakhov || !c.radushkevich, !c.radushkevich || !c.astakhov);
    S& s = *sample.Summary();
    LowerTest(s.GetPassFail(0), PF_DUBININ_AREA_2, 1);
    LowerTest(s.GetPassFail(1), PF_DUBININ_VOLUME_1, 0.01);
    auto gad = sample.MakeData(points);
    CReportPageData page{CStr(u"p")};
    s.BuildPage(0, page, GADList{gad}, nullptr);
    const std::string text = PageText(page);
    const CDubininReportType& d = *sample.Dubinin();

    EXPECT_EQ(HasSection(text, S::IDS_SECTION_DUBININ_2), c.radushkevich) << text;
    EXPECT_EQ(HasSection(text, S::IDS_SECTION_DUBININ_1), c.astakhov) << text;
    if (c.radushkevich) {
      ASSERT_GT(d.GetSurfaceAreaAlt().GetValue(), 0);
      const std::string dr = SectionText(text, S::IDS_SECTION_DUBININ_2);
      EXPECT_NE(dr.find(Id(6074) + " | " + d.GetSurfaceAreaAlt().FormatWithUnit().ToUtf8()), std::string::npos) << dr;
      EXPECT_NE(dr.find(Id(6075) + " | " + DMonolayerCapacity(d.GetPoreVolumeAlt().GetValue()).FormatWithUnit().ToUtf8()),
                std::string::npos)
          << dr;
    }
    if (c.astakhov) {
      const std::string da = SectionText(text, S::IDS_SECTION_DUBININ_1);
      // Within 10 % of the Radushkevich volume 0.484 cm3/g on these data.
      EXPECT_NEAR(d.GetPoreVolume().GetValue(), 0.484, 0.15);
      EXPECT_NE(da.find(Id(6076) + " | " + d.GetPoreVolume().FormatWithUnit().ToUtf8()), std::string::npos) << da;
      EXPECT_NE(da.find(Id(6074) + " | " + d.GetSurfaceArea().FormatWithUnit().ToUtf8()), std::string::npos) << da;
    }
    // The section of the second method comes first.
    if (c.astakhov && c.radushkevich) {
      EXPECT_LT(text.find("[" + Id(S::IDS_SECTION_DUBININ_2) + "]"), text.find("[" + Id(S::IDS_SECTION_DUBININ_1) + "]"));
    }
    const std::string passFail = SectionText(text, S::IDS_PASS_FAIL);
    size_t passed = 0, missing = 0;
    for (size_t at = passFail.find(" | " + Id(6167)); at != std::string::npos; at = passFail.find(" | " + Id(6167), at + 1))
      ++passed;
    for (size_t at = passFail.find(" | " + Id(6170)); at != std::string::npos; at = passFail.find(" | " + Id(6170), at + 1))
      ++missing;
    EXPECT_EQ(passed, size_t{c.radushkevich} + size_t{c.astakhov}) << passFail;
    EXPECT_EQ(missing, size_t{!c.radushkevich} + size_t{!c.astakhov}) << passFail;
  }
}

// With a Dubinin report that ran no method, or a sample without one, the
// items produce nothing: no section, never a number it did not compute.
TEST(SummaryReportPage, NoDubininSectionWithoutItsResults) {
  const auto points = ReferenceIsotherm("Takeda5A_N2_77.355.csv");
  for (bool withType : {false, true}) {
    SCOPED_TRACE(withType ? "no method" : "no Dubinin report type");
    CReportSample sample(withType ? std::initializer_list<int>{100, 109} : std::initializer_list<int>{100});
    if (withType) SetDubinin(*sample.Dubinin(), false, false);
    S& s = *sample.Summary();
    LowerTest(s.GetPassFail(0), PF_DUBININ_VOLUME_2, 0);
    auto gad = sample.MakeData(points);
    CReportPageData page{CStr(u"p")};
    s.BuildPage(0, page, GADList{gad}, nullptr);
    const std::string text = PageText(page);
    EXPECT_FALSE(HasSection(text, S::IDS_SECTION_DUBININ_1)) << text;
    EXPECT_FALSE(HasSection(text, S::IDS_SECTION_DUBININ_2)) << text;
    EXPECT_NE(SectionText(text, S::IDS_PASS_FAIL).find(" | " + Id(6170)), std::string::npos) << text;
  }
}

// The legacy selection reads each Dubinin method's summary choice from the
// sample's own Dubinin report.
TEST(SummaryReportPage, LegacySelectionReadsTheDubininInstance) {
  CReportSample sample({100, 109});
  CDubininReportType& d = *sample.Dubinin();
  d.MethodFlags = {1, 0, 1};
  d.ReportFlags[kDUBSummary] = 1;
  std::stringstream record;
  ASSERT_TRUE(d.Write(record));
  ASSERT_TRUE(d.Read(record));  // the summary choice is taken when the record is read
  d.SetStaticOption(true);
  S& s = *sample.Summary();
  s.ApplyLegacySelection(sample.GetReportList());
  EXPECT_TRUE(s.IsItemOn(PF_DUBININ_AREA_1));
  EXPECT_TRUE(s.IsItemOn(PF_DUBININ_VOLUME_1));
  EXPECT_FALSE(s.IsItemOn(PF_DUBININ_AREA_2));
  EXPECT_FALSE(s.IsItemOn(PF_DUBININ_VOLUME_2));
  CReportSample bare({100});
  bare.Summary()->ApplyLegacySelection(bare.GetReportList());
  EXPECT_FALSE(bare.Summary()->IsItemOn(PF_DUBININ_AREA_1));
}

// The Langmuir area is the sample's own even with an overlay whose area
// differs, feeds 4V/A when BET is missing, and a failed Langmuir fit has no
// row and a test on it is not available.
TEST(SummaryReportPage, LangmuirAreaOfTheSampleItself) {
  CReportSample sample({100, 104});
  S& s = *sample.Summary();
  LowerTest(s.GetPassFail(0), PF_LANGMUIR_AREA, 1);
  auto gad = sample.MakeData(Synthetic());
  std::vector<SPoint> doubled = Synthetic();
  for (SPoint& p : doubled) p.quantity *= 2;
  auto overlay = sample.MakeData(doubled);
  CLangmuirReportType& l = *sample.Langmuir();
  ASSERT_TRUE(l.DoPlotReport(GADList{gad}, 1));
  const double own = l.GetSurfaceArea();
  ASSERT_GT(own, 0);
  ASSERT_TRUE(l.DoPlotReport(GADList{overlay}, 1));
  ASSERT_GT(std::fabs(l.GetSurfaceArea() - own), own * 0.5);

  CReportPageData page{CStr(u"p")};
  s.BuildPage(0, page, GADList{gad, overlay}, nullptr);
  const std::string text = PageText(page);
  EXPECT_NE(text.find(Id(6042) + " | " + DSurfaceArea(own).FormatWithUnit().ToUtf8()), std::string::npos) << text;
  EXPECT_NE(text.find(FormatTextWith(CStr(6061u), CStr(6066u).ToWide()).ToUtf8()), std::string::npos) << text;
  EXPECT_NE(SectionText(text, S::IDS_PASS_FAIL).find(" | " + Id(6167)), std::string::npos) << text;

  CReportPageData failed{CStr(u"p")};
  s.BuildPage(0, failed, GADList{sample.MakeData({{0.2, 30}})}, nullptr);
  const std::string bad = PageText(failed);
  EXPECT_EQ(bad.find(Id(6042)), std::string::npos) << bad;
  EXPECT_NE(SectionText(bad, S::IDS_PASS_FAIL).find(" | " + Id(6170)), std::string::npos) << bad;
}

// A report the sample's list holds but does not have selected adds no row:
// a mesoporous silica without Langmuir and MP reports shows neither area.
TEST(SummaryReportPage, ReportsTheSampleDidNotSelectGiveNoRows) {
  CReportSample sample({100, 103, 104, 110});
  S& s = *sample.Summary();
  LowerTest(s.GetPassFail(0), PF_LANGMUIR_AREA, 1);
  LowerTest(s.GetPassFail(1), PF_MP_AREA, 1);
  auto gad = sample.MakeData(ReferenceIsotherm("SiO2_N2_77.355.csv"));
  auto page = [&] {
    CReportPageData p{CStr(u"p")};
    s.BuildPage(0, p, GADList{gad}, nullptr);
    return PageText(p);
  };
  const std::string selected = page();
  ASSERT_NE(selected.find(Id(6042)), std::string::npos) << selected;
  sample.GetReportOptions()->DeselectReport(104);
  sample.GetReportOptions()->DeselectReport(110);
  const std::string text = page();
  EXPECT_EQ(text.find(Id(6042)), std::string::npos) << text;
  EXPECT_EQ(text.find("[" + Id(6199) + "]"), std::string::npos) << text;
  // The tests on them have no value; BET's rows stay.
  EXPECT_NE(SectionText(text, S::IDS_PASS_FAIL).find(" | " + Id(6170)), std::string::npos) << text;
  EXPECT_NE(text.find(Id(6041)), std::string::npos) << text;
}

// The Freundlich and Temkin sections show the two results each report's own
// page shows, of the sample itself, and only while their section flag is on
// and the fit succeeded.
TEST(SummaryReportPage, FreundlichAndTemkinSections) {
  CReportSample sample({100, 113, 114});
  S& s = *sample.Summary();
  auto gad = sample.MakeData(Synthetic());
  CReportPageData page{CStr(u"p")};
  s.BuildPage(0, page, GADList{gad}, nullptr);
  const std::string text = PageText(page);
  CFreundlichReportType& f = *sample.Freundlich();
  CTemkinReportType& t = *sample.Temkin();
  ASSERT_TRUE(std::isfinite(f.GetK()) && std::isfinite(t.GetEnergy())) << text;
  const std::string fr = SectionText(text, S::IDS_SECTION_FREUNDLICH);
  // K as the Freundlich page shows it: the fit's number in the units shown.
  EXPECT_NE(fr.find(Id(7216) + " | " + FormatNumber(f.GetK(), 4) + " \u00B1 "), std::string::npos) << fr;
  EXPECT_NE(fr.find(Id(7214) + " | " + FormatNumber(f.GetN(), 4) + " \u00B1 "), std::string::npos) << fr;
  const std::string te = SectionText(text, S::IDS_SECTION_TEMKIN);
  EXPECT_NE(te.find(Id(7244) + " | " + FormatNumber(t.GetEnergy(), 6) + " \u00B1 "), std::string::npos) << te;
  EXPECT_NE(te.find(Id(7251) + " | " + FormatNumber(t.GetBindingConstant(), 4) + " \u00B1 "), std::string::npos)
      << te;
  // Freundlich before Temkin, both after the pore-size section.
  EXPECT_LT(text.find("[" + Id(S::IDS_SECTION_FREUNDLICH) + "]"), text.find("[" + Id(S::IDS_SECTION_TEMKIN) + "]"));

  struct Case {
    const char* what;
    bool freundlich, temkin;
    std::vector<SPoint> points;
  } cases[] = {{"sections off", false, false, Synthetic()}, {"one point: no fit", true, true, {{0.2, 30}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.SetSection(S::kFreundlich, c.freundlich);
    s.SetSection(S::kTemkin, c.temkin);
    CReportPageData other{CStr(u"p")};
    s.BuildPage(0, other, GADList{sample.MakeData(c.points)}, nullptr);
    const std::string none = PageText(other);
    EXPECT_FALSE(HasSection(none, S::IDS_SECTION_FREUNDLICH)) << none;
    EXPECT_FALSE(HasSection(none, S::IDS_SECTION_TEMKIN)) << none;
  }
}
