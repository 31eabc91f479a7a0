// The arithmetic of laying report pages out for a device, kept apart from
// any window so that it can be checked by itself: page units (1/100 inch) to
// pixels and back, where an item lands on printed pages, how a long table is
// cut into printed slices and spread over side-by-side blocks, and how the
// page window's scroll bars are set up and moved.
#pragma once
#include <vector>

#include "platform/ui/Types.h"

namespace NReportLayout {

// u page units at ppi pixels per inch: (ppi x u + 50) / 100, and back:
// (100 x p + 50) / ppi (0 for a resolution below 1). Integer division
// truncates toward zero.
int PageToPixels(int u, int ppi);
int PixelsToPage(int p, int ppi);

// One printed page's share of an item: the printed page index (0 first),
// the rows of a table shown there (first, end exclusive; 0 and 0 for other
// items), whether it is the item's first slice (a table's title and column
// titles print in every slice, the first one holds the start), and the
// rectangle on that printed page in device pixels (right and bottom
// exclusive, as drawing takes them).
struct SPrintSlice {
  int page = 0;
  int firstRow = 0;
  int endRow = 0;
  bool first = true;
  plat::Rect rect;
};

// Where a whole item prints: R its device rectangle, full the printed page,
// area the part of the page below the header. Each printed page holds
// full.bottom - full.top + 1 - area.top pixels of item space. Placed below
// an anchor whose last slice is `anchorLast` (null when free), it starts
// gapPixels below that slice. An item that reaches area.bottom moves to the
// next page (an item exactly filling the rest moves on); one taller than the
// whole area is not moved off a page top where it could never fit (that
// would leave a blank page) and is cut at area.bottom instead.
SPrintSlice PlaceItemSlice(const plat::Rect& R, const plat::Rect& full, const plat::Rect& area,
                           const SPrintSlice* anchorLast, int gapPixels);

// The same without moving to another page: the item is shortened to end at
// area.bottom (a lone graph fitted under the header). Answers the slice and,
// in newBottom, the device bottom edge the item must take (R.bottom when it
// fits).
SPrintSlice FitItemSlice(const plat::Rect& R, const plat::Rect& full, const plat::Rect& area,
                         const SPrintSlice* anchorLast, int gapPixels, int* newBottom);

// A table cut over printed pages. D is the table's device rectangle, rows
// the heights of its block rows (one entry per printed row band), titles the
// title plus column-title height, which repeats at the top of every slice.
// The table moves whole to the next page when its titles and its first two
// rows do not fit below where it starts. A slice never ends past
// body.bottom: a row taller than the rest of an empty page is kept on it
// and clipped there. No slice is without rows unless it is the first one,
// which carries the title.
std::vector<SPrintSlice> SliceTable(const plat::Rect& D, const plat::Rect& full, const plat::Rect& body,
                                    const std::vector<int>& rows, int titles, const SPrintSlice* anchorLast,
                                    int gapPixels);

// Side-by-side blocks of a long narrow table: W the item's inner width and
// columns the sum of the shown columns' widths (pixels), rowCount the
// longest column. Without the several-blocks flag there is one block.
struct SBlockLayout {
  int blocks = 1;
  int rowsPerBlock = 0;
  int gap = 0;
  int leftMargin = 0;
};
SBlockLayout LayoutBlocks(int W, int columns, int rowCount, bool severalBlocks);
// The rows block b shows for a drawing request (first row f, count c):
// [f + b c, f + b c + c), cut at rowCount.
void BlockRows(int f, int c, int b, int rowCount, int* first, int* end);

// A page window scroll bar: the children's extent [e0, e1] (e1 = largest
// edge - 1), the client size as page, the current position.
struct SScrollRange {
  int min = 0;
  int max = 0;
  int page = 0;
};
SScrollRange SetUpScrollBar(int e0, int e1, int page, int pos);
// The position a scroll request moves to: lines are an eighth of the page,
// clamped to at most max - page, then to at least min.
int ScrollTarget(int code, int pos, int trackPos, int min, int max, int page);
int ClampScroll(int target, int min, int max, int page);

}  // namespace NReportLayout
