#include "core/FileSpec.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "core/Log.h"
#include "core/Meta.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

struct Parts {
  const char16_t* input;
  const char16_t* full;
  const char16_t* root;
  const char16_t* dir;
  const char16_t* stem;
  const char16_t* ext;
  const char16_t* folder;
  bool network;
};

}  // namespace

TEST(FileSpec, ParsingTable) {
  const Parts cases[] = {
      {u"C:\\Data\\run1.smp", u"C:\\Data\\run1.smp", u"C:", u"\\Data\\", u"run1", u".smp", u"C:\\Data\\", false},
      {u"  c:/data//x.SMP ", u"c:\\data\\x.SMP", u"c:", u"\\data\\", u"x", u".SMP", u"c:\\data\\", false},
      {u"\\\\server\\share\\f.txt", u"\\\\server\\share\\f.txt", u"\\\\server", u"\\share\\", u"f", u".txt",
       u"\\\\server\\share\\", true},
      {u"a\\b\\c.txt", u"\\a\\b\\c.txt", u"", u"\\a\\b\\", u"c", u".txt", u"\\a\\b\\", false},
      {u"c.txt", u"c.txt", u"", u"", u"c", u".txt", u"", false},
      {u"C:", u"C:\\", u"C:", u"\\", u"", u"", u"C:\\", false},
      {u"C:c.txt", u"C:\\c.txt", u"C:", u"\\", u"c", u".txt", u"C:\\", false},
      {u"C:\\dir\\", u"C:\\dir\\", u"C:", u"\\dir\\", u"", u"", u"C:\\dir\\", false},
      {u"x.tar.gz", u"x.tar.gz", u"", u"", u"x.tar", u".gz", u"", false},
      {u"name.", u"name", u"", u"", u"name", u"", u"", false},
      {u".profile", u".profile", u"", u"", u".profile", u"", u"", false},
      {u"C:\\d\\*.smp", u"C:\\d\\*.smp", u"C:", u"\\d\\", u"*", u".smp", u"C:\\d\\", false},
      // POSIX absolute paths are rooted at the drive that stands for "/".
      {u"/home/lab/data/a.smp", u"Z:\\home\\lab\\data\\a.smp", u"Z:", u"\\home\\lab\\data\\", u"a", u".smp",
       u"Z:\\home\\lab\\data\\", false},
      {u"/", u"Z:\\", u"Z:", u"\\", u"", u"", u"Z:\\", false},
      {u"", u"", u"", u"", u"", u"", u"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CStr(c.input).ToUtf8());
    CFileSpec f{CStr(c.input)};
    EXPECT_EQ(f.GetFullPath().Std(), std::u16string(c.full));
    EXPECT_EQ(f.GetRoot().Std(), std::u16string(c.root));
    EXPECT_EQ(f.GetDirectory().Std(), std::u16string(c.dir));
    EXPECT_EQ(f.GetStem().Std(), std::u16string(c.stem));
    EXPECT_EQ(f.GetExtension().Std(), std::u16string(c.ext));
    EXPECT_EQ(f.GetFolder().Std(), std::u16string(c.folder));
    EXPECT_EQ(f.GetFileName(), f.GetStem() + f.GetExtension());
    EXPECT_EQ(f.IsNetwork(), c.network);
    // A copy is a fresh parse of the full path and gives the same spec.
    CFileSpec copy(f);
    EXPECT_EQ(copy.GetFullPath().Std(), f.GetFullPath().Std());
    EXPECT_EQ(copy.GetFolder().Std(), f.GetFolder().Std());
  }
}

TEST(FileSpec, PosixPathsRoundTrip) {
  for (std::string native : {"/home/lab/data/a.smp", "/tmp/x y/\xC3\xA4rger.MTH", "/srv/d/"}) {
    CFileSpec f = CFileSpec::FromNative(native);
    EXPECT_EQ(f.NativePath(), native);
    std::ostringstream os(std::ios::binary);
    f.Write(os);
    CFileSpec g;
    std::istringstream is(os.str(), std::ios::binary);
    ASSERT_TRUE(g.Load(is));
    EXPECT_EQ(g.NativePath(), native);
  }
  // An unmapped drive cannot be opened; a mapped one lands in its folder.
  EXPECT_EQ(CFileSpec(CStr(u"C:\\Data\\a.smp")).NativePath(), "");
  plat::SetDriveRoot(u"C", "/mnt/c");
  EXPECT_EQ(CFileSpec(CStr(u"c:\\Data\\a.smp")).NativePath(), "/mnt/c/Data/a.smp");
  plat::ClearDriveRoots();
}

TEST(FileSpec, SettersAndQueries) {
  CFileSpec f(CStr(u"C:\\Data\\run1.smp"));
  for (const char16_t* e : {u"txt", u".txt", u"a.txt"}) {
    f.SetExtension(CStr(e));
    EXPECT_EQ(f.GetFullPath(), CStr(u"C:\\Data\\run1.txt"));
  }
  f.SetExtension(CStr(u"."));
  EXPECT_EQ(f.GetFullPath(), CStr(u"C:\\Data\\run1"));
  f.SetStem(CStr(u"a.b"));
  EXPECT_EQ(f.GetStem(), CStr(u"a"));
  f.SetFileName(CStr(u"probe.MTH"));
  EXPECT_EQ(f.GetFullPath(), CStr(u"C:\\Data\\probe.MTH"));
  EXPECT_EQ(f.GetExtensionNoDot(), CStr(u"MTH"));
  f.SetFolder(CStr(u"D:/Methods"));
  EXPECT_EQ(f.GetFullPath(), CStr(u"D:\\Methods\\probe.MTH"));
  EXPECT_EQ(f.SetFileNameFromPath(CStr(u"x/y/z.smp")), CStr(u"z.smp"));
  EXPECT_EQ(f.SetStemFromPath(CStr(u"x/y/w.q")), CStr(u"w.q"));

  // Paths compare as the file system does: case tells them apart.
  CFileSpec a(CStr(u"C:\\A\\x.smp")), b(CStr(u"c:\\a\\X.SMP"));
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a == CFileSpec(CStr(u"C:\\A\\x.smp")));
  EXPECT_TRUE(a < b || b < a);
  EXPECT_TRUE(a.SameExtension(b));
  EXPECT_TRUE(a.IsAbsolute());
  EXPECT_FALSE(CFileSpec(CStr(u"x.smp")).IsAbsolute());
  EXPECT_TRUE(CFileSpec(CStr(u"C:\\d\\*.smp")).HasWildcards());
  EXPECT_FALSE(CFileSpec(CStr(u"C:\\d*\\a.smp")).HasWildcards());

  CFileSpec pat(CStr(u"*.smp")), pat2(CStr(u"ab*.smp"));
  EXPECT_TRUE(CFileSpec(CStr(u"C:\\d\\Run.SMP")).MatchesPattern(pat));
  EXPECT_FALSE(CFileSpec(CStr(u"C:\\d\\Run.mth")).MatchesPattern(pat));
  EXPECT_TRUE(CFileSpec(CStr(u"a.smp")).MatchesPattern(pat2));
  EXPECT_TRUE(CFileSpec(CStr(u"ABX.smp")).MatchesPattern(pat2));
  EXPECT_FALSE(CFileSpec(CStr(u"AC.smp")).MatchesPattern(pat2));

  SameFileName same(CStr(u"C:\\x\\Cal.TCD"));
  EXPECT_TRUE(same(CStr(u"D:/other/cal.tcd")));
  EXPECT_FALSE(same(CStr(u"D:/other/cal2.tcd")));
}

TEST(FileSpec, Resolving) {
  CFileSpec base(CStr(u"C:\\a\\b\\base.smp"));
  CFileSpec up(CStr(u"..\\x\\f.txt"));
  up.ResolveAgainst(base);
  EXPECT_EQ(up.GetFullPath(), CStr(u"C:\\a\\x\\f.txt"));
  CFileSpec bare(CStr(u"f.txt"));
  bare.ResolveAgainst(base);
  EXPECT_EQ(bare.GetFullPath(), CStr(u"C:\\a\\b\\f.txt"));
  CFileSpec empty;
  empty.ResolveAgainst(base);
  EXPECT_EQ(empty.GetFullPath(), base.GetFullPath());

  CFileSpec dot(CStr(u".\\sub\\g.txt"));
  EXPECT_EQ(dot.GetFullPath(), CStr(u"\\.\\sub\\g.txt"));
  dot.ResolveDotRelative(base);
  EXPECT_EQ(dot.GetFullPath(), CStr(u"C:\\a\\b\\sub\\g.txt"));
}

TEST(FileSpec, StoredForms) {
  CFileSpec f(CStr(u"C:\\a.b"));
  std::ostringstream os(std::ios::binary);
  f.Write(os);
  std::ostringstream expect(std::ios::binary);
  expect.write("\xE0\x01\x00", 3);
  CStr(u"C:\\a.b").Write(expect);
  EXPECT_EQ(os.str(), expect.str());

  // legacy: 80 bytes of narrow text
  std::string legacy(80, '\0');
  legacy.replace(0, 12, "C:\\OLD\\x.smp");
  std::istringstream is(legacy, std::ios::binary);
  CFileSpec g;
  ASSERT_TRUE(g.Load(is));
  EXPECT_EQ(g.GetFullPath(), CStr(u"C:\\OLD\\x.smp"));
  // a short legacy field fails and clears the spec
  std::istringstream shortIs(legacy.substr(0, 20), std::ios::binary);
  CFileSpec h(CStr(u"C:\\keep.smp"));
  EXPECT_FALSE(h.Load(shortIs));
  EXPECT_TRUE(h.IsEmpty());
}

namespace {
struct CountingLog : CLogUIInterface {
  explicit CountingLog(std::vector<CStr>& t) : texts(t) {}
  bool Open() override { return true; }
  bool OpenDatabase() override { return true; }
  void Query(std::vector<SLogEntry>&, const CStr*, int64_t, int64_t, const std::vector<int32_t>&) override {}
  bool LastSessionNotClosed() override { return false; }
  void AddEntry(const SLogEntry& e) override { texts.push_back(e.text); }
  int32_t ShowMessage(const SLogEntry&, plat::Window*) override { return 0; }
  std::vector<CStr>& texts;
};
void Touch(const std::string& p, int64_t t) {
  std::ofstream(p) << "x";
  plat::SetFileTime(p, t);
}
}  // namespace

TEST(FileSpec, FileSystemQueries) {
  plat::testing::TempDir tmp;
  CFileSpec dir = CFileSpec::FromNative(tmp.Path() + "/");
  Touch(tmp.File("a.txt"), 100);
  Touch(tmp.File("b.txt"), 200);
  Touch(tmp.File("c"), 300);
  EXPECT_TRUE(dir.FolderExists());
  EXPECT_EQ(dir.GetLastWriteTime(), 200u);
  CFileSpec a = CFileSpec::FromNative(tmp.File("a.txt"));
  EXPECT_TRUE(a.FileExists());
  EXPECT_EQ(a.GetLastWriteTime(), 100u);
  EXPECT_EQ(FileLastWriteTime(a.GetFullPath()), 100u);
  EXPECT_THROW(FileLastWriteTime(CStr(u"Z:\\no\\such.file")), std::runtime_error);
  CFileSpec c = CFileSpec::FromNative(tmp.File("c"));
  EXPECT_FALSE(c.FileExists());  // no extension never "exists"
  EXPECT_FALSE(c.RemoveFile());
  EXPECT_TRUE(plat::FileStat{}.readOnly);

  CFileSpec fresh = CFileSpec::FromNative(tmp.File("new.smp"));
  EXPECT_TRUE(fresh.IsWritable(true));
  EXPECT_FALSE(CFileSpec::FromNative(tmp.File("nope/new.smp")).IsWritable());
  EXPECT_TRUE(a.IsWritable(true));
  // A file whose attributes cannot be read (a link to itself) counts as
  // read-only, whoever asks.
  ASSERT_EQ(::symlink("loop.smp", tmp.File("loop.smp").c_str()), 0);
  EXPECT_FALSE(CFileSpec::FromNative(tmp.File("loop.smp")).IsWritable());
  EXPECT_TRUE(a.RemoveFile());
  EXPECT_FALSE(a.FileExists());

  CFileSpec empty = CFileSpec::FromNative(tmp.Path() + "/empty/");
  EXPECT_TRUE(empty.CreateFolder());
  EXPECT_EQ(empty.GetLastWriteTime(), 0u);

  EXPECT_TRUE(CFileSpec(CStr(u"\\\\server\\share\\x.txt")).RootExists());
  EXPECT_TRUE(dir.RootExists());

  // A folder whose parent is missing: one information entry with the quoted path.
  ResetLogFrontEndForTests();
  std::vector<CStr> texts;
  InstallLogUI(std::make_unique<CountingLog>(texts));
  texts.clear();
  CFileSpec deep = CFileSpec::FromNative(tmp.Path() + "/missing/b/");
  EXPECT_FALSE(deep.CreateFolder());
  ASSERT_EQ(texts.size(), 1u);
  // The entry names the path in its native form.
  EXPECT_NE(texts[0].Find(CStr(u"\"" + plat::Utf8ToUtf16(tmp.Path()))), -1) << texts[0].ToUtf8();
  ResetLogFrontEndForTests();

  CFileSpec longp(CStr(u"C:\\Very\\Long\\Folder\\Name\\Of\\Data\\sample-0001.smp"));
  CStr compact = longp.GetCompactPath(30);
  EXPECT_LE(compact.GetLength(), 30);
  EXPECT_NE(compact.Find(CStr(u"...")), -1);
  EXPECT_NE(compact.Find(CStr(u"sample-0001.smp")), -1);
}

// A file without write bits is read-only for everyone: the kernel would let
// root (as the tests run) write it anyway, but the user marked it so.
TEST(FileSpec, AFileWithoutWriteBitsIsNotWritableEvenForRoot) {
  plat::testing::TempDir tmp;
  const std::string path = tmp.File("locked.SMP");
  std::ofstream(path) << "x";
  CFileSpec file = CFileSpec::FromNative(path);
  const struct {
    mode_t mode;
    bool writable;
  } kCases[] = {{0644, true}, {0444, false}, {0400, false}, {0000, false}, {0200, true}, {0466, true}};
  for (const auto& c : kCases) {
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    EXPECT_EQ(file.IsWritable(), c.writable) << std::oct << c.mode;
    EXPECT_EQ(file.IsWritable(true), c.writable && access(path.c_str(), W_OK) == 0) << std::oct << c.mode;
  }
  chmod(path.c_str(), 0644);
}

TEST(FileSpec, ReflectionShowsTheQuotedFullPath) {
  CFileSpec f(CStr(u"C:\\Data\\run1.smp"));
  NMeta::SMeta m = NMeta::Walk(f);
  ASSERT_EQ(m.members.size(), 1u);
  EXPECT_EQ(m.members[0].label, CStr(3613u));
  EXPECT_EQ(m.members[0].text, CStr(u"\"C:\\Data\\run1.smp\""));
}

// A path read back is the path written: Set of the full path is the same
// path, for every name (several dots, tabs, control characters, blanks).
TEST(FileSpec, SetOfTheFullPathIsTheSamePath) {
  const char16_t alphabet[] = {u'a', u'.', u'\t', u'\x01', u' ', u'\\', u':', u'*', u'\x7f'};
  const int k = sizeof alphabet / sizeof alphabet[0];
  std::vector<std::u16string> names;
  for (int len = 1; len <= 5; ++len) {
    std::vector<int> digit(len, 0);
    for (;;) {
      std::u16string s;
      for (int d : digit) s += alphabet[d];
      names.push_back(s);
      int i = 0;
      while (i < len && ++digit[i] == k) digit[i++] = 0;
      if (i == len) break;
    }
  }
  int failures = 0;
  for (const auto& name : names) {
    for (const char16_t* prefix : {u"", u"C:\\d\\", u"\\\\srv\\share\\x\\"}) {
      CFileSpec once(CStr(std::u16string(prefix) + name));
      CFileSpec twice(once.GetFullPath());
      if (twice.GetFullPath() == once.GetFullPath() && twice.GetStem() == once.GetStem() &&
          twice.GetExtension() == once.GetExtension())
        continue;
      if (++failures <= 10)
        ADD_FAILURE() << "\"" << CStr(std::u16string(prefix) + name).ToUtf8() << "\" -> \""
                      << once.GetFullPath().ToUtf8() << "\" -> \"" << twice.GetFullPath().ToUtf8() << "\"";
    }
  }
  EXPECT_EQ(failures, 0);
}

// A text set again gives the parts its first parse gave, whether it was set
// a moment ago, thousands of texts ago, or so long ago that it is parsed
// afresh. A new thread starts with nothing kept, so its first pass parses.
TEST(FileSpec, ATextSetAgainGivesThePartsOfItsFirstParse) {
  const char16_t alphabet[] = {u'a', u'.', u' ', u'\\', u'/', u':', u'*', u'B'};
  const int k = sizeof alphabet / sizeof alphabet[0];
  std::vector<std::u16string> texts;
  for (int len = 1; len <= 4; ++len) {
    std::vector<int> digit(len, 0);
    for (;;) {
      std::u16string s;
      for (int d : digit) s += alphabet[d];
      for (const char16_t* prefix : {u"", u"C:\\d\\", u"\\\\srv\\share\\x\\", u"/home/lab/"})
        texts.push_back(std::u16string(prefix) + s);
      int i = 0;
      while (i < len && ++digit[i] == k) digit[i++] = 0;
      if (i == len) break;
    }
  }
  ASSERT_GT(texts.size(), 16000u);
  auto parts = [](const CFileSpec& s) {
    return std::vector<std::u16string>{s.GetFullPath().Std(), s.GetRoot().Std(),      s.GetDirectory().Std(),
                                       s.GetStem().Std(),     s.GetExtension().Std(), s.GetFolder().Std(),
                                       s.GetFileName().Std(), s.IsNetwork() ? u"network" : u""};
  };
  int failures = 0;
  std::thread([&] {
    const size_t few = 3000;
    std::vector<std::vector<std::u16string>> first;
    for (const auto& t : texts) first.push_back(parts(CFileSpec(CStr(t))));
    auto check = [&](size_t i, const char* pass) {
      const CFileSpec again{CStr(texts[i])};
      if (parts(again) == first[i] && parts(CFileSpec(again)) == parts(CFileSpec(CStr(again.GetFullPath()))))
        return;
      if (++failures <= 10) ADD_FAILURE() << pass << ": \"" << CStr(texts[i]).ToUtf8() << "\"";
    };
    for (size_t i = 0; i < texts.size(); ++i) check(i, "all again");
    for (size_t i = 0; i < few; ++i) check(i, "a few");
    for (size_t i = few; i-- > 0;) check(i, "the few backwards");
    for (size_t i = texts.size(); i-- > 0;) check(i, "all backwards");
  }).join();
  EXPECT_EQ(failures, 0);
}
