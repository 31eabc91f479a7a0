#include "reports/framework/ReportStyles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

// The style file as an existing installation wrote it, built byte by byte.
class CStyleBytes {
 public:
  void Byte(uint8_t b) { raw_ += static_cast<char>(b); }
  template <class T>
  void Le(T v) {
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    raw_.append(b, sizeof(T));
  }
  void Str(const std::u16string& s) {
    Byte(0xE0);
    Le<uint16_t>(1);
    Le<uint32_t>(s.empty() ? 0 : static_cast<uint32_t>(2 * s.size() + 2));
    if (s.empty()) return;
    for (char16_t c : s) Le<uint16_t>(c);
    Le<uint16_t>(0);
  }
  void Style(uint8_t version, const std::u16string& face, int32_t size, uint8_t bold, uint8_t charSet) {
    Byte(version);
    Str(face);
    Le<int32_t>(size);
    Le<int32_t>(0);
    Le<int32_t>(0);
    for (uint8_t b : {uint8_t{0x10}, uint8_t{0x20}, uint8_t{0x30}, bold, uint8_t{0}, uint8_t{0}, uint8_t{0},
                      uint8_t{1}, uint8_t{0}})
      Byte(b);
    if (version >= 2) Byte(charSet);
  }
  // What a text-mode write put on disk: each 0x0A preceded by 0x0D.
  std::string OnDisk() const {
    std::string out;
    for (char c : raw_) {
      if (c == '\n') out += '\r';
      out += c;
    }
    return out;
  }
  const std::string& Raw() const { return raw_; }

 private:
  std::string raw_;
};

double DoubleWithCrLf() {
  const unsigned char b[8] = {0x00, 0x00, 0x00, 0x0D, 0x0A, 0x00, 0xD0, 0x3F};
  double d;
  std::memcpy(&d, b, 8);
  return d;
}

CStyleBytes UserFile(uint8_t styleVersion) {
  CStyleBytes f;
  f.Byte(1);
  f.Byte(1);
  f.Str(u"Lab 7 \u00B7 Surface");
  f.Le<uint16_t>(0);  // show banner
  f.Le<uint16_t>(1);  // show logo
  f.Str(u"C:\\Lab\\logo.bmp");
  f.Le<double>(DoubleWithCrLf());
  f.Le<double>(3.0);
  for (int i = 0; i < 11; ++i)
    f.Style(styleVersion, i == 4 ? u"Courier New" : u"Arial", i == 3 ? 10 : 12 + i, i == 5 ? 1 : 0,
            static_cast<uint8_t>(i == 7 ? 0xA1 : 0));
  f.Le<uint16_t>(3);
  f.Le<int32_t>(5);
  f.Le<uint16_t>(2);
  for (int i = 0; i < 8; ++i) f.Le<uint16_t>(i % 3 == 0 ? 1 : 0);
  f.Le<uint16_t>(0);
  f.Le<uint16_t>(1);
  f.Le<double>(0.35);
  return f;
}

std::string ReadAll(const std::string& path) {
  std::ifstream is(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(is), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream os(path, std::ios::binary);
  os << bytes;
}

class ReportStylesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("reportstyle.dta");
    SetStyleFilePath(CStr::FromUtf8(path_));
    ResetReportStyleDataForTest();
  }
  void TearDown() override {
    SetStyleFilePath(CStr(u"reportstyle.dta"));
    ResetReportStyleDataForTest();
  }
  plat::testing::TempDir dir_;
  std::string path_;
};

TEST_F(ReportStylesTest, DefaultsWithoutAFile) {
  const auto& d = GetReportStyleData();
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(CStr(u"Microsoft Sans Serif"), GetReportStyle(i).face);
    EXPECT_EQ(i == 5 ? 16 : (i == 6 || i == 8) ? 14 : 13, GetReportStyleFontSize(i));
    EXPECT_EQ(i == 2 || i == 5 ? 1 : 0, GetReportStyle(i).bold);
  }
  EXPECT_EQ(0.25, d.header.logoHeight);
  EXPECT_EQ(2.0, d.header.logoWidth);
  EXPECT_EQ(0.2, GetSplitterPosition());
  EXPECT_EQ(std::make_tuple(uint16_t{2}, int32_t{-1}, uint16_t{1}), GetGraphStyleDefaults());
  for (bool y : {false, true})
    for (bool linear : {false, true}) {
      EXPECT_EQ(2, GetGridLineStyle(y, linear));
      EXPECT_EQ(0, GetGridLineStyle2(y, linear));
    }
}

// The default logo is the metafile the program ships, even with a bitmap of
// the same stem beside it; a bitmap the user names stays a bitmap.
TEST_F(ReportStylesTest, TheDefaultLogoIsTheNamedFile) {
  const CStr before = GetDefaultLogoFile();
  std::ofstream(dir_.File("vqxlogo.bmp"), std::ios::binary) << "BM";
  std::ofstream(dir_.File("vqxlogo.emf"), std::ios::binary) << "EMF";
  for (const char* name : {"vqxlogo.emf", "vqxlogo.bmp", "missing.emf"}) {
    const CStr path = CStr(plat::StoredPath(dir_.File(name)).c_str());
    SetDefaultLogoFile(path);
    EXPECT_EQ(path, GetDefaultLogoFile()) << name;
    ResetReportStyleDataForTest();
    EXPECT_EQ(path, GetReportStyleData().header.logoFile) << name;
  }
  SetDefaultLogoFile(before);
  ResetReportStyleDataForTest();
}

TEST_F(ReportStylesTest, AUsersFileKeepsItsSettingsAndResavesByteForByte) {
  const std::string disk = UserFile(2).OnDisk();
  // The fixture really exercises the translation: sizes of 10 and a double
  // that holds 0D 0A.
  ASSERT_NE(std::string::npos, disk.find("\r\r\n"));
  ASSERT_NE(std::string::npos, disk.find(std::string("\x0D\x0A\x00\x00\x00", 5)));
  WriteAll(path_, disk);
  const auto& d = GetReportStyleData();
  EXPECT_EQ(CStr(u"Lab 7 \u00B7 Surface"), d.header.bannerText);
  EXPECT_FALSE(d.header.showBanner);
  EXPECT_TRUE(d.header.showLogo);
  EXPECT_EQ(CStr(u"C:\\Lab\\logo.bmp"), d.header.logoFile);
  EXPECT_EQ(DoubleWithCrLf(), d.header.logoHeight);
  EXPECT_EQ(3.0, d.header.logoWidth);
  EXPECT_EQ(10, GetReportStyleFontSize(3));
  EXPECT_EQ(CStr(u"Courier New"), GetReportStyle(4).face);
  EXPECT_EQ(0xA1, GetReportStyle(7).charSet);
  EXPECT_EQ(0x20, GetReportStyle(0).green);
  EXPECT_EQ(std::make_tuple(uint16_t{3}, int32_t{5}, uint16_t{2}), GetGraphStyleDefaults());
  EXPECT_EQ(1, GetGridLineStyle(false, true));   // switch 0 on, first kind solid
  EXPECT_EQ(0, GetGridLineStyle(false, false));  // switch 2 off
  EXPECT_EQ(2, GetGridLineStyle2(false, false)); // switch 3 on, second kind dotted
  EXPECT_EQ(0.35, GetSplitterPosition());
  ASSERT_TRUE(SaveReportStyleData());
  EXPECT_EQ(disk, ReadAll(path_));
}

TEST_F(ReportStylesTest, FirstVersionStyleRecordsReadWithoutCharacterSets) {
  WriteAll(path_, UserFile(1).OnDisk());
  EXPECT_EQ(10, GetReportStyleFontSize(3));
  for (int i = 0; i < 11; ++i) EXPECT_EQ(0, GetReportStyle(i).charSet);
  EXPECT_EQ(0.35, GetSplitterPosition());
  // Saved again in the current form, which reads back the same.
  ASSERT_TRUE(SaveReportStyleData());
  ResetReportStyleDataForTest();
  EXPECT_EQ(10, GetReportStyleFontSize(3));
  EXPECT_EQ(0.35, GetSplitterPosition());
}

TEST_F(ReportStylesTest, DamagedFilesGiveTheDefaultsAndAreLeftAlone) {
  std::string newer = UserFile(2).OnDisk();
  newer[0] = 2;
  const std::string whole = UserFile(2).OnDisk();
  for (const std::string& bytes : {newer, whole.substr(0, whole.size() - 3), whole.substr(0, 40), std::string()}) {
    WriteAll(path_, bytes);
    ResetReportStyleDataForTest();
    EXPECT_EQ(13, GetReportStyleFontSize(3));
    EXPECT_EQ(0.2, GetSplitterPosition());
    EXPECT_TRUE(GetReportStyleHeader().showBanner);
    EXPECT_EQ(bytes, ReadAll(path_));
  }
}

TEST_F(ReportStylesTest, SplitterPositionIsClampedAndStoredAtOnce) {
  SetSplitterPosition(-0.4);
  EXPECT_EQ(0.0, GetSplitterPosition());
  ResetReportStyleDataForTest();
  EXPECT_EQ(0.0, GetSplitterPosition());
  SetSplitterPosition(0.6);
  ResetReportStyleDataForTest();
  EXPECT_EQ(0.6, GetSplitterPosition());
}

TEST(ReportStyleTextMode, TranslationBothWays) {
  EXPECT_EQ(std::string("a\r\nb\r\r\n"), TextModeEncode("a\nb\r\n"));
  EXPECT_EQ(std::string("a\nb\r\n"), TextModeDecode("a\r\nb\r\r\n"));
  EXPECT_EQ(std::string("\r"), TextModeDecode("\r"));  // a lone CR at the end stays
  EXPECT_EQ(std::string("\n\n"), TextModeDecode("\r\n\r\n"));
}

TEST(ReportStyleObservers, NotifiedAfterEachChange) {
  struct CObs : CReportDefaultsNotify {
    int n = 0;
    void OnDefaultsChanged() override { ++n; }
  };
  CObs a;
  {
    CObs b;
    NotifyReportDefaultsChanged();
    EXPECT_EQ(1, b.n);
  }
  NotifyReportDefaultsChanged();
  EXPECT_EQ(2, a.n);
}

}  // namespace
