#include "reports/output/ReportImageItemWin.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/testing/TestSupport.h"
#include "platform/ui/DrawTargets.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportImageData.h"
#include "reports/output/ImageCache.h"

namespace {

struct ImageFixture : ::testing::Test {
  plat::testing::TempDir dir;
  plat::testing::UiHarness ui;
  plat::MainFrame frame;
  void SetUp() override { ASSERT_TRUE(frame.Create(u"i")); }
  void TearDown() override { frame.DestroyWindow(); }

  CStr Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir.File(name), std::ios::binary) << bytes;
    return CStr::FromUtf8(dir.File(name));
  }
  // Draws the window's image into a white 100 x 100 picture.
  static std::unique_ptr<plat::ImageBuffer> Drawn(CReportImageWin& w) {
    auto img = std::make_unique<plat::ImageBuffer>(100, 100);
    auto dc = img->Begin();
    w.DrawImage(*dc, 0, 0, 100, 100);
    return img;
  }
  static bool AllWhite(const plat::ImageBuffer& img) {
    for (int y = 0; y < img.Height(); y += 7)
      for (int x = 0; x < img.Width(); x += 7)
        if (img.GetPixel(x, y) != plat::Rgb(255, 255, 255)) return false;
    return true;
  }
};

}  // namespace

TEST_F(ImageFixture, AnUnreadableOrDamagedImageDrawsNothing) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"garbage.emf", std::string("not a picture at all, just bytes")},
      {"short.bmp", std::string("BM\x40\x00\x00\x00", 6) + std::string(20, '\0')},
      {"empty.png", std::string()},
  };
  for (const Case& c : cases) {
    CReportImageData item;
    item.LoadFile(Write(c.name, c.bytes));
    item.SetRect(CRect4{0, 0, 99, 99}, false);
    CReportImageWin w;
    ASSERT_TRUE(w.CreateItemWindow(&item, frame));
    EXPECT_TRUE(AllWhite(*Drawn(w))) << c.name;
  }
  // A missing file too.
  CReportImageData gone;
  gone.LoadFile(CStr::FromUtf8(dir.File("missing.png")));
  CReportImageWin w;
  ASSERT_TRUE(w.CreateItemWindow(&gone, frame));
  EXPECT_TRUE(AllWhite(*Drawn(w)));
}

TEST_F(ImageFixture, ABitmapIsStretchedToTheItemAndPicturesAreSharedByPath) {
  plat::ImageBuffer wide(200, 100);
  wide.Fill(plat::Rgb(200, 0, 0));
  ASSERT_TRUE(wide.SaveBmp(dir.File("wide.bmp")));
  CReportImageData bmp;
  ASSERT_TRUE(bmp.LoadFile(CStr::FromUtf8(dir.File("wide.bmp"))));
  CReportImageWin square;
  ASSERT_TRUE(square.CreateItemWindow(&bmp, frame));
  auto img = Drawn(square);
  // The whole square, corners included: the aspect ratio is not kept.
  EXPECT_EQ(img->GetPixel(1, 1), plat::Rgb(200, 0, 0));
  EXPECT_EQ(img->GetPixel(98, 98), plat::Rgb(200, 0, 0));

  // A picture in another format comes from the shared cache.
  plat::ImageBuffer green(40, 40);
  green.Fill(plat::Rgb(0, 160, 0));
  ASSERT_TRUE(green.SavePng(dir.File("green.png")));
  const CStr path = CStr::FromUtf8(dir.File("green.png"));
  CReportImageFileCache& cache = GetReportImageFileCache();
  CReportImageData p1, p2;
  p1.LoadFile(path);
  p2.LoadFile(path);
  ASSERT_TRUE(p1.IsMetafile());
  auto w1 = std::make_unique<CReportImageWin>();
  auto w2 = std::make_unique<CReportImageWin>();
  ASSERT_TRUE(w1->CreateItemWindow(&p1, frame));
  ASSERT_TRUE(w2->CreateItemWindow(&p2, frame));
  EXPECT_EQ(Drawn(*w1)->GetPixel(50, 50), plat::Rgb(0, 160, 0));
  Drawn(*w2);
  ASSERT_NE(cache.Find(path), nullptr);
  EXPECT_EQ(cache.Find(path)->count, 2);
  w1.reset();
  ASSERT_NE(cache.Find(path), nullptr);
  EXPECT_EQ(cache.Find(path)->count, 1);
  // An update of the item gives the reference back; the next drawing takes
  // the item's current file.
  p2.NotifyUpdate(0);
  EXPECT_EQ(cache.Find(path), nullptr);
  EXPECT_FALSE(w2->HoldsCachedPicture());
  Drawn(*w2);
  EXPECT_EQ(cache.Find(path)->count, 1);
  w2.reset();
  EXPECT_EQ(cache.Find(path), nullptr);
}
