#include "reports/output/PaperSize.h"

#include "platform/ui/DrawContext.h"

namespace {

struct SPaper {
  int first, last;  // paper numbers
  int width, height;
};
constexpr SPaper kPapers[] = {
    {3, 3, 1100, 1700},   {4, 4, 1700, 1100},   {5, 5, 850, 1400},    {6, 6, 550, 850},
    {7, 7, 725, 1050},    {8, 8, 1169, 1653},   {9, 10, 826, 1169},   {11, 11, 582, 826},
    {12, 12, 984, 1393},  {13, 13, 716, 1011},  {14, 14, 850, 1300},  {15, 15, 846, 1082},
    {16, 16, 1000, 1400}, {17, 17, 1100, 1700}, {24, 24, 1700, 2200}, {25, 25, 2200, 3400},
    {26, 26, 3400, 4400}, {39, 39, 1487, 1100}, {40, 40, 850, 1200},  {41, 41, 850, 1300},
};

int Scale(int dpi, int hundredths) { return (dpi * hundredths + 50) / 100; }

}  // namespace

plat::Size GetPaperSizeHundredths(int paper) {
  for (const SPaper& p : kPapers)
    if (paper >= p.first && paper <= p.last) return plat::Size{p.width, p.height};
  return plat::Size{850, 1100};
}

plat::Size GetPaperSizePixels(int paper, int dpiX, int dpiY) {
  const plat::Size s = GetPaperSizeHundredths(paper);
  return plat::Size{Scale(dpiX, s.cx), Scale(dpiY, s.cy)};
}

plat::Size GetPaperSizePixels(int paper, const plat::DrawContext& dc) {
  return GetPaperSizePixels(paper, dc.PixelsPerInchX(), dc.PixelsPerInchY());
}

plat::Size GetPdfCanvasSize(int dpiX, int dpiY, double scaleX, double scaleY) {
  if (!(scaleX > 0)) scaleX = 1.0;
  if (!(scaleY > 0)) scaleY = 1.0;
  const double w = static_cast<double>(dpiX * 8.27f) / scaleX;
  const double h = static_cast<double>(dpiY * 11.7f) / scaleY;
  return plat::Size{static_cast<int>(w), static_cast<int>(h)};
}

plat::Rect GetPdfLayoutRect(plat::Size paper, bool hasHeader) {
  return plat::Rect{0, hasHeader ? 0 : kPdfFootMargin, paper.cx, paper.cy - kPdfFootMargin};
}
