#include "reports/output/ReportModelXml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <sstream>

#include "core/Log.h"
#include "core/FormatText.h"
#include "core/ProgramLocale.h"
#include "core/UserNumber.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "platform/Text.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportImageData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

namespace {

std::string ToChars(double v, std::chars_format fmt, int precision) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, fmt, precision);
  return std::string(buf, r.ptr);
}

// The exponent of the classic stream form has at least two digits (2e+06).
std::string ClassicExponent(std::string s) {
  const auto e = s.find('e');
  if (e == std::string::npos || e + 2 > s.size()) return s;
  const size_t digits = s.size() - (e + 2);
  if (digits < 2) s.insert(e + 2, 2 - digits, '0');
  return s;
}

void AddText(pugi::xml_node parent, const char* name, const CStr& text) {
  parent.append_child(name).text().set(text.ToUtf8().c_str());
}

CStr Trim(const CStr& s) {
  std::u16string_view v = s.View();
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xA0; };
  while (!v.empty() && blank(v.front())) v.remove_prefix(1);
  while (!v.empty() && blank(v.back())) v.remove_suffix(1);
  return CStr(std::u16string(v));
}

size_t RowCount(const CTableColumnInfo& c) { return c.GetData() ? c.GetData()->GetCount() : 0; }

void WriteItem(const CReportDataItemBase* item, pugi::xml_node parent);

void WriteOptionTable(const CReportTableData& t, pugi::xml_node parent) {
  pugi::xml_node e = parent.append_child("option_table");
  if (t.GetShowTitle()) AddText(e, "title", t.GetTitleText());
  if (t.GetColumnCount() < 2) return;
  const CTableColumnInfo& label = *t.GetColumn(0);
  const CTableColumnInfo& value = *t.GetColumn(1);
  const size_t rows = std::min(RowCount(label), RowCount(value));
  for (size_t i = 0; i < rows; ++i) {
    CStr name = Trim(label.GetCellText(i));
    if (!name.IsEmpty() && name.View().back() == u':') name = CStr(std::u16string(name.View().substr(0, name.View().size() - 1)));
    pugi::xml_node p = e.append_child("parameter");
    p.append_attribute("name").set_value(name.ToUtf8().c_str());
    p.text().set(Trim(value.GetCellText(i)).ToUtf8().c_str());
  }
}

void WriteTable(const CReportTableData& t, pugi::xml_node parent) {
  pugi::xml_node e = parent.append_child("table");
  if (t.GetShowTitle()) AddText(e, "title", t.GetTitleText());
  for (size_t b = 0; b < t.GetColumnCount(); ++b) {
    const CTableColumnInfo* col = t.GetColumn(b).get();
    if (!col || !col->shown) continue;
    pugi::xml_node c = e.append_child("tablecolumn");
    c.append_attribute("column").set_value(static_cast<unsigned long long>(b));
    if (t.GetShowColumnTitles()) {
      std::u16string title(col->GetTitleText(true).View());
      for (char16_t& ch : title)
        if (ch == 8) ch = u' ';
      AddText(c, "title", CStr(std::move(title)));
    }
    const CDataSetColumn* data = col->GetData().get();
    if (!data) continue;
    const size_t rows = data->GetCount();
    if (data->GetKind() == CDataSetColumn::kText) {
      for (size_t r = 0; r < rows; ++r) AddText(c, "string", col->GetCellText(r));
    } else if (data->GetKind() == CDataSetColumn::kNumber) {
      for (size_t r = 0; r < rows; ++r) {
        const double v = col->GetCellValue(r);
        if (std::isnan(v)) c.append_child("string");
        else c.append_child("number").text().set(XmlTableNumber(v).c_str());
      }
    }
  }
}

void WriteCurve(const CReportGraphCurve& curve, pugi::xml_node g, const CReportGraphAxis& x, const CReportGraphAxis& y) {
  if (!curve.GetXData() || !curve.GetYData()) return;
  pugi::xml_node c = g.append_child("curve");
  AddText(c, "title", curve.GetTitle());
  pugi::xml_node dx = c.append_child("curvedata");
  dx.append_attribute("axistitle").set_value(x.FormatTitle(true).ToUtf8().c_str());
  pugi::xml_node dy = c.append_child("curvedata");
  dy.append_attribute("axistitle").set_value(y.FormatTitle(true).ToUtf8().c_str());
  const auto& xs = curve.GetXData()->GetNumbers();
  const auto& ys = curve.GetYData()->GetNumbers();
  const size_t n = std::min(xs.size(), ys.size());
  for (size_t i = 0; i < n; ++i) {
    dx.append_child("number").text().set(XmlCurveNumber(x.ToDisplay(xs[i])).c_str());
    dy.append_child("number").text().set(XmlCurveNumber(y.ToDisplay(ys[i])).c_str());
  }
  if (const CReportGraphCurve* twin = curve.GetTwin()) WriteCurve(*twin, g, x, y);
}

void WriteGraph(const CReportGraphData& graph, pugi::xml_node parent) {
  pugi::xml_node g = parent.append_child("graph");
  AddText(g, "title", graph.GetTitleItem() ? graph.GetTitleItem()->GetText() : CStr());
  AddText(g, "subtitle", graph.GetSubtitleItem() ? graph.GetSubtitleItem()->GetText() : CStr());
  for (const auto& curve : graph.GetCurves()) {
    const CReportGraphAxis* x = graph.GetAxis(curve->GetXAxis());
    const CReportGraphAxis* y = graph.GetAxis(curve->GetYAxis());
    if (x && y) WriteCurve(*curve, g, *x, *y);
  }
}

void WriteItem(const CReportDataItemBase* item, pugi::xml_node parent) {
  if (!item) return;
  if (auto* h = dynamic_cast<const CReportHeaderData*>(item)) {
    pugi::xml_node e = parent.append_child("header");
    for (const CReportDataItemBase* part : h->GetParts()) WriteItem(part, e);
  } else if (auto* t = dynamic_cast<const CReportTableData*>(item)) {
    if (t->IsOptionTable()) WriteOptionTable(*t, parent);
    else WriteTable(*t, parent);
  } else if (auto* g = dynamic_cast<const CReportGraphData*>(item)) {
    WriteGraph(*g, parent);
  } else if (auto* x = dynamic_cast<const CReportTextData*>(item)) {
    AddText(parent, "text", x->GetText());
  } else if (auto* im = dynamic_cast<const CReportImageData*>(item)) {
    pugi::xml_node e = parent.append_child("image");
    e.append_attribute("type").set_value(im->IsBitmap() ? "bitmapdata" : "metafile");
    // The file as this machine names it: the stored form ("Z:\\...") is the
    // program's own and means nothing to a reader of the XML.
    e.text().set(im->GetPath().IsEmpty() ? "" : plat::NativePath(im->GetPath().View()).c_str());
  }
}

}  // namespace

std::string XmlTableNumber(double v) {
  if (!std::isfinite(v)) return std::string();
  return ClassicExponent(ToChars(v, std::chars_format::general, 6));
}

std::string XmlCurveNumber(double v) {
  if (!std::isfinite(v)) return std::string();
  std::string fixed = ToChars(v, std::chars_format::fixed, 6);
  if (v != 0 && fixed.find_first_of("123456789") == std::string::npos)
    return ClassicExponent(ToChars(v, std::chars_format::scientific, 6));
  return fixed;
}

std::string BuildReportModelXml(const CReportModel& model) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("reportmodel");
  AddText(root, "title", model.GetTitle());
  for (auto it = model.GetPagesBegin(); it != model.GetPagesEnd(); ++it) {
    const CReportPageData& page = **it;
    pugi::xml_node p = root.append_child("reporttype");
    p.append_attribute("name").set_value(page.GetTitle().ToUtf8().c_str());
    for (auto item = page.ItemsBegin(); item != page.ItemsEnd(); ++item) WriteItem(item->get(), p);
  }
  std::ostringstream out;
  doc.save(out, "\t", pugi::format_write_bom, pugi::encoding_utf8);
  return out.str();
}

SReportExportResult WriteReportModelXml(const CReportModel& model, const CStr& path) {
  SReportExportResult result;
  const std::string native = plat::NativePath(path.View());
  // Other programs read the file: its texts write their numbers as its
  // number elements do (a point, no grouping), whatever the user's locale.
  // A text made when the report was built (a header's cell) keeps the
  // page's form: its numbers are rewritten.
  std::string xml;
  {
    CClassicNumbersScope classic;
    xml = BuildReportModelXml(model);
  }
  xml = WithClassicNumbers(CStr::FromUtf8(xml)).ToUtf8();
  const int err = native.empty() ? ENOENT : plat::WriteFileAtomic(native, xml);
  result.written = err == 0;
  if (!result.written)
    result.message = FormatTextWith(CStr(IDS_EXPORT_XML_FAILED), path.ToWide(), plat::Utf16ToWide(plat::ErrorText(err)));
  return result;
}

bool ExportReportModelXml(const CReportModel& model, const CStr& path) {
  const SReportExportResult r = WriteReportModelXml(model, path);
  if (!r.message.IsEmpty()) LogMessageBox(r.message, nullptr, 2);
  return r.written;
}
