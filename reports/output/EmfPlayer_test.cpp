#include "reports/output/EmfPlayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <string>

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
