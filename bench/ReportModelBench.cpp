// The report document: laying out a page of 1,000 chained items, and
// rendering 10,000 formatted table cells, as strings (what every draw and
// export does first) and drawn into an off-screen page.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/FmtNum.h"
#include "platform/ui/DrawTargets.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

// A page of n text items, each below the one before, every fourth with a
// neighbour to its right (so the rows are looked at too).
std::unique_ptr<CReportPageData> ChainedPage(int n) {
  auto page = std::make_unique<CReportPageData>(CStr(u"bench"));
  CReportDataItemBase* previous = nullptr;
  for (int i = 0; i < n; ++i) {
    CReportTextData* t = page->AddText();
    t->SetRect(CRect4{75, 0, 374, 19 + i % 7}, false);
    if (previous) t->PlaceAfter(previous, 6);
    if (i % 4 == 3) {
      CReportTextData* beside = page->AddText();
      beside->SetRect(CRect4{0, 0, 199, 30}, false);
      beside->PlaceRightOf(t, 20);
    }
    previous = t;
  }
  return page;
}

void BM_LayoutChainedPage(benchmark::State& state) {
  auto page = ChainedPage(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Move the first item so that every layout really moves the chain.
    CReportDataItemBase* first = page->GetItem(0);
    first->MoveTo(75, first->GetRect().top == 0 ? 10 : 0, false);
    page->LayoutPage(false);
    benchmark::DoNotOptimize(page->GetItem(page->GetItemCount() - 1)->GetRect().top);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(page->GetItemCount()));
}
BENCHMARK(BM_LayoutChainedPage)->Arg(1000);

// 1,000 rows of 10 columns: numbers in two formats, values with units in
// placeholder texts, and plain texts.
std::unique_ptr<CReportStdTable> CellTable(CReportPageData& page) {
  static const CFmtNum pressure = [] {
    SNumFormatSpec spec;
    spec.decimals = 3;
    return CFmtNum(NoUnits(), spec, spec);
  }();
  auto t = std::make_unique<CReportStdTable>(&page, CFormattedText(CStr(u"Cells")), 10, 75, 775);
  for (int r = 0; r < 1000; ++r) {
    for (uint16_t c = 0; c < 4; ++c) t->AddColumnNumber(c, 0.001 * r * (c + 1));
    for (uint16_t c = 4; c < 8; ++c) {
      CFormattedText cell(CStr(u"{%0-v%} \u00B1 {%1-v%} {%0-u%}"));
      cell.AddValue(&pressure, 1.5 * r);
      cell.AddValue(&pressure, 0.01 * c);
      t->AddColumnFormattedText(c, cell);
    }
    t->AddColumnText(8, CStr(u"Adsorption"));
    t->AddColumnFormattedText(9, CFormattedText::FromNumber(TFormattedNumeric<double>(&pressure, r / 7.0)));
  }
  t->GetColumn(1)->SetScientificFormat(3);
  return t;
}

void BM_RenderFormattedCells(benchmark::State& state) {
  CReportPageData page(CStr(u"bench"));
  auto table = CellTable(page);
  CReportTableData* item = table->GetItem();
  for (auto _ : state) {
    size_t chars = 0;
    for (size_t c = 0; c < item->GetColumnCount(); ++c)
      for (size_t r = 0; r < 1000; ++r) chars += static_cast<size_t>(item->GetColumn(c)->GetCellText(r).GetLength());
    benchmark::DoNotOptimize(chars);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_RenderFormattedCells)->Unit(benchmark::kMillisecond);

void BM_DrawFormattedCells(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  CReportPageData page(CStr(u"bench"));
  auto table = CellTable(page);
  CReportTableData* item = table->GetItem();
  plat::ImageBuffer buffer(794, 1123);
  auto dc = buffer.Begin();
  plat::FontSpec font;
  font.height = 12;
  dc->SetFont(font);
  dc->SetBkMode(plat::BkMode::Transparent);
  for (auto _ : state) {
    for (size_t c = 0; c < item->GetColumnCount(); ++c)
      for (int r = 0; r < 1000; ++r) {
        plat::Rect cell{static_cast<int>(c) * 79, (r % 70) * 16, static_cast<int>(c) * 79 + 78, (r % 70) * 16 + 16};
        dc->DrawText(item->GetColumn(c)->GetCellText(static_cast<size_t>(r)).Std(), cell,
                     plat::DT_WORDBREAK | plat::DT_NOPREFIX | plat::DT_RIGHT);
      }
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DrawFormattedCells)->Unit(benchmark::kMillisecond);

}  // namespace
