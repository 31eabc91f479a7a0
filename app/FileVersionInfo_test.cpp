#include "app/FileVersionInfo.h"

#include <gtest/gtest.h>

#include "app/ProgramVersion.h"

namespace {

SVersionResource Sample() {
  SVersionResource r;
  r.fixed.signature = kVersionSignature;
  r.fixed.fileVersionMS = 0x00020003;
  r.translations = {0x04E40407u};  // German, code page 1252
  r.stringTables = {{u"040704E4", {{u"ProductName", u"Testgerät"}, {u"Custom", u"x"}}},
                    {u"00000000", {{u"ProductName", u"neutral"}}}};
  return r;
}

TEST(FileVersionInfo, ProgramVersionData) {
  CFileVersionInfo info;
  ASSERT_TRUE(info.Create(ProgramVersionModule()));
  EXPECT_EQ(kVersionSignature, info.GetFixedInfo().signature);
  CStr name, version;
  EXPECT_TRUE(info.GetValue(CFileVersionInfo::kProductName, name));
  EXPECT_EQ("zadoravo", name.ToUtf8());
  EXPECT_TRUE(info.GetValue(CFileVersionInfo::kProductVersion, version));
  EXPECT_EQ(std::string(ZAD_TEST_VERSION), version.ToUtf8());
  EXPECT_FALSE(info.GetValue(0, name));  // no "Comments"
  EXPECT_TRUE(info.GetValueByName(CStr(u"companyname"), name));
}

TEST(FileVersionInfo, StandardNamesAndBuffers) {
  EXPECT_EQ(std::u16string(u"Comments"), CFileVersionInfo::StandardName(0));
  EXPECT_EQ(std::u16string(u"FileVersion"), CFileVersionInfo::StandardName(3));
  EXPECT_EQ(std::u16string(u"SpecialBuild"), CFileVersionInfo::StandardName(11));
  EXPECT_EQ(std::u16string(u"OLESelfRegister"), CFileVersionInfo::StandardName(12));
  EXPECT_EQ(nullptr, CFileVersionInfo::StandardName(13));

  SVersionResource r = Sample();
  CFileVersionInfo info;
  ASSERT_TRUE(info.Create(&r));
  EXPECT_EQ(1u, info.GetTranslationCount());
  char16_t buf[6];
  std::fill(std::begin(buf), std::end(buf), u'#');
  EXPECT_FALSE(info.GetValue(13, buf, 6));
  EXPECT_EQ(u'#', buf[0]);  // untouched
  EXPECT_TRUE(info.GetValue(9, buf, 6));
  EXPECT_EQ(std::u16string(u"Testg"), buf);  // cut to maxChars - 1 and a zero
  EXPECT_TRUE(info.GetValue(9, nullptr, 0));  // exists
  EXPECT_FALSE(info.GetValue(9, buf, 0));
  EXPECT_FALSE(info.GetValue(10, buf, 6));
  EXPECT_EQ(u'\0', buf[0]);  // zeroed before the query
  EXPECT_TRUE(info.GetValueByName(u"custom", buf, 6));
  EXPECT_FALSE(info.GetValueByName(nullptr, buf, 6));
  // The resource was copied: the module's data may go.
  r.stringTables.clear();
  CStr name;
  EXPECT_TRUE(info.GetValue(9, name));
  EXPECT_EQ("Testgerät", name.ToUtf8());
}

TEST(FileVersionInfo, MissingOrIncompleteResources) {
  CFileVersionInfo info;
  EXPECT_FALSE(info.Create(nullptr));
  SVersionResource none;
  none.present = false;
  EXPECT_FALSE(info.Create(&none));
  SVersionResource noTable = Sample();
  noTable.hasTranslationTable = false;
  EXPECT_FALSE(info.Create(&noTable));
  EXPECT_FALSE(info.IsValid());
  char16_t buf[8];
  EXPECT_FALSE(info.GetValue(9, buf, 8));
  SVersionResource badSignature = Sample();
  badSignature.fixed.signature = 0;
  EXPECT_FALSE(info.Create(&badSignature));

  // An empty translation table: the strings of language 0, code page 0.
  SVersionResource empty = Sample();
  empty.translations.clear();
  ASSERT_TRUE(info.Create(&empty));
  EXPECT_EQ(0u, info.GetTranslationCount());
  CStr name;
  EXPECT_TRUE(info.GetValue(9, name));
  EXPECT_EQ("neutral", name.ToUtf8());
  info.Reset();
  EXPECT_FALSE(info.GetValue(9, name));
}

}  // namespace
