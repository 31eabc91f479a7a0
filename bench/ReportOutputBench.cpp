// Report output: a 20-page report (each page a header, a 60-row table and,
// on four of them, a graph of two curves) written as a PDF file through the
// program's PDF library and as report XML, each to the temporary folder.
// The PDF library (libzadpdf.so) must lie beside the benchmark program.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/output/PdfExport.h"
#include "reports/output/ReportModelXml.h"

namespace {

std::unique_ptr<CReportModel> MakeReport() {
  auto model = std::make_unique<CReportModel>(CStr(u"Bench Report"));
  for (int p = 0; p < 20; ++p) {
    auto page = model->AddPage(CStr::FromUtf8("Page " + std::to_string(p + 1)));
    CReportHeaderData* h = page->AddHeader();
    h->SetProgramTitle(u"zadoravo");
    h->AddTextPair(u"Sample", u"Alumina 7");
    CReportTableData* t = page->AddTable();
    t->SetTitle(CFormattedText(CStr(u"Isotherm Tabular Report")));
    auto x = CDataSetColumn::Create();
    auto y = CDataSetColumn::Create();
    for (int i = 0; i < 60; ++i) {
      x->AddNumber(0.01 + i * 0.016);
      y->AddNumber(120.0 * std::log1p(i * 0.3));
    }
    t->AddColumn(u"Relative Pressure (p/p\u00B0)", x)->SetFixedFormat(6);
    t->AddColumn(u"Quantity Adsorbed (cm\u00B3/g STP)", y)->SetFixedFormat(4);
    t->SetRect(CRect4{75, 0, 775, 100}, false);
    if (p % 5 == 0) {
      CReportGraphData* g = page->AddGraph(t, 75, 775);
      g->SetTitle(CFormattedText(CStr(u"Isotherm Linear Plot")));
      g->AddAxis(0, 1, CStr(u"Relative Pressure (p/p\u00B0)"));
      g->AddAxis(1, 2, CStr(u"Quantity Adsorbed (cm\u00B3/g STP)"));
      g->AddCurveWithData(CStr(u"Adsorption"), x, 1, y, 2, nullptr, 0, {});
      g->AddCurveWithData(CStr(u"Desorption"), x, 1, y, 2, nullptr, 0, {});
    }
  }
  return model;
}

std::string TempFile(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

void BM_ReportToPdf(benchmark::State& state) {
  plat::EnsureGuiApplication();
  const auto model = MakeReport();
  plat::MainFrame frame;
  frame.Create(u"bench");
  const std::string path = TempFile("zad-bench-report.pdf");
  for (auto _ : state) {
    const SPdfExportResult r = ExportReportPdf(*model, path, frame);
    if (!r.written) state.SkipWithError("the PDF was not written (is libzadpdf.so beside the program?)");
    benchmark::DoNotOptimize(r.pages);
  }
  frame.DestroyWindow();
  plat::RemoveFile(path);
}
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond);

void BM_ReportToXml(benchmark::State& state) {
  const auto model = MakeReport();
  const std::string path = TempFile("zad-bench-report.xml");
  const CStr stored(plat::StoredPath(path).c_str());
  for (auto _ : state) {
    const SReportExportResult r = WriteReportModelXml(*model, stored);
    if (!r.written) state.SkipWithError("the XML was not written");
  }
  plat::RemoveFile(path);
}
BENCHMARK(BM_ReportToXml)->Unit(benchmark::kMillisecond);

}  // namespace
