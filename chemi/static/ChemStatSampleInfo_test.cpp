#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "chemi/static/ChemStatSampleInfo.h"
#include "documents/SampleMass.h"
#include "documents/testing/SampleTestSupport.h"

namespace {

using samptest::Bytes;

// The common body of versions 15 and 16.
std::string Common16(const char16_t* id) {
  Bytes b;
  b.F64(0.125).U16(1).Str(CStr(id)).Strs(3).U16(0).U16(0).U16(1).Strs(4).Str(CStr(u"comment"));
  b.F64(2.0).U16(0).Strs(680).Blob(std::string(18, '\0')).Str(CStr(u"ABC"));
  return b.str();
}

std::string MetalRecord() {
  MetalTable t;
  t.Clear();
  std::ostringstream os;
  EXPECT_TRUE(t.Save(os));
  return os.str();
}

bool ReadRecord(CChemStatSampleInfo& info, const std::string& bytes) {
  std::istringstream is(bytes);
  return info.Load(is);
}

TEST(ChemStatSampleInfo, OldMassBlockAndMetalForm) {
  {  // v16, form 2: mass block (mode 0, 0.25, 0.05, 9.9), then the metals.
    CChemStatSampleInfo info(nullptr);
    Bytes b;
    b.U8(16).Blob(Common16(u"Pt on alumina")).U8(2).U32(0).F64(0.25).F64(0.05).F64(9.9);
    b.Blob(MetalRecord());
    ASSERT_TRUE(ReadRecord(info, b.str()));
    EXPECT_TRUE(info.GetDescription() == CStr(u"Pt on alumina"));
    EXPECT_DOUBLE_EQ(0.25, info.GetMass().GetSampleMass().GetValue());
    EXPECT_DOUBLE_EQ(0.05, info.GetMass().GetTareMass().GetValue());
    EXPECT_NEAR(0.30, info.GetMass().GetGrossMass().GetValue(), 1e-12);
    EXPECT_DOUBLE_EQ(1.0, info.GetMass().GetDensity().GetValue());
    EXPECT_EQ(0, info.GetMetalTable().GetCount());
  }
  {  // Form byte 1: no metal table, the built-in metals stay.
    CChemStatSampleInfo info(nullptr);
    Bytes b;
    b.U8(15).Blob(Common16(u"x")).U8(1).U32(0).F64(0.5).F64(0.0).F64(0.0);
    ASSERT_TRUE(ReadRecord(info, b.str()));
    MetalTable builtIn;
    builtIn.Reset();
    EXPECT_LT(0, builtIn.GetCount());
    EXPECT_EQ(builtIn.GetCount(), info.GetMetalTable().GetCount());
  }
  {  // A mass block cut short fails the read.
    CChemStatSampleInfo info(nullptr);
    Bytes b;
    b.U8(16).Blob(Common16(u"x")).U8(2).U32(0).F64(0.25);
    EXPECT_FALSE(ReadRecord(info, b.str()));
  }
}

TEST(ChemStatSampleInfo, WrittenWithFormByteAndMetals) {
  CChemStatSampleInfo info(nullptr);
  info.SetDescription(CStr(u"Ni 10 %"));
  info.GetMetalTable().Clear();  // even an empty table is written
  std::ostringstream os;
  ASSERT_TRUE(info.Save(os));
  const std::string bytes = os.str();
  EXPECT_EQ(19, bytes[0]);
  const std::string metals = MetalRecord();
  ASSERT_GT(bytes.size(), metals.size() + 1);
  EXPECT_EQ(metals, bytes.substr(bytes.size() - metals.size()));
  EXPECT_EQ(2, bytes[bytes.size() - metals.size() - 1]);
  CChemStatSampleInfo again(nullptr);
  ASSERT_TRUE(ReadRecord(again, bytes));
  EXPECT_TRUE(again.GetDescription() == CStr(u"Ni 10 %"));
  EXPECT_EQ(0, again.GetMetalTable().GetCount());
  std::string newer = bytes;
  newer[0] = 20;
  EXPECT_FALSE(ReadRecord(again, newer));
}

}  // namespace
