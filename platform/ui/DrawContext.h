// plat::DrawContext: the one drawing interface of the report windows, the
// printer, the PDF pages, recorded pages and bitmap files. It follows the
// classic device-context model the report code is written against: a current
// pen, brush, font, text colour, background mode and text alignment; lines
// that leave out their end pixel; rectangles and ellipses that leave out
// their right and bottom edges; text drawn and measured with the classic
// flags, the text cell anchored at its top. Coordinates are device pixels.
//
// The targets (DrawTargets.h) hand out contexts; a measuring-only context
// with fixed metrics keeps layout code testable whatever fonts are installed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Types.h"

namespace plat {

enum class PenStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5 };

struct Pen {
  PenStyle style = PenStyle::Solid;
  int width = 0;  // 0: cosmetic, one pixel whatever the scale
  Color color = 0;
};

// Hatch styles in the classic numbering.
enum class Hatch { Horizontal = 0, Vertical = 1, ForwardDiagonal = 2, BackwardDiagonal = 3, Cross = 4, DiagonalCross = 5 };

struct Brush {
  enum Kind { Solid, Hatched, Null };
  Kind kind = Solid;
  Color color = Rgb(255, 255, 255);
  Hatch hatch = Hatch::Horizontal;
  static Brush SolidBrush(Color c) { return Brush{Solid, c, Hatch::Horizontal}; }
  static Brush HatchedBrush(Hatch h, Color c) { return Brush{Hatched, c, h}; }
  static Brush NullBrush() { return Brush{Null, 0, Hatch::Horizontal}; }
};

struct FontSpec {
  std::u16string face = u"Microsoft Sans Serif";
  int height = 16;      // pixels of the character height; the sign is ignored
  int weight = 400;     // 700 bold
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int escapement = 0;   // tenths of a degree, counter-clockwise
  int charSet = 0;
};

// Text metrics: plat::TextMetrics of Font.h, one type for the window layer
// and the drawing contexts.

// Text drawing flags, with their classic values.
enum : unsigned {
  DT_LEFT = 0x0,
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_VCENTER = 0x4,
  DT_BOTTOM = 0x8,
  DT_WORDBREAK = 0x10,
  DT_SINGLELINE = 0x20,
  DT_EXPANDTABS = 0x40,
  DT_NOCLIP = 0x100,
  DT_CALCRECT = 0x400,
  DT_NOPREFIX = 0x800,
  DT_EDITCONTROL = 0x2000,
};
// Text alignment of TextOut.
enum : unsigned {
  TA_LEFT = 0,
  TA_RIGHT = 2,
  TA_CENTER = 6,
  TA_TOP = 0,
  TA_BOTTOM = 8,
  TA_BASELINE = 24,
};
enum class BkMode { Transparent = 1, Opaque = 2 };

class Recording;

// Rectangle arithmetic of clip regions: the parts of a rectangle outside
// another (at most four), and the intersection of two (empty when none).
std::vector<Rect> SubtractRect(const Rect& from, const Rect& hole);
Rect IntersectRects(const Rect& a, const Rect& b);
inline bool IsEmptyRect(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

class DrawContext {
 public:
  virtual ~DrawContext() = default;
  DrawContext(const DrawContext&) = delete;
  DrawContext& operator=(const DrawContext&) = delete;

  // Device.
  virtual int PixelsPerInchX() const = 0;
  virtual int PixelsPerInchY() const = 0;
  virtual Size GetSize() const = 0;
  // -1 for full colour, 2 for a black-and-white device.
  virtual int ColorCount() const { return -1; }
  virtual bool IsPrinting() const { return false; }

  // State. Save answers the new depth; Restore goes back to the state of the
  // matching Save (a depth of 0 or below restores the last one).
  int Save();
  void Restore(int depth = 0);
  // Back to the state of a new context: no saved states, the default pen,
  // brush, font, colours, modes and alignment, no clip, the position at 0, 0.
  // A context kept for reuse is reset between its users.
  void ResetState();
  virtual void SetClipRect(const Rect& r);  // replaces the clip; an empty Rect clears it
  virtual void IntersectClipRect(const Rect& r);
  // The clip as a region of several rectangles: a rectangle taken out of it
  // (without a clip, out of the whole device), the union of rectangles put
  // in its place (none: nothing stays drawable), intersected with it, or
  // added to it.
  void ExcludeClipRect(const Rect& r);
  void SetClipRects(const std::vector<Rect>& rects);
  void IntersectClipRects(const std::vector<Rect>& rects);
  void AddClipRects(const std::vector<Rect>& rects);
  // The rectangles whose union is the clip (the device's when there is none).
  std::vector<Rect> GetClipRects() const;
  Rect GetClipBox() const;
  bool RectVisible(const Rect& r) const;
  Pen SetPen(const Pen& pen);
  Brush SetBrush(const Brush& brush);
  Pen GetPen() const { return state_.pen; }
  Brush GetBrush() const { return state_.brush; }
  BkMode SetBkMode(BkMode mode);
  Color SetBkColor(Color c);
  Color SetTextColor(Color c);
  unsigned SetTextAlign(unsigned align);
  FontSpec SetFont(const FontSpec& font);
  const FontSpec& GetFont() const { return state_.font; }
  Color GetTextColor() const { return state_.textColor; }
  Color GetBkColor() const { return state_.bkColor; }

  // Lines and shapes.
  void MoveTo(int x, int y);
  Point GetCurrentPosition() const { return position_; }
  void LineTo(int x, int y);  // the end pixel is not drawn
  // Draws what LineTo to each point in turn would (every step leaves out
  // its end pixel, a step to the same point draws nothing) and leaves the
  // current position at the last point: a long curve in one call.
  void PolylineTo(const std::vector<Point>& points);
  void Polyline(const std::vector<Point>& points);
  void Polygon(const std::vector<Point>& points);  // alternate fill, pen and brush
  void Rectangle(const Rect& r);
  void Ellipse(const Rect& r);
  void FillRect(const Rect& r, Color c);
  void FillSolidRect(const Rect& r, Color c) { FillRect(r, c); }

  // Text.
  void TextOut(int x, int y, const std::u16string& text);
  // Draws (or with DT_CALCRECT measures, setting r's right and bottom) the
  // text in r; answers the height of the text.
  int DrawText(const std::u16string& text, Rect& r, unsigned flags);
  virtual Size GetTextExtent(const std::u16string& text) = 0;
  virtual TextMetrics GetTextMetrics() = 0;

  // Pictures. A device-independent bitmap (its BITMAPINFO and pixel bits,
  // with their sizes) stretched to r; a picture file of any readable image
  // format stretched to r (false when it does not read: metafiles do not);
  // a recording played into r.
  virtual bool StretchDib(const Rect& r, const uint8_t* info, size_t infoSize, const uint8_t* bits,
                          size_t bitsSize) = 0;
  virtual bool DrawImageFile(const Rect& r, const std::string& nativePath) = 0;
  virtual bool PlayRecording(const Recording& recording, const Rect& r) = 0;
  // A bitmap laid over what is drawn already: the part `source` of it (in
  // its pixels, the top row 0; an empty Rect: all of it) stretched to r,
  // each pixel covering constantAlpha / 255 of what lies below and, with
  // sourceAlpha, a 32-bit bitmap's fourth byte as its own premultiplied
  // coverage as well. False when the bitmap does not read.
  virtual bool BlendDib(const Rect& r, const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize,
                        const Rect& source, int constantAlpha, bool sourceAlpha) = 0;
  // The area (as far as the clip lets it) covered with copies of a bitmap,
  // each stretched to tile, one copy's top-left corner at origin: a pattern
  // brush's fill. False when the bitmap does not read.
  virtual bool TileDib(const Rect& area, const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize,
                       Point origin, Size tile) = 0;

 protected:
  DrawContext() = default;
  struct SState {
    Pen pen;
    Brush brush;
    FontSpec font;
    Color textColor = 0;
    Color bkColor = Rgb(255, 255, 255);
    BkMode bkMode = BkMode::Opaque;
    unsigned textAlign = TA_LEFT | TA_TOP;
    bool clipped = false;
    Rect clip;  // the clip, or the bounding box of its parts
    // A clip of several rectangles: their union (none for a plain rectangle).
    std::vector<Rect> clipParts;
  };
  const SState& State() const { return state_; }
  // The last pixel a line from one point to another draws (LineTo leaves
  // out its end pixel).
  static Point ShortenedLineEnd(Point from, Point to);
  // The clip becomes the union of these rectangles (empty ones left out).
  void SetClipParts(std::vector<Rect> parts);

  // Primitives of the targets, in device pixels with the current state.
  virtual void DoLine(int x0, int y0, int x1, int y1) = 0;  // both ends drawn
  virtual void DoPolyline(const std::vector<Point>& points) = 0;
  // The steps of PolylineTo from the first point through the others, none
  // of zero length, each end as given (not yet shortened). By default each
  // step is a DoLine of its own, as LineTo draws it.
  virtual void DoPolylineTo(const std::vector<Point>& points);
  virtual void DoPolygon(const std::vector<Point>& points) = 0;
  virtual void DoRectangle(const Rect& r) = 0;
  virtual void DoEllipse(const Rect& r) = 0;
  virtual void DoFillRect(const Rect& r, Color c) = 0;
  // One line of text with its cell's top-left corner at (x, y) before the
  // rotation by the font's escapement about (rx, ry).
  virtual void DoText(int x, int y, int rx, int ry, const std::u16string& text) = 0;
  virtual void OnStateChanged() {}

 private:
  void BreakLines(const std::u16string& text, int width, unsigned flags, std::vector<std::u16string>& lines);
  // One paragraph's lines found by adding up word widths, each decision
  // checked; false (lines half added) where a check fails.
  // Whether the paragraph's lines at this width hold many words.
  bool ManyWordsPerLine(std::u16string_view paragraph, int width);
  bool BreakWordsBySums(std::u16string_view paragraph, int width, unsigned flags, std::vector<std::u16string>& lines);
  SState state_;
  std::vector<SState> saved_;
  Point position_;
};

// Layout without a device: every character is (h + 1) / 2 pixels wide, a
// line is h pixels high (ascent 4h/5) for the font height h, at 96 pixels
// per inch unless told otherwise. Drawing does nothing.
class MeasureContext : public DrawContext {
 public:
  explicit MeasureContext(int dpiX = 96, int dpiY = 96, Size size = {816, 1056});
  int PixelsPerInchX() const override { return dpiX_; }
  int PixelsPerInchY() const override { return dpiY_; }
  Size GetSize() const override { return size_; }
  Size GetTextExtent(const std::u16string& text) override;
  TextMetrics GetTextMetrics() override;
  bool StretchDib(const Rect&, const uint8_t*, size_t, const uint8_t*, size_t) override { return true; }
  bool DrawImageFile(const Rect&, const std::string&) override { return true; }
  bool PlayRecording(const Recording&, const Rect&) override { return true; }
  bool BlendDib(const Rect&, const uint8_t*, size_t, const uint8_t*, size_t, const Rect&, int, bool) override {
    return true;
  }
  bool TileDib(const Rect&, const uint8_t*, size_t, const uint8_t*, size_t, Point, Size) override { return true; }

 protected:
  void DoLine(int, int, int, int) override {}
  void DoPolyline(const std::vector<Point>&) override {}
  void DoPolygon(const std::vector<Point>&) override {}
  void DoRectangle(const Rect&) override {}
  void DoEllipse(const Rect&) override {}
  void DoFillRect(const Rect&, Color) override {}
  void DoText(int, int, int, int, const std::u16string&) override {}

 private:
  int dpiX_, dpiY_;
  Size size_;
};

}  // namespace plat
