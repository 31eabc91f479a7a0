#include "documents/CollectedDataBase.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/testing/SampleTestSupport.h"
#include "platform/testing/TestSupport.h"

using samptest::Bytes;

namespace {

class CData : public CollectedDataBase {
 public:
  CData() = default;
  CData(const CFileSpec& path, EHrxState mode) : CollectedDataBase(path, mode) { RegisterKey(); }
  EFMDataID GetTypeId() const override { return 303; }
  int WriteOwnPart(CSubsetFile*) override {
    ++ownParts;
    return 1;
  }
  int ownParts = 0;
};

CTimeDate TimeOf(int64_t t) {
  CTimeDate d;
  d.FromTime(t);
  return d;
}

// The header record of a stored version (with the record's version byte 1).
std::string Header(int v) {
  Bytes b;
  b.U8(1);
  if (v > 1) b.U8(0xE0).U16(static_cast<uint16_t>(v));
  b.U8(20).U16(9);
  if (v >= 2) b.U16(1).Str(u"Driver").Str(u"note");
  if (v == 1) b.Ansi(u"SN 0042", 24);
  else b.Str(u"SN 0042");
  if (v >= 4) b.Str(u"extra");
  b.I16(3).Time(TimeOf(1600000000)).Time(TimeOf(1600003600));
  if (v >= 3) b.U64(12345).Time(TimeOf(1600007200));
  if (v >= 5) b.Str(u"Model 7");
  return b.str();
}

TEST(CollectedDataBase, EveryStoredHeaderVersionReads) {
  for (int v = 1; v <= 5; ++v) {
    SCOPED_TRACE(v);
    CData d;
    auto s = samptest::Stream(Header(v));
    ASSERT_TRUE(d.Load(s));
    EXPECT_EQ(d.GetDataCode(), 20);
    EXPECT_EQ(d.GetMode(), 9);
    EXPECT_EQ(d.GetFlagWord(), v >= 2 ? 1 : 0);
    EXPECT_EQ(d.GetDriverName(), CStr(v >= 2 ? u"Driver" : u""));
    EXPECT_EQ(d.GetOrigin(), CStr(u"SN 0042"));
    EXPECT_EQ(d.GetExtraText(), CStr(v >= 4 ? u"extra" : u""));
    EXPECT_EQ(d.GetCount(), 3);
    EXPECT_EQ(d.GetStartTime(), TimeOf(1600000000));
    EXPECT_EQ(d.GetEndTime(), TimeOf(1600003600));
    EXPECT_EQ(d.GetValue64(), v >= 3 ? 12345u : 0u);
    EXPECT_EQ(d.GetThirdTime().IsEmpty(), v < 3);
    EXPECT_EQ(d.GetModelText(), CStr(v >= 5 ? u"Model 7" : u""));
    // Whatever was read, the current form is written.
    std::ostringstream os(std::ios::binary);
    ASSERT_TRUE(d.Save(os));
    if (v == 5) {
      EXPECT_EQ(os.str(), Header(5));
    }
    EXPECT_EQ(static_cast<unsigned char>(os.str()[1]), 0xE0);
    EXPECT_EQ(os.str()[2], 5);
  }
}

TEST(CollectedDataBase, DamagedHeaderResetsTheRecord) {
  std::string h = Header(5);
  CData d;
  auto s = samptest::Stream(h.substr(0, h.size() - 3));
  EXPECT_FALSE(d.Load(s));
  EXPECT_EQ(d.GetDataCode(), 32);
  EXPECT_TRUE(d.GetOrigin().IsEmpty());
}

TEST(CollectedDataBase, DataCodeLetters) {
  struct {
    uint8_t code;
    char letter;
  } cases[] = {{0, 'A'}, {20, 'U'}, {31, '`'}, {32, ' '}, {126, '~'}, {127, 'Z'}, {200, 'Z'}};
  for (auto c : cases) {
    CData d;
    d.SetDataCode(c.code);
    EXPECT_EQ(d.GetDataCodeLetter(), c.letter) << int(c.code);
  }
}

TEST(CollectedDataBase, TimeTextsAreEmptyForClearedTimes) {
  CData d;
  EXPECT_TRUE(d.GetStartTimeText().IsEmpty());
  d.SetStartTime(1600000000);
  EXPECT_FALSE(d.GetStartTimeText().IsEmpty());
  d.SetEndTime(0);  // 1970: shown as nothing
  EXPECT_TRUE(d.GetEndTimeText().IsEmpty());
}

class CollectedDataFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  plat::testing::TempDir dir;
};

TEST_F(CollectedDataFile, AnEditingHolderMakesOthersWriteOnlyTheirOwnPart) {
  CData editor(Spec("cd.smp"), HRX_EDIT);
  ASSERT_TRUE(editor.IsValid());
  CData other(Spec("cd.smp"), HRX_READER);
  ASSERT_TRUE(other.IsValid());
  EXPECT_EQ(other.WriteToFile(other.GetSubsetFile()), 1);
  EXPECT_EQ(other.ownParts, 1);
  EXPECT_EQ(editor.WriteToFile(editor.GetSubsetFile()), 1);
  EXPECT_EQ(editor.ownParts, 0);
  // A request for another record's key raises no objection.
  EXPECT_EQ(editor.OnCDWriteAllRequest(CHrxKey(999, Spec("cd.smp")), HRX_NONE), HRX_NO_OBJECTION);
}

TEST_F(CollectedDataFile, StartTimeGoesIntoAttributeTwelve) {
  CData d(Spec("t.smp"), HRX_EDIT);
  d.SetStartTime(1600000000);
  EXPECT_EQ(d.GetSubsetFile()->GetAttribute(FATTR_START_TIME), CStr(u"1600000000"));
  d.SetDriverName(u"drv");
  ASSERT_EQ(d.WriteToFile(d.GetSubsetFile()), 1);
  CData back(Spec("t.smp"), HRX_READER);
  ASSERT_TRUE(back.ReadFromHub());
  EXPECT_EQ(back.GetDriverName(), CStr(u"drv"));
  EXPECT_EQ(back.GetStartTime(), TimeOf(1600000000));
}

}  // namespace
