// The report exports: a table of 10,000 rows by 8 columns (six numeric
// columns in fixed and scientific notation, a text column with value
// placeholders, a plain text column) written as a text file and as a
// workbook, each to a file in the temporary folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/FmtNum.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportSpreadsheetExport.h"
#include "reports/framework/ReportTables.h"
#include "reports/framework/ReportTextExport.h"

namespace {

constexpr int kRows = 10000;

CFmtNum Plain(int decimals, int notation) {
  SNumFormatSpec spec;
  spec.decimals = decimals;
  spec.notation = notation;
  return CFmtNum(NoUnits(), spec, spec);
}

struct SExportModel {
  CFmtNum fixed = Plain(4, 0);
  CFmtNum sci = Plain(3, 1);
  std::unique_ptr<CReportModel> model = std::make_unique<CReportModel>(CStr(u"bench"));
  SExportModel() {
    auto page = model->AddPage(CStr(u"Isotherm Tabular Report"));
    CReportStdTable t(page.get(), CFormattedText(CStr(u"Isotherm Tabular Report")), 8, 75, 775);
    for (uint16_t c = 0; c < 6; ++c) {
      t.SetColumnTitle(c, CFormattedText(CStr(u"Column number ") + CStr(std::to_string(c).c_str())));
      t.SetColumnFormat(c, c % 2 ? sci : fixed);
      t.RightAlignColumn(c);
      std::vector<double> v(kRows);
      for (int r = 0; r < kRows; ++r) v[r] = (r + 1) * 0.731 * (c + 1);
      t.AddColumnNumbers(c, v);
    }
    t.SetColumnTitle(6, CFormattedText(CStr(u"Value with error")));
    t.SetColumnTitle(7, CFormattedText(CStr(u"Note")));
    for (int r = 0; r < kRows; ++r) {
      CFormattedText f(CStr(u"{%0-v%} ± {%1-v%}"));
      f.AddValue(&fixed, r * 1.5);
      f.AddValue(&fixed, r * 0.01);
      t.AddColumnFormattedText(6, f);
      t.AddColumnText(7, CStr(r % 3 ? u"adsorption" : u"desorption"));
    }
    t.GetItem();
  }
};

std::string TempFile(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

void BM_ExportText10000x8(benchmark::State& state) {
  SExportModel m;
  const CStr path = CStr::FromUtf8(TempFile("zad_bench_export.txt"));
  for (auto _ : state) {
    if (!WriteReportModelText(*m.model, path).written) state.SkipWithError("not written");
  }
  std::remove(path.ToUtf8().c_str());
}
BENCHMARK(BM_ExportText10000x8)->Unit(benchmark::kMillisecond);

void BM_ExportWorkbook10000x8(benchmark::State& state) {
  SExportModel m;
  const CStr path = CStr::FromUtf8(TempFile("zad_bench_export.xls"));
  for (auto _ : state) {
    if (!WriteReportModelWorkbook(*m.model, path).written) state.SkipWithError("not written");
  }
  std::remove(path.ToUtf8().c_str());
}
BENCHMARK(BM_ExportWorkbook10000x8)->Unit(benchmark::kMillisecond);

}  // namespace
