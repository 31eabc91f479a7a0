// CTitleGraphView: the title and subtitle above a report graph's plot. A
// title wider than three quarters of the available width is split into two
// or three lines; the subtitle keeps its own line feeds.
#pragma once
#include <string>
#include <vector>

#include "platform/ui/DrawContext.h"

class CReportTextData;

class CTitleGraphView {
 public:
  CTitleGraphView(const CReportTextData* title, const CReportTextData* subtitle, const int& clientWidth);

  void Measure(plat::DrawContext& dc, bool* heightChanged = nullptr, bool* widthChanged = nullptr);
  void SetArea(int left, int bottom, int right, int top);
  void Draw(plat::DrawContext& dc, int extraTop);
  int GetTotalHeight() const { return totalHeight_; }
  int GetWidestWidth() const { return widestWidth_; }
  int GetTitleLines() const { return lines_; }
  const std::vector<std::u16string>& GetLines() const { return titleLines_; }

 private:
  const CReportTextData* title_;
  const CReportTextData* subtitle_;
  const int& clientWidth_;
  int lines_ = 1;
  std::vector<std::u16string> titleLines_;
  std::vector<std::u16string> subtitleLines_;
  int lineHeight_ = 0;
  int titleWidth_ = 0, blockHeight_ = 0, subtitleWidth_ = 0, totalHeight_ = 0, widestWidth_ = 0;
  int left_ = 0, bottom_ = 0, right_ = 0, top_ = 0;
};
