#include "pycnometry/netimport/StatusData.h"

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/RecordBytes.h"

using NRestImport::CStatusData;
using NRestImport::ESettingsRead;
using zadtest::CRecordBytes;

namespace {

// The older file: the record as its table lays it out, then stored through a
// text-mode stream (every 0A as 0D 0A).
std::string LegacyFile(const std::string& record) {
  std::string out;
  for (char c : record) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string Record(uint8_t version, const std::u16string& folder, const std::vector<std::u16string>& addresses) {
  CRecordBytes b;
  b.U8(version).Str(folder).U32(static_cast<uint32_t>(addresses.size()));
  for (const auto& a : addresses) b.Str(a);
  return b.Get();
}

}  // namespace

TEST(StatusData, TheOlderTextModeFileReadsBackWhole) {
  // A folder with the code unit U+0A0D (stored as 0D 0A, written as 0D 0D 0A)
  // and one of 12 characters, whose length field holds 26 (0x1A).
  const std::u16string odd = u"Z:\\lab\u0A0D\\x";
  const std::u16string twelve = u"Z:\\data\\pyc1";
  ASSERT_EQ(twelve.size(), 12u);
  for (const auto& folder : {odd, twelve}) {
    CStatusData d;
    ASSERT_TRUE(NRestImport::DecodeStatusData(LegacyFile(Record(2, folder, {u"10.0.0.5", u"pyc\n2:8000"})), d));
    EXPECT_EQ(d.folder.Std(), folder);
    ASSERT_EQ(d.addresses.size(), 2u);
    EXPECT_EQ(d.addresses[1].Std(), u"pyc\n2:8000");
  }
}

// A settings file of an earlier build (a marker, then the record as it is)
// still opens.
TEST(StatusData, AFileWithTheMarkerOfAnEarlierBuildReads) {
  CStatusData d;
  ASSERT_TRUE(NRestImport::DecodeStatusData(std::string("ZRI\x1a", 4) + Record(2, u"Z:\\lab\n", {u"a"}), d));
  EXPECT_EQ(d.folder.Std(), u"Z:\\lab\n");
  ASSERT_EQ(d.addresses.size(), 1u);
}

TEST(StatusData, RefusedVersionsAndDamageGiveNothing) {
  CStatusData d;
  d.folder = CStr(u"kept");
  for (const std::string& bad : {Record(1, u"Z:\\a", {}), Record(3, u"Z:\\a", {}), Record(0, u"Z:\\a", {}),
                                 Record(2, u"Z:\\a", {u"x"}).substr(0, 20), std::string(),
                                 CRecordBytes().U8(2).Str(u"Z:\\a").U32(0xFFFFFFFFu).Get()})
    EXPECT_FALSE(NRestImport::DecodeStatusData(bad, d));
  EXPECT_EQ(d.folder, CStr(u"kept"));
}

TEST(StatusData, OurFileRoundTripsAndAnUnwritableOneIsReported) {
  plat::testing::TempDir dir;
  const CFileSpec file = CFileSpec::FromNative(dir.File("import-instrument.dat"));
  CStatusData d;
  d.folder = CStr(u"Z:\\lab\u0A0D\\results");
  d.addresses = {CStr(u"10.0.0.5:8080"), CStr(u"10.0.0.5:8080"), CStr(u"pyc-2")};
  ASSERT_TRUE(NRestImport::WriteStatusDataFile(file, d));
  std::string bytes;
  plat::ReadFile(dir.File("import-instrument.dat"), bytes);
  // The text-mode form: the 0D 0A of U+0A0D is stored as 0D 0D 0A, the
  // file is the record with every 0A preceded by a 0D.
  EXPECT_NE(bytes.find("\r\r\n"), std::string::npos);
  EXPECT_EQ(bytes[0], '\x02');
  EXPECT_EQ(bytes, LegacyFile(Record(2, d.folder.Std(), {u"10.0.0.5:8080", u"10.0.0.5:8080", u"pyc-2"})));
  CStatusData back;
  ASSERT_EQ(NRestImport::ReadStatusDataFile(file, back), ESettingsRead::kRead);
  EXPECT_EQ(back.folder, d.folder);
  EXPECT_EQ(back.addresses, d.addresses);

  EXPECT_EQ(NRestImport::ReadStatusDataFile(CFileSpec::FromNative(dir.File("none.dat")), back), ESettingsRead::kMissing);
  plat::WriteFileAtomic(dir.File("bad.dat"), "garbage");
  EXPECT_EQ(NRestImport::ReadStatusDataFile(CFileSpec::FromNative(dir.File("bad.dat")), back),
            ESettingsRead::kUnreadable);

  // A folder in the file's place: the file cannot be written, even by root.
  plat::MakeDirs(dir.File("taken.dat"));
  EXPECT_FALSE(NRestImport::WriteStatusDataFile(CFileSpec::FromNative(dir.File("taken.dat")), d));
}

TEST(StatusData, ASampleNameStaysInsideTheFolderWhateverTheInstrumentSends) {
  CStatusData d;
  d.folder = CStr(u"Z:\\lab\\imports\\");
  struct Case {
    const char16_t *model, *serial, *name, *file;
  } cases[] = {
      {u"Zeze", u"1042", u" a/b:c?d ", u"Zeze - 1042 - %T - a b c d.SMP"},
      {u"Zeze", u"../../x", u"n", u"Zeze - __ .. x - %T - n.SMP"},
      {u"Ze\\ze", u"..", u"..", u"Ze ze - __ - %T - __.SMP"},
      {u"Zeze", u"A&B", u"<*|\">", u"Zeze - A&B - %T -      .SMP"},
  };
  const CStr time = NRestImport::FormatStartTime(1700000000);
  EXPECT_EQ(time.GetLength(), 15);
  EXPECT_EQ(time.GetAt(8), u' ');
  for (const Case& c : cases) {
    const CFileSpec spec = d.MakeSampleFileSpec(CStr(c.model), CStr(c.serial), 1700000000, CStr(c.name));
    CStr want(c.file);
    want.Replace(CStr(u"%T"), time);
    EXPECT_EQ(spec.GetFolder(), CStr(u"Z:\\lab\\imports\\")) << CStr(c.serial).ToUtf8();
    EXPECT_EQ(spec.GetFileName().ToUtf8(), want.ToUtf8());
  }
}
