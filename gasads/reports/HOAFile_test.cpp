#include "gasads/reports/HOAFile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>

#include "platform/testing/TestSupport.h"

namespace {

// A gas-adsorption layout file: loadings, entries (path, value, flags), tail.
std::string HOAText(const std::vector<std::string>& loadings, const std::vector<std::string>& entries,
                    bool setFlags = false) {
  std::string s = std::to_string(loadings.size()) + "\n";
  for (const std::string& l : loadings) s += l + " ";
  s += "\n" + std::to_string(entries.size()) + "\n";
  for (const std::string& e : entries) s += e;
  s += "3\nfirst text line\n-2 1.5 2.5\nsecond text line\n1 0 1\n7 9\n0.5 0.25 4\n";
  if (setFlags) s += "1 0\n";
  return s;
}

std::string Write(plat::testing::TempDir& dir, const std::string& name, const std::string& text) {
  const std::string path = dir.File(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(HOAFile, ReadsEveryItemOfBothLayouts) {
  plat::testing::TempDir dir;
  const std::string text = HOAText({"1.5", "2.5", "3.5"}, {"/data/a.SMP\n0.75 1 0 1\n", "/data/b.SMP\r\n2 1 1 1\r\n"});
  for (bool setFlags : {false, true}) {
    SHOAFileData d;
    CStr error;
    const std::string path = Write(dir, "state.HOA", setFlags ? text + "1 0\n" : text);
    ASSERT_TRUE(ReadHOAFile(CFileSpec::FromNative(path), d, setFlags, &error)) << error;
    EXPECT_EQ(d.loadings, (std::vector<double>{1.5, 2.5, 3.5}));
    ASSERT_EQ(d.sampleFiles.size(), 2u);
    EXPECT_EQ(d.sampleFiles[0].NativePath(), "/data/a.SMP");
    EXPECT_EQ(d.sampleFiles[1].NativePath(), "/data/b.SMP");
    EXPECT_EQ(d.inclusionMasks[0], CStr(u"101"));  // left out of the second isostere only
    EXPECT_EQ(d.inclusionMasks[1], CStr(u"111"));
    EXPECT_EQ(d.entryValues, (std::vector<double>{0.75, 2}));
    EXPECT_EQ(d.extraWordA, 3);
    EXPECT_EQ(d.firstText, CStr(u"first text line"));
    EXPECT_EQ(d.extraWordB, -2);
    EXPECT_EQ(d.extraValueC, 1.5);
    EXPECT_EQ(d.extraValueD, 2.5);
    EXPECT_EQ(d.secondText, CStr(u"second text line"));
    EXPECT_EQ(d.showTable, 1);
    EXPECT_EQ(d.showIsosteresGraph, 0);
    EXPECT_EQ(d.showHeatGraph, 1);
    EXPECT_EQ(d.extraCountF, 7u);
    EXPECT_EQ(d.extraCountE, 9u);
    EXPECT_EQ(d.firstSetFlag, setFlags ? 1 : 0);
  }
  // The chemisorption layout needs its set flags.
  SHOAFileData d;
  EXPECT_FALSE(ParseHOAText(text, d, true));
}

TEST(HOAFile, NoLoadingsGiveTheDefaultOneAndEmptyMasks) {
  SHOAFileData d;
  CStr error;
  ASSERT_TRUE(ParseHOAText(HOAText({}, {"/data/a.SMP\n0.5\n"}), d, false, &error)) << error;
  EXPECT_EQ(d.loadings, (std::vector<double>{kHOADefaultLoading}));
  ASSERT_EQ(d.inclusionMasks.size(), 1u);
  EXPECT_TRUE(d.inclusionMasks[0].IsEmpty());
}

TEST(HOAFile, LongPathsAreReadWhole) {
  for (size_t length : {254u, 400u}) {
    const std::string path = "/" + std::string(length - 5, 'p') + ".SMP";
    ASSERT_EQ(path.size(), length);
    SHOAFileData d;
    CStr error;
    ASSERT_TRUE(ParseHOAText(HOAText({"1"}, {path + "\n0.5 1\n", "/data/next.SMP\n1 0\n"}), d, false, &error))
        << error;
    ASSERT_EQ(d.sampleFiles.size(), 2u);
    EXPECT_EQ(d.sampleFiles[0].NativePath(), path);
    EXPECT_EQ(d.sampleFiles[1].NativePath(), "/data/next.SMP");
    EXPECT_EQ(d.inclusionMasks[1], CStr(u"0"));
  }
}

// Damaged files fail as a whole and leave what the caller held.
TEST(HOAFile, DamagedFilesFailWithOneMessageAndChangeNothing) {
  const std::string good = HOAText({"1", "2"}, {"/data/a.SMP\n0.5 1 1\n"});
  struct SCase {
    const char* name;
    std::string text;
  } cases[] = {
      {"truncated inside the entries", good.substr(0, good.find("0.5 1 1") + 5)},
      {"truncated in the tail", good.substr(0, good.size() - 6)},
      {"count of 70,000 isotherms", "1\n1.0\n70000\n/data/a.SMP\n0.5 1\n3\nx\n1 1 1\nx\n1 1 1\n1 1\n1 1 1\n"},
      {"more loadings than the file holds", "60000\n1 2 3\n0\n"},
      {"more than 1000 loadings", "1001\n" + std::string(1001 * 2, ' ') + "\n"},
      {"a word instead of a loading", "2\n1.0 abc\n0\n"},
      {"empty", ""},
  };
  for (const SCase& c : cases) {
    SHOAFileData d;
    d.loadings = {42};
    d.showTable = 5;
    CStr error;
    EXPECT_FALSE(ParseHOAText(c.text, d, false, &error)) << c.name;
    EXPECT_FALSE(error.IsEmpty()) << c.name;
    EXPECT_EQ(d.loadings, (std::vector<double>{42})) << c.name;
    EXPECT_EQ(d.showTable, 5) << c.name;
    EXPECT_TRUE(d.sampleFiles.empty()) << c.name;
  }
  SHOAFileData d;
  EXPECT_FALSE(ReadHOAFile(CFileSpec::FromNative("/nonexistent/state.HOA"), d, false));
}

TEST(HOAFile, NumbersFollowTheCRulesWhateverTheLocale) {
  const char* before = setlocale(LC_NUMERIC, nullptr);
  const std::string saved = before ? before : "C";
  const bool german = setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  SHOAFileData d;
  const bool ok = ParseHOAText(HOAText({"0.125", "1e-3"}, {"/data/a.SMP\n2.5 1 0\n"}), d, false);
  setlocale(LC_NUMERIC, saved.c_str());
  if (!german) GTEST_LOG_(INFO) << "de_DE locale missing; read in the C locale only";
  ASSERT_TRUE(ok);
  EXPECT_EQ(d.loadings, (std::vector<double>{0.125, 0.001}));
  EXPECT_EQ(d.entryValues[0], 2.5);
  // A comma is no decimal sign here.
  SHOAFileData comma;
  EXPECT_FALSE(ParseHOAText(HOAText({"0,125"}, {}), comma, false));
}

}  // namespace
