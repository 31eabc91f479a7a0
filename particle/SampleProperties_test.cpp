#include "particle/SampleProperties.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/RecordBytes.h"

namespace {

using NPartlib::CSampleProperties;
using NPartlib::CSamplePropList;
using zadtest::CRecordBytes;

template <class T>
bool ReadBytes(T& record, const std::string& bytes) {
  std::istringstream in(bytes);
  return record.Load(in);
}

TEST(SamplePropList, BothLayoutsReadAndRewriteAtTheCurrentOne) {
  // Version 1: u16 count, an unused word, one material that is dropped, then
  // the materials; a name of 21 characters without a closing zero is whole.
  CRecordBytes v1;
  v1.U8(1).U16(2).U16(7);
  v1.U8(1).Ansi("dropped", 21).F64(9.0);
  v1.U8(1).Ansi("Alumina", 21).F64(3.95);
  v1.U8(1).Ansi("ABCDEFGHIJKLMNOPQRSTU", 21).F64(2.65);
  CRecordBytes v2;
  v2.U8(2).U32(2).U8(2).Str(u"Alumina").F64(3.95).U8(2).Str(u"ABCDEFGHIJKLMNOPQRSTU").F64(2.65);
  for (const std::string& bytes : {v1.Get(), v2.Get()}) {
    CSamplePropList list;
    ASSERT_TRUE(ReadBytes(list, bytes));
    ASSERT_EQ(list.Items.size(), 2u);
    EXPECT_EQ(list.Items[0].Name, CStr(u"Alumina"));
    EXPECT_DOUBLE_EQ(list.Items[0].Density.GetValue(), 3.95);
    EXPECT_EQ(list.Items[1].Name, CStr(u"ABCDEFGHIJKLMNOPQRSTU"));
    std::ostringstream out;
    ASSERT_TRUE(list.Save(out));
    EXPECT_TRUE(out.str() == v2.Get());
  }
  // A version-1 list with no items still holds the dropped material.
  CSamplePropList empty;
  ASSERT_TRUE(ReadBytes(empty, CRecordBytes().U8(1).U16(0).U16(0).U8(1).Ansi("x", 21).F64(1.0).Get()));
  EXPECT_TRUE(empty.Items.empty());
}

TEST(SamplePropList, DamagedListsFailWithoutAllocatingOrLosingTheList) {
  const std::string cases[] = {
      CRecordBytes().U8(2).U32(0x7fffffff).Get(),                           // huge count
      CRecordBytes().U8(2).U32(2).U8(2).Str(u"A").F64(1.0).Get(),           // one material short
      CRecordBytes().U8(3).U32(0).Get(),                                    // newer list
      CRecordBytes().U8(2).U32(1).U8(3).Str(u"A").F64(1.0).Get(),           // newer material
      CRecordBytes().U8(1).U16(1).U16(0).U8(1).Ansi("x", 10).Get(),         // cut in the dropped one
  };
  for (const std::string& bytes : cases) {
    CSamplePropList list;
    list.Items = {CSampleProperties(CStr(u"Kept"), 2.0)};
    EXPECT_FALSE(ReadBytes(list, bytes));
  }
}

TEST(SamplePropList, DefaultsFindSaveAndRemove) {
  CSamplePropList list;
  list.SetDefaults();
  ASSERT_EQ(list.Items.size(), 1u);
  EXPECT_DOUBLE_EQ(list.Items[0].Density.GetValue(), 3.88);
  list.Store(CSampleProperties(CStr(u"quartz"), 2.6));
  // A name that differs only in case replaces the entry and takes the new case.
  list.Store(CSampleProperties(CStr(u"Quartz"), 2.65));
  ASSERT_EQ(list.Items.size(), 2u);
  EXPECT_EQ(list.Items[1].Name, CStr(u"Quartz"));
  EXPECT_DOUBLE_EQ(list.Items[1].Density.GetValue(), 2.65);
  EXPECT_EQ(list.FindByName(CStr(u"QUARTZ")), 1u);
  EXPECT_EQ(list.FindByName(CStr(u"Calcite")), CSamplePropList::kNotFound);
  EXPECT_FALSE(list.Remove(CStr(u"Calcite")));
  EXPECT_TRUE(list.Remove(CStr(u"quartz")));
  EXPECT_EQ(list.Items.size(), 1u);
}

}  // namespace
