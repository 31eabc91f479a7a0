#include "services/CryptoLibrary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "platform/testing/TestSupport.h"
#include "services/cryptolib/CryptoEntryPoints.h"

namespace {

unsigned ModeOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

const std::array<CStr, 6> kTexts = {CStr(u"labsvc"), CStr(u"S3cr3t pass w\u00f6rd"), CStr(u"LABHOST"),
                                    CStr(u"zad-developers"), CStr(u"zad-analysts"), CStr(u"Z:\\srv\\lab\\repo")};

struct CryptoFixture : ::testing::Test {
  plat::testing::TempDir dir;
  CFileSpec key = CFileSpec::FromNative(dir.File("auinfo.key"));
  CFileSpec file = CFileSpec::FromNative(dir.File("auinfo.sec"));
};

}  // namespace

TEST_F(CryptoFixture, RoundTripThroughTheRunTimeBinding) {
  int32_t err = -1;
  {
    CCryptoLibrary lib(key);  // from the program folder, as the program loads it
    ASSERT_TRUE(lib.IsLoaded());
    lib.Encrypt(kTexts, file, err);
    ASSERT_EQ(err, 0);
  }
  EXPECT_EQ(ModeOf(dir.File("auinfo.sec")), 0600u);
  EXPECT_EQ(ModeOf(dir.File("auinfo.key")), 0600u);
  std::string stored;
  ASSERT_EQ(plat::ReadFile(dir.File("auinfo.sec"), stored), 0);
  EXPECT_EQ(stored.find("labsvc"), std::string::npos);
  EXPECT_EQ(stored.find("l\0a\0b\0s\0v\0c", 0, 12), std::string::npos);

  std::array<CStr, 6> back;
  CCryptoLibrary lib(key);
  lib.Decrypt(file, back, err);
  ASSERT_EQ(err, 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(back[i].Std(), kTexts[i].Std()) << i;

  // No temporary files are left beside the two.
  std::vector<std::string> names;
  plat::ListDir(dir.Path(), names);
  EXPECT_EQ(names.size(), 2u);
}

TEST_F(CryptoFixture, MissingLibraryCallsNothing) {
  CCryptoLibrary lib(dir.File("vqx-crypto.so"), key);
  EXPECT_FALSE(lib.IsLoaded());
  int32_t err = 0;
  EXPECT_EQ(lib.Encrypt(kTexts, file, err), 0);
  EXPECT_NE(err, 0);
  std::array<CStr, 6> back;
  err = 0;
  EXPECT_EQ(lib.Decrypt(file, back, err), 0);
  EXPECT_NE(err, 0);
  plat::FileStat st;
  plat::Stat(dir.File("auinfo.sec"), st);
  EXPECT_FALSE(st.exists);
  // A relative name is not looked up along the library search path.
  CCryptoLibrary bare(std::string(kCryptoLibraryName), key);
  EXPECT_FALSE(bare.IsLoaded());
}

TEST_F(CryptoFixture, AlteredFileOrOtherKeyIsRefused) {
  int32_t err = -1;
  CCryptoLibrary(key).Encrypt(kTexts, file, err);
  ASSERT_EQ(err, 0);
  std::string bytes;
  ASSERT_EQ(plat::ReadFile(dir.File("auinfo.sec"), bytes), 0);

  std::array<CStr, 6> back;
  {
    std::string bad = bytes;
    bad[bad.size() / 2] ^= 1;
    ASSERT_EQ(plat::WriteFileAtomic(dir.File("bad.sec"), bad, 0600), 0);
    CCryptoLibrary(key).Decrypt(CFileSpec::FromNative(dir.File("bad.sec")), back, err);
    EXPECT_EQ(err, NCryptoLib::kFileDamaged);
    EXPECT_TRUE(back[1].IsEmpty());
  }
  {
    ASSERT_EQ(plat::WriteFileAtomic(dir.File("short.sec"), bytes.substr(0, 20), 0600), 0);
    CCryptoLibrary(key).Decrypt(CFileSpec::FromNative(dir.File("short.sec")), back, err);
    EXPECT_EQ(err, NCryptoLib::kFileDamaged);
  }
  {
    CFileSpec other = CFileSpec::FromNative(dir.File("other.key"));
    CCryptoLibrary(other).Encrypt(kTexts, CFileSpec::FromNative(dir.File("x.sec")), err);  // creates other.key
    ASSERT_EQ(err, 0);
    CCryptoLibrary(other).Decrypt(file, back, err);
    EXPECT_EQ(err, NCryptoLib::kFileDamaged);
  }
  {
    CCryptoLibrary(CFileSpec::FromNative(dir.File("none.key"))).Decrypt(file, back, err);
    EXPECT_EQ(err, NCryptoLib::kKeyMissing);
    ASSERT_EQ(plat::WriteFileAtomic(dir.File("cut.key"), "short", 0600), 0);
    CCryptoLibrary(CFileSpec::FromNative(dir.File("cut.key"))).Decrypt(file, back, err);
    EXPECT_EQ(err, NCryptoLib::kKeyDamaged);
  }
}

TEST_F(CryptoFixture, LongTextsAreCutToTheCallersCapacities) {
  // Texts longer than the buffers: each comes back cut to capacity - 1 units,
  // and a surrogate pair at the cut is not split.
  std::array<CStr, 6> longTexts;
  for (int i = 0; i < 6; ++i) longTexts[i] = CStr(std::u16string(NCryptoLib::kTextCapacity[i] + 40, u'a' + i));
  std::u16string domain(29, u'd');
  domain += u"\U0001F600";  // units 29 and 30 of a 31-unit buffer
  longTexts[2] = CStr(domain);
  int32_t err = -1;
  CCryptoLibrary(key).Encrypt(longTexts, file, err);
  ASSERT_EQ(err, 0);

  // Raw buffers of exactly the listed capacities, with guard units after them.
  constexpr int kGuard = 8;
  std::vector<char16_t> raw[6];
  char16_t* ptr[6];
  for (int i = 0; i < 6; ++i) {
    raw[i].assign(NCryptoLib::kTextCapacity[i] + kGuard, u'#');
    std::fill(raw[i].begin(), raw[i].begin() + NCryptoLib::kTextCapacity[i], u'\0');
    ptr[i] = raw[i].data();
  }
  std::u16string path = plat::Utf8ToUtf16(file.NativePath());
  CCryptoLibrary lib(key);
  lib.Decrypt(path.c_str(), &ptr[0], &ptr[1], &ptr[2], &ptr[3], &ptr[4], &ptr[5], &err);
  ASSERT_EQ(err, 0);
  for (int i = 0; i < 6; ++i) {
    int cap = NCryptoLib::kTextCapacity[i];
    for (int g = 0; g < kGuard; ++g) EXPECT_EQ(raw[i][cap + g], u'#') << "buffer " << i << " overrun";
    EXPECT_EQ(raw[i][cap - 1], u'\0');
    std::u16string got(raw[i].data());
    if (i == 2)
      EXPECT_EQ(got, std::u16string(29, u'd'));
    else
      EXPECT_EQ(got, std::u16string(cap - 1, u'a' + i));
  }
}
