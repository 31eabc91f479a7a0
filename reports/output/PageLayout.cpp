#include "reports/output/PageLayout.h"

#include <algorithm>

#include "platform/ui/PaintWindow.h"

namespace NReportLayout {

int PageToPixels(int u, int ppi) { return (ppi * u + 50) / 100; }

int PixelsToPage(int p, int ppi) { return ppi > 0 ? (100 * p + 50) / ppi : 0; }

namespace {

// Item space of one printed page below the header; at least one pixel, so
// that a header as tall as the page cannot divide by zero.
int PageSpan(const plat::Rect& full, const plat::Rect& area) {
  return std::max(1, full.bottom - full.top + 1 - area.top);
}

}  // namespace

SPrintSlice PlaceItemSlice(const plat::Rect& R, const plat::Rect& full, const plat::Rect& area,
                           const SPrintSlice* anchorLast, int gapPixels) {
  const int span = PageSpan(full, area);
  int page = std::max(0, R.top - area.top) / span;
  int b = R.top - page * span;
  if (anchorLast) {
    page = anchorLast->page;
    b = anchorLast->rect.bottom + gapPixels;
    if (b >= area.bottom) {
      b = area.top;
      ++page;
    }
  }
  const int height = R.bottom - R.top + 1;
  // An item taller than the whole area does not fit on any page: moving it
  // off the top of one would only leave that page blank.
  if (b + height >= area.bottom && b != area.top) {
    ++page;
    b = area.top;
  }
  SPrintSlice s;
  s.page = page;
  s.first = true;
  s.rect = plat::Rect{R.left, b, R.right, std::min(b + R.bottom - R.top, area.bottom)};
  return s;
}

SPrintSlice FitItemSlice(const plat::Rect& R, const plat::Rect& full, const plat::Rect& area,
                         const SPrintSlice* anchorLast, int gapPixels, int* newBottom) {
  const int span = PageSpan(full, area);
  int page = (R.top - area.top) / span;
  int b = R.top - page * span;
  if (anchorLast) {
    page = anchorLast->page;
    b = anchorLast->rect.bottom + gapPixels;
  }
  int bottom = R.bottom;
  if (b + (R.bottom - R.top + 1) >= area.bottom) bottom = R.top - 1 + (area.bottom - b);
  if (newBottom) *newBottom = bottom;
  SPrintSlice s;
  s.page = page;
  s.first = true;
  s.rect = plat::Rect{R.left, b, R.right, std::min(b + bottom - R.top, area.bottom)};
  return s;
}

std::vector<SPrintSlice> SliceTable(const plat::Rect& D, const plat::Rect& full, const plat::Rect& body,
                                    const std::vector<int>& rows, int titles, const SPrintSlice* anchorLast,
                                    int gapPixels) {
  const int H = full.bottom - full.top;
  const int span = std::max(1, H + 1 - body.top);
  int page = (D.top - body.top) / span;
  int y = D.top - page * span;
  if (anchorLast) {
    page = anchorLast->page;
    y = gapPixels + anchorLast->rect.bottom;
    if (y >= body.bottom) {
      y = body.top;
      ++page;
    }
  }
  int firstChunk = 0;
  for (size_t i = 0; i < rows.size() && i < 2; ++i) firstChunk += rows[i];
  if (titles + firstChunk + y >= body.bottom && y != body.top) {
    ++page;
    y = body.top;
  }

  std::vector<SPrintSlice> slices;
  SPrintSlice cur;
  cur.page = page;
  cur.first = true;
  cur.rect = plat::Rect{D.left, y, D.right, y};
  y += titles;
  for (size_t i = 0; i < rows.size(); ++i) {
    const int h = rows[i];
    const bool hasRows = cur.endRow > cur.firstRow;
    // A slice that already holds rows, or the first one when it shares its
    // page with items above it, passes the row on; an empty slice at the top
    // of a page keeps it, clipped, since no page would hold it better.
    const bool canMove = hasRows || (cur.first && cur.rect.top != body.top);
    if (y + h > body.bottom && canMove) {
      cur.rect.bottom = std::min(y, body.bottom);
      slices.push_back(cur);
      SPrintSlice next;
      next.page = cur.page + 1;
      next.first = false;
      next.firstRow = static_cast<int>(i);
      next.endRow = static_cast<int>(i);
      next.rect = plat::Rect{D.left, body.top, D.right, body.top};
      cur = next;
      y = body.top + titles;
    }
    cur.endRow = static_cast<int>(i) + 1;
    y += h;
  }
  cur.rect.bottom = std::min(y, body.bottom);
  slices.push_back(cur);
  return slices;
}

SBlockLayout LayoutBlocks(int W, int columns, int rowCount, bool severalBlocks) {
  SBlockLayout l;
  if (severalBlocks && columns > 0) {
    l.blocks = W / columns;
    if (l.blocks > 1) l.gap = (W - l.blocks * columns) / (l.blocks - 1);
    else l.blocks = 1;
  }
  l.rowsPerBlock = (rowCount + l.blocks - 1) / l.blocks;
  if (l.rowsPerBlock > 0) l.blocks = (rowCount + l.rowsPerBlock - 1) / l.rowsPerBlock;
  else l.blocks = 1;
  if (l.blocks <= 1) l.gap = 0;
  l.leftMargin = (W - (l.blocks - 1) * l.gap - l.blocks * columns) / 2;
  return l;
}

void BlockRows(int f, int c, int b, int rowCount, int* first, int* end) {
  int s = f + b * c;
  int e = s + c;
  s = std::min(s, rowCount);
  e = std::min(e, rowCount);
  if (first) *first = s;
  if (end) *end = e;
}

SScrollRange SetUpScrollBar(int e0, int e1, int page, int pos) {
  SScrollRange r;
  r.page = page;
  r.max = e1 > e0 + page ? e1 : e0;
  r.min = std::min(pos, e0);
  if (pos > r.max - page) r.max = pos + page;
  if (r.max == r.min + page) r.max = r.min;
  return r;
}

int ClampScroll(int target, int min, int max, int page) {
  target = std::min(target, max - page);
  return std::max(target, min);
}

int ScrollTarget(int code, int pos, int trackPos, int min, int max, int page) {
  const int line = static_cast<int>(static_cast<unsigned>(page) / 8u);
  int n = pos;
  switch (code) {
    case plat::SB_LINEUP: n = pos - line; break;
    case plat::SB_LINEDOWN: n = pos + line; break;
    case plat::SB_PAGEUP: n = pos - page; break;
    case plat::SB_PAGEDOWN: n = pos + page; break;
    case plat::SB_TOP: n = min; break;
    case plat::SB_BOTTOM: n = max - page; break;
    case plat::SB_THUMBPOSITION:
    case plat::SB_THUMBTRACK: n = trackPos; break;
    default: break;
  }
  return ClampScroll(n, min, max, page);
}

}  // namespace NReportLayout
