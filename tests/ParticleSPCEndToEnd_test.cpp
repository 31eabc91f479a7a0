// Particle sizing to other programs and to quality control, in the real
// program:
// - an SPC document over five particle samples (mass medians 10 to 14 µm)
//   follows their median on a control chart; the user opens it with File >
//   Open SPC Files, ticks the arithmetic mass mean in the variables dialog
//   behind the page's Variables button, reports to PDF, and the chart's
//   points are the samples' medians (pdftotext);
// - File > Export of a sample as its reduced-data text table: the user ticks
//   the text table and chooses the kind in the export dialog; the file holds
//   the rows of the coarse end down to the smallest class, and the choice is
//   kept in "CExportFlags";
// - the SPC data an older release kept in one file are converted when SPC
//   files are first opened, and the control chart opens as a document.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>
#include <algorithm>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "particle/PreparedData.h"
#include "particle/VedezeSample.h"
#include "particle/reports/PartlibSPCVariable.h"
#include "particle/reports/ParticleReportTypes.h"
#include "particle/reports/ParticleSummary.h"
#include "particle/reports/SPCOpt.h"
#include "particle/reports/SPCPSDHistory.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "reports/framework/ReportTypeBase.h"
#include "reports/spc/SPCControlData.h"
#include "reports/spc/SPCGraphSet.h"
#include "reports/spc/SPCTabularReport.h"
#include "reports/spc/SPCSampleList.h"
#include "reports/framework/ReportDest.h"
#include "reports/output/GraphAxisOptions.h"
#include "documents/FileHrx.h"
#include "documents/SubsetFile.h"
#include "tests/RecordBytes.h"
#include "tests/ParticleSampleFile.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

// Mass median (kind 8, basis 3) and arithmetic mass mean (kind 6, axis 0).
constexpr uint16_t kMassMedian = 322, kMassMean = 306, kSpecificArea = 4;

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

bool WriteLot(const std::string& path, int lot, double median) {
  return zadtest::WriteParticleSample(path, "Quartz lot " + std::to_string(lot), false, CStr(),
                                      [median](NPartlib::CVedezeSample& s) {
                                        for (unsigned i = 0; i < 3; ++i)
                                          s.GetVedezeCollectedData()->GetTestDataList().SetTest(
                                              i, zadtest::ReducedLogNormalTest(median));
                                      });
}

// The document over the samples as the family's records write it: the mass
// median on a control chart and in the table. With withArea the specific
// surface area is charted instead and tabulated too, and the history is
// drawn by sample number.
bool WriteDocument(const std::string& folder, const std::string& spcPath, const std::vector<CFileSpec>& samples,
                   bool withArea = false) {
  ResetLogFrontEndForTests();
  auto shell = std::make_shared<CDataShell>();
  shell->dataDir = CFileSpec::FromNative(folder + "/");
  shell->SetAppFlag(CReportTypeBase::kSpcFlag);
  InstallDocumentShell(shell);
  auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(NPartlib::CSPCOpt::kTypeId, CStr(u"Zadoravo Particle Sizing"));
  bool ok = NPartlib::RegisterSPCReportList(files.get());
  if (ok) {
    std::unique_ptr<CCoordSubset> doc(NPartlib::CreateSPCOptions(CFileSpec::FromNative(spcPath), HRX_EDIT));
    auto* opt = dynamic_cast<NPartlib::CSPCOpt*>(doc.get());
    auto* chart = opt ? dynamic_cast<CSPCGraphSet*>(opt->GetReports().FindById(CSPCGraphSet::kFirstListId)) : nullptr;
    auto* table = opt ? dynamic_cast<CSPCTabularReport*>(opt->GetReports().FindById(CSPCTabularReport::kListId)) : nullptr;
    ok = chart && table;
    if (ok) {
      NPartlib::CVedezeSPCVarList& list = *opt->GetVedezeVarList();
      list.kindChoices[2] = 1;
      list.basisChoices = {0, 0, 0, 1};
      if (withArea) list.sampleFlags[0] = 1;
      list.RebuildVariables();
      opt->GetSampleList().SetFiles(samples);
      chart->SetCalcType(CSPCGraphSet::kControlChart);
      chart->SetSort(NSPC::kSortFile);
      chart->SetYVariable(0, withArea ? kSpecificArea : kMassMedian);
      chart->GetControlData(0).SetCenterKind(CSPCControlData::kCenterMean);
      table->AddVariableId(kMassMedian);
      if (withArea) table->AddVariableId(kSpecificArea);
      if (auto* history = dynamic_cast<NPartlib::CSPCPSDHistory*>(opt->GetReports().FindById(NPartlib::CSPCPSDHistory::kListId));
          history && withArea)
        history->SetAxisMode(NSPC::kSortFile);
      table->SetSort(NSPC::kSortFile);
      CLogQuietScope quiet;
      ok = list.FindVariable(kMassMedian) && opt->SelectReport(CSPCTabularReport::kListId) &&
           opt->SelectReport(CSPCGraphSet::kFirstListId) && opt->SelectReport(NPartlib::CSPCPSDHistory::kListId) &&
           opt->SaveAs(CFileSpec()) != 0;
    }
  }
  files.reset();
  g_pFileSubsystem = nullptr;
  InstallDocumentShell(nullptr);
  ResetLogFrontEndForTests();
  ResetSubsetOptionsForTests();
  return ok;
}

// The chart's points as the report text lists them: "<n>\t<value>" rows.
std::vector<double> ChartValues(const std::string& text, size_t n) {
  std::vector<double> out;
  std::istringstream in(text);
  double last = 0;
  for (std::string row; std::getline(in, row);) {
    if (!row.empty() && row.back() == '\r') row.pop_back();
    const size_t tab = row.find('\t');
    if (tab == std::string::npos || row.find('\t', tab + 1) != std::string::npos) continue;
    char* end = nullptr;
    const double x = std::strtod(row.c_str(), &end);
    if (end != row.c_str() + tab || x != std::floor(x) || x <= last || x > static_cast<double>(n)) continue;
    const char* y = row.c_str() + tab + 1;
    const double v = std::strtod(y, &end);
    if (end == y || *end != '\0') continue;
    out.push_back(v);
    last = x;
  }
  return out;
}

}  // namespace

TEST(ParticleSPCEndToEnd, MediansOfFiveSamplesOnAControlChart) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  NPartlib::RegisterParticleReportTypes();
  NPartlib::RegisterSummaryReportType();
  std::vector<CFileSpec> samples;
  for (int s = 0; s < 5; ++s) {
    const std::string path = data + "/lot" + std::to_string(s + 1) + ".SMP";
    ASSERT_TRUE(WriteLot(path, s + 1, 10.0 + s));
    samples.push_back(CFileSpec::FromNative(path));
  }
  const std::string spc = data + "/Quartz.SPC";
  CFileManager::Create(CStr(u"Zadoravo"));
  ASSERT_TRUE(WriteDocument(data, spc, samples));
  CFileManager::Destroy();

  const std::string pdf = box.File("chart.PDF"), shown = box.File("shown.txt"), out = box.File("spc.out");
  plat::WriteFileAtomic(box.Ini(), "[public]\nAskAboutSPCWrite=0\n");
  // First the history's page: the samples by the year of their files.
  const std::string first = box.File("history.out");
  const std::string historyScript = "answer " + spc + "\ncommand 1085\nchoose 1221 " +
                                    zadtest::Text(NPartlib::CSPCPSDHistory::IDS_NAME) +
                                    "\npress 1220\nread 1332\ncheck 1334 on\nread 1334\ngrab " + box.File("history.png") +
                                    // Closing asks to save the changed document: Yes.
                                    "\nreply yes\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(historyScript, first), 180), 0) << Slurp(first) << Slurp(first + ".err");
  const std::string historyOutput = Slurp(first);
  EXPECT_NE(historyOutput.find("read: 1332 | enabled | on"), std::string::npos) << historyOutput;
  EXPECT_NE(historyOutput.find("read: 1334 | enabled | on"), std::string::npos) << historyOutput;
  for (const char* bad : {"greyed:", "no control", "not offered"})
    EXPECT_EQ(historyOutput.find(bad), std::string::npos) << bad << "\n" << historyOutput;
  // In the variables dialog: the mean (6530), arithmetic (6510), mass (6502).
  const std::string script = "answer " + spc + "\ncommand 1085\npress 1218\nread 6530\nread 6502\n"
                             "check 6530 on\ncheck 6510 on\ncheck 6502 on\ngrab " + box.File("variables.png") +
                             "\npress 1\ngrab " + box.File("page.png") + "\ncommand 1002\nclick 1343\nreportshown\n"
                             "reporttext " + shown + "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string output = Slurp(out);
  for (const char* bad : {"greyed:", "no document window", "no control", "not offered"})
    EXPECT_EQ(output.find(bad), std::string::npos) << bad << "\n" << output;
  EXPECT_NE(output.find("read: 6530 | enabled | off"), std::string::npos) << output;
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    for (const char* name : {"variables.png", "page.png", "history.png"})
      plat::WriteFileAtomic(std::string(keep) + "/particle-spc-" + name, Slurp(box.File(name)));
  const std::string report = Slurp(shown);
  ASSERT_FALSE(report.empty()) << output;
  const std::vector<double> values = ChartValues(report, 5);
  ASSERT_EQ(values.size(), 5u) << report;
  for (size_t s = 0; s < 5; ++s) EXPECT_NEAR(values[s], 10.0 + static_cast<double>(s), 0.05) << s << "\n" << report;
  EXPECT_NE(report.find("N: 5"), std::string::npos) << report;
  // The size-distribution history's page: its graph over the five samples.
  EXPECT_NE(report.find(zadtest::Text(NPartlib::CSPCPSDHistory::IDS_TITLE_YEAR)), std::string::npos) << report;

  // The mean ticked in the program is kept with the document.
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    ASSERT_TRUE(NPartlib::RegisterSPCReportList(files.get()));
    std::unique_ptr<CCoordSubset> doc(NPartlib::CreateSPCOptions(CFileSpec::FromNative(spc), HRX_READER));
    auto* opt = dynamic_cast<NPartlib::CSPCOpt*>(doc.get());
    ASSERT_TRUE(opt);
    EXPECT_TRUE(opt->GetVarList()->FindVariable(kMassMean)) << output;
    EXPECT_TRUE(opt->GetVarList()->FindVariable(kMassMedian));
    auto* history = dynamic_cast<NPartlib::CSPCPSDHistory*>(opt->GetReports().FindById(NPartlib::CSPCPSDHistory::kListId));
    ASSERT_TRUE(history);
    EXPECT_EQ(history->GetAxisMode(), 2) << output;
    doc.reset();
    files.reset();
    g_pFileSubsystem = nullptr;
  }
  CFileManager::Destroy();
  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
  EXPECT_NE(pdfText.find("N: 5"), std::string::npos) << pdfText;
  EXPECT_NE(pdfText.find("Quartz lot 3"), std::string::npos) << pdfText;
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    Shell("pdftoppm -r 60 -png -f 1 -l 4 '" + pdf + "' '" + std::string(keep) + "/particle-spc'");
}

// Five lots added to the document out of order (3, 1, 5, 2, 4). The chart
// of their specific surface area and the table name its unit, m²/g, on
// screen, in the PDF and in the spreadsheet. The size-distribution
// history's sheet heads its columns: the value with its unit, each
// sample's number on the sample axis and its name, the size with its
// unit; its samples stand in the chart's order (file order: lot 1 to 5),
// each numbered as the chart numbers it, its column the class masses of
// that lot (their peak at its median).
TEST(ParticleSPCEndToEnd, TheAreaNamesItsUnitAndTheHistorySheetHeadsItsSamplesInTheChartsOrder) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  NPartlib::RegisterParticleReportTypes();
  NPartlib::RegisterSummaryReportType();
  std::vector<CFileSpec> samples;
  for (int lot : {3, 1, 5, 2, 4}) {
    const std::string path = data + "/lot" + std::to_string(lot) + ".SMP";
    ASSERT_TRUE(WriteLot(path, lot, 8.0 + 4.0 * lot));
    samples.push_back(CFileSpec::FromNative(path));
  }
  const std::string spc = data + "/Area.SPC";
  CFileManager::Create(CStr(u"Zadoravo"));
  ASSERT_TRUE(WriteDocument(data, spc, samples, true));
  CFileManager::Destroy();
  plat::WriteFileAtomic(box.Ini(), "[public]\nAskAboutSPCWrite=0\n");
  const std::string pdf = box.File("area.PDF"), xls = box.File("area.XLS"), shown = box.File("area.txt");
  const std::string out = box.File("area.out");
  const std::string script = "answer " + spc + "\ncommand 1085\nclick 1343\nreportshown\nreporttext " + shown +
                             "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nanswer " + xls +
                             "\nreportbutton 101\nwait " + xls + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string report = Slurp(shown);
  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
  const std::string cells = Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                  "for s in b.sheets():\n  print('SHEET ' + s.name)\n  for r in range(s.nrows):\n"
                                  "    print(chr(9).join(repr(c.value) for c in s.row(r)))\" '" + xls + "' 2>&1");
  const std::string area = "Specific surface area (m²/g)";
  EXPECT_NE(report.find(area), std::string::npos) << report;
  EXPECT_NE(pdfText.find(area), std::string::npos) << pdfText;
  EXPECT_NE(cells.find("'" + area + "'"), std::string::npos) << cells;
  // The history's heading rows.
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(cells);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> row;
    std::istringstream split(line);
    for (std::string cell; std::getline(split, cell, '\t');) row.push_back(cell);
    rows.push_back(row);
  }
  size_t names = rows.size();
  for (size_t r = 0; r < rows.size() && names == rows.size(); ++r)
    if (!rows[r].empty() && rows[r][0] == "'Particle Size (µm)'") names = r;
  ASSERT_LT(names, rows.size()) << cells;
  ASSERT_GE(names, 2u);
  const std::vector<std::string> want = {"'lot1.SMP'", "'lot2.SMP'", "'lot3.SMP'", "'lot4.SMP'", "'lot5.SMP'"};
  ASSERT_GE(rows[names].size(), 6u) << cells;
  EXPECT_EQ(std::vector<std::string>(rows[names].begin() + 1, rows[names].begin() + 6), want) << cells;
  ASSERT_GE(rows[names - 1].size(), 6u) << cells;
  EXPECT_EQ(rows[names - 1][0], "'" + zadtest::Text(NPartlib::CSPCPSDHistory::IDS_AXIS_POSITION) + "'");
  for (int k = 0; k < 5; ++k) EXPECT_EQ(rows[names - 1][1 + k], std::to_string(k + 1) + ".0") << cells;
  ASSERT_GE(rows[names - 2].size(), 2u) << cells;
  EXPECT_NE(rows[names - 2][1].find("Mass in Class"), std::string::npos) << cells;
  // Each lot's column peaks at the class of its median (8 + 4 lot µm).
  for (int k = 0; k < 5; ++k) {
    double best = -1, at = 0;
    for (size_t r = names + 1; r < rows.size() && rows[r].size() > static_cast<size_t>(k + 1); ++r) {
      char* end = nullptr;
      const double x = std::strtod(rows[r][0].c_str(), &end);
      if (end == rows[r][0].c_str()) break;
      const double y = std::strtod(rows[r][1 + k].c_str(), nullptr);
      if (y > best) best = y, at = x;
    }
    const double median = 12.0 + 4.0 * k;
    EXPECT_NEAR(std::log(at), std::log(median), 0.2) << "lot " << k + 1 << " peaks at " << at << "\n" << cells;
  }
}

TEST(ParticleExportEndToEnd, ASampleAsItsReducedDataTextTable) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  NPartlib::RegisterParticleReportTypes();
  NPartlib::RegisterSummaryReportType();
  const std::string sample = box.Data() + "/quartz.SMP";
  ASSERT_TRUE(zadtest::WriteParticleSample(sample, "Ground quartz 7"));
  const std::string folder = box.File("export");
  plat::MakeDirs(folder);
  // Flags 0, 2 and 5, the raw-points kind from an earlier export and a bit
  // of another family's value (bit 9).
  const int flags = 0x25 | ((0x200 | 0x2) << 16);
  plat::WriteFileAtomic(box.Ini(), "[private]\nCExportFlags=" + std::to_string(flags) +
                                       "\nExportDest=2\nExportType=4\nExportDirectory=" + folder + "/\n");
  const std::string out = box.File("export.out");
  const std::string script = "answer \"" + sample + "\"\ncommand 1016\nread 200\nread 124\ncheck 122 on\nread 124\n"
                             "choose 200 " + zadtest::Text(18454) + "\ngrab " +
                             box.File("export.png") + "\npress 1\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string output = Slurp(out);
  for (const char* bad : {"box:", "greyed:", "no control", "not offered"})
    EXPECT_EQ(output.find(bad), std::string::npos) << bad << "\n" << output;
  // The kind is greyed until the text table is ticked; then the log is.
  EXPECT_NE(output.find("read: 200 | greyed"), std::string::npos) << output;
  EXPECT_NE(output.find("read: 124 | enabled"), std::string::npos) << output;
  EXPECT_NE(output.find("read: 124 | greyed"), std::string::npos) << output;
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    plat::WriteFileAtomic(std::string(keep) + "/particle-export.png", Slurp(box.File("export.png")));
  std::vector<std::string> names;
  plat::ListDir(folder, names);
  std::string written;
  for (const std::string& n : names)
    if (n.size() > 4 && CStr::FromUtf8(n.substr(n.size() - 4)).CollateNoCase(u".TXT") == 0) written = folder + "/" + n;
  ASSERT_FALSE(written.empty()) << output;
  std::string bytes = Slurp(written);
  std::u16string wide;
  size_t start = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF ? 2 : 0;
  for (size_t i = start; i + 1 < bytes.size(); i += 2)
    wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  const std::string text = plat::Utf16ToUtf8(wide);
  EXPECT_NE(text.find("\"Ground quartz 7\""), std::string::npos) << text.substr(0, 2000);
  EXPECT_NE(text.find("\"" + zadtest::Text(18451) + "\""), std::string::npos)
      << text.substr(0, 2000);
  EXPECT_NE(text.find("\"Quartz\""), std::string::npos);
  EXPECT_NE(text.find("\"Water\""), std::string::npos);
  // Every test's rows end with the smallest class: size, fraction finer.
  const std::string smallest = [] {
    char b[64];
    std::snprintf(b, sizeof b, "%.12f,     ", CStdClasses40PerDecade::Shared().GetValue(0));
    return std::string(b);
  }();
  size_t count = 0;
  for (size_t at = text.find(smallest); at != std::string::npos; at = text.find(smallest, at + 1)) ++count;
  EXPECT_EQ(count, 3u) << text.substr(0, 3000);
  // The choices stay for the next export, beside the other family's bit.
  const std::string ini = Slurp(box.Ini());
  const int kept = 0x25 | ((0x200 | 0x1 | 0x4) << 16);
  EXPECT_NE(ini.find("CExportFlags=" + std::to_string(kept)), std::string::npos) << ini;
}

// The size/fraction pairs of a test whose readings include one at time 0
// (no Stokes diameter) and a noisy one holding more mass than the reading
// above it: File > Export writes each other reading as a size with its
// class, the one at time 0 not at all (no class at size 0), the noisy one
// not as a size with a fraction below zero; the next class reaches up to
// the last size kept. The event log says what was left out, naming the
// test and the sample. The values are worked by hand (Stokes' law, the
// fraction from the logarithms of the periods).
TEST(ParticleExportEndToEnd, PairsLeaveOutReadingsWithoutADiameterAndClassesBelowZeroAndSaySo) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  NPartlib::RegisterParticleReportTypes();
  NPartlib::RegisterSummaryReportType();
  const std::string sample = box.Data() + "/noisy.SMP";
  // (time in 1/100 s, height, period)
  const std::vector<std::tuple<int64_t, float, float>> readings = {
      {0, 3.0f, 0.0011f}, {6000, 3.0f, 0.0019f}, {12000, 3.0f, 0.0016f}, {24000, 3.0f, 0.0017f}, {48000, 3.0f, 0.0012f}};
  ASSERT_TRUE(zadtest::WriteParticleSample(sample, "Noisy quartz", false, CStr(), [&](NPartlib::CVedezeSample& s) {
    auto test = zadtest::ReducedLogNormalTest(12.0);
    test->GetRawProfile().Points().clear();
    for (const auto& [t, h, p] : readings) test->GetRawProfile().Points().push_back({t, h, p});
    s.GetVedezeCollectedData()->GetTestDataList().SetTest(0, test);
  }));
  std::ostringstream program;
  program << "import math, struct\nf=lambda x: struct.unpack('f',struct.pack('f',x))[0]\n"
             "rl,eta,rs=0.997,0.89,2.65\nL0=math.log10(0.001); L1=math.log10(0.002)\nrows=[]\n";
  for (const auto& [t, h, p] : readings)
    program << "t,h,p=" << t << ",f(" << h << "),f(" << p << ")\n"
            << "if t>0: rows.append((1e4*math.sqrt(18*eta*0.01*h/((rs-rl)*980*t/100.0)),(math.log10(p)-L0)/(L1-L0)))\n";
  program << "above=1.0\nfor d,m in sorted(rows,key=lambda r:-r[0]):\n"
             "  if above-m<0: continue\n  print('%.12f,     %.12f'%(d,above-m)); above=m\n";
  const std::string script = box.File("hand.py");
  plat::WriteFileAtomic(script, program.str());
  const std::string hand = Shell("/usr/bin/python3 '" + script + "'");
  ASSERT_EQ(std::count(hand.begin(), hand.end(), '\n'), 3) << hand;
  const std::string folder = box.File("export");
  plat::MakeDirs(folder);
  plat::WriteFileAtomic(box.Ini(), "[private]\nCExportFlags=" + std::to_string(0x25 | (0x1 << 16)) +
                                       "\nExportDest=2\nExportType=4\nExportDirectory=" + folder + "/\n");
  const std::string out = box.File("pairs.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("answer \"" + sample + "\"\ncommand 1016\nchoose 200 " +
                                                zadtest::Text(18455) + "\npress 1\nclose\n",
                                            out),
                                  180),
            0)
      << Slurp(out) << Slurp(out + ".err");
  std::vector<std::string> names;
  plat::ListDir(folder, names);
  std::string written;
  for (const std::string& n : names)
    if (n.size() > 4 && CStr::FromUtf8(n.substr(n.size() - 4)).CollateNoCase(u".TXT") == 0) written = folder + "/" + n;
  ASSERT_FALSE(written.empty()) << Slurp(out);
  const std::string bytes = Slurp(written);
  std::u16string wide;
  for (size_t i = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF ? 2 : 0; i + 1 < bytes.size(); i += 2)
    wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  std::string text = plat::Utf16ToUtf8(wide);
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  // The first test's block: its pairs follow its full-scale intensity.
  std::string pairs;
  {
    std::istringstream lines(text);
    bool inFirst = false;
    for (std::string line; std::getline(lines, line);) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      line.erase(0, line.find_first_not_of(' '));
      if (line == "2") break;  // the second test's number
      if (line == "1") inFirst = true;
      if (inFirst && line.find(",     ") != std::string::npos) pairs += line + "\n";
    }
  }
  EXPECT_EQ(pairs, hand) << text.substr(0, 3000);
  EXPECT_EQ(text.find("0.000000000000,     "), std::string::npos) << text.substr(0, 3000);
  EXPECT_EQ(text.find(",     -"), std::string::npos) << text.substr(0, 3000);
  std::string logged;
  for (const std::string& m : box.LogMessages()) logged += m + "\n";
  EXPECT_NE(logged.find("Test 1 of Noisy quartz: 1 readings without a Stokes diameter"), std::string::npos) << logged;
  EXPECT_NE(logged.find("Test 1 of Noisy quartz: 1 classes whose mass fraction came out below zero"), std::string::npos)
      << logged;
}

// A method alone offers no text table: its check, the kind and the sample
// log are greyed; the descriptive tables go out, whatever the last export
// asked for.
TEST(ParticleExportEndToEnd, AMethodAloneOffersNoTextTable) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  NPartlib::RegisterParticleReportTypes();
  const std::string method = box.Data() + "/basalt.MTH";
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(SUBSET_PSIZE_METHOD, CStr(u"Zadoravo Particle Sizing"));
  {
    std::unique_ptr<CCoordSubset> doc(NPartlib::CreateVedezeMethod(CFileSpec::FromNative(method), HRX_EDIT));
    auto* m = dynamic_cast<NPartlib::CVedezeSample*>(doc.get());
    ASSERT_TRUE(m && m->IsValid());
    m->GetAnalysisCond()->GetSampleProperties().Name = CStr(u"Basalt");
    ASSERT_TRUE(m->SaveAs(CFileSpec()));
  }
  CFileManager::Destroy();
  const std::string folder = box.File("export");
  plat::MakeDirs(folder);
  // A text table asked for last time: a method cannot give one.
  plat::WriteFileAtomic(box.Ini(), "[private]\nCExportFlags=" + std::to_string(0x25 | ((0x1 | 0x4) << 16)) +
                                       "\nExportDest=2\nExportType=4\nExportDirectory=" + folder + "/\n");
  const std::string out = box.File("method.out");
  const std::string script = "answer \"" + method + "\"\ncommand 1016\nread 122\nread 200\nread 124\nread 120\npress 1\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string output = Slurp(out);
  for (const char* want : {"read: 122 | greyed | off", "read: 200 | greyed", "read: 124 | greyed", "read: 120 | enabled | on"})
    EXPECT_NE(output.find(want), std::string::npos) << want << "\n" << output;
  std::vector<std::string> names;
  plat::ListDir(folder, names);
  std::string written;
  for (const std::string& n : names)
    if (n.size() > 4 && CStr::FromUtf8(n.substr(n.size() - 4)).CollateNoCase(u".TXT") == 0) written = folder + "/" + n;
  ASSERT_FALSE(written.empty()) << output;
  std::string bytes = Slurp(written);
  std::u16string wide;
  for (size_t i = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF ? 2 : 0; i + 1 < bytes.size(); i += 2)
    wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  // The method's descriptive tables, not an empty text table.
  EXPECT_NE(plat::Utf16ToUtf8(wide).find(zadtest::Text(NPartlib::CVedezeSample::IDS_DESCRIPTIVE_TABLE)), std::string::npos)
      << plat::Utf16ToUtf8(wide).substr(0, 2000);
}

namespace {

// One record of the older single SPC file, version byte 1 and the body.
class COldSPCFileRecord : public CFileHrx {
 public:
  COldSPCFileRecord(uint16_t id, std::string body) : id_(id), body_(std::move(body)) {}
  EFMDataID GetTypeId() const override { return id_; }
  uint8_t GetVersion() const override { return 1; }
  void Reset() override {}
  bool Read(std::istream&) override { return true; }
  bool Write(std::ostream& os) override {
    os.write(body_.data(), static_cast<std::streamsize>(body_.size()));
    return static_cast<bool>(os);
  }

 private:
  uint16_t id_;
  std::string body_;
};

}  // namespace

// The SPC data an older release kept in one file for particle sizing: File >
// Open SPC Files converts its control chart into a document of its own, which
// then opens with the old variables and sample files.
TEST(ParticleSPCEndToEnd, TheOlderSingleFilesControlChartOpensAsADocument) {
  CProgramSandbox box;
  const std::string data = box.Data();
  // The documents root holds the old file and the spc folder it goes to.
  const std::string root = data.substr(0, data.rfind('/'));
  plat::MakeDirs(data);
  plat::MakeDirs(root + "/spc");
  const std::string lot = data + "/lot1.SMP";
  ASSERT_TRUE(WriteLot(lot, 1, 11.0));
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    zadtest::CRecordBytes vars;
    vars.U8(0).U16(1).U16(0).U16(kMassMedian).F64(0).F64(0);
    std::ostringstream dest, list, axis;
    ASSERT_TRUE(CReportDest().Save(dest));
    CSPCSampleList samples;
    samples.SetFiles({CFileSpec::FromNative(lot)});
    ASSERT_TRUE(samples.Save(list));
    ASSERT_TRUE(CGraphAxisOptions().Save(axis));
    zadtest::CRecordBytes control;
    control.Raw(dest.str()).U16(3).Str(u"a").U16(4).Str(u"b").U16(0).U16(1).F64(0.5).F64(1.5).Raw(list.str()).U16(2);
    for (uint16_t y : {kMassMedian, uint16_t{0}, uint16_t{0}})
      control.U16(y).F64(0).F64(0).Raw(axis.str()).U16(2).U16(1).F64(3.0).F64(12.0).F64(2.0).F64(1.0);
    COldSPCFileRecord v(575, vars.Get()), c(577, control.Get());
    CSubsetFile* f = CFileManager::Get()->OpenSubsetFile(nullptr, CFileSpec::FromNative(root + "/SPC_DATA.dat"),
                                                        HRX_EDIT, false, CSubsetFile::kCreate);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->WriteSubset(v));
    ASSERT_TRUE(f->WriteSubset(c));
    ASSERT_TRUE(f->Flush());
    CFileManager::Get()->ReleaseSubsetFile(nullptr, f);
  }
  CFileManager::Destroy();
  plat::WriteFileAtomic(box.Ini(), "[public]\nAskAboutSPCWrite=0\n");
  // The first run converts (the dialog is cancelled); the second opens the
  // control chart the first one made.
  const std::string first = box.File("convert.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("answer cancel\ncommand 1085\nclose\n", first), 180), 0)
      << Slurp(first) << Slurp(first + ".err");
  std::vector<std::string> names;
  plat::ListDir(root + "/spc", names);
  std::string target;
  const std::string suffix = "SPC_" + zadtest::Text(2921) + "_Control.SPC";
  for (const std::string& n : names)
    if (n.size() >= suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
      target = root + "/spc/" + n;
  ASSERT_FALSE(target.empty()) << Slurp(first);
  const std::string out = box.File("legacy.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("answer " + target + "\ncommand 1085\nwindow\nclose\n", out), 180), 0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string output = Slurp(out);
  for (const char* bad : {"box:", "no document window"}) EXPECT_EQ(output.find(bad), std::string::npos) << bad << "\n" << output;
  // The older single file holds another family's parts: the particle
  // family takes none of them over and starts from a default document.
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    NPartlib::CSPCOpt opened(CFileSpec::FromNative(target), nullptr, HRX_READER);
    ASSERT_TRUE(opened.IsValid());
    EXPECT_EQ(opened.GetVarList()->GetVariableIds(), (std::vector<uint16_t>{0}));
    EXPECT_TRUE(opened.GetSampleList().GetStoredFiles().empty());
  }
  CFileManager::Destroy();
}
