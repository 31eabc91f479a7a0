// The BJH and Dollimore-Heal desorption reports of an imported MCM-41
// isotherm in the real program, with their default settings (Harkins-Jura
// thickness, Kelvin factor 9.53 A for nitrogen, correction 2, relative
// pressures 0.1-0.995): the sample is written with both reports ticked, the
// tabular page with columns 11, 1, 2, 3, 6, 7 and the six plots selected,
// opened, its Report button pressed, and the report leaves the program as
// text, PDF, spreadsheet and XML.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/FormatText.h"
#include "core/Log.h"
#include "core/UnitTypes.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "gasads/reports/BJHReportType.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

constexpr uint16_t kBjhDesorption = 107, kDhDesorption = 121;

// Writes the sample as the program's records write it, outside the program.
using FSettings = std::function<void(CBJHBaseReportType&)>;

bool WriteMcmSample(const std::string& folder, const std::string& path, const FSettings& settings = {}) {
  ResetLogFrontEndForTests();
  auto shell = std::make_shared<CDataShell>();
  shell->dataDir = CFileSpec::FromNative(folder + "/");
  shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
  InstallDocumentShell(shell);
  auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  bool ok = RegisterGasAdsReportTypes(*files, GasAdsReportRows(), CFileSpec::FromNative(folder + "/start.SMP"));
  InstallGasAdsRecords();
  InstallGasAdsReportOptions();
  CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
  if (ok) {
    std::unique_ptr<CGasAdsSample> s(
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(path), HRX_EDIT)));
    ok = s && s->IsValid();
    if (ok) {
      s->SetStatus(1);
      auto* info = dynamic_cast<CSampleInformationBase*>(s->GetSampleInfo());
      auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
      auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
      ok = info && data && options;
      if (ok) {
        info->SetDescription(CStr(u"MCM-41"));
        std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
        std::string line, text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g), branch\n";
        std::getline(csv, line);
        while (std::getline(csv, line)) text += line + "\n";
        std::istringstream in(text);
        CLogQuietScope quiet;
        ok = data->ImportTextIsotherm(in, nullptr) == 67;
        for (uint16_t id : {kBjhDesorption, kDhDesorption}) {
          auto* r = dynamic_cast<CBJHBaseReportType*>(options->GetReportList()->FindById(id));
          ok = ok && r;
          if (!r) continue;
          options->SelectReport(id);
          // The defaults, then the tabular page and the six plots.
          r->Reset();
          for (int i = kBJHTabular; i <= kBJHAreaLogDeriv; ++i) r->reportFlags[static_cast<size_t>(i)] = 1;
          r->columns.kinds = {kBJHColWidthRange, kBJHColAverageWidth, kBJHColIncVolume,
                              kBJHColCumVolume,  kBJHColIncArea,      kBJHColCumArea};
          if (settings) settings(*r);
        }
        ok = ok && s->SaveAs(CFileSpec()) != 0;
      }
    }
  }
  ResetGasAdsRecordFactories();
  files.reset();
  g_pFileSubsystem = nullptr;
  CFileManager::Destroy();
  InstallDocumentShell(nullptr);
  ResetLogFrontEndForTests();
  ResetSubsetOptionsForTests();
  return ok;
}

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

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

struct SCurve {
  std::string xTitle;
  std::vector<double> x, y;
};

// The curves of every graph titled `title` in the report text: the curve
// title line, the axis titles line, then "x<TAB>y" lines.
std::vector<SCurve> CurvesOf(const std::string& text, const std::string& title) {
  std::vector<SCurve> out;
  const std::vector<std::string> lines = Lines(text);
  for (size_t i = 0; i + 3 < lines.size(); ++i) {
    if (lines[i] != title) continue;
    // Title, subtitle, a blank line, then the first curve.
    size_t k = i + 3;
    if (k + 1 >= lines.size()) continue;
    SCurve c;
    c.xTitle = lines[k + 1].substr(0, lines[k + 1].find('\t'));
    for (k += 2; k < lines.size(); ++k) {
      const std::string& l = lines[k];
      const size_t tab = l.find('\t');
      if (tab == std::string::npos) break;
      char* end = nullptr;
      const double x = std::strtod(l.c_str(), &end);
      if (end == l.c_str()) break;
      c.x.push_back(x);
      c.y.push_back(std::strtod(l.c_str() + tab + 1, nullptr));
    }
    if (!c.x.empty()) out.push_back(std::move(c));
  }
  return out;
}

// The title of a BJH (method 5240, long name 5242) or Dollimore-Heal (7839,
// 7841) desorption graph of page kind 1..6, as the current units word it.
std::string GraphTitle(bool bjh, int kind) {
  static const unsigned ids[] = {5433, 5434, 5435, 5436, 5437, 5440};
  const std::wstring method = CStr(bjh ? 5240u : 7839u).ToWide(), longName = CStr(bjh ? 5242u : 7841u).ToWide();
  const std::wstring third = kind == 1 || kind == 4 ? CStr(5448u).ToWide() : UT_BJHPoreDim().GetLabel().ToWide();
  return FormatTextWith(CStr(ids[kind - 1]), method, longName, third).ToUtf8();
}

std::string Tabular(bool bjh) {
  return FormatTextWith(CStr(5432u), CStr(bjh ? 5240u : 7839u).ToWide(), CStr(bjh ? 5242u : 7841u).ToWide()).ToUtf8();
}

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// The peak of a sampled distribution: the vertex of the parabola in log(w)
// through the largest point and its two neighbours. On MCM-41 the
// condensation step falls on an interval boundary, so two intervals hold
// nearly the same volume and the largest point alone sits half an interval
// off the peak.
double PeakWidth(const SCurve& c) {
  size_t best = 0;
  for (size_t i = 1; i < c.y.size(); ++i)
    if (c.y[i] > c.y[best]) best = i;
  if (best == 0 || best + 1 >= c.y.size()) return c.x[best];
  const double x0 = std::log(c.x[best - 1]), x1 = std::log(c.x[best]), x2 = std::log(c.x[best + 1]);
  const double y0 = c.y[best - 1], y1 = c.y[best], y2 = c.y[best + 1];
  const double d = (x0 - x1) * (x0 - x2) * (x1 - x2);
  const double a = (x2 * (y1 - y0) + x1 * (y0 - y2) + x0 * (y2 - y1)) / d;
  const double b = (x2 * x2 * (y0 - y1) + x1 * x1 * (y2 - y0) + x0 * x0 * (y1 - y2)) / d;
  return a < 0 ? std::exp(-b / (2 * a)) : c.x[best];
}

TEST(GasAdsBjhEndToEnd, McmFortyOneBjhAndDhDesorptionInEveryFileKind) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string sample = data + "/mcm41.SMP";
  ASSERT_TRUE(WriteMcmSample(data, sample));
  const std::string pdf = box.File("mcm41.PDF"), xls = box.File("mcm41.XLS");
  const std::string shown = box.File("shown.txt"), out = box.File("files.out");
  // The report window's PDF (100) and spreadsheet (101) buttons.
  const std::string script = "open " + sample + "\nclick 1428\nreporttext " + shown + "\n" +  //
                             "answer " + pdf + "\nreportbutton 100\nwait " + pdf + "\n" +       //
                             "answer " + xls + "\nreportbutton 101\nwait " + xls + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string report = Slurp(shown);
  ASSERT_FALSE(report.empty()) << Slurp(out);
  // Neither calculation failed.
  for (unsigned method : {5240u, 7839u})
    EXPECT_FALSE(Has(report, FormatTextWith(CStr(5535u), CStr(method).ToWide()).ToUtf8())) << report;

  // Both reports draw the dV/dlog(w) plot, and both peak at 3.2 nm (5 %).
  for (bool bjh : {true, false}) {
    const std::vector<SCurve> logDeriv = CurvesOf(report, GraphTitle(bjh, 3));
    ASSERT_EQ(logDeriv.size(), 1u) << GraphTitle(bjh, 3) << "\n" << report;
    const SCurve& c = logDeriv[0];
    const double toNm = c.xTitle.find("nm") != std::string::npos ? 1.0 : 0.1;
    EXPECT_NEAR(PeakWidth(c) * toNm, 3.2, 0.16) << c.xTitle;
    // Six plots per report.
    for (int kind = 1; kind <= 6; ++kind) EXPECT_EQ(CurvesOf(report, GraphTitle(bjh, kind)).size(), 1u) << kind;
  }

  // The tabular page's interval rows ("upper - lower" width ranges, then
  // the average width) reach the PDF as the screen shows them. The page's
  // range column is narrow, so the lower limit may wrap below its row.
  struct SRange {
    std::string upper, lower, average;
  };
  std::vector<SRange> ranges;
  for (const std::string& l : Lines(report)) {
    std::istringstream in(l);
    SRange r;
    std::string dash;
    if (!(in >> r.upper >> dash >> r.lower >> r.average) || dash != "-") continue;
    if (!std::isdigit(static_cast<unsigned char>(r.upper[0])) || !std::isdigit(static_cast<unsigned char>(r.lower[0])))
      continue;
    ranges.push_back(r);
  }
  ASSERT_GE(ranges.size(), 10u) << report;
  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
  for (size_t i : {size_t{0}, ranges.size() / 2, ranges.size() - 1}) {
    const SRange& r = ranges[i];
    const size_t at = pdfText.find(r.upper + " -");
    ASSERT_NE(at, std::string::npos) << r.upper << "\n" << pdfText.substr(0, 3000);
    const std::string row = pdfText.substr(at, 400);
    EXPECT_NE(row.find(r.average), std::string::npos) << row;
    EXPECT_NE(row.find(r.lower), std::string::npos) << row;
  }

  // The dV/dlog(w) page as a picture: it has to have something drawn on it.
  int page = 0;
  const int pages = std::atoi(Shell("pdfinfo '" + pdf + "' | sed -n 's/^Pages: *//p'").c_str());
  for (int p = 1; p <= pages && page == 0; ++p) {
    const std::string t = Shell("pdftotext -f " + std::to_string(p) + " -l " + std::to_string(p) + " '" + pdf + "' -");
    if (t.find("dV/dlog") != std::string::npos) page = p;
  }
  ASSERT_GT(page, 0) << pdfText.substr(0, 2000);
  const std::string png = box.File("logderiv");
  Shell("pdftoppm -r 60 -png -singlefile -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf +
        "' '" + png + "'");
  const std::string picture = Slurp(png + ".png");
  EXPECT_GT(picture.size(), 2000u);
  if (const char* keep = std::getenv("ZAD_KEEP_PICTURES"))
    std::ofstream(std::string(keep) + "/bjh_dvdlogw.png", std::ios::binary) << picture;

  // The spreadsheet: the tabular rows hold the average width, the volumes
  // and the areas as numbers, the width range beside them.
  const std::string rows = Shell(
      "/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\nn = 0\n"
      "for s in b.sheets():\n  for r in range(s.nrows):\n    row = s.row(r)\n"
      "    for c in range(len(row) - 5):\n"
      "      six = row[c:c + 6]\n"
      "      if six[0].ctype == 1 and ' - ' in six[0].value and all(x.ctype == 2 for x in six[1:]):\n"
      "        n += 1\n        break\nprint(n)\" '" + xls + "' 2>&1");
  EXPECT_GE(std::atoi(rows.c_str()), static_cast<int>(ranges.size())) << rows;
}

// The same reports as XML through the user's report destination (a file of
// the XML kind, so it goes beside the sample): well formed, with both
// dV/dlog(w) plots in it.
TEST(GasAdsBjhEndToEnd, McmFortyOneBjhAndDhAsXml) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string sample = data + "/mcm41.SMP";
  ASSERT_TRUE(WriteMcmSample(data, sample));
  plat::WriteFileAtomic(box.Ini(), "[private]\nReportDestination=2\nReportFileType=2\n");
  const std::string xml = data + "/mcm41.XML", out = box.File("xml.out");
  const std::string script = "answer \"" + sample + "\"\nanswer ok\ncommand 1018\nwait " + xml + "\nclose\n";  // through the batch report run
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string text = Slurp(xml);
  ASSERT_FALSE(text.empty()) << Slurp(out);
  EXPECT_EQ(Shell("xmllint --noout '" + xml + "' 2>&1; echo rc=$?"), "rc=0\n");
  for (bool bjh : {true, false}) EXPECT_TRUE(Has(text, GraphTitle(bjh, 3))) << GraphTitle(bjh, 3);
}

// Where a run's files go when ZAD_KEEP_PICTURES names a folder, to be looked at.
void Keep(const std::string& file, const std::string& name) {
  if (const char* keep = std::getenv("ZAD_KEEP_PICTURES")) Shell("cp '" + file + "' '" + std::string(keep) + "/" + name + "'");
}

// The text isotherm of the import (pressure and quantity per line, no branch
// column: the program tells the branches apart itself).
std::string McmTextIsotherm() {
  std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
  std::string line, text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g)\n";
  std::getline(csv, line);
  while (std::getline(csv, line)) text += line.substr(0, line.rfind(',')) + "\n";
  return text;
}

// An isotherm imported through File > Import, its BJH and Dollimore-Heal
// desorption reports ticked on the Report Options page as they come (no
// output chosen by hand), saved, Report: both reports have their pages in
// the PDF and in the report window, with the distribution's peak at 3.2 nm.
TEST(GasAdsBjhEndToEnd, ImportedIsothermTickedReportsReachThePdf) {
  CProgramSandbox box;
  const std::string data = box.Data(), src = box.File("src");
  plat::MakeDirs(data);
  plat::MakeDirs(src);
  plat::WriteFileAtomic(src + "/MCM-41.txt", McmTextIsotherm());
  const std::string sample = data + "/MCM-41.SMP";
  const std::string import = box.File("import.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("answer \"" + src + "/MCM-41.txt\"\ncommand 1017\nclose\n", import), 120), 0)
      << Slurp(import);
  ASSERT_FALSE(Slurp(sample).empty()) << Slurp(import);

  const std::string pdf = box.File("imported.PDF"), shown = box.File("imported.txt"), out = box.File("report.out");
  const std::string script = "open " + sample + "\nview 1\ntab Report Options\ncheck 1221 BJH Desorption on" +
                             "\ncheck 1221 Dollimore-Heal Desorption on\nread 1221\nclick 1428\nreporttext " + shown +
                             "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nreply no\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 120), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  EXPECT_TRUE(Has(run, "[x] BJH Desorption") && Has(run, "[x] Dollimore-Heal Desorption")) << run;
  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
  Keep(pdf, "bjh_imported.pdf");
  for (const std::string& name : {CStr(5219u).ToUtf8(), CStr(7837u).ToUtf8()})
    EXPECT_FALSE(Has(pdfText, "\"" + name + "\" produced")) << name << "\n" << pdfText.substr(0, 3000);
  for (bool bjh : {true, false}) {
    EXPECT_TRUE(Has(pdfText, Tabular(bjh))) << Tabular(bjh) << "\n" << pdfText.substr(0, 3000);
    const std::vector<SCurve> logDeriv = CurvesOf(Slurp(shown), GraphTitle(bjh, 3));
    ASSERT_EQ(logDeriv.size(), 1u) << GraphTitle(bjh, 3) << "\n" << Slurp(shown).substr(0, 3000);
    const double toNm = logDeriv[0].xTitle.find("nm") != std::string::npos ? 1.0 : 0.1;
    EXPECT_NEAR(PeakWidth(logDeriv[0]) * toNm, 3.2, 0.16) << logDeriv[0].xTitle;
  }
}

// An imported isotherm saved with its BJH report; Dollimore-Heal ticked as
// well and not saved. The report of the open sample already holds what is
// ticked, so Report asks nothing and the window holds both reports; saved
// on closing, the file reports both as well.
TEST(GasAdsBjhEndToEnd, ReportTickedButNotSavedBesidesASavedOneHoldsBoth) {
  CProgramSandbox box;
  const std::string data = box.Data(), src = box.File("src");
  plat::MakeDirs(data);
  plat::MakeDirs(src);
  plat::WriteFileAtomic(src + "/MCM-41.txt", McmTextIsotherm());
  const std::string sample = data + "/MCM-41.SMP";
  auto run = [&box](const std::string& script, const std::string& name) {
    const std::string out = box.File(name);
    EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 120), 0) << Slurp(out) << Slurp(out + ".err");
    return Slurp(out);
  };
  run("answer \"" + src + "/MCM-41.txt\"\ncommand 1017\nclose\n", "import.out");
  run("open " + sample + "\nview 1\ntab Report Options\ncheck 1221 BJH Desorption on\ncommand 1002\nclose\n", "saved.out");
  const std::string shown = box.File("ticked.txt"), again = box.File("again.txt");
  const std::string said = run("open " + sample + "\nview 1\ntab Report Options\ncheck 1221 Dollimore-Heal Desorption on" +
                                   "\nclick 1428\nreportshown\nreporttext " + shown + "\nclose\nreply yes\n",
                               "ticked.out");
  const std::vector<std::string> boxes = zadtest::LinesStarting(said, "box: ");
  ASSERT_EQ(boxes.size(), 1u) << said;
  EXPECT_TRUE(Has(boxes[0], "Save the changes?")) << said;
  const std::string later = run("open " + sample + "\nclick 1428\nreportshown\nreporttext " + again + "\nclose\n", "again.out");
  for (const std::string& text : {Slurp(shown), Slurp(again)})
    for (bool bjh : {true, false})
      EXPECT_TRUE(Has(text, GraphTitle(bjh, 3))) << GraphTitle(bjh, 3) << "\n" << text.substr(0, 3000);
  for (const std::string& out : {said, later})
    for (const char* bad : {"greyed", "no control", "no report window", "failed "}) EXPECT_FALSE(Has(out, bad)) << bad << "\n" << out;
}

// The lines of the text from the one that holds `from` up to the next that
// holds `to` (or the end).
std::string Section(const std::string& text, const std::string& from, const std::string& to) {
  const size_t a = text.find(from);
  if (a == std::string::npos) return std::string();
  const size_t b = text.find(to, a + from.size());
  return text.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

// A user who shows lengths in nm: the BJH desorption tabular page, its
// settings tables and its graphs say nm, the totals read as formatted
// numbers, a dV/dw overlay on the cumulative plot draws on a second axis and
// a stored x range whose maximum is below its minimum is drawn reversed; the
// same in the PDF and, as numbers, in the spreadsheet.
TEST(GasAdsBjhEndToEnd, NanometresOnEveryTableAndGraph) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string sample = data + "/mcm41.SMP";
  ASSERT_TRUE(WriteMcmSample(data, sample, [](CBJHBaseReportType& r) {
    r.reportFlags = {1, 1, 1, 1, 0, 0, 0, 0};
    if (!r.IsBJH()) r.reportFlags = {1, 0, 0, 0, 0, 0, 0, 0};
    r.Plots[0].OverlayData = CBJHPlotData::VolumeDerivative;
    // 300 Å down to 20 Å: drawn from 30 nm on the left to 2 nm on the right.
    r.Plots[1].SetFlag(kPlotAutoX, 0);
    r.Plots[1].Corner(kPlotMinCorner).x = 300;
    r.Plots[1].Corner(kPlotMaxCorner).x = 20;
  }));
  // Lengths in nm, as the Units window stores the choice.
  plat::WriteFileAtomic(box.Ini(), "[private]\nLength=nm\n");
  const std::string pdf = box.File("nm.PDF"), xls = box.File("nm.XLS"), xml = box.File("nm.XML");
  const std::string shown = box.File("nm.txt"), out = box.File("nm.out");
  const std::string script = "open " + sample + "\nclick 1428\nreporttext " + shown + "\nanswer " + pdf +
                             "\nreportbutton 100\nwait " + pdf + "\nanswer " + xls + "\nreportbutton 101\nwait " + xls +
                             "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 120), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string report = Slurp(shown);
  Keep(shown, "bjh_nm.txt");
  Keep(pdf, "bjh_nm.pdf");
  Keep(xls, "bjh_nm.XLS");
  Keep(sample, "bjh_nm.SMP");
  const std::string tabular = Section(report, Tabular(true), GraphTitle(true, 1));
  ASSERT_FALSE(tabular.empty()) << report.substr(0, 4000);
  EXPECT_FALSE(Has(tabular, "Å")) << tabular;
  // The headings wrap in their narrow columns: "Pore Width / Range (nm)",
  // "Average / Width / (nm)".
  EXPECT_TRUE(Has(tabular, "Range (nm)")) << tabular;
  size_t nm = 0;
  for (size_t at = tabular.find("(nm)"); at != std::string::npos; at = tabular.find("(nm)", at + 1)) ++nm;
  EXPECT_GE(nm, 2u) << "the width range and the average width\n" << tabular;
  // The settings tables: correction, curve and formula; the range, the
  // Kelvin factor (9.53 Å) and the density conversion.
  for (const std::string& row : {CStr(5482u).ToUtf8(), CStr(5040u).ToUtf8(), std::string("1.7000 to 300.0000 nm"),
                                 std::string("0.95300 nm"), CStr(5450u).ToUtf8()})
    EXPECT_TRUE(Has(tabular, row)) << row << "\n" << tabular;
  // The totals as formatted numbers.
  const std::string totals = Section(report, CStr(5449u).ToUtf8(), GraphTitle(true, 1));
  EXPECT_TRUE(std::regex_search(totals, std::regex(CStr(5458u).ToUtf8() + "\\s+0\\.[0-9]{6} cm³/g"))) << totals;
  EXPECT_FALSE(Has(report, "000000 ")) << "a number written with six decimals whatever its format";

  // The graphs: widths in nm (the peak at 3.2 directly), the cumulative plot
  // with its dV/dw overlay as a second curve.
  const std::vector<SCurve> logDeriv = CurvesOf(report, GraphTitle(true, 3));
  ASSERT_EQ(logDeriv.size(), 1u) << report.substr(0, 4000);
  EXPECT_TRUE(Has(logDeriv[0].xTitle, "(nm)")) << logDeriv[0].xTitle;
  EXPECT_NEAR(PeakWidth(logDeriv[0]), 3.2, 0.16);
  // The cumulative graph's second curve is the dV/dw overlay, titled as its
  // plot and drawn against its own quantity.
  const size_t cumulative = report.find(GraphTitle(true, 1));
  const size_t overlay = report.find("\n" + GraphTitle(true, 2) + "\n", cumulative);
  ASSERT_NE(overlay, std::string::npos) << report.substr(0, 4000);
  EXPECT_EQ(report.find(GraphTitle(true, 2), cumulative), overlay + 1) << "the overlay is in the cumulative graph";
  EXPECT_EQ(report.find("Pore Width (nm)\tdV", overlay), overlay + GraphTitle(true, 2).size() + 2)
      << report.substr(overlay, 200);

  // The PDF says the same; on the dV/dw page (the stored range 300-20 Å)
  // the width labels run from 20 nm down to 2 nm, and the cumulative page
  // has a second axis on the right.
  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
  EXPECT_TRUE(Has(pdfText, "Range (nm)") && Has(pdfText, "1.7000 to 300.0000 nm")) << pdfText.substr(0, 4000);
  const int pages = std::atoi(Shell("pdfinfo '" + pdf + "' | sed -n 's/^Pages: *//p'").c_str());
  std::vector<double> ticks;
  for (int p = 1; p <= pages; ++p) {
    const std::string t = Shell("pdftotext -layout -f " + std::to_string(p) + " -l " + std::to_string(p) + " '" + pdf + "' -");
    const std::vector<std::string> lines = Lines(t);
    // The dV/dw page; the cumulative page names the overlay in its legend
    // too, under its own axis.
    if (!Has(t, GraphTitle(true, 2)) || Has(t, "Cumulative Pore Volume")) continue;
    for (size_t i = 1; i < lines.size() && ticks.empty(); ++i) {
      if (!Has(lines[i], "Pore Width (nm)")) continue;
      // The tick labels: the nearest line above the axis title that holds
      // numbers alone (a legend may stand between them).
      for (size_t k = i; k-- > 0 && k + 4 > i && ticks.empty();) {
        std::istringstream in(lines[k]);
        std::vector<double> row;
        std::string word;
        bool numbers = true;
        while (in >> word) {
          char* end = nullptr;
          const double v = std::strtod(word.c_str(), &end);
          if (end == word.c_str() || *end) numbers = false;
          else row.push_back(v);
        }
        if (numbers && row.size() >= 3) ticks = row;
      }
    }
  }
  ASSERT_GE(ticks.size(), 3u) << pdfText.substr(0, 3000);
  EXPECT_GT(ticks.front(), ticks.back()) << "the reversed width axis";
  EXPECT_TRUE(std::is_sorted(ticks.rbegin(), ticks.rend()));

  // The spreadsheet: the tabular rows' volumes and areas are number cells.
  const std::string rows = Shell(
      "/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\nn = 0\n"
      "for s in b.sheets():\n  for r in range(s.nrows):\n    row = s.row(r)\n"
      "    for c in range(len(row) - 5):\n"
      "      six = row[c:c + 6]\n"
      "      if six[0].ctype == 1 and ' - ' in six[0].value and all(x.ctype == 2 for x in six[1:]) and six[1].value < 200:\n"
      "        n += 1\n        break\nprint(n)\" '" + xls + "' 2>&1");
  EXPECT_GE(std::atoi(rows.c_str()), 10) << rows;
}

}  // namespace
