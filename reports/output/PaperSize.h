// Paper sizes and the arithmetic of the PDF canvas: the classic paper
// numbers (1-based) in hundredths of an inch and in device pixels, the A4
// canvas in screen pixels and the rectangle a report page is laid out in on
// it. Plain functions, checked without a device.
#pragma once
#include "platform/ui/Types.h"

namespace plat {
class DrawContext;
}

// Paper 9 (A4) is what PDF output lays pages out on.
enum : int { kPaperA4 = 9 };

// Width and height of the paper in 1/100 inch; numbers without an entry of
// their own (and every number outside 1..41) are US letter, 850 x 1100.
plat::Size GetPaperSizeHundredths(int paper);
// The paper in pixels at dpiX x dpiY: (dpi x size + 50) / 100 on each axis.
plat::Size GetPaperSizePixels(int paper, int dpiX, int dpiY);
plat::Size GetPaperSizePixels(int paper, const plat::DrawContext& dc);

// The A4 canvas in pixels of a screen of dpiX x dpiY whose monitor scale is
// scaleX x scaleY: the integer parts of dpiX x 8.27 / scaleX and
// dpiY x 11.7 / scaleY with single-precision factors. A scale of zero or
// below counts as 1. 96 dpi at scale 1: 793 x 1123.
plat::Size GetPdfCanvasSize(int dpiX, int dpiY, double scaleX = 1.0, double scaleY = 1.0);

// Below the page's usable height 25 pixels are left free for the page
// number; a page without a header starts 25 pixels down.
enum : int { kPdfFootMargin = 25 };
// The rectangle a report page is laid out in on a paper of w x h pixels:
// (0, 0, w, h - 25) with a header item, (0, 25, w, h - 25) without.
plat::Rect GetPdfLayoutRect(plat::Size paper, bool hasHeader);
