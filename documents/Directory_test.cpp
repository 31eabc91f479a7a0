#include "documents/Directory.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/StreamUtil.h"

namespace {

std::vector<CFreeList::Extent> Extents(std::initializer_list<CFreeList::Extent> l) { return l; }

}  // namespace

TEST(FreeList, MergeRule) {
  struct Case {
    std::vector<CFreeList::Extent> add;
    std::vector<CFreeList::Extent> expected;
  };
  const Case cases[] = {
      {{{100, 50}, {168, 10}}, {{100, 78}}},           // 168 is within 18 bytes of 150
      {{{100, 50}, {169, 10}}, {{100, 50}, {169, 10}}}, // one byte too far
      {{{100, 50}, {120, 100}}, {{100, 120}}},          // overlapping
      {{{300, 10}, {100, 10}, {110, 5}}, {{100, 15}, {300, 10}}},
      {{{100, 0}}, {}},                                 // length 0 is ignored
  };
  for (const auto& c : cases) {
    CFreeList fl;
    for (const auto& [o, l] : c.add) fl.Add(o, l);
    EXPECT_EQ(fl.Extents(), c.expected);
  }
}

TEST(FreeList, GapHoldingALiveBlockIsNotBridged) {
  // An empty sequential segment is exactly one block header long; the extents
  // on both sides of it must stay apart.
  CFreeList fl;
  fl.SetLiveCheck([](uint64_t from, uint64_t to) { return from <= 150 && 150 < to; });
  fl.Add(100, 50);
  fl.Add(168, 10);
  EXPECT_EQ(fl.Extents(), Extents({{100, 50}, {168, 10}}));
  // Overlapping extents still merge: nothing can live inside them.
  fl.Add(160, 10);
  EXPECT_EQ(fl.Extents(), Extents({{100, 50}, {160, 18}}));
}

TEST(FreeList, TakeFirstFit) {
  CFreeList fl;
  fl.Add(1000, 100);
  fl.Add(5000, 40);
  EXPECT_EQ(fl.Take(0), 0u);
  EXPECT_EQ(fl.Take(0x7FFFFFFF), 0u);
  EXPECT_EQ(fl.Take(500), 0u);
  EXPECT_EQ(fl.Take(60), 1000u);
  EXPECT_EQ(fl.Extents(), Extents({{1060, 40}, {5000, 40}}));
  EXPECT_EQ(fl.Take(40), 1060u);  // exact fit removes the extent
  EXPECT_EQ(fl.Extents(), Extents({{5000, 40}}));
  fl.TrimFrom(5000);
  EXPECT_TRUE(fl.Extents().empty());
}

TEST(FreeList, CapacityGrowsInFifties) {
  CFreeList fl;
  EXPECT_EQ(fl.RecordSize(), 405u);
  for (uint32_t i = 0; i < 47; ++i) fl.Add(1000 + i * 100, 10);
  EXPECT_EQ(fl.GetCapacity(), 50);
  fl.Add(1000 + 47 * 100, 10);  // the 48th: count + 2 = 50
  EXPECT_EQ(fl.GetCapacity(), 100);
  EXPECT_EQ(fl.RecordSize(), 805u);
}

TEST(FreeList, RecordRoundTripAndBounds) {
  CFreeList fl;
  fl.Add(200, 30);
  fl.Add(100, 20);
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(fl.Save(os));
  std::string bytes = os.str();
  EXPECT_EQ(bytes.size(), 405u);
  CFreeList back;
  std::istringstream is(bytes, std::ios::binary);
  ASSERT_TRUE(back.Load(is));
  EXPECT_EQ(back.Extents(), fl.Extents());
  // More pairs in use than written: refused, never a wrapped count.
  bytes[3] = 60;  // used = 60 > capacity 50
  std::istringstream bad(bytes, std::ios::binary);
  CFreeList damaged;
  EXPECT_FALSE(damaged.Load(bad));
}

TEST(Directory, EntriesAndRelease) {
  CDirectoryData d;
  d.SetEntry(300, 14558, 1000);
  d.SetEntry(301, 20000, 50);
  d.SetEntry(2000, 30000, 18);
  EXPECT_EQ(d.GetUsedEnd(32), 30018u);
  d.RemoveEntry(300);
  EXPECT_EQ(d.entries.size(), 2u);
  EXPECT_EQ(d.entries[0].id, 2000);  // the last entry took the removed slot
  EXPECT_EQ(d.freeList.Extents(), Extents({{14558, 1018}}));
  d.RemoveEntry(2000);  // segment lengths include their header
  EXPECT_EQ(d.freeList.Extents().back(), CFreeList::Extent(30000, 18));
  EXPECT_TRUE(d.FindEntry(999).IsEmpty());

  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(d.WriteBody(os));
  std::string body = os.str();
  EXPECT_EQ(body.size(), 2u + 14100u + 405u);
  const unsigned char slot0[] = {0x2D, 0x01, 0x20, 0x4E, 0x00, 0x00, 0x32, 0x00, 0x00, 0x00};  // (301, 20000, 50)
  EXPECT_EQ(body.substr(2, 10), std::string(reinterpret_cast<const char*>(slot0), 10));
}

TEST(Directory, EntryBytesAndFullTable) {
  CDirectoryData d;
  d.SetEntry(300, 14558, 1000);
  std::ostringstream os(std::ios::binary);
  d.WriteBody(os);
  const unsigned char expect[] = {0x2C, 0x01, 0xDE, 0x38, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00};
  EXPECT_EQ(os.str().substr(2, 10), std::string(reinterpret_cast<const char*>(expect), 10));
  for (uint16_t id = 1; d.entries.size() < kDirectorySlots; ++id) d.SetEntry(static_cast<uint16_t>(400 + id), 0, 0);
  EXPECT_TRUE(d.SetEntry(9, 1, 1).IsEmpty());
  EXPECT_EQ(d.entries.size(), size_t(kDirectorySlots));
}

TEST(Directory, VersionOneBodyAndCountBound) {
  // 60 slots, no free list when the file is legacy.
  std::string body;
  body.push_back(2);
  body.push_back(0);
  std::string slots(600, '\0');
  slots[0] = 0x2C, slots[1] = 0x01, slots[2] = 0x40;  // (300, 64, 0)
  slots[10] = 0x2D, slots[11] = 0x01, slots[12] = 0x60;
  body += slots;
  CDirectoryData d;
  d.legacy = true;
  std::istringstream is(body, std::ios::binary);
  ASSERT_TRUE(d.ReadBody(is, 1));
  EXPECT_EQ(d.entries.size(), 2u);
  EXPECT_EQ(d.FindEntry(301).offset, 0x60u);

  std::string tooMany = body;
  tooMany[0] = 61;
  CDirectoryData d2;
  d2.legacy = true;
  std::istringstream is2(tooMany, std::ios::binary);
  EXPECT_FALSE(d2.ReadBody(is2, 1));
}

TEST(Directory, ConsistencyCheck) {
  struct Case {
    const char* what;
    std::vector<SDirEntry> entries;
    std::vector<CFreeList::Extent> extents;
    bool ok;
  };
  const Case cases[] = {
      {"clean", {{300, 14558, 1000}}, {{16000, 100}}, true},
      {"overlapping blocks", {{300, 14558, 1000}, {301, 15000, 10}}, {}, false},
      {"block over the directory", {{300, 100, 10}}, {}, false},
      {"extent over a block", {{300, 14558, 1000}}, {{15000, 100}}, false},
      {"extent over the header", {}, {{10, 100}}, false},
      {"offset wraps", {{300, 0xFFFFFFF0u, 100}}, {}, false},
      {"segment shorter than its header", {{2000, 20000, 5}}, {}, false},
  };
  for (const auto& c : cases) {
    CDirectoryData d;
    d.entries = c.entries;
    CFreeList raw;
    std::ostringstream os(std::ios::binary);
    // Extents go in as stored, without the merge rule.
    zad::WriteLE<uint16_t>(os, 50);
    zad::WriteLE<uint16_t>(os, static_cast<uint16_t>(c.extents.size() + 2));
    zad::WriteLE<uint32_t>(os, 0xFFFFFFFF), zad::WriteLE<uint32_t>(os, 0);
    for (auto [o, l] : c.extents) zad::WriteLE(os, o), zad::WriteLE(os, l);
    zad::WriteLE<uint32_t>(os, 0x7FFFFFFF), zad::WriteLE<uint32_t>(os, 0);
    for (size_t i = c.extents.size() + 2; i < 50; ++i) zad::WriteLE<uint64_t>(os, 0);
    std::istringstream is(os.str(), std::ios::binary);
    ASSERT_TRUE(raw.Read(is)) << c.what;
    d.freeList.AssignFrom(raw);
    EXPECT_EQ(d.IsConsistent(32, 14508), c.ok) << c.what;
  }
}
