#include "services/IniSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <utility>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "services/ProfileFile.h"

namespace {

class IniSettingsTest : public ::testing::Test {
 protected:
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir_.File(name)); }
  CFileSpec Write(const std::string& name, const std::string& content) const {
    EXPECT_EQ(0, plat::WriteFileAtomic(dir_.File(name), content));
    return Spec(name);
  }
  std::string Read(const std::string& name) const {
    std::string s;
    plat::ReadFile(dir_.File(name), s);
    return s;
  }
  plat::testing::TempDir dir_;
};

// The reading rules, one file and a table of lookups.
TEST_F(IniSettingsTest, ReadingRulesOfProfileFiles) {
  CFileSpec f = Write("rules.ini",
                      "lead=before any section\r\n"
                      "[Public]\r\n"
                      "  LogSize = 35000  \r\n"
                      "plain=text with = sign\r\n"
                      "quoted=\"  in quotes  \"\r\n"
                      "single='x'\r\n"
                      "half=\"open\r\n"
                      "; comment=not a key\r\n"
                      "bare\r\n"
                      "empty=\r\n"
                      "dup=first\r\n"
                      "DUP=second\r\n"
                      "digits=12abc\r\n"
                      "signed=-42x\r\n"
                      "plus=+7\r\n"
                      "nodigits=abc\r\n"
                      "huge=99999999999999\r\n"
                      "inner=\" 15\"\r\n"
                      "[private]\r\n"
                      "Balances=3\r\n"
                      "[broken\r\n"
                      "after=broken header is a key line\r\n"
                      "[ public ]\r\n"
                      "spaced=1\r\n"
                      "[PUBLIC]\r\n"
                      "later=only in the second public section\r\n");
  struct Case {
    const char16_t* section;
    const char16_t* key;
    const char16_t* expected;
  } cases[] = {
      {u"", u"lead", u"before any section"},
      {u"public", u"logsize", u"35000"},
      {u"PUBLIC", u"LOGSIZE", u"35000"},
      {u"public", u"plain", u"text with = sign"},
      {u"public", u"quoted", u"  in quotes  "},
      {u"public", u"single", u"x"},
      {u"public", u"half", u"\"open"},
      {u"public", u"comment", u"<default>"},  // a comment line is no key of that name
      {u"public", u"bare", u""},
      {u"public", u"empty", u""},
      {u"public", u"dup", u"first"},
      {u"public", u"missing", u"<default>"},
      {u"private", u"balances", u"3"},
      {u"public", u"spaced", u"<default>"},   // "[ public ]" is another section name
      {u" public ", u"spaced", u"1"},
      {u"public", u"later", u"<default>"},    // only the first section of a name is searched
      {u"private", u"after", u"broken header is a key line"},
      {u"private", u"[broken", u""},
      {u"nosuch", u"lead", u"<default>"},
  };
  for (const auto& c : cases) {
    CStr out;
    NProfile::GetString(f, c.section, c.key, u"<default>", out, 256);
    EXPECT_EQ(CStr(c.expected).ToUtf8(), out.ToUtf8())
        << "[" << CStr(c.section) << "] " << CStr(c.key);
  }

  struct IntCase {
    const char16_t* key;
    int expected;
  } ints[] = {{u"LogSize", 35000}, {u"digits", 12},  {u"signed", -42},         {u"plus", 7},
              {u"nodigits", 0},    {u"empty", -1},   {u"missing", -1},         {u"bare", -1},
              {u"inner", 15},      {u"huge", INT32_MAX}};
  for (const auto& c : ints)
    EXPECT_EQ(c.expected, NProfile::GetInt(f, u"public", c.key, -1)) << CStr(c.key);
}

TEST_F(IniSettingsTest, StringsAreCutAtTheBufferSize) {
  CFileSpec f = Write("cut.ini", "[private]\nBalancePort=abcdefghijklmnopqrstuvwxyz0123\n");
  CIniSettings s(f);
  CStr out;
  s.ReadSectionString(1, u"BalancePort", out, 25, u"COM1");
  EXPECT_EQ("abcdefghijklmnopqrstuvwx", out.ToUtf8());
  s.ReadSectionString(1, u"BalancePort", out, 1, u"COM1");
  EXPECT_EQ("", out.ToUtf8());
  s.ReadSectionString(1, u"BalancePort", out, 0, u"COM1");
  EXPECT_EQ("", out.ToUtf8());
  // The default is cut the same way, after its trailing blanks are dropped.
  s.ReadSectionString(1, u"BalanceParam", out, 5, u"9600,n,7,2");
  EXPECT_EQ("9600", out.ToUtf8());
  s.ReadSectionString(1, u"BalanceParam", out, 25, u"9600,n,7,2   ");
  EXPECT_EQ("9600,n,7,2", out.ToUtf8());
}

TEST_F(IniSettingsTest, DoublesUseThePointWhateverTheLocale) {
  CFileSpec f = Write("d.ini", "[public]\nA=1.5\nB=abc\nC=\nD=2.25e2 mm\nE=1,5\n");
  const char* previous = std::setlocale(LC_ALL, nullptr);
  std::string saved = previous ? previous : "C";
  bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  CIniSettings s(f);
  double v = 0;
  s.ReadDouble(u"public", u"A", v, 9);
  EXPECT_DOUBLE_EQ(1.5, v);
  s.ReadDouble(u"public", u"B", v, 9);
  EXPECT_DOUBLE_EQ(0, v);
  s.ReadDouble(u"public", u"C", v, 9);
  EXPECT_DOUBLE_EQ(9, v);
  s.ReadDouble(u"public", u"missing", v, 9);
  EXPECT_DOUBLE_EQ(9, v);
  s.ReadDouble(u"public", u"D", v, 9);
  EXPECT_DOUBLE_EQ(225, v);
  s.ReadDouble(u"public", u"E", v, 9);
  EXPECT_DOUBLE_EQ(1, v);
  std::setlocale(LC_ALL, saved.c_str());
  if (!comma) GTEST_LOG_(INFO) << "no comma locale installed; read in the C locale only";
}

TEST_F(IniSettingsTest, WrittenValuesAreReadBackByAFreshAccessor) {
  CFileSpec f = Spec("new.ini");
  {
    CIniSettings s(f);
    EXPECT_FALSE(s.Existed());
    int v = 5;
    s.ReadSectionInt(1, u"Balances", v, 0);
    EXPECT_EQ(0, v);
    s.WriteSectionInt(1, u"Balances", 1);
    s.ReadSectionInt(1, u"Balances", v, 0);  // no cache: the next read sees it
    EXPECT_EQ(1, v);
    s.WriteSectionString(1, u"BalancePort", u"/dev/ttyUSB0");
    EXPECT_TRUE(s.WriteInt(u"public", u"LogSize", 40000));
    s.WriteString(u"public", u"Text", u"Grüße – ±0.5 µm");
  }
  CIniSettings fresh(f);
  EXPECT_TRUE(fresh.Existed());
  int v = 0;
  fresh.ReadSectionInt(1, u"balances", v, 0);
  EXPECT_EQ(1, v);
  fresh.ReadInt(u"PUBLIC", u"logsize", v, 0);
  EXPECT_EQ(40000, v);
  CStr s;
  fresh.ReadSectionString(1, u"BalancePort", s, 25, u"COM1");
  EXPECT_EQ("/dev/ttyUSB0", s.ToUtf8());
  fresh.ReadString(u"public", u"text", s, 200, u"");
  EXPECT_EQ("Grüße – ±0.5 µm", s.ToUtf8());
  EXPECT_EQ("[private]\nBalances=1\nBalancePort=/dev/ttyUSB0\n\n[public]\nLogSize=40000\nText=Grüße – ±0.5 µm\n",
            Read("new.ini"));
}

TEST_F(IniSettingsTest, WritesKeepOtherLinesEncodingAndLineEnds) {
  Write("keep.ini",
        "; site settings\r\n[public]\r\n  logsize = 20000\r\nOther=1\r\n\r\n[private]\r\nX=1\r\n\r\n"
        "; trailing comment\r\n");
  CIniSettings s(Spec("keep.ini"));
  s.WriteInt(u"public", u"LogSize", 30000);   // replaced in place, spelling kept
  s.WriteSectionString(1, u"New", u"v");      // after the section's last key
  s.WriteSectionString(0, u"Other", u"1");    // unchanged value: nothing to do
  EXPECT_EQ(
      "; site settings\r\n[public]\r\n  logsize=30000\r\nOther=1\r\n\r\n[private]\r\nX=1\r\nNew=v\r\n\r\n"
      "; trailing comment\r\n",
      Read("keep.ini"));

  // A UTF-16 file (as older installations wrote them) stays UTF-16.
  std::string u16 = "\xFF\xFE";
  for (char c : std::string("[private]\r\nA=1\r\n")) u16 += std::string(1, c) + '\0';
  Write("wide.ini", u16);
  CIniSettings w(Spec("wide.ini"));
  int v = 0;
  w.ReadSectionInt(1, u"a", v, 0);
  EXPECT_EQ(1, v);
  w.WriteSectionInt(1, u"B", 2);
  std::string expected = "\xFF\xFE";
  for (char c : std::string("[private]\r\nA=1\r\nB=2\r\n")) expected += std::string(1, c) + '\0';
  EXPECT_EQ(expected, Read("wide.ini"));

  // An 8-bit file of the ANSI code page is read as such.
  Write("ansi.ini", "[public]\nName=M\xFC" "ller\n");
  CStr name;
  CIniSettings(Spec("ansi.ini")).ReadString(u"public", u"name", name, 50, u"");
  EXPECT_EQ("Müller", name.ToUtf8());
}

// Several keys written at once leave the file as the same keys written one
// after the other: new and existing sections, values kept and changed, a key
// that cannot be stored among them, and a file that does not exist yet.
TEST_F(IniSettingsTest, KeysWrittenTogetherLeaveTheFileAsWrittenOneByOne) {
  const std::string start =
      "; site\r\n[Info]\r\n  status = 1\r\nDirectory=Z:\\old\\\r\n\r\n; next\r\n[Other]\r\nA=1\r\n";
  const std::vector<std::pair<CStr, CStr>> keys{
      {u"Status", u"0"}, {u"SortColumn", u"2"}, {u"Bad=Key", u"1"}, {u"Directory", u"Z:\\new\\"}, {u"Status", u"0"}};
  struct SCase {
    const char* what;
    std::string content;  // empty: no file
    CStr section;
  } cases[] = {{"existing section", start, u"Info"}, {"new section", start, u"Fresh"}, {"no file yet", "", u"Info"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string one = std::string("one-") + c.what + ".ini", all = std::string("all-") + c.what + ".ini";
    if (!c.content.empty()) {
      Write(one, c.content);
      Write(all, c.content);
    }
    bool oneByOne = true;
    for (const auto& [key, value] : keys) oneByOne = NProfile::WriteString(Spec(one), c.section, key, value) && oneByOne;
    EXPECT_FALSE(oneByOne);
    EXPECT_FALSE(NProfile::WriteStrings(Spec(all), c.section, keys));  // the refused key
    EXPECT_EQ(Read(one), Read(all));
    EXPECT_NE(Read(all).find("SortColumn=2"), std::string::npos);
  }
  // Nothing to change: the file is not rewritten and the write succeeds.
  CFileSpec same = Write("same.ini", "[S]\nA=1\nB=2\n");
  EXPECT_TRUE(NProfile::WriteStrings(same, u"S", {{u"A", u"1"}, {u"b", u" 2 "}}));
  EXPECT_EQ("[S]\nA=1\nB=2\n", Read("same.ini"));
}

// Writes held together: the reads see them at once, the file on disk stays
// as it was until the outermost scope ends, and then reads as the same
// writes made one by one leave it; a read-only file refuses the writes as
// before and is left alone.
TEST_F(IniSettingsTest, WritesHeldTogetherReplaceTheFileOnceAsOneByOne) {
  const std::string start = "; site\r\n[Info]\r\n  status = 1\r\nGone=x\r\n[Other]\r\nA=1\r\n";
  CFileSpec one = Write("one.ini", start), held = Write("held.ini", start);
  auto writeAll = [](const CFileSpec& f) {
    EXPECT_TRUE(NProfile::WriteString(f, u"Info", u"Status", u"0"));
    EXPECT_TRUE(NProfile::WriteStrings(f, u"Fresh", {{u"K", u"v"}, {u"L", u"w"}}));
    EXPECT_TRUE(NProfile::DeleteKey(f, u"Info", u"gone"));
    EXPECT_TRUE(NProfile::WriteString(f, u"Other", u"A", u"2"));
  };
  writeAll(one);
  {
    NProfile::CWritesTogether outer;
    {
      NProfile::CWritesTogether inner;
      writeAll(held);
      CStr v;
      NProfile::GetString(held, u"Fresh", u"L", CStr(), v, 64);
      EXPECT_EQ(v, CStr(u"w"));
      EXPECT_EQ(NProfile::GetInt(held, u"Other", u"A", 0), 2);
      EXPECT_EQ(NProfile::GetKeyNames(held, u"Info").size(), 1u);
      // A file not yet there is made at the end too.
      EXPECT_TRUE(NProfile::WriteString(Spec("new.ini"), u"S", u"A", u"1"));
    }
    EXPECT_EQ(Read("held.ini"), start);
    plat::FileStat st;
    EXPECT_TRUE(plat::Stat(dir_.File("new.ini"), st) != 0 || !st.exists);
  }
  EXPECT_EQ(Read("held.ini"), Read("one.ini"));
  EXPECT_EQ(Read("new.ini"), "[S]\nA=1\n");

  if (::geteuid() != 0) {
    CFileSpec locked = Write("locked.ini", "[S]\nA=1\n");
    ::chmod(dir_.File("locked.ini").c_str(), 0444);
    {
      NProfile::CWritesTogether together;
      EXPECT_FALSE(NProfile::WriteString(locked, u"S", u"A", u"2"));
    }
    EXPECT_EQ(Read("locked.ini"), "[S]\nA=1\n");
  }
}

TEST_F(IniSettingsTest, UnstorableNamesAndValuesAreRefused) {
  CFileSpec f = Write("safe.ini", "[private]\nStartServiceMode=0\n");
  CIniSettings s(f);
  // A value with a line break would add a key of its own choosing.
  EXPECT_FALSE(s.WriteInt(u"private", u"A=B", 1));
  EXPECT_FALSE(NProfile::WriteString(f, u"private", u"Note", u"x\nStartServiceMode=1"));
  EXPECT_FALSE(NProfile::WriteString(f, u"private", u"[x]", u"1"));
  EXPECT_FALSE(NProfile::WriteString(f, u"pri\nvate", u"k", u"1"));
  EXPECT_EQ("[private]\nStartServiceMode=0\n", Read("safe.ini"));
}

TEST_F(IniSettingsTest, WriteFailuresLeaveTheFileAlone) {
  CFileSpec f = Write("ro.ini", "[public]\nA=1\n");
  ASSERT_EQ(0, ::chmod(dir_.File("ro.ini").c_str(), 0444));
  CIniSettings s(f);
  if (::access(dir_.File("ro.ini").c_str(), W_OK) != 0) {  // root may write anyway
    EXPECT_FALSE(s.WriteInt(u"public", u"A", 2));
    int v = 0;
    s.ReadInt(u"public", u"A", v, 0);
    EXPECT_EQ(1, v);
  }
  // No folder: nothing is created, the write reports failure.
  CIniSettings nowhere(Spec("no/such/folder.ini"));
  EXPECT_FALSE(nowhere.WriteInt(u"public", u"A", 2));
}

TEST_F(IniSettingsTest, SectionIndexesAndNames) {
  EXPECT_EQ("public", CIniSettings::SectionName(0).ToUtf8());
  EXPECT_EQ("private", CIniSettings::SectionName(1).ToUtf8());
  EXPECT_EQ("", CIniSettings::SectionName(2).ToUtf8());
  CFileSpec f = Write("n.ini", "top=1\n[a]\nx=1\ny=2\n[b]\n");
  auto sections = NProfile::GetSectionNames(f);
  ASSERT_EQ(2u, sections.size());
  EXPECT_EQ("b", sections[1].ToUtf8());
  EXPECT_EQ(2u, NProfile::GetKeyNames(f, u"A").size());
  CIniSettings s(f);
  int v = 0;
  s.ReadSectionInt(2, u"top", v, 0);
  EXPECT_EQ(1, v);
  EXPECT_TRUE(NProfile::DeleteKey(f, u"a", u"X"));
  EXPECT_EQ("top=1\n[a]\ny=2\n[b]\n", Read("n.ini"));
  // Through the interface the security code uses.
  ISettingsAccess& access = s;
  access.WriteSectionString(1, u"K", u"abc");
  EXPECT_EQ("ab", access.ReadSectionString(1, u"k", 3, u"").ToUtf8());
  EXPECT_EQ(7, access.ReadSectionInt(1, u"none", 7));
}

}  // namespace
