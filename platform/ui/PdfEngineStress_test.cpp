// Many pages of graphs converted together in the threads of the pool: the
// file is the same on every save, every page reads back its words, and
// every page renders to the pixels of the same recording drawn on the
// screen.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "platform/ui/DrawTargets.h"

namespace plat {
namespace {

using plat::testing::RunTool;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::string Title(int page) { return "Cumulative Intrusion vs Diameter " + std::to_string(page); }
std::string AxisTitle(int page) { return "Log Differential Intrusion " + std::to_string(page); }

// A graph page as a report draws one: its title, axes with tick labels, a
// turned axis title, and inside the clipped plot area curves and a symbol
// at each of `symbols` points (pen and brush set before each, as the
// graph sets them). A table page has columns of numbers.
void DrawPage(DrawContext& dc, int page, int symbols) {
  dc.FillRect(Rect{0, 0, 760, 1000}, Rgb(255, 255, 255));
  dc.SetBkMode(BkMode::Transparent);
  FontSpec title;
  title.face = u"Arial";
  title.height = 20;
  title.weight = 700;
  dc.SetFont(title);
  dc.SetTextColor(Rgb(0, 0, 0));
  dc.TextOut(120, 20, U16(Title(page)));
  FontSpec small;
  small.face = u"Arial";
  small.height = 12;
  dc.SetFont(small);
  if (symbols == 0) {
    for (int row = 0; row < 40; ++row)
      for (int col = 0; col < 5; ++col)
        dc.TextOut(40 + 140 * col, 80 + 20 * row, U16(std::to_string(page * 1000 + row * 7 + col) + ".125"));
    return;
  }
  const Rect plot{100, 80, 700, 880};
  dc.SetPen(Pen{PenStyle::Solid, 1, Rgb(0, 0, 0)});
  dc.MoveTo(plot.left, plot.top);
  dc.LineTo(plot.left, plot.bottom);
  dc.LineTo(plot.right, plot.bottom);
  for (int t = 0; t <= 6; ++t) {
    const int x = plot.left + t * 100;
    dc.MoveTo(x, plot.bottom);
    dc.LineTo(x, plot.bottom + 6);
    dc.TextOut(x - 10, plot.bottom + 10, U16(std::to_string(page + t) + ".0"));
  }
  FontSpec turned = small;
  turned.height = 14;
  turned.escapement = 900;
  dc.SetFont(turned);
  dc.TextOut(40, 700, U16(AxisTitle(page)));
  dc.SetFont(small);
  const int saved = dc.Save();
  dc.IntersectClipRect(plot);
  uint32_t seed = 12345u + uint32_t(page) * 7919u;
  auto next = [&](int range) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % uint32_t(range));
  };
  const Color colours[] = {Rgb(31, 119, 180), Rgb(255, 127, 14), Rgb(44, 160, 44), Rgb(214, 39, 40)};
  for (int c = 0; c < 4; ++c) {
    std::vector<Point> line;
    for (int x = plot.left - 20; x <= plot.right + 20; x += 4)
      line.push_back(Point{x, plot.top + 100 + 150 * c + (x * (c + 1) + page * 13) % 120});
    dc.SetPen(Pen{PenStyle::Solid, c % 2 ? 2 : 1, colours[c]});
    dc.Polyline(line);
  }
  for (int i = 0; i < symbols; ++i) {
    const int x = plot.left - 10 + next(plot.right - plot.left + 20);
    const int y = plot.top - 10 + next(plot.bottom - plot.top + 20);
    const Color c = colours[i % 4];
    dc.SetPen(Pen{PenStyle::Solid, 1, c});
    dc.SetBrush(i % 3 ? Brush::SolidBrush(c) : Brush::NullBrush());
    if (i % 2) dc.Polygon({{x - 3, y - 3}, {x + 3, y - 3}, {x + 3, y + 3}, {x - 3, y + 3}});
    else dc.Polygon({{x, y - 4}, {x + 4, y}, {x, y + 4}, {x - 4, y}});
  }
  dc.Restore(saved);
  // A caption after the plot, outside its clip.
  dc.TextOut(120, 950, U16("Page " + std::to_string(page) + " ends"));
}

// Pixels of `a` that find no pixel within a pixel's distance in `b` whose
// channels are all within `tolerance`.
long Unmatched(const QImage& a, const QImage& b, int tolerance) {
  long n = 0;
  const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const QRgb p = a.pixel(x, y);
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx) {
          const int xx = x + dx, yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
          const QRgb q = b.pixel(xx, yy);
          found = std::abs(qRed(p) - qRed(q)) <= tolerance && std::abs(qGreen(p) - qGreen(q)) <= tolerance &&
                  std::abs(qBlue(p) - qBlue(q)) <= tolerance;
        }
      n += !found;
    }
  return n;
}

// The bounding box of a page's dark pixels.
QRect Ink(const QImage& img) {
  int left = img.width(), right = -1, top = img.height(), bottom = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

TEST(PdfEngineStress, ManyPagesOfDenseGraphsComeOutTheSameOnEverySave) {
  plat::testing::TempDir dir;
  constexpr int kPages = 64;
  std::vector<std::unique_ptr<Recording>> pages;
  std::vector<int> symbolCounts;
  std::vector<std::unique_ptr<Recording>> inners;
  std::vector<Rect> targets;
  for (int i = 0; i < kPages; ++i) {
    const int symbols = i % 4 == 3 ? 0 : i % 2 ? 40000 : 2000;
    symbolCounts.push_back(symbols);
    pages.push_back(std::make_unique<Recording>());
    auto dc = pages.back()->Begin(760, 1000);
    if (i % 5 == 2) {
      // A page of a recording played inside it, as a report item keeps
      // its graph.
      auto inner = std::make_unique<Recording>();
      {
        auto idc = inner->Begin(760, 1000);
        DrawPage(*idc, i + 1, symbols);
      }
      EXPECT_TRUE(dc->PlayRecording(*inner, Rect{0, 0, 760, 1000}));
      inners.push_back(std::move(inner));
    } else {
      DrawPage(*dc, i + 1, symbols);
    }
    // Some pages are stretched to the sheet.
    targets.push_back(i % 7 == 5 ? Rect{0, 0, 793, 1043} : Rect{0, 0, 760, 1000});
  }
  auto save = [&](const std::string& path) {
    PdfDocument pdf(path, 96);
    pdf.SetTitle(u"Stress");
    for (size_t i = 0; i < pages.size(); ++i) EXPECT_TRUE(pdf.AddRecordedPage(*pages[i], targets[i]));
    EXPECT_TRUE(pdf.Finish());
    return std::regex_replace(ReadFile(path), std::regex("\\(D:[0-9]{14}Z\\)"), "(D:00000000000000Z)");
  };
  const std::string first = save(dir.File("0.pdf"));
  ASSERT_FALSE(first.empty());
  for (int run = 1; run < 4; ++run) {
    const std::string again = save(dir.File(std::to_string(run) + ".pdf"));
    EXPECT_TRUE(first == again) << "save " << run << " differs: " << first.size() << " and " << again.size()
                                << " bytes";
  }
  const std::string path = dir.File("0.pdf");
  EXPECT_EQ("", RunTool("pdfinfo '" + path + "' 2>&1 >/dev/null"));

  // Every page's words, in their page.
  const std::string text = RunTool("pdftotext '" + path + "' - 2>&1");
  std::vector<std::string> pageTexts;
  for (size_t from = 0, ff; (ff = text.find('\f', from)) != std::string::npos; from = ff + 1)
    pageTexts.push_back(text.substr(from, ff - from));
  ASSERT_EQ(size_t(kPages), pageTexts.size());
  for (int i = 0; i < kPages; ++i) {
    const std::string& t = pageTexts[size_t(i)];
    EXPECT_NE(std::string::npos, t.find(Title(i + 1))) << "page " << i + 1 << ":\n" << t;
    if (symbolCounts[size_t(i)] == 0) continue;
    EXPECT_NE(std::string::npos, t.find(AxisTitle(i + 1))) << "page " << i + 1 << ":\n" << t;
    EXPECT_NE(std::string::npos, t.find("Page " + std::to_string(i + 1) + " ends")) << "page " << i + 1;
  }

  // Every page rendered shows what the screen shows, but for a few edge
  // pixels and the glyphs' own rasterizing.
  ASSERT_EQ("", RunTool("pdftoppm -r 96 -aa no -aaVector no -png '" + path + "' '" + dir.File("page") + "' 2>&1"));
  for (int i = 0; i < kPages; ++i) {
    ImageBuffer screen(793, 1122);
    {
      auto dc = screen.Begin();
      ASSERT_TRUE(dc->PlayRecording(*pages[size_t(i)], targets[size_t(i)]));
    }
    char name[32];
    std::snprintf(name, sizeof name, "page-%02d.png", i + 1);
    QImage rendered(QString::fromStdString(dir.File(name)));
    ASSERT_FALSE(rendered.isNull()) << name;
    screen.SavePng(dir.File("screen.png"));
    QImage drawn(QString::fromStdString(dir.File("screen.png")));
    rendered = rendered.convertToFormat(QImage::Format_RGB32);
    drawn = drawn.convertToFormat(QImage::Format_RGB32);
    long inked = 0;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x) inked += drawn.pixel(x, y) != qRgb(255, 255, 255);
    if (std::getenv("ZAD_KEEP_DRAW_OUTPUT")) {
      const std::string keep = std::getenv("ZAD_KEEP_DRAW_OUTPUT");
      rendered.save(QString::fromStdString(keep + "/stress-pdf-" + name));
      drawn.save(QString::fromStdString(keep + "/stress-screen-" + name));
    }
    if (symbolCounts[size_t(i)] == 0) {
      // Glyphs are rasterized each by its own way: a page of text is held
      // to the place of its ink.
      const QRect a = Ink(drawn), b = Ink(rendered);
      EXPECT_LE(std::abs(a.left() - b.left()), 2) << "page " << i + 1;
      EXPECT_LE(std::abs(a.right() - b.right()), 2) << "page " << i + 1;
      EXPECT_LE(std::abs(a.top() - b.top()), 2) << "page " << i + 1;
      EXPECT_LE(std::abs(a.bottom() - b.bottom()), 2) << "page " << i + 1;
      continue;
    }
    const long unmatched = Unmatched(drawn, rendered, 40) + Unmatched(rendered, drawn, 40);
    EXPECT_LT(unmatched, inked / 20) << "page " << i + 1 << ": " << unmatched << " of " << inked;
  }
}

}  // namespace
}  // namespace plat
