#include "platform/ui/PdfEngine.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPicture>

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "platform/ui/DrawTargets.h"

namespace plat {

// A context over a painter begun elsewhere (PainterContext.cpp).
std::unique_ptr<DrawContext> MakePainterContext(QPainter* painter, int dpiX, int dpiY, Size size);

namespace {

using plat::testing::RunTool;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A picture stored as a report file keeps one: drawn with the painter's
// own calls, both fill rules, curves and a clip of a curved path.
std::string StoredPicture() {
  QPicture picture;
  {
    QPainter p(&picture);
    p.setPen(QPen(QColor(0, 0, 0), 0));
    p.setBrush(QColor(30, 120, 200));
    const QPoint star[] = {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}};
    p.drawPolygon(star, 5, Qt::WindingFill);
    p.translate(50, 0);
    p.drawPolygon(star, 5, Qt::OddEvenFill);
    p.translate(50, 0);
    QPainterPath round;
    round.addEllipse(QRectF(0, 0, 40, 40));
    p.setClipPath(round);
    p.fillRect(QRect(0, 0, 40, 20), QColor(200, 30, 30));
    p.fillRect(QRect(0, 20, 40, 20), QColor(30, 160, 30));
  }
  return std::string(picture.data(), picture.size());
}

// Everything a report page draws, as the program draws it.
void DrawEverything(DrawContext& dc, const Recording& stored) {
  dc.FillRect(Rect{0, 0, 760, 1000}, Rgb(255, 255, 255));
  dc.SetBkMode(BkMode::Transparent);
  // Lines of every pen: each style thin, then wide.
  const PenStyle styles[] = {PenStyle::Solid, PenStyle::Dash, PenStyle::Dot, PenStyle::DashDot, PenStyle::DashDotDot};
  int y = 20;
  for (int width : {0, 1, 3}) {
    for (PenStyle s : styles) {
      dc.SetPen(Pen{s, width, Rgb(10, 20, 200)});
      dc.MoveTo(20, y);
      dc.LineTo(300, y);
      y += 10;
    }
  }
  dc.SetPen(Pen{PenStyle::Solid, 2, Rgb(214, 39, 40)});
  dc.Polyline({{320, 160}, {370, 40}, {420, 120}, {470, 30}, {520, 150}, {600, 60}});
  // Polygons, rectangles and ellipses, solid and hatched, transparent and
  // opaque behind the hatch.
  dc.SetPen(Pen{PenStyle::Solid, 1, Rgb(0, 0, 0)});
  dc.SetBrush(Brush::SolidBrush(Rgb(255, 127, 14)));
  dc.Polygon({{20, 200}, {120, 200}, {40, 280}, {70, 180}, {100, 280}});
  dc.Ellipse(Rect{140, 190, 220, 260});
  const Hatch hatches[] = {Hatch::Horizontal, Hatch::Vertical, Hatch::ForwardDiagonal,
                           Hatch::BackwardDiagonal, Hatch::Cross, Hatch::DiagonalCross};
  int x = 20;
  for (Hatch h : hatches) {
    dc.SetBrush(Brush::HatchedBrush(h, Rgb(44, 160, 44)));
    dc.Rectangle(Rect{x, 300, x + 60, 360});
    x += 70;
  }
  dc.SetBkMode(BkMode::Opaque);
  dc.SetBkColor(Rgb(255, 255, 180));
  dc.SetBrush(Brush::HatchedBrush(Hatch::DiagonalCross, Rgb(120, 0, 120)));
  dc.Rectangle(Rect{450, 300, 530, 360});
  dc.SetBkMode(BkMode::Transparent);
  dc.SetBrush(Brush::NullBrush());
  dc.SetPen(Pen{PenStyle::Solid, 3, Rgb(0, 128, 128)});
  dc.Ellipse(Rect{560, 290, 700, 370});
  // Drawing clipped to a rectangle.
  const int saved = dc.Save();
  dc.IntersectClipRect(Rect{20, 390, 200, 430});
  dc.FillRect(Rect{0, 380, 400, 450}, Rgb(90, 90, 220));
  dc.SetPen(Pen{PenStyle::Solid, 5, Rgb(250, 200, 0)});
  dc.MoveTo(10, 440);
  dc.LineTo(300, 380);
  dc.Restore(saved);
  // Text: plain, bold, underlined, struck out, turned.
  FontSpec f;
  f.height = 16;
  dc.SetFont(f);
  dc.SetTextColor(Rgb(0, 0, 0));
  dc.TextOut(20, 460, u"Relative pressure p/p\u00B0 at 77.3 K, 1.0000 cm\u00B3/g \u03BCm");
  FontSpec bold = f;
  bold.weight = 700;
  dc.SetFont(bold);
  dc.TextOut(20, 490, u"Isotherm Tabular Report");
  FontSpec under = f;
  under.underline = true;
  dc.SetFont(under);
  dc.TextOut(20, 520, u"Underlined heading");
  FontSpec strike = f;
  strike.strikeOut = true;
  dc.SetFont(strike);
  dc.TextOut(300, 520, u"Struck out");
  FontSpec turned = f;
  turned.escapement = 900;
  dc.SetFont(turned);
  dc.TextOut(700, 700, u"Quantity adsorbed");
  dc.SetFont(f);
  dc.SetBkMode(BkMode::Opaque);
  dc.SetBkColor(Rgb(220, 240, 255));
  dc.TextOut(300, 460 + 30, u"On its own background");
  dc.SetBkMode(BkMode::Transparent);
  // An image, stretched.
  QImage img(8, 8, QImage::Format_RGB32);
  for (int i = 0; i < 64; ++i) img.setPixel(i % 8, i / 8, qRgb((i % 8) * 32, (i / 8) * 32, 128));
  QByteArray bmp;
  QBuffer buffer(&bmp);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "BMP");
  const auto* b = reinterpret_cast<const uint8_t*>(bmp.constData());
  uint32_t offset;
  std::memcpy(&offset, b + 10, 4);
  EXPECT_TRUE(dc.StretchDib(Rect{20, 560, 148, 624}, b + 14, offset - 14, b + offset, size_t(bmp.size()) - offset));
  // A stored picture played twice, once stretched.
  EXPECT_TRUE(dc.PlayRecording(stored, Rect{200, 560, 350, 600}));
  EXPECT_TRUE(dc.PlayRecording(stored, Rect{380, 560, 680, 640}));
}

// Pixels of `a` not found within a pixel's distance in `b`: alike are
// pixels each of whose channels are within `tolerance`, and two light
// pixels (the reader smooths the edges of a hatch's cell, so a hatch's
// blank pixels come out a pale shade of its colour).
long Unmatched(const QImage& a, const QImage& b, int tolerance, QImage* marks = nullptr) {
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
          auto light = [](QRgb c) { return qGray(c) > 150; };
          found = (std::abs(qRed(p) - qRed(q)) <= tolerance && std::abs(qGreen(p) - qGreen(q)) <= tolerance &&
                   std::abs(qBlue(p) - qBlue(q)) <= tolerance) ||
                  (light(p) && light(q));
        }
      if (!found) {
        ++n;
        if (marks) marks->setPixel(x, y, qRgb(255, 0, 0));
      }
    }
  return n;
}

TEST(PdfEngine, APageOfEveryDrawingLooksAsOnTheScreenAndReadsBack) {
  plat::testing::TempDir dir;
  Recording stored;
  ASSERT_TRUE(stored.SetData(StoredPicture(), 150, 40));
  Recording page;
  {
    auto dc = page.Begin(760, 1000);
    DrawEverything(*dc, stored);
  }
  ImageBuffer screen(793, 1122);
  {
    auto dc = screen.Begin();
    ASSERT_TRUE(dc->PlayRecording(page, Rect{0, 0, 760, 1000}));
  }
  const std::string path = dir.File("page.pdf");
  {
    PdfDocument pdf(path, 96);
    pdf.SetTitle(u"Every drawing");
    ASSERT_TRUE(pdf.AddRecordedPage(page, Rect{0, 0, 760, 1000}));
    ASSERT_TRUE(pdf.Finish());
  }
  ASSERT_TRUE(IsWholePdfFile(path));
  // The readers take the file without a word of complaint.
  EXPECT_EQ("", RunTool("pdfinfo '" + path + "' 2>&1 >/dev/null"));
  const std::string info = RunTool("pdfinfo '" + path + "' 2>/dev/null");
  EXPECT_NE(std::string::npos, info.find("Title:           Every drawing")) << info;
  EXPECT_NE(std::string::npos, info.find("Creator:         zadoravo")) << info;
  EXPECT_NE(std::string::npos, info.find("Page size:       595 x 842 pts (A4)")) << info;
  EXPECT_NE(std::string::npos, info.find("PDF version:     1.4")) << info;
  EXPECT_NE(std::string::npos, info.find("CreationDate:")) << info;

  const std::string text = RunTool("pdftotext -layout '" + path + "' - 2>&1");
  for (const char* words : {"Relative pressure p/p\u00B0 at 77.3 K, 1.0000 cm\u00B3/g \u03BCm", "Isotherm Tabular Report",
                            "On its own background", "Underlined heading", "Struck out", "Quantity adsorbed"})
    EXPECT_NE(std::string::npos, text.find(words)) << words << "\n" << text;

  // Every font embedded, as a subset, with its text map.
  const std::string fonts = RunTool("pdffonts '" + path + "' 2>&1");
  int rows = 0;
  const std::regex row("\n(\\S+) +CID TrueType +Identity-H +(\\S+) +(\\S+) +(\\S+)");
  for (std::sregex_iterator it(fonts.begin(), fonts.end(), row), end; it != end; ++it, ++rows) {
    EXPECT_TRUE(std::regex_match((*it)[1].str(), std::regex("[A-Z]{6}\\+.+"))) << fonts;
    EXPECT_EQ("yes yes yes", (*it)[2].str() + " " + (*it)[3].str() + " " + (*it)[4].str()) << fonts;
  }
  EXPECT_EQ(2, rows) << fonts;  // the regular face and the bold one

  // Rendered, the page shows what the screen shows. Outside the texts,
  // the pixels that find no like pixel next to them are a few edge pixels
  // of slanted and curved edges (the screen's rasterizer and the reader's
  // step differently along them). Glyphs are rasterized by each its own
  // way (the reader's hinting and smoothing), so texts are held to the
  // place and the size of their ink.
  ASSERT_EQ("", RunTool("pdftoppm -r 96 -aa no -aaVector no -png -singlefile '" + path + "' '" + dir.File("page") +
                        "' 2>&1"));
  QImage rendered(QString::fromStdString(dir.File("page.png")));
  ASSERT_FALSE(rendered.isNull());
  screen.SavePng(dir.File("screen.png"));
  QImage drawn(QString::fromStdString(dir.File("screen.png")));
  rendered = rendered.convertToFormat(QImage::Format_RGB32);
  drawn = drawn.convertToFormat(QImage::Format_RGB32);
  const QRect texts[] = {QRect(0, 455, 690, 90), QRect(690, 540, 40, 170)};
  auto blank = [&](QImage img) {
    QPainter p(&img);
    for (const QRect& r : texts) p.fillRect(r, Qt::white);
    p.end();
    return img;
  };
  const QImage drawnShapes = blank(drawn), renderedShapes = blank(rendered);
  QImage marks = drawnShapes;
  const long unmatched =
      Unmatched(drawnShapes, renderedShapes, 40, &marks) + Unmatched(renderedShapes, drawnShapes, 40, &marks);
  if (const char* keep = std::getenv("ZAD_KEEP_DRAW_OUTPUT")) {
    marks.save(QString::fromStdString(std::string(keep) + "/pdf-unmatched.png"));
    rendered.save(QString::fromStdString(std::string(keep) + "/pdf-rendered.png"));
    drawn.save(QString::fromStdString(std::string(keep) + "/pdf-screen.png"));
    RunTool("cp '" + path + "' '" + std::string(keep) + "/every-drawing.pdf'");
  }
  long inked = 0;
  for (int y = 0; y < drawnShapes.height(); ++y)
    for (int x = 0; x < drawnShapes.width(); ++x) inked += drawnShapes.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_GT(inked, 20000);
  EXPECT_LT(unmatched, inked / 100) << unmatched << " of " << inked;
  // Each text line's ink: its left, right, top and bottom within two pixels.
  auto ink = [](const QImage& img, const QRect& r) {
    QRect box;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (qGray(img.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
  };
  for (const QRect& line : {QRect(0, 458, 690, 24), QRect(0, 488, 290, 24), QRect(290, 488, 400, 24),
                            QRect(0, 518, 290, 24), QRect(290, 518, 400, 24), texts[1]}) {
    const QRect a = ink(drawn, line), b = ink(rendered, line);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_LE(std::abs(a.left() - b.left()), 2) << line.y();
    EXPECT_LE(std::abs(a.right() - b.right()), 2) << line.y();
    EXPECT_LE(std::abs(a.top() - b.top()), 2) << line.y();
    EXPECT_LE(std::abs(a.bottom() - b.bottom()), 2) << line.y();
  }
}

// Text in the faces the reports name, on a page of ours and on a page of
// Qt's own PDF writer drawn through the same context (as the program wrote
// its files before): the words the reader finds, and where.
TEST(PdfEngine, TextStandsWhereQtsOwnWriterPutsIt) {
  plat::testing::TempDir dir;
  Recording page;
  {
    auto dc = page.Begin(760, 1000);
    dc->FillRect(Rect{0, 0, 760, 1000}, Rgb(255, 255, 255));
    dc->SetBkMode(BkMode::Transparent);
    const char16_t* faces[] = {u"Arial", u"DejaVu Serif", u"Courier New", u"Nimbus Sans", u"Tahoma",
                               u"A face that is surely not installed"};
    const char16_t* texts[] = {u"Relative Pressure (P/Po) 0.010000000  1.0132502",
                               u"Quantity Adsorbed (cm\u00B3/g STP)  \u03BCmol/g  77.300 K  \u00B1 0.5 %",
                               u"\u0394H = -12.5 kJ/mol, \u03C3 = 0.162 nm\u00B2  \u2264 5 \u2013 10",
                               u"Tab\tstops and  two  spaces,  trailing ", u"Caf\u00E9 \u00C5ngstr\u00F6m na\u00EFve"};
    int y = 10;
    for (const char16_t* face : faces) {
      for (int weight : {400, 700}) {
        FontSpec f;
        f.face = face;
        f.height = weight == 700 ? 15 : 13;
        f.weight = weight;
        f.italic = face[0] == u'T';
        dc->SetFont(f);
        for (const char16_t* t : texts) {
          dc->TextOut(10, y, t);
          y += 16;
        }
      }
    }
  }
  const std::string ours = dir.File("ours.pdf"), qts = dir.File("qt.pdf");
  {
    PdfDocument pdf(ours, 96);
    ASSERT_TRUE(pdf.AddRecordedPage(page, Rect{0, 0, 760, 1000}));
    ASSERT_TRUE(pdf.Finish());
  }
  {
    QPdfWriter writer(QString::fromStdString(qts));
    writer.setResolution(96);
    writer.setPageSize(QPageSize(QSizeF(8.27, 11.69), QPageSize::Inch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    auto dc = MakePainterContext(&painter, 96, 96, Size{793, 1122});
    ASSERT_TRUE(dc->PlayRecording(page, Rect{0, 0, 760, 1000}));
    dc.reset();
    painter.end();
  }
  if (const char* keep = std::getenv("ZAD_KEEP_DRAW_OUTPUT"))
    RunTool("cp '" + ours + "' '" + qts + "' '" + std::string(keep) + "/'");
  EXPECT_EQ(RunTool("pdftotext -layout '" + qts + "' - 2>&1"), RunTool("pdftotext -layout '" + ours + "' - 2>&1"));
  // Each word's box, to a few hundredths of a point (the widths of the
  // font dictionaries are written to a thousandth of the em).
  const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)<");
  auto words = [&](const std::string& path) {
    std::vector<std::pair<std::string, std::vector<double>>> out;
    const std::string html = RunTool("pdftotext -bbox '" + path + "' - 2>&1");
    for (std::sregex_iterator it(html.begin(), html.end(), word), end; it != end; ++it)
      out.push_back({(*it)[5].str(), {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])}});
    return out;
  };
  const auto a = words(qts), b = words(ours);
  ASSERT_EQ(a.size(), b.size());
  EXPECT_GT(a.size(), 200u);
  for (size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].first, b[i].first) << i;
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(a[i].second[k], b[i].second[k], 0.05) << a[i].first << " " << k;
  }
  // Every font embedded, whatever its outlines were (TrueType or CFF).
  const std::string fonts = RunTool("pdffonts '" + ours + "' 2>&1");
  EXPECT_EQ(std::string::npos, fonts.find(" no ")) << fonts;
  EXPECT_EQ("", RunTool("pdftoppm -r 30 -png -singlefile '" + ours + "' '" + dir.File("small") + "' 2>&1"));
}

// The pages of a document drawn in one thread and in many give the same
// bytes: ids, resource names and fonts do not depend on the order pages
// were finished in.
TEST(PdfEngine, OneThreadAndManyWriteTheSameBytes) {
  plat::testing::TempDir dir;
  Recording stored;
  ASSERT_TRUE(stored.SetData(StoredPicture(), 150, 40));
  std::vector<std::unique_ptr<Recording>> pages;
  for (int i = 0; i < 24; ++i) {
    pages.push_back(std::make_unique<Recording>());
    auto dc = pages.back()->Begin(760, 1000);
    if (i % 3 == 0) {
      DrawEverything(*dc, stored);
    } else {
      FontSpec f;
      f.face = i % 2 ? u"DejaVu Serif" : u"Courier New";
      f.weight = i % 4 ? 400 : 700;
      dc->SetFont(f);
      for (int line = 0; line < 40; ++line)
        dc->TextOut(20, 20 + 20 * line, u"Page " + std::u16string(1, char16_t(u'A' + i)) + u" line " +
                                            std::u16string(1, char16_t(u'a' + line % 26)) + u" 0.0123" +
                                            std::u16string(1, char16_t(u'0' + line % 10)));
    }
  }
  // The creation date is the one thing written that the pages do not make.
  auto read = [](const std::string& path) {
    return std::regex_replace(ReadFile(path), std::regex("\\(D:[0-9]{14}Z\\)"), "(D:00000000000000Z)");
  };
  auto write = [&](const std::string& path) {
    PdfDocument pdf(path, 96);
    pdf.SetTitle(u"Threads");
    for (const auto& r : pages) EXPECT_TRUE(pdf.AddRecordedPage(*r, Rect{0, 0, 760, 1000}));
    EXPECT_TRUE(pdf.Finish());
    return read(path);
  };
  // The same pages converted as they are added, while this thread goes on
  // adding, and taken by two documents: the second finds them all done.
  auto writeSet = [&](const std::string& path) {
    std::vector<std::string> files;
    PdfPageSet set(96);
    for (const auto& r : pages) set.Add(*r, Rect{0, 0, 760, 1000});
    for (const char* suffix : {"", ".again"}) {
      PdfDocument pdf(path + suffix, 96);
      pdf.SetTitle(u"Threads");
      EXPECT_TRUE(pdf.AddPages(set));
      EXPECT_TRUE(pdf.Finish());
      files.push_back(read(path + suffix));
    }
    EXPECT_TRUE(files[0] == files[1]);
    return files[0];
  };
  cpu_set_t all, one;
  ASSERT_EQ(0, sched_getaffinity(0, sizeof all, &all));
  const std::string many = write(dir.File("many.pdf"));
  const std::string manySet = writeSet(dir.File("many-set.pdf"));
  CPU_ZERO(&one);
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &all)) {
      CPU_SET(c, &one);
      break;
    }
  ASSERT_EQ(0, sched_setaffinity(0, sizeof one, &one));
  const std::string single = write(dir.File("one.pdf"));
  const std::string singleSet = writeSet(dir.File("one-set.pdf"));
  ASSERT_EQ(0, sched_setaffinity(0, sizeof all, &all));
  EXPECT_GT(CPU_COUNT(&all), 1) << "one processor: both files were written by one thread";
  ASSERT_FALSE(many.empty());
  EXPECT_TRUE(many == single) << many.size() << " " << single.size();
  EXPECT_TRUE(many == manySet) << many.size() << " " << manySet.size();
  EXPECT_TRUE(many == singleSet) << many.size() << " " << singleSet.size();
  EXPECT_EQ("", RunTool("pdfinfo '" + dir.File("many.pdf") + "' 2>&1 >/dev/null"));
}

// Each thread keeps one compressor for its streams: every stream comes out
// as a fresh compressor makes it, whatever came before it in the thread.
TEST(PdfEngine, StreamsDeflateAsAFreshCompressorDeflatesThem) {
  std::string big;
  for (int i = 0; i < 200000; ++i) big += std::to_string(i * 7919 % 100003) + (i % 3 ? " l\n" : " m\n");
  const std::string inputs[] = {big, "q 1 0 0 1 0 0 cm\n", std::string(), big.substr(1000, 70000), big, "BT ET\n"};
  for (const std::string& in : inputs) {
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    std::string fresh(size, '\0');
    ASSERT_EQ(Z_OK, compress2(reinterpret_cast<Bytef*>(fresh.data()), &size,
                              reinterpret_cast<const Bytef*>(in.data()), static_cast<uLong>(in.size()), 1));
    fresh.resize(size);
    EXPECT_TRUE(pdf::Deflate(in) == fresh) << in.size() << " bytes";
  }
}

// A file that cannot be opened, or that the disk cannot hold, is reported,
// never taken for a written one.
TEST(PdfEngine, AnUnwritablePlaceOrAFullDiskIsAFailure) {
  plat::testing::TempDir dir;
  Recording page;
  {
    auto dc = page.Begin(100, 100);
    dc->TextOut(10, 10, u"Lost");
  }
  {
    PdfDocument pdf(dir.File("no such folder/report.pdf"), 96);
    EXPECT_FALSE(pdf.AddRecordedPage(page, Rect{0, 0, 100, 100}));
    EXPECT_EQ(nullptr, pdf.BeginPage());
    EXPECT_FALSE(pdf.Finish());
  }
  {
    PdfDocument pdf("/dev/full", 96);
    ASSERT_TRUE(pdf.AddRecordedPage(page, Rect{0, 0, 100, 100}));
    EXPECT_FALSE(pdf.Finish());
  }
  {
    PdfDocument pdf("/dev/full", 96);
    DrawContext* dc = pdf.BeginPage();
    ASSERT_NE(nullptr, dc);
    dc->TextOut(10, 10, u"Lost too");
    EXPECT_FALSE(pdf.Finish());
  }
  // A document with no page at all is no file either.
  PdfDocument empty(dir.File("empty.pdf"), 96);
  EXPECT_FALSE(empty.Finish());
}

// Pages converted ahead: a set goes before its recordings with pages still
// queued or under way, a page drawn straight keeps its place before and
// after the set's, and a set of another sheet or a file that cannot be
// opened is refused.
TEST(PdfEngine, PagesConvertedAheadKeepTheirPlaceAndTheirRecordings) {
  plat::testing::TempDir dir;
  auto page = [](const std::u16string& text) {
    auto r = std::make_unique<Recording>();
    auto dc = r->Begin(760, 1000);
    for (int line = 0; line < 45; ++line)
      dc->TextOut(20, 20 + 20 * line, text + u" " + std::u16string(1, char16_t(u'a' + line % 26)));
    for (int i = 0; i < 3000; ++i) dc->FillRect(Rect{20 + i % 700, 950 + i % 40, 22 + i % 700, 952 + i % 40}, Rgb(i % 200, 0, 0));
    return r;
  };
  for (int round = 0; round < 3; ++round) {
    std::vector<std::unique_ptr<Recording>> gone;
    for (int i = 0; i < 40; ++i) gone.push_back(page(u"Dropped"));
    PdfPageSet set(96);
    for (const auto& r : gone) set.Add(*r, Rect{0, 0, 760, 1000});
    // The set waits for what its threads read before the recordings go.
  }

  std::vector<std::unique_ptr<Recording>> pages;
  pages.push_back(page(u"Second"));
  pages.push_back(page(u"Third"));
  PdfPageSet set(96);
  for (const auto& r : pages) set.Add(*r, Rect{0, 0, 760, 1000});
  EXPECT_EQ(2u, set.Count());
  {
    PdfDocument pdf(dir.File("mixed.pdf"), 96);
    DrawContext* dc = pdf.BeginPage();
    ASSERT_NE(nullptr, dc);
    dc->TextOut(20, 20, u"First");
    ASSERT_TRUE(pdf.AddPages(set));
    dc->TextOut(20, 20, u"Fourth");
    EXPECT_TRUE(pdf.Finish());
  }
  const std::string text = RunTool("pdftotext '" + dir.File("mixed.pdf") + "' - 2>&1");
  std::vector<std::string> pageTexts;
  for (size_t from = 0, ff; (ff = text.find('\f', from)) != std::string::npos; from = ff + 1)
    pageTexts.push_back(text.substr(from, ff - from));
  ASSERT_EQ(4u, pageTexts.size()) << text;
  const char* const words[] = {"First", "Second", "Third", "Fourth"};
  for (size_t i = 0; i < 4; ++i) EXPECT_NE(std::string::npos, pageTexts[i].find(words[i])) << i << ": " << pageTexts[i];

  PdfDocument other(dir.File("other.pdf"), 150);
  EXPECT_FALSE(other.AddPages(set));
  PdfDocument nowhere(dir.File("no such folder/report.pdf"), 96);
  EXPECT_FALSE(nowhere.AddPages(set));
  EXPECT_FALSE(nowhere.Finish());
}

}  // namespace
}  // namespace plat
