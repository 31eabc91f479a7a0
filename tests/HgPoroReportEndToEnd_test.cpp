// A porosimetry sample's report in the real program: a synthetic sample of
// log-normal pores written by the family's own classes is opened, its
// Report button pressed, and the pore graph (cumulative intrusion against
// pore diameter, intrusion and extrusion runs) shows on screen and goes out
// as PDF, spreadsheet and XML, each read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "core/UnitTypes.h"
#include "core/UnitSelection.h"
#include "documents/DocText.h"
#include "documents/FileManager.h"
#include "platform/FileSystem.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/PoroQuantities.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/reports/HgReportList.h"
#include "porosimetry/reports/HgReportRun.h"
#include "porosimetry/reports/PorosimetryGraph.h"
#include "reports/framework/ReportDateTime.h"
#include "tests/HgPoroSyntheticSample.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string RunScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 90);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

// The name under which the Report Options page lists the report at a
// position.
std::string ListedName(unsigned position) {
  // The list as the program builds it, with every report type it has.
  InstallHgPoroReportRun();
  CHgReportList list;
  return list.GetItemText(position).ToUtf8();
}

// The steps that tick the reports on the open sample's Report Options page
// and save it.
std::string TickAndSave(const std::vector<unsigned>& positions) {
  std::string s = "view 1\ntab Report Options\n";
  for (unsigned p : positions) s += "check 2233 " + ListedName(p) + " on\n";
  return s + "command 1002\n";
}

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

// The blank-separated words of the first line of text that holds `part`.
std::vector<std::string> WordsOfTheLineWith(const std::string& text, const std::string& part) {
  std::vector<std::string> words;
  const size_t at = text.find(part);
  if (at == std::string::npos) return words;
  const size_t from = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
  const size_t to = std::min(text.find('\n', at), text.size());
  for (size_t i = from; i < to;) {
    const size_t b = text.find_first_not_of(' ', i);
    if (b == std::string::npos || b >= to) break;
    const size_t e = std::min(text.find(' ', b), to);
    words.push_back(text.substr(b, e - b));
    i = e;
  }
  return words;
}

// The text export (UTF-16 after its byte-order mark) as UTF-8.
std::string TextExport(const std::string& bytes) {
  std::u16string wide;
  for (size_t i = bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0 ? 2 : 0; i + 1 < bytes.size(); i += 2)
    wide += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  return CStr(wide).ToUtf8();
}

}  // namespace

TEST(HgPoroReportEndToEnd, PoreGraphOfAWrittenSampleOnScreenAndInEveryForm) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/alumina.SMP";
  zadtest::SHgPoroSynthetic synthetic;
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  ASSERT_TRUE(zadtest::WriteHgPoroSyntheticSample(CFileSpec::FromNative(sample), synthetic));
  CFileManager::Destroy();

  const std::string screen = box.File("screen.txt"), pdf = box.File("report.PDF"), xls = box.File("report.XLS"),
                    xml = box.File("report.XML"), shot = box.File("report.png");
  const std::string out = RunScript(box,
                                    "open " + sample + "\n" + TickAndSave({NHgReportList::kPrimaryGraph}) +
                                        "window\nclick 1428\nreportshown\nreporttext " + screen + "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nanswer " + xls +
                                        "\nreportbutton 101\nwait " + xls + "\nanswer " + xml +
                                        "\nreportbutton 107\nwait " + xml + "\nclose\n",
                                    "report.out");
  for (const char* bad : {"greyed:", "no control", "box:", "no document window", "not offered", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  EXPECT_NE(out.find("reportshown: "), std::string::npos) << out;
  const std::string text = Slurp(screen);
  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' -");
  // The page: its title, the header with the sample, its mass and the
  // pressure range of the data, the graph's axes and both runs.
  for (const std::string& want :
       {std::string("Cumulative Intrusion vs Pore Size"), std::string("Synthetic alumina"), std::string("0.5000"),
        std::string("Pressure Range:"), std::string("Stem Volume Used:"), std::string("Pore Size Diameter")}) {
    EXPECT_NE(text.find(want), std::string::npos) << "on screen: " << want << "\n" << text;
    EXPECT_NE(pdfText.find(want), std::string::npos) << "in the PDF: " << want << "\n" << pdfText;
  }
  // The pore-size axis of the printed page labels each of its decades, as
  // they fit, not one in two.
  EXPECT_EQ(WordsOfTheLineWith(pdfText, "100,000"),
            (std::vector<std::string>{"1,000,000", "100,000", "10,000", "1,000", "100"}))
      << pdfText;
  // The curves' points: the Washburn diameter of the first pressure (2 psia)
  // leads the intrusion, and the extrusion follows.
  char first[32];
  std::snprintf(first, sizeof first, "%.6g", static_cast<double>(static_cast<float>(synthetic.washburn / 2)));
  for (const std::string& want : {std::string("Intrusion 1"), std::string("Extrusion 1"), std::string(first)})
    EXPECT_NE(text.find(want), std::string::npos) << "on screen: " << want << "\n" << text;
  const std::string cells = Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                  "for s in b.sheets():\n  for r in range(s.nrows):\n    for c in s.row(r):\n"
                                  "      print(repr(c.value))\" '" + xls + "'");
  EXPECT_NE(cells.find("Synthetic alumina"), std::string::npos) << cells;
  // The points are kept as single floats; the spreadsheet gets the decimal
  // each stands for (0.52), not the float widened digit by digit
  // (0.5199999809265137): no number cell is a float carrying more than nine
  // significant digits.
  const std::string widened =
      Shell("/usr/bin/python3 -c \"import sys, struct, xlrd\nb = xlrd.open_workbook(sys.argv[1])\nn = 0\nbad = []\n"
            "for s in b.sheets():\n  for r in range(s.nrows):\n    for c in s.row(r):\n"
            "      if c.ctype != xlrd.XL_CELL_NUMBER: continue\n      n += 1\n"
            "      v = c.value\n      f = struct.unpack('f', struct.pack('f', v))[0]\n"
            "      digits = repr(abs(v)).split('e')[0].replace('.', '').lstrip('0')\n"
            "      if f == v and len(digits) > 9: bad.append(repr(v))\n"
            "print('numbers', n, 'widened', len(bad), ' '.join(bad[:5]))\" '" + xls + "'");
  EXPECT_NE(widened.find("widened 0 "), std::string::npos) << widened;
  EXPECT_EQ(widened.find("numbers 0 "), std::string::npos) << widened;
  EXPECT_NE(Shell("xmllint --noout '" + xml + "' && echo well-formed").find("well-formed"), std::string::npos);
  const std::string xmlText = Slurp(xml);
  EXPECT_NE(xmlText.find("Cumulative Intrusion"), std::string::npos);
  EXPECT_NE(xmlText.find("<title>Extrusion 1</title>"), std::string::npos);
  // The page renders.
  const std::string png = box.File("page");
  Shell("pdftoppm -r 40 -png -f 1 -l 1 -singlefile '" + pdf + "' '" + png + "'");
  EXPECT_GT(Slurp(png + ".png").size(), 5000u);
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) {
    Shell("pdftoppm -r 70 -png -f 1 -l 1 -singlefile '" + pdf + "' '" + std::string(keep) + "/hgporo-pore-graph'");
    Shell("cp '" + xml + "' '" + xls + "' '" + screen + "' '" + std::string(keep) + "/'");
  }
}

// The program started on a decimal-point desktop and on a decimal-comma one
// prints the pore graph's axis labels with the marks its tables use there:
// "," between groups of three and "." before the decimals on the first, "."
// and "," on the second, where "1,000" would read as one.
TEST(HgPoroReportEndToEnd, ThePoreGraphsAxisLabelsPrintWithTheLocalesMarks) {
  if (!CProgramSandbox::HasLocale("de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/alumina.SMP";
  zadtest::SHgPoroSynthetic synthetic;
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  ASSERT_TRUE(zadtest::WriteHgPoroSyntheticSample(CFileSpec::FromNative(sample), synthetic));
  CFileManager::Destroy();
  RunScript(box, "open " + sample + "\n" + TickAndSave({NHgReportList::kPrimaryGraph}) + "close\n", "ticked.out");
  const struct {
    const char* locale;
    std::vector<std::string> x;  // the diameter axis, largest first
    std::vector<std::string> y;
    const char* notY;  // the other locale's mark
    const char* mass;  // the header's sample mass beside the graph
  } runs[] = {
      {"C.UTF-8", {"1,000,000", "100,000", "10,000", "1,000", "100"}, {"0.8", "0.5", "0.1", "0.0"}, "0,8\n", "0.5000"},
      {"en_US.UTF-8", {"1,000,000", "100,000", "10,000", "1,000", "100"}, {"0.8", "0.5", "0.1", "0.0"}, "0,8\n",
       "0.5000"},
      {"de_DE.UTF-8", {"1.000.000", "100.000", "10.000", "1.000", "100"}, {"0,8", "0,5", "0,1", "0,0"}, "0.8\n",
       "0,5000"},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.locale);
    if (!CProgramSandbox::HasLocale(run.locale)) continue;
    box.SetLocale(run.locale);
    const std::string pdf = box.File(std::string(run.locale) + ".PDF");
    RunScript(box,
              "open " + sample + "\nwindow\nclick 1428\nreportshown\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf +
                  "\nclose\n",
              std::string(run.locale) + ".out");
    const std::string text = Shell("pdftotext -layout '" + pdf + "' -");
    EXPECT_EQ(WordsOfTheLineWith(text, run.x[1]), run.x) << text;
    for (const std::string& y : run.y)
      EXPECT_EQ(WordsOfTheLineWith(text, " " + y + "\n"), std::vector<std::string>{y}) << text;
    EXPECT_EQ(text.find(run.notY), std::string::npos) << text;
    EXPECT_NE(text.find(run.mass), std::string::npos) << text;
  }
}

// A sample without collected data: its report is one page that says so.
TEST(HgPoroReportEndToEnd, SampleWithoutDataReportsWhyOnItsPage) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/empty.SMP";
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  {
    std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(sample), HRX_EDIT));
    ASSERT_TRUE(s && s->IsValid());
    s->GetJaxtilCollectedData()->IntrusionData.Clear();
    s->SetStatus(SAMPLE_STATUS_UNFINISHED);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  CFileManager::Destroy();
  const std::string screen = box.File("screen.txt");
  const std::string out =
      RunScript(box, "open " + sample + "\n" + TickAndSave({NHgReportList::kPrimaryGraph}) +
                         "window\nclick 1428\nreportshown\nreporttext " + screen + "\nclose\n",
                "empty.out");
  EXPECT_EQ(out.find("greyed:"), std::string::npos) << out;
  const std::string text = Slurp(screen);
  EXPECT_NE(text.find(zadtest::Text(19651)), std::string::npos) << text;
  EXPECT_EQ(text.find("Intrusion 1"), std::string::npos) << text;
}

// The user ticks two reports on the sample's Report Options page and saves;
// reopened, the page shows the ticks, and Report gives those two reports and
// no other, on screen and in the PDF.
TEST(HgPoroReportEndToEnd, ReportOptionsTicksAreSavedAndChooseTheReports) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/ticked.SMP";
  zadtest::SHgPoroSynthetic synthetic;
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  ASSERT_TRUE(zadtest::WriteHgPoroSyntheticSample(CFileSpec::FromNative(sample), synthetic));
  CFileManager::Destroy();

  const unsigned logGraph = NHgReportList::kGraph4, compress = NHgReportList::kMaterialCompressibility;
  const std::string logName = ListedName(logGraph), compressName = ListedName(compress),
                    primaryName = ListedName(NHgReportList::kPrimaryGraph);
  ASSERT_FALSE(logName.empty());
  const std::string screen = box.File("screen.txt"), pdf = box.File("report.PDF"), shot = box.File("options.png");
  const std::string out =
      RunScript(box,
                "open " + sample + "\n" + TickAndSave({logGraph, compress}) + "grab " + shot +
                    "\ncommand 1003\nopen " + sample + "\nview 1\ntab Report Options\nread 2233\nwindow\nclick 1428"
                    "\nreportshown\nreporttext " + screen + "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf +
                    "\nclose\n",
                "ticked.out");
  for (const char* bad : {"greyed:", "no control", "box:", "no document window", "not offered", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  // Reopened, the page shows the two ticks and no other.
  const size_t read = out.find("read: 2233");
  ASSERT_NE(read, std::string::npos) << out;
  const std::string listed = out.substr(read, out.find('\n', read) - read);
  EXPECT_NE(listed.find("[x] " + logName), std::string::npos) << listed;
  EXPECT_NE(listed.find("[x] " + compressName), std::string::npos) << listed;
  EXPECT_NE(listed.find("[ ] " + primaryName), std::string::npos) << listed;
  size_t ticks = 0;
  for (size_t at = listed.find("[x]"); at != std::string::npos; at = listed.find("[x]", at + 1)) ++ticks;
  EXPECT_EQ(2u, ticks) << listed;
  // One page each: the log-differential graph and the compressibility graph.
  EXPECT_NE(out.find("| pages: 2"), std::string::npos) << out;
  // The ticks are in the file.
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  InstallHgPoroReportRun();
  {
    std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(sample), HRX_READER));
    ASSERT_TRUE(s && s->IsValid());
    CHgReportListBase* list = s->GetReportOptions()->GetReportList();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(s->GetReportOptions()->HasStoredReportList());
    EXPECT_EQ(2u, list->CountSelected());
    EXPECT_TRUE(list->GetReport(logGraph)->GetEnabled());
    EXPECT_TRUE(list->GetReport(compress)->GetEnabled());
  }
  CJaxtilReportOptions::SetListFactory({});
  CFileManager::Destroy();
  const std::string text = Slurp(screen);
  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' -");
  for (const std::string& want : {logName, compressName, std::string("Synthetic alumina")}) {
    EXPECT_NE(text.find(want), std::string::npos) << "on screen: " << want << "\n" << text;
    EXPECT_NE(pdfText.find(want), std::string::npos) << "in the PDF: " << want << "\n" << pdfText;
  }
  EXPECT_EQ(pdfText.find(primaryName), std::string::npos) << pdfText;
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) {
    Shell("cp '" + shot + "' '" + std::string(keep) + "/hgporo-report-options.png'");
    Shell("pdftoppm -r 60 -png '" + pdf + "' '" + std::string(keep) + "/hgporo-ticked'");
  }
}

// File > Export of a sample: the export options ticked in their dialog
// (headings, set-up, reduced and raw data) give on screen the sample
// information with its material and penetrometer, the analysis conditions
// with their pressure table (the row of 40 psia, 14th counted from 1, the
// last low-pressure one), the report
// options, the analysis and the data table, whose pressures stand in the
// user's pressure unit that their headings name.
TEST(HgPoroReportEndToEnd, ExportedDataStandInTheUsersPressureUnit) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/exported.SMP";
  zadtest::SHgPoroSynthetic synthetic;
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  ASSERT_TRUE(zadtest::WriteHgPoroSyntheticSample(CFileSpec::FromNative(sample), synthetic));
  CFileManager::Destroy();
  // The user's pressure unit: another than psia.
  const int32_t before = UnitSelection_Pressure()->GetCurrent();
  for (int32_t choice = 0; choice < 40; ++choice) {
    UnitSelection_Pressure()->Select(choice);
    if (NHgPoro::JaxtilPressureFmt().units.ToDisplay(100.0) != 100.0) break;
  }
  const std::string unitName = UnitSelection_Pressure()->GetName().ToUtf8();
  const std::string unitLabel = UnitSelection_Pressure()->GetChoiceLabel().ToUtf8();
  char first[64];
  std::snprintf(first, sizeof first, "%.8f", NHgPoro::JaxtilPressureFmt().units.ToDisplay(synthetic.pressures[0]));
  // The headings wrap on screen: their unit stands on a line of its own.
  const std::string heading = "(" + NHgPoro::JaxtilPressureFmt().units.GetLabel().ToUtf8() + ")";
  UnitSelection_Pressure()->Select(before);
  plat::WriteFileAtomic(box.Ini(), "[private]\n" + unitName + "=" + unitLabel + "\n");
  const std::string screen = box.File("export.txt");
  const std::string out = RunScript(box,
                                    "answer \"" + sample + "\"\ncommand 1016\ncheck 125 on\ncheck 120 on\ncheck 122 on"
                                    "\ncheck 123 on\ncheck 121 on\ncheck 1360 on\npress 1\nreportshown\nreporttext " + screen +
                                        "\nclose\n",
                                    "export.out");
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  const std::string text = Slurp(screen);
  for (const std::string& want : {zadtest::Text(1898), zadtest::Text(1917), zadtest::Text(19537), heading,
                                  std::string(first), zadtest::Text(19171), zadtest::Text(1821), zadtest::Text(19105),
                                  zadtest::Text(19092), zadtest::Text(3091), std::string("0.5000"),
                                  std::string("6.0000"), zadtest::Text(1835), zadtest::Text(20121),
                                  zadtest::Text(20144), zadtest::Text(19127), zadtest::Text(19129),
                                  zadtest::Text(20231), zadtest::Text(20139), std::string("* 14")})
    EXPECT_NE(text.find(want), std::string::npos) << "on screen: " << want << "\n" << text << out;
  EXPECT_EQ(text.find("(psia)"), std::string::npos) << text;
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) Shell("cp '" + screen + "' '" + std::string(keep) + "/'");
}

// The Intrusion button of the Report Options page opens the intrusion
// options: the pressure range typed there limits the primary pore graph,
// is saved with the sample and shows in the report's header.
TEST(HgPoroReportEndToEnd, TheIntrusionOptionsLimitThePoreGraphsData) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/limited.SMP";
  zadtest::SHgPoroSynthetic synthetic;
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  ASSERT_TRUE(zadtest::WriteHgPoroSyntheticSample(CFileSpec::FromNative(sample), synthetic));
  CFileManager::Destroy();
  const std::string screen = box.File("limited.txt"), shot = box.File("intrusion.png");
  const std::string out = RunScript(
      box,
      "open " + sample + "\n" + TickAndSave({NHgReportList::kPrimaryGraph}) + "press 539\ncheck 3181 on\n"
      "type 3162 1000\npress 104\ngrab " + shot + "\npress 2\ncommand 1002\ncommand 1003\nopen " + sample +
      "\nwindow\nclick 1428\nreportshown\nreporttext " + screen + "\nclose\n",
      "limited.out");
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  const std::string text = Slurp(screen);
  EXPECT_NE(text.find("0.10 to 1000.00"), std::string::npos) << text << out;
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  InstallHgPoroReportRun();
  {
    std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(sample), HRX_READER));
    ASSERT_TRUE(s && s->IsValid());
    auto* list = dynamic_cast<CHgReportList*>(s->GetReportOptions()->GetReportList());
    ASSERT_NE(list, nullptr);
    EXPECT_DOUBLE_EQ(1000.0, list->GetPrimaryGraph()->GetPressureRange().second.GetValue());
    EXPECT_TRUE(s->GetReportOptions()->ReportParams.KeepNonMonotonicVolumes);
  }
  CJaxtilReportOptions::SetListFactory({});
  CFileManager::Destroy();
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) Shell("cp '" + shot + "' '" + std::string(keep) + "/'");
}

namespace {

// The tick labels of a PDF page's axis: the numbers of the line above the
// axis title, left to right.
std::vector<double> TickLabelsAbove(const std::string& pageText, const std::string& axisTitle) {
  std::vector<std::string> lines;
  for (size_t at = 0, next; at < pageText.size(); at = next + 1) {
    next = pageText.find('\n', at);
    if (next == std::string::npos) next = pageText.size();
    lines.push_back(pageText.substr(at, next - at));
  }
  std::vector<double> out;
  size_t title = 0;
  while (title < lines.size() && lines[title].find(axisTitle) == std::string::npos) ++title;
  size_t above = title;
  while (above > 0 && lines[above - 1].find_first_not_of(' ') == std::string::npos) --above;
  if (title == lines.size() || above == 0) return out;
  std::string digits;
  for (char c : lines[above - 1] + " ") {
    if ((c >= '0' && c <= '9') || c == '.') {
      digits += c;
    } else if (c != ',' || digits.empty()) {
      if (!digits.empty()) out.push_back(std::atof(digits.c_str()));
      digits.clear();
    }
  }
  return out;
}

}  // namespace

// The Mayer-Stowe, pore-structure and material-compressibility pages as a
// lab reads them: each result with its unit, each axis named for what it
// shows, particle sizes falling to the right as on the pore graphs and
// pressures over decades.
TEST(HgPoroReportEndToEnd, TheMaterialPagesNameTheirAxesAndUnits) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/alumina.SMP";
  zadtest::SHgPoroSynthetic synthetic;
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  ASSERT_TRUE(zadtest::WriteHgPoroSyntheticSample(CFileSpec::FromNative(sample), synthetic));
  CFileManager::Destroy();

  const std::string screen = box.File("screen.txt"), pdf = box.File("material.PDF");
  const std::string out = RunScript(
      box,
      "open " + sample + "\n" +
          TickAndSave({NHgReportList::kMayerStowe, NHgReportList::kPoreStructure,
                       NHgReportList::kMaterialCompressibility}) +
          "window\nclick 1428\nreportshown\nreporttext " + screen + "\nanswer " + pdf + "\nreportbutton 100\nwait " +
          pdf + "\nclose\n",
      "material.out");
  for (const char* bad : {"greyed:", "no control", "box:", "no document window", "not offered", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  const std::string text = Slurp(screen);
  const std::string pressure = CStr(19295u).ToUtf8() + " (psia)";
  // The compressibility coefficients and the residual in their units.
  for (const std::string& row : {CStr(19893u).ToUtf8(), CStr(19894u).ToUtf8(), CStr(19895u).ToUtf8()}) {
    const size_t at = text.find(row);
    ASSERT_NE(at, std::string::npos) << row << "\n" << text;
    const std::string line = text.substr(at, text.find('\n', at) - at);
    const char* unit = row == CStr(19893u).ToUtf8() ? "1/psia" : row == CStr(19894u).ToUtf8() ? "1/psia\u00B2" : "mL/g";
    EXPECT_NE(line.find(unit), std::string::npos) << line;
  }
  // Mayer-Stowe: particle diameters against the unfilled void in percent.
  EXPECT_NE(text.find(CStr(19941u).ToUtf8() + " (\u00C5)\t" + CStr(19341u).ToUtf8() + " (%)"), std::string::npos) << text;
  // Pore structure: the title says what is drawn, the percent axis its unit.
  const std::string percent = CStr(20029u).ToUtf8() + " " + CStr(20031u).ToUtf8();
  EXPECT_NE(text.find("\n" + CStr(20040u).ToUtf8() + " " + CStr(20021u).ToUtf8() + "\n"), std::string::npos) << text;
  EXPECT_EQ(CStr(20040u).ToUtf8() + " " + CStr(20021u).ToUtf8(), percent);
  EXPECT_NE(text.find(pressure + "\t" + percent + " (%)"), std::string::npos) << text;

  // On paper: the particle axis runs from large to small sizes, the
  // pressure axis over decades.
  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' -");
  std::vector<std::string> pages;
  for (size_t at = 0, next; at < pdfText.size(); at = next + 1) {
    next = pdfText.find('\f', at);
    if (next == std::string::npos) next = pdfText.size();
    pages.push_back(pdfText.substr(at, next - at));
  }
  bool particles = false, structure = false;
  for (const std::string& page : pages) {
    if (page.find(CStr(20037u).ToUtf8()) != std::string::npos) {
      const std::vector<double> ticks = TickLabelsAbove(page, CStr(19941u).ToUtf8() + " (");
      ASSERT_GE(ticks.size(), 2u) << page;
      for (size_t i = 1; i < ticks.size(); ++i) EXPECT_GT(ticks[i - 1], ticks[i]) << page;
      particles = true;
    }
    if (page.find(percent + " (%)") != std::string::npos || page.find(CStr(20040u).ToUtf8() + " " + CStr(20021u).ToUtf8()) != std::string::npos) {
      const std::vector<double> ticks = TickLabelsAbove(page, pressure);
      if (ticks.size() < 2) continue;  // the results page before the graph
      for (size_t i = 1; i < ticks.size(); ++i) EXPECT_GE(ticks[i] / std::max(ticks[i - 1], 1e-9), 10.0) << page;
      structure = true;
    }
  }
  EXPECT_TRUE(particles) << pdfText;
  EXPECT_TRUE(structure) << pdfText;
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) Shell("cp '" + pdf + "' '" + std::string(keep) + "/'");
}

// A report's options edited in their window beside the sample: the
// sample's Save writes them, and the saved sample closes without asking
// again; reopened, the table still takes its rows from the list.
TEST(HgPoroReportEndToEnd, OptionsEditedInTheirWindowAreSavedAndTheSampleClosesWithoutAsking) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/listed.SMP";
  zadtest::SHgPoroSynthetic synthetic;
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  ASSERT_TRUE(zadtest::WriteHgPoroSyntheticSample(CFileSpec::FromNative(sample), synthetic));
  CFileManager::Destroy();
  const std::string table = ListedName(NHgReportList::kTable);
  // The table's rows at the tabular list (102) of pressures (101) that the
  // list window (103) edits; the list window closed, the table's left open
  // while the sample is saved and closed.
  const std::string out = RunScript(box,
                                    "open " + sample + "\nview 1\ntab Report Options\ncheck 2233 " + table +
                                        " on\nchoose 2233 " + table + "\npress 2234\npress 102\npress 103\npress 101"
                                        "\ncell 110 0 0 250\npress 1422\nwindow\ncommand 1002\nwindow\ncommand 1003\nwindow\nclose\n",
                                    "listed.out");
  for (const char* bad : {"greyed:", "no control", "box:", "not offered", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  const auto windows = zadtest::LinesStarting(out, "window: ");
  ASSERT_EQ(windows.size(), 3u) << out;
  // The list window closed, the table's window beneath it is in front and
  // stays there; the sample's Save and Close act from it, and the sample
  // closes without a question (no box above): nothing was left unsaved.
  EXPECT_EQ(windows[0].rfind("window: " + table + " |", 0), 0u) << windows[0];
  EXPECT_EQ(windows[1].rfind("window: " + table + " |", 0), 0u) << windows[1];
  EXPECT_EQ(windows[2], "window: no document window") << out;

  const std::string screen = box.File("table.txt");
  const std::string again = RunScript(box, "open " + sample + "\nwindow\nclick 1428\nreportshown\nreporttext " + screen +
                                               "\nclose\n",
                                      "again.out");
  EXPECT_EQ(again.find("box:"), std::string::npos) << again;
  const std::string text = Slurp(screen);
  EXPECT_NE(text.find("250.00"), std::string::npos) << text;

  // With the options window in front, File > Save saves the sample it
  // belongs to: the sample then closes without a question.
  const std::string inFront = RunScript(box,
                                        "open " + sample + "\nview 1\ntab Report Options\nchoose 2233 " + table +
                                            "\npress 2234\npress 101\ncommand 1002\ncommand 1003\nwindow\nclose\n",
                                        "front.out");
  for (const char* bad : {"greyed:", "no control", "box:", "not offered", "failed "})
    EXPECT_EQ(inFront.find(bad), std::string::npos) << bad << "\n" << inFront;
  EXPECT_NE(inFront.find("window: no document window"), std::string::npos) << inFront;
}

// Values the physics does not allow are said on the page: a run that took
// more mercury than the stem holds, and a bed porosity outside the
// packings the Mayer-Stowe factors know, which the computation replaces
// by the nearer end of that range.
TEST(HgPoroReportEndToEnd, StemOverfilledAndClampedBedPorosityAreSaidOnThePage) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/dense.SMP";
  zadtest::SHgPoroSynthetic synthetic;
  // 0.04 mL intruded into a stem of 0.036 mL; bulk 0.5 g/mL and skeletal
  // 0.5 / (1 - 0.04) g/mL: a bed porosity of 4 %.
  synthetic.vt = 0.08;
  synthetic.stemVolume = 0.036;
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  ASSERT_TRUE(zadtest::WriteHgPoroSyntheticSample(CFileSpec::FromNative(sample), synthetic));
  CFileManager::Destroy();

  const std::string screen = box.File("screen.txt"), pdf = box.File("dense.PDF");
  const std::string out = RunScript(box,
                                    "open " + sample + "\n" +
                                        TickAndSave({NHgReportList::kPrimaryGraph, NHgReportList::kMayerStowe}) +
                                        "window\nclick 1428\nreportshown\nreporttext " + screen + "\nanswer " + pdf +
                                        "\nreportbutton 100\nwait " + pdf + "\nclose\n",
                                    "dense.out");
  for (const char* bad : {"greyed:", "no control", "box:", "no document window", "not offered", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  const std::string text = Slurp(screen);
  const std::string pdfText = Shell("pdftotext '" + pdf + "' -");
  auto flat = [](std::string t) {
    std::string o;
    for (char c : t) {
      if (c == '\n' || c == '\t') c = ' ';
      if (c == ' ' && !o.empty() && o.back() == ' ') continue;
      o += c;
    }
    return o;
  };
  // 0.04 / 0.036: 111 % of the stem.
  for (const std::string& want : {std::string("111"), std::string("more than the stem holds"),
                                  std::string("Pen+Sample+Hg:"),
                                  std::string("The bed porosity of the densities, 4.0000 %"),
                                  std::string("25.9500 % is used")}) {
    EXPECT_NE(flat(text).find(want), std::string::npos) << "on screen: " << want << "\n" << text;
    EXPECT_NE(flat(pdfText).find(want), std::string::npos) << "in the PDF: " << want << "\n" << pdfText;
  }
  // The date of the report carries its century, in the "C" locale too,
  // whose own date form has two digits of the year.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string year = std::to_string(1900 + local.tm_year);
  const size_t reported = text.find(CStr(19634u).ToUtf8());
  ASSERT_NE(reported, std::string::npos) << text;
  const std::string line = text.substr(reported, text.find('\n', reported) - reported);
  EXPECT_NE(line.find(year), std::string::npos) << line;
}

// Take Over reads another sample into the one in front: its file dialog
// says so, rather than "Open Sample", which opens a document of its own.
TEST(HgPoroReportEndToEnd, TakeOverAsksForTheSampleToTakeOverFrom) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/new.SMP", source = box.Data() + "/source.SMP";
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  zadtest::SHgPoroSynthetic target, from;
  target.status = SAMPLE_STATUS_NEW;
  from.description = CStr(u"Source alumina");
  ASSERT_TRUE(zadtest::WriteHgPoroSyntheticSample(CFileSpec::FromNative(sample), target));
  ASSERT_TRUE(zadtest::WriteHgPoroSyntheticSample(CFileSpec::FromNative(source), from));
  CFileManager::Destroy();
  const std::string out = RunScript(box,
                                    "open " + sample + "\nwindow\nread 1103\nanswer " + source +
                                        "\nclick 1200\nread 1012\nreply no\nclose\n",
                                    "take.out");
  for (const char* bad : {"greyed:", "no control", "no document window"})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  // (The first "Open Sample" is the one that opened the sample.)
  const size_t clicked = out.find("step: click 1200");
  ASSERT_NE(clicked, std::string::npos) << out;
  EXPECT_EQ(out.find("dialog: ", clicked), out.find("dialog: " + CStr(1617u).ToUtf8() + " |", clicked)) << out;
  EXPECT_NE(out.find("Source alumina"), std::string::npos) << out;
  // The file list dates its files with the century.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  EXPECT_NE(out.find("row: source.SMP | Zadoravo Hg Porosimetry | Unfinished | " +
                     std::string(local.tm_mon + 1 < 10 ? "0" : "") + std::to_string(local.tm_mon + 1) + "/" +
                     std::string(local.tm_mday < 10 ? "0" : "") + std::to_string(local.tm_mday) + "/" +
                     std::to_string(1900 + local.tm_year) + " "),
            std::string::npos)
      << out;
  // The sample's assembly mass is named for what is weighed: the
  // penetrometer with the sample and the mercury, not the empty
  // penetrometer, whose mass the Penetrometer window calls its own.
  EXPECT_NE(out.find("| text: Pen.+sample+Hg mass:"), std::string::npos) << out;
}

// The header's end times: a time the sample never had (entered data, the
// high-pressure run not yet made) leaves its row out on screen, in the PDF
// and in the text export, while a recorded time and the sample mass print.
TEST(HgPoroReportEndToEnd, HeaderRowsOfTimesNeverRecordedAreLeftOut) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const struct {
    const char* name;
    uint16_t status;
    bool low, high;
  } cases[] = {{"entered", SAMPLE_STATUS_ENTERED, false, false}, {"lowdone", 16, true, false}, {"highdone", 32, true, true}};
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  for (const auto& c : cases) {
    const CFileSpec path = CFileSpec::FromNative(box.Data() + "/" + c.name + ".SMP");
    zadtest::SHgPoroSynthetic synthetic;
    synthetic.status = c.status;
    ASSERT_TRUE(zadtest::WriteHgPoroSyntheticSample(path, synthetic));
    std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(path, HRX_EDIT));
    ASSERT_TRUE(s && s->IsValid());
    // The analyzer's end times: 14 Nov 2023, the second an hour later.
    s->GetJaxtilCollectedData()->LowPressureEnd = CReportDateTime::FromTime(1699956000);
    s->GetJaxtilCollectedData()->HighPressureEnd = CReportDateTime::FromTime(1699959600);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  CFileManager::Destroy();

  std::string script;
  for (const auto& c : cases) {
    const std::string stem = box.File(c.name);
    script += "open " + box.Data() + "/" + c.name + ".SMP\n" + TickAndSave({NHgReportList::kPrimaryGraph}) +
              "window\nclick 1428\nreportshown\nreporttext " + stem + ".screen\nanswer " + stem +
              ".PDF\nreportbutton 100\nwait " + stem + ".PDF\nanswer " + stem + ".TXT\nreportbutton 103\nwait " +
              stem + ".TXT\n";
  }
  const std::string out = RunScript(box, script + "close\n", "header.out");
  for (const char* bad : {"greyed:", "no control", "box:", "no document window", "not offered", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string stem = box.File(c.name);
    const std::string forms[][2] = {{"on screen", Slurp(stem + ".screen")},
                                    {"in the PDF", Shell("pdftotext -layout '" + stem + ".PDF' -")},
                                    {"in the text", TextExport(Slurp(stem + ".TXT"))}};
    for (const auto& [where, text] : forms) {
      SCOPED_TRACE(where);
      ASSERT_NE(text.find("Sample Mass:"), std::string::npos) << text;
      EXPECT_NE(text.find("0.5000 g"), std::string::npos) << text;
      EXPECT_EQ(text.find("Low Pressure End:") != std::string::npos, c.low) << text;
      EXPECT_EQ(text.find("High Pressure End:") != std::string::npos, c.high) << text;
      // A recorded time prints with its year.
      if (c.low) { EXPECT_NE(text.find("2023"), std::string::npos) << text; }
    }
  }
}

// A report open while the intrusion volumes go from µL to mL: the header's
// penetrometer volume (6 mL = 6000 µL by hand) follows on screen and in the
// PDF and spreadsheet written afterwards, and the table over a typed
// pressure list that does not cover the data is titled with a note on it,
// not as a failure.
TEST(HgPoroReportEndToEnd, AnOpenReportsPenetrometerVolumeFollowsTheUnitAndAListTableIsNoFailure) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/pen.SMP";
  zadtest::SHgPoroSynthetic synthetic;
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  ASSERT_TRUE(zadtest::WriteHgPoroSyntheticSample(CFileSpec::FromNative(sample), synthetic));
  CFileManager::Destroy();
  const std::string table = ListedName(NHgReportList::kTable);
  const std::string before = box.File("before.txt"), after = box.File("after.txt"), pdf = box.File("pen.PDF"),
                    xls = box.File("pen.XLS");
  const std::string out = RunScript(
      box,
      "open " + sample + "\nview 1\ntab Report Options\ncheck 2233 " + table + " on\nchoose 2233 " + table +
          "\npress 2234\npress 102\npress 103\npress 101\ncell 110 0 0 250\npress 1422\nwindow\ncommand 1002\n"
          "command 1003\nopen " + sample + "\nwindow\ncommand 1100\nunitdialog check 128 on\nunitdialog press 1\nclick 1428\nreportshown\n"
          "reporttext " + before + "\ncommand 1100\nunitdialog check 127 on\nunitdialog press 1\nreporttext " + after +
          "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nanswer " + xls + "\nreportbutton 101\nwait " + xls +
          "\nclose\n",
      "pen.out");
  for (const char* bad : {"greyed:", "no control", "box:", "not offered", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  auto lineWith = [](const std::string& text, const std::string& label) {
    const size_t at = text.find(label);
    // Up to the next pair of the header row.
    const size_t end = std::min(text.find('\n', at), text.find("Pen. Constant", at));
    return at == std::string::npos ? std::string() : text.substr(at, end - at);
  };
  EXPECT_NE(lineWith(Slurp(before), "Pen. Volume:").find("6000.0 \u00B5L"), std::string::npos) << Slurp(before);
  const std::string cells = Shell(
      "/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
      "for s in b.sheets():\n  for r in range(s.nrows):\n    print('\\t'.join(str(c.value) for c in s.row(r) if c.value != ''))\" '" +
      xls + "'");
  for (const auto& [name, text] : {std::pair<std::string, std::string>{"screen", Slurp(after)},
                                   {"pdf", Shell("pdftotext -layout '" + pdf + "' -")},
                                   {"spreadsheet", cells}}) {
    SCOPED_TRACE(name);
    const std::string line = lineWith(text, "Pen. Volume:");
    ASSERT_FALSE(line.empty()) << text;
    // On the page a text; in the spreadsheet the number with its unit in the cell beside it.
    EXPECT_NE(line.find(name == "spreadsheet" ? "6.0\tmL" : "6.0000 mL"), std::string::npos) << line;
    EXPECT_EQ(line.find("\u00B5L"), std::string::npos) << line;
    EXPECT_EQ(text.find("Failed"), std::string::npos) << text;
    EXPECT_NE(text.find(zadtest::Text(19450) + ": Note"), std::string::npos) << text;
  }
}
