#include "reports/python/UDRScriptList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "documents/DocumentShell.h"
#include "platform/testing/TestSupport.h"

namespace {

std::string Utf16Le(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

std::string Utf16Be(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    out.push_back(static_cast<char>(c >> 8));
    out.push_back(static_cast<char>(c & 0xFF));
  }
  return out;
}

CFileSpec Write(plat::testing::TempDir& dir, const std::string& name, const std::string& bytes) {
  const std::string path = dir.File(name);
  std::ofstream(path, std::ios::binary) << bytes;
  return CFileSpec::FromNative(path);
}

// A script of exactly n bytes: a comment padded with blanks.
std::string ScriptOfSize(size_t n) {
  std::string s = "x = 1\n#";
  s.resize(n, ' ');
  return s;
}

const std::u16string kText = u"import vqx\n# \u00b5m and \u00c5\nvqx.summary('S')\n";

TEST(LoadScriptFiles, EncodingsSizesAndFailures) {
  plat::testing::TempDir dir;
  struct {
    const char* name;
    std::string bytes;
    int code;
    std::u16string text;  // expected when loaded
  } cases[] = {
      // cp1252: B5 is the micro sign, C5 the ring A.
      {"ansi.py", "import vqx\n# \xb5m and \xc5\nvqx.summary('S')\n", kScriptFileOk, kText},
      {"utf8.py", "import vqx\n# \xc2\xb5m and \xc3\x85\nvqx.summary('S')\n", kScriptFileOk, kText},
      {"bom8.PY", "\xEF\xBB\xBFimport vqx\n# \xc2\xb5m and \xc3\x85\nvqx.summary('S')\n", kScriptFileOk, kText},
      {"utf16.pyw", "\xFF\xFE" + Utf16Le(kText), kScriptFileOk, kText},
      {"short.py", "1\n", kScriptFileOk, u"1\n"},
      {"exact.py", ScriptOfSize(1048576), kScriptFileOk, {}},
      {"over.py", ScriptOfSize(1048577), kScriptFileTooLarge, {}},
      {"empty.py", "", kScriptFileEncoding, {}},
      {"be.py", "\xFE\xFF" + Utf16Be(kText), kScriptFileEncoding, {}},
      {"utf32.py", std::string("\x00\x00\xFE\xFF", 4) + std::string("\x00\x00\x00x", 4), kScriptFileEncoding, {}},
      {"odd16.py", "\xFF\xFE" + Utf16Le(u"x = 1") + "y", kScriptFileEncoding, {}},
      {"lone.py", "\xFF\xFE" + Utf16Le(u"x = \xD800"), kScriptFileEncoding, {}},
  };
  for (const auto& c : cases) {
    std::vector<SScriptFile> out;
    const CFileSpec path = Write(dir, c.name, c.bytes);
    EXPECT_EQ(c.code, LoadScriptFiles({path}, out)) << c.name;
    ASSERT_EQ(c.code == kScriptFileOk ? 1u : 0u, out.size()) << c.name;
    if (c.code != kScriptFileOk) continue;
    EXPECT_EQ(path.GetStem(), out[0].name) << c.name;
    if (!c.text.empty()) { EXPECT_EQ(c.text, out[0].text.Std()) << c.name; }
  }
  // A path that does not exist cannot be opened.
  std::vector<SScriptFile> out;
  EXPECT_EQ(kScriptFileUnreadable, LoadScriptFiles({CFileSpec::FromNative(dir.File("gone.py"))}, out));
  EXPECT_EQ(IDS_UDR_READ_FAILED, ScriptFileMessageId(kScriptFileUnreadable));
  EXPECT_EQ(IDS_UDR_ENCODING, ScriptFileMessageId(kScriptFileEncoding));
  EXPECT_EQ(IDS_UDR_TOO_LARGE, ScriptFileMessageId(kScriptFileTooLarge));
  EXPECT_EQ(0u, ScriptFileMessageId(kScriptFileCancelled));
}

TEST(LoadScriptFiles, AtMostFiveAndTheLastFailureDecides) {
  plat::testing::TempDir dir;
  std::vector<CFileSpec> paths;
  paths.push_back(Write(dir, "notes.txt", "text"));  // not a script: skipped, no failure
  paths.push_back(CFileSpec());
  for (int i = 1; i <= 6; ++i) paths.push_back(Write(dir, "s" + std::to_string(i) + ".py", "x = " + std::to_string(i)));
  std::vector<SScriptFile> out;
  EXPECT_EQ(kScriptFileOk, LoadScriptFiles(paths, out));
  ASSERT_EQ(5u, out.size());
  EXPECT_EQ(CStr(u"s1"), out[0].name);
  EXPECT_EQ(CStr(u"s5"), out[4].name);

  // Failures among good files: the good ones stay, the last failure is the code.
  const std::vector<CFileSpec> mixed = {Write(dir, "big.py", ScriptOfSize(1048577)), paths[2],
                                        Write(dir, "blank.py", ""), paths[3]};
  EXPECT_EQ(kScriptFileEncoding, LoadScriptFiles(mixed, out));
  ASSERT_EQ(2u, out.size());
  EXPECT_EQ(CStr(u"s2"), out[1].name);
}

}  // namespace
