#include "reports/output/EmfPlayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/DrawTargets.h"
#include "reports/output/ImageCache.h"

namespace {

// Little-endian writer of the records of a hand-made metafile.
struct SBytes {
  std::string b;
  SBytes& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return *this;
  }
  SBytes& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  SBytes& F32(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return U32(u);
  }
  SBytes& U16(uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
    return *this;
  }
};

// A 100 x 50 picture: a red rectangle over the left half (no outline) and a
// blue one-pixel bitmap stretched over the top right quarter.
std::string Picture(bool damagedBitmap = false) {
  SBytes h;
  h.U32(1).U32(88);                       // header record, 88 bytes
  h.I32(0).I32(0).I32(99).I32(49);        // bounds, device pixels
  h.I32(0).I32(0).I32(2645).I32(1322);    // frame, 0.01 mm (100 x 50 at 96 per inch)
  h.U32(0x464D4520);                      // " EMF"
  h.U32(0x10000).U32(0).U32(6).U16(3).U16(0);  // version, bytes (not read), records, handles
  h.U32(0).U32(0).U32(0);                 // description, palette
  h.I32(0).I32(0).I32(0).I32(0);          // reference device: none given
  SBytes r;
  r.U32(39).U32(24).U32(1).U32(0).U32(0x0000FF).U32(0);  // a solid red brush as object 1
  r.U32(37).U32(12).U32(1);                               // selected
  r.U32(37).U32(12).U32(0x80000008);                      // the stock null pen
  r.U32(43).U32(24).I32(0).I32(0).I32(50).I32(50);        // rectangle
  // The bitmap: 80 bytes of record, its 40-byte info, 4 bytes of bits.
  r.U32(81).U32(damagedBitmap ? 4000 : 124).I32(50).I32(0).I32(99).I32(24);
  r.I32(50).I32(0).I32(0).I32(0).I32(1).I32(1);
  r.U32(80).U32(40).U32(120).U32(4).U32(0).U32(0x00CC0020).I32(50).I32(25);
  r.U32(40).I32(1).I32(1).U16(1).U16(24).U32(0).U32(4).I32(0).I32(0).U32(0).U32(0);
  r.U32(0x000000FF);  // blue, green, red, padding
  r.U32(14).U32(20).U32(0).U32(16).U32(20);  // end
  return h.b + r.b;
}

// The header of a 100 x 50 picture drawn one to one.
std::string Header() {
  SBytes h;
  h.U32(1).U32(88);
  h.I32(0).I32(0).I32(99).I32(49);
  h.I32(0).I32(0).I32(2645).I32(1322);
  h.U32(0x464D4520);
  h.U32(0x10000).U32(0).U32(20).U16(4).U16(0);
  h.U32(0).U32(0).U32(0);
  h.I32(0).I32(0).I32(0).I32(0);
  return h.b;
}

// What office and drawing programs write for a logo: a filled outline with
// a curve under a world transform inside a saved state, a wide geometric
// pen, a pattern block transfer, a clip rectangle, and a record this player
// does not know.
std::string LogoPicture() {
  SBytes r;
  r.U32(37).U32(12).U32(0x80000008);                                   // null pen
  r.U32(33).U32(8);                                                    // save
  r.U32(35).U32(32).F32(1).F32(0).F32(0).F32(1).F32(50).F32(0);        // world: 50 to the right
  r.U32(39).U32(24).U32(1).U32(0).U32(0x00FF00).U32(0);                // green brush, object 1
  r.U32(37).U32(12).U32(1);
  r.U32(59).U32(8);                                                    // begin path
  r.U32(27).U32(16).I32(0).I32(0);                                     // move to
  r.U32(54).U32(16).I32(20).I32(0);                                    // line to
  r.U32(88).U32(40).I32(0).I32(0).I32(0).I32(0).U32(3).U16(25).U16(5).U16(25).U16(15).U16(20).U16(20);
  r.U32(54).U32(16).I32(0).I32(20);
  r.U32(61).U32(8);                                                    // close figure
  r.U32(60).U32(8);                                                    // end path
  r.U32(62).U32(24).I32(0).I32(0).I32(0).I32(0);                       // fill path
  r.U32(34).U32(12).I32(-1);                                           // restore: no transform
  r.U32(39).U32(24).U32(2).U32(0).U32(0xFF0000).U32(0);                // blue brush, object 2
  r.U32(37).U32(12).U32(2);
  r.U32(43).U32(24).I32(0).I32(0).I32(10).I32(10);                     // rectangle
  // A geometric red pen 4 wide, and a line with it.
  r.U32(95).U32(52).U32(3).U32(0).U32(0).U32(0).U32(0).U32(0x00010000).U32(4).U32(0).U32(0x0000FF).U32(0).U32(0);
  r.U32(37).U32(12).U32(3);
  r.U32(87).U32(36).I32(0).I32(0).I32(0).I32(0).U32(2).U16(0).U16(30).U16(40).U16(30);
  r.U32(37).U32(12).U32(0x80000008);
  // A block transfer without a source: black over (80, 0) - (90, 10).
  r.U32(76).U32(100).I32(0).I32(0).I32(0).I32(0).I32(80).I32(0).I32(10).I32(10).U32(0x00000042).I32(0).I32(0);
  for (int i = 0; i < 6; ++i) r.F32(i == 0 || i == 3 ? 1.0f : 0.0f);
  r.U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
  r.U32(200).U32(8);                                                   // not drawn here
  r.U32(30).U32(24).I32(0).I32(40).I32(100).I32(50);                   // clip to the lowest band
  r.U32(43).U32(24).I32(0).I32(35).I32(100).I32(50);
  r.U32(14).U32(20).U32(0).U32(16).U32(20);
  return Header() + r.b;
}

}  // namespace

TEST(EmfPlayer, HeaderSizeAndRecordsDrawn) {
  const std::string emf = Picture();
  ASSERT_TRUE(NEmf::IsEnhancedMetafile(emf));
  EXPECT_FALSE(NEmf::IsEnhancedMetafile(emf.substr(0, 40)));
  const plat::Size size = NEmf::PictureSize(emf);
  EXPECT_EQ(size.cx, 100);
  EXPECT_EQ(size.cy, 50);
  plat::ImageBuffer image(200, 100);
  image.Fill(plat::Rgb(255, 255, 255));
  {
    auto dc = image.Begin();
    ASSERT_TRUE(NEmf::Play(emf, *dc, plat::Rect{0, 0, 200, 100}));
  }
  // Stretched to twice its size.
  EXPECT_EQ(image.GetPixel(20, 50), plat::Rgb(255, 0, 0));
  EXPECT_EQ(image.GetPixel(150, 20), plat::Rgb(0, 0, 255));
  EXPECT_EQ(image.GetPixel(150, 80), plat::Rgb(255, 255, 255));
}

// A metafile chosen as a header picture is drawn from the shared cache; one
// whose record runs past its end keeps what came before that record.
TEST(EmfPlayer, AHeaderPictureOfThisKindIsDrawn) {
  plat::testing::TempDir dir;
  CReportImageFileCache& cache = GetReportImageFileCache();
  for (bool damaged : {false, true}) {
    SCOPED_TRACE(damaged);
    const std::string file = dir.File(damaged ? "broken.EMF" : "logo.EMF");
    std::ofstream(file, std::ios::binary) << Picture(damaged);
    const CStr path = CStr::FromUtf8(file);
    cache.AcquireMetafile(path);
    const CReportImageFileCache::SEntry* e = cache.Find(path);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->loaded);
    plat::ImageBuffer page(100, 50);
    page.Fill(plat::Rgb(0, 0, 0));
    {
      auto dc = page.Begin();
      ASSERT_TRUE(cache.Draw(path, *dc, plat::Rect{0, 0, 100, 50}));
    }
    EXPECT_EQ(page.GetPixel(10, 25), plat::Rgb(255, 0, 0));
    EXPECT_EQ(page.GetPixel(75, 10), damaged ? plat::Rgb(255, 255, 255) : plat::Rgb(0, 0, 255));
    EXPECT_EQ(page.GetPixel(75, 40), plat::Rgb(255, 255, 255));
    cache.ReleaseMetafile(path);
  }
}

TEST(EmfPlayer, PathsCurvesTransformsPensTransfersAndClipping) {
  const std::string emf = LogoPicture();
  plat::ImageBuffer image(100, 50);
  image.Fill(plat::Rgb(255, 255, 255));
  NEmf::SPlayStats stats;
  {
    auto dc = image.Begin();
    ASSERT_TRUE(NEmf::Play(emf, *dc, plat::Rect{0, 0, 100, 50}, &stats));
  }
  const plat::Color white = plat::Rgb(255, 255, 255), green = plat::Rgb(0, 255, 0), blue = plat::Rgb(0, 0, 255),
                    red = plat::Rgb(255, 0, 0), black = plat::Rgb(0, 0, 0);
  const struct {
    int x, y;
    plat::Color c;
    const char* what;
  } cases[] = {
      {60, 10, green, "the filled path, moved by the world transform"},
      {72, 10, green, "the curve bulges past the straight edge"},
      {15, 10, white, "nothing where the path was before the transform"},
      {5, 5, blue, "after the restore the rectangle is not moved"},
      {20, 31, red, "a geometric pen is as wide as it says"},
      {20, 34, white, "and no wider"},
      {85, 5, black, "a block transfer without a source fills its rectangle"},
      {5, 45, blue, "inside the clip"},
      {5, 37, white, "outside the clip"},
  };
  for (const auto& c : cases) EXPECT_EQ(image.GetPixel(c.x, c.y), c.c) << c.what << " at " << c.x << ", " << c.y;
  EXPECT_EQ(stats.unknown, 1);
}

// A metafile logo is drawn from its records at the resolution of the page it
// goes on: drawn eight times its size, its curved edge moves in steps of a
// pixel, not in the eight-pixel steps of its picture stretched.
TEST(EmfPlayer, AMetafileLogoIsDrawnAtTheOutputsResolution) {
  plat::testing::TempDir dir;
  CReportImageFileCache& cache = GetReportImageFileCache();
  const std::string file = dir.File("curve.EMF");
  std::ofstream(file, std::ios::binary) << LogoPicture();
  const CStr path = CStr::FromUtf8(file);
  cache.AcquireMetafile(path);
  plat::ImageBuffer page(800, 400);
  page.Fill(plat::Rgb(255, 255, 255));
  {
    auto dc = page.Begin();
    ASSERT_TRUE(cache.Draw(path, *dc, plat::Rect{0, 0, 800, 400}));
  }
  cache.ReleaseMetafile(path);
  // The right edge of the green outline, row by row.
  std::set<int> edges;
  for (int y = 8; y < 152; ++y) {
    int right = -1;
    for (int x = 400; x < 800; ++x)
      if (page.GetPixel(x, y) == plat::Rgb(0, 255, 0)) right = x;
    if (right >= 0) edges.insert(right);
  }
  EXPECT_GT(edges.size(), 8u) << "the curve was stretched from a bitmap of its own size";
}

// Rounded rectangles, pies, chords, arcs, 32-bit poly-polygons and 8-bit text
// are drawn, none of them an unknown record.
TEST(EmfPlayer, RoundedShapesArcsPolyPolygonsAndEightBitText) {
  SBytes r;
  r.U32(39).U32(24).U32(1).U32(0).U32(0x0000FF).U32(0);                      // red brush
  r.U32(37).U32(12).U32(1);
  r.U32(37).U32(12).U32(0x80000008);                                         // null pen
  r.U32(44).U32(32).I32(0).I32(0).I32(40).I32(20).I32(10).I32(10);           // rounded rectangle
  // A pie: the quarter of the circle in (50, 0)-(90, 40) from east to north.
  r.U32(47).U32(40).I32(50).I32(0).I32(90).I32(40).I32(90).I32(20).I32(70).I32(0);
  // Two triangles in one 32-bit poly-polygon.
  r.U32(8).U32(32 + 8 + 6 * 8).I32(0).I32(0).I32(0).I32(0).U32(2).U32(6).U32(3).U32(3);
  for (int v : {0, 30, 10, 30, 0, 45, 20, 30, 30, 30, 20, 45}) r.I32(v);
  // Eight-bit text.
  r.U32(83).U32(76 + 4).I32(0).I32(0).I32(0).I32(0).U32(1).F32(1).F32(1);
  r.I32(60).I32(42).U32(2).U32(76).U32(0).I32(0).I32(0).I32(0).I32(0).U32(0);
  r.U32(0x00004B4F);  // "OK"
  r.U32(14).U32(20).U32(0).U32(16).U32(20);
  const std::string emf = Header() + r.b;
  plat::ImageBuffer image(100, 50);
  image.Fill(plat::Rgb(255, 255, 255));
  NEmf::SPlayStats stats;
  {
    auto dc = image.Begin();
    ASSERT_TRUE(NEmf::Play(emf, *dc, plat::Rect{0, 0, 100, 50}, &stats));
  }
  EXPECT_EQ(stats.unknown, 0);
  const plat::Color red = plat::Rgb(255, 0, 0), white = plat::Rgb(255, 255, 255);
  EXPECT_EQ(image.GetPixel(20, 10), red) << "inside the rounded rectangle";
  EXPECT_EQ(image.GetPixel(0, 0), white) << "a rounded corner";
  EXPECT_EQ(image.GetPixel(80, 12), red) << "inside the pie";
  EXPECT_EQ(image.GetPixel(60, 30), white) << "the rest of the circle";
  EXPECT_EQ(image.GetPixel(5, 34), red) << "the first triangle";
  EXPECT_EQ(image.GetPixel(25, 34), red) << "the second triangle";
  EXPECT_EQ(image.GetPixel(15, 40), white) << "between them";
}

#include <cstdlib>
#include <iterator>


namespace {

// The records of a picture drawn one to one into 100 x 50, then its end.
std::string Drawn(const SBytes& records) {
  SBytes end;
  end.U32(14).U32(20).U32(0).U32(16).U32(20);
  return Header() + records.b + end.b;
}

SBytes& RedBrushNoPen(SBytes& r) {
  r.U32(39).U32(24).U32(1).U32(0).U32(0x0000FF).U32(0);
  r.U32(37).U32(12).U32(1);
  r.U32(37).U32(12).U32(0x80000008);
  return r;
}

SBytes& FillAll(SBytes& r) {
  r.U32(43).U32(24).I32(0).I32(0).I32(100).I32(50);
  return r;
}

// A region of rectangles for the clip, in the given mode (1 and, 2 or,
// 3 either, 4 without, 5 itself).
SBytes& ClipRegion(SBytes& r, uint32_t mode, const std::vector<plat::Rect>& rects) {
  const uint32_t data = 32 + 16 * static_cast<uint32_t>(rects.size());
  r.U32(75).U32(16 + data).U32(data).U32(mode);
  r.U32(32).U32(1).U32(static_cast<uint32_t>(rects.size())).U32(16 * static_cast<uint32_t>(rects.size()));
  r.I32(0).I32(0).I32(100).I32(50);
  for (const plat::Rect& q : rects) r.I32(q.left).I32(q.top).I32(q.right).I32(q.bottom);
  return r;
}

// The picture played into a bitmap of its own size on white.
std::unique_ptr<plat::ImageBuffer> Played(const std::string& emf, NEmf::SPlayStats* stats = nullptr) {
  auto image = std::make_unique<plat::ImageBuffer>(100, 50);
  image->Fill(plat::Rgb(255, 255, 255));
  {
    auto dc = image->Begin();
    EXPECT_TRUE(NEmf::Play(emf, *dc, plat::Rect{0, 0, 100, 50}, stats));
  }
  return image;
}

// The picture played into a page of a PDF at (0, 0) one to one, and that
// page read back at 96 pixels per inch: its pixel at x, y (empty without
// the renderer).
struct SPdfPicture {
  std::string ppm;
  int width = 0, height = 0;
  size_t data = 0;
  plat::Color At(int x, int y) const {
    const size_t at = data + (static_cast<size_t>(y) * width + x) * 3;
    return plat::Rgb(static_cast<uint8_t>(ppm[at]), static_cast<uint8_t>(ppm[at + 1]), static_cast<uint8_t>(ppm[at + 2]));
  }
};
bool PlayedInPdf(const std::string& emf, SPdfPicture& out) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) return false;
  plat::testing::TempDir dir;
  const std::string path = dir.File("picture.pdf");
  {
    plat::PdfDocument pdf(path, 96);
    plat::DrawContext* dc = pdf.BeginPage();
    if (!dc) return false;
    NEmf::Play(emf, *dc, plat::Rect{0, 0, 100, 50});
    if (!pdf.Finish()) return false;
  }
  const std::string command =
      "pdftoppm -r 96 -aa no -aaVector no -singlefile '" + path + "' '" + dir.File("page") + "' 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  std::ifstream in(dir.File("page.ppm"), std::ios::binary);
  out.ppm.assign(std::istreambuf_iterator<char>(in), {});
  int maxValue = 0, consumed = 0;
  if (std::sscanf(out.ppm.c_str(), "P6 %d %d %d%n", &out.width, &out.height, &maxValue, &consumed) != 3) return false;
  out.data = static_cast<size_t>(consumed) + 1;
  return out.width >= 100 && out.height >= 50 && out.ppm.size() >= out.data + 3ull * out.width * out.height;
}

bool Near(plat::Color a, plat::Color b, int tolerance = 3) {
  return std::abs(plat::RedOf(a) - plat::RedOf(b)) <= tolerance &&
         std::abs(plat::GreenOf(a) - plat::GreenOf(b)) <= tolerance &&
         std::abs(plat::BlueOf(a) - plat::BlueOf(b)) <= tolerance;
}

std::string Hex(plat::Color c) {
  char s[16];
  std::snprintf(s, sizeof s, "#%02x%02x%02x", plat::RedOf(c), plat::GreenOf(c), plat::BlueOf(c));
  return s;
}

struct SProbe {
  int x, y;
  plat::Color c;
  const char* what;
};

// Every probe in the bitmap and, where the renderer is installed, in the
// PDF page.
void ExpectDrawn(const std::string& emf, const std::vector<SProbe>& probes, int tolerance = 3) {
  NEmf::SPlayStats stats;
  const std::unique_ptr<plat::ImageBuffer> played = Played(emf, &stats);
  const plat::ImageBuffer& image = *played;
  EXPECT_EQ(stats.unknown, 0);
  EXPECT_EQ(stats.approximated, 0);
  for (const SProbe& p : probes)
    EXPECT_TRUE(Near(image.GetPixel(p.x, p.y), p.c, tolerance))
        << p.what << " at " << p.x << ", " << p.y << ": " << Hex(image.GetPixel(p.x, p.y));
  SPdfPicture pdf;
  if (!PlayedInPdf(emf, pdf)) return;
  for (const SProbe& p : probes)
    EXPECT_TRUE(Near(pdf.At(p.x, p.y), p.c, tolerance + 2))
        << "PDF: " << p.what << " at " << p.x << ", " << p.y << ": " << Hex(pdf.At(p.x, p.y));
}

const plat::Color kWhite = plat::Rgb(255, 255, 255), kRed = plat::Rgb(255, 0, 0), kBlue = plat::Rgb(0, 0, 255);

}  // namespace

// A clip with holes and of several rectangles: a rectangle left out of it,
// and regions put in its place, intersected with it, added to it, taken out
// of it and combined either-or.
TEST(EmfPlayer, ClipsOfSeveralRectanglesAndHoles) {
  {
    SBytes r;
    RedBrushNoPen(r);
    r.U32(29).U32(24).I32(20).I32(10).I32(40).I32(30);  // leave out (20, 10) - (40, 30)
    FillAll(r);
    ExpectDrawn(Drawn(r), {{10, 10, kRed, "beside the hole"},
                           {30, 20, kWhite, "in the hole"},
                           {45, 20, kRed, "right of the hole"},
                           {30, 35, kRed, "below the hole"}});
  }
  {
    SBytes r;
    RedBrushNoPen(r);
    ClipRegion(r, 5, {{0, 0, 20, 20}, {60, 30, 80, 50}});
    FillAll(r);
    ExpectDrawn(Drawn(r), {{10, 10, kRed, "first rectangle of the region"},
                           {70, 40, kRed, "second rectangle"},
                           {40, 20, kWhite, "between them, inside their bounds"}});
  }
  {
    SBytes r;
    RedBrushNoPen(r);
    ClipRegion(r, 5, {{0, 0, 50, 50}});
    ClipRegion(r, 2, {{70, 0, 90, 20}});   // or
    ClipRegion(r, 4, {{10, 10, 20, 20}});  // without
    ClipRegion(r, 3, {{40, 30, 80, 50}});  // either-or
    FillAll(r);
    ExpectDrawn(Drawn(r), {{5, 5, kRed, "the first region"},
                           {80, 10, kRed, "the region added"},
                           {60, 10, kWhite, "between the two"},
                           {15, 15, kWhite, "the region taken out"},
                           {45, 40, kWhite, "in both: left out by either-or"},
                           {70, 40, kRed, "in the last only"}});
  }
  {
    // A region back to none, then one intersected with the clip.
    SBytes r;
    RedBrushNoPen(r);
    ClipRegion(r, 5, {{0, 0, 10, 10}});
    r.U32(75).U32(16).U32(0).U32(5);
    ClipRegion(r, 1, {{50, 0, 100, 50}});
    FillAll(r);
    ExpectDrawn(Drawn(r), {{30, 20, kWhite, "left of the intersected region"}, {70, 20, kRed, "inside it"}});
  }
}

// A bitmap laid over with its own alpha and with a constant one.
TEST(EmfPlayer, AlphaBlendedBitmaps) {
  auto blend = [](SBytes& r, int x, uint8_t constant, bool perPixel, uint32_t pixel0, uint32_t pixel1) {
    r.U32(114).U32(108 + 40 + 8).I32(0).I32(0).I32(0).I32(0);
    r.I32(x).I32(0).I32(40).I32(50);                                  // destination
    r.U32(static_cast<uint32_t>(constant) << 16 | (perPixel ? 1u : 0u) << 24);
    r.I32(0).I32(0);                                                   // source origin
    for (int i = 0; i < 6; ++i) r.F32(i == 0 || i == 3 ? 1.0f : 0.0f);
    r.U32(0).U32(0).U32(108).U32(40).U32(148).U32(8).I32(2).I32(1);    // bitmap at 108, bits at 148, 2 x 1
    r.U32(40).I32(2).I32(1).U16(1).U16(32).U32(0).U32(8).I32(0).I32(0).U32(0).U32(0);
    r.U32(pixel0).U32(pixel1);
  };
  SBytes r;
  // Premultiplied: half-covering red, then opaque blue.
  blend(r, 0, 255, true, 0x80800000, 0xFF0000FF);
  // An opaque green bitmap at half strength.
  blend(r, 50, 128, false, 0xFF00FF00, 0xFF00FF00);
  ExpectDrawn(Drawn(r), {{10, 25, plat::Rgb(255, 127, 127), "half red over white"},
                         {30, 25, kBlue, "opaque blue"},
                         {60, 25, plat::Rgb(127, 255, 127), "green at half strength"},
                         {95, 25, kWhite, "nothing beyond"}});
}

// Rectangles shaded across and down and a triangle shaded from its corners.
TEST(EmfPlayer, GradientFills) {
  auto vertex = [](SBytes& r, int x, int y, uint16_t red, uint16_t green, uint16_t blue) {
    r.I32(x).I32(y).U16(red).U16(green).U16(blue).U16(0);
  };
  SBytes r;
  // Across: black at x 0 to white at x 40, over y 0 - 20.
  r.U32(118).U32(36 + 32 + 8).I32(0).I32(0).I32(0).I32(0).U32(2).U32(1).U32(0);
  vertex(r, 0, 0, 0, 0, 0);
  vertex(r, 40, 20, 0xFF00, 0xFF00, 0xFF00);
  r.U32(0).U32(1);
  // Down: red at y 25 to blue at y 50, over x 0 - 40.
  r.U32(118).U32(36 + 32 + 8).I32(0).I32(0).I32(0).I32(0).U32(2).U32(1).U32(1);
  vertex(r, 0, 25, 0xFF00, 0, 0);
  vertex(r, 40, 50, 0, 0, 0xFF00);
  r.U32(0).U32(1);
  // A triangle: red, green and blue corners.
  r.U32(118).U32(36 + 48 + 12).I32(0).I32(0).I32(0).I32(0).U32(3).U32(1).U32(2);
  vertex(r, 50, 0, 0xFF00, 0, 0);
  vertex(r, 100, 0, 0, 0xFF00, 0);
  vertex(r, 50, 50, 0, 0, 0xFF00);
  r.U32(0).U32(1).U32(2);
  ExpectDrawn(Drawn(r),
              {{10, 10, plat::Rgb(67, 67, 67), "a quarter across"},
               {30, 10, plat::Rgb(195, 195, 195), "three quarters across"},
               {20, 27, plat::Rgb(230, 0, 26), "the top of the downward one"},
               {20, 47, plat::Rgb(26, 0, 230), "its foot"},
               {52, 2, plat::Rgb(230, 13, 13), "near the red corner"},
               {95, 2, plat::Rgb(10, 232, 13), "near the green corner"},
               {52, 45, plat::Rgb(10, 13, 232), "near the blue corner"},
               {95, 45, kWhite, "outside the triangle"}},
              6);
}

// Shapes filled with a bitmap pattern, in its colours or, for a monochrome
// one, in the text and background colours, its copies lined up with the
// device's origin; the outline keeps the pen. The patterns' squares are 4
// pixels wide, so that the PDF's rendering hits them too.
TEST(EmfPlayer, PatternBrushes) {
  SBytes r;
  // 8 x 8: red squares top left and bottom right, blue ones in the other
  // corners (the bottom row first, three bytes blue, green, red a pixel).
  r.U32(94).U32(32 + 40 + 192).U32(1).U32(0).U32(32).U32(40).U32(72).U32(192);
  r.U32(40).I32(8).I32(8).U16(1).U16(24).U32(0).U32(192).I32(0).I32(0).U32(0).U32(0);
  for (int row = 0; row < 8; ++row) {
    const bool bottom = row < 4;  // stored bottom-up
    for (int x = 0; x < 8; ++x) {
      const bool red = (x < 4) != bottom;
      r.b.append(red ? std::string("\x00\x00\xFF", 3) : std::string("\xFF\x00\x00", 3));
    }
  }
  r.U32(37).U32(12).U32(1);
  r.U32(37).U32(12).U32(0x80000008);                               // no pen
  r.U32(43).U32(24).I32(0).I32(0).I32(40).I32(20);                 // rectangle
  r.U32(42).U32(24).I32(0).I32(24).I32(40).I32(50);                // ellipse
  // A monochrome 8 x 8 brush: colour 0 in the text colour, 1 in the
  // background's; the top half 0 on the left, the bottom half 1 on the left.
  r.U32(24).U32(12).U32(0x00FF00);                                 // text green
  r.U32(25).U32(12).U32(0x000000);                                 // background black
  r.U32(93).U32(32 + 48 + 32).U32(2).U32(0).U32(32).U32(48).U32(80).U32(32);
  r.U32(40).I32(8).I32(8).U16(1).U16(1).U32(0).U32(32).I32(0).I32(0).U32(2).U32(0);
  r.U32(0x000000).U32(0xFFFFFF);
  for (int row = 0; row < 8; ++row) r.U32(row < 4 ? 0xF0 : 0x0F);  // rows padded to four bytes
  r.U32(37).U32(12).U32(2);
  r.U32(43).U32(24).I32(60).I32(0).I32(100).I32(50);
  const plat::Color green = plat::Rgb(0, 255, 0), black = plat::Rgb(0, 0, 0);
  ExpectDrawn(Drawn(r), {{2, 2, kRed, "the pattern's top left"},
                         {6, 2, kBlue, "its top right"},
                         {2, 6, kBlue, "its bottom left"},
                         {6, 6, kRed, "its bottom right"},
                         {10, 10, kRed, "the next copy"},
                         {21, 37, kRed, "inside the ellipse"},
                         {18, 37, kBlue, "inside the ellipse, to the left"},
                         {1, 25, kWhite, "the ellipse's corner stays"},
                         {66, 1, green, "monochrome 0: the text colour"},
                         {70, 1, black, "monochrome 1: the background colour"},
                         {66, 5, black, "monochrome 1 below"},
                         {70, 5, green, "monochrome 0 below"}},
              0);
}

// The default logo shipped beside the program is a metafile of the shipped
// bitmap: it plays with no record left out, at the bitmap's size, and draws
// the bitmap's pixels where the header puts it.
TEST(EmfPlayer, TheShippedLogoMetafileDrawsTheShippedBitmap) {
  const std::string emfFile = plat::ProgramDir() + "/vqxlogo.emf", bmpFile = plat::ProgramDir() + "/vqxlogo.bmp";
  std::ifstream in(emfFile, std::ios::binary);
  const std::string emf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(NEmf::IsEnhancedMetafile(emf)) << emfFile;
  const plat::Size size = NEmf::PictureSize(emf);
  EXPECT_EQ(size.cx, 200);
  EXPECT_EQ(size.cy, 25);
  NEmf::SPlayStats stats;
  plat::ImageBuffer played(size.cx, size.cy);
  {
    auto dc = played.Begin();
    ASSERT_TRUE(NEmf::Play(emf, *dc, plat::Rect{0, 0, size.cx, size.cy}, &stats));
  }
  EXPECT_EQ(stats.unknown, 0);
  EXPECT_EQ(stats.records, 3);

  CReportImageFileCache& cache = GetReportImageFileCache();
  auto draw = [&cache](const std::string& file, plat::ImageBuffer& page) {
    const CStr path = CStr::FromUtf8(file);
    cache.AcquireMetafile(path);
    const CReportImageFileCache::SEntry* e = cache.Find(path);
    const bool drawn = e && e->loaded && [&] {
      auto dc = page.Begin();
      return cache.Draw(path, *dc, plat::Rect{0, 0, page.Width(), page.Height()});
    }();
    cache.ReleaseMetafile(path);
    return drawn;
  };
  plat::ImageBuffer fromEmf(size.cx, size.cy), fromBmp(size.cx, size.cy);
  fromEmf.Fill(plat::Rgb(0, 0, 0));
  fromBmp.Fill(plat::Rgb(0, 0, 0));
  ASSERT_TRUE(draw(emfFile, fromEmf));
  ASSERT_TRUE(draw(bmpFile, fromBmp));
  EXPECT_EQ(fromEmf.CountDifferences(fromBmp), 0);
  EXPECT_EQ(played.CountDifferences(fromBmp), 0);
  int coloured = 0;
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x)
      if (fromBmp.GetPixel(x, y) != plat::Rgb(255, 255, 255)) ++coloured;
  EXPECT_GT(coloured, 0) << "the logo is not blank";
}
