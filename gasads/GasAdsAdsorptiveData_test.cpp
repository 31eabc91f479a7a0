#include "gasads/GasAdsAdsorptiveData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/FormatText.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/RecordDescription.h"
#include "documents/SubsetOptions.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

struct CRecord : CCoordSubset {
  explicit CRecord(std::vector<std::pair<int, bool>> flags = {}) { SetSubsetOptions(flags); }
  EFMDataID GetTypeId() const override { return 302; }
  void Reset() override {}
};

class GasAdsAdsorptiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSubsetOptionsForTests();
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    plat::MakeDirs(dir.File("ads"));
    files->GetFileTypeDirectoryInfo(0).SetDirectory(CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
  }
  void TearDown() override {
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
  }
  void Write(const std::string& file, const char16_t* name, const char16_t* mnemonic) {
    CAdsorptiveDataSubset f(CFileSpec::FromNative(dir.File("ads/" + file)), HRX_EDIT);
    f.SetName(CStr(name));
    f.SetMnemonic(CStr(mnemonic));
    f.GetCrossSectionalAreaRef() = DAdsorbateCSArea(0.2);
    ASSERT_TRUE(f.SaveAs(CFileSpec()));
  }
  static CStr NotFound(const char16_t* m) { return FormatTextWith(CStr(6600u), CStr(m).ToWide()); }
  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> files;
};

TEST_F(GasAdsAdsorptiveTest, LegacyGasesAreLookedUpAmongTheAdsorptiveFiles) {
  Write("N2.ADP", u"Nitrogen file", u"N2");
  Write("AR.adp", u"Argon file", u"AR");
  plat::WriteFileAtomic(dir.File("ads/notes.txt"), "not an adsorptive");
  ASSERT_EQ(2u, ListAdsorptiveFiles(HRX_NO_OWNER).size());

  struct SCase {
    const char* what;
    std::function<void(CGasAdsAdsorptiveData&, CStr&)> set;
    const char16_t* name;
    const char16_t* mnemonic;
    CStr message;
  } cases[] = {
      {"mnemonic, other case", [](auto& g, CStr& m) { g.SetFromLegacyMnemonic(m, CStr(u"n2")); }, u"Nitrogen file", u"N2", CStr()},
      {"mnemonic missing", [](auto& g, CStr& m) { g.SetFromLegacyMnemonic(m, CStr(u"Xe")); }, u"", u"??", NotFound(u"Xe")},
      {"code A 0", [](auto& g, CStr& m) { g.SetFromLegacyGasCode(m, 0, SGasDatRecord{}); }, u"Nitrogen file", u"N2", CStr()},
      // Table A looks up case-sensitively: "Ar" is not "AR".
      {"code A 2", [](auto& g, CStr& m) { g.SetFromLegacyGasCode(m, 2, SGasDatRecord{}); }, u"", u"??", NotFound(u"Ar")},
      {"code A 1", [](auto& g, CStr& m) { g.SetFromLegacyGasCode(m, 1, SGasDatRecord{}); }, u"", u"??", CStr(6597u)},
      {"code A 7", [](auto& g, CStr& m) { g.SetFromLegacyGasCode(m, 7, SGasDatRecord{}); }, u"", u"??", NotFound(u"")},
      {"code B 1", [](auto& g, CStr& m) { g.SetFromLegacyGasCodeAndDiameter(m, 1, SGasDatMRecord{}, 3.4); }, u"Argon file", u"AR", CStr()},
      {"code B 0", [](auto& g, CStr& m) { g.SetFromLegacyGasCodeAndDiameter(m, 0, SGasDatMRecord{}, 3.4); }, u"", u"??", CStr(6597u)},
      {"code B 2", [](auto& g, CStr& m) { g.SetFromLegacyGasCodeAndDiameter(m, 2, SGasDatMRecord{}, 3.4); }, u"", u"??", NotFound(u"CO2")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CGasAdsAdsorptiveData gas;
    CStr message;
    c.set(gas, message);
    EXPECT_EQ(CStr(c.mnemonic), gas.GetMnemonic());
    EXPECT_EQ(*c.name ? CStr(c.name) : CStr(8235u), gas.GetName());
    EXPECT_EQ(c.message, message);
    if (*c.name) { EXPECT_EQ(0.2, gas.GetCrossSectionalArea()); }
  }
  CGasAdsAdsorptiveData gas;
  CStr message;
  gas.SetFromLegacyGasCodeAndDiameter(message, 0, SGasDatMRecord{}, 3.4);
  EXPECT_EQ(3.4, gas.GetHardSphereDiameter());
}

template <class R>
R TableNaming(const std::u16string& name, const std::u16string& shortName) {
  R table;
  table.name.fill(0);
  table.shortName.fill(0);
  std::copy_n(name.begin(), std::min(name.size(), table.name.size()), table.name.begin());
  std::copy_n(shortName.begin(), std::min(shortName.size(), table.shortName.size()), table.shortName.begin());
  return table;
}

// The code of the "Other" gas names the gas a site set up in its gas table;
// every other code keeps its fixed gas, and the table's defaults name none.
TEST_F(GasAdsAdsorptiveTest, TheOtherGasCodeTakesTheSitesGasTable) {
  Write("N2.ADP", u"Nitrogen file", u"N2");
  Write("XE.ADP", u"Xenon file", u"Xe");
  Write("CH4.ADP", u"Methane file", u"CH4");
  const auto xenon = TableNaming<SGasDatRecord>(u"Xenon", u"Xe");
  const auto radon = TableNaming<SGasDatRecord>(u"Radon", u"Rn");
  const auto methane = TableNaming<SGasDatMRecord>(u"Methane", u"ch4");
  const auto plain = TableNaming<SGasDatMRecord>(u"Other", u"OTH");
  ASSERT_TRUE(xenon.NamesItsOwnGas());
  ASSERT_FALSE(plain.NamesItsOwnGas()) << "the default names in another letter case";
  ASSERT_FALSE(SGasDatRecord{}.NamesItsOwnGas());
  struct SCase {
    const char* what;
    std::function<void(CGasAdsAdsorptiveData&, CStr&)> set;
    const char16_t* name;
    const char16_t* mnemonic;
    CStr message;
  } cases[] = {
      {"A other, site gas", [&](auto& g, CStr& m) { g.SetFromLegacyGasCode(m, 1, xenon); }, u"Xenon file", u"Xe", CStr()},
      {"A other, site gas without a file", [&](auto& g, CStr& m) { g.SetFromLegacyGasCode(m, 1, radon); }, u"", u"??",
       NotFound(u"Rn")},
      {"A nitrogen beside a site gas", [&](auto& g, CStr& m) { g.SetFromLegacyGasCode(m, 0, xenon); }, u"Nitrogen file",
       u"N2", CStr()},
      // Table B looks up in any letter case, as for its fixed gases.
      {"B other, site gas", [&](auto& g, CStr& m) { g.SetFromLegacyGasCodeAndDiameter(m, 0, methane, 3.8); },
       u"Methane file", u"CH4", CStr()},
      {"B other, default names", [&](auto& g, CStr& m) { g.SetFromLegacyGasCodeAndDiameter(m, 0, plain, 3.8); }, u"",
       u"??", CStr(6597u)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CGasAdsAdsorptiveData gas;
    CStr message;
    c.set(gas, message);
    EXPECT_EQ(CStr(c.mnemonic), gas.GetMnemonic());
    EXPECT_EQ(*c.name ? CStr(c.name) : CStr(8235u), gas.GetName());
    EXPECT_EQ(c.message, message);
  }
  CGasAdsAdsorptiveData gas;
  CStr message;
  gas.SetFromLegacyGasCodeAndDiameter(message, 0, methane, 3.8);
  EXPECT_EQ(3.8, gas.GetHardSphereDiameter());
}

TEST_F(GasAdsAdsorptiveTest, AFolderThatCannotBeListedGivesNoFilesAndNoThrow) {
  SetAdsorptiveFoldersForTests([this] { return std::vector<CFileSpec>{CFileSpec::FromNative(dir.File("gone") + "/")}; });
  std::vector<std::shared_ptr<CGasAdsAdsorptiveData>> list;
  EXPECT_NO_THROW(list = ListAdsorptiveFiles(HRX_NO_OWNER));
  EXPECT_TRUE(list.empty());
  CGasAdsAdsorptiveData gas;
  CStr message;
  gas.SetFromLegacyMnemonic(message, CStr(u"N2"));
  EXPECT_EQ(NotFound(u"N2"), message);
  EXPECT_EQ(CStr(u"??"), gas.GetMnemonic());
  SetAdsorptiveFoldersForTests({});
}

// An adsorptive file read as the family's record is described as the
// adsorptive it holds, member by member, as its base describes it.
TEST_F(GasAdsAdsorptiveTest, AListedFileIsDescribedAsItsAdsorptive) {
  RegisterGasAdsAnalysisCondMeta();
  Write("KR.ADP", u"Krypton file", u"Kr");
  const auto listed = ListAdsorptiveFiles(HRX_NO_OWNER);
  ASSERT_EQ(1u, listed.size());
  const CRecordDescription own = CRecordDescription::Of(static_cast<const CCoordSubset&>(*listed[0]));
  const CRecordDescription base =
      CRecordDescription::Describe(static_cast<const CAdsorptiveDataSubset*>(listed[0].get()), typeid(CAdsorptiveDataSubset));
  ASSERT_EQ(1u, own.groups.size());
  const CRecordDescription& data = own.groups[0];
  ASSERT_GT(data.leaves.size(), 30u);
  EXPECT_EQ(CStr(3464u), data.leaves[0].label);
  EXPECT_NE(std::u16string::npos, data.leaves[0].value.Std().find(u"Krypton file"));
  EXPECT_EQ(CStr(3470u), data.leaves[1].label);
  EXPECT_TRUE(DescribeChanges(base, own).IsEmpty());
}

TEST(GasAdsAdsorptiveData, OldestRecordPropertiesAndAShortRecord) {
  std::vector<uint8_t> record(CGasAdsAdsorptiveData::kLegacyRecordBytes, 0);
  const float area = 0.162f, dcf = 0.0015468f, alpha = 4.94f;
  std::memcpy(&record[8336], &area, 4);
  std::memcpy(&record[8340], &dcf, 4);
  std::memcpy(&record[8344], &alpha, 4);
  CGasAdsAdsorptiveData gas;
  CStr message;
  ASSERT_TRUE(gas.SetFromLegacyProperties(message, record));
  EXPECT_EQ(static_cast<double>(area), gas.GetCrossSectionalArea());
  EXPECT_EQ(static_cast<double>(alpha) / 76000, gas.GetNonIdeality());
  EXPECT_TRUE(message.IsEmpty());
  CGasAdsAdsorptiveData other;
  const double defaultArea = other.GetCrossSectionalArea();
  EXPECT_FALSE(other.SetFromLegacyProperties(message, std::span(record).first(8340)));
  EXPECT_EQ(defaultArea, other.GetCrossSectionalArea());
}

TEST(GasAdsAdsorptiveData, EditorTemplateByModelOptions) {
  struct SCase {
    std::vector<std::pair<int, bool>> options;
    uint16_t templ;
  } cases[] = {
      {{}, 5178},
      {{{1029, true}, {8193, true}}, 5369},
      {{{8193, true}}, 5177},
      {{{8199, true}, {8202, true}}, 5176},
      {{{8202, true}}, 5177},
      {{{1052, true}}, 5181},
  };
  for (const auto& c : cases) {
    CRecord owner(c.options);
    CGasAdsAdsorptiveData gas(&owner, SUBSET_ADSORPTIVE_FILE);
    EXPECT_EQ(c.templ, gas.GetEditorTemplateId());
  }
  CGasAdsAdsorptiveData gas;
  EXPECT_EQ(nullptr, gas.CreateEditor(nullptr));  // no window layer installed
}

TEST(GasAdsAdsorptiveData, SaturationGasesHaveTheirOwnTypeOutsideAdsorptiveFiles) {
  CPsatAdsorptiveData a;
  CCollPsatAdsorptiveData b;
  EXPECT_EQ(336, a.GetTypeId());
  EXPECT_EQ(337, b.GetTypeId());
  EXPECT_FALSE(a.IsAdsorptiveFileMode());
  EXPECT_EQ(CStr(u"Krypton"), CStr(LegacyGasCodeA(4).name));
  EXPECT_EQ(CStr(u""), CStr(LegacyGasCodeB(4).mnemonic));
}

}  // namespace
