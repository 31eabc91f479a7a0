#include "particle/RefCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "particle/PreparedData.h"
#include "platform/testing/TestSupport.h"

namespace {

using NPartlib::CPreparedData;
using NPartlib::CRefCache;

// The slot rules over real files; the data of a file are an empty prepared
// data set named after it, counted per load.
class CCountingCache : public CRefCache {
 public:
  int loads = 0;

 protected:
  std::pair<uint16_t, DataPtr> Load(const CFileSpec& path) override {
    if (!path.FileExists()) return {kNoData, nullptr};
    ++loads;
    auto data = std::make_shared<CPreparedData>();
    data->SetSampleName(path.GetFullPath());
    return {kLoaded, data};
  }
};

struct SFiles {
  plat::testing::TempDir dir;
  CFileSpec Make(int i) {
    const std::string p = dir.File("s" + std::to_string(i) + ".SMP");
    std::ofstream(p) << i;
    return CFileSpec(CStr::FromUtf8(p));
  }
};

TEST(RefCache, OneSlotPerPathSharedByItsUsers) {
  SFiles files;
  CCountingCache cache;
  const CFileSpec a = files.Make(1);
  auto first = cache.Get(a);
  auto second = cache.Get(a);
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  EXPECT_EQ(cache.loads, 1);
  // Free slots fill from the cursor on: 9 first.
  EXPECT_EQ(cache.FindSlot(a.GetFullPath()), 9);
  EXPECT_EQ(cache.GetUseCount(9), 2);
  second.reset();
  EXPECT_EQ(cache.GetUseCount(9), 1);

  EXPECT_EQ(cache.Get(CFileSpec()), nullptr);
  EXPECT_EQ(cache.GetStatus(), CRefCache::kEmptyPath);
  EXPECT_EQ(cache.Get(CFileSpec(CStr::FromUtf8(files.dir.File("none.SMP")))), nullptr);
  EXPECT_EQ(cache.GetStatus(), CRefCache::kNoData);
}

TEST(RefCache, AChangedFileIsReadAgainIntoItsOwnSlot) {
  SFiles files;
  CCountingCache cache;
  const CFileSpec a = files.Make(1);
  auto held = cache.Get(a);
  std::weak_ptr<CPreparedData> old = held;
  const std::string native = files.dir.File("s1.SMP");
  std::filesystem::last_write_time(native, std::filesystem::last_write_time(native) + std::chrono::seconds(30));

  // While the old data are held, the new data take the same slot; the
  // holder keeps what it has until it lets go.
  auto fresh = cache.Get(a);
  EXPECT_EQ(cache.loads, 2);
  EXPECT_NE(fresh, held);
  int slots = 0;
  for (unsigned i = 0; i < CRefCache::kSlots; ++i) slots += cache.GetKey(i) == a.GetFullPath();
  EXPECT_EQ(slots, 1);
  held.reset();
  EXPECT_TRUE(old.expired());
  EXPECT_EQ(cache.Get(a), fresh);
  EXPECT_EQ(cache.loads, 2);
}

TEST(RefCache, ElevenFilesReplaceInCycleOrUncachedWhenAllAreHeld) {
  SFiles files;
  {
    // All held: the eleventh is handed out without a slot and lives only
    // as long as its user.
    CCountingCache cache;
    std::vector<CRefCache::DataPtr> held;
    for (int i = 0; i < 10; ++i) held.push_back(cache.Get(files.Make(i)));
    const CFileSpec eleventh = files.Make(10);
    auto extra = cache.Get(eleventh);
    ASSERT_TRUE(extra);
    EXPECT_EQ(cache.FindSlot(eleventh.GetFullPath()), -1);
    std::weak_ptr<CPreparedData> watch = extra;
    extra.reset();
    EXPECT_TRUE(watch.expired());
  }
  // None held: the eleventh replaces slot 0 (the first after cursor 9) and
  // the twelfth slot 1.
  CCountingCache cache;
  for (int i = 0; i < 10; ++i) cache.Get(files.Make(i));
  EXPECT_EQ(cache.GetCursor(), 9u);
  const CFileSpec eleventh = files.Make(10);
  cache.Get(eleventh);
  EXPECT_EQ(cache.FindSlot(eleventh.GetFullPath()), 0);
  EXPECT_EQ(cache.GetCursor(), 0u);
  const CFileSpec twelfth = files.Make(11);
  cache.Get(twelfth);
  EXPECT_EQ(cache.FindSlot(twelfth.GetFullPath()), 1);
}

TEST(RefCache, ParticleSamplesAreKnownByTheirApplicationName) {
  for (const char16_t* name : {u"Viva", u"Vizi", u"Zadoravo Particle Sizing"}) EXPECT_TRUE(NPartlib::IsParticleSampleAppName(CStr(name)));
  for (const char16_t* name : {u"viva", u"", u"Zadoravo Pycnometry"}) EXPECT_FALSE(NPartlib::IsParticleSampleAppName(CStr(name)));
}

}  // namespace
