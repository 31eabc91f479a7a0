// The particle-sizing table and graph reports in the real program: a
// sample of three log-normal tests (medians 12, 15 and 18 µm) with every
// table and distribution graph selected and a reference file that is not
// there, opened with File > Open and reported on screen, as PDF and as a
// spreadsheet, the raw signal's baseline graph among them. The size table's
// average and spread are those of the three curves, and the difference graph
// says that its reference is missing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "documents/FileManager.h"
#include "particle/ParticleReportDesc.h"
#include "particle/VedezeSample.h"
#include "particle/reports/ParticleReportTypes.h"
#include "particle/reports/ParticleTables.h"
#include "particle/reports/ParticleSummary.h"
#include "platform/FileSystem.h"
#include "tests/ParticleSampleFile.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

// Every table and distribution graph and the baseline graph selected, the
// others not, and a reference file that does not exist.
bool SelectPagesAndMissingReference(const std::string& path, const std::string& reference) {
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(SUBSET_PSIZE_SAMPLE, CStr(u"Zadoravo Particle Sizing"));
  bool ok = false;
  {
    std::unique_ptr<CCoordSubset> doc(NPartlib::CreateVedezeSample(CFileSpec::FromNative(path), HRX_EDIT));
    auto* s = dynamic_cast<NPartlib::CVedezeSample*>(doc.get());
    if (s && s->IsValid()) {
      for (const auto& r : s->GetReportList().Reports()) {
        if (!r) continue;
        const int id = r->GetReportId();
        r->SetEnabled((id >= 1 && id <= 14 && id != 8) || id == 24071 ? 1 : 0);
      }
      s->GetReportOptions().GetReferenceList().GetEditable(0)->File = CFileSpec::FromNative(reference);
      s->GetReportOptions().SetTestSelection(10);
      ok = s->SaveAs(CFileSpec()) != 0;
    }
  }
  CFileManager::Destroy();
  return ok;
}

}  // namespace

TEST(ParticleReportPagesEndToEnd, EveryTableAndGraphOnScreenInThePdfAndTheSpreadsheet) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/quartz.SMP";
  NPartlib::RegisterParticleReportTypes();
  NPartlib::RegisterSummaryReportType();
  // A baseline and full-scale curves for the raw-signal graph.
  ASSERT_TRUE(zadtest::WriteParticleSample(sample, "Ground quartz 7", false, CStr(), [](NPartlib::CVedezeSample& s) {
    std::vector<NPartlib::SCurvePoint> points;
    for (int i = 0; i < 20; ++i)
      points.push_back({0.1f * static_cast<float>(i + 1), 0.001f + 0.0001f * static_cast<float>(i)});
    s.GetVedezeCollectedData()->GetAnalysisBaseline().GetCurve().Points() = points;
    for (unsigned t = 0; t < 3; ++t) {
      for (auto& p : points) p.period *= 1.5f;
      s.GetTestDataList().GetVedezeTest(t)->GetFullScale().Points() = points;
    }
  }));
  ASSERT_TRUE(SelectPagesAndMissingReference(sample, box.Data() + "/gone.SMP"));
  const std::string screen = box.File("screen.txt"), pdf = box.File("report.PDF"), xls = box.File("report.XLS"),
                    shot = box.File("report.png"), out = box.File("run.out");
  const std::string script = "open " + sample + "\nwindow\nclick 1428\nreportshown\ngrab " + shot + "\nreporttext " +
                             screen + "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nanswer " + xls +
                             "\nreportbutton 101\nwait " + xls + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed "})
    EXPECT_EQ(run.find(bad), std::string::npos) << bad << "\n" << run;

  const std::string text = Slurp(screen);
  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' -");
  const std::vector<std::string> titles = {
      "Standard Classes, Mass Basis", "Sieve Classes, Mass Basis", "Size Classes, Mass Basis",
      "Cumulative Mass Classes",      "Cumulative Mass Distribution by", "Mass Frequency Distribution by",
      "Rosin-Rammler Distribution by", "Specific Surface Area by",        "Surface Area in Class by",
      "Specific Number",               "Number in Class",                 "Probability",
      "Baseline and Full Scale",       "Count Rate",                      zadtest::Text(16600)};
  for (const std::string& want : titles) {
    EXPECT_NE(text.find(want), std::string::npos) << "on screen: " << want;
    EXPECT_NE(pdfText.find(want), std::string::npos) << "in the PDF: " << want;
  }
  EXPECT_NE(pdfText.find("gone.SMP"), std::string::npos) << "the missing reference is named";
  // The cumulative columns hold fractions: their heading says coarser, not
  // per cent coarser.
  EXPECT_NE(text.find("(coarser)"), std::string::npos) << text;
  EXPECT_EQ(text.find("% coarser"), std::string::npos) << text;

  // The size table over the three tests: at 10 µm the average coarser
  // fraction of the three curves and its sample standard deviation.
  double sum = 0, squares = 0;
  for (double m : zadtest::kParticleMedians) {
    const double f = zadtest::LogNormalCoarser(10.0, m, std::log(2.0));
    sum += f;
    squares += f * f;
  }
  const double mean = sum / 3, sd = std::sqrt((squares - sum * sum / 3) / 2);
  // One value a cell (the headings name the units): high, low and mean
  // size, then the cumulative value, the frequency and the spread; a cell
  // is a number, or the text the page shows, read to its first number.
  const std::string rows = Shell(
      "/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
      "def num(x):\n  if isinstance(x, float): return x\n  try: return float(x.split()[0])\n  except Exception: return None\n"
      "for s in b.sheets():\n  for r in range(s.nrows):\n    v = [num(c.value) for c in s.row(r)]\n"
      "    if s.name == 'Size Table' and len(v) >= 6 and v[0] == 15.0 and v[1] == 10.0:\n"
      "      print(v[3], v[5])\" '" + xls + "'");
  std::istringstream got(rows);
  double cumulative = -1, spread = -1;
  got >> cumulative >> spread;
  EXPECT_NEAR(cumulative, mean, 0.002) << rows;
  EXPECT_NEAR(spread, sd, 0.002) << rows;
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) {
    plat::WriteFileAtomic(std::string(keep) + "/particle-pages-window.png", Slurp(shot));
    plat::WriteFileAtomic(std::string(keep) + "/particle-pages.XLS", Slurp(xls));
    Shell("pdftoppm -r 60 -png '" + pdf + "' '" + std::string(keep) + "/particle-pages'");
  }
}

// The summary's mode of an entered log-normal mass distribution (median
// 12 µm, σ = ln 2) given in classes of unequal width, on the report as
// printed: the peak of the distribution's density per decade of size, at
// the median. The class holding the most mass, 15-20 µm (mid-size
// 17.32 µm), holds it only because it is the widest near the peak.
TEST(ParticleReportPagesEndToEnd, TheSummarysModeOfUnequalClassesIsThePeakOfTheDensity) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/classes.SMP";
  NPartlib::RegisterParticleReportTypes();
  NPartlib::RegisterSummaryReportType();
  ASSERT_TRUE(zadtest::WriteParticleSample(sample, "Unequal classes", false, CStr(), [](NPartlib::CVedezeSample& s) {
    s.GetVedezeCollectedData()->Reset();
    s.GetParticleSampleInfo()->SetEntryMode(1);
    std::vector<double> sizes = {2, 3, 5, 7, 9, 10.5, 11.5, 14, 15, 20, 30, 50, 100}, coarser;
    for (double d : sizes) coarser.push_back(zadtest::LogNormalCoarser(d, 12.0, std::log(2.0)));
    s.GetEnteredData()->GetTable().Assign(3, coarser, sizes);
    s.SetStatus(SAMPLE_STATUS_ENTERED);
    for (const auto& r : s.GetReportList().Reports())
      if (r) r->SetEnabled(r->GetReportId() == CVedezeReportList::kSummaryId ? 1 : 0);
    auto* sum = dynamic_cast<NPartlib::CVedezeSummaryDesc*>(
        s.GetReportList().FindReport(CVedezeReportList::kSummaryId).get());
    if (!sum) return;
    sum->SetStatType(1);
    sum->BasisFlags()[3] = 1;
    for (NPartlib::CStatVariable& v : sum->GetStatistics().Statistics()) v.SetSelected(v.GetOption() == 0 && v.GetType() == 3);
  }));
  const std::string screen = box.File("screen.txt"), out = box.File("run.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nwindow\nclick 1428\nreportshown\nreporttext " + screen +
                                                "\nclose\n",
                                            out),
                                  180),
            0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string text = Slurp(screen);
  double mode = -1;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line) && mode < 0;) {
    const size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos || line.compare(at, 5, "Mode ") != 0) continue;
    const size_t number = line.find_first_of("0123456789", at);
    if (number != std::string::npos) mode = std::atof(line.c_str() + number);
  }
  EXPECT_NEAR(mode, 12.0, 0.15) << text;
}

// The size table of an entered distribution, reported with the "Cumulative"
// choice set to fractions finer in the Units dialog: each class row shows
// the fraction finer than its high diameter, as typed, and with fractions
// coarser the fraction coarser than its low diameter. Typed: finer than
// 10 µm 0.100, than 15 µm 0.648, than 20 µm 0.808, than 30 µm 0.950.
TEST(ParticleReportPagesEndToEnd, TheSizeTablesCumulativeColumnIsTheValueAtEachClasssStatedSize) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/typed.SMP";
  NPartlib::RegisterParticleReportTypes();
  NPartlib::RegisterSummaryReportType();
  ASSERT_TRUE(zadtest::WriteParticleSample(sample, "Typed classes", false, CStr(), [](NPartlib::CVedezeSample& s) {
    s.GetVedezeCollectedData()->Reset();
    s.GetParticleSampleInfo()->SetEntryMode(1);
    s.GetEnteredData()->GetTable().Assign(3, {1.0, 0.9, 0.352, 0.192, 0.05, 0.0}, {5, 10, 15, 20, 30, 50});
    s.SetStatus(SAMPLE_STATUS_ENTERED);
    for (const auto& r : s.GetReportList().Reports())
      if (r) r->SetEnabled(r->GetReportId() == 3 ? 1 : 0);
    auto* table = dynamic_cast<NPartlib::CSizeTable*>(s.GetReportList().FindReport(3).get());
    if (!table) return;
    table->GetSizes() = CParticleSizeList({10, 15, 20, 30});
    table->GetColumns().Set({NPartlib::CRowVariable(1, 0), NPartlib::CRowVariable(2, 0), NPartlib::CRowVariable(4, 0)});
  }));
  // The rows of the table as the page shows them: high, low, cumulative.
  auto rows = [](const std::string& text) {
    std::vector<std::vector<double>> got;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream cells(line);
      std::vector<double> v;
      for (double x; cells >> x;) v.push_back(x);
      if (v.size() == 3 && v[0] > v[1]) got.push_back(v);
    }
    return got;
  };
  for (const bool finer : {true, false}) {
    SCOPED_TRACE(finer ? "finer" : "coarser");
    const std::string screen = box.File(finer ? "finer.txt" : "coarser.txt"), out = box.File("run.out");
    const std::string units = finer ? "command 1100\nunitdialog check 134 on\nunitdialog press 1\n"
                                    : "command 1100\nunitdialog check 133 on\nunitdialog press 1\n";
    ASSERT_EQ(CProgramSandbox::Wait(box.Start(units + "open " + sample + "\nwindow\nclick 1428\nreportshown\nreporttext " +
                                                  screen + "\nclose\n",
                                              out),
                                    180),
              0)
        << Slurp(out) << Slurp(out + ".err");
    const std::string text = Slurp(screen);
    const std::vector<std::vector<double>> got = rows(text);
    // Finer: than 20 µm on the 20-15 row; coarser: than 15 µm on it.
    const std::vector<std::vector<double>> want =
        finer ? std::vector<std::vector<double>>{{15, 10, 0.648}, {20, 15, 0.808}, {30, 20, 0.950}}
              : std::vector<std::vector<double>>{{15, 10, 0.900}, {20, 15, 0.352}, {30, 20, 0.192}};
    for (const auto& w : want) {
      bool found = false;
      for (const auto& g : got)
        if (std::fabs(g[0] - w[0]) < 1e-6 && std::fabs(g[1] - w[1]) < 1e-6) {
          found = true;
          EXPECT_NEAR(g[2], w[2], 0.0011) << w[0] << "-" << w[1] << "\n" << text;
        }
      EXPECT_TRUE(found) << w[0] << "-" << w[1] << "\n" << text;
    }
  }
}
