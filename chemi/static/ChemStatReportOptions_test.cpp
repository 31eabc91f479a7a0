#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "chemi/static/ChemStatReportOptions.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/testing/SampleTestSupport.h"
#include "platform/testing/TestSupport.h"

namespace {

// The common report-options body as that class stores it, then the bytes of
// this record's own fields by stored version.
struct CommonOptions : CReportOptionsBase {
  CommonOptions() : CReportOptionsBase(nullptr) {}
  EFMDataID GetTypeId() const override { return 0; }
};

std::string CommonBody() {
  CommonOptions base;
  base.SetDescription(CStr(u"Metals"));
  std::ostringstream os;
  EXPECT_TRUE(base.Write(os));
  return os.str();
}

std::string MetalRecord() {
  MetalTable t;  // the built-in metals
  std::ostringstream os;
  EXPECT_TRUE(t.Save(os));
  return os.str();
}

template <class T>
std::string LE(T v) {
  return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

bool ReadRecord(CChemStatReportOptions& o, const std::string& bytes) {
  std::istringstream is(bytes);
  return o.Load(is);
}

TEST(ChemStatReportOptions, StoredVersions) {
  const std::string common = CommonBody(), metals = MetalRecord();
  struct Case {
    uint8_t version;
    std::string tail;
    uint16_t fillerRod;
    double diameter;
    bool metals;
  };
  const Case cases[] = {
      {4, metals, 0, 3.0, true},
      {5, metals + LE<uint16_t>(1), 1, 3.0, true},
      {6, metals + LE<uint16_t>(1) + LE(5.5), 1, 5.5, true},
      {7, LE<uint16_t>(0) + LE(2.25), 0, 2.25, false},
  };
  for (const Case& c : cases) {
    CChemStatReportOptions o(nullptr, nullptr);
    ASSERT_TRUE(ReadRecord(o, std::string(1, static_cast<char>(c.version)) + common + c.tail)) << int(c.version);
    EXPECT_EQ(c.fillerRod, o.fillerRod) << int(c.version);
    EXPECT_DOUBLE_EQ(c.diameter, o.fillerRodDiameter.GetValue()) << int(c.version);
    EXPECT_EQ(c.metals, o.GetLegacyMetalTable() != nullptr) << int(c.version);
    EXPECT_TRUE(o.GetDescription() == CStr(u"Metals"));
    if (c.metals) {
      EXPECT_EQ(MetalTable().GetCount(), o.GetLegacyMetalTable()->GetCount());
    }
    // Written back as version 7 without the metal table.
    std::ostringstream os;
    ASSERT_TRUE(o.Save(os));
    EXPECT_EQ(std::string(1, 7) + common + LE<uint16_t>(c.fillerRod) + LE(c.diameter), os.str()) << int(c.version);
  }
}

TEST(ChemStatReportOptions, DamagedRecordsFailOnce) {
  const std::string common = CommonBody();
  CChemStatReportOptions o(nullptr, nullptr);
  const std::string v7 = std::string(1, 7) + common + LE<uint16_t>(1) + LE(2.0);
  EXPECT_FALSE(ReadRecord(o, v7.substr(0, v7.size() - 3)));
  EXPECT_DOUBLE_EQ(3.0, o.fillerRodDiameter.GetValue());
  std::string newer = v7;
  newer[0] = 8;
  EXPECT_FALSE(ReadRecord(o, newer));
  // A version-6 record whose metal table is cut short.
  const std::string metals = MetalRecord();
  EXPECT_FALSE(ReadRecord(o, std::string(1, 6) + common + metals.substr(0, metals.size() / 2)));
  EXPECT_EQ(nullptr, o.GetLegacyMetalTable());
}

// A report-options file edited on its own: the overlay chooser offers the
// statuses the main window registered for the family's samples (all three
// without a main window), not those of every family together, and a reset
// gives the new file its attributes before its first save; a record nested
// in a sample leaves its file's attributes alone.
TEST(ChemStatReportOptions, OverlayKindsAndAttributesOfAnOptionsFile) {
  plat::testing::TempDir dir;
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(503, CStr(u"Zadoravo Chemi"));
  auto shell = std::make_shared<samptest::CTestShell>();
  InstallDocumentShell(shell);
  {
    struct SCase {
      std::map<uint16_t, uint16_t> perType;
      uint16_t combined;
      int want;
    };
    const SCase cases[] = {
        {{}, 0, 7 | 8},                        // no main window
        {{{501, 2}}, 2, 2 | 8},
        {{{501, 7}, {625, 774}}, 775, 7 | 8},  // as the program registers them
        {{{501, 5}, {625, 774}}, 775, 5 | 8},
        {{{625, 774}}, 774, 7 | 8},            // only another family's type
    };
    for (const SCase& c : cases) {
      shell->fileTypeFlagsOf = c.perType;
      shell->fileTypeFlags = c.combined;
      CChemStatReportOptions o(nullptr, nullptr);
      EXPECT_EQ(1, o.GetOverlayList()->GetChooserMode());
      EXPECT_EQ(c.want, o.GetOverlayList()->GetChooserFlags()) << c.combined;
    }
    shell->fileTypeFlagsOf.clear();
    shell->fileTypeFlags = 0;
    auto o = CreateChemStatReportOptions(CFileSpec::FromNative(dir.File("r.RPO")), HRX_EDIT);
    ASSERT_TRUE(o && o->GetSubsetFile());
    o->SetDescription(CStr(u"Pulse set"));
    o->Reset();
    CSubsetFile* f = o->GetSubsetFile();
    EXPECT_EQ(CStr(u"Zadoravo Chemi"), f->GetAttribute(0));
    EXPECT_EQ(CStr(u"V01.00"), f->GetAttribute(1));
    EXPECT_EQ(CStr(u"ROpts"), f->GetAttribute(2));
    EXPECT_EQ(o->GetDescription(), f->GetAttribute(4));
    // An application name already there stays.
    f->SetAttribute(0, CStr(u"VorbChemi"));
    o->Reset();
    EXPECT_EQ(CStr(u"VorbChemi"), f->GetAttribute(0));
  }
  {
    // Opened only to read: its file is not touched.
    auto o = CreateChemStatReportOptions(CFileSpec::FromNative(dir.File("read.RPO")), HRX_READER);
    ASSERT_TRUE(o);
    o->Reset();
    if (CSubsetFile* f = o->GetSubsetFile()) {
      EXPECT_TRUE(f->GetAttribute(2).IsEmpty());
    }
  }
  InstallDocumentShell(nullptr);
  CFileManager::Destroy();
}

}  // namespace
