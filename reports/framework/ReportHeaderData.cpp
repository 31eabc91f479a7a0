#include "reports/framework/ReportHeaderData.h"

#include <cmath>
#include <fstream>

#include "core/FormatText.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "reports/framework/ReportStyles.h"

namespace {

const CRect4 kPartRect{75, 25, 775, 50};

CTableColumnInfo::Ptr AddColumn(CReportTableData& t, const char16_t* title, int width, int align) {
  auto c = t.AddColumn(CStr(title), CDataSetColumn::Create());
  c->width = width;
  c->alignment = align;
  return c;
}

// The header's tables show their cells only: their column names are
// internal and never printed.
std::unique_ptr<CReportTableData> NewPartTable() {
  auto t = std::make_unique<CReportTableData>();
  t->SetShowColumnTitles(false);
  t->SetShowTitle(false);
  return t;
}

void SetCell(CReportTableData& t, size_t column, const CStr& text) {
  auto& data = t.GetColumn(column)->GetData();
  if (data->GetKind() != CDataSetColumn::kText || data->GetCount() == 0) data->AddText(text);
  else data->Texts()[0] = CFormattedText(text);
}

void Append(CReportTableData& t, size_t column, const CFormattedText& text) {
  t.GetColumn(column)->GetData()->AddText(text);
}

}  // namespace

CReportHeaderData::CReportHeaderData()
    : topLine_(NewPartTable()),
      logo_(std::make_unique<CReportImageData>()),
      banner_(std::make_unique<CReportTextData>()),
      labels_(NewPartTable()),
      pairs_(NewPartTable()),
      commentTable_(NewPartTable()),
      comments_(std::make_unique<CReportTextData>()),
      prep_(NewPartTable()) {
  const int widths[4] = {250, 250, 100, 100};
  const int aligns[4] = {0, 0, 2, 2};
  for (int i = 0; i < 4; ++i) {
    AddColumn(*topLine_, u"", widths[i], aligns[i]);
    topLine_->GetColumn(i)->GetData()->AddText(CStr());
  }
  topLine_->SetRunOnIntoEmptyCells(true);
  banner_->SetStyle(2);
  banner_->Center();
  banner_->SetText(CFormattedText(CStr(u"Quorvane")));
  AddColumn(*labels_, u"Table2Col1", 175, 2);
  AddColumn(*labels_, u"Table2Col2", 525, 0);
  AddColumn(*pairs_, u"Table3Col1", 135, 2);
  AddColumn(*pairs_, u"Table3Col2", 200, 0);
  AddColumn(*pairs_, u"Table3Col3", 135, 2);
  AddColumn(*pairs_, u"Table3Col4", 200, 0);
  commentTable_->SetStyle(10);
  AddColumn(*commentTable_, u"Table4Col1", 700, 0);
  comments_->LeftAlign();

  parts_ = {logo_.get(), banner_.get(), topLine_.get(), labels_.get(), pairs_.get(),
            comments_.get(), commentTable_.get(), prep_.get()};
  for (CReportDataItemBase* p : parts_) p->ClearAnchor();
  for (CReportDataItemBase* p : {static_cast<CReportDataItemBase*>(logo_.get()),
                                 static_cast<CReportDataItemBase*>(banner_.get()),
                                 static_cast<CReportDataItemBase*>(commentTable_.get())}) {
    p->SetFocusable(false);
    p->SetFlag3(true);
  }
  logo_->SetRect(CRect4{325, 25, 525, 50}, true);
  for (CReportDataItemBase* p : parts_)
    if (p != logo_.get()) p->SetRect(kPartRect, true);
  SetRect(kPartRect, true);
  ApplyStyleDefaults();
}

CReportHeaderData::~CReportHeaderData() = default;

void CReportHeaderData::MoveTo(int left, int top, bool notify) {
  const int dx = left - rect_.left, dy = top - rect_.top;
  CReportDataItemBase::MoveTo(left, top, notify);
  const CRect4& t = topLine_->GetRect();
  topLine_->MoveTo(t.left + dx, t.top + dy, true);
}

void CReportHeaderData::SetSize(int width, int height, bool notify) {
  CReportDataItemBase::SetSize(width, height, notify);
  topLine_->SetSize(width, topLine_->GetRect().Height(), true);
  NotifyUpdate(kUpdateResized);
}

void CReportHeaderData::SetProgramTitle(const CStr& title) {
  if (frozen_) return;
  SetCell(*topLine_, 0, title);
  Append(*topLine_, 0, CFormattedText(CStr()));
}

void CReportHeaderData::SetInstrumentLine(const CStr& name, const CStr& id, int first, int second,
                                          const CStr& extra) {
  CStr third = first > 0 ? FormatTextWith(CStr(static_cast<unsigned>(IDS_FIRST_NUMBER)), first) : CStr();
  CStr fourth = second > 0 ? FormatTextWith(CStr(static_cast<unsigned>(IDS_SECOND_NUMBER)), second) : CStr();
  SetInstrumentCells(name, id, third, fourth, extra);
}

void CReportHeaderData::SetInstrumentText(const CStr& name, const CStr& id, const CStr& third, const CStr& fourth) {
  SetInstrumentCells(name, id, third, fourth, CStr());
}

void CReportHeaderData::SetInstrumentCells(const CStr& name, const CStr& id, const CStr& third, const CStr& fourth,
                                           const CStr& extra) {
  if (frozen_) return;
  if (!name.IsEmpty()) SetCell(*topLine_, 1, name);
  const CStr sep(u"  ");
  CStr details = extra;
  if (!id.IsEmpty())
    details.AppendWithSeparator(FormatTextWith(CStr(static_cast<unsigned>(IDS_IDENTIFICATION)), id.ToWide()), sep);
  details.AppendWithSeparator(third, sep);
  details.AppendWithSeparator(fourth, sep);
  if (name.IsEmpty()) SetCell(*topLine_, 1, details);
  else Append(*topLine_, 1, CFormattedText(details));
}

void CReportHeaderData::SetPageNumber(int n) {
  if (frozen_) return;
  SetCell(*topLine_, 2, FormatTextWith(CStr(static_cast<unsigned>(IDS_PAGE)), n));
}

void CReportHeaderData::AddRow(const CStr& label, const CStr& value) {
  if (frozen_) return;
  Append(*labels_, 0, CFormattedText(label));
  Append(*labels_, 1, CFormattedText(value));
}

void CReportHeaderData::AddValueRow(const CStr& label, const CStr& value) {
  if (!value.IsEmpty()) AddRow(label, value);
}

void CReportHeaderData::AddFileRow(const CStr& path, const CStr& label) {
  AddRow(label.IsEmpty() ? CStr(static_cast<unsigned>(IDS_FILE)) : label, path);
}

void CReportHeaderData::AddPair(const CFormattedText& label, const CFormattedText& value) {
  if (frozen_) return;
  if (pairLines_ >= kMaxPairLines) return;
  // A label with nothing to say (a time not recorded, a value that does not
  // apply) is left out; the pairs after it move up. A pair with neither
  // label nor value is a gap its caller asked for.
  if (value.GetText().IsEmpty() && !label.GetText().IsEmpty()) return;
  Append(*pairs_, static_cast<size_t>(2 * pairPos_), label);
  Append(*pairs_, static_cast<size_t>(2 * pairPos_ + 1), value);
  if (++pairPos_ == 2) {
    ++pairLines_;
    pairPos_ = 0;
  }
}

void CReportHeaderData::AddTextPair(const CStr& label, const CStr& value) {
  AddPair(CFormattedText(label), CFormattedText(value));
}

void CReportHeaderData::AddIdTextPair(unsigned labelId, const CStr& value) { AddTextPair(CStr(labelId), value); }

void CReportHeaderData::AddIdPair(unsigned labelId, unsigned valueId) { AddTextPair(CStr(labelId), CStr(valueId)); }

void CReportHeaderData::AddIdFormattedPair(unsigned labelId, const TFormattedNumeric<double>& value) {
  AddPair(CFormattedText(CStr(labelId)), CFormattedText::FromNumber(value));
}

void CReportHeaderData::SetComments(const CStr& text) {
  if (frozen_) return;
  if (text.IsEmpty()) comments_->SetText(CFormattedText());
  else comments_->SetText(CFormattedText(CStr(static_cast<unsigned>(IDS_COMMENTS)) + u" " + text));
}

void CReportHeaderData::AddCommentLine(const CStr& text) {
  if (frozen_) return;
  if (commentLines_ >= kMaxCommentLines) return;
  Append(*commentTable_, 0, CFormattedText(text));
  ++commentLines_;
}

void CReportHeaderData::SetPrepColumns(int n) {
  if (frozen_) return;
  if (n < 0) n = 0;
  prepColumns_ = n;
  for (int i = 0; i < n; ++i) {
    auto c = prep_->AddColumn(FormatTextWith(CStr(u"TablePrepCol%d"), i), CDataSetColumn::Create());
    c->alignment = 1;
    c->width = 700 / n;
  }
}

void CReportHeaderData::AddPrepCell(int column, const CStr& text) {
  if (frozen_) return;
  if (column < 0 || column >= prepColumns_ || static_cast<size_t>(column) >= prep_->GetColumnCount()) return;
  Append(*prep_, static_cast<size_t>(column), CFormattedText(text));
}

void CReportHeaderData::SetBanner(const CStr& text) {
  if (frozen_) return;
  bannerShown_ = !text.IsEmpty();
  logoShown_ = false;
  banner_->SetText(CFormattedText(text));
  bannerSet_ = true;
}

void CReportHeaderData::ApplyStyleDefaults() {
  if (frozen_) return;
  if (bannerSet_) return;
  const auto& style = GetReportStyleHeader();
  bannerShown_ = style.showBanner;
  banner_->SetText(CFormattedText(style.bannerText));
  logoShown_ = style.showLogo;
  plat::File f;
  if (style.logoFile.IsEmpty() || f.Open(plat::NativePath(style.logoFile.View()), plat::File::ReadOnly) != 0) {
    logoShown_ = false;
    return;
  }
  // The logo read from the file the check opened: a report opens its
  // header's logo once for each page.
  logo_->LoadOpenedFile(style.logoFile, f);
  f.Close();
  const int halfWidth = static_cast<int>(std::trunc(50 * style.logoWidth));
  const int height = static_cast<int>(std::trunc(100 * style.logoHeight));
  logo_->SetRect(CRect4{kPageCentre - halfWidth, 25, kPageCentre + halfWidth, 25 + height}, true);
}

bool IsLongReportComment(const CStr& text) {
  const std::u16string& s = text.Std();
  int count = 0;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find(u"\r\n", start);
    const bool last = end == std::u16string::npos;
    if (last) end = s.size();
    const size_t len = end - start;
    if (!last || len > 0) count += 1 + static_cast<int>(len / 80);
    if (last) break;
    start = end + 2;
  }
  return count > 5;
}

CReportTableData* AddReportCommentsTable(const CStr& text, CReportPageData& page) {
  CReportTableData* t = page.AddTable();
  t->SetTitle(CFormattedText(CStr(static_cast<unsigned>(CReportHeaderData::IDS_LONG_COMMENTS))));
  t->SetRect(CRect4{75, 0, 775, 50}, true);
  t->ClearAnchor();
  t->SetShowColumnTitles(false);
  auto c = t->AddColumn(CStr(), CDataSetColumn::Create());
  c->alignment = 0;
  c->width = 500;
  c->GetData()->AddText(text);
  return t;
}
