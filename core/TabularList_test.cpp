#include "core/TabularList.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/StreamUtil.h"

TEST(TabularListTest, IndicesPastTheEndAnswerTheDefaultAndRefuseChanges) {
  TDynamicTableBase<double> t(-1.0);
  EXPECT_EQ(1, t.Add(2.0));
  EXPECT_EQ(1, t.InsertAt(1.0, 0));
  EXPECT_EQ(1, t.InsertAt(3.0, 2));  // at the count: appended
  EXPECT_EQ(0, t.InsertAt(9.0, 5));  // above it: nothing
  ASSERT_EQ(3, t.GetCount());
  EXPECT_EQ(1.0, t.GetAt(0));
  EXPECT_EQ(3.0, t.GetAt(2));
  EXPECT_EQ(-1.0, t.GetAt(3));
  EXPECT_FALSE(t.RemoveAt(3));
  EXPECT_TRUE(t.RemoveAt(0));
  EXPECT_EQ(2.0, t.GetAt(0));
  EXPECT_EQ(4, t.SetSize(4));
  EXPECT_EQ(-1.0, t.GetAt(3)) << "grown with copies of the default";
  EXPECT_EQ(1, t.SetSize(1));
  CTabularList other;
  other.Add(7.0);
  TDynamicTableBase<double>& base = other;
  base = t;
  EXPECT_EQ(1, other.GetCount());
  EXPECT_EQ(0.0, other.GetDefault()) << "assignment keeps the table's own default";
  t.Clear();
  EXPECT_EQ(0, t.GetCount());
}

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
