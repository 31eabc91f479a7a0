#include "reports/framework/Report.h"

#include <algorithm>
#include <istream>

#include "core/FormatText.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

namespace {
enum : unsigned { IDS_SCALE_MIN = 3574, IDS_SCALE_MAX = 3575, IDS_UNKNOWN = 10400 };
}

SReportResults::SReportResults(const CStr& name_, const CStr& description_, const std::vector<double>& x_,
                               const std::vector<double>& y_, size_t n)
    : name(name_), description(description_) {
  n = std::min({n, x_.size(), y_.size()});
  x.assign(x_.begin(), x_.begin() + static_cast<std::ptrdiff_t>(n));
  y.assign(y_.begin(), y_.begin() + static_cast<std::ptrdiff_t>(n));
}

bool CReport::AddMessage(const CStr& text) {
  if (!messagesEnabled_) return false;
  messages_.push_back(text);
  return true;
}

bool CReport::AddMessageId(unsigned id) {
  if (!messagesEnabled_) return false;
  return AddMessage(CStr(id));
}

bool CReport::AddNoDataError() {
  if (!messagesEnabled_) return false;
  return AddMessage(CStr(u"1001-  INTERNAL ERROR: No sample data items passed to class ") + GetClassName());
}

bool CReport::AddOutOfMemoryError() {
  return AddMessage(CStr(u"1002-  INTERNAL: Memory Exhausted Generating This Report"));
}

bool CReport::HasMessages() const {
  for (const CStr& m : messages_)
    if (!m.IsBlank()) return true;
  return false;
}

CStr CReport::JoinMessages() const {
  CStr out;
  for (const CStr& m : messages_) {
    out += m;
    out += u'\n';
  }
  return out;
}

CReportTableData* CReport::AddMessagesTable(CReportPageData& page, CReportDataItemBase* anchor) {
  CReportTableData* table = page.AddTable();
  table->SetTitle(CFormattedText(GetDisplayName()));
  table->SetRect(CRect4{75, 0, 775, 50}, true);
  if (anchor) table->PlaceAfter(anchor, 6);
  else table->ClearAnchor();
  table->SetShowColumnTitles(false);
  CDataSetColumn::Ptr column = CDataSetColumn::Create();
  for (const CStr& m : messages_) column->AddText(m);
  CTableColumnInfo::Ptr info = table->AddColumn(CStr(), column);
  info->width = 500;
  info->alignment = 0;
  return table;
}

int FindInteractiveView(const std::vector<CReport*>& reports, uint16_t view, uint16_t& ownView) {
  unsigned before = 0;
  for (size_t i = 0; i < reports.size(); ++i) {
    if (!reports[i]) continue;
    unsigned n = reports[i]->GetInteractiveViewCount();
    if (view < before + n) {
      ownView = static_cast<uint16_t>(view - before);
      return static_cast<int>(i);
    }
    before += n;
  }
  ownView = 0;
  return -1;
}

int CountInteractiveViews(const std::vector<CReport*>& reports) {
  int n = 0;
  for (CReport* r : reports)
    if (r) n += r->GetInteractiveViewCount();
  return n;
}

CReport* FindInteractiveViewOwner(const std::vector<CReport*>& reports, int view, uint16_t& ownView) {
  ownView = 0;
  if (view < 0) return nullptr;
  const int at = FindInteractiveView(reports, static_cast<uint16_t>(std::min(view, 0xFFFF)), ownView);
  return at < 0 ? nullptr : reports[static_cast<size_t>(at)];
}

CStr InteractiveViewName(const std::vector<CReport*>& reports, int view) {
  uint16_t own = 0;
  CReport* owner = FindInteractiveViewOwner(reports, view, own);
  return owner ? owner->GetInteractiveViewName(own) : CStr();
}

void ApplyColumnFormat(const std::shared_ptr<CTableColumnInfo>& column, const ColumnFormatChoice& choice) {
  if (!column) return;
  if (const auto* f = std::get_if<SFixedFormat>(&choice)) column->SetFixedFormat(f->decimals);
  else if (const auto* s = std::get_if<SScientificFormat>(&choice)) column->SetScientificFormat(s->decimals);
  else if (const auto* a = std::get_if<SAutoFormat>(&choice))
    column->SetAutoFormat(a->decimals, a->lower, a->upper, a->sciDecimals);
}

CStr ScaleEnumLabel(int value) {
  auto paren = [](unsigned short id) { return NMeta::ParenLabel(NMeta::SMemberLabel(id), NMeta::SMemberLabel(u"2"))(); };
  switch (value) {
    case 0: return CStr(IDS_SCALE_MIN);
    case 1: return CStr(IDS_SCALE_MAX);
    case 2: return paren(IDS_SCALE_MIN);
    case 3: return paren(IDS_SCALE_MAX);
    default: return CStr(IDS_UNKNOWN);
  }
}

bool ReadLegacyReportTitles(std::istream& is) {
  for (int i = 0; i < 2; ++i) {
    CStr text;
    if (IsStrRecordNext(is)) text.Read(is);
    else text.ReadAnsi(is, 80);
    if (!is) return false;
  }
  std::string skipped;
  return zad::ReadBytesBounded(is, 8, skipped);
}
