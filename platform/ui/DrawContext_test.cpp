#include "platform/ui/DrawContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include "platform/testing/TestSupport.h"
#include "platform/ui/DrawTargets.h"

namespace plat {
namespace {

// A small picture with four coloured quarters, as a bitmap file.
std::string QuarterBitmap() {
  ImageBuffer img(8, 8);
  {
    auto dc = img.Begin();
    dc->FillRect(Rect{0, 0, 4, 4}, Rgb(255, 0, 0));
    dc->FillRect(Rect{4, 0, 8, 4}, Rgb(0, 160, 0));
    dc->FillRect(Rect{0, 4, 4, 8}, Rgb(0, 0, 255));
    dc->FillRect(Rect{4, 4, 8, 8}, Rgb(250, 200, 0));
  }
  return img.ToBmp();
}

// One sequence of everything a report page draws.
void DrawSample(DrawContext& dc, const std::string& bmp) {
  dc.FillRect(Rect{0, 0, 400, 300}, Rgb(255, 255, 255));
  dc.SetBkMode(BkMode::Transparent);
  FontSpec title;
  title.height = 22;
  title.weight = 700;
  title.italic = true;
  dc.SetFont(title);
  dc.SetTextColor(Rgb(20, 40, 160));
  dc.TextOut(20, 10, u"Isotherm Report");
  FontSpec axis;
  axis.height = 14;
  axis.escapement = 900;
  dc.SetFont(axis);
  dc.SetTextColor(Rgb(0, 0, 0));
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  dc.TextOut(12, 200, u"Quantity adsorbed");
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  // Dotted grid lines, light grey as the graphs draw them.
  dc.SetPen(Pen{PenStyle::Dot, 0, Rgb(192, 192, 192)});
  for (int x = 60; x <= 360; x += 50) {
    dc.MoveTo(x, 60);
    dc.LineTo(x, 260);
  }
  dc.SetPen(Pen{PenStyle::Solid, 2, Rgb(214, 39, 40)});
  dc.Polyline({{60, 250}, {110, 200}, {160, 170}, {210, 150}, {260, 140}, {360, 135}});
  dc.SetPen(Pen{PenStyle::Solid, 1, Rgb(0, 0, 0)});
  dc.SetBrush(Brush::HatchedBrush(Hatch::DiagonalCross, Rgb(44, 160, 44)));
  dc.Rectangle(Rect{280, 180, 340, 240});
  dc.SetBrush(Brush::SolidBrush(Rgb(255, 127, 14)));
  dc.Ellipse(Rect{300, 60, 320, 80});
  // The cached bitmap, stretched: its info block and pixel bits.
  const auto* b = reinterpret_cast<const uint8_t*>(bmp.data());
  uint32_t offset;
  std::memcpy(&offset, b + 10, 4);
  EXPECT_TRUE(dc.StretchDib(Rect{200, 20, 264, 52}, b + 14, offset - 14, b + offset, bmp.size() - offset));
  FontSpec cell;
  cell.height = 13;
  dc.SetFont(cell);
  Rect r{60, 265, 360, 300};
  dc.DrawText(u"Relative pressure p/p\u00B0 with a long caption that wraps", r, DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
}

using plat::testing::RunTool;

TEST(DrawContext, BackBufferAndPlayedRecordingGiveTheSamePixels) {
  const std::string bmp = QuarterBitmap();
  ImageBuffer direct(400, 300);
  {
    auto dc = direct.Begin();
    EXPECT_EQ(96, dc->PixelsPerInchX());
    EXPECT_FALSE(dc->IsPrinting());
    DrawSample(*dc, bmp);
  }
  Recording rec;
  {
    auto dc = rec.Begin(400, 300);
    DrawSample(*dc, bmp);
  }
  ASSERT_FALSE(rec.IsEmpty());
  ImageBuffer played(400, 300);
  {
    auto dc = played.Begin();
    EXPECT_TRUE(dc->PlayRecording(rec, Rect{0, 0, 400, 300}));
  }
  EXPECT_EQ(0, direct.CountDifferences(played));
  // Something was drawn: the bitmap's quarters, the curve and the hatch.
  EXPECT_EQ(Rgb(255, 0, 0), direct.GetPixel(205, 25));
  EXPECT_EQ(Rgb(250, 200, 0), direct.GetPixel(260, 48));
  EXPECT_EQ(Rgb(255, 127, 14), direct.GetPixel(310, 70));
  plat::testing::TempDir dir;
  ASSERT_TRUE(direct.SavePng(dir.File("direct.png")));
  if (const char* keep = std::getenv("ZAD_KEEP_DRAW_OUTPUT")) direct.SavePng(std::string(keep) + "/direct.png");

  // The recording keeps its bytes and plays again, stretched.
  Recording copy;
  ASSERT_TRUE(copy.SetData(rec.GetData(), 400, 300));
  ImageBuffer half(200, 150);
  {
    auto dc = half.Begin();
    EXPECT_TRUE(dc->PlayRecording(copy, Rect{0, 0, 200, 150}));
  }
  EXPECT_EQ(Rgb(255, 0, 0), half.GetPixel(102, 12));
}

// A curve of far more points than pixel columns, as a long recorded signal
// gives one, paints the pixels of the whole curve: a painter given every
// point draws the same picture. Thin and wide solid pens.
TEST(DrawContext, ADenseCurvePaintsThePixelsOfEveryPoint) {
  std::vector<Point> pts;
  for (int i = 0; i < 30000; ++i) {
    // A slow wave with a fast ripple; every third stretch noisy.
    const double wave = std::sin(i * 0.0021) * 90 + std::sin(i * 0.037) * 12 + ((i / 1000) % 3 == 0 ? (i * 7919) % 13 - 6 : 0);
    pts.push_back(Point{20 + i / 100, 150 + static_cast<int>(std::lround(wave))});
  }
  // A flat end, whose last pixel the context leaves out: the painter is
  // given the end one pixel short.
  pts.push_back(Point{pts.back().x + 10, pts.back().y});
  QPolygon whole;
  for (const Point& p : pts) whole << QPoint(p.x, p.y);
  whole.back().rx() -= 1;
  for (int width : {1, 3}) {
    ImageBuffer ours(400, 300);
    {
      auto dc = ours.Begin();
      dc->SetPen(Pen{PenStyle::Solid, width, Rgb(200, 30, 40)});
      dc->Polyline(pts);
    }
    QImage theirs(400, 300, QImage::Format_RGB32);
    theirs.fill(Qt::white);
    {
      QPainter p(&theirs);
      p.setRenderHint(QPainter::Antialiasing, false);
      QPen pen(QColor(200, 30, 40));
      pen.setWidth(width <= 1 ? 0 : width);
      pen.setCosmetic(width <= 1);
      pen.setJoinStyle(Qt::RoundJoin);
      pen.setCapStyle(width <= 1 ? Qt::SquareCap : Qt::RoundCap);
      p.setPen(pen);
      p.drawPolyline(whole);
    }
    long differ = 0, painted = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) {
        const QRgb q = theirs.pixel(x, y);
        const Color c = ours.GetPixel(x, y);
        if (c != Rgb(255, 255, 255)) ++painted;
        if (c != Rgb(qRed(q), qGreen(q), qBlue(q)) && ++differ < 5)
          ADD_FAILURE() << "pen width " << width << ": pixel " << x << "," << y << " ours " << c << " theirs " << (q & 0xFFFFFF);
      }
    EXPECT_EQ(0, differ) << "pen width " << width;
    EXPECT_GT(painted, 3000) << "pen width " << width;
  }
}

// A curve drawn in one PolylineTo paints the pixels of LineTo to each of
// its points, whatever the pen, on an image and through a recording (the
// PDF pages' road): steps of every length and direction, steps back to the
// same pixel, one-pixel steps, long straight runs down one pixel column.
TEST(DrawContext, PolylineToPaintsWhatItsLineTosPaint) {
  std::vector<std::vector<Point>> curves;
  uint32_t seed = 12345;
  auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
  };
  for (int c = 0; c < 60; ++c) {
    std::vector<Point> pts;
    Point at{150 + next(100), 100 + next(100)};
    for (int i = 0, n = 2 + next(300); i < n; ++i) {
      const int kind = next(6);
      const int range = kind == 0 ? 1 : kind == 1 ? 2 : kind == 2 ? 6 : kind == 3 ? 40 : 3;
      if (kind == 4) at.y += next(2) ? 1 : -1;  // straight down or up one column
      else if (kind == 5 && i % 7 == 0) {       // back to where it is
      } else {
        at.x += next(2 * range + 1) - range;
        at.y += next(2 * range + 1) - range;
      }
      at.x = std::clamp(at.x, 5, 395);
      at.y = std::clamp(at.y, 5, 295);
      pts.push_back(at);
    }
    curves.push_back(std::move(pts));
  }
  const struct {
    PenStyle style;
    int width;
  } pens[] = {{PenStyle::Solid, 0}, {PenStyle::Solid, 1}, {PenStyle::Solid, 2}, {PenStyle::Solid, 3},
              {PenStyle::Solid, 5}, {PenStyle::Dash, 1},  {PenStyle::Dot, 2}};
  for (const auto& pen : pens) {
    ImageBuffer stepwise(400, 300), whole(400, 300), played(400, 300);
    Recording rec;
    {
      auto a = stepwise.Begin();
      auto b = whole.Begin();
      auto r = rec.Begin(400, 300);
      for (DrawContext* dc : {a.get(), b.get(), r.get()}) dc->SetPen(Pen{pen.style, pen.width, Rgb(20, 90, 200)});
      for (const auto& pts : curves) {
        a->MoveTo(pts[0].x, pts[0].y);
        for (size_t i = 1; i < pts.size(); ++i) a->LineTo(pts[i].x, pts[i].y);
        for (DrawContext* dc : {b.get(), r.get()}) {
          dc->MoveTo(pts[0].x, pts[0].y);
          dc->PolylineTo(std::vector<Point>(pts.begin() + 1, pts.end()));
        }
        EXPECT_EQ(a->GetCurrentPosition().x, b->GetCurrentPosition().x);
        EXPECT_EQ(a->GetCurrentPosition().y, b->GetCurrentPosition().y);
      }
    }
    {
      auto dc = played.Begin();
      EXPECT_TRUE(dc->PlayRecording(rec, Rect{0, 0, 400, 300}));
    }
    EXPECT_EQ(0, stepwise.CountDifferences(whole)) << "pen " << int(pen.style) << " width " << pen.width;
    EXPECT_EQ(0, stepwise.CountDifferences(played)) << "pen " << int(pen.style) << " width " << pen.width;
    long painted = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) painted += stepwise.GetPixel(x, y) != Rgb(255, 255, 255);
    EXPECT_GT(painted, 2000) << "pen width " << pen.width;
  }
}

TEST(DrawContext, LinesAndRectanglesLeaveOutTheirEndEdges) {
  ImageBuffer img(40, 40);
  {
    auto dc = img.Begin();
    dc->SetPen(Pen{PenStyle::Solid, 0, Rgb(0, 0, 0)});
    dc->MoveTo(5, 5);
    dc->LineTo(15, 5);
    dc->SetBrush(Brush::SolidBrush(Rgb(0, 0, 255)));
    dc->Rectangle(Rect{10, 20, 20, 30});
    dc->SetPen(Pen{PenStyle::Null, 0, 0});
    dc->MoveTo(0, 38);
    dc->LineTo(39, 38);  // a null pen draws nothing
  }
  EXPECT_EQ(Rgb(0, 0, 0), img.GetPixel(5, 5));
  EXPECT_EQ(Rgb(0, 0, 0), img.GetPixel(14, 5));
  EXPECT_EQ(Rgb(255, 255, 255), img.GetPixel(15, 5));
  EXPECT_EQ(Rgb(0, 0, 0), img.GetPixel(10, 20));
  EXPECT_EQ(Rgb(0, 0, 0), img.GetPixel(19, 29));
  EXPECT_EQ(Rgb(0, 0, 255), img.GetPixel(15, 25));
  EXPECT_EQ(Rgb(255, 255, 255), img.GetPixel(20, 25));
  EXPECT_EQ(Rgb(255, 255, 255), img.GetPixel(15, 30));
  EXPECT_EQ(Rgb(255, 255, 255), img.GetPixel(20, 38));
}

// A shape filled while the background mode was opaque does not leave the
// painter opaque for a later transparent text.
TEST(DrawContext, TransparentTextAfterAnOpaqueShapeKeepsWhatLiesUnderIt) {
  ImageBuffer img(80, 30);
  {
    auto dc = img.Begin();
    dc->SetBkColor(Rgb(255, 255, 255));
    dc->SetBrush(Brush::SolidBrush(Rgb(0, 0, 255)));
    dc->Rectangle(Rect{0, 0, 4, 4});
    dc->FillRect(Rect{0, 10, 80, 30}, Rgb(255, 255, 0));
    dc->SetBkMode(BkMode::Transparent);
    dc->TextOut(2, 10, u"iiii");
  }
  long yellow = 0;
  for (int x = 2; x < 20; ++x)
    for (int y = 10; y < 26; ++y) yellow += img.GetPixel(x, y) == Rgb(255, 255, 0);
  EXPECT_GT(yellow, 18 * 16 / 2);
  for (int x = 2; x < 20; ++x) EXPECT_NE(img.GetPixel(x, 11), Rgb(255, 255, 255)) << x;
}

TEST(DrawContext, AOnePixelLineSetsItsStartPixelWithAnyPenWidth) {
  for (int width : {0, 1, 3}) {
    ImageBuffer img(20, 20);
    {
      auto dc = img.Begin();
      dc->SetPen(Pen{PenStyle::Solid, width, Rgb(0, 0, 0)});
      dc->MoveTo(10, 10);
      dc->LineTo(11, 10);  // the end pixel is left out: the start pixel remains
    }
    EXPECT_EQ(Rgb(0, 0, 0), img.GetPixel(10, 10)) << "pen width " << width;
  }
}

// A painting context follows its state as it changes back and forth: text
// extents per font (the same as a fresh context measures), the clip through
// saves and restores and its removal, and a line's pen after coloured text.
TEST(DrawContext, PaintingFollowsFontClipAndPenChanges) {
  FontSpec small, large;
  small.height = 13;
  large.height = 26;
  large.weight = 700;
  ImageBuffer img(200, 100);
  int smallWidth = 0, largeWidth = 0;
  {
    auto dc = img.Begin();
    dc->FillRect(Rect{0, 0, 200, 100}, Rgb(255, 255, 255));
    dc->SetFont(small);
    smallWidth = dc->GetTextExtent(u"Wide text").cx;
    dc->SetFont(large);
    largeWidth = dc->GetTextExtent(u"Wide text").cx;
    EXPECT_GT(largeWidth, smallWidth);
    dc->SetFont(small);
    EXPECT_EQ(smallWidth, dc->GetTextExtent(u"Wide text").cx);
    EXPECT_EQ(dc->GetTextMetrics().height, dc->GetTextExtent(u"x").cy);

    dc->SetClipRect(Rect{0, 0, 50, 50});
    const int depth = dc->Save();
    dc->IntersectClipRect(Rect{0, 0, 10, 10});
    dc->FillRect(Rect{0, 0, 200, 100}, Rgb(255, 0, 0));
    dc->Restore(depth);
    dc->FillRect(Rect{20, 20, 200, 100}, Rgb(0, 0, 255));
    dc->SetClipRect(Rect{});
    dc->FillRect(Rect{150, 80, 200, 100}, Rgb(0, 160, 0));

    dc->SetTextColor(Rgb(255, 0, 0));
    dc->TextOut(60, 5, u"Red");
    dc->SetPen(Pen{PenStyle::Solid, 1, Rgb(0, 0, 0)});
    dc->MoveTo(60, 60);
    dc->LineTo(140, 60);
  }
  EXPECT_EQ(Rgb(255, 0, 0), img.GetPixel(5, 5));
  EXPECT_EQ(Rgb(255, 255, 255), img.GetPixel(15, 15));
  EXPECT_EQ(Rgb(0, 0, 255), img.GetPixel(40, 40));
  EXPECT_EQ(Rgb(255, 255, 255), img.GetPixel(60, 40));
  EXPECT_EQ(Rgb(0, 160, 0), img.GetPixel(170, 90));
  EXPECT_EQ(Rgb(0, 0, 0), img.GetPixel(100, 60));

  ImageBuffer other(10, 10);
  auto fresh = other.Begin();
  fresh->SetFont(large);
  EXPECT_EQ(largeWidth, fresh->GetTextExtent(u"Wide text").cx);
}

TEST(DrawContext, StateSavesAndClips) {
  MeasureContext dc;
  dc.SetTextColor(Rgb(1, 2, 3));
  const int depth = dc.Save();
  dc.SetTextColor(Rgb(4, 5, 6));
  dc.IntersectClipRect(Rect{10, 10, 50, 50});
  dc.IntersectClipRect(Rect{30, 0, 100, 40});
  EXPECT_EQ((Rect{30, 10, 50, 40}), dc.GetClipBox());
  EXPECT_FALSE(dc.RectVisible(Rect{0, 0, 20, 20}));
  EXPECT_TRUE(dc.RectVisible(Rect{45, 35, 60, 60}));
  dc.Restore(depth);
  EXPECT_EQ(Rgb(1, 2, 3), dc.GetTextColor());
  EXPECT_EQ((Rect{0, 0, 816, 1056}), dc.GetClipBox());
}

TEST(DrawContext, MeasuringContextHasFixedMetrics) {
  MeasureContext dc(300, 300);
  FontSpec f;
  f.face = u"A face that is surely not installed";
  f.height = 10;
  dc.SetFont(f);
  EXPECT_EQ(300, dc.PixelsPerInchY());
  EXPECT_EQ((Size{25, 10}), dc.GetTextExtent(u"abcde"));
  TextMetrics m = dc.GetTextMetrics();
  EXPECT_EQ(10, m.height);
  EXPECT_EQ(8, m.ascent);
  EXPECT_EQ(5, m.aveCharWidth);

  struct SCase {
    const char16_t* text;
    int width;
    unsigned flags;
    int right, height;
  };
  const SCase cases[] = {
      {u"alpha beta gamma", 60, DT_WORDBREAK, 50, 20},      // "alpha beta" / "gamma"
      {u"alpha beta gamma", 60, DT_SINGLELINE, 80, 10},     // one line, however wide
      {u"one\r\ntwo\nthree", 200, DT_WORDBREAK, 25, 30},    // line ends break lines
      {u"unbreakableword", 40, DT_WORDBREAK, 75, 10},       // a long word stays whole
      {u"unbreakableword", 40, DT_WORDBREAK | DT_EDITCONTROL, 40, 20},  // ... unless cut
      {u"", 60, DT_WORDBREAK, 0, 10},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    Rect r{0, 0, c.width, 0};
    EXPECT_EQ(c.height, dc.DrawText(c.text, r, c.flags | DT_CALCRECT));
    EXPECT_EQ(c.right, r.right);
    EXPECT_EQ(c.height, r.bottom);
  }
}

// A measuring context that keeps the lines it is given to draw.
class LineLog : public MeasureContext {
 public:
  struct SLine {
    int x, y;
    std::u16string text;
    bool operator==(const SLine& o) const { return x == o.x && y == o.y && text == o.text; }
  };
  std::vector<SLine> lines;

 protected:
  void DoText(int x, int y, int, int, const std::u16string& t) override { lines.push_back({x, y, t}); }
};

TEST(DrawContext, TextsGoWhereTheirLinesBelongWhetherBrokenOrAsTheyStand) {
  // Characters 5 pixels wide, lines 10 high, in a box 100 wide and 40 high.
  const Rect box{10, 20, 110, 60};
  using L = LineLog::SLine;
  struct SCase {
    const char16_t* text;
    unsigned flags;
    std::vector<L> lines;
  };
  const unsigned one = DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;
  const SCase cases[] = {
      {u"12.5", one | DT_RIGHT, {{90, 20, u"12.5"}}},
      {u"12.5", one | DT_CENTER, {{50, 20, u"12.5"}}},
      {u"12.5", one, {{10, 20, u"12.5"}}},
      {u"12.5", one | DT_VCENTER, {{10, 35, u"12.5"}}},
      {u"12.5", one | DT_BOTTOM | DT_RIGHT, {{90, 50, u"12.5"}}},
      {u"a\r\nb", one, {{10, 20, u"a  b"}}},  // line ends of a single line become blanks
      {u"a\tb", one, {{10, 20, u"a\tb"}}},
      {u"a\tb", 0, {{10, 20, u"a b"}}},  // ... a tab of several lines too
      {u"one\ntwo", DT_RIGHT, {{95, 20, u"one"}, {95, 30, u"two"}}},
      {u"", DT_CENTER, {}},
      {u"", DT_WORDBREAK | DT_CENTER, {}},
      {u"word", DT_WORDBREAK | DT_CENTER, {{50, 20, u"word"}}},
      {u"unbreakablewordlong", DT_WORDBREAK | DT_EDITCONTROL, {{10, 20, u"unbreakablewordlong"}}},
      {u"unbreakablewordlonger", DT_WORDBREAK | DT_EDITCONTROL,
       {{10, 20, u"unbreakablewordlonge"}, {10, 30, u"r"}}},
      {u"unbreakablewordlonger", DT_WORDBREAK | DT_RIGHT, {{5, 20, u"unbreakablewordlonger"}}},
      {u" lead", DT_WORDBREAK, {{10, 20, u"lead"}}},  // a blank that begins a line goes
      {u"alpha beta gamma delta epsilon", DT_WORDBREAK | DT_CENTER,
       {{20, 20, u"alpha beta gamma"}, {27, 30, u"delta epsilon"}}},
      {u"x", DT_WORDBREAK | DT_EDITCONTROL, {{10, 20, u"x"}}},
      {u"ab  cd ", DT_WORDBREAK, {{10, 20, u"ab  cd "}}},  // blanks inside and after a line stay
      {u"alpha\tbeta\r\ngamma", DT_WORDBREAK, {{10, 20, u"alpha beta"}, {10, 30, u"gamma"}}},
      {u"ab unbreakablewordlonger", DT_WORDBREAK | DT_EDITCONTROL,
       {{10, 20, u"ab"}, {10, 30, u"unbreakablewordlonge"}, {10, 40, u"r"}}},
      {u"alpha beta\ngamma delta epsilon", DT_SINGLELINE | DT_WORDBREAK,
       {{10, 20, u"alpha beta gamma"}, {10, 30, u"delta epsilon"}}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)) + " flags " +
                 std::to_string(c.flags));
    LineLog dc;
    FontSpec f;
    f.height = 10;
    dc.SetFont(f);
    Rect r = box;
    const int height = dc.DrawText(c.text, r, c.flags);
    EXPECT_EQ(c.lines, dc.lines);
    EXPECT_EQ(10 * static_cast<int>(std::max<size_t>(1, c.lines.size())), height);
    EXPECT_EQ(box, r);
    EXPECT_FALSE(dc.GetClipBox() == box);  // a clip for the text is undone after it
    Rect m = box;
    dc.DrawText(c.text, m, c.flags | DT_CALCRECT);
    int widest = 0;
    for (const L& l : c.lines) widest = std::max(widest, 5 * static_cast<int>(l.text.size()));
    EXPECT_EQ(box.left + widest, m.right);
    EXPECT_EQ(box.top + height, m.bottom);
  }
}

TEST(DrawContext, PdfPagesCarryTheirTexts) {
  plat::testing::TempDir dir;
  const std::string path = dir.File("report.pdf");
  const std::string bmp = QuarterBitmap();
  {
    PdfDocument pdf(path, 96);
    DrawContext* dc = pdf.BeginPage();
    ASSERT_NE(nullptr, dc);
    EXPECT_EQ(793, dc->GetSize().cx);  // A4 at 96 pixels per inch: 8.27 x 11.69 in
    EXPECT_NEAR(1122, dc->GetSize().cy, 1);
    DrawSample(*dc, bmp);
    ASSERT_TRUE(pdf.NewPage());
    FontSpec f;
    f.height = 18;
    dc->SetFont(f);
    dc->TextOut(75, 75, u"Second page");
    ASSERT_TRUE(pdf.Finish());
  }
  const std::string text = RunTool("pdftotext -layout '" + path + "' - 2>/dev/null");
  EXPECT_NE(std::string::npos, text.find("Isotherm Report")) << text;
  EXPECT_NE(std::string::npos, text.find("Second page")) << text;
  EXPECT_NE(std::string::npos, text.find("caption")) << text;
  const std::string info = RunTool("pdfinfo '" + path + "' 2>/dev/null");
  const size_t pages = info.find("Pages:");
  ASSERT_NE(std::string::npos, pages) << info;
  EXPECT_EQ(2, std::atoi(info.c_str() + pages + 6)) << info;
  RunTool("pdftoppm -r 48 -png -f 1 -l 1 '" + path + "' '" + dir.File("page") + "' 2>/dev/null");
  std::ifstream png(dir.File("page-1.png"), std::ios::binary);
  EXPECT_TRUE(png.good());
  // Kept for a person to look at when asked to.
  if (const char* keep = std::getenv("ZAD_KEEP_DRAW_OUTPUT")) {
    RunTool("cp '" + dir.File("page-1.png") + "' '" + std::string(keep) + "/pdf-page.png'");
    RunTool("cp '" + path + "' '" + std::string(keep) + "/report.pdf'");
  }
}

TEST(DrawContext, PrinterJobIntoAFile) {
  plat::testing::TempDir dir;
  const std::string path = dir.File("printed.pdf");
  PrinterJob job;
  job.SetOutputFile(path);
  job.SetGrayscale(true);
  DrawContext* dc = job.Begin(u"Report");
  ASSERT_NE(nullptr, dc);
  EXPECT_TRUE(dc->IsPrinting());
  EXPECT_EQ(2, dc->ColorCount());
  EXPECT_GT(dc->PixelsPerInchX(), 96);
  FontSpec f;
  f.height = dc->PixelsPerInchY() / 4;
  dc->SetFont(f);
  dc->TextOut(dc->PixelsPerInchX(), dc->PixelsPerInchY(), u"Printed page");
  ASSERT_TRUE(job.End());
  const std::string text = RunTool("pdftotext '" + path + "' - 2>/dev/null");
  EXPECT_NE(std::string::npos, text.find("Printed page")) << text;
}

TEST(DrawContext, BitmapFilesAndPictureFiles) {
  plat::testing::TempDir dir;
  ImageBuffer img(3, 2);
  img.Fill(Rgb(10, 20, 30));
  ASSERT_TRUE(img.SaveBmp(dir.File("a.bmp")));
  std::ifstream is(dir.File("a.bmp"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(is)), {});
  ASSERT_EQ(54u + 2 * 12, bytes.size());  // rows padded to 4 bytes
  EXPECT_EQ('B', bytes[0]);
  EXPECT_EQ(30, static_cast<unsigned char>(bytes[54]));  // blue first
  ImageBuffer shown(6, 4);
  {
    auto dc = shown.Begin();
    EXPECT_TRUE(dc->DrawImageFile(Rect{0, 0, 6, 4}, dir.File("a.bmp")));
    std::ofstream(dir.File("x.emf"), std::ios::binary) << std::string(100, '\1');
    EXPECT_FALSE(dc->DrawImageFile(Rect{0, 0, 6, 4}, dir.File("x.emf")));
    EXPECT_FALSE(dc->StretchDib(Rect{0, 0, 6, 4}, nullptr, 0, nullptr, 0));
  }
  EXPECT_EQ(Rgb(10, 20, 30), shown.GetPixel(3, 2));
}

// An 8-bit bitmap whose four-colour table is shorter than its pixels' index
// (a damaged logo file): drawn without reading past the table, the pixels
// of missing colours black, those of listed colours in their colour.
TEST(DrawContext, ABitmapWhosePixelsNamePastItsColourTableDrawsThemBlack) {
  auto le32 = [](std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  std::string info;
  le32(info, 40);
  le32(info, 4);  // width
  le32(info, 2);  // height, bottom-up
  info += std::string("\x01\x00\x08\x00", 4);  // one plane, 8 bits
  le32(info, 0);
  le32(info, 8);
  le32(info, 2835);
  le32(info, 2835);
  le32(info, 4);  // colours used
  le32(info, 0);
  for (int c = 0; c < 4; ++c) info += std::string("\xff\xff\xff\x00", 4);  // all white
  // Bottom row: colour 1 (white) then 200; top row: 124 throughout.
  const std::string bits = std::string("\x01\x01\xc8\xc8", 4) + std::string(4, '\x7c');
  ImageBuffer shown(4, 2);
  shown.Fill(Rgb(0, 128, 0));
  {
    auto dc = shown.Begin();
    EXPECT_TRUE(dc->StretchDib(Rect{0, 0, 4, 2}, reinterpret_cast<const uint8_t*>(info.data()), info.size(),
                               reinterpret_cast<const uint8_t*>(bits.data()), bits.size()));
  }
  EXPECT_EQ(Rgb(255, 255, 255), shown.GetPixel(0, 1));
  EXPECT_EQ(Rgb(0, 0, 0), shown.GetPixel(3, 1));
  EXPECT_EQ(Rgb(0, 0, 0), shown.GetPixel(1, 0));
}

// A bitmap read once is kept with its bytes and drawn again from them: each
// of a run of bitmaps that share their header or their pixels, or come back
// after others, still shows its own pixels in its own colours.
TEST(DrawContext, BitmapsDrawnOneAfterAnotherEachShowTheirOwnPixelsAndColours) {
  auto le32 = [](std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  // A 2 x 1 bitmap of 8 bits a pixel and two colours (blue, green, red order).
  auto header = [&](const std::string& colour0, const std::string& colour1) {
    std::string info;
    for (uint32_t v : {40u, 2u, 1u}) le32(info, v);
    info += std::string("\x01\x00\x08\x00", 4);
    for (uint32_t v : {0u, 4u, 2835u, 2835u, 2u, 0u}) le32(info, v);
    return info + colour0 + '\0' + colour1 + '\0';
  };
  const std::string redGreen = header(std::string("\x00\x00\xff", 3), std::string("\x00\xff\x00", 3));
  const std::string blueWhite = header(std::string("\xff\x00\x00", 3), std::string("\xff\xff\xff", 3));
  const std::string zeroOne("\x00\x01\x00\x00", 4), oneZero("\x01\x00\x00\x00", 4);
  struct SDraw {
    const std::string& info;
    const std::string& bits;
    Color left, right;
  };
  const Color red = Rgb(255, 0, 0), green = Rgb(0, 255, 0), blue = Rgb(0, 0, 255), white = Rgb(255, 255, 255);
  const SDraw draws[] = {{redGreen, zeroOne, red, green},   {redGreen, oneZero, green, red},
                         {blueWhite, zeroOne, blue, white}, {blueWhite, oneZero, white, blue},
                         {redGreen, zeroOne, red, green},   {blueWhite, oneZero, white, blue}};
  auto draw = [&](DrawContext& dc) {
    for (size_t i = 0; i < std::size(draws); ++i)
      EXPECT_TRUE(dc.StretchDib(Rect{0, int(i) * 4, 8, int(i) * 4 + 4}, reinterpret_cast<const uint8_t*>(draws[i].info.data()),
                                draws[i].info.size(), reinterpret_cast<const uint8_t*>(draws[i].bits.data()),
                                draws[i].bits.size()));
  };
  ImageBuffer direct(8, 24);
  {
    auto dc = direct.Begin();
    draw(*dc);
  }
  Recording rec;
  {
    auto dc = rec.Begin(8, 24);
    draw(*dc);
  }
  ImageBuffer played(8, 24);
  {
    auto dc = played.Begin();
    ASSERT_TRUE(dc->PlayRecording(rec, Rect{0, 0, 8, 24}));
  }
  for (const ImageBuffer* img : {&direct, &played})
    for (size_t i = 0; i < std::size(draws); ++i) {
      EXPECT_EQ(draws[i].left, img->GetPixel(1, int(i) * 4 + 2)) << "bitmap " << i;
      EXPECT_EQ(draws[i].right, img->GetPixel(6, int(i) * 4 + 2)) << "bitmap " << i;
    }
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

// Lines as breaking measured every candidate line: words added to the line
// while the line with the next word fits; a word wider than the line cut
// with edit-control breaking. One paragraph, without line ends or tabs.
std::vector<std::u16string> BrokenByEveryCandidate(DrawContext& dc, const std::u16string& p, int width,
                                                   unsigned flags) {
  std::vector<std::u16string> out;
  std::u16string line;
  size_t i = 0;
  bool any = false;
  while (i <= p.size()) {
    size_t j = p.find(u' ', i);
    if (j == std::u16string::npos) j = p.size();
    const std::u16string word = p.substr(i, j - i);
    i = j + 1;
    if (line.empty()) {
      line = word;
    } else if (dc.GetTextExtent(line + u' ' + word).cx > width) {
      out.push_back(line);
      any = true;
      line = word;
    } else {
      line += u' ' + word;
    }
    while ((flags & DT_EDITCONTROL) && line.size() > 1 && dc.GetTextExtent(line).cx > width) {
      size_t n = line.size() - 1;
      while (n > 1 && dc.GetTextExtent(line.substr(0, n)).cx > width) --n;
      out.push_back(line.substr(0, n));
      any = true;
      line.erase(0, n);
    }
    if (j == p.size()) break;
  }
  if (!line.empty() || !any) out.push_back(line);
  return out;
}

// A context that measures with another (a real font on a real target, or
// widths of its own) and keeps the lines it draws, empty ones included.
class LineKeeper : public MeasureContext {
 public:
  explicit LineKeeper(DrawContext* real) : real_(real) {}
  std::function<int(const std::u16string&)> widthOf;  // when not measured by the real context
  std::vector<std::u16string> Lines(const std::u16string& text, int width, unsigned flags) {
    drawn_.clear();
    Rect r{0, 0, width, 0};
    const int lineHeight = GetTextMetrics().height;
    const int height = DrawText(text, r, flags | DT_NOCLIP);
    std::vector<std::u16string> lines(static_cast<size_t>(height / lineHeight));
    for (const auto& [y, t] : drawn_) lines.at(static_cast<size_t>(y / lineHeight)) = t;
    return lines;
  }
  Size GetTextExtent(const std::u16string& t) override {
    if (widthOf) return Size{widthOf(t), 10};
    return real_ ? real_->GetTextExtent(t) : MeasureContext::GetTextExtent(t);
  }
  TextMetrics GetTextMetrics() override { return real_ ? real_->GetTextMetrics() : MeasureContext::GetTextMetrics(); }

 protected:
  void OnStateChanged() override {
    if (real_) real_->SetFont(GetFont());
  }
  void DoText(int, int y, int, int, const std::u16string& t) override { drawn_.emplace_back(y, t); }

 private:
  DrawContext* real_;
  std::vector<std::pair<int, std::u16string>> drawn_;
};

const std::u16string kBreakTexts[] = {
    u"Relative Pressure (P/Po)",
    u"Quantity Adsorbed (cm\u00b3/g STP)",
    u"BET Surface Area: 1,234.5678 \u00b1 0.0123 m\u00b2/g",
    u"Pore diameter 20.000 \u00c5 to 3,000.000 \u00c5, Harkins and Jura thickness curve, Faas correction",
    u"Analysis temperature \u221273.15 \u00b0C \u2014 free space measured \u2013 Warm: 28.3 cm\u00b3",
    u"  two leading blanks, two  inside and two after  ",
    u"Unbreakablewordthatisfarwiderthananyofthecolumnsitcouldbeputin and more",
    u"a b c d e f g h i j k l m n o p q r s t u v w x y z",
    u"\u03b1-s method: \u03b1s 0.4 \u03bcmol \u0416\u0438\u0434\u043a\u043e\u0441\u0442\u044c",
    u"The soft\u00adhyphen and an Arabic \u0627\u0644\u0639\u064a\u0646\u0629 sample name",
    u"",
    u" ",
    u"x",
};

}  // namespace

TEST(DrawContext, LinesBrokenBySummedWordWidthsAreTheLinesOfMeasuringEveryCandidate) {
  const unsigned flagSets[] = {DT_WORDBREAK, DT_WORDBREAK | DT_EDITCONTROL, DT_WORDBREAK | DT_CENTER | DT_EDITCONTROL};
  auto check = [&](LineKeeper& dc, const char* what) {
    for (const std::u16string& t : kBreakTexts)
      for (unsigned flags : flagSets)
        for (int width = 1; width <= 700; width += width < 60 ? 1 : 7)
          ASSERT_EQ(dc.Lines(t, width, flags), BrokenByEveryCandidate(dc, t, width, flags))
              << what << " width " << width << " flags " << flags << " text " << t.size();
  };
  // Real fonts on an image and on PDF pages, at screen and printer
  // resolutions, in the faces and sizes of the report styles.
  FontSpec faces[4];
  faces[0].face = u"Microsoft Sans Serif";
  faces[0].height = 13;
  faces[1].face = u"DejaVu Sans";
  faces[1].height = 17;
  faces[1].weight = 700;
  faces[2].face = u"Liberation Serif";
  faces[2].height = 104;
  faces[2].italic = true;
  faces[3].face = u"DejaVu Sans Mono";
  faces[3].height = 9;
  for (int dpi : {96, 600}) {
    ImageBuffer image(1, 1, dpi, dpi);
    std::unique_ptr<DrawContext> real = image.Begin();
    for (const FontSpec& f : faces) {
      LineKeeper dc(real.get());
      dc.SetFont(f);
      check(dc, "image");
    }
  }
  plat::testing::TempDir tmp;
  PdfDocument pdf(tmp.File("lines.pdf"), 300);
  for (const FontSpec& f : faces) {
    LineKeeper dc(pdf.BeginPage());
    dc.SetFont(f);
    check(dc, "pdf");
  }
  pdf.Finish();
  // Widths that are not sums of the words' (fractional advances rounded
  // once per text; a pair drawn closer together): every decision the sums
  // get wrong is caught and the paragraph measured candidate by candidate.
  LineKeeper rounded(nullptr);
  rounded.widthOf = [](const std::u16string& t) { return static_cast<int>(std::lround(5.4 * t.size())); };
  check(rounded, "rounded");
  LineKeeper paired(nullptr);
  paired.widthOf = [](const std::u16string& t) {
    int w = 6 * static_cast<int>(t.size());
    for (size_t k = 1; k < t.size(); ++k)
      if (t[k - 1] == u'a' && t[k] == u' ') w -= 3;
    return w;
  };
  check(paired, "paired");
}

}  // namespace plat
