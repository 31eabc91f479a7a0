#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "chemi/static/ChemStatSampleInfo.h"
#include "documents/SampleMass.h"

namespace {

struct Bytes {
  std::string s;
  template <class T>
  Bytes& le(T v) {
    s.append(reinterpret_cast<const char*>(&v), sizeof(T));
    return *this;
  }
  Bytes& str(const std::u16string& t) {
    le<uint8_t>(0xE0).le<uint16_t>(1).le<uint32_t>(static_cast<uint32_t>(t.size() * 2));
    for (char16_t c : t) le<uint16_t>(c);
    return *this;
  }
  // The common body of versions 15 and 16.
  Bytes& common16(const std::u16string& id) {
    le(0.125).le<uint16_t>(1);
    str(id).str(u"").str(u"").str(u"");
    le<uint16_t>(0).le<uint16_t>(0).le<uint16_t>(1);
    for (int i = 0; i < 4; ++i) str(u"");
    str(u"comment");
    le(2.0).le<uint16_t>(0);
    for (int i = 0; i < 680; ++i) str(u"");
    s.append(18, '\0');
    str(u"ABC");
    return *this;
  }
};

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
    b.le<uint8_t>(16).common16(u"Pt on alumina").le<uint8_t>(2).le<uint32_t>(0).le(0.25).le(0.05).le(9.9);
    b.s += MetalRecord();
    ASSERT_TRUE(ReadRecord(info, b.s));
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
    b.le<uint8_t>(15).common16(u"x").le<uint8_t>(1).le<uint32_t>(0).le(0.5).le(0.0).le(0.0);
    ASSERT_TRUE(ReadRecord(info, b.s));
    MetalTable builtIn;
    builtIn.Reset();
    EXPECT_LT(0, builtIn.GetCount());
    EXPECT_EQ(builtIn.GetCount(), info.GetMetalTable().GetCount());
  }
  {  // A mass block cut short fails the read.
    CChemStatSampleInfo info(nullptr);
    Bytes b;
    b.le<uint8_t>(16).common16(u"x").le<uint8_t>(2).le<uint32_t>(0).le(0.25);
    EXPECT_FALSE(ReadRecord(info, b.s));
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
