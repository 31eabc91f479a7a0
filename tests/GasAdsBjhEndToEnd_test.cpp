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
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "gasads/BJHReportType.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsReportTypes.h"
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
bool WriteMcmSample(const std::string& folder, const std::string& path) {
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
  EXPECT_EQ(report.find(CStr(5460u).ToUtf8()), std::string::npos) << report;

  // Both reports draw the dV/dlog(w) plot, and both peak at 3.2 nm (5 %).
  const std::vector<SCurve> logDeriv = CurvesOf(report, CStr(8778u).ToUtf8());
  ASSERT_EQ(logDeriv.size(), 2u) << report;
  for (const SCurve& c : logDeriv) {
    const double toNm = c.xTitle.find("nm") != std::string::npos ? 1.0 : 0.1;
    EXPECT_NEAR(PeakWidth(c) * toNm, 3.2, 0.16) << c.xTitle;
  }
  // Six plots per report.
  for (unsigned id : {5495u, 8777u, 8778u, 5497u, 8779u, 8780u})
    EXPECT_EQ(CurvesOf(report, CStr(id).ToUtf8()).size(), 2u) << id;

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
    if (t.find(CStr(8778u).ToUtf8()) != std::string::npos) page = p;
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
  const std::string script = "open " + sample + "\nclick 1428\nwait " + xml + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string text = Slurp(xml);
  ASSERT_FALSE(text.empty()) << Slurp(out);
  EXPECT_EQ(Shell("xmllint --noout '" + xml + "' 2>&1; echo rc=$?"), "rc=0\n");
  size_t plots = 0;
  for (size_t at = text.find(CStr(8778u).ToUtf8()); at != std::string::npos; at = text.find(CStr(8778u).ToUtf8(), at + 1))
    ++plots;
  EXPECT_GE(plots, 2u);
}

}  // namespace
