#include "pycnometry/netimport/ResultSample.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>

#include <rapidjson/pointer.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/Log.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "pycnometry/netimport/ExistingResults.h"
#include "pycnometry/netimport/RestJson.h"
#include "pycnometry/netimport/StatusData.h"
#include "pycnometry/netimport/UpdateManager.h"

using NRestImport::ESampleOutcome;
using NRestImport::SResultPayload;

namespace {

std::string FixtureText() {
  std::string s;
  plat::ReadFile(plat::testing::SourceDir() + "/tests/data/netimport/result.json", s);
  return s;
}

std::string WithChange(const char* pointer, const char* json) {
  rapidjson::Document d;
  EXPECT_TRUE(NRestImport::ParseJson(FixtureText(), d));
  rapidjson::Document v(&d.GetAllocator());
  v.Parse(json);
  rapidjson::Pointer(pointer).Set(d, v);
  rapidjson::StringBuffer b;
  rapidjson::Writer<rapidjson::StringBuffer> w(b);
  d.Accept(w);
  return b.GetString();
}

// The files of a folder without its attribute cache.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> all, names;
  plat::ListDir(folder, all);
  for (const std::string& n : all)
    if (n.rfind("VQXDIR.DB3", 0) != 0) names.push_back(n);
  std::sort(names.begin(), names.end());
  return names;
}

class ResultSampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_PYC_SAMPLE, CStr(u"Zadoravo"));
    settings.folder = CFileSpec::FromNative(dir.File("imports") + "/").GetFolder();
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  SResultPayload Payload(std::string document, const char16_t* serial = u"1042") const {
    return SResultPayload{CStr(u"Zeze"), CStr(serial), 7, std::move(document)};
  }
  NRestImport::SSampleResult Create(const SResultPayload& p) {
    return NRestImport::CreateSampleFromResult(settings, p, NRestImport::SupportedModels());
  }
  plat::testing::TempDir dir;
  NRestImport::CStatusData settings;
};

}  // namespace

TEST_F(ResultSampleTest, AResultBecomesOneMarkedSampleInTheFolderAndOnlyOnce) {
  // The folder does not exist yet: it is made for the first sample.
  const auto first = Create(Payload(FixtureText()));
  ASSERT_EQ(first.outcome, ESampleOutcome::kWritten);
  const std::string stem = "Zeze - 1042 - " + NRestImport::FormatStartTime(1700000000).ToUtf8() + " - Alumina  lot 7";
  EXPECT_EQ(first.path.GetFileName().ToUtf8(), stem + ".SMP");
  {
    CSubsetFile f(first.path, CHrxKey(0, first.path), CSubsetFile::kReadOnly);
    EXPECT_EQ(f.GetAttribute(12), CStr(u"1700000000"));
    EXPECT_EQ(f.GetAttribute(13), CStr(u"Zeze"));
    EXPECT_EQ(f.GetAttribute(14), CStr(u"1042"));
    EXPECT_EQ(f.GetAttribute(8), CStr(u"Zeze"));
    EXPECT_EQ(f.GetAttribute(FATTR_STATUS).Left(1), CStr(u"1"));
  }
  // Only the sample: no partial file.
  EXPECT_EQ(FolderNames(dir.File("imports")), std::vector<std::string>{stem + ".SMP"});

  // Found again by the next run's scan, from the folder's cache.
  const NRestImport::ExistingResults onDisk = NRestImport::ScanExistingResults(settings.folder);
  ASSERT_EQ(onDisk.count(CStr(u"Zeze")), 1u);
  EXPECT_EQ(onDisk.at(CStr(u"Zeze")).at(CStr(u"1042")), (std::set<uint32_t>{1700000000u}));
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir.File("imports") + "/VQXDIR.DB3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }

  const auto again = Create(Payload(FixtureText()));
  EXPECT_EQ(again.outcome, ESampleOutcome::kExists);
  EXPECT_EQ(FolderNames(dir.File("imports")).size(), 1u);
}

TEST_F(ResultSampleTest, ARefusedResultLeavesNoFileBehind) {
  struct Case {
    std::string document;
    const char16_t* serial;
  } cases[] = {
      {WithChange("/expansion/num", "5"), u"1042"},             // arrays too short
      {WithChange("/instrument/model", "\"Ziri\""), u"1042"},   // not a supported model
      {WithChange("/parameters", "{}"), u"1042"},               // fails the full schema
      {WithChange("/name", "7"), u"1042"},                      // fails the header
      {"<html>Not Found</html>", u"1042"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Create(Payload(c.document, c.serial)).outcome, ESampleOutcome::kRefused) << c.document.substr(0, 60);
    EXPECT_TRUE(FolderNames(dir.File("imports")).empty()) << FolderNames(dir.File("imports")).front();
  }
  // A refused result is fetched again by the next run: nothing was counted.
  EXPECT_TRUE(NRestImport::ScanExistingResults(settings.folder).empty());
}

TEST_F(ResultSampleTest, ASerialThatClimbsOutOfTheFolderStaysInIt) {
  const auto r = Create(Payload(FixtureText(), u"../../x"));
  ASSERT_EQ(r.outcome, ESampleOutcome::kWritten);
  EXPECT_EQ(r.path.GetFolder(), settings.folder);
  EXPECT_EQ(FolderNames(dir.File("imports")).size(), 1u);
  std::vector<std::string> top;
  plat::ListDir(dir.Path(), top);
  EXPECT_EQ(top, std::vector<std::string>{"imports"});
  // The identity of the file keeps what the instrument sent.
  CSubsetFile f(r.path, CHrxKey(0, r.path), CSubsetFile::kReadOnly);
  EXPECT_EQ(f.GetAttribute(14), CStr(u"../../x"));
}
