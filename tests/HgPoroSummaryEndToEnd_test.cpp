// The porosimetry summary in the real program: a synthetic sample of
// log-normal pores written by the family's own classes is opened, the
// summary ticked on its Report Options page with a pass/fail test and the
// pore-structure rows on, and its Report button pressed. The page's
// headline values, read back from the PDF with pdftotext, equal those of a
// numpy reduction of the raw points (tests/porosimetry_reduction_oracle.py)
// in the program's display formats and units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "documents/FileManager.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/reports/HgReportList.h"
#include "porosimetry/reports/HgReportRun.h"
#include "porosimetry/reports/PorosimetrySummary.h"
#include "porosimetry/reports/PorosimetryTable.h"
#include "tests/HgPoroSyntheticSample.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string RunSummaryScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 90);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

std::string SummaryShell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

std::map<std::string, std::vector<double>> ReductionOracle(const zadtest::SHgPoroSynthetic& s, double assembly,
                                                           const std::string& in) {
  {
    std::ofstream f(in);
    f.precision(17);
    f << s.washburn << ' ' << s.mass << ' ' << s.penVolume << ' ' << s.penMass << ' ' << assembly << ' '
      << s.hgDensity << '\n';
    for (size_t i = 0; i < s.pressures.size(); ++i) f << s.pressures[i] << ' ' << s.volumes[i] << ' ' << s.runs[i] << '\n';
  }
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/porosimetry_reduction_oracle.py");
  std::map<std::string, std::vector<double>> out;
  std::istringstream lines(SummaryShell("/usr/bin/python3 '" + script + "' < '" + in + "'"));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream l(line);
    std::string name;
    l >> name;
    for (double v; l >> v;) out[name].push_back(v);
  }
  return out;
}

// The number that ends the line beginning with label (its value column),
// with its unit text after it; NaN when the line is not on the page.
double ValueAfter(const std::string& text, const std::string& label, std::string* unit = nullptr) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(label);
    if (at == std::string::npos) continue;
    static const std::regex number(R"((-?[0-9][0-9,]*\.?[0-9]*(?:[eE][-+]?[0-9]+)?)\s*([^\s0-9]*)\s*$)");
    std::smatch m;
    const std::string tail = line.substr(at + label.size());
    if (std::regex_search(tail, m, number)) {
      std::string digits = m[1];
      digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
      if (unit) *unit = m[2];
      return std::stod(digits);
    }
  }
  return std::nan("");
}

}  // namespace

TEST(HgPoroSummaryEndToEnd, SummaryPageOfASyntheticSampleEqualsTheOracle) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/summary.SMP";
  zadtest::SHgPoroSynthetic synthetic;
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  InstallHgPoroReportRun();
  ASSERT_TRUE(zadtest::WriteHgPoroSyntheticSample(CFileSpec::FromNative(sample), synthetic));
  double assembly = 0;
  {
    // The laboratory's options: a porosity test with an upper limit only
    // (its unset lower limit lies above the value), the permeability and
    // window-1 fractal rows. The summary itself is ticked in the program.
    std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(sample), HRX_EDIT));
    ASSERT_TRUE(s && s->IsValid());
    assembly = s->GetJaxtilSampleInfo()->AssemblyMass.GetValue();
    auto* list = dynamic_cast<CHgReportList*>(s->GetReportOptions()->GetReportList());
    ASSERT_NE(list, nullptr);
    auto* summary = dynamic_cast<CPorosimetrySummary*>(list->GetReport(NHgReportList::kSummary));
    ASSERT_NE(summary, nullptr);
    CHGSummaryPassFail& test = summary->m_PassFail[0];
    test.enabled = true;
    test.variable = 3;
    test.ApplyVariableFormat();
    test.upperOn = true;
    test.upper.SetValue(95);
    test.lower.SetValue(99);
    test.textAbove = CStr(u"Too porous for the customer");
    CHGSummaryPassFail& second = summary->m_PassFail[1];
    second.enabled = true;
    second.variable = 0;
    second.ApplyVariableFormat();
    second.lowerOn = second.upperOn = true;
    second.lower.SetValue(0.9);
    second.upper.SetValue(2.0);
    second.textBelow = CStr(u"Below the intrusion agreed");
    summary->m_PoreStructRows.switches[CPoreStructSummary::kPermeability] = 1;
    summary->m_PoreStructRows.switches[CPoreStructSummary::kFractal1] = 1;
    summary->m_ShowPeakTable = true;
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  CFileManager::Destroy();
  const auto o = ReductionOracle(synthetic, assembly, box.File("oracle.in"));
  ASSERT_EQ(o.count("total_volume"), 1u) << "python3 oracle did not answer";

  const std::string screen = box.File("screen.txt"), pdf = box.File("summary.PDF");
  const std::string out = RunSummaryScript(
      box,
      "open " + sample + "\nwindow\nview 1\ntab Report Options\ncheck 2233 Summary Report on\ncommand 1002\nclick 1428\nreportshown\n"
      "reporttext " + screen + "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nclose\n",
      "summary.out");
  for (const char* bad : {"greyed:", "no control", "not offered", "no document window", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  const std::string text = SummaryShell("pdftotext -layout '" + pdf + "' -");
  ASSERT_NE(text.find("Summary Report"), std::string::npos) << text;
  EXPECT_NE(Slurp(screen).find("Intrusion Data Summary"), std::string::npos) << Slurp(screen);

  // Values on the page in the program's display units: volumes mL/g, areas
  // m2/g, densities g/mL, porosity %, pore sizes as the user shows them.
  std::string unit;
  const double total = ValueAfter(text, "Total Intrusion Volume at", &unit);
  EXPECT_NEAR(total, o.at("total_volume")[0], 0.6e-4) << text;
  EXPECT_NEAR(ValueAfter(text, "Total Pore Area at"), o.at("total_area")[0], 0.6e-3 + 1e-5 * o.at("total_area")[0]);
  EXPECT_NEAR(ValueAfter(text, "Bulk Density at"), o.at("bulk_density")[0], 0.6e-4);
  EXPECT_NEAR(ValueAfter(text, "Apparent (skeletal) Density at"), o.at("apparent_density")[0], 0.6e-4);
  EXPECT_NEAR(ValueAfter(text, "Porosity"), o.at("porosity")[0], 0.6e-4 + 1e-5 * o.at("porosity")[0]);
  // Pore sizes: the display unit's factor from the average diameter's own
  // text, then the medians against the oracle within the point spacing.
  std::string sizeUnit;
  const double average = ValueAfter(text, "Average Pore Diameter (4V/A)", &sizeUnit);
  ASSERT_FALSE(std::isnan(average)) << text;
  const double toAngstrom = sizeUnit.find("m") == 0 || sizeUnit == "\xc2\xb5m" || sizeUnit == "um" ? 1e4
                            : sizeUnit == "nm"                                                   ? 10.0
                                                                                                 : 1.0;
  EXPECT_NEAR(average * toAngstrom, o.at("average_diameter")[0], 1e-3 * o.at("average_diameter")[0]) << sizeUnit;
  EXPECT_NEAR(ValueAfter(text, "Median Pore Diameter (Volume)") * toAngstrom, o.at("median_volume_diameter")[0],
              0.05 * o.at("median_volume_diameter")[0]);
  EXPECT_NEAR(ValueAfter(text, "Median Pore Diameter (Area)") * toAngstrom, o.at("median_area_diameter")[0],
              0.1 * o.at("median_area_diameter")[0]);
  // The verdicts: the upper-only porosity test passes against its unset
  // lower limit; the intrusion test fails low with its text below.
  EXPECT_NE(text.find("Pass/Fail Test"), std::string::npos);
  EXPECT_NE(text.find("PASSED"), std::string::npos) << text;
  EXPECT_NE(text.find("FAILED: below the lower limit"), std::string::npos) << text;
  EXPECT_NE(text.find("Below the intrusion agreed"), std::string::npos) << text;
  EXPECT_EQ(text.find("Too porous for the customer"), std::string::npos) << text;
  // The pore-structure rows and the peak table are there with numbers.
  EXPECT_FALSE(std::isnan(ValueAfter(text, "Permeability"))) << text;
  EXPECT_FALSE(std::isnan(ValueAfter(text, "Fractal Dimension (window 1)"))) << text;
  EXPECT_NE(text.find("Intrusion Peaks"), std::string::npos) << text;
  const std::string png = box.File("page");
  SummaryShell("pdftoppm -r 40 -png -f 1 -l 1 -singlefile '" + pdf + "' '" + png + "'");
  EXPECT_GT(Slurp(png + ".png").size(), 5000u);
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) {
    SummaryShell("pdftoppm -r 70 -png -f 1 -l 1 -singlefile '" + pdf + "' '" + std::string(keep) + "/hgporo-summary'");
    SummaryShell("cp '" + screen + "' '" + std::string(keep) + "/hgporo-summary.txt'");
    std::ofstream(std::string(keep) + "/hgporo-summary-pdf.txt") << text;
  }
}

// The summary's options edited in the program: the summary chosen on the
// Report Options page, its Edit button, the peak table and a pass/fail test
// switched on its own page, saved; the next report shows them.
TEST(HgPoroSummaryEndToEnd, OptionsEditedOnTheSummaryPageShowOnItsReport) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/edited.SMP";
  zadtest::SHgPoroSynthetic synthetic;
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  InstallHgPoroReportRun();
  ASSERT_TRUE(zadtest::WriteHgPoroSyntheticSample(CFileSpec::FromNative(sample), synthetic));
  CFileManager::Destroy();
  const std::string screen = box.File("edited.txt"), shot = box.File("editor.png");
  const std::string out = RunSummaryScript(
      box,
      "open " + sample + "\nwindow\nview 1\ntab Report Options\ncheck 2233 Summary Report on\n"
      "choose 2233 Summary Report\npress 2234\ncheck 2368 on\ncheck 250 on\ngrab " + shot +
      "\npress 1422\ncommand 1002\nclick 1428\nreportshown\nreporttext " + screen + "\nclose\n",
      "edited.out");
  for (const char* bad : {"greyed:", "no control", "not offered", "no document window", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  const std::string text = Slurp(screen);
  EXPECT_NE(text.find("Intrusion Peaks"), std::string::npos) << text;
  EXPECT_NE(text.find("Pass/Fail Test"), std::string::npos) << text;
  EXPECT_NE(text.find("not tested"), std::string::npos) << "a test without limits" << text;
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) SummaryShell("cp '" + shot + "' '" + std::string(keep) + "/hgporo-summary-editor-program.png'");
}

// The porosimetry table at the laboratory's own pressures in the program:
// its rows are the list's values, with the note that the list does not
// reach the data's ends.
TEST(HgPoroSummaryEndToEnd, PorosimetryTableAtATabularListInTheProgram) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/listed.SMP";
  zadtest::SHgPoroSynthetic synthetic;
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  InstallHgPoroReportRun();
  ASSERT_TRUE(zadtest::WriteHgPoroSyntheticSample(CFileSpec::FromNative(sample), synthetic));
  CStr tableName;
  {
    std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(sample), HRX_EDIT));
    ASSERT_TRUE(s && s->IsValid());
    auto* list = dynamic_cast<CHgReportList*>(s->GetReportOptions()->GetReportList());
    ASSERT_NE(list, nullptr);
    auto* table = dynamic_cast<CPorosimetryTable*>(list->GetReport(NHgReportList::kTable));
    ASSERT_NE(table, nullptr);
    tableName = list->GetItemText(NHgReportList::kTable);
    table->dataDef = kTableTabularList;
    table->tabular.pressures->values = {15, 150, 1500, 15000};
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  CFileManager::Destroy();
  const std::string screen = box.File("listed.txt");
  const std::string out = RunSummaryScript(
      box,
      "open " + sample + "\nwindow\nview 1\ntab Report Options\ncheck 2233 " + tableName.ToUtf8() +
          " on\ncommand 1002\nclick 1428\nreportshown\nreporttext " + screen + "\nclose\n",
      "listed.out");
  for (const char* bad : {"greyed:", "no control", "not offered", "no document window", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  const std::string text = Slurp(screen);
  for (const char* want : {"15.00", "150.00", "1500.00", "15000.00", "The list does not reach both ends of the data."})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
}

// The summary page's Edit button beside its pore graph opens that graph's
// own options; what is ticked there is saved with the summary.
TEST(HgPoroSummaryEndToEnd, TheSummarysPoreGraphIsEditedFromItsPage) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/graph.SMP";
  zadtest::SHgPoroSynthetic synthetic;
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  InstallHgPoroReportRun();
  ASSERT_TRUE(zadtest::WriteHgPoroSyntheticSample(CFileSpec::FromNative(sample), synthetic));
  CFileManager::Destroy();
  const std::string out = RunSummaryScript(
      box,
      "open " + sample + "\nwindow\nview 1\ntab Report Options\nchoose 2233 Summary Report\npress 2234\npress 2361"
      "\nread 103\ncheck 103 on\ncommand 1002\nclose\n",
      "graph.out");
  for (const char* bad : {"greyed:", "no control", "not offered", "no document window", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  EXPECT_NE(out.find("read: 103 "), std::string::npos) << out;
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  {
    std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(sample), HRX_READER));
    ASSERT_TRUE(s && s->IsValid());
    auto* list = dynamic_cast<CHgReportList*>(s->GetReportOptions()->GetReportList());
    ASSERT_NE(list, nullptr);
    auto* summary = dynamic_cast<CPorosimetrySummary*>(list->GetReport(NHgReportList::kSummary));
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->m_Graph.histogram) << out;
  }
  CFileManager::Destroy();
}

// A report made while the pore graph's interactive view is open computes
// every value of the summary, as one made without it: the pore-structure,
// fractal, Mayer-Stowe and compressibility rows hold their numbers, the same
// as the report made after the view is closed.
TEST(HgPoroSummaryEndToEnd, AReportMadeWhileThePoreGraphIsEditedHoldsEveryValue) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/edited.SMP";
  zadtest::SHgPoroSynthetic synthetic;
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  InstallHgPoroReportRun();
  ASSERT_TRUE(zadtest::WriteHgPoroSyntheticSample(CFileSpec::FromNative(sample), synthetic));
  {
    std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(sample), HRX_EDIT));
    ASSERT_TRUE(s && s->IsValid());
    auto* list = dynamic_cast<CHgReportList*>(s->GetReportOptions()->GetReportList());
    ASSERT_NE(list, nullptr);
    auto* summary = dynamic_cast<CPorosimetrySummary*>(list->GetReport(NHgReportList::kSummary));
    ASSERT_NE(summary, nullptr);
    for (unsigned i = 0; i < CPoreStructSummary::kCount; ++i) summary->m_PoreStructRows.switches[i] = 1;
    for (unsigned i = 0; i < CPhyPropSummary::kCount; ++i) summary->m_PhyPropRows.switches[i] = 1;
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  CFileManager::Destroy();
  const std::string during = box.File("during.txt"), after = box.File("after.txt");
  const std::string out = RunSummaryScript(
      box,
      "open " + sample + "\nwindow\nview 1\ntab Report Options\ncheck 2233 Summary Report on\ncommand 1002\n"
      "view Cumulative Intrusion vs Pore Size\nwindow\nclick 1428\nreportshown\nreporttext " + during + "\nclose\n",
      "during.out");
  for (const char* bad : {"greyed:", "no control", "not offered", "no document window", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  const std::string closed = RunSummaryScript(
      box, "open " + sample + "\nwindow\nclick 1428\nreportshown\nreporttext " + after + "\nclose\n", "after.out");
  const std::string text = Slurp(during), reference = Slurp(after);
  for (const char* label : {"Fractal Dimension (window 1)", "Permeability", "Tortuosity", "Mayer-Stowe Porosity",
                            "Break-through Pressure Ratio", "Tortuosity Factor"}) {
    EXPECT_FALSE(std::isnan(ValueAfter(text, label))) << label << "\n" << text;
    EXPECT_EQ(ValueAfter(text, label), ValueAfter(reference, label)) << label << "\n" << reference;
  }
}
