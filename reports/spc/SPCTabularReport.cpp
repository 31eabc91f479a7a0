#include "reports/spc/SPCTabularReport.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <limits>
#include <memory>
#include <ostream>
#include <unordered_set>

#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "forms/QdFormView.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/DrawTargets.h"
#include "reports/output/ReportFonts.h"
#include "reports/framework/ReportDateTime.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/spc/SPCAllData.h"
#include "reports/spc/SPCReportOpt.h"
#include "reports/spc/SPCVarList.h"

namespace {

CSPCTabularReport::EditorFactory& Factory() {
  static CSPCTabularReport::EditorFactory f;
  return f;
}

CStr Number(size_t n) { return FormatTextWith(CStr(u"%d"), static_cast<int>(n)); }

// The table window draws a column's title and cells 6 page units narrower
// than the column, wraps titles at blanks and cuts what still does not fit:
// a column must hold its widest title word and its widest cell.
constexpr int kTableColumnTitleStyle = 3;
constexpr int kCellMargin = 6;
constexpr int kNarrowestText = 50;

int SPCTableTextUnits(plat::DrawContext& dc, int style, const std::u16string& text) {
  CSelectReportFont font(style, dc);
  const int px = dc.GetTextExtent(text).cx;
  const int dpi = std::max(1, dc.PixelsPerInchX());
  return (px * 100 + dpi - 1) / dpi;
}

}  // namespace

int CSPCTabularReport::FittedColumnWidth(const CStr& title, const std::vector<CStr>& cells, int cellStyle,
                                         int atLeast) {
  // Measured with the fonts the window draws with, finely: page units are
  // a hundredth of an inch.
  plat::ImageBuffer image(8, 8, 600, 600);
  std::unique_ptr<plat::DrawContext> canvas = image.Begin();
  if (!canvas) return atLeast;
  plat::DrawContext& dc = *canvas;
  int need = 0;
  std::u16string word;
  const std::u16string t = title.Std();
  for (size_t i = 0; i <= t.size(); ++i) {
    const char16_t c = i < t.size() ? t[i] : u' ';
    if (c == u' ' || c == u'\n' || c == u'\b') {
      if (!word.empty()) need = std::max(need, SPCTableTextUnits(dc, kTableColumnTitleStyle, word));
      word.clear();
    } else {
      word += c;
    }
  }
  // The cell font is selected once; a text met before (dates repeat) is
  // not measured again.
  {
    CSelectReportFont font(cellStyle, dc);
    const int dpi = std::max(1, dc.PixelsPerInchX());
    std::unordered_set<std::u16string> seen;
    for (const CStr& cell : cells) {
      if (cell.IsEmpty()) continue;
      const std::u16string& text = cell.Std();
      if (!seen.insert(text).second) continue;
      const int px = dc.GetTextExtent(text).cx;
      need = std::max(need, (px * 100 + dpi - 1) / dpi);
    }
  }
  // One unit more for the rounding of other resolutions.
  return need > 0 ? std::max(atLeast, need + kCellMargin + 1) : atLeast;
}


CSPCTabularReport::CSPCTabularReport(const CFileSpec& path, EHrxState mode) : CSPCReport(path, mode) {
  CSPCTabularReport::Reset();
  Register();
}

CSPCTabularReport::CSPCTabularReport(CCoordSubset* owner) : CSPCReport(owner) { CSPCTabularReport::Reset(); }

CSPCTabularReport::~CSPCTabularReport() = default;

void CSPCTabularReport::SetEditorFactory(EditorFactory f) { Factory() = std::move(f); }

int CSPCTabularReport::EditWithDialogs(plat::Window* parent) {
  if (!GetDialogTemplateSize(static_cast<int>(kTemplateId)).created) return 0;
  if (Factory()) Factory()(*this, parent);
  return 1;
}

void CSPCTabularReport::Reset() {
  sort_ = NSPC::kSortTime;
  selected_.clear();
}

bool CSPCTabularReport::Write(std::ostream& os) {
  zad::WriteLE(os, sort_);
  zad::WriteLE(os, static_cast<uint32_t>(selected_.size()));
  for (uint16_t id : selected_) zad::WriteLE(os, id);
  return os.good();
}

bool CSPCTabularReport::Read(std::istream& is) {
  uint16_t sort = 0;
  uint32_t n = 0;
  selected_.clear();
  if (!zad::ReadLE(is, sort) || !zad::ReadLE(is, n)) return false;
  sort_ = sort;
  // The count comes from the file: it must fit the bound and the bytes left.
  const int64_t left = zad::RemainingBytes(is);
  if (n > kMaxStoredIds || (left >= 0 && static_cast<uint64_t>(n) * 2 > static_cast<uint64_t>(left))) {
    is.setstate(std::ios::failbit);
    return false;
  }
  for (uint32_t i = 0; i < n; ++i) {
    uint16_t id = 0;
    if (!zad::ReadLE(is, id)) {
      selected_.clear();
      return false;
    }
    selected_.insert(id);
  }
  return is.good();
}

void CSPCTabularReport::AddVariableId(uint16_t id) {
  if (id != 0) selected_.insert(id);
}

std::vector<uint16_t> CSPCTabularReport::GetPresentVariableIds() const {
  std::vector<uint16_t> ids;
  for (uint16_t id : selected_)
    if (id != 0 && GetOptionsVariable(id)) ids.push_back(id);
  return ids;
}

bool CSPCTabularReport::ToSpreadsheet() const {
  const CSPCReportOpt* options = GetSPCOptions();
  if (!options) return false;
  const CReportDest& dest = const_cast<CSPCReportOpt*>(options)->GetDefaultDestination();
  return dest.kind == CReportDest::kFile && dest.exportType == CReportDest::kSpreadsheet;
}

uint16_t CSPCTabularReport::GetInstanceCount() {
  if (ToSpreadsheet()) return 1;
  const size_t m = GetPresentVariableIds().size();
  return static_cast<uint16_t>((m + kColumnsPerPage - 1) / kColumnsPerPage);
}

CStr CSPCTabularReport::GetInstanceTitle(uint16_t index) {
  if (GetInstanceCount() == 1) return GetDisplayName();
  return FormatTextWith(CStr(u"%s - %d"), GetDisplayName().ToWide(), static_cast<int>(index) + 1);
}

int CSPCTabularReport::FileColumnWidth(size_t longestFile, size_t longestText) {
  if (longestText > longestFile) return 100;
  if (longestText < 12) return 184;
  return 142;
}

// Five identifying columns and four variables are wider than the page: all
// columns then shrink in proportion, as the framework's own tables are held
// within their rectangle, so that neither edge is cut off.
void CSPCTabularReport::FitColumnsToWidth(CReportTableData& table) {
  const int room = table.GetRect().Width();
  long total = 0;
  for (size_t c = 0; c < table.GetColumnCount(); ++c) total += std::max(0, table.GetColumn(c)->width);
  if (total <= room || total <= 0) return;
  for (size_t c = 0; c < table.GetColumnCount(); ++c) {
    CTableColumnInfo& info = *table.GetColumn(c);
    info.width = static_cast<int>(static_cast<long>(std::max(0, info.width)) * room / total);
  }
}

void CSPCTabularReport::BuildTable(uint16_t index, CSPCAllData& data, CReportPageData& page) {
  CReportTableData* table = page.AddTable();
  table->SetTitle(CFormattedText(
      CStr(FormatFromStringId(IDS_SPC_TABLE_TITLE) % CStr(IDS_SPC_TABLE_TITLE_ARG).ToWide())));
  // Within the page's printable width: a table that starts further left is
  // cut at the paper's edge.
  table->SetRect(CRect4{kPageLeft, 0, kPageRight, 14}, true);
  table->ClearAnchor();
  table->SetShowColumnTitles(true);

  const uint16_t order = sort_ == NSPC::kSortFile ? NSPC::kSortFile : NSPC::kSortTime;
  const uint16_t other = order == NSPC::kSortFile ? NSPC::kSortTime : NSPC::kSortFile;
  const size_t count = data.GetCount();

  CDataSetColumn::Ptr position = CDataSetColumn::Create(), otherPosition = CDataSetColumn::Create();
  CDataSetColumn::Ptr files = CDataSetColumn::Create(), texts = CDataSetColumn::Create();
  CDataSetColumn::Ptr dates = CDataSetColumn::Create();
  size_t longestFile = 0, longestText = 0;
  for (size_t k = 0; k < count; ++k) {
    position->AddText(Number(k + 1));
    otherPosition->AddText(Number(data.ConvertIndex(k, order, other) + 1));
    const CStr file = data.GetFileSpec(k, order).GetFileName();
    const CStr text = data.GetText(k, order);
    longestFile = std::max(longestFile, static_cast<size_t>(file.GetLength()));
    longestText = std::max(longestText, static_cast<size_t>(text.GetLength()));
    files->AddText(file);
    texts->AddText(text);
    const int64_t t = data.GetTime(k, order);
    if (t <= 0) {
      dates->AddText(CStr(IDS_SPC_NO_DATE));
    } else {
      CReportDateTime d = CReportDateTime::FromTime(t);
      dates->AddText(d.FormatDate());
    }
  }
  auto add = [&](unsigned titleId, CDataSetColumn::Ptr column, int width, int alignment) {
    CTableColumnInfo::Ptr info = table->AddColumn(CStr(titleId), std::move(column));
    info->width = width;
    info->alignment = alignment;
    return info;
  };
  const bool fileOrder = order == NSPC::kSortFile;
  const unsigned firstTitle = fileOrder ? IDS_SPC_TABLE_FILE_NUMBER : IDS_SPC_TABLE_TIME_NUMBER;
  const unsigned secondTitle = fileOrder ? IDS_SPC_TABLE_TIME_NUMBER : IDS_SPC_TABLE_FILE_NUMBER;
  const int style = table->GetStyle();
  auto cellsOf = [](const CDataSetColumn& c) {
    std::vector<CStr> v;
    for (const CFormattedText& t : c.GetTexts()) v.push_back(t.GetText());
    return v;
  };
  const int w1 = FittedColumnWidth(CStr(firstTitle), cellsOf(*position), style, 35);
  const int w2 = FittedColumnWidth(CStr(secondTitle), cellsOf(*otherPosition), style, 35);
  const int wd = FittedColumnWidth(CStr(IDS_SPC_TABLE_DATE), cellsOf(*dates), style, 80);
  add(firstTitle, position, w1, 2);
  add(secondTitle, otherPosition, w2, 2);
  const int w = FileColumnWidth(longestFile, longestText);
  add(IDS_SPC_TABLE_FILE, files, w, 0);
  // What the numbers and the date needed beyond their widths comes off the
  // text column, which wraps its texts.
  const int widened = (w1 - 35) + (w2 - 35) + (wd - 80);
  CTableColumnInfo::Ptr textColumn = add(IDS_SPC_TABLE_TEXT, texts, std::max(284 - w - widened, kNarrowestText), 0);
  add(IDS_SPC_TABLE_DATE, dates, wd, 2);

  const std::vector<uint16_t> ids = GetPresentVariableIds();
  size_t first = 0, last = ids.size();
  if (!ToSpreadsheet()) {
    first = std::min(ids.size(), static_cast<size_t>(index) * kColumnsPerPage);
    last = std::min(ids.size(), first + kColumnsPerPage);
  }
  std::vector<const CBaseSPCVariable*> shown;
  for (size_t c = first; c < last; ++c) {
    const CBaseSPCVariable* v = GetOptionsVariable(ids[c]);
    if (!v) continue;
    shown.push_back(v);
    CDataSetColumn::Ptr values = CDataSetColumn::Create();
    for (size_t k = 0; k < count; ++k) {
      if (data.HasValue(k, v, order)) values->AddNumber(data.GetFormattedValue(k, v, order).ToDisplay());
      else values->AddNumber(std::numeric_limits<double>::quiet_NaN());
    }
    CTableColumnInfo::Ptr info = table->AddColumn(v->GetName(0), values);
    info->width = 86;
    info->alignment = 2;
    // The variable's own precision, for the numbers as they are shown.
    const TFormattedNumeric<double> q = data.GetFormattedValue(0, v, order);
    SNumFormatSpec spec = q.GetFmt().AdjustForUnits(q.GetFmt().displaySpec);
    spec = CFmtNum::ResolveNotation(spec, q.ToDisplay());
    info->ApplyFormat(CFmtNum(NoUnits(), spec, spec));
  }
  // Wider than the table, the columns would be centred past both its
  // edges, the first one cut off: the text column gives up the excess (it
  // wraps its text), and what it cannot give is shared by every column.
  if (!ToSpreadsheet()) {
    int total = 0;
    for (size_t c = 0; c < table->GetColumnCount(); ++c) total += table->GetColumn(c)->width;
    const int excess = total - table->GetRect().Width();
    if (excess > 0) textColumn->width = std::max(kNarrowestText, textColumn->width - excess);
    FitColumnsToWidth(*table);
  }
  AddLeftOutNote(page, table, data, shown, order);
}
