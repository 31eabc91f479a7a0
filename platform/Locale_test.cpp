#include "platform/Locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

// The hash keeps the last texts it worked out; whatever it keeps, a text's
// hash is the one worked out afresh, and texts that collate apart hash apart.
TEST(CollateNoCaseHashTest, KeptHashesAreTheWorkedOutOnes) {
  // Paths of one folder: the same length, alike up to their last characters.
  std::vector<std::u16string> paths;
  for (int i = 0; i < 20; ++i) paths.push_back(u"/home/lab/data/samples/S00" + std::u16string(1, u'A' + i) + u".SMP");
  std::vector<uint64_t> first;
  for (const auto& p : paths) first.push_back(plat::CollateNoCaseHash(p));
  for (size_t i = 0; i < first.size(); ++i)
    for (size_t j = i + 1; j < first.size(); ++j) EXPECT_NE(first[i], first[j]) << i << " " << j;
  // Asked again in other orders, after more than it keeps, and case apart.
  for (int round = 0; round < 3; ++round)
    for (size_t i = 0; i < paths.size(); ++i) {
      const size_t k = (i * 7 + round) % paths.size();
      EXPECT_EQ(plat::CollateNoCaseHash(paths[k]), first[k]) << k;
      EXPECT_EQ(plat::CollateNoCaseHash(paths[k]), first[k]) << k;
    }
  std::u16string upper = paths[3];
  for (auto& c : upper)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  EXPECT_EQ(plat::CollateNoCaseHash(upper), first[3]);
  // A text that is a prefix of a kept one is not taken for it.
  EXPECT_NE(plat::CollateNoCaseHash(std::u16string_view(paths[5]).substr(0, paths[5].size() - 1)), first[5]);
}

}  // namespace
