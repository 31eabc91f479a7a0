// The particle records of older program versions, read from the byte files
// in tests/data/particle: each is read, written back at the current version
// and read again to the same bytes; every truncation of a file and a count
// larger than the file can hold fail.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>

#include "particle/CumulativeVsSize.h"
#include "particle/LiquidProperties.h"
#include "particle/ParticleCollectedData.h"
#include "particle/ParticleSizeList.h"
#include "particle/TestData.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

std::string FixtureBytes(const std::string& name) {
  std::string bytes;
  EXPECT_EQ(plat::ReadFile(plat::JoinPath(plat::testing::SourceDir(), "tests/data/particle/" + name), bytes), 0)
      << name;
  return bytes;
}

template <class T>
bool LoadFrom(T& record, const std::string& bytes) {
  std::istringstream is(bytes);
  return record.Load(is);
}

template <class T>
std::string SavedForm(T& record) {
  std::ostringstream os;
  EXPECT_TRUE(record.Save(os));
  return os.str();
}

struct SFile {
  const char* name;
  uint8_t currentVersion;
  // Reads the bytes into a fresh record; on success gives its current form
  // and a few of its values as text.
  std::function<bool(const std::string&, std::string&, std::string&)> read;
  const char* expected;
  // Where a count sits whose largest value the file cannot hold (0: none).
  size_t countAt;
  size_t countSize;
};

template <class T>
std::function<bool(const std::string&, std::string&, std::string&)> Reader(std::function<std::string(T&)> describe) {
  return [describe](const std::string& bytes, std::string& current, std::string& seen) {
    T record;
    if (!LoadFrom(record, bytes)) return false;
    current = SavedForm(record);
    seen = describe(record);
    return true;
  };
}

std::string JoinValues(const std::vector<double>& v) {
  std::ostringstream os;
  for (double x : v) os << x << ' ';
  return os.str();
}

std::string AsUtf8(const CStr& s) { return s.ToUtf8(); }

}  // namespace

TEST(ParticleFixtures, OldFilesReadRewriteCurrentAndFailWhenDamaged) {
  const SFile files[] = {
      {"size_list_v1.bin", 2, Reader<CParticleSizeList>([](CParticleSizeList& l) { return JoinValues(l.Values()); }),
       "1.5 2.5 40 ", 1, 2},
      {"cumulative_v1_basis0.bin", 2, Reader<CCumulativeVsSize>([](CCumulativeVsSize& t) {
         // Basis 0 of the old files was mass.
         return std::to_string(t.GetBasis()) + " " + JoinValues(t.GetSizeList().Values());
       }),
       "3 1 2 4 ", 4, 2},
      {"raw_profile_v1.bin", 2, Reader<NPartlib::CRawDensityProfile>([](NPartlib::CRawDensityProfile& r) {
         std::ostringstream os;
         for (size_t i = 0; i < r.GetCount(); ++i)
           os << r.GetPoint(i).time << ':' << r.GetPoint(i).height << ' ';
         return os.str();
       }),
       "250:1.5 900:0.75 ", 1, 2},
      {"test_list_v1.bin", 2, Reader<NPartlib::CVedezeTestDataList>([](NPartlib::CVedezeTestDataList& l) {
         // The empty slot between the two tests is dropped.
         std::ostringstream os;
         os << l.GetCount() << ' ' << l.GetMeanDurationMinutes() << ' ' << l.GetMeanLiquidDensity().GetValue();
         return os.str();
       }),
       "2 3 1", 1, 2},
      {"liquid_v1.bin", 3, Reader<NPartlib::CLiquidProperties>([](NPartlib::CLiquidProperties& l) {
         std::ostringstream os;
         os << AsUtf8(l.Name) << ' ' << l.PropertyType << ' ' << l.GetItem(2).Viscosity.GetValue() << ' '
            << l.XRayIntensity;
         return os.str();
       }),
       "Water 20-40 1 0.6527 0", 0, 0},
      {"liquid_v2.bin", 3, Reader<NPartlib::CLiquidProperties>([](NPartlib::CLiquidProperties& l) {
         std::ostringstream os;
         os << AsUtf8(l.Name) << ' ' << l.PropertyType << ' ' << l.GetItem(2).Viscosity.GetValue() << ' '
            << l.XRayIntensity;
         return os.str();
       }),
       "Water 20-40 1 0.6527 1", 0, 0},
  };
  auto collected = [] {
    return Reader<NPartlib::CVedezeCollectedData>([](NPartlib::CVedezeCollectedData& c) {
      std::ostringstream os;
      os << c.GetReportBasis() << ' ' << AsUtf8(c.GetReportText()) << ' ' << c.GetTestDataList().CountPresent() << ' '
         << AsUtf8(c.GetSampleProperties().Name) << ' ' << AsUtf8(c.GetLiquidProperties().Name) << ' '
         << c.UsesSelectedBaseline();
      return os.str();
    });
  };
  std::vector<SFile> all(std::begin(files), std::end(files));
  for (int v = 1; v <= 6; ++v) {
    // Before the volume basis existed, 0 meant mass.
    static const char* const seen[] = {"3 Lot 12 2 Quartz Water 1", "0 Lot 12 2 Quartz Water 1"};
    static std::string names[7];
    names[v] = "collected_v" + std::to_string(v) + ".bin";
    all.push_back({names[v].c_str(), 6, collected(), seen[v == 6], 0, 0});
  }

  for (const SFile& f : all) {
    SCOPED_TRACE(f.name);
    const std::string stored = FixtureBytes(f.name);
    ASSERT_FALSE(stored.empty());
    std::string current, seen;
    ASSERT_TRUE(f.read(stored, current, seen));
    EXPECT_EQ(seen, f.expected);
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(static_cast<uint8_t>(current[0]), f.currentVersion);
    std::string again, seenAgain;
    ASSERT_TRUE(f.read(current, again, seenAgain));
    EXPECT_TRUE(again == current);
    EXPECT_EQ(seenAgain, seen);

    // Every cut fails; the step keeps the long records quick.
    const size_t step = stored.size() > 400 ? 13 : 1;
    for (size_t cut = 0; cut < stored.size(); cut += step) {
      std::string ignored, ignoredSeen;
      EXPECT_FALSE(f.read(stored.substr(0, cut), ignored, ignoredSeen)) << "cut at " << cut;
    }
    std::string ignored, ignoredSeen;
    EXPECT_FALSE(f.read(stored.substr(0, stored.size() - 1), ignored, ignoredSeen));
    if (f.countAt != 0) {
      std::string huge = stored;
      std::memset(huge.data() + f.countAt, 0xff, f.countSize);
      EXPECT_FALSE(f.read(huge, ignored, ignoredSeen));
    }
  }
}
