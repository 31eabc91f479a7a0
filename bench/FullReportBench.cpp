// A full report of the gas-adsorption family, run the way the document
// window's Report button runs it: the published MCM-41 nitrogen isotherm in
// a sample with every gas-adsorption report type ticked (alpha-s and f-plot
// against the LiChrospher silica, DFT with the shared carbon kernel), the
// program started in this process on Qt's offscreen platform with its own
// folders in a temporary folder. BM_FullReportToWindow times the Report
// button's run until its report window is built and shown;
// BM_FullReportToPdf times the report window's PDF output of all pages.
//
//   QT_QPA_PLATFORM=offscreen build/bin/zad_bench --benchmark_filter=FullReport
//
// The sample and kernel come from tests/data/reference (ZAD_SOURCE_DIR names
// the source folder when the program is not run from its build folder).
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/AppFlags.h"
#include "app/BaseApp.h"
#include "app/DocumentsFile.h"
#include "app/FlowChemFamily.h"
#include "app/GasAdsFamily.h"
#include "app/RizadevoApp.h"
#include "core/Log.h"
#include "documents/SampleBase.h"
#include "documents/DocumentShell.h"
#include "documents/SampleInformation.h"
#include "gasads/reports/AlphaSReportType.h"
#include "gasads/reports/DFTReportType.h"
#include "gasads/reports/FPlotReportType.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/reports/GasAdsSPCOpt.h"
#include "gasads/reports/GasAdsSPCVariable.h"
#include "gasads/GasAdsSample.h"
#include "models/DFTKernelTable.h"
#include "models/DFTModel.h"
#include "platform/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Types.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"
#include "reports/output/ReportFrameRegistry.h"
#include "reports/output/ReportModelFrame.h"
#include "reports/output/ReportModelView.h"
#include "reports/python/PyManager.h"
#include "reports/spc/SPCData.h"
#include "services/AccountInfo.h"
#include "services/RegistryFile.h"

namespace {

std::string ReportDataDir() {
  if (const char* s = std::getenv("ZAD_SOURCE_DIR"); s && *s) return std::string(s) + "/tests/data/reference";
  const std::string here = __FILE__;
  const size_t cut = here.rfind("/bench/");
  return (cut == std::string::npos ? std::string(".") : here.substr(0, cut)) + "/tests/data/reference";
}

// The adsorption branch of a standard isotherm file: (p/p0, mmol/g).
std::vector<std::pair<double, double>> StandardIsotherm(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::vector<std::pair<double, double>> pts;
  bool data = false;
  while (std::getline(in, line)) {
    if (!data) {
      data = line.rfind("pressure,loading", 0) == 0;
      continue;
    }
    std::stringstream s(line);
    std::string p, q, branch;
    if (std::getline(s, p, ',') && std::getline(s, q, ',') && std::getline(s, branch) && branch.rfind("ads", 0) == 0)
      pts.emplace_back(std::stod(p), std::stod(q));
  }
  return pts;
}

// The program started once for the process, with the sample written by its
// own records; never shut down (the process ends with the benchmarks).
class CReportProgram {
 public:
  static CReportProgram& Get() {
    static CReportProgram* program = new CReportProgram;
    return *program;
  }
  const std::string& Error() const { return error_; }
  const CFileSpec& Sample() const { return sample_; }
  std::string PdfPath() const { return dir_ + "/mcm41.PDF"; }
  std::string KernelPath() const { return dir_ + "/docs/models/carbon.DF3"; }

  // The Report button's run on the sample; the report window it opened.
  CReportModelFrame* RunReport() {
    const size_t before = GetReportFrames().size();
    CReportDest dest;
    GenerateReportForFile(sample_, dest, false);
    plat::ProcessPendingEvents();
    const auto& frames = GetReportFrames();
    return frames.size() > before ? frames.back() : nullptr;
  }
  static void CloseReports() {
    CloseAllReportFrames();
    plat::ProcessPendingEvents();
    plat::ProcessPendingEvents();
  }

 private:
  CReportProgram() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string tmpl = (std::filesystem::temp_directory_path() / "zad-bench-report-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
      error_ = "no temporary folder";
      return;
    }
    dir_ = tmpl;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Get().dir_, ec);
    });
    for (const char* d : {"home", "cfg", "run", "docs/models", "docs/data", "none"})
      std::filesystem::create_directories(dir_ + "/" + d);
    chmod((dir_ + "/run").c_str(), 0700);
    setenv("HOME", (dir_ + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_ + "/cfg").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (dir_ + "/none").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir_ + "/run").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (dir_ + "/docs").c_str(), 1);
    setenv("XDG_DESKTOP_DIR", (dir_ + "/none").c_str(), 1);
    setenv("XDG_PUBLICSHARE_DIR", (dir_ + "/none").c_str(), 1);
    // The settings file chosen as after a first start, its folder named by
    // the user's key.
    const CFileSpec program = CFileSpec::FromNative(plat::ProgramPath());
    plat::WriteFileAtomic(dir_ + "/docs/" + SettingsFileName(program).ToUtf8(), "");
    CRegistryFile::Open(ERegistryRoot::kCurrentUser)
        .SetString(DocumentsRegistryKey(program), program.GetFolder(),
                   CFileSpec::FromNative(dir_ + "/docs/").GetFolder());
    CBaseApp::SetInstanceLockFolder(dir_ + "/run");
    // Message boxes answered as a person who agrees answers them.
    CBaseApp::SetMessageAnswerer([](const CStr&, unsigned type) {
      return (type & plat::MB_TYPEMASK) == plat::MB_YESNO ? int(plat::IDYES) : int(plat::IDOK);
    });
    if (!WriteKernel()) {
      error_ = "the reference kernel was not read from " + ReportDataDir();
      return;
    }
    SetAppFlagReader(&GetAppFlag);
    InstallGasAdsFamily();
    InstallFlowChemFamily();
    if (app_.InitInstance() != 1) {
      error_ = "the program did not start";
      return;
    }
    if (!WriteSample()) error_ = "the MCM-41 sample was not written";
  }

  bool WriteKernel() {
    SDFTKernelTable table;
    if (!ReadDFTKernelTable(ReportDataDir() + "/isotherms/kernel/dft - N2 - carbon.csv", 0, table)) return false;
    kernelSpec_.Set(0, 1, 0, 77.35, u"N2", u"N2 carbon slit (Tarazona)");
    return CDFTModel::WriteFile(KernelPath(), kernelSpec_, 0.0148, table.pressures,
                                table.widths, table.kernel);
  }

  // Every gas-adsorption report type ticked, as the report tests' sample.
  bool WriteSample() {
    const std::string path = dir_ + "/docs/data/mcm41.SMP";
    std::unique_ptr<CGasAdsSample> s(
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(path), HRX_EDIT)));
    if (!s || !s->IsValid()) return false;
    s->SetStatus(1);
    auto* info = dynamic_cast<CSampleInformationBase*>(s->GetSampleInfo());
    auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
    auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
    if (!info || !options || !data) return false;
    {
      std::ifstream csv(ReportDataDir() + "/isotherms/MCM-41_N2_77.355.csv");
      std::string line, text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g), branch\n";
      std::getline(csv, line);
      while (std::getline(csv, line)) text += line + "\n";
      std::istringstream in(text);
      CLogQuietScope quiet;
      if (data->ImportTextIsotherm(in, nullptr) == 0) return false;
    }
    info->SetDescription(CStr(u"MCM-41"));
    for (const SGasAdsReportRow& row : GasAdsReportRows()) options->SelectReport(row.listId);
    const std::string reference = ReportDataDir() + "/isotherms/stdiso/LiChrospher Si-1000 silica.csv";
    const auto silica = StandardIsotherm(reference);
    auto* list = options->GetReportList();
    auto* alpha = dynamic_cast<CAlphaSReportType*>(list->FindById(116));
    auto* fplot = dynamic_cast<CFPlotReportType*>(list->FindById(117));
    auto* dft = dynamic_cast<CDFTReportType*>(list->FindById(118));
    if (!alpha || !fplot || !dft || silica.size() < 50) return false;
    double n04 = 0;
    for (size_t i = 1; i < silica.size() && n04 == 0; ++i)
      if (silica[i].first >= 0.4)
        n04 = silica[i - 1].second + (0.4 - silica[i - 1].first) / (silica[i].first - silica[i - 1].first) *
                                         (silica[i].second - silica[i - 1].second);
    alpha->reference.clear();
    fplot->reference.clear();
    for (const auto& [x, n] : silica) {
      if (!alpha->reference.empty() && x <= alpha->reference.back().x) continue;
      alpha->reference.emplace_back(x, n / n04);
      fplot->reference.emplace_back(x, n * 22.414);
    }
    alpha->referenceName = CStr(u"LiChrospher Si-1000 silica");
    alpha->referenceArea = 26.116;
    alpha->SetAlphaSRange(0.5, 0.9);
    fplot->referenceFile = CFileSpec::FromNative(reference);
    fplot->referenceText = fplot->referenceFile.GetFullPath();
    dft->Reset();
    static_cast<CDFTModelSpecBase&>(dft->modelSpec) = kernelSpec_;
    if (s->SaveAs(CFileSpec()) == 0) return false;
    sample_ = CFileSpec::FromNative(path);
    return true;
  }

  std::string dir_, error_;
  CFileSpec sample_;
  CDFTModelSpecBase kernelSpec_;
  CRizadevoApp app_;
};

// Report button to a shown report window of every page.
void BM_FullReportToWindow(benchmark::State& state) {
  CReportProgram& program = CReportProgram::Get();
  if (!program.Error().empty()) {
    state.SkipWithError(program.Error().c_str());
    return;
  }
  // The first run of the process, timed on its own: it reads what a report
  // reads once (the DFT kernel, the reference isotherms). It runs once the
  // script interpreter that the program starts on its own thread is up
  // (numpy and scipy imported), as it is by the time a person has opened a
  // sample; the time of that wait is shown beside it.
  static double first = -1, interpreter = -1;
  if (first < 0) {
    const auto t00 = std::chrono::steady_clock::now();
    IsPythonUsable();
    interpreter = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t00).count();
    const auto t0 = std::chrono::steady_clock::now();
    CReportModelFrame* frame = program.RunReport();
    first = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!frame) {
      state.SkipWithError("no report window");
      return;
    }
    CReportProgram::CloseReports();
  }
  state.counters["first_ms"] = first;
  state.counters["interpreter_wait_ms"] = interpreter;
  int pages = 0;
  for (auto _ : state) {
    CReportModelFrame* frame = program.RunReport();
    if (!frame || !frame->GetView() || !frame->GetView()->GetModel()) {
      state.SkipWithError("no report window");
      break;
    }
    const CReportModel& model = *frame->GetView()->GetModel();
    pages = static_cast<int>(model.GetPageCount());
    // The page titles, once, for a look at what the run made.
    if (const char* dump = std::getenv("ZAD_BENCH_DUMP"); dump && state.iterations() == 0) {
      std::ofstream out(std::string(dump) + "/full_report_pages.txt");
      for (auto p = model.GetPagesBegin(); p != model.GetPagesEnd(); ++p) out << (*p)->GetTitle().ToUtf8() << "\n";
    }
    state.PauseTiming();
    CReportProgram::CloseReports();
    state.ResumeTiming();
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_FullReportToWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The open report window's every page written as a PDF file.
void BM_FullReportToPdf(benchmark::State& state) {
  CReportProgram& program = CReportProgram::Get();
  if (!program.Error().empty()) {
    state.SkipWithError(program.Error().c_str());
    return;
  }
  CReportModelFrame* frame = program.RunReport();
  if (!frame || !frame->GetView()) {
    state.SkipWithError("no report window");
    return;
  }
  const CFileSpec pdf = CFileSpec::FromNative(program.PdfPath());
  for (auto _ : state) {
    if (!frame->GetView()->ExportToFile(pdf)) {
      state.SkipWithError("the PDF was not written (is libzadpdf.so beside the program?)");
      break;
    }
    plat::ProcessPendingEvents();
  }
  plat::FileStat st;
  if (plat::Stat(program.PdfPath(), st) == 0) state.counters["bytes"] = static_cast<double>(st.size);
  if (const char* dump = std::getenv("ZAD_BENCH_DUMP")) {
    std::error_code ec;
    for (const auto& [from, to] : {std::pair{program.PdfPath(), "full_report.pdf"},
                                   std::pair{program.Sample().NativePath(), "full_report.SMP"},
                                   std::pair{program.KernelPath(), "carbon.DF3"}})
      std::filesystem::copy_file(from, std::string(dump) + "/" + to, std::filesystem::copy_options::overwrite_existing,
                                 ec);
  }
  CReportProgram::CloseReports();
}
BENCHMARK(BM_FullReportToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// SPC over 2,000 samples of one folder: each a copy of the MCM-41 sample
// with every report type ticked, as a lab's samples are, opened for the
// SPC record of its BET area and C constant, its single-point area and its
// Langmuir area (the family's per-sample road of a control chart).
void BM_GasAdsSPCOver2000Samples(benchmark::State& state) {
  CReportProgram& program = CReportProgram::Get();
  if (!program.Error().empty()) {
    state.SkipWithError(program.Error().c_str());
    return;
  }
  static std::vector<CFileSpec> files;
  if (files.empty()) {
    std::string bytes;
    if (plat::ReadFile(program.Sample().NativePath(), bytes) != 0) {
      state.SkipWithError("the sample was not read");
      return;
    }
    const std::string native = program.Sample().NativePath();
    const std::string folder = native.substr(0, native.rfind('/')) + "/spc";
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 2000; ++i) {
      const std::string path = folder + "/s" + std::to_string(10000 + i) + ".SMP";
      std::ofstream(path, std::ios::binary) << bytes;
      files.push_back(CFileSpec::FromNative(path));
    }
  }
  std::vector<std::shared_ptr<CBaseSPCVariable>> vars;
  for (uint16_t id : {100, 101, 103, 107}) vars.push_back(std::make_shared<CGasLibSPCVariable>(id, 760, 0));
  CGasLibSPCOpt options(CFileSpec(), nullptr, HRX_NONE);
  size_t withValues = 0;
  for (auto _ : state) {
    withValues = 0;
    for (const CFileSpec& f : files) {
      std::shared_ptr<CSPCData> r = options.ComputeSPCData(f, vars);
      if (r && r->GetValue(100).first) ++withValues;
    }
  }
  if (withValues != files.size()) {
    std::shared_ptr<CSPCData> r = options.ComputeSPCData(files[0], vars);
    std::string values;
    if (r)
      for (const auto& [id, v] : r->GetValues()) values += " " + std::to_string(id) + "=" + std::to_string(v);
    state.SkipWithError(("a sample gave no BET area:" + values).c_str());
  }
  state.counters["samples"] = static_cast<double>(files.size());
}
BENCHMARK(BM_GasAdsSPCOver2000Samples)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
