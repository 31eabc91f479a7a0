#include "chemi/static/reports/ChemStatReportGen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "chemi/static/reports/ChemStatAnalysisReportType.h"
#include "chemi/static/reports/ChemStatLogReport.h"
#include "chemi/static/reports/ChemStatReportTypes.h"
#include "chemi/static/reports/ChemiIsothermReport.h"
#include "chemi/static/reports/testing/ChemStatReportSample.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetOptions.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/PlotData.h"
#include "reports/framework/ReportTables.h"
#include "reports/framework/OverlayList.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTextExport.h"

using statchemreporttest::CReportSample;

namespace {

// 30 µmol/g of strong uptake on top of a weak linear term in the first
// analysis; the repeat analysis holds the weak term alone. A small
// alternating scatter keeps the fits' standard errors apart from zero.
constexpr double kStrong = 30 * 0.022414;
const double kPressures[] = {5, 10, 20, 40, 60, 80, 100, 150, 200, 300, 400, 500};

std::vector<std::pair<double, double>> FirstIsotherm() {
  std::vector<std::pair<double, double>> v;
  for (int i = 0; i < 12; ++i) v.emplace_back(kPressures[i], kStrong + 0.0021 * kPressures[i] + (i % 2 ? 4e-4 : -4e-4));
  return v;
}
std::vector<std::pair<double, double>> RepeatIsotherm() {
  std::vector<std::pair<double, double>> v;
  for (int i = 0; i < 12; ++i) v.emplace_back(kPressures[i], 0.0021 * kPressures[i] + (i % 3 ? 2e-4 : -3e-4));
  return v;
}

std::vector<double> AskDispersionOracle(const std::string& questions) {
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/statchem_dispersion_oracle.py");
  plat::testing::TempDir dir;
  const std::string in = dir.File("q.txt");
  std::ofstream(in) << questions;
  FILE* p = popen(("/usr/bin/python3 '" + script + "' < '" + in + "'").c_str(), "r");
  if (!p) return {};
  std::vector<double> answers;
  char line[256];
  while (std::fgets(line, sizeof line, p)) answers.push_back(std::strtod(line, nullptr));
  pclose(p);
  return answers;
}

class StatChemReports : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(CReportSample::kTypeId, CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterChemStatReportTypes(*fs, Spec("default.SMP")));
    RegisterSampleType(
        CReportSample::kTypeId,
        [](const CFileSpec& path, EHrxState mode) -> CCoordSubset* { return new CReportSample(path, mode); },
        SAMPLE_KIND_SAMPLE);
    // The family's reports give output while its application flag is on.
    GetDocumentShell().SetAppFlag(CReportTypeBase::kChemStatFlag);
  }
  void TearDown() override {
    GetDocumentShell().ClearAppFlag(CReportTypeBase::kChemStatFlag);
    fs.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetSampleTypesForTests();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  std::unique_ptr<CReportSample> Open(const std::string& name) {
    return std::make_unique<CReportSample>(Spec(name), HRX_EDIT);
  }
  // A sample written by its own writer with the given points.
  void Write(const std::string& name, const std::vector<std::pair<double, double>>& first,
             const std::vector<std::pair<double, double>>& repeat, uint16_t minutes = 0) {
    auto s = Open(name);
    s->SetPoints(first, repeat, minutes);
    s->SetDescription(CStr::FromUtf8(name));
    Metal& m = s->info->GetMetalTable().At(0);
    m.percentOfSample.SetValue(1.0);
    m.percentReduced.SetValue(100.0);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  static void SelectOnly(CReportSample& s, std::initializer_list<ReportID> ids) {
    CReportListBase* list = s.options->GetReportList();
    for (uint16_t i = 0; i < list->GetCount(); ++i) s.options->DeselectReport(list->GetAt(i)->GetReportListId());
    for (ReportID id : ids) s.options->SelectReport(id);
  }
  template <class T>
  static T* Find(CReportSample& s, ReportID id) {
    return dynamic_cast<T*>(s.options->GetReportList()->FindById(id));
  }
  std::vector<std::string> Run(CReportSample& s) {
    CReportModel model(CStr(u"r"));
    GenerateChemStatReports(s, model);
    std::vector<std::string> titles;
    for (auto p = model.GetPagesBegin(); p != model.GetPagesEnd(); ++p) titles.push_back((*p)->GetTitle().ToUtf8());
    text = CStr(BuildReportModelText(model)).ToUtf8();
    return titles;
  }

  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;
  std::string text;
};

}  // namespace

// The run of a sample with two overlays that cannot be used: a missing file
// and a damaged one each get the not-found message, the messages page comes
// first, and each selected type gets its pages in the list's order.
TEST_F(StatChemReports, SampleWithOverlaysGivesThePagesAndItsMessages) {
  Write("first.SMP", FirstIsotherm(), RepeatIsotherm(), 3725);
  Write("overlay.SMP", FirstIsotherm(), RepeatIsotherm());
  std::ofstream(dir.File("damaged.SMP"), std::ios::binary) << std::string(300, '\x5a');
  auto s = Open("first.SMP");
  s->options->GetOverlayList()->SetFile(0, CStr(u"overlay.SMP"));
  s->options->GetOverlayList()->SetFile(1, CStr(u"missing.SMP"));
  s->options->GetOverlayList()->SetFile(2, CStr::FromUtf8(dir.File("damaged.SMP")));
  SelectOnly(*s, {1000, 1001, 1007});
  Find<CChemiIsothermReport>(*s, 1000)->plotOptions.overlay = 1;
  const std::vector<std::string> titles = Run(*s);
  const std::vector<std::string> expected = {
      "Messages", "Isotherm Tabular Report", "Isotherm Plot", "Difference Method Summary",
      "Difference Method Tabular Report", "Difference Method Graph", "Sinfelt Method Summary",
      "Sinfelt Method Tabular Report", "Sinfelt Method Graph"};
  EXPECT_EQ(titles, expected) << text;
  EXPECT_NE(text.find("missing.SMP was not found"), std::string::npos) << text;
  EXPECT_NE(text.find("damaged.SMP was not found"), std::string::npos) << text;
  EXPECT_NE(text.find("62:05"), std::string::npos);

  // Nothing to say: no messages page.
  auto plain = Open("overlay.SMP");
  SelectOnly(*plain, {1000});
  EXPECT_EQ(Run(*plain), (std::vector<std::string>{"Isotherm Tabular Report", "Isotherm Plot"}));
  EXPECT_NE(text.find("00:00"), std::string::npos);
}

// Difference and Sinfelt uptakes against the oracle, and the dispersion and
// crystallite sizes the results table derives from them.
TEST_F(StatChemReports, DispersionNumbersAgainstTheOracle) {
  Write("s.SMP", FirstIsotherm(), RepeatIsotherm());
  auto s = Open("s.SMP");
  SelectOnly(*s, {1001, 1007});
  auto* diff = Find<CChemStatDifferenceReportType>(*s, 1001);
  auto* sinfelt = Find<CChemStatSinfeltReportType>(*s, 1007);
  for (CChemStatAnalysisReportType* r : {static_cast<CChemStatAnalysisReportType*>(diff),
                                         static_cast<CChemStatAnalysisReportType*>(sinfelt)}) {
    r->secondRange.Set(35, 600, 0);
    r->geometryFactor.SetValue(4.0);
  }
  Run(*s);
  std::ostringstream q;
  q.precision(17);
  for (const auto& [p, v] : FirstIsotherm())
    if (p >= 35) q << "F " << p << ' ' << v << '\n';
  for (const auto& [p, v] : RepeatIsotherm())
    if (p >= 35) q << "R " << p << ' ' << v << '\n';
  const CSinfeltCalc& d = diff->GetCalc(0);
  const CSinfeltCalc& f = sinfelt->GetCalc(0);
  const CActiveSurfaceCalc& m = f.GetActiveSurfaceCalc();
  q << "M " << m.GetStoichiometry() << ' ' << m.GetMetalAmount() << ' ' << m.GetWeightFraction() << ' '
    << m.GetCrossSection() << ' ' << m.GetDensity() << '\n';
  const std::vector<double> o = AskDispersionOracle(q.str());
  ASSERT_EQ(o.size(), 11u) << "python3 oracle did not answer";
  SCOPED_TRACE(text);
  EXPECT_NEAR(d.GetUptake(CSinfeltCalc::kDifference), o[0], 1e-10);
  EXPECT_NEAR(f.GetUptake(CSinfeltCalc::kInterceptDifference), o[1], 1e-10);
  EXPECT_NEAR(f.GetInterceptDifferenceError(), o[2], 1e-10);
  EXPECT_NEAR(f.GetUptake(CSinfeltCalc::kFirst), o[3], 1e-10);
  EXPECT_NEAR(o[0], kStrong, 2e-3);
  const CActiveSurfaceCalc& metals = f.GetActiveSurfaceCalc();
  ASSERT_GT(metals.GetMetalAmount(), 0);
  // Dispersion v·S/22414·100/n, the metallic area per gram of metal, and
  // the crystallite sizes 6·V/A, 5·V/A and the factor's 4·V/A.
  const double v = f.GetUptake(CSinfeltCalc::kInterceptDifference);
  EXPECT_NEAR(f.GetDispersion(CSinfeltCalc::kInterceptDifference), o[6], 1e-9 * std::fabs(o[6]));
  EXPECT_NEAR(metals.MetalSurfaceAreaPerMetal(v), o[7], 1e-6 * std::fabs(o[7]));
  ASSERT_TRUE(metals.AllDensitiesKnown());
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(metals.CrystalliteSize(v, 6.0 - k), o[8 + k], 1e-6 * std::fabs(o[8 + k])) << k;

  // The results table: first results show the intercept with its error,
  // the crystallite rows 6·d, 5·d and the factor's row.
  CReportModel model(CStr(u"m"));
  auto page = model.AddPage(CStr(u"p"));
  CReportOptionsTable table(page.get(), CFormattedText(CStr()), 75, 775);
  sinfelt->AddResultRows(table, 0);
  table.GetItem(nullptr);
  const std::string rows = CStr(BuildReportModelText(model)).ToUtf8();
  EXPECT_NE(rows.find("Extrapolated uptake:"), std::string::npos) << rows;
  EXPECT_NE(rows.find("(sphere or hemisphere):"), std::string::npos);
  EXPECT_NE(rows.find("(cube on the support):"), std::string::npos);
  EXPECT_NE(rows.find("(4.000 V/A):"), std::string::npos) << rows;
  // A factor of 1 gives no third crystallite row.
  sinfelt->geometryFactor.SetValue(1.0);
  CReportModel plain(CStr(u"m"));
  auto page1 = plain.AddPage(CStr(u"p"));
  CReportOptionsTable table1(page1.get(), CFormattedText(CStr()), 75, 775);
  sinfelt->AddResultRows(table1, 0);
  table1.GetItem(nullptr);
  const std::string rows1 = CStr(BuildReportModelText(plain)).ToUtf8();
  EXPECT_NE(rows1.find("(cube on the support):"), std::string::npos) << rows1;
  EXPECT_EQ(rows1.find("V/A):"), std::string::npos) << rows1;
}

// The analysis gas of the conditions decides the stoichiometry: on 1 %
// platinum, hydrogen and oxygen take two metal atoms a molecule, carbon
// monoxide one. Dispersion, metallic area and crystallite sizes against the
// oracle with the factor, atomic weight, cross-section (nm²) and density
// given here, not read from the program.
TEST_F(StatChemReports, DispersionFollowsTheAnalysisGas) {
  const struct {
    const char16_t* name;
    const char16_t* mnemonic;
    double factor;
  } gases[] = {{u"Hydrogen", u"H2", 2}, {u"Carbon monoxide", u"CO", 1}, {u"Oxygen", u"O2", 2}};
  const double weight = 195.09, area = 0.08, density = 21.45, fraction = 0.01;
  std::vector<double> dispersions;
  for (const auto& g : gases) {
    SCOPED_TRACE(CStr(g.name).ToUtf8());
    {
      auto w = Open("gas.SMP");
      w->SetPoints(FirstIsotherm(), RepeatIsotherm(), 0);
      MetalTable& table = w->info->GetMetalTable();
      const uint16_t pt = table.FindMetal(CStr(3166u));
      ASSERT_NE(pt, MetalTable::kNotFound);
      for (uint16_t i = 0; i < table.GetCount(); ++i) table.At(i).percentOfSample.SetValue(0);
      table.At(pt).percentOfSample.SetValue(100 * fraction);
      table.At(pt).percentReduced.SetValue(100.0);
      w->conditions->analysisAdsorptive->SetName(CStr(g.name));
      w->conditions->analysisAdsorptive->SetMnemonic(CStr(g.mnemonic));
      ASSERT_TRUE(w->SaveAs(CFileSpec()));
    }
    auto s = Open("gas.SMP");
    SelectOnly(*s, {1007});
    auto* sinfelt = Find<CChemStatSinfeltReportType>(*s, 1007);
    sinfelt->secondRange.Set(35, 600, 0);
    Run(*s);
    const CSinfeltCalc& f = sinfelt->GetCalc(0);
    const CActiveSurfaceCalc& metals = f.GetActiveSurfaceCalc();
    EXPECT_EQ(metals.GetStoichiometry(), g.factor);
    std::ostringstream q;
    q.precision(17);
    for (const auto& [p, v] : FirstIsotherm())
      if (p >= 35) q << "F " << p << ' ' << v << '\n';
    for (const auto& [p, v] : RepeatIsotherm())
      if (p >= 35) q << "R " << p << ' ' << v << '\n';
    // Metal amount in mol per gram of sample.
    q << "M " << g.factor << ' ' << fraction / weight << ' ' << fraction << ' ' << area << ' ' << density << '\n';
    const std::vector<double> o = AskDispersionOracle(q.str());
    ASSERT_EQ(o.size(), 11u) << "python3 oracle did not answer";
    const double v = f.GetUptake(CSinfeltCalc::kInterceptDifference);
    EXPECT_NEAR(f.GetDispersion(CSinfeltCalc::kInterceptDifference), o[6], 1e-6 * std::fabs(o[6])) << text;
    EXPECT_NEAR(metals.MetalSurfaceAreaPerMetal(v), o[7], 1e-6 * std::fabs(o[7]));
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(metals.CrystalliteSize(v, 6.0 - k), o[8 + k], 1e-6 * std::fabs(o[8 + k])) << k;
    dispersions.push_back(o[6]);
  }
  ASSERT_EQ(dispersions.size(), 3u);
  EXPECT_NEAR(dispersions[0], 2 * dispersions[1], 1e-9 * dispersions[0]);
}

// The edge cases of the family base, the isotherm and the dispersion
// reports, case by case.
TEST_F(StatChemReports, EdgeCases) {
  std::vector<std::pair<double, double>> twelve;
  for (int i = 0; i < 12; ++i) twelve.emplace_back(kPressures[i], 0.1 * (i + 1));
  Write("t.SMP", twelve, {});
  auto s = Open("t.SMP");
  // 12 points and no repeat: u32 12, 12 x u16, u32 0 behind the body; a
  // type that selects no points writes both lists empty.
  {
    std::ostringstream os(std::ios::binary);
    ASSERT_TRUE(Find<CChemStatSinfeltReportType>(*s, 1007)->Save(os));
    const std::string tail = std::string("\x0c\x00\x00\x00", 4) + std::string(24, '\0') + std::string(4, '\0');
    ASSERT_GT(os.str().size(), tail.size());
    EXPECT_EQ(os.str().substr(os.str().size() - tail.size()), tail);
    std::ostringstream log(std::ios::binary);
    ASSERT_TRUE(Find<CChemStatLogReport>(*s, 1003)->Save(log));
    EXPECT_EQ(log.str(), std::string("\x02", 1) + std::string(8, '\0'));
  }
  // One point in the second range: the uptake at that point's pressure.
  {
    auto* diff = Find<CChemStatSinfeltReportType>(*s, 1007);
    diff->secondRange.Set(7, 12, 0);
    SelectOnly(*s, {1007});
    Run(*s);
    EXPECT_TRUE(diff->GetCalc(0).IsSinglePoint());
    EXPECT_NE(text.find("Uptake at 1.3332240 kPa:"), std::string::npos) << text;
  }
  EXPECT_EQ(CChemiIsothermReport::FormatMinutes(3725).ToUtf8(), "62:05");
  EXPECT_EQ(CChemiIsothermReport::FormatMinutes(0).ToUtf8(), "00:00");
  // A repeat row missing from a pair leaves NaN cells in the repeat columns.
  {
    Write("r.SMP", twelve, {{5, 0.01}, {10, 0.02}});
    auto r = Open("r.SMP");
    SelectOnly(*r, {1000});
    Run(*r);
    // The row at 20 mmHg has no repeat point: its repeat cells are empty.
    const size_t at = text.find("2.6664480");
    ASSERT_NE(at, std::string::npos) << text;
    std::istringstream line(text.substr(at, text.find('\n', at) - at));
    std::vector<std::string> cells{std::istream_iterator<std::string>(line), std::istream_iterator<std::string>()};
    EXPECT_EQ(cells.size(), 3u) << text;
  }
  // The options page: its title centred above the settings, the analysis
  // conditions with the stored target pressures, no report-options table.
  SelectOnly(*s, {1002});
  Run(*s);
  EXPECT_NE(text.find(CStr(3039u).ToUtf8()), std::string::npos) << text;
  EXPECT_NE(text.find("Target Pressures"), std::string::npos) << text;
  EXPECT_EQ(text.find("Inside diameter of the filler rod"), std::string::npos) << text;
  // The family's page title and data-set count.
  auto* options = Find<CChemStatOptionsReport>(*s, 1002);
  EXPECT_EQ(options->GetPageTitle(0).ToUtf8(), "Options Report");
  EXPECT_EQ(options->GetPageTitle(2).ToUtf8(), "Options Report - 3");
  CChemStatPressureRange range;
  range.SetRelative(1);
  EXPECT_TRUE(range.IsAbsolute());
}

// Hand-built bodies of every stored version of the dispersion reports.
TEST_F(StatChemReports, DispersionBodiesOfEveryVersion) {
  auto bytes = [](std::initializer_list<std::string> parts) {
    std::string s;
    for (const std::string& p : parts) s += p;
    return s;
  };
  auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  auto f64 = [](double v) { return std::string(reinterpret_cast<const char*>(&v), 8); };
  std::string words;
  for (uint16_t w : {1, 0, 1, 1, 0, 1, 1, 0, 1, 1}) words += u16(w);
  const std::string plot = bytes({"\x01", u16(0), u16(1), u16(1), u16(1), u16(1), f64(1000), f64(0), f64(10000), f64(0)});
  CPlotData oldPlot;
  std::ostringstream po(std::ios::binary);
  ASSERT_TRUE(oldPlot.Save(po));
  const std::string range = bytes({"\x02", f64(20), f64(300), u16(1)});
  struct SCase {
    uint8_t version;
    std::string body;
    double factor;
    double secondUpper;
  };
  const std::vector<SCase> cases = {
      {1, po.str() + words, 1.0, 1000},
      {2, po.str() + words + u16(2) + f64(9) + f64(4), 4.0, 1000},
      {3, plot + words + u16(1) + f64(9) + f64(4), 1.0, 1000},
      {4, plot + words + u16(2) + f64(9) + f64(4) + range, 4.0, 1000},
      {5, plot + words + u16(1) + f64(9) + f64(4) + range + range, 1.0, 300},
      {5, plot + words + u16(2) + f64(9) + f64(4) + range + range, 4.0, 300},
      {6, plot + words + f64(2.5) + range + range, 2.5, 300},
  };
  auto s = Open("b.SMP");
  auto* r = Find<CChemStatDifferenceReportType>(*s, 1001);
  for (const SCase& c : cases) {
    std::istringstream is(std::string(1, static_cast<char>(c.version)) + c.body, std::ios::binary);
    ASSERT_TRUE(r->Load(is)) << int(c.version);
    EXPECT_EQ(r->geometryFactor.GetValue(), c.factor) << int(c.version);
    EXPECT_EQ(r->secondRange.GetUpper(), c.secondUpper) << int(c.version);
    EXPECT_TRUE(r->firstRange.IsAbsolute());
    EXPECT_EQ(r->showSummary, 0);
  }
  // Written again: always version 6, byte for byte (the sample has no
  // points, so no flag lists follow).
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(r->Save(os));
  const std::string absolute = bytes({"\x02", f64(20), f64(300), u16(0)});
  const std::string expected = bytes({"\x06", plot, words, f64(2.5), absolute, absolute});
  EXPECT_EQ(os.str().substr(0, expected.size()), expected);
  // A newer version, a cut body: refused, the report as new.
  for (const std::string& bad : {bytes({"\x07", plot, words, f64(1)}), bytes({"\x06", plot, words.substr(0, 7)})}) {
    std::istringstream is(bad, std::ios::binary);
    EXPECT_FALSE(r->Load(is));
    EXPECT_EQ(r->showSummary, 1);
  }
  // The sample-log report of version 1 with its old title block.
  auto* log = Find<CChemStatLogReport>(*s, 1003);
  std::istringstream old(bytes({"\x01", std::string(80, 'a'), std::string(80, 'b'), std::string(8, '\0')}),
                         std::ios::binary);
  ASSERT_TRUE(log->Load(old));
  EXPECT_EQ(old.peek(), EOF);
}

// Exclusions and ranges survive a save, also where a duplicate row was
// dropped from the reduced table; a flag count past the end resets.
TEST_F(StatChemReports, ExclusionsFollowTheCollectedRows) {
  std::vector<std::pair<double, double>> rows = {{5, 0.7}, {10, 0.72}, {10, 0.72}, {20, 0.74}, {40, 0.78}};
  Write("x.SMP", rows, {});
  {
    auto s = Open("x.SMP");
    auto* r = Find<CChemStatSinfeltReportType>(*s, 1007);
    const int bit = r->GetReportBit();
    ASSERT_GE(bit, 0);
    // The collected row 3 (20 mmHg) is excluded.
    s->data->GetFirstTable().GetRow(3).SetFlag(static_cast<uint32_t>(bit), true);
    r->secondRange.Set(8, 30, 0);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  auto s = Open("x.SMP");
  auto* r = Find<CChemStatSinfeltReportType>(*s, 1007);
  const auto bit = static_cast<uint32_t>(r->GetReportBit());
  for (uint16_t i = 0; i < 5; ++i) EXPECT_EQ(s->data->GetFirstTable().GetRow(i).TestFlag(bit), i == 3) << i;
  EXPECT_EQ(r->secondRange.GetLower(), 8);
  SelectOnly(*s, {1007});
  Run(*s);
  // The fit uses 10 (once) but not the excluded 20.
  EXPECT_EQ(r->GetCalc(0).GetPoints(1).size(), 1u);
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(r->Save(os));
  // The first list's count says 255 where two bytes are left.
  const std::string saved = os.str();
  ASSERT_GT(saved.size(), 18u);
  const std::string cut = saved.substr(0, saved.size() - 18) + std::string("\xff\x00\x00\x00\x00\x00", 6);
  std::istringstream is(cut, std::ios::binary);
  EXPECT_FALSE(r->Load(is));
  EXPECT_EQ(r->secondRange.GetLower(), 0);
}
