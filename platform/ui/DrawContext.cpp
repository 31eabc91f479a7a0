#include "platform/ui/DrawContext.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace plat {

int DrawContext::Save() {
  saved_.push_back(state_);
  return static_cast<int>(saved_.size());
}

void DrawContext::Restore(int depth) {
  if (saved_.empty()) return;
  size_t keep = depth <= 0 ? saved_.size() - 1 : static_cast<size_t>(depth - 1);
  if (keep >= saved_.size()) return;
  state_ = saved_[keep];
  saved_.resize(keep);
  OnStateChanged();
}

void DrawContext::ResetState() {
  state_ = SState{};
  saved_.clear();
  position_ = Point{};
  OnStateChanged();
}

std::vector<Rect> SubtractRect(const Rect& from, const Rect& hole) {
  const Rect cut = IntersectRects(from, hole);
  if (IsEmptyRect(cut)) return IsEmptyRect(from) ? std::vector<Rect>{} : std::vector<Rect>{from};
  std::vector<Rect> out;
  if (cut.top > from.top) out.push_back(Rect{from.left, from.top, from.right, cut.top});
  if (cut.bottom < from.bottom) out.push_back(Rect{from.left, cut.bottom, from.right, from.bottom});
  if (cut.left > from.left) out.push_back(Rect{from.left, cut.top, cut.left, cut.bottom});
  if (cut.right < from.right) out.push_back(Rect{cut.right, cut.top, from.right, cut.bottom});
  return out;
}

Rect IntersectRects(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

void DrawContext::SetClipRect(const Rect& r) {
  state_.clipped = !(r == Rect{});
  state_.clip = r;
  state_.clipParts.clear();
  OnStateChanged();
}

void DrawContext::SetClipParts(std::vector<Rect> parts) {
  std::erase_if(parts, [](const Rect& p) { return IsEmptyRect(p); });
  state_.clipped = true;
  state_.clipParts.clear();
  if (parts.empty()) {
    // Nothing drawable: an empty rectangle (not the empty Rect, which means
    // no clip to SetClipRect).
    state_.clip = Rect{0, 0, 0, 0};
  } else if (parts.size() == 1) {
    state_.clip = parts.front();
  } else {
    Rect box = parts.front();
    for (const Rect& p : parts) {
      box.left = std::min(box.left, p.left);
      box.top = std::min(box.top, p.top);
      box.right = std::max(box.right, p.right);
      box.bottom = std::max(box.bottom, p.bottom);
    }
    state_.clip = box;
    state_.clipParts = std::move(parts);
  }
  OnStateChanged();
}

std::vector<Rect> DrawContext::GetClipRects() const {
  if (!state_.clipped) {
    const Size s = GetSize();
    return {Rect{0, 0, s.cx, s.cy}};
  }
  if (!state_.clipParts.empty()) return state_.clipParts;
  if (IsEmptyRect(state_.clip)) return {};
  return {state_.clip};
}

void DrawContext::ExcludeClipRect(const Rect& r) {
  if (IsEmptyRect(r)) return;
  std::vector<Rect> out;
  for (const Rect& p : GetClipRects())
    for (const Rect& q : SubtractRect(p, r)) out.push_back(q);
  SetClipParts(std::move(out));
}

void DrawContext::SetClipRects(const std::vector<Rect>& rects) { SetClipParts(rects); }

void DrawContext::IntersectClipRects(const std::vector<Rect>& rects) {
  std::vector<Rect> out;
  const std::vector<Rect> now = GetClipRects();
  for (const Rect& p : now)
    for (const Rect& q : rects)
      if (const Rect c = IntersectRects(p, q); !IsEmptyRect(c)) out.push_back(c);
  SetClipParts(std::move(out));
}

void DrawContext::AddClipRects(const std::vector<Rect>& rects) {
  // Without a clip everything is drawable already.
  if (!state_.clipped) return;
  std::vector<Rect> out = GetClipRects();
  // Each added rectangle only where the clip does not hold it yet, so that
  // the parts stay apart.
  for (const Rect& q : rects) {
    std::vector<Rect> pieces{q};
    for (const Rect& p : out) {
      std::vector<Rect> left;
      for (const Rect& piece : pieces)
        for (const Rect& rest : SubtractRect(piece, p)) left.push_back(rest);
      pieces = std::move(left);
    }
    out.insert(out.end(), pieces.begin(), pieces.end());
  }
  SetClipParts(std::move(out));
}

void DrawContext::IntersectClipRect(const Rect& r) {
  if (state_.clipped && !state_.clipParts.empty()) {
    IntersectClipRects({r});
    return;
  }
  if (!state_.clipped) {
    state_.clip = r;
  } else {
    state_.clip = Rect{std::max(r.left, state_.clip.left), std::max(r.top, state_.clip.top),
                       std::min(r.right, state_.clip.right), std::min(r.bottom, state_.clip.bottom)};
    if (state_.clip.right < state_.clip.left) state_.clip.right = state_.clip.left;
    if (state_.clip.bottom < state_.clip.top) state_.clip.bottom = state_.clip.top;
  }
  state_.clipped = true;
  OnStateChanged();
}

Rect DrawContext::GetClipBox() const {
  if (state_.clipped) return state_.clip;
  Size s = GetSize();
  return Rect{0, 0, s.cx, s.cy};
}

bool DrawContext::RectVisible(const Rect& r) const {
  Rect c = GetClipBox();
  return r.left < c.right && r.right > c.left && r.top < c.bottom && r.bottom > c.top;
}

Pen DrawContext::SetPen(const Pen& pen) {
  Pen old = state_.pen;
  state_.pen = pen;
  OnStateChanged();
  return old;
}

Brush DrawContext::SetBrush(const Brush& brush) {
  Brush old = state_.brush;
  state_.brush = brush;
  OnStateChanged();
  return old;
}

BkMode DrawContext::SetBkMode(BkMode mode) { return std::exchange(state_.bkMode, mode); }
Color DrawContext::SetBkColor(Color c) { return std::exchange(state_.bkColor, c); }
Color DrawContext::SetTextColor(Color c) { return std::exchange(state_.textColor, c); }
unsigned DrawContext::SetTextAlign(unsigned a) { return std::exchange(state_.textAlign, a); }

FontSpec DrawContext::SetFont(const FontSpec& font) {
  FontSpec old = state_.font;
  state_.font = font;
  OnStateChanged();
  return old;
}

void DrawContext::MoveTo(int x, int y) { position_ = Point{x, y}; }

namespace {

// The last pixel before (x1, y1) on the way from (x0, y0): lines leave out
// their end pixel, so that joined segments do not draw a pixel twice.
Point ShortenedEnd(Point a, Point b) {
  const int dx = b.x - a.x, dy = b.y - a.y;
  const int major = std::max(std::abs(dx), std::abs(dy));
  if (major <= 1) return a;
  auto step = [major](int d) {
    // d * (major - 1) / major, rounded half away from zero
    long num = static_cast<long>(d) * (major - 1);
    long q = (std::abs(num) * 2 + major) / (2L * major);
    return static_cast<int>(num < 0 ? -q : q);
  };
  return Point{a.x + step(dx), a.y + step(dy)};
}

}  // namespace

Point DrawContext::ShortenedLineEnd(Point from, Point to) { return ShortenedEnd(from, to); }

void DrawContext::LineTo(int x, int y) {
  const Point from = position_, to{x, y};
  position_ = to;
  if (from.x == to.x && from.y == to.y) return;
  if (state_.pen.style == PenStyle::Null) return;
  Point end = ShortenedEnd(from, to);
  DoLine(from.x, from.y, end.x, end.y);
}

void DrawContext::PolylineTo(const std::vector<Point>& points) {
  if (points.empty()) return;
  const Point from = position_;
  position_ = points.back();
  if (state_.pen.style == PenStyle::Null) return;
  std::vector<Point> steps{from};
  steps.reserve(points.size() + 1);
  for (const Point& p : points)
    if (p.x != steps.back().x || p.y != steps.back().y) steps.push_back(p);
  if (steps.size() >= 2) DoPolylineTo(steps);
}

void DrawContext::DoPolylineTo(const std::vector<Point>& points) {
  for (size_t i = 1; i < points.size(); ++i) {
    const Point end = ShortenedEnd(points[i - 1], points[i]);
    DoLine(points[i - 1].x, points[i - 1].y, end.x, end.y);
  }
}

void DrawContext::Polyline(const std::vector<Point>& points) {
  if (points.size() < 2 || state_.pen.style == PenStyle::Null) return;
  std::vector<Point> p = points;
  p.back() = ShortenedEnd(p[p.size() - 2], p.back());
  DoPolyline(p);
}

void DrawContext::Polygon(const std::vector<Point>& points) {
  if (points.size() >= 2) DoPolygon(points);
}

void DrawContext::Rectangle(const Rect& r) {
  if (r.right > r.left && r.bottom > r.top) DoRectangle(r);
}

void DrawContext::Ellipse(const Rect& r) {
  if (r.right > r.left && r.bottom > r.top) DoEllipse(r);
}

void DrawContext::FillRect(const Rect& r, Color c) {
  if (r.right > r.left && r.bottom > r.top) DoFillRect(r, c);
}

void DrawContext::TextOut(int x, int y, const std::u16string& text) {
  if (text.empty()) return;
  const TextMetrics m = GetTextMetrics();
  const Size e = GetTextExtent(text);
  const unsigned a = state_.textAlign;
  int dx = 0, dy = 0;
  if ((a & TA_CENTER) == TA_CENTER) dx = -e.cx / 2;
  else if (a & TA_RIGHT) dx = -e.cx;
  if ((a & TA_BASELINE) == TA_BASELINE) dy = -m.ascent;
  else if (a & TA_BOTTOM) dy = -m.height;
  DoText(x + dx, y + dy, x, y, text);
}

namespace {

// Characters each drawn as one glyph of its own, of an advance never below
// zero, whatever stands beside them (no combining marks, no joining or
// reordering scripts, no invisible formatting): a line of them only grows
// as words are added to it.
bool GrowsWordByWord(std::u16string_view p) {
  for (char16_t c : p) {
    if (c < 0x300) {
      if (c == 0xAD) return false;  // a soft hyphen shows only at a break
      continue;
    }
    if ((c >= 0x370 && c < 0x483) || (c >= 0x2010 && c < 0x2028) || (c >= 0x2030 && c < 0x205F) ||
        (c >= 0x2070 && c < 0x20D0) || (c >= 0x2100 && c < 0x2C00))
      continue;
    return false;
  }
  return true;
}

}  // namespace

bool DrawContext::ManyWordsPerLine(std::u16string_view p, int width) {
  const size_t blanks = static_cast<size_t>(std::count(p.begin(), p.end(), u' '));
  if (blanks < 8) return false;
  const int average = std::max(1, GetTextMetrics().aveCharWidth);
  // The width of a line over the average width of a word and its blank.
  const size_t perWord = std::max<size_t>(1, p.size() / (blanks + 1) + 1);
  return static_cast<size_t>(width / average) >= 8 * perWord;
}

bool DrawContext::BreakWordsBySums(std::u16string_view p, int width, unsigned flags,
                                   std::vector<std::u16string>& out) {
  // The line's width is taken as the sum of its words' and blanks' widths,
  // each word measured once (words recur across a report's texts): where
  // that sum decides, the decision is checked once per line with the line
  // itself, the line that fits and the one with the next word that does
  // not. A line only grows word by word, so a line that fits says every
  // shorter one fitted. Any check that fails answers false: the paragraph
  // is then broken by measuring every candidate.
  std::u16string m;
  auto measure = [&](std::u16string_view v) {
    m.assign(v);
    return GetTextExtent(m).cx;
  };
  const int blank = measure(u" ");
  size_t from = 0, to = 0;  // the line is p[from, to)
  int sum = 0;              // its width, measured or summed
  bool summed = false;      // words added by sums since it was last measured
  bool any = false;
  size_t i = 0;
  while (true) {
    size_t j = p.find(u' ', i);
    if (j == std::u16string_view::npos) j = p.size();
    if (from == to) {
      from = i;
      to = j;
      sum = measure(p.substr(i, j - i));
      summed = false;
    } else {
      const int word = measure(p.substr(i, j - i));
      if (sum + blank + word > width) {
        if (measure(p.substr(from, j - from)) <= width) return false;
        if (summed && measure(p.substr(from, to - from)) > width) return false;
        out.emplace_back(p.substr(from, to - from));
        any = true;
        from = i;
        to = j;
        sum = word;
        summed = false;
      } else {
        to = j;
        sum += blank + word;
        summed = true;
      }
    }
    // A word wider than the whole line: edit-control breaking cuts it.
    if ((flags & DT_EDITCONTROL) && !summed && to - from > 1 && sum > width) {
      while (to - from > 1 && measure(p.substr(from, to - from)) > width) {
        size_t n = to - from - 1;
        while (n > 1 && measure(p.substr(from, n)) > width) --n;
        out.emplace_back(p.substr(from, n));
        any = true;
        from += n;
      }
      sum = measure(p.substr(from, to - from));
    }
    if (j == p.size()) break;
    i = j + 1;
  }
  if (summed && measure(p.substr(from, to - from)) > width) return false;
  if (to > from || !any) out.emplace_back(p.substr(from, to - from));
  return true;
}

void DrawContext::BreakLines(const std::u16string& text, int width, unsigned flags, std::vector<std::u16string>& out) {
  // One paragraph into lines: with word breaking, words are added to the
  // line while the line with the next word fits, measured as it grows.
  auto flush = [&](std::u16string_view p) {
    if (!(flags & DT_WORDBREAK)) {
      out.emplace_back(p);
      return;
    }
    // Sums pay where lines hold many words: each word is looked up once
    // and each line twice more, against one look-up of the growing line
    // per word. A table cell's few words per line go candidate by candidate.
    const size_t before = out.size();
    if (ManyWordsPerLine(p, width) && GrowsWordByWord(p) && BreakWordsBySums(p, width, flags, out)) return;
    out.resize(before);
    std::u16string line;
    size_t i = 0;
    bool any = false;
    while (i <= p.size()) {
      size_t j = p.find(u' ', i);
      if (j == std::u16string_view::npos) j = p.size();
      const std::u16string_view word = p.substr(i, j - i);
      i = j + 1;
      if (line.empty()) {
        line.assign(word);
      } else {
        const size_t kept = line.size();
        line += u' ';
        line.append(word);
        if (GetTextExtent(line).cx > width) {
          line.resize(kept);
          out.push_back(std::move(line));
          any = true;
          line.assign(word);
        }
      }
      // A word wider than the whole line: edit-control breaking cuts it.
      while ((flags & DT_EDITCONTROL) && line.size() > 1 && GetTextExtent(line).cx > width) {
        size_t n = line.size() - 1;
        while (n > 1 && GetTextExtent(line.substr(0, n)).cx > width) --n;
        out.push_back(line.substr(0, n));
        any = true;
        line.erase(0, n);
      }
      if (j == p.size()) break;
    }
    if (!line.empty() || !any) out.push_back(std::move(line));
  };
  const std::u16string_view all(text);
  if (flags & DT_SINGLELINE) {
    // One paragraph, its line ends made blanks.
    if (all.find_first_of(u"\r\n") == std::u16string_view::npos) {
      flush(all);
      return;
    }
    std::u16string para(text);
    for (char16_t& c : para)
      if (c == u'\r' || c == u'\n') c = u' ';
    flush(para);
    return;
  }
  // A paragraph per line end; carriage returns left out, tabs made blanks.
  std::u16string para;
  size_t from = 0;
  while (true) {
    size_t end = all.find(u'\n', from);
    if (end == std::u16string_view::npos) end = all.size();
    const std::u16string_view piece = all.substr(from, end - from);
    if (piece.find_first_of(u"\r\t") == std::u16string_view::npos) {
      flush(piece);
    } else {
      para.clear();
      for (char16_t c : piece)
        if (c != u'\r') para += c == u'\t' ? u' ' : c;
      flush(para);
    }
    if (end == all.size()) break;
    from = end + 1;
  }
}

namespace {

// Whether breaking the text into lines surely gives back the text itself:
// a text without line ends is its one line; with word breaking, only a
// text without blanks (one word, or none), which is cut only by
// edit-control breaking and only when wider than the line.
bool IsItsOwnLine(const std::u16string& text, unsigned flags) {
  const bool words = flags & DT_WORDBREAK;
  const bool single = flags & DT_SINGLELINE;
  for (char16_t c : text)
    if (c == u'\r' || c == u'\n' || (c == u'\t' && (words || !single)) || (c == u' ' && words)) return false;
  return true;
}

}  // namespace

int DrawContext::DrawText(const std::u16string& text, Rect& r, unsigned flags) {
  // A table draws thousands of one-line texts: those go as they stand,
  // without a list of lines made of copies.
  std::vector<std::u16string> broken;
  const std::u16string* lines = &text;
  size_t count = 1;
  bool own = IsItsOwnLine(text, flags);
  if (own && (flags & DT_WORDBREAK) && (flags & DT_EDITCONTROL) && text.size() > 1 &&
      GetTextExtent(text).cx > r.right - r.left)
    own = false;
  if (!own) {
    BreakLines(text, r.right - r.left, flags, broken);
    lines = broken.data();
    count = broken.size();
  }
  const TextMetrics m = GetTextMetrics();
  const int lineHeight = m.height;
  const int total = lineHeight * static_cast<int>(count);
  if (flags & DT_CALCRECT) {
    int widest = 0;
    for (size_t i = 0; i < count; ++i) widest = std::max(widest, GetTextExtent(lines[i]).cx);
    r.right = r.left + widest;
    r.bottom = r.top + total;
    return total;
  }
  int y = r.top;
  if (flags & DT_SINGLELINE) {
    if (flags & DT_VCENTER) y = r.top + (r.bottom - r.top - lineHeight) / 2;
    else if (flags & DT_BOTTOM) y = r.bottom - lineHeight;
  }
  const bool clip = !(flags & DT_NOCLIP);
  int depth = 0;
  if (clip) {
    depth = Save();
    IntersectClipRect(r);
  }
  // Only a centred or right-aligned line needs its width.
  const bool aligned = flags & (DT_CENTER | DT_RIGHT);
  for (size_t i = 0; i < count; ++i) {
    const std::u16string& l = lines[i];
    int x = r.left;
    if (aligned) {
      const int w = GetTextExtent(l).cx;
      if (flags & DT_CENTER) x = r.left + (r.right - r.left - w) / 2;
      else x = r.right - w;
    }
    if (!l.empty()) DoText(x, y, x, y, l);
    y += lineHeight;
  }
  if (clip) Restore(depth);
  return total;
}

MeasureContext::MeasureContext(int dpiX, int dpiY, Size size) : dpiX_(dpiX), dpiY_(dpiY), size_(size) {}

namespace {
int FontHeight(const FontSpec& f) { return f.height == 0 ? 16 : std::abs(f.height); }
}  // namespace

Size MeasureContext::GetTextExtent(const std::u16string& text) {
  const int h = FontHeight(GetFont());
  return Size{static_cast<int>(text.size()) * ((h + 1) / 2), h};
}

TextMetrics MeasureContext::GetTextMetrics() {
  const int h = FontHeight(GetFont());
  TextMetrics m;
  m.height = h;
  m.ascent = h * 4 / 5;
  m.descent = h - m.ascent;
  m.aveCharWidth = (h + 1) / 2;
  m.maxCharWidth = m.aveCharWidth;
  return m;
}

}  // namespace plat
