// Every fuzz target run over its seeds (fuzz/corpus/NAME) and over the
// reproducers of the faults it found (fuzz/repro/NAME), in the normal build
// and without a fuzzer: a fixed fault stays fixed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (plat::ListDir(folder, names) != 0) return {};
  std::sort(names.begin(), names.end());
  std::vector<std::string> out;
  for (const auto& n : names)
    if (n != "README.md") out.push_back(plat::JoinPath(folder, n));
  return out;
}

}  // namespace

TEST(FuzzReplay, EveryTargetHasSeeds) {
  const std::string root = plat::JoinPath(plat::testing::SourceDir(), "fuzz/corpus");
  ASSERT_FALSE(zadfuzz::Targets().empty());
  for (const auto& [name, entry] : zadfuzz::Targets())
    EXPECT_FALSE(FilesIn(plat::JoinPath(root, name)).empty()) << name << " has no seeds";
}

TEST(FuzzReplay, SeedsAndReproducersRunCleanly) {
  const std::string src = plat::testing::SourceDir();
  int runs = 0;
  for (const auto& [name, entry] : zadfuzz::Targets()) {
    for (const char* kind : {"fuzz/corpus", "fuzz/repro"}) {
      for (const std::string& file : FilesIn(plat::JoinPath(plat::JoinPath(src, kind), name))) {
        SCOPED_TRACE(file);
        std::string bytes;
        ASSERT_EQ(plat::ReadFile(file, bytes), 0);
        EXPECT_EQ(entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
        ++runs;
      }
    }
  }
  EXPECT_GT(runs, 0);
}
