#include "chemi/dynamic/calibration/LegacyCalibrationFile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/HrxHub.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/TcdCalibrationBytes.h"

namespace {

namespace tcd = zadtest::tcd;

bool Parse(const std::string& bytes, SLegacyCalibration& out) {
  std::istringstream is(bytes, std::ios::binary);
  return ParseLegacyCalibration(is, out);
}

TEST(LegacyCalibrationFile, MarkerVersionAndSerialLimits) {
  tcd::SLegacy l;
  SLegacyCalibration out;
  EXPECT_TRUE(Parse(tcd::Legacy(l), out));
  // The marker without its NUL at byte 16 is no marker.
  std::string noNul = tcd::Legacy(l);
  noNul[15] = 'X';
  EXPECT_FALSE(Parse(noNul, out));
  l.version = 5;
  EXPECT_FALSE(Parse(tcd::Legacy(l), out));
  l.version = 3;
  l.serial = "12345";
  ASSERT_TRUE(Parse(tcd::Legacy(l), out));
  EXPECT_EQ(out.serial, CStr(u"12345"));
  l.serial = "123456";
  EXPECT_FALSE(Parse(tcd::Legacy(l), out));
}

TEST(LegacyCalibrationFile, ItemsOfEachVersionAndTheTypeRule) {
  struct SCase {
    uint8_t version;
    bool marked;
    uint16_t type, expectedType;
    double vaporT, loopV, loopT;
  };
  const SCase cases[] = {
      {0, false, 1, 0, -277.0, 1.0, -277.0},  // old items: the point defaults
      {1, false, 1, 0, -277.0, 1.0, -277.0},
      {2, true, 1, 0, 40.0, 0.25, 35.0},      // marked items keep their values
      {2, false, 2, 2, -277.0, 1.0, -277.0},  // unmarked: the defaults
      {3, true, 1, 1, 40.0, 0.25, 35.0},      // from version 3 type 1 stays
      {4, true, 3, 3, 40.0, 0.25, 35.0},
  };
  for (const SCase& k : cases) {
    tcd::SLegacy l;
    l.version = k.version;
    l.markedItems = k.marked;
    l.type = k.type;
    l.points = {{u"s1", u"1: A", 1.5, 2.5, 40.0, 0.25, 35.0}, {u"s2", u"2: B", 3.5, 4.5, 40.0, 0.25, 35.0}};
    l.sources = {u"C:\\data\\s1.SMP"};
    SLegacyCalibration out;
    ASSERT_TRUE(Parse(tcd::Legacy(l), out)) << int(k.version);
    EXPECT_EQ(out.calibrationType, k.expectedType) << int(k.version);
    ASSERT_EQ(out.points.size(), 2u) << int(k.version);
    EXPECT_EQ(out.points[1].label1, CStr(u"s2"));
    EXPECT_EQ(out.points[1].label2, CStr(u"2: B"));
    EXPECT_DOUBLE_EQ(out.points[1].x, 3.5);
    EXPECT_DOUBLE_EQ(out.points[1].y, 4.5);
    EXPECT_DOUBLE_EQ(out.points[0].vaporTemperature, k.vaporT) << int(k.version);
    EXPECT_DOUBLE_EQ(out.points[0].loopVolume, k.loopV) << int(k.version);
    EXPECT_DOUBLE_EQ(out.points[0].loopTemperature, k.loopT) << int(k.version);
    ASSERT_EQ(out.sourceFiles.size(), 1u);
    EXPECT_EQ(out.sourceFiles[0].GetStem(), CStr(u"s1"));
  }
}

TEST(LegacyCalibrationFile, TablesLongerThanTheFileFail) {
  tcd::SLegacy l;
  l.points = {tcd::SPoint{}};
  std::string bytes = tcd::Legacy(l);
  SLegacyCalibration out;
  for (size_t cut = 17; cut < bytes.size(); cut += 23) EXPECT_FALSE(Parse(bytes.substr(0, cut), out)) << cut;
  // A count of 65535 items in a file of a few hundred bytes.
  const std::string head = tcd::Legacy(tcd::SLegacy{});
  const size_t tableAt = bytes.find(std::string("\x01\x01\x00\x00\x00", 5));
  ASSERT_NE(tableAt, std::string::npos);
  bytes[tableAt + 1] = '\xFF';
  bytes[tableAt + 2] = '\xFF';
  EXPECT_FALSE(Parse(bytes, out));
}

class LegacyConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    if (!CHrxHub::Get()) hub_ = std::make_unique<CHrxHub>();
    CFileManager::Create(CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    hub_.reset();
    ResetLogFrontEndForTests();
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string p = dir_.File(name);
    EXPECT_EQ(plat::WriteFileAtomic(p, bytes), 0);
    return p;
  }
  static std::string Read(const std::string& p) {
    std::string s;
    plat::ReadFile(p, s);
    return s;
  }
  static bool Exists(const std::string& p) {
    plat::FileStat st;
    return plat::Stat(p, st) == 0 && st.exists;
  }
  plat::testing::TempDir dir_;
  std::unique_ptr<CHrxHub> hub_;
};

TEST_F(LegacyConversion, EachVersionConvertsOnceAndKeepsTheOldFile) {
  for (uint8_t v = 0; v <= 4; ++v) {
    tcd::SLegacy l;
    l.version = v;
    l.type = 3;
    l.serial = "99";
    l.points = {{u"s1", u"1: A", 1.0, 2.0, 40.0, 0.25, 35.0}, {u"s1", u"1: A", 2.0, 4.0}};
    const std::string name = "Old" + std::to_string(v);
    const std::string bytes = tcd::Legacy(l);
    const std::string path = Write(name + ".TCD", bytes);
    bool damaged = true;
    ASSERT_TRUE(ConvertLegacyCalibrationFile(CFileSpec::FromNative(path), &damaged)) << int(v);
    EXPECT_FALSE(damaged);
    EXPECT_TRUE(Read(dir_.File(name + ".OLD")) == bytes) << int(v);
    {
      CNexilCalibrationFile f(CFileSpec::FromNative(path), HRX_READER);
      ASSERT_TRUE(f.IsReadOk()) << int(v);
      EXPECT_EQ(f.GetSerial(), CStr(u"99"));
      EXPECT_EQ(f.GetCalibrationType(), 3);
      EXPECT_DOUBLE_EQ(f.GetFitQuality(), 0.75);
      ASSERT_EQ(f.GetPoints().size(), 2u);
      EXPECT_DOUBLE_EQ(f.GetPoints()[1].y, 4.0);
      EXPECT_TRUE(f.GetCalibration().IsInverted());
      EXPECT_DOUBLE_EQ(f.GetCalibration().GetInvertedScale(), 0.0);
    }
    // The converted file is no older one: a second run does nothing.
    const std::string current = Read(path);
    EXPECT_FALSE(ConvertLegacyCalibrationFile(CFileSpec::FromNative(path), &damaged));
    EXPECT_FALSE(damaged);
    EXPECT_TRUE(Read(path) == current);
  }
}

TEST_F(LegacyConversion, ACutFileOrATakenOldNameLeavesTheFileAsItWas) {
  tcd::SLegacy l;
  l.points = {tcd::SPoint{}};
  const std::string bytes = tcd::Legacy(l);
  const std::string cut = bytes.substr(0, bytes.size() - 30);
  const std::string path = Write("Cut.TCD", cut);
  bool damaged = false;
  EXPECT_FALSE(ConvertLegacyCalibrationFile(CFileSpec::FromNative(path), &damaged));
  EXPECT_TRUE(damaged);
  EXPECT_TRUE(Read(path) == cut);
  EXPECT_FALSE(Exists(dir_.File("Cut.OLD")));

  const std::string whole = Write("Taken.TCD", bytes);
  Write("Taken.OLD", "kept");
  EXPECT_FALSE(ConvertLegacyCalibrationFile(CFileSpec::FromNative(whole), &damaged));
  EXPECT_TRUE(damaged);
  EXPECT_TRUE(Read(whole) == bytes);
  EXPECT_EQ(Read(dir_.File("Taken.OLD")), "kept");
}

}  // namespace

namespace {

// Writes the seed corpora of the calibration file targets from the layouts
// above. Not part of the normal run: scripts/fuzz.sh --seeds runs it.
void Seed(const char* target, const std::string& name, const std::string& bytes) {
  const std::string folder = plat::JoinPath(plat::testing::SourceDir(), std::string("fuzz/corpus/") + target);
  ASSERT_EQ(plat::MakeDirs(folder), 0);
  ASSERT_EQ(plat::WriteFileAtomic(plat::JoinPath(folder, name), bytes), 0);
}

TEST(FuzzSeedsCalibration, DISABLED_Write) {
  tcd::SFile f;
  Seed("tcd_file", "empty", tcd::File(f));
  f.points = {tcd::SPoint{}, {u"b", u"2: B", 3, 4, 20, 0.5, 25}};
  f.sources = {u"C:\\data\\b.SMP"};
  Seed("tcd_file", "points-and-sources", tcd::File(f));
  Seed("tcd_file", "version-4", tcd::File(f, 4));
  for (uint8_t v = 0; v <= 4; ++v) {
    tcd::SLegacy l;
    l.version = v;
    l.points = {tcd::SPoint{}, {u"b", u"2: B", 3, 4, 20, 0.5, 25}};
    l.sources = {u"C:\\data\\b.SMP"};
    Seed("legacy_calibration", "version-" + std::to_string(v), tcd::Legacy(l));
  }
  tcd::SLegacy unmarked;
  unmarked.markedItems = false;
  unmarked.points = {tcd::SPoint{}};
  Seed("legacy_calibration", "unmarked-items", tcd::Legacy(unmarked));
}

}  // namespace
