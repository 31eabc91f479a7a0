#include "core/StreamUtil.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

TEST(ShortVectorTest, StoredFormAndCountsTheStreamCannotHold) {
  std::vector<int16_t> v{-32768, -1, 0, 32767};
  std::ostringstream os;
  ASSERT_TRUE(WriteShortVector(os, v));
  EXPECT_EQ(std::string("\x04\0\0\0\x00\x80\xff\xff\0\0\xff\x7f", 12), os.str());
  std::istringstream is(os.str());
  std::vector<int16_t> back{5};
  ASSERT_TRUE(ReadShortVector(is, back));
  EXPECT_EQ(v, back);

  // A count beyond the bytes left, and a stream that ends inside the count.
  for (const std::string& bytes : {std::string("\xff\xff\xff\x7f\x01\x00", 6), std::string("\x02\x00", 2)}) {
    std::istringstream cut(bytes);
    std::vector<int16_t> kept{9};
    EXPECT_FALSE(ReadShortVector(cut, kept));
    EXPECT_EQ(std::vector<int16_t>{9}, kept);
  }
}
