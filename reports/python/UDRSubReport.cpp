#include "reports/python/UDRSubReport.h"

#include <algorithm>
#include <boost/format.hpp>
#include <cmath>

#include "platform/ui/Font.h"
#include "reports/framework/Report.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportStyles.h"
#include "reports/framework/ReportTables.h"
#include "reports/python/PyManager.h"

// ---------------------------------------------------------------------------
// Records

std::pair<CStr, int> SUDREntry::GetTitleAndKind() const {
  if (output) return {output->title, kOutput};
  if (graph) return {graph->title, kGraph};
  if (table) return {table->title, kTable};
  if (summary) return {summary->title, kSummary};
  return {CStr(), kNone};
}

void CUDRSubReport::AddGraph(std::shared_ptr<SUDRGraph> g) {
  SUDREntry e;
  e.graph = std::move(g);
  entries_.push_back(std::move(e));
}
void CUDRSubReport::AddTable(std::shared_ptr<SUDRTable> t) {
  SUDREntry e;
  e.table = std::move(t);
  entries_.push_back(std::move(e));
}
void CUDRSubReport::AddSummary(std::shared_ptr<SUDRSummary> s) {
  SUDREntry e;
  e.summary = std::move(s);
  entries_.push_back(std::move(e));
}
void CUDRSubReport::AddOutput(std::shared_ptr<SUDROutput> o) {
  SUDREntry e;
  e.output = std::move(o);
  entries_.push_back(std::move(e));
}
void CUDRSubReport::Append(const CUDRSubReport& other) {
  entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end());
}

SUDREntry CUDRSubReport::GetEntry(unsigned n) const { return n < entries_.size() ? entries_[n] : SUDREntry(); }

unsigned CUDRSubReport::GetGraphCount() const {
  return static_cast<unsigned>(std::count_if(entries_.begin(), entries_.end(), [](const SUDREntry& e) {
    return e.graph != nullptr;
  }));
}

std::shared_ptr<SUDRGraph> CUDRSubReport::GetGraph(int n) const {
  if (n < 0) return nullptr;
  for (const SUDREntry& e : entries_)
    if (e.graph && n-- == 0) return e.graph;
  return nullptr;
}

std::shared_ptr<SUDRSummary> CUDRSubReport::GetSummary(int n) const {
  if (n < 0) return nullptr;
  for (const SUDREntry& e : entries_)
    if (e.summary && n-- == 0) return e.summary;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Entries over the five slots

SUDREntry GetUDROutputEntry(const UDRSubReportSet& set, unsigned n) {
  for (const CUDRSubReport::Ptr& s : set) {
    if (!s) continue;
    const unsigned count = static_cast<uint16_t>(s->GetSize());
    if (n < count) return s->GetEntry(n);
    n -= count;
  }
  return SUDREntry();
}

int GetUDROutputCount(const UDRSubReportSet& set) {
  int n = 0;
  for (const CUDRSubReport::Ptr& s : set)
    if (s) n += s->GetSize();
  return n;
}

CStr GetUDROutputKindName(int kind) {
  switch (kind) {
    case SUDREntry::kGraph: return CStr(IDS_UDR_KIND_GRAPH);
    case SUDREntry::kTable: return CStr(IDS_UDR_KIND_TABLE);
    case SUDREntry::kSummary: return CStr(IDS_UDR_KIND_SUMMARY);
    default: return CStr();
  }
}

CStr GetUDROutputTitle(const UDRSubReportSet& set, int n) {
  if (n < 0) return CStr();
  const auto [title, kind] = GetUDROutputEntry(set, static_cast<unsigned>(n)).GetTitleAndKind();
  int sameTitle = 0, sameKind = 0, position = 0;
  int index = 0;
  for (const CUDRSubReport::Ptr& s : set) {
    if (!s) continue;
    for (int i = 0; i < s->GetSize(); ++i, ++index) {
      const auto [t, k] = s->GetEntry(static_cast<unsigned>(i)).GetTitleAndKind();
      if (t != title) continue;
      ++sameTitle;
      if (k != kind) continue;
      ++sameKind;
      if (index == n) position = sameKind;
    }
  }
  if (sameTitle <= 1) return title;
  const CStr kindName = GetUDROutputKindName(kind);
  if (sameKind <= 1) return CStr(boost::wformat(L"%s (%s)") % title.ToWide() % kindName.ToWide());
  return CStr(boost::wformat(L"%s (%s %d)") % title.ToWide() % kindName.ToWide() % position);
}

// ---------------------------------------------------------------------------
// Report items

int UDRSymbolOfMarker(int marker) {
  static const int kSymbols[] = {7, 4, 8, 2, 3, 5, 6, 9, 10, 11, 12};
  return marker >= 0 && marker <= 10 ? kSymbols[marker] : 12;
}

void BuildUDRGraph(const SUDRGraph& g, CReportGraphData& graph) {
  const bool needsYY = std::any_of(g.curves.begin(), g.curves.end(), [](const SUDRCurve& c) { return !c.onYAxis; });
  struct SAxis {
    int kind, id;
    const CStr* title;
    const SUDRRange* range;
    uint8_t linear, inverted;
  };
  std::vector<SAxis> axes = {{0, 1, &g.xLabel, &g.xRange, g.xLinear, g.xInverted},
                             {2, 2, &g.yLabel, &g.yRange, g.yLinear, g.yInverted}};
  if (needsYY) axes.push_back({3, 3, &g.yyLabel, &g.yyRange, g.yyLinear, g.yyInverted});
  for (const SAxis& a : axes) {
    CReportGraphAxis* axis = graph.AddAxis(a.kind, a.id, *a.title);
    if (!axis) continue;
    axis->SetAutoScale(a.range->minAuto != 0, a.range->maxAuto != 0);
    double mn = axis->GetFixedMin(), mx = axis->GetFixedMax();
    if (a.linear) {
      mn = 0.0;
      axis->SetLinear(true);
    } else {
      axis->SetLinear(false);
    }
    axis->reversed = a.inverted != 0;
    if (!a.range->minAuto) mn = a.range->min;
    if (!a.range->maxAuto) mx = a.range->max;
    axis->SetRange(mn, mx);
  }
  graph.SetViewFlag(1);
  for (const SUDRCurve& c : g.curves) {
    CReportGraphCurve* curve = graph.AddCurve(c.name, 1, c.onYAxis ? 2 : 3, 0);
    if (curve) curve->SetSmooth(c.smooth ? 1 : 0);
  }
}

CReportGraphData* ApplyUDRGraphCurves(const SUDRGraph& g, CReportGraphData& graph) {
  for (size_t k = 0; k < g.curves.size() && k < graph.GetCurves().size(); ++k) {
    const uint16_t i = static_cast<uint16_t>(k);
    const SUDRCurve& c = g.curves[k];
    CReportGraphCurve* curve = graph.GetCurve(k);
    curve->ClearPoints();
    COLORREF_t color = c.color < 0 ? GetSeriesColor(i) : static_cast<COLORREF_t>(c.color);
    if (i == 0 && c.color == -1) color = PaleColor(color, 0.4f);
    const int symbol = c.symbol >= 0 && c.symbol <= 11 ? c.symbol : GetSeriesSymbol(i);
    curve->SetDrawMode(c.drawMode);
    curve->SetLineColor(color);
    curve->SetPenStyle(c.penStyle);
    curve->SetFillColor(color);
    curve->SetSymbol(symbol, false);
    curve->Show();
    std::vector<double> x, y;
    x.reserve(c.points.size());
    y.reserve(c.points.size());
    for (const auto& p : c.points) {
      x.push_back(p.first);
      y.push_back(p.second);
    }
    curve->SetXYValues(x.data(), y.data(), x.size());
  }
  return &graph;
}

std::vector<int32_t> ComputeUDRColumnWidths(const std::vector<std::vector<CStr>>& columns, CReportStdTable& table) {
  std::vector<int32_t> widths(columns.size(), 100);
  if (columns.empty()) return widths;
  std::vector<const CStr*> longest(columns.size(), nullptr);
  for (size_t j = 0; j < columns.size(); ++j)
    for (const CStr& cell : columns[j])
      if (!longest[j] || cell.GetLength() > longest[j]->GetLength()) longest[j] = &cell;
  if (std::any_of(longest.begin(), longest.end(), [](const CStr* p) { return p == nullptr; })) return widths;
  // The table's cell font of the report style, measured by the platform:
  // pixels at 96 per inch, page units at 100 per inch.
  const NRSDefaults::SSingleFontData& style = GetReportStyle(4);
  plat::Font font;
  if (!style.face.IsEmpty()) font.face = style.face.Std();
  font.height = std::max(1, style.size * 72 / 10);
  font.weight = style.bold ? 700 : 400;
  font.italic = style.italic != 0;
  std::vector<int64_t> extra(columns.size(), 0);
  int64_t sum = 0;
  for (size_t j = 0; j < columns.size(); ++j) {
    const int px = font.TextWidth(longest[j]->View());
    const double extent = px * 100.0 / 96.0;
    extra[j] = extent > 100 ? static_cast<int64_t>(std::ceil(extent - 100)) : 0;
    sum += extra[j];
  }
  const CRect4& r = table.GetItem()->GetRect();
  int64_t total = 0;
  for (int32_t w : widths) total += w;
  const int64_t freeWidth = r.right - total - r.left + 1;
  if (sum >= 1 && freeWidth >= 1)
    for (size_t j = 0; j < columns.size(); ++j) widths[j] += static_cast<int32_t>(freeWidth * extra[j] / sum);
  return widths;
}

CReportDataItemBase* FillUDRTable(const SUDRTable::SSection& section, CReportStdTable& table) {
  const std::vector<int32_t> widths = ComputeUDRColumnWidths(section.columns, table);
  for (size_t j = 0; j < section.columns.size() && j < table.GetColumnCount(); ++j) {
    const std::vector<CStr>& col = section.columns[j];
    if (col.size() < 2) continue;
    const uint16_t i = static_cast<uint16_t>(j);
    table.SetColumnTitle(i, col[0]);
    // Exactly "l" or "c": the module writes lower case, anything else is right.
    if (col[1].Std() == u"l")
      table.LeftAlignColumn(i);
    else if (col[1].Std() == u"c")
      table.CenterColumn(i);
    else
      table.RightAlignColumn(i);
    table.SetColumnWidth(i, widths[j]);
    for (size_t k = 2; k < col.size(); ++k) table.AddColumnText(i, col[k]);
  }
  return table.GetItem();
}

CReportDataItemBase* FillUDRSummary(const SUDRSummary::SSection& section, CReportOptionsTable& table) {
  for (const auto& p : section.pairs) table.AddTextRow(p.first, p.second);
  return table.GetItem();
}

CReportDataItemBase* MakeUDRReportItem(CReport* report, const SUDREntry& entry, CReportPageData* page,
                                       CReportDataItemBase* after) {
  return MakeUDRReportItem(report, entry, page, after, IsPythonUsable());
}

CReportDataItemBase* MakeUDRReportItem(CReport* report, const SUDREntry& entry, CReportPageData* page,
                                       CReportDataItemBase* after, bool pythonUsable) {
  if (!page) return after;
  if (!pythonUsable) return report ? report->AddMessagesTable(*page, after) : after;
  if (entry.graph) {
    CReportGraphData* graph = page->AddGraph(after, 75, 775);
    if (!graph) return after;
    graph->SetRect(CRect4{75, 0, 775, after ? 630 : 650}, true);
    if (after) graph->PlaceAfter(after, 6);
    graph->SetTitle(entry.graph->title);
    BuildUDRGraph(*entry.graph, *graph);
    return ApplyUDRGraphCurves(*entry.graph, *graph);
  }
  if (entry.table) {
    CReportDataItemBase* last = after;
    for (const SUDRTable::SSection& s : entry.table->sections) {
      if (s.columns.empty()) continue;
      CReportStdTable table(page, s.name, static_cast<uint16_t>(std::min<size_t>(s.columns.size(), 0xFFFF)), 75, 775);
      CReportDataItemBase* item = table.GetItem(last);
      if (!last) item->ClearAnchor();
      FillUDRTable(s, table);
      last = item;
    }
    return last;
  }
  if (entry.summary) {
    CReportDataItemBase* last = after;
    for (const SUDRSummary::SSection& s : entry.summary->sections) {
      CReportOptionsTable table(page, s.name, 75, 775);
      FillUDRSummary(s, table);
      last = table.GetItem(last);
    }
    return last;
  }
  if (entry.output) {
    if (!entry.output->message.IsEmpty() && report) {
      report->AddMessage(entry.output->message);
      return report->AddMessagesTable(*page, after);
    }
  }
  return after;
}
