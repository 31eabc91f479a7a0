#include "reports/output/TitleGraphView.h"

#include <algorithm>

#include "reports/framework/ReportTableData.h"
#include "reports/output/GraphTicks.h"
#include "reports/output/ReportFonts.h"

namespace {
std::u16string TextOf(const CReportTextData* item) {
  if (!item) return {};
  return CUnitsContext::Or(item->GetUnitsContext()).FormatText(item->GetFormattedText()).Std();
}
}  // namespace

CTitleGraphView::CTitleGraphView(const CReportTextData* title, const CReportTextData* subtitle, const int& clientWidth)
    : title_(title), subtitle_(subtitle), clientWidth_(clientWidth) {}

void CTitleGraphView::SetArea(int left, int bottom, int right, int top) {
  left_ = left;
  bottom_ = bottom;
  right_ = right;
  top_ = top;
}

void CTitleGraphView::Measure(plat::DrawContext& dc, bool* heightChanged, bool* widthChanged) {
  const int oldTotal = totalHeight_, oldWidest = widestWidth_;
  titleLines_.clear();
  subtitleLines_.clear();
  titleWidth_ = blockHeight_ = subtitleWidth_ = 0;
  lines_ = 1;
  const std::u16string title = TextOf(title_);
  if (!title.empty() && title_) {
    CSelectReportFont font(title_->GetStyle(), dc);
    const plat::Size s = dc.GetTextExtent(title);
    lineHeight_ = s.cy;
    const int available = dc.IsPrinting() ? dc.GetSize().cx : clientWidth_;
    lines_ = graphmath::TitleLineCount(s.cx, available);
    titleLines_ = graphmath::SplitTitle(title, lines_);
    for (const auto& l : titleLines_) titleWidth_ = std::max(titleWidth_, dc.GetTextExtent(l).cx);
    blockHeight_ = lines_ * lineHeight_ * 3 / 2;
  }
  int subtitleHeight = 0;
  const std::u16string sub = TextOf(subtitle_);
  if (!sub.empty() && subtitle_) {
    CSelectReportFont font(subtitle_->GetStyle(), dc);
    size_t from = 0;
    while (from <= sub.size()) {
      size_t nl = sub.find(u'\n', from);
      if (nl == std::u16string::npos) nl = sub.size();
      std::u16string line = sub.substr(from, nl - from);
      if (!line.empty() && line.back() == u'\r') line.pop_back();
      const plat::Size s = dc.GetTextExtent(line.empty() ? std::u16string(u" ") : line);
      subtitleHeight += s.cy;
      subtitleWidth_ = std::max(subtitleWidth_, line.empty() ? 0 : s.cx);
      subtitleLines_.push_back(line);
      from = nl + 1;
    }
  }
  totalHeight_ = blockHeight_ + subtitleHeight;
  widestWidth_ = std::max(subtitleWidth_, titleWidth_);
  if (heightChanged) *heightChanged = totalHeight_ != oldTotal;
  if (widthChanged) *widthChanged = widestWidth_ != oldWidest;
}

void CTitleGraphView::Draw(plat::DrawContext& dc, int extraTop) {
  int y = top_ - totalHeight_ - extraTop;
  const unsigned oldAlign = dc.SetTextAlign(plat::TA_LEFT | plat::TA_TOP);
  if (!titleLines_.empty() && title_) {
    CSelectReportFont font(title_->GetStyle(), dc);
    if (titleLines_.size() == 1) {
      dc.TextOut((left_ + right_ - titleWidth_) / 2, y, titleLines_[0]);
      y += blockHeight_;
    } else {
      for (const auto& line : titleLines_) {
        const plat::Size s = dc.GetTextExtent(line);
        dc.TextOut((left_ + right_ - s.cx) / 2, y, line);
        y += lineHeight_;
      }
    }
  }
  if (!subtitleLines_.empty() && subtitle_) {
    CSelectReportFont font(subtitle_->GetStyle(), dc);
    for (const auto& line : subtitleLines_) {
      const plat::Size s = dc.GetTextExtent(line.empty() ? std::u16string(u" ") : line);
      dc.TextOut((left_ + right_ - (line.empty() ? 0 : s.cx)) / 2, y, line);
      y += s.cy;
    }
  }
  dc.SetTextAlign(oldAlign);
}
