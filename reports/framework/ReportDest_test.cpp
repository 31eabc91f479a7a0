#include "reports/framework/ReportDest.h"

#include <gtest/gtest.h>

#include <sstream>

#include "documents/DocumentShell.h"
#include "reports/framework/testing/ByteFixture.h"

using reporttest::SBytes;

namespace {

void SetSetting(const char16_t* key, int v) { WriteProfileInt(CStr(CReportDest::kSection), CStr(key), v); }

struct SettingsGuard {
  SettingsGuard() { Clear(); }
  ~SettingsGuard() { Clear(); }
  static void Clear() {
    GetDocumentShell().WriteProfileString(CStr(u"private"), CStr(u"ReportDestination"), CStr());
    GetDocumentShell().WriteProfileString(CStr(u"private"), CStr(u"ReportFileType"), CStr());
  }
};

std::string Saved(CReportDest& d) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(d.Save(os));
  return os.str();
}

}  // namespace

TEST(ReportDest, DefaultsFromTheSettings) {
  SettingsGuard g;
  struct Case {
    int kind, type;
    uint16_t wantKind, wantType;
    const char16_t* name;
  };
  for (Case c : {Case{-9, -9, 0, 3, u"*.PDF"}, Case{2, 0, 2, 3, u"*.PDF"}, Case{3, 4, 3, 4, u"*.TXT"},
                 Case{4, 5, 0, 3, u"*.PDF"}, Case{-1, 1, 0, 1, u"*.XLS"}}) {
    if (c.kind != -9) SetSetting(CReportDest::kKeyDestination, c.kind);
    if (c.type != -9) SetSetting(CReportDest::kKeyFileType, c.type);
    CReportDest d;
    EXPECT_EQ(c.wantKind, d.kind) << c.kind;
    EXPECT_EQ(c.wantType, d.exportType) << c.type;
    EXPECT_EQ(CStr(c.name), d.GetFileSpec().GetFileName());
    EXPECT_EQ(CStr(u"*"), d.GetFileSpec().GetStem());
    EXPECT_EQ(1, d.copies);
  }
  SetSetting(CReportDest::kKeyDestination, 2);
  CPreviewDest preview;
  EXPECT_EQ(0, preview.kind);
}

TEST(ReportDest, EveryStoredVersion) {
  SettingsGuard g;
  const CStr path(u"C:\\Out\\A.PDF");
  auto spec = [&](SBytes& b) {
    std::ostringstream os(std::ios::binary);
    CFileSpec(path).Write(os);
    b.Raw(os.str());
  };
  for (uint8_t v = 1; v <= 6; ++v) {
    SCOPED_TRACE(int(v));
    SBytes b;
    b.U8(v);
    if (v == 1) {
      b.U8(0x55).U16(2);
      spec(b);
    } else {
      b.U16(1).U16(2).U16(4);
      spec(b);
      if (v == 3) b.Str(CStr(u"dropped"));
      if (v >= 5) b.U16(1).U16(v == 5 ? 0 : 4);
      if (v == 6) b.U16(7);
    }
    b.U16(0xABCD);
    // Fields the version does not carry keep what they held before the read:
    // the settings' type (4) for a new destination, option word B and the
    // flag as set.
    SetSetting(CReportDest::kKeyFileType, 4);
    CReportDest d;
    d.exportFlag = 5;
    d.exportOption = 9;
    auto in = b.In();
    ASSERT_TRUE(d.Load(in));
    uint16_t next = 0;
    zad::ReadLE(in, next);
    EXPECT_EQ(0xABCD, next);
    EXPECT_EQ(2, d.kind);
    EXPECT_EQ(path, d.GetFileSpec().GetFullPath());
    EXPECT_EQ(v == 1 ? 0 : 1, d.outputFlag);
    EXPECT_EQ(v == 1 ? 1 : 4, d.copies);
    EXPECT_EQ(v == 5 ? 3 : 4, d.exportType) << "a stored 0 becomes PDF";
    EXPECT_EQ(v >= 5 ? 1 : 5, d.exportFlag);
    EXPECT_EQ(v == 6 ? 7 : 9, d.exportOption);
    // Written as version 6 and read back alike.
    std::string bytes = Saved(d);
    EXPECT_EQ(6, bytes[0]);
    CReportDest back;
    std::istringstream in2(bytes);
    ASSERT_TRUE(back.Load(in2));
    EXPECT_TRUE(back == d);
  }
  SBytes newer;
  newer.U8(7).U16(0);
  CReportDest d;
  auto in = newer.In();
  EXPECT_FALSE(d.Load(in));
}

TEST(ReportDest, ADamagedRecordGivesTheDefaults) {
  SettingsGuard g;
  SetSetting(CReportDest::kKeyDestination, 1);
  std::ostringstream os(std::ios::binary);
  CFileSpec(CStr(u"C:\\Out\\Rep.TXT")).Write(os);
  const std::string spec = os.str();
  SBytes whole;
  whole.U8(6).U16(1).U16(2).U16(5);
  whole.Raw(spec);
  whole.U16(1).U16(4).U16(0);
  const std::string bytes = whole.In().str();
  // Cut inside the file spec and inside the trailing words.
  for (size_t cut : {size_t(4), size_t(8), 7 + spec.size() / 2, bytes.size() - 1}) {
    SCOPED_TRACE(cut);
    std::istringstream in(bytes.substr(0, cut));
    CReportDest d;
    d.kind = 2;
    d.copies = 7;
    EXPECT_FALSE(d.Load(in));
    EXPECT_TRUE(d == CReportDest());
    EXPECT_EQ(1, d.kind);
  }
}

TEST(ReportDest, PatternsAndAssign) {
  EXPECT_EQ(CStr(u"*.XML"), CReportDest::GetExportFilePattern(2));
  EXPECT_EQ(CStr(), CReportDest::GetExportFilePattern(6));
  EXPECT_EQ(3336u, CReportDest::GetExportTypeTextId(2));
  CReportDest a, b;
  a.kind = 1;
  a.copies = 9;
  a.exportOption = 2;
  a.SetFileSpec(CStr(u"C:\\x\\y.TXT"));
  b.Assign(a);
  EXPECT_TRUE(a == b);
  CReportDest c(a);
  EXPECT_TRUE(c == a);
}
