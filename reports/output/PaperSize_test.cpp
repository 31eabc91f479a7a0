#include "reports/output/PaperSize.h"

#include <gtest/gtest.h>

#include "platform/ui/DrawContext.h"

TEST(PaperSize, PaperNumbersInHundredthsWithLetterForTheRest) {
  struct SCase {
    int paper, w, h;
  };
  const SCase cases[] = {
      {1, 850, 1100},  {2, 850, 1100},   {3, 1100, 1700}, {4, 1700, 1100},  {8, 1169, 1653}, {9, 826, 1169},
      {10, 826, 1169}, {11, 582, 826},   {14, 850, 1300}, {17, 1100, 1700}, {18, 850, 1100}, {23, 850, 1100},
      {26, 3400, 4400}, {27, 850, 1100}, {38, 850, 1100}, {39, 1487, 1100}, {40, 850, 1200}, {41, 850, 1300},
      {0, 850, 1100},  {42, 850, 1100},  {-3, 850, 1100},
  };
  for (const SCase& c : cases) {
    const plat::Size s = GetPaperSizeHundredths(c.paper);
    EXPECT_EQ(s.cx, c.w) << c.paper;
    EXPECT_EQ(s.cy, c.h) << c.paper;
  }
}

TEST(PaperSize, PixelsRoundHalfUpAndTheCanvasIsA4InScreenPixels) {
  // A4 at 96 dpi: (96 x 826 + 50) / 100 = 793, (96 x 1169 + 50) / 100 = 1122.
  EXPECT_EQ(GetPaperSizePixels(kPaperA4, 96, 96), (plat::Size{793, 1122}));
  plat::MeasureContext dc(600, 300);
  EXPECT_EQ(GetPaperSizePixels(1, dc), (plat::Size{5100, 3300}));
  // The canvas follows the factors 8.27 and 11.7 and the monitor scale.
  EXPECT_EQ(GetPdfCanvasSize(96, 96), (plat::Size{793, 1123}));
  EXPECT_EQ(GetPdfCanvasSize(96, 96, 1.5, 1.5), (plat::Size{529, 748}));
  EXPECT_EQ(GetPdfCanvasSize(96, 96, 0.0, -1.0), (plat::Size{793, 1123}));
  EXPECT_EQ(GetPdfCanvasSize(144, 144), (plat::Size{1190, 1684}));
}

TEST(PaperSize, LayoutRectLeavesTheFootAndTopOfAPageWithoutHeader) {
  const plat::Size a4 = GetPaperSizePixels(kPaperA4, 96, 96);
  EXPECT_EQ(GetPdfLayoutRect(a4, true), (plat::Rect{0, 0, 793, 1097}));
  EXPECT_EQ(GetPdfLayoutRect(a4, false), (plat::Rect{0, 25, 793, 1097}));
}
