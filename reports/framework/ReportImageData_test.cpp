#include "reports/framework/ReportImageData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/testing/TestSupport.h"

namespace {

// A 24-bit bitmap file of w x h pixels.
std::string Bitmap(int w, int h) {
  const int stride = (w * 3 + 3) / 4 * 4;
  std::string b(54 + stride * h, '\0');
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, static_cast<uint32_t>(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));
  put16(26, 1);
  put16(28, 24);
  for (size_t i = 54; i < b.size(); ++i) b[i] = static_cast<char>(i * 7);
  return b;
}

class ReportImageTest : public ::testing::Test {
 protected:
  CStr Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_.File(name), std::ios::binary) << bytes;
    return CStr::FromUtf8(dir_.File(name));
  }
  plat::testing::TempDir dir_;
};

TEST_F(ReportImageTest, ItemsShareOneCacheEntry) {
  const CStr logo = Write("logo.bmp", Bitmap(4, 3));
  const size_t before = GetReportImageCache().GetEntryCount();
  auto a = std::make_unique<CReportImageData>();
  auto b = std::make_unique<CReportImageData>();
  ASSERT_TRUE(a->LoadFile(logo));
  ASSERT_TRUE(b->LoadFile(logo));
  EXPECT_TRUE(a->IsBitmap());
  EXPECT_EQ(before, GetReportImageCache().GetEntryCount());  // nothing read before a drawing
  ASSERT_NE(nullptr, a->GetBits());
  ASSERT_NE(nullptr, b->GetBitmapInfo());
  EXPECT_EQ(a->GetBits(), b->GetBits());
  EXPECT_EQ(40u, a->GetBitmapInfoSize());
  EXPECT_EQ(12u * 3, a->GetBitsSize());
  ASSERT_NE(nullptr, GetReportImageCache().Find(logo));
  EXPECT_EQ(2u, GetReportImageCache().Find(logo)->useCount);
  a.reset();
  EXPECT_EQ(1u, GetReportImageCache().Find(logo)->useCount);
  b.reset();
  EXPECT_EQ(nullptr, GetReportImageCache().Find(logo));
}

TEST_F(ReportImageTest, LoadingAnotherFileReleasesTheFirst) {
  const CStr one = Write("one.bmp", Bitmap(2, 2));
  const CStr two = Write("two.bmp", Bitmap(3, 1));
  CReportImageData item;
  ASSERT_TRUE(item.LoadFile(one));
  ASSERT_NE(nullptr, item.GetBits());
  ASSERT_TRUE(item.LoadFile(two));
  EXPECT_EQ(nullptr, GetReportImageCache().Find(one));
  EXPECT_EQ(nullptr, GetReportImageCache().Find(two));
  ASSERT_NE(nullptr, item.GetBits());
  EXPECT_NE(nullptr, GetReportImageCache().Find(two));
}

TEST_F(ReportImageTest, KindsOfFiles) {
  CReportImageData item;
  EXPECT_TRUE(item.LoadFile(Write("empty.bmp", "")));
  EXPECT_EQ(CReportImageData::kMetafile, item.GetKind());
  const size_t entries = GetReportImageCache().GetEntryCount();
  EXPECT_EQ(nullptr, item.GetBits());
  EXPECT_EQ(entries, GetReportImageCache().GetEntryCount());
  EXPECT_FALSE(item.IsEnhancedMetafile());
  std::string emf(88, '\0');
  emf[0] = 1;
  std::memcpy(&emf[40], " EMF", 4);
  EXPECT_TRUE(item.LoadFile(Write("logo.emf", emf)));
  EXPECT_TRUE(item.IsMetafile());
  EXPECT_TRUE(item.IsEnhancedMetafile());
  EXPECT_FALSE(item.LoadFile(CStr::FromUtf8(dir_.File("missing.bmp"))));
  EXPECT_EQ(CReportImageData::kNone, item.GetKind());
}

TEST_F(ReportImageTest, DamagedBitmapsAreRefused) {
  const std::string good = Bitmap(8, 8);
  auto with32 = [&](size_t at, uint32_t v) {
    std::string b = good;
    std::memcpy(&b[at], &v, 4);
    return b;
  };
  struct SCase {
    const char* what;
    std::string bytes;
  };
  const SCase cases[] = {
      {"pixel offset past the end", with32(10, 1u << 30)},
      {"pixel offset inside the header", with32(10, 20)},
      {"header size past the end", with32(14, 0x7FFFFFFF)},
      {"image larger than the file", with32(18, 4000)},
      {"truncated pixels", good.substr(0, good.size() - 5)},
      {"only the file header", good.substr(0, 14)},
      {"zero width", with32(18, 0)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(CheckBitmapFile(c.bytes, nullptr));
    CReportImageData item;
    EXPECT_FALSE(item.LoadFile(Write("bad.bmp", c.bytes)));
    EXPECT_EQ(CReportImageData::kNone, item.GetKind());
    EXPECT_EQ(nullptr, item.GetBits());
  }
  SBitmapLayout layout;
  ASSERT_TRUE(CheckBitmapFile(good, &layout));
  EXPECT_EQ(54u, layout.bitsOffset);
  EXPECT_EQ(24u * 8, layout.bitsSize);

  // A bitmap that changes between loading and drawing: the cache checks again.
  const CStr path = Write("changing.bmp", good);
  CReportImageData item;
  ASSERT_TRUE(item.LoadFile(path));
  Write("changing.bmp", good.substr(0, 60));
  EXPECT_EQ(nullptr, item.GetBits());
  EXPECT_EQ(nullptr, item.GetBitmapInfo());
  EXPECT_TRUE(item.HoldsCacheUse());
}

}  // namespace
