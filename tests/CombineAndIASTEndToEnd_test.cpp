// The combine-isotherms command and the IAST notebook in the running
// program, driven by its script: File > Combine Isotherms with two sample
// files chosen into the file list, OK, and the combined sample is a new
// window whose Save asks for a name and writes it; a notebook holding the
// IAST mixture report opens on the report's editor (its Files button is
// there and opens the isotherm file choice).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasCollPoAndT.h"
#include "gasads/GasCollPressTable.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsSampleSource.h"
#include "core/PressureRange.h"
#include <limits>
#include "gasads/IsothermSet.h"
#include "gasads/ui/CombineView.h"
#include "gasads/ui/IASTCompositionReport.h"
#include "gasads/ui/IASTCompositionReportEditor.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/crosssample/Notebook.h"
#include "tests/ProgramSandbox.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

double Langmuir(double x) { return 150 * 20 * x / (1 + 20 * x); }

std::string Isotherm(double from, double to, double step) {
  std::ostringstream s;
  s << "Relative pressure, Quantity adsorbed (cm3/g)\n";
  for (double x = from; x <= to + 1e-9; x += step) s << x << ", " << Langmuir(x) << "\n";
  return s.str();
}

// Writes the files as the program's records write them, outside the
// program: two samples (a dense low-pressure run, a sparse full range) and
// a notebook with the IAST report over two Langmuir gases.
bool WriteFiles(const std::string& folder, const std::string& low, const std::string& full,
                const std::string& notebook, double b1 = 0.01, double b2 = 0.002) {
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
  CFileManager::Get()->RegisterAppName(CIASTCompositionReport::kTypeId, CStr(u"Zadoravo"));
  for (const auto& [path, text] : {std::pair{low, Isotherm(0.01, 0.30, 0.01)}, {full, Isotherm(0.05, 0.95, 0.05)}}) {
    if (!ok) break;
    std::unique_ptr<CGasAdsSample> s(
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(path), HRX_EDIT)));
    auto* data = s && s->IsValid() ? dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData()) : nullptr;
    ok = data != nullptr;
    if (!ok) break;
    s->SetStatus(1);
    if (CSampleInformationBase* info = s->GetSampleInfo()) info->GetMass().SetSampleMass(1.0);
    std::istringstream in(text);
    CLogQuietScope quiet;
    ok = data->ImportTextIsotherm(in, nullptr) > 2 && s->SaveAs(CFileSpec()) != 0;
  }
  CNotebookKinds::Get().ResetForTests();
  ok = ok && RegisterIASTNotebookKind(NotebookPrototypeFile(CFileSpec::FromNative(folder + "/"), CStr(u"zadoravo")));
  if (ok) {
    CNotebook nb(CFileSpec::FromNative(notebook), HRX_EDIT, CIASTCompositionReport::kReportListId);
    auto* r = dynamic_cast<CIASTCompositionReport*>(nb.GetReport());
    ok = r != nullptr;
    for (int c = 0; ok && c < 2; ++c) {
      auto iso = std::make_shared<NGasNotebook::CIso>();
      iso->SetName(CStr(c == 0 ? u"gas one" : u"gas two"));
      iso->SetBathTemp(77.3);
      std::vector<double> p, q;
      const double b = c == 0 ? b1 : b2;
      for (double x = 5; x <= 900; x *= 1.25) {
        p.push_back(x);
        q.push_back(5 * b * x / (1 + b * x));
      }
      iso->SetPoints(p, q);
      iso->SetStatus(NGasNotebook::CIso::kLoaded);
      CStr errors;
      r->GetIsothermSet(c)->AddIso(iso, errors);
    }
    ok = ok && nb.SaveAs(CFileSpec()) != 0;
  }
  CNotebookKinds::Get().ResetForTests();
  ResetGasAdsRecordFactories();
  files.reset();
  g_pFileSubsystem = nullptr;
  CFileManager::Destroy();
  InstallDocumentShell(nullptr);
  ResetLogFrontEndForTests();
  ResetSubsetOptionsForTests();
  return ok;
}

// A low-pressure run from 1e-5 (whose report options correct for thermal
// transpiration) and a full run with its desorption branch, as the
// program's records write them.
bool WriteCombineSources(const std::string& folder, const std::string& low, const std::string& full) {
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
  std::ostringstream lowText, fullText;
  // The low run read absolute pressures (mmHg, Po 760), which the
  // transpiration correction corrects; relative pressures it leaves alone.
  lowText << "Absolute pressure (mmHg), Quantity adsorbed (cm3/g)\n";
  lowText.precision(12);
  for (double x = 1e-5; x <= 0.3; x *= 1.5) lowText << x * 760 << ", " << Langmuir(x) << "\n";
  fullText << "Relative pressure, Quantity adsorbed (cm3/g)\n";
  for (double x = 0.05; x <= 0.95 + 1e-9; x += 0.05) fullText << x << ", " << Langmuir(x) << "\n";
  for (double x = 0.90; x >= 0.1 - 1e-9; x -= 0.1) fullText << x << ", " << Langmuir(x) * 1.05 << "\n";
  for (const auto& [path, text] : {std::pair{low, lowText.str()}, {full, fullText.str()}}) {
    if (!ok) break;
    std::unique_ptr<CGasAdsSample> s(
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(path), HRX_EDIT)));
    auto* data = s && s->IsValid() ? dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData()) : nullptr;
    auto* options = s ? dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions()) : nullptr;
    ok = data && options;
    if (!ok) break;
    s->SetStatus(1);
    if (CSampleInformationBase* info = s->GetSampleInfo()) info->GetMass().SetSampleMass(1.0);
    options->SetTranspirationCorrection(path == low ? 1 : 0);
    std::istringstream in(text);
    CLogQuietScope quiet;
    ok = data->ImportTextIsotherm(in, nullptr) > 2;
    // The full run's Po adjusted at one moment: its two branches then count
    // its rows exactly (the turning point once), as a run without Po
    // readings among its rows.
    if (path == full) data->GetPoAndT().AdjustmentFlag = 1;
    ok = ok && s->SaveAs(CFileSpec()) != 0;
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

// The relative pressures of a sample file's rows, reduced with or without
// the thermal-transpiration correction; the combined sample's settings
// (entered-data kind, Po option, temperature option, entered Po) beside.
struct SReadBack {
  std::vector<double> relative, corrected;
  int dataKind = -1, poOption = -1, tempOption = -1;
  double enteredPo = 0;
};

SReadBack ReadBack(const std::string& folder, const std::string& path) {
  ResetLogFrontEndForTests();
  auto shell = std::make_shared<CDataShell>();
  shell->dataDir = CFileSpec::FromNative(folder + "/");
  shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
  InstallDocumentShell(shell);
  auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  SReadBack r;
  if (RegisterGasAdsReportTypes(*files, GasAdsReportRows(), CFileSpec::FromNative(folder + "/start.SMP"))) {
    InstallGasAdsRecords();
    InstallGasAdsReportOptions();
    std::unique_ptr<CGasAdsSample> s(
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(path), HRX_READER)));
    auto* data = s && s->IsValid() ? dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData()) : nullptr;
    if (data) {
      for (bool correct : {false, true}) {
        CPressureTable rows(data->GetPressTable().Points());
        data->ComputeRelativePressures(correct, rows);
        for (uint16_t i = 0; i < rows.GetCount(); ++i) (correct ? r.corrected : r.relative).push_back(rows.GetRow(i).Value(1));
      }
      r.dataKind = s->GetSampleInfo() ? s->GetSampleInfo()->GetDataKind() : -1;
      r.poOption = data->GetPoAndT().PoOption;
      r.tempOption = data->GetPoAndT().TempOption;
      r.enteredPo = data->GetPoAndT().EnteredPo.GetValue();
    }
  }
  ResetGasAdsRecordFactories();
  files.reset();
  g_pFileSubsystem = nullptr;
  CFileManager::Destroy();
  InstallDocumentShell(nullptr);
  ResetLogFrontEndForTests();
  ResetSubsetOptionsForTests();
  return r;
}

// A full isotherm (adsorption 0.05-0.95, desorption above it down to 0.10)
// and three scans, each adsorbing to its turning point (0.50, 0.55, 0.60) and
// desorbing from it inside the full run's loop, as the program writes them.
double Desorbing(double x) { return Langmuir(x) * (x > 0.35 ? 1.10 : 1.0); }
double Scanning(double x) { return Langmuir(x) * (x > 0.35 ? 1.04 : 1.0); }

bool WriteScanSources(const std::string& folder, const std::vector<std::string>& paths) {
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
  for (size_t f = 0; ok && f < paths.size(); ++f) {
    std::ostringstream text;
    text << "Relative pressure, Quantity adsorbed (cm3/g)\n";
    const int top = f == 0 ? 19 : 9 + static_cast<int>(f);  // 0.95, or 0.50, 0.55, 0.60
    for (int i = 1; i <= top; ++i) text << 0.05 * i << ", " << Langmuir(0.05 * i) << "\n";
    for (int i = top - 1; i >= 2; --i) text << 0.05 * i << ", " << (f == 0 ? Desorbing(0.05 * i) : Scanning(0.05 * i)) << "\n";
    std::unique_ptr<CGasAdsSample> s(
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(paths[f]), HRX_EDIT)));
    auto* data = s && s->IsValid() ? dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData()) : nullptr;
    ok = data != nullptr;
    if (!ok) break;
    s->SetStatus(1);
    if (CSampleInformationBase* info = s->GetSampleInfo()) info->GetMass().SetSampleMass(0.25 + 0.1 * static_cast<double>(f));
    std::istringstream in(text.str());
    CLogQuietScope quiet;
    ok = data->ImportTextIsotherm(in, nullptr) > 2 && s->SaveAs(CFileSpec()) != 0;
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

// The isotherm points of a sample file (relative pressure, quantity per
// gram) in the order the sample holds them, and its sample mass.
struct SPointsBack {
  std::vector<std::pair<double, double>> points;
  // Per scanning series: its turning point and the first and last relative
  // pressures of its desorption.
  struct SSeries {
    double top = 0, desorptionFrom = 0, desorptionTo = 0;
    size_t desorptionPoints = 0;
  };
  std::vector<SSeries> series;
  double mass = 0;
  size_t mainAdsorption = 0, rows = 0;
};

SPointsBack PointsBack(const std::string& folder, const std::string& path) {
  ResetLogFrontEndForTests();
  auto shell = std::make_shared<CDataShell>();
  shell->dataDir = CFileSpec::FromNative(folder + "/");
  shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
  InstallDocumentShell(shell);
  auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  SPointsBack r;
  if (RegisterGasAdsReportTypes(*files, GasAdsReportRows(), CFileSpec::FromNative(folder + "/start.SMP"))) {
    InstallGasAdsRecords();
    InstallGasAdsReportOptions();
    std::unique_ptr<CGasAdsSample> s(
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(path), HRX_READER)));
    auto* data = s && s->IsValid() ? dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData()) : nullptr;
    if (data) {
      r.mass = data->GetSampleMass();
      CGasAdsSampleSource source(*s);
      GAD gad(source);
      data->FillGAD(gad);
      const CPressureRange range(0, std::numeric_limits<double>::max(), 1);
      r.rows = data->GetPressTable().Points().GetCount();
      r.mainAdsorption = gad.adsorptionCount;
      // Reduced as every report reduces them: the isotherm, then each scan.
      for (int b = 0; b < 2; ++b) {
        std::vector<double> x, y;
        gad.GetPointVectors(x, y, 1, 102, range, b);
        for (size_t i = 0; i < x.size() && i < y.size(); ++i) r.points.emplace_back(x[i], y[i]);
      }
      for (uint32_t series = 1; series < gad.SeriesCount(); ++series) {
        SPointsBack::SSeries seen;
        for (int b = 0; b < 2; ++b) {
          CQdPointTable rel, abs;
          gad.GetSeriesPoints(rel, abs, series, b);
          for (const auto& p : rel) r.points.emplace_back(p.x, p.y);
          if (!rel.empty() && b == 0) seen.top = rel.back().x;
          if (!rel.empty() && b == 1) {
            seen.desorptionFrom = rel.front().x;
            seen.desorptionTo = rel.back().x;
            seen.desorptionPoints = rel.size();
          }
        }
        r.series.push_back(seen);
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
  return r;
}

}  // namespace

// File > Combine Isotherms over a transpiration-corrected low run and a
// full run with desorption: the saved combined sample is entered data,
// takes Po as the entered 760 with the bath temperature from it, and starts
// at the low run's corrected pressures, not its raw ones.
namespace {
std::string PdfText(const std::string& pdf) {
  std::string out;
  if (FILE* p = popen(("pdftotext -layout '" + pdf + "' - 2>&1").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}
}  // namespace

TEST(CombineAndIASTEndToEnd, CombinedSampleIsEnteredDataOnTheSourcesCorrectedPressures) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string low = data + "/low.SMP", full = data + "/full.SMP", combined = data + "/combined.SMP";
  ASSERT_TRUE(WriteCombineSources(data, low, full));
  const std::string out = box.File("combine.txt");
  const std::string script =
      "answer \"" + low + "\" \"" + full + "\"\ncommand 1010\nclick 1422\nanswer " + combined + "\ncommand 1002\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  EXPECT_EQ(said.find("box:"), std::string::npos) << said;
  ASSERT_TRUE(CFileSpec::FromNative(combined).FileExists()) << said;

  const SReadBack source = ReadBack(data, low), result = ReadBack(data, combined);
  ASSERT_FALSE(source.relative.empty());
  ASSERT_FALSE(result.relative.empty());
  EXPECT_EQ(result.dataKind, 1);
  EXPECT_EQ(result.poOption, 0);
  EXPECT_EQ(result.tempOption, 1);
  EXPECT_DOUBLE_EQ(result.enteredPo, 760.0);
  // The correction matters at the low run's first point...
  ASSERT_GT(std::fabs(source.corrected.front() - source.relative.front()), 0.05 * source.relative.front());
  // ...and the combination starts where the corrected run starts.
  const double first = *std::min_element(result.corrected.begin(), result.corrected.end());
  EXPECT_NEAR(first, source.corrected.front(), 1e-3 * source.corrected.front());
}

TEST(CombineAndIASTEndToEnd, CombineCommandOpensANewSampleAndTheNotebookOpensOnItsEditor) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string low = data + "/low.SMP", full = data + "/full.SMP", notebook = data + "/mixture.NBK";
  ASSERT_TRUE(WriteFiles(data, low, full, notebook));
  const std::string combined = data + "/combined.SMP";
  const std::string out = box.File("combine.txt");
  const std::string script = "answer \"" + low + "\" \"" + full + "\"\ncommand 1010\nclick 1422\nanswer " + combined +
                             "\ncommand 1002\nopen " + notebook + "\nclick " +
                             std::to_string(CIASTCompositionReportEditor::IDC_FILES_1) + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  // The two files went into the file list; nothing was refused.
  EXPECT_NE(said.find("| chosen: 2"), std::string::npos) << said;
  EXPECT_EQ(said.find("box:"), std::string::npos) << said;
  EXPECT_EQ(said.find("greyed:"), std::string::npos) << said;
  // The combined sample's window had no file yet: Save asked for its name
  // and wrote it there.
  const size_t chosen = said.find("| chosen: 2");
  const size_t save = said.find("step: command 1002", chosen);
  ASSERT_NE(save, std::string::npos) << said;
  const size_t saveDialog = said.find("dialog: ", save);
  ASSERT_NE(saveDialog, std::string::npos) << said;
  EXPECT_NE(said.find("| name: ", saveDialog), std::string::npos) << said;
  EXPECT_TRUE(CFileSpec::FromNative(combined).FileExists()) << said;
  // The notebook's window showed the editor: its Files button was there
  // and opened the isotherm file choice.
  const size_t files = said.find("step: click " + std::to_string(CIASTCompositionReportEditor::IDC_FILES_1));
  ASSERT_NE(files, std::string::npos) << said;
  EXPECT_NE(said.find("dialog: ", files), std::string::npos) << said;
}

// The mixture report of a strongly and a weakly adsorbed gas (Langmuir,
// Q = 5 cm³/g STP, b = 0.01 and 2e-5 per mmHg), made in kPa and mmol/g and
// then with cm³/g STP chosen while it is open: the weak gas's b keeps its
// digits, with its unit (2e-5 / mmHg × 7.50062 = 1.50012e-4 / kPa); Q follows the
// amount unit as ψ does (5 cm³/g STP / 22.414 = 0.22307 mmol/g); and the PDF carries a
// table of the numbers the graphs show.
TEST(CombineAndIASTEndToEnd, TheMixtureReportShowsEveryNumberInTheUnitsChosen) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string low = data + "/low.SMP", full = data + "/full.SMP", notebook = data + "/mixture.NBK";
  ASSERT_TRUE(WriteFiles(data, low, full, notebook, 0.01, 2e-5));
  std::string units = "[private]\n";
  auto choose = [&units](const std::shared_ptr<CUnitSelection>& selection, int32_t id) {
    const int32_t was = selection->GetCurrent();
    selection->Select(id);
    units += selection->GetName().ToUtf8() + "=" + selection->GetChoiceLabel().ToUtf8() + "\n";
    selection->Select(was);
  };
  choose(UnitSelection_GasPressure(), 32);  // kPa
  choose(UnitSelection_GasAdsorbed(), 26);  // mmol/g
  plat::WriteFileAtomic(box.Ini(), units);
  const std::string before = box.File("before.txt"), after = box.File("after.txt"), pdf = box.File("after.PDF");
  const std::string out = box.File("iast.out");
  const std::string script = "open " + notebook + "\nclick 1428\nreportshown\nreporttext " + before +
                             "\ncommand 1100\nunitdialog check 102 on\nunitdialog press 1\nreporttext " + after +
                             "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string first = Slurp(before), second = Slurp(after);
  ASSERT_FALSE(first.empty()) << Slurp(out);
  EXPECT_EQ(Slurp(out).find("no dialog"), std::string::npos) << Slurp(out);
  // The weak gas's affinity per kPa, four decimals in scientific notation.
  EXPECT_NE(first.find("1.5001e-04 1/kPa"), std::string::npos) << first;
  EXPECT_EQ(first.find("0.0000\n"), std::string::npos) << first;
  // Q in mmol/g before, cm³/g STP after, as the spreading pressures.
  EXPECT_NE(first.find("0.22307 mmol/g"), std::string::npos) << first;
  EXPECT_NE(second.find("5.0000 cm\u00B3/g STP"), std::string::npos) << second;
  EXPECT_EQ(second.find("mmol/g"), std::string::npos) << second;
  // The table of the mixture numbers reaches the PDF.
  const std::string pdfText = PdfText(pdf);
  EXPECT_NE(pdfText.find(CStr(static_cast<unsigned>(CIASTCompositionReport::IDS_MIXTURE_TABLE)).ToUtf8()),
            std::string::npos)
      << pdfText;
  EXPECT_NE(pdfText.find(CStr(static_cast<unsigned>(CIASTCompositionReport::IDS_COL_SELECTIVITY)).ToUtf8()),
            std::string::npos)
      << pdfText;
}


// File > Combine Isotherms over a full isotherm and three scans that lie on
// its adsorption branch and inside its loop (files of 0.25, 0.35, 0.45 and
// 0.55 g): nothing needs scaling, so the combined isotherm holds every
// point of every file with the quantities per gram as measured: the full
// run's 19 + 17, and each scan's adsorption to its turning point and its
// desorption back to 0.10 (10 + 8, 11 + 9, 12 + 10) - 96 points in all.
TEST(CombineAndIASTEndToEnd, AFullIsothermAndThreeScansKeepEveryPointAsMeasured) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::vector<std::string> paths = {data + "/full.SMP", data + "/scan50.SMP", data + "/scan60.SMP",
                                          data + "/scan70.SMP"};
  ASSERT_TRUE(WriteScanSources(data, paths));
  // A copy of the sources for a look in the program's own window.
  if (const char* keep = std::getenv("ZAD_KEEP_SAMPLE"))
    for (const auto& p : paths) plat::WriteFileAtomic(std::string(keep) + "/" + p.substr(p.rfind('/') + 1), Slurp(p));
  const std::string combined = data + "/combined.SMP", out = box.File("combine.txt");
  // Chosen with the scans out of order: the widest first.
  std::string answer = "answer";
  for (size_t f : {0, 3, 1, 2}) answer += " \"" + paths[f] + "\"";
  const std::string script = answer + "\ncommand 1010\nclick 1422\nanswer " + combined + "\ncommand 1002\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  EXPECT_EQ(said.find("box:"), std::string::npos) << said;
  ASSERT_TRUE(CFileSpec::FromNative(combined).FileExists()) << said;
  const SPointsBack result = PointsBack(data, combined);
  // One row per measured point.
  EXPECT_EQ(result.rows, 96u) << said;
  // Every measured point is there with its own quantity per gram, to the
  // six digits the source files were written with. The sources were
  // written without the gas's compressibility data; the program gives them
  // the gas's on opening, and its adsorbed-phase share of the free space
  // must not move what was imported (it did, 0.03 % at 0.05 to 0.5 % at
  // 0.95, and the combination carried it).
  std::vector<std::pair<double, double>> expected;
  for (int f = 0; f < 4; ++f) {
    const int top = f == 0 ? 19 : 9 + f;
    for (int i = 1; i <= top; ++i) expected.emplace_back(0.05 * i, Langmuir(0.05 * i));
    for (int i = top - 1; i >= 2; --i) expected.emplace_back(0.05 * i, f == 0 ? Desorbing(0.05 * i) : Scanning(0.05 * i));
  }
  for (const auto& point : expected) {
    const double x = point.first, y = point.second;
    const auto hit = std::find_if(result.points.begin(), result.points.end(), [&](const auto& p) {
      return std::fabs(p.first - x) < 1e-6 && std::fabs(p.second - y) < 2e-5 * y;
    });
    EXPECT_NE(hit, result.points.end()) << x << " " << y;
  }
  // Each scan is a scanning series of the sample, as the differential-
  // hysteresis map reads them: up to its turning point and down from it to
  // 0.10 (and to the valley where the next one sets off), the series in the
  // order of their turning points (0.50, 0.55, 0.60).
  ASSERT_EQ(result.series.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const double turn = 0.5 + 0.05 * static_cast<double>(i);
    EXPECT_NEAR(result.series[i].top, turn, 1e-6) << i;
    EXPECT_NEAR(result.series[i].desorptionFrom, turn, 1e-6) << i;
    EXPECT_LE(result.series[i].desorptionTo, 0.10 + 1e-6) << i;
    EXPECT_GE(result.series[i].desorptionPoints, 9 + i) << i;
  }
  // The full run's adsorption is the combined isotherm's, whole to 0.95,
  // with its desorption after it and the scans behind.
  EXPECT_EQ(result.mainAdsorption, 19u);
  ASSERT_GT(result.points.size(), 20u);
  EXPECT_NEAR(result.points[18].first, 0.95, 1e-6);
  const auto top = std::max_element(result.points.begin(), result.points.end());
  EXPECT_NEAR(top->first, 0.95, 1e-6);
  EXPECT_NEAR(top->second, Langmuir(0.95), 2e-5 * Langmuir(0.95));
}


// The combined sample of a full isotherm and three scans opened on its
// differential hysteresis map, under de_DE: the combined sample holds the
// full isotherm first and the scans after it in the order of their turning
// points, and the map takes the scans first and the full isotherm last, the
// boundary curve that closes it: a complete map whose limiting widths
// increase from series to series. (It stopped at the second series with
// "limits do not increase", the full isotherm being the widest first.)
namespace {
// The numbers of "xy:" of a curve line: x y pairs separated by "; ".
std::vector<std::pair<double, double>> CurveXY(const std::string& line) {
  std::vector<std::pair<double, double>> out;
  const size_t at = line.find("xy: ");
  if (at == std::string::npos) return out;
  std::string rest = line.substr(at + 4);
  std::replace(rest.begin(), rest.end(), ';', '\n');
  std::istringstream in(rest);
  for (std::string pair; std::getline(in, pair);) {
    std::istringstream xy(pair);
    double x = 0, y = 0;
    if (xy >> x >> y) out.emplace_back(x, y);
  }
  return out;
}

// The number after "Limit = " of a series curve's title, in the locale's
// decimal comma or point; NaN without one.
double LimitOf(const std::string& line) {
  const size_t at = line.find("Limit = ");
  if (at == std::string::npos) return NAN;
  std::string v = line.substr(at + 8);
  std::replace(v.begin(), v.end(), ',', '.');
  return std::strtod(v.c_str(), nullptr);
}
}  // namespace

TEST(CombineAndIASTEndToEnd, AFullIsothermAndThreeScansGiveACompleteHysteresisMap) {
  CProgramSandbox box;
  if (CProgramSandbox::HasLocale("de_DE.UTF-8")) box.SetLocale("de_DE.UTF-8");
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::vector<std::string> paths = {data + "/full.SMP", data + "/scan50.SMP", data + "/scan55.SMP",
                                          data + "/scan60.SMP"};
  ASSERT_TRUE(WriteScanSources(data, paths));
  const std::string combined = data + "/combined.SMP", made = box.File("combine.txt");
  std::string answer = "answer";
  for (const auto& p : paths) answer += " \"" + p + "\"";
  // The map of the combined sample before it is saved, then saved.
  const std::string unsaved = box.File("unsaved.txt");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(answer + "\ncommand 1010\nclick 1422\nview Differential Hysteresis Report\n"
                                                     "interactivetext " + unsaved + "\nanswer " + combined +
                                                     "\ncommand 1002\nclose\n",
                                            made),
                                  120),
            0)
      << Slurp(made) << Slurp(made + ".err");
  ASSERT_TRUE(CFileSpec::FromNative(combined).FileExists()) << Slurp(made);
  // The combined sample has its gas before it is saved: its series are
  // reduced with the nitrogen model, with no gas mismatch.
  const std::string before = Slurp(unsaved);
  ASSERT_FALSE(zadtest::Text(8898).empty());
  ASSERT_FALSE(before.empty()) << Slurp(made);
  EXPECT_EQ(before.find(zadtest::Text(8898)), std::string::npos) << before;
  EXPECT_EQ(before.find(zadtest::Text(7376)), std::string::npos) << before;
  const std::string out = box.File("map.txt");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + combined +
                                                "\nview Differential Hysteresis Report\ngraphcurves 3\ngraphcurves 2\n"
                                                "close\n",
                                            out),
                                  120),
            0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  const size_t pane2 = said.find("step: graphcurves 2");
  ASSERT_NE(pane2, std::string::npos) << said;
  std::vector<std::string> isotherms, series;
  for (const std::string& line : zadtest::LinesStarting(said, "curve: "))
    (said.find(line) < pane2 ? isotherms : series).push_back(line);
  ASSERT_EQ(isotherms.size(), 4u) << said;
  ASSERT_EQ(series.size(), 4u) << said;
  // The isotherm of each series as the map reduces it: the scans to their
  // turning points 0.50, 0.55 and 0.60 first, the full isotherm's
  // desorption (from 0.90, the step above 0.35 10 % over the adsorption)
  // last.
  for (size_t i = 0; i < 4; ++i) {
    const auto xy = CurveXY(isotherms[i]);
    ASSERT_FALSE(xy.empty()) << isotherms[i];
    const double top = i < 3 ? 0.5 + 0.05 * static_cast<double>(i) : 0.95;
    EXPECT_NEAR(std::max_element(xy.begin(), xy.end())->first, top, 0.05 + 1e-6) << isotherms[i];
    if (i < 3) { EXPECT_NEAR(std::max_element(xy.begin(), xy.end())->first, top, 1e-6) << isotherms[i]; }
    for (const auto& [x, y] : xy)
      if (std::fabs(x - 0.5) < 1e-6) {
        const double hand = i < 3 ? (i == 0 ? Langmuir(0.5) : Scanning(0.5)) : Desorbing(0.5);
        EXPECT_NEAR(y, hand, 2e-5 * hand) << "series " << i + 1 << ": " << isotherms[i];
      }
  }
  // A complete map: every series has its row, and the rows' limiting widths
  // increase to the full isotherm's, the widest.
  double previous = 0;
  for (const std::string& line : series) {
    const double limit = LimitOf(line);
    EXPECT_GT(limit, previous) << line << "\n" << said;
    previous = limit;
  }
  EXPECT_EQ(said.find("do not increase"), std::string::npos) << said;
}

// The window Combine Isotherms opens holds the combined sample as the file
// saved from it reads: the gas the sources were measured with (nitrogen,
// the sources holding no gas record of their own), their Po and bath, and
// the mass the per-gram points were entered with; and its differential-
// hysteresis map reduces before any Save, with the same series as the
// file reopened. (Unsaved, it read "New adsorptive", and the map failed on
// the gas.)
namespace {
// What the line "read: ID | state | text: T | ..." of a run says of the
// control: "state | T" (the choices of a list left out).
std::string ReadText(const std::string& said, const std::string& id) {
  const size_t at = said.find("read: " + id + " | ");
  if (at == std::string::npos) return "(no read of " + id + ")";
  const size_t from = at + 9 + id.size(), end = said.find('\n', from);
  const std::string line = said.substr(from, end == std::string::npos ? std::string::npos : end - from);
  const size_t text = line.find(" | text: ");
  if (text == std::string::npos) return line;
  const size_t next = line.find(" | ", text + 9);
  return line.substr(0, text) + " | " + line.substr(text + 9, next == std::string::npos ? std::string::npos : next - text - 9);
}
// The curves of a run without the sample's name that heads each title
// (the file's stem: "000-000" before the Save, "combined" after it).
std::vector<std::string> CurvesOf(const std::string& said) {
  std::vector<std::string> out;
  for (const std::string& line : zadtest::LinesStarting(said, "curve: ")) {
    const size_t name = line.find(": ", 7);
    out.push_back(name == std::string::npos ? line : line.substr(name));
  }
  return out;
}
}  // namespace

TEST(CombineAndIASTEndToEnd, TheUnsavedCombinedSampleHoldsWhatItsFileHolds) {
  CProgramSandbox box;
  if (CProgramSandbox::HasLocale("de_DE.UTF-8")) box.SetLocale("de_DE.UTF-8");
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::vector<std::string> paths = {data + "/full.SMP", data + "/scan50.SMP", data + "/scan55.SMP",
                                          data + "/scan60.SMP"};
  ASSERT_TRUE(WriteScanSources(data, paths));
  const std::string combined = data + "/combined.SMP";
  std::string answer = "answer";
  for (const auto& p : paths) answer += " \"" + p + "\"";
  const std::string reads =
      "view 0\nread 10007\nview 1\ntab Analysis Conditions\nread 130\ntab Sample Information\nread 4002\n"
      "view Differential Hysteresis Report\ngraphcurves 3\ngraphcurves 2\n";
  const std::string made = box.File("unsaved.txt");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(answer + "\ncommand 1010\nclick 1422\n" + reads + "answer " + combined +
                                                "\ncommand 1002\nclose\n",
                                            made),
                                  120),
            0)
      << Slurp(made) << Slurp(made + ".err");
  ASSERT_TRUE(CFileSpec::FromNative(combined).FileExists()) << Slurp(made);
  const std::string reopened = box.File("reopened.txt");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + combined + "\n" + reads + "close\nreply no\n", reopened), 120), 0)
      << Slurp(reopened) << Slurp(reopened + ".err");
  const std::string before = Slurp(made), after = Slurp(reopened);
  // The gas by hand: the sources were made with no gas of their own, and a
  // sample without one is nitrogen.
  EXPECT_EQ(ReadText(after, "130"), "enabled | Nitrogen") << after;
  EXPECT_EQ(ReadText(before, "130"), ReadText(after, "130")) << before;
  EXPECT_EQ(ReadText(before, "10007"), ReadText(after, "10007")) << before << after;
  EXPECT_NE(ReadText(after, "10007").find("Nitrogen"), std::string::npos) << after;
  // The points are entered per gram with the 1 g the combination gives
  // them, under the user's decimal comma.
  EXPECT_EQ(ReadText(after, "4002"), ReadText(before, "4002")) << before << after;
  // The map, reduced before the Save as after the reopening: every series
  // (three scans and the full isotherm), the same curves.
  const std::vector<std::string> unsavedCurves = CurvesOf(before), savedCurves = CurvesOf(after);
  ASSERT_EQ(savedCurves.size(), 8u) << after;
  EXPECT_EQ(unsavedCurves, savedCurves) << before;
  // The first scan as the unsaved map reduces it, by hand: the Langmuir
  // points it was written with, 150 x 20 x 0.5 / 11 = 136.364 cm³/g at 0.50.
  ASSERT_FALSE(unsavedCurves.empty());
  bool seen = false;
  for (const auto& [x, y] : CurveXY(unsavedCurves.front()))
    if (std::fabs(x - 0.5) < 1e-6) {
      seen = true;
      EXPECT_NEAR(y, 1500.0 / 11.0, 2e-5 * 1500.0 / 11.0) << unsavedCurves.front();
    }
  EXPECT_TRUE(seen) << unsavedCurves.front();
  EXPECT_EQ(before.find(zadtest::Text(8898)), std::string::npos) << before;
}

// The results page of File > Combine Isotherms names, per source, the free
// space that source's file stores: two runs whose collected data hold
// entered cold free spaces of 18.5 and 22.25 cm³ (warm 6.0 and 7.5) show
// those, not a default, under the user's decimal comma.
namespace {
bool WriteSourcesWithFreeSpace(const std::string& folder, const std::vector<std::pair<std::string, double>>& runs) {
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
  for (size_t f = 0; ok && f < runs.size(); ++f) {
    std::unique_ptr<CGasAdsSample> s(
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(runs[f].first), HRX_EDIT)));
    auto* data = s && s->IsValid() ? dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData()) : nullptr;
    ok = data != nullptr;
    if (!ok) break;
    s->SetStatus(1);
    if (CSampleInformationBase* info = s->GetSampleInfo()) info->GetMass().SetSampleMass(1.0);
    // The free space first: the import keeps the stated amounts through it.
    data->GetFreespace().SetEnteredFreeSpace(runs[f].second, runs[f].second / 3.0);
    std::istringstream in(f == 0 ? Isotherm(0.01, 0.30, 0.01) : Isotherm(0.05, 0.95, 0.05));
    CLogQuietScope quiet;
    ok = data->ImportTextIsotherm(in, nullptr) > 2;
    ok = ok && s->SaveAs(CFileSpec()) != 0;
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
}  // namespace

TEST(CombineAndIASTEndToEnd, TheResultsPageShowsEachSourcesStoredFreeSpace) {
  CProgramSandbox box;
  const bool german = CProgramSandbox::HasLocale("de_DE.UTF-8");
  if (german) box.SetLocale("de_DE.UTF-8");
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string low = data + "/low.SMP", full = data + "/full.SMP";
  ASSERT_TRUE(WriteSourcesWithFreeSpace(data, {{low, 18.5}, {full, 22.25}}));
  const std::string page = box.File("page.txt"), out = box.File("combine.txt");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("answer \"" + low + "\" \"" + full + "\"\ncommand 1010\ninteractivetext " +
                                                page + "\nclose\nreply no\n",
                                            out),
                                  120),
            0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string text = Slurp(page);
  ASSERT_FALSE(text.empty()) << Slurp(out);
  // The rows in the order of the files, each with its unit: the file's own
  // free space, and, the two isotherms being one Langmuir curve measured
  // alike, no shift to adjust it by.
  auto rowsOf = [&text](const std::string& label) {
    std::vector<std::string> values;
    for (size_t at = text.find(label); at != std::string::npos; at = text.find(label, at + label.size())) {
      const size_t end = text.find('\n', at);
      std::string v = text.substr(at + label.size(), end == std::string::npos ? std::string::npos : end - at - label.size());
      v.erase(0, v.find_first_not_of(' '));
      v.erase(v.find_last_not_of(" \r") + 1);
      values.push_back(v);
    }
    return values;
  };
  const std::vector<std::string> adjusted = rowsOf(zadtest::Text(CCombineView::IDS_ADJUSTED_FREE_SPACE));
  std::vector<std::string> stored;
  for (const std::string& v : rowsOf(zadtest::Text(CCombineView::IDS_FREE_SPACE)))
    if (!v.empty()) stored.push_back(v);
  const std::string first = german ? "18,5000 cm³" : "18.5000 cm³", second = german ? "22,2500 cm³" : "22.2500 cm³";
  EXPECT_EQ(stored, (std::vector<std::string>{first, second})) << text;
  EXPECT_EQ(adjusted, (std::vector<std::string>{first, second})) << text;
}

// A combined sample's points are entered per gram, so their gas is the
// user's to give: the sample page and the analysis conditions both leave it
// open, before and after the Save. A gas chosen on the sample page keeps
// the stated amounts, as one chosen on the conditions does: the file saved
// with argon holds the amounts the file saved with nitrogen holds, the
// first scan's 150 x 20 x 0.5 / 11 = 136.364 cm³/g at 0.50 among them.
TEST(CombineAndIASTEndToEnd, TheCombinedSamplesGasIsOpenOnEveryPageAndKeepsTheAmounts) {
  CProgramSandbox box;
  if (CProgramSandbox::HasLocale("de_DE.UTF-8")) box.SetLocale("de_DE.UTF-8");
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::vector<std::string> paths = {data + "/full.SMP", data + "/scan50.SMP", data + "/scan55.SMP",
                                          data + "/scan60.SMP"};
  ASSERT_TRUE(WriteScanSources(data, paths));
  const std::string nitrogen = data + "/nitrogen.SMP", argon = data + "/argon.SMP";
  std::string answer = "answer";
  for (const auto& p : paths) answer += " \"" + p + "\"";
  const std::string reads = "view 0\nread 10007\nview 1\ntab Analysis Conditions\nread 130\n";
  const std::string out = box.File("gas.txt");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(answer + "\ncommand 1010\nclick 1422\n" + reads + "answer " + nitrogen +
                                                "\ncommand 1002\n" + reads + "view 0\nchoose 10007 Argon\n" + reads +
                                                "saveas " + argon + "\nclose\nreply no\n",
                                            out),
                                  120),
            0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  ASSERT_TRUE(CFileSpec::FromNative(nitrogen).FileExists()) << said;
  ASSERT_TRUE(CFileSpec::FromNative(argon).FileExists()) << said;
  // Unsaved, saved, and after the choice: both pages alike, and open.
  const std::vector<std::string> sample = zadtest::LinesStarting(said, "read: 10007 | ");
  const std::vector<std::string> conditions = zadtest::LinesStarting(said, "read: 130 | ");
  ASSERT_EQ(sample.size(), 3u) << said;
  ASSERT_EQ(conditions.size(), 3u) << said;
  for (size_t i = 0; i < 3; ++i) {
    const std::string gas = i < 2 ? "Nitrogen" : "Argon";
    EXPECT_NE(sample[i].find("| enabled | text: " + gas), std::string::npos) << sample[i];
    EXPECT_NE(conditions[i].find("| enabled | text: " + gas), std::string::npos) << conditions[i];
  }
  EXPECT_EQ(said.find("greyed: choose"), std::string::npos) << said;
  // The amounts stated, the same in both files.
  const SPointsBack before = PointsBack(data, nitrogen), after = PointsBack(data, argon);
  ASSERT_FALSE(before.points.empty());
  ASSERT_EQ(after.points.size(), before.points.size());
  for (size_t i = 0; i < before.points.size(); ++i)
    EXPECT_NEAR(after.points[i].second, before.points[i].second, 1e-9 * before.points[i].second) << i;
  bool seen = false;
  for (const auto& [x, y] : before.points)
    if (std::fabs(x - 0.5) < 1e-6 && !seen) {
      seen = true;
      EXPECT_NEAR(y, 1500.0 / 11.0, 2e-5 * 1500.0 / 11.0);
    }
  EXPECT_TRUE(seen);
}

// The combine window at its first size, over a full isotherm and three
// scans: every control of its form can be reached with the mouse, the
// choice of the method among them; none lies under the results page.
TEST(CombineAndIASTEndToEnd, TheCombineWindowsControlsLieAboveItsResultsPage) {
  CProgramSandbox box;
  if (CProgramSandbox::HasLocale("de_DE.UTF-8")) box.SetLocale("de_DE.UTF-8");
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::vector<std::string> paths = {data + "/full.SMP", data + "/scan50.SMP", data + "/scan55.SMP",
                                          data + "/scan60.SMP"};
  ASSERT_TRUE(WriteScanSources(data, paths));
  std::string script = "answer";
  for (const auto& p : paths) script += " \"" + p + "\"";
  script += "\ncommand 1010\n";
  const std::vector<int> ids = {CCombineView::IDC_FILE_LIST, CCombineView::IDC_CHOOSE_FILES,
                                CCombineView::IDC_AXIS_LINEAR, CCombineView::IDC_AXIS_LOG,
                                CCombineView::IDC_MODE_OVERLAPPING, CCombineView::IDC_MODE_REFERENCE};
  for (int id : ids) script += "where " + std::to_string(id) + "\n";
  const std::string out = box.File("where.txt");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script + "close\nreply no\n", out), 120), 0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  for (int id : ids) {
    const std::vector<std::string> lines = zadtest::LinesStarting(said, "where: " + std::to_string(id) + " | ");
    ASSERT_EQ(lines.size(), 1u) << id << "\n" << said;
    EXPECT_EQ(lines[0].find("not shown"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("covered"), std::string::npos) << lines[0];
  }
}

// File > Save follows the main window's rule (on while a document window is
// active) and the window's Save button its own (on while there are changes):
// on a sample just opened, and again right after a save, the menu's Save
// has nothing to write and writes nothing, as the greyed button says.
TEST(CombineAndIASTEndToEnd, MenuSaveOfAnUnchangedSampleWritesNothing) {
  CProgramSandbox box;
  const bool german = CProgramSandbox::HasLocale("de_DE.UTF-8");
  if (german) box.SetLocale("de_DE.UTF-8");
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string sample = data + "/full.SMP";
  ASSERT_TRUE(WriteScanSources(data, {sample}));
  const std::string before = Slurp(sample);
  // Opened and saved from the menu unchanged; then a new mass, saved, and
  // saved from the menu once more.
  const std::string out = box.File("save.txt"), again = box.File("again.txt");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nwindow\ncommand 1002\nwindow\nclose\n", out), 120), 0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  EXPECT_EQ(said.find("greyed: 1002"), std::string::npos) << said;
  std::vector<std::string> windows = zadtest::LinesStarting(said, "window: ");
  ASSERT_EQ(windows.size(), 2u) << said;
  for (const std::string& w : windows) EXPECT_NE(w.find("| save: off"), std::string::npos) << w;
  EXPECT_TRUE(Slurp(sample) == before) << "the file was written again";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\ntype 4002 " + (german ? "0,3" : "0.3") +
                                                "\nwindow\ncommand 1002\nwindow\ncommand 1002\nwindow\nclose\n",
                                            again),
                                  120),
            0)
      << Slurp(again) << Slurp(again + ".err");
  const std::string later = Slurp(again);
  windows = zadtest::LinesStarting(later, "window: ");
  ASSERT_EQ(windows.size(), 3u) << later;
  EXPECT_NE(windows[0].find("| save: on"), std::string::npos) << windows[0];
  EXPECT_NE(windows[1].find("| save: off"), std::string::npos) << windows[1];
  EXPECT_NE(windows[2].find("| save: off"), std::string::npos) << windows[2];
  EXPECT_FALSE(Slurp(sample) == before) << later;
  // One save in the log: the one the change asked for.
  const std::string saved = zadtest::Text(IDS_LOG_FILE_SAVED);
  const std::string savedWords = saved.substr(saved.find("%s") + 2);
  ASSERT_FALSE(savedWords.empty()) << saved;
  size_t saves = 0;
  for (const std::string& m : box.LogMessages()) saves += m.find(savedWords) != std::string::npos ? 1 : 0;
  EXPECT_EQ(saves, 1u) << later;
}
