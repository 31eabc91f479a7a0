// Porosimetry series in the real program. SPC: five samples the program made
// (four with intrusion data imported from text, one never analysed) feed an
// SPC document that follows the total intrusion on a control chart, lists
// it in the table and shows the pore-size-distribution history. The user
// opens it with File > Open SPC Files, ticks the median pore diameter in
// the variables dialog behind the page's Variables button, and reports it on
// screen, to PDF and to a spreadsheet. Averaging: File > Average Samples
// over two of the samples and a damaged file gives a new, unsaved sample
// that the user saves; it reopens with the mean of the two.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetOptions.h"
#include "platform/FileSystem.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/reports/HgReportList.h"
#include "porosimetry/reports/HgReportRun.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/PorosimetryGraph.h"
#include "porosimetry/series/HgporoSPCOpt.h"
#include "porosimetry/series/SulvekSPCPSDHistory.h"
#include "reports/framework/ReportTypeBase.h"
#include "reports/spc/SPCControlData.h"
#include "reports/spc/SPCGraphSet.h"
#include "reports/spc/SPCTabularReport.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

constexpr uint16_t kTotalIntrusion = 113, kMedianVolume = 115;

class CHgDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

std::string HgShell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

std::string RunHg(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 240);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

// The primary pore graph as the Report Options page lists it.
std::string PrimaryGraphName() {
  InstallHgPoroReportRun();
  CHgReportList list;
  return list.GetItemText(NHgReportList::kPrimaryGraph).ToUtf8();
}

void ExpectNoHgFault(const std::string& out) {
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
}

// An intrusion and an extrusion table in psia and mL/g, scaled by f.
void WriteTable(const std::string& path, double f, int points = 24) {
  std::ofstream t(path, std::ios::binary);
  t << "Pressure (psia)\tIntrusion (mL/g)\n";
  auto volume = [f](double x) { return f * (0.02 + 0.3 * x * x * (3 - 2 * x)); };
  for (int k = 0; k < points; ++k) {
    const double x = static_cast<double>(k) / (points - 1);
    t << std::pow(10.0, 0.3 + x * 4.3) << '\t' << volume(x) << '\n';
  }
  for (int k = points - 2; k >= 0; k -= 2) {
    const double x = static_cast<double>(k) / (points - 1);
    t << std::pow(10.0, 0.3 + x * 4.3) << '\t' << volume(1) - 0.5 * (volume(1) - volume(x)) << '\n';
  }
}

// The family's records over a documents folder, for the test's own reads.
struct SHgRecords {
  explicit SHgRecords(const std::string& folder, bool spc) {
    ResetLogFrontEndForTests();
    shell = std::make_shared<CHgDataShell>();
    shell->dataDir = CFileSpec::FromNative(folder + "/");
    shell->SetAppFlag(CReportTypeBase::kSpcFlag);
    InstallDocumentShell(shell);
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    for (uint16_t id : {581, 625, 626, 627, 628, 629, 630, 634, 635})
      CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
    RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
    RegisterHgPoroFamily();
    InstallHgReportList();
    InstallHgPoroReportRun();
    if (spc) {
      RegisterHgporoSPCOpt();
      ok = RegisterHgporoSPCReports(files.get());
    }
  }
  ~SHgRecords() {
    CJaxtilReportOptions::SetListFactory({});
    ResetSampleTypesForTests();
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  std::shared_ptr<CHgDataShell> shell;
  std::unique_ptr<CFileSubsystem> files;
  bool ok = true;
};

// Total intrusion of a sample file as its reduction gives it (0 when it
// does not reduce).
double TotalIntrusion(const std::string& path) {
  std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(path), HRX_READER));
  if (!s || !s->IsValid() || s->GetStatus() == 8) return 0;
  auto* list = dynamic_cast<CHgReportList*>(s->GetReportOptions()->GetReportList());
  CJaxtilPreparedData data(s.get(), list ? list->GetPrimaryGraph() : nullptr);
  data.Compute(false);
  return data.GetState() > 2 ? data.m_totalIntrusion : 0;
}

// The chart's points as the report text lists them: "<n>\t<value>" rows.
std::vector<std::pair<int, double>> HgChartValues(const std::string& text, int n) {
  std::vector<std::pair<int, double>> out;
  std::istringstream in(text);
  int last = 0;
  for (std::string row; std::getline(in, row);) {
    if (!row.empty() && row.back() == '\r') row.pop_back();
    const size_t tab = row.find('\t');
    if (tab == std::string::npos || row.find('\t', tab + 1) != std::string::npos) continue;
    char* end = nullptr;
    const double x = std::strtod(row.c_str(), &end);
    if (end != row.c_str() + tab || x != std::floor(x) || x <= last || x > n) continue;
    const char* y = row.c_str() + tab + 1;
    const double v = std::strtod(y, &end);
    if (end == y || *end != '\0') continue;
    out.push_back({static_cast<int>(x), v});
    last = static_cast<int>(x);
  }
  return out;
}

}  // namespace

TEST(HgPoroSPCEndToEnd, TotalIntrusionOfFiveSamplesChartedTabledAndItsHistory) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  // The program makes the five samples: File > New Sample of the family,
  // the runs imported from text (but the third's), saved.
  std::string make;
  std::vector<std::string> paths;
  for (int s = 1; s <= 5; ++s) {
    const std::string table = data + "/run" + std::to_string(s) + ".TXT";
    WriteTable(table, 1.0 + 0.1 * s);
    paths.push_back(data + "/lot" + std::to_string(s) + ".SMP");
    make += "family 625\ncommand 1293\nwindow\n";
    if (s != 3) make += "answer " + table + "\ncommand 50042\n";
    make += "saveas " + paths.back() + "\ncommand 1003\n";
  }
  make += "close\n";
  const std::string made = RunHg(box, make, "make.out");
  ExpectNoHgFault(made);

  std::vector<double> totals;
  const std::string spc = data + "/Series.SPC";
  {
    SHgRecords records(data, true);
    ASSERT_TRUE(records.ok);
    for (const std::string& p : paths) totals.push_back(TotalIntrusion(p));
    for (int s : {0, 1, 3, 4}) ASSERT_GT(totals[static_cast<size_t>(s)], 0) << s << made;
    EXPECT_EQ(totals[2], 0);
    // The document as the family's records write it: a control chart and a
    // table of the total intrusion, and the history.
    std::unique_ptr<CCoordSubset> doc(CreateHgporoSPCOpt(CFileSpec::FromNative(spc), HRX_EDIT));
    auto* opt = dynamic_cast<CHgporoSPCOpt*>(doc.get());
    ASSERT_TRUE(opt && opt->IsValid());
    auto* chart = dynamic_cast<CSPCGraphSet*>(opt->GetReportList()->FindById(CSPCGraphSet::kFirstListId));
    auto* table = dynamic_cast<CSPCTabularReport*>(opt->GetReportList()->FindById(CSPCTabularReport::kListId));
    auto* history = dynamic_cast<CSulvekSPCPSDHistory*>(opt->GetReportList()->FindById(CSulvekSPCPSDHistory::kListId));
    ASSERT_TRUE(chart && table && history);
    opt->GetVarList()->AddVariable(CSulvekSPCVariable(kTotalIntrusion, 0, 0));
    std::vector<CFileSpec> files;
    for (const std::string& p : paths) files.push_back(CFileSpec::FromNative(p));
    opt->GetSampleList().SetFiles(files);
    chart->SetCalcType(CSPCGraphSet::kControlChart);
    chart->SetSort(NSPC::kSortFile);
    chart->SetYVariable(0, kTotalIntrusion);
    chart->GetControlData(0).SetCenterKind(CSPCControlData::kCenterMean);
    chart->GetControlData(0).SetLimitKind(CSPCControlData::kLimitSigma);
    chart->GetControlData(0).SetSigmaMultiple(3);
    table->AddVariableId(kTotalIntrusion);
    table->AddVariableId(kMedianVolume);
    table->SetSort(NSPC::kSortFile);
    history->SetSettings(1, 0, 0, 0);
    CLogQuietScope quiet;
    ASSERT_TRUE(opt->SelectReport(CSPCTabularReport::kListId) && opt->SelectReport(CSPCGraphSet::kFirstListId) &&
                opt->SelectReport(CSulvekSPCPSDHistory::kListId));
    ASSERT_NE(opt->SaveAs(CFileSpec()), 0);
  }

  const std::string pdf = box.File("series.PDF"), xls = box.File("series.XLS");
  const std::string shown = box.File("shown.txt");
  plat::WriteFileAtomic(box.Ini(), "[public]\nAskAboutSPCWrite=0\n");
  // Box 101 + position: 114 is the median pore diameter by volume (115),
  // 112 the total intrusion (113), 117 the apparent density at a pressure.
  // The history's page from the report list (its title kind 1 is the
  // second button, pressure the first of its pair).
  const std::string historyOut =
      RunHg(box,
            "answer " + spc + "\ncommand 1085\nwindow\nchoose 1221 " + zadtest::Text(19840) +
                "\npress 1220\nread 1333\nread 536\nread 531\ngrab " + box.File("history.png") + "\nclose\n",
            "history.out");
  ExpectNoHgFault(historyOut);
  for (const char* want : {"read: 1333 | enabled | on", "read: 536 | enabled | on", "read: 531 | enabled | on"})
    EXPECT_NE(historyOut.find(want), std::string::npos) << want << "\n" << historyOut;
  const std::string script = "answer " + spc + "\ncommand 1085\nwindow\npress 1218\nread 112\nread 114\nread 141\n"
                             "check 114 on\ngrab " + box.File("variables.png") + "\npress 1\ngrab " +
                             box.File("page.png") + "\ncommand 1002\nclick 1343\nreportshown\nreporttext " + shown +
                             "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nanswer " + xls +
                             "\nreportbutton 101\nwait " + xls + "\nclose\n";
  const std::string output = RunHg(box, script, "spc.out");
  ExpectNoHgFault(output);
  EXPECT_NE(output.find("read: 112 | enabled | on"), std::string::npos) << output;
  EXPECT_NE(output.find("read: 114 | enabled | off"), std::string::npos) << output;
  // The pressure of the density variable waits for its box.
  EXPECT_NE(output.find("read: 141 | greyed"), std::string::npos) << output;
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    for (const char* name : {"variables.png", "page.png", "history.png"})
      plat::WriteFileAtomic(std::string(keep) + "/hg-spc-" + name, Slurp(box.File(name)));

  // The chart: the four analysed samples on their own numbers; the never
  // analysed one has no point.
  const std::string report = Slurp(shown);
  ASSERT_FALSE(report.empty()) << output;
  const auto points = HgChartValues(report, 5);
  ASSERT_EQ(points.size(), 4u) << report;
  const int numbers[] = {1, 2, 4, 5};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(points[i].first, numbers[i]) << report;
    EXPECT_NEAR(points[i].second, totals[static_cast<size_t>(numbers[i] - 1)], 5e-4) << i << "\n" << report;
  }
  EXPECT_NE(report.find("N: 4"), std::string::npos) << report;
  EXPECT_NE(report.find(zadtest::Text(19841)), std::string::npos) << report;

  // The ticked variable is kept with the document.
  {
    SHgRecords records(data, true);
    std::unique_ptr<CCoordSubset> doc(CreateHgporoSPCOpt(CFileSpec::FromNative(spc), HRX_READER));
    auto* opt = dynamic_cast<CHgporoSPCOpt*>(doc.get());
    ASSERT_TRUE(opt);
    EXPECT_TRUE(opt->GetVarList()->FindVariable(kMedianVolume)) << output;
    EXPECT_TRUE(opt->GetVarList()->FindVariable(kTotalIntrusion));
  }

  const std::string pdfText = HgShell("pdftotext -layout '" + pdf + "' - 2>&1");
  EXPECT_NE(pdfText.find("N: 4"), std::string::npos) << pdfText;
  EXPECT_NE(pdfText.find(zadtest::Text(19841)), std::string::npos) << pdfText;
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    HgShell("pdftoppm -r 60 -png '" + pdf + "' '" + std::string(keep) + "/hg-spc'");

  // The spreadsheet: the table's total intrusions, read by xlrd and by
  // LibreOffice.
  const std::string cells = HgShell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                    "for s in b.sheets():\n  for r in range(s.nrows):\n"
                                    "    print('\\t'.join(str(c.value) for c in s.row(r)))\" '" + xls + "' 2>&1");
  ASSERT_NE(cells.find("N: 4"), std::string::npos) << cells.substr(0, 3000);
  std::vector<double> cellNumbers;
  {
    std::istringstream in(cells);
    for (std::string cell; in >> cell;) {
      char* end = nullptr;
      const double v = std::strtod(cell.c_str(), &end);
      if (end != cell.c_str() && *end == '\0') cellNumbers.push_back(v);
    }
  }
  for (int s : {0, 1, 3, 4}) {
    EXPECT_NE(cells.find(std::string("lot") + std::to_string(s + 1) + ".SMP"), std::string::npos) << cells.substr(0, 3000);
    const double want = totals[static_cast<size_t>(s)];
    EXPECT_TRUE(std::any_of(cellNumbers.begin(), cellNumbers.end(), [want](double v) { return std::fabs(v - want) < 5e-4; }))
        << "total intrusion of lot" << s + 1 << " " << want << "\n" << cells.substr(0, 3000);
  }
  if (access("/usr/bin/soffice", X_OK) == 0) {
    const std::string outDir = box.File("csv");
    plat::MakeDirs(outDir);
    HgShell("cd '" + outDir + "' && HOME='" + box.File("home") +
            "' timeout 120 soffice --headless -env:UserInstallation=file://" + box.File("lo") +
            " --convert-to csv --outdir '" + outDir + "' '" + xls + "' >/dev/null 2>&1");
    const std::string csv = Slurp(outDir + "/series.csv");
    ASSERT_FALSE(csv.empty()) << "LibreOffice converted nothing";
    EXPECT_NE(csv.find("lot4.SMP"), std::string::npos) << csv.substr(0, 3000);
  }
}

TEST(HgPoroSPCEndToEnd, AveragingTwoSamplesAndADamagedFile) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string a = data + "/a.SMP", b = data + "/b.SMP", bad = data + "/bad.SMP", mean = data + "/mean.SMP";
  WriteTable(data + "/a.TXT", 1.0);
  WriteTable(data + "/b.TXT", 1.4);
  const std::string made = RunHg(box,
                                 "family 625\ncommand 1293\nanswer " + data + "/a.TXT\ncommand 50042\nsaveas " + a +
                                     "\ncommand 1003\nfamily 625\ncommand 1293\nanswer " + data +
                                     "/b.TXT\ncommand 50042\nsaveas " + b + "\ncommand 1003\nclose\n",
                                 "make.out");
  ExpectNoHgFault(made);
  std::ofstream(bad, std::ios::binary) << std::string(512, '\x5a');

  // File > Average Samples: a and b, the damaged file in the third slot.
  const std::string out = RunHg(box,
                                "answer " + a + "\nanswer " + b + "\nanswer " + bad +
                                    "\ncommand 8000\nread 1\npress 210\npress 211\npress 212\nread 1\nread 202\ngrab " +
                                    box.File("average.png") + "\npress 1\nwindow\nsaveas " + mean +
                                    "\nview 1\ntab Report Options\ncheck 2233 " + PrimaryGraphName() +
                                    " on\ncommand 1002\nclick 1428\nreportshown\nreporttext " + box.File("mean.txt") +
                                    "\nclose\n",
                                "average.out");
  ExpectNoHgFault(out);
  // The inputs were entered, never analysed: the header leaves the rows of
  // the analysis end times out instead of printing a time never recorded;
  // the sample mass beside them still prints.
  {
    const std::string report = Slurp(box.File("mean.txt"));
    for (unsigned label : {19630u, 19632u})
      EXPECT_EQ(report.find(zadtest::Text(label)), std::string::npos) << label << "\n" << report;
    EXPECT_NE(report.find(zadtest::Text(19631u)), std::string::npos) << report;
  }
  // The damaged file is named once; the others are averaged.
  const std::string leftOut = zadtest::Text(20061);
  EXPECT_NE(out.find("box: " + leftOut.substr(0, leftOut.find("%s")) + CFileSpec::FromNative(bad).GetDisplayPath().ToUtf8()),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("read: 1 | greyed"), std::string::npos) << "OK waits for a file\n" << out;
  EXPECT_NE(out.find("read: 1 | enabled"), std::string::npos) << out;
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    plat::WriteFileAtomic(std::string(keep) + "/hg-average.png", Slurp(box.File("average.png")));

  SHgRecords records(data, false);
  std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(mean), HRX_READER));
  ASSERT_TRUE(s && s->IsValid()) << out;
  EXPECT_EQ(s->GetStatus(), 32);
  CJaxtilPreparedData da(CFileSpec::FromNative(a), nullptr), db(CFileSpec::FromNative(b), nullptr);
  ASSERT_TRUE(da.Compute(false) && db.Compute(false));
  const CIntrusionData& points = s->GetJaxtilCollectedData()->IntrusionData;
  ASSERT_EQ(points.GetSegmentCount(), 2);
  // Equal pressures: each averaged point is the mean of the two inputs' own.
  const double k = s->GetPenetrometerProp()->PenConstant.GetValue();
  ASSERT_EQ(points.GetSegmentLength(0), da.GetPointCount(0));
  for (uint16_t j = 0; j < points.GetSegmentLength(0); ++j) {
    const double va = da.GetPoint(0, j).At(CPorosityInfo::cumVolume) * da.GetSampleMass();
    const double vb = db.GetPoint(0, j).At(CPorosityInfo::cumVolume) * db.GetSampleMass();
    EXPECT_NEAR(points.Points[j].RawVolume * -k / 1000.0, (va + vb) / 2, 1e-5) << j;
  }
  EXPECT_NEAR(s->GetJaxtilSampleInfo()->GetSampleMass().GetValue(), (da.GetSampleMass() + db.GetSampleMass()) / 2,
              1e-9);
}

// The PSD history over a pressure axis holds each sample's dV/dD (per nm of
// pore diameter) at the pore size each pressure fills: its y axis and its
// sheet say so, and the sheet's cells are the values the page draws.
TEST(HgPoroSPCEndToEnd, TheHistoryOverPressureNamesWhatItHolds) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  std::string make;
  std::vector<std::string> paths;
  for (int s = 1; s <= 2; ++s) {
    const std::string table = data + "/run" + std::to_string(s) + ".TXT";
    WriteTable(table, 1.0 + 0.2 * s);
    paths.push_back(data + "/lot" + std::to_string(s) + ".SMP");
    make += "family 625\ncommand 1293\nwindow\nanswer " + table + "\ncommand 50042\nsaveas " + paths.back() +
            "\ncommand 1003\n";
  }
  ExpectNoHgFault(RunHg(box, make + "close\n", "make.out"));
  const std::string spc = data + "/History.SPC";
  {
    SHgRecords records(data, true);
    ASSERT_TRUE(records.ok);
    std::unique_ptr<CCoordSubset> doc(CreateHgporoSPCOpt(CFileSpec::FromNative(spc), HRX_EDIT));
    auto* opt = dynamic_cast<CHgporoSPCOpt*>(doc.get());
    ASSERT_TRUE(opt && opt->IsValid());
    auto* history = dynamic_cast<CSulvekSPCPSDHistory*>(opt->GetReportList()->FindById(CSulvekSPCPSDHistory::kListId));
    ASSERT_TRUE(history);
    std::vector<CFileSpec> files;
    for (const std::string& p : paths) files.push_back(CFileSpec::FromNative(p));
    opt->GetSampleList().SetFiles(files);
    history->SetSettings(1, 0, 0, 0);
    CLogQuietScope quiet;
    ASSERT_TRUE(opt->SelectReport(CSulvekSPCPSDHistory::kListId));
    ASSERT_NE(opt->SaveAs(CFileSpec()), 0);
  }
  const std::string xls = box.File("history.XLS"), shown = box.File("history.txt"), pdf = box.File("history.PDF");
  plat::WriteFileAtomic(box.Ini(), "[public]\nAskAboutSPCWrite=0\n");
  const std::string out = RunHg(box,
                                "answer " + spc + "\ncommand 1085\nwindow\nclick 1343\nreportshown\nreporttext " + shown +
                                    "\nanswer " + xls + "\nreportbutton 101\nwait " + xls + "\nanswer " + pdf +
                                    "\nreportbutton 100\nwait " + pdf + "\nclose\n",
                                "history.out");
  ExpectNoHgFault(out);
  const std::string cells = HgShell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                    "for s in b.sheets():\n  print('sheet', s.name)\n  for r in range(min(s.nrows, 60)):\n"
                                    "    print('\\t'.join(repr(c.value) for c in s.row(r)))\" '" + xls + "' 2>&1");
  const std::string said = zadtest::Text(19845) + ": dV/dD at the pore diameter each pressure fills (mL/g";
  EXPECT_NE(cells.find("'" + said), std::string::npos) << cells;
  EXPECT_NE(cells.find("'Pressure (psia)'\t'lot1.SMP'\t'lot2.SMP'"), std::string::npos) << cells;
  // The page draws the same title over its y axis.
  // (pdftotext gives the turned title a word a line.)
  std::string page = HgShell("pdftotext -raw '" + pdf + "' - 2>&1");
  std::replace(page.begin(), page.end(), '\n', ' ');
  EXPECT_NE(page.find("dV/dD at the pore diameter each pressure fills"), std::string::npos) << page.substr(0, 3000);
  // The value cells are numbers: a row of the grid holds the pressure and
  // both samples' values as numbers.
  bool numbers = false;
  std::istringstream rows(cells);
  for (std::string row; std::getline(rows, row);) {
    double p = 0, a = 0, b = 0;
    if (std::sscanf(row.c_str(), "%lf\t%lf\t%lf", &p, &a, &b) == 3 && a > 0 &&
        b > a)
      numbers = true;
  }
  EXPECT_TRUE(numbers) << cells;
}
