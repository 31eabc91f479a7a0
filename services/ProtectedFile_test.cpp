#include "services/ProtectedFile.h"

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "services/Digest.h"

namespace {

std::string Hex(const std::string& b) {
  static const char* d = "0123456789abcdef";
  std::string s;
  for (unsigned char c : b) {
    s += d[c >> 4];
    s += d[c & 15];
  }
  return s;
}

const std::string kSalt = NSecurity::kDefaultProtectedFileSalt;
const std::string kJson = "{\"name\": \"N2\"}\n";
// Python: base64.b64encode(hashlib.sha3_256(salt + content).digest())
const std::string kJsonDigest = "aq4u4EP/2MnF1mnX5V33/FS0hFwv3ZuRiMdfBHJM6a8=";

}  // namespace

TEST(Digest, Sha3TestVectors) {
  EXPECT_EQ(Hex(NSecurity::Sha3_256("")), "a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a");
  EXPECT_EQ(Hex(NSecurity::Sha3_256("abc")), "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532");
  EXPECT_EQ(NSecurity::DigestText("abc"), "Ophdp0/iJbIEXBcta9OQvYVfCG4+nVJbRr/iRRFDFTI=");
  EXPECT_EQ(NSecurity::DigestText(kSalt + kJson), kJsonDigest);
}

TEST(Digest, Base64LineBreaksAndDigestLength) {
  std::string sixty;
  for (int i = 0; i < 60; ++i) sixty += static_cast<char>(i);
  const std::string b64 = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7";
  EXPECT_EQ(NSecurity::Base64Encode(sixty, false), b64);
  EXPECT_EQ(NSecurity::Base64Encode(sixty, true), b64.substr(0, 72) + "\n" + b64.substr(72) + "\n");
  // 32 digest bytes give one line of 44 characters; the encoder's closing line feed is dropped.
  std::string d = NSecurity::DigestText(kSalt);
  EXPECT_EQ(d.size(), 44u);
  EXPECT_EQ(d.back(), '=');
  EXPECT_EQ(d.find('\n'), std::string::npos);
  std::string back;
  ASSERT_TRUE(NSecurity::Base64Decode(b64, back));
  EXPECT_EQ(back, sixty);
  EXPECT_FALSE(NSecurity::Base64Decode("ab$d", back));
}

TEST(ProtectedFile, AcceptsOnlyTheMatchingDigest) {
  struct Case {
    const char* what;
    std::string file;
    bool accepted;
  } cases[] = {
      {"plain", kJsonDigest + "\n" + kJson, true},
      {"CR LF digest line", kJsonDigest + "\r\n" + kJson, true},
      {"text after the digest", kJsonDigest + " produced by tool 2.1\n" + kJson, true},
      {"leading empty lines", "\n\r\n  \t" + kJsonDigest + "\n" + kJson, true},
      {"converted to CR LF", kJsonDigest + "\r\n{\"name\": \"N2\"}\r\n", true},
      {"one content byte changed", kJsonDigest + "\n{\"name\": \"N3\"}\n", false},
      {"digest case changed", "AQ4u4EP/2MnF1mnX5V33/FS0hFwv3ZuRiMdfBHJM6a8=\n" + kJson, false},
      {"digest shortened", kJsonDigest.substr(0, 43) + "\n" + kJson, false},
      {"no digest line", kJson, false},
      {"empty file", "", false},
  };
  plat::testing::TempDir dir;
  for (const auto& c : cases) {
    std::string path = dir.File("gas.fpi");
    ASSERT_EQ(plat::WriteFileAtomic(path, c.file), 0);
    std::string got = ReadProtectedFile(CFileSpec::FromNative(path), kSalt);
    EXPECT_EQ(got, c.accepted ? kJson : std::string()) << c.what;
  }
  // Another salt refuses even the intact file.
  EXPECT_EQ(CheckProtectedContent(kJsonDigest + "\n" + kJson, "Another-salt-of-20ch"), "");
  EXPECT_EQ(ReadProtectedFile(CFileSpec::FromNative(dir.File("missing.fpi")), kSalt), "");
}

TEST(ProtectedFile, DigestOverCrLfContentFails) {
  // The producing tool digests the content as text mode delivers it (LF only);
  // a digest taken over CR LF bytes can never match after folding.
  std::string crlf = "{\"name\": \"N2\"}\r\n";
  std::string file = NSecurity::DigestText(kSalt + crlf) + "\r\n" + crlf;
  EXPECT_EQ(CheckProtectedContent(file, kSalt), "");
}

TEST(ProtectedFile, EmptyContentReadsAsEmpty) {
  std::string file = NSecurity::DigestText(kSalt) + "\n";
  EXPECT_EQ(NSecurity::DigestText(kSalt).size(), 44u);
  EXPECT_EQ(CheckProtectedContent(file, kSalt), "");
}

#include "services/IniSettings.h"

TEST(ProtectedFile, SaltFromTheInstallationSettings) {
  plat::testing::TempDir dir;
  CIniSettings ini(CFileSpec::FromNative(dir.File("zadoravo.INI")));
  EXPECT_EQ(GetProtectedFileSalt(nullptr), kSalt);
  EXPECT_EQ(GetProtectedFileSalt(&ini), kSalt);  // the built-in value is the default
  ini.WriteSectionString(1, u"ProtectedFileSalt", u"Site-salt-0123456789");
  EXPECT_EQ(GetProtectedFileSalt(&ini), "Site-salt-0123456789");
  std::string file = NSecurity::DigestText("Site-salt-0123456789" + kJson) + "\n" + kJson;
  EXPECT_EQ(CheckProtectedContent(file, GetProtectedFileSalt(&ini)), kJson);
  EXPECT_EQ(CheckProtectedContent(file, kSalt), "");
}
