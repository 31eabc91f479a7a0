#include "adsorptive/AdsorptiveDataSubset.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "adsorptive/testing/AdsFixtureCatalog.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportModel.h"

using adstest::AdsBody;
using adstest::Bytes;
using adstest::SBodyParams;

namespace {

std::string FixtureDir() { return plat::JoinPath(plat::testing::SourceDir(), "tests/data/adsorptive"); }

// Captures a record's stored body whatever its version.
class CCapture : public CFileHrx {
 public:
  explicit CCapture(EFMDataID id) : id_(id) {}
  EFMDataID GetTypeId() const override { return id_; }
  uint8_t GetVersion() const override { return 255; }
  void Reset() override {}
  bool Read(std::istream& is) override {
    body.assign(std::istreambuf_iterator<char>(is), {});
    is.clear();
    return true;
  }
  std::string body;

 private:
  EFMDataID id_;
};

class AdsorptiveRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetLogFrontEndForTests();
  }
  // The instrument options that the records opened next see.
  void UseOptions(const std::vector<std::pair<int, bool>>& flags) {
    auto set = std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags(flags));
    RegisterSubsetOptions(CStr(u"Test model"), set);
    SelectSubsetOptions(CStr(u"Test model"));
    // Files written here carry the application name, whose options they then get.
    const CStr app = CFileManager::Get()->GetAppName(320);
    if (!app.IsEmpty()) RegisterSubsetOptions(app, set);
  }
  // A copy of a committed fixture in the temporary folder.
  std::string Fixture(const std::string& name) {
    std::string bytes;
    EXPECT_EQ(plat::ReadFile(plat::JoinPath(FixtureDir(), name), bytes), 0) << name;
    std::string path = dir.File(name);
    EXPECT_EQ(plat::WriteFileAtomic(path, bytes), 0);
    return path;
  }
  CFileSpec Spec(const std::string& path) { return CFileSpec::FromNative(path); }
  plat::testing::TempDir dir;
};

// Reads a body of version v from a stream, as the record driver does.
bool ReadBody(CAdsorptiveDataSubset& rec, int v, const std::string& body) {
  auto s = adstest::Stream(Bytes().U8(static_cast<uint8_t>(v)).Blob(body).str());
  return rec.Load(s);
}

TEST_F(AdsorptiveRecordTest, CommittedFixturesHoldTheCatalogRecords) {
  const bool write = std::getenv("ZAD_WRITE_ADS_FIXTURES") != nullptr;
  for (const auto& f : adstest::AllFixtures()) {
    const std::string path = plat::JoinPath(FixtureDir(), f.file);
    if (write) {
      plat::RemoveFile(path);
      ASSERT_TRUE(adstest::WriteFixtureFile(path, f.records, f.attributes)) << f.file;
    }
    CSubsetFile file(Spec(path), CHrxKey::Null(), CSubsetFile::kReadOnlyAlways);
    ASSERT_TRUE(file.IsValid()) << f.file;
    for (const auto& r : f.records) {
      CCapture c(r.id);
      ASSERT_TRUE(file.ReadSubsetFromFile(c)) << f.file << " record " << r.id;
      EXPECT_EQ(c.GetStoredVersion(), r.version) << f.file;
      EXPECT_EQ(c.body, r.body) << f.file << " record " << r.id;
    }
  }
}

TEST_F(AdsorptiveRecordTest, VersionOneKeepsEverythingItLacks) {
  CAdsorptiveDataSubset rec(Spec(Fixture("adsprop-v1.ADP")), HRX_READER);
  ASSERT_TRUE(rec.IsValid());
  const SAdsorptiveData& d = rec.Data();
  EXPECT_EQ(d.name, u"Nitrogen");
  EXPECT_EQ(d.mnemonic, u"N2");
  EXPECT_EQ(d.dosingMode, kDosingFromPsat);  // before version 3 any non-zero mode is 1
  EXPECT_EQ(d.maxManifoldPressure.GetValue(), 900);
  EXPECT_EQ(d.psatFromTable, 0);
  EXPECT_EQ(d.nonIdeality.GetValue(), 6.5e-5);
  EXPECT_EQ(d.hardSphereDiameter, 3.5);
  EXPECT_DOUBLE_EQ(d.molecularWeight.GetValue(), 28.01);
  EXPECT_EQ(d.mfcConstant.GetValue(), 1.0);
  ASSERT_EQ(d.psatVsT.PsatTableSize(), 3u);
  EXPECT_EQ(d.psatVsT.PsatTablePressure(1), 760);
  EXPECT_TRUE(d.referenceFluid.IsEmpty());
  EXPECT_EQ(d.compressibilityCorrection, kCorrectionFromData);
  EXPECT_TRUE(d.compressibility.table.IsEmpty());
  EXPECT_EQ(d.channelFactors.GetCount(), 5u);
  EXPECT_EQ(d.vaporSourceTemp.GetValue(), 43);
  ASSERT_EQ(d.massSpectrumMZ.size(), 1u);
  EXPECT_EQ(d.massSpectrumMZ[0].GetValue(), 28);
  EXPECT_EQ(d.massSpectrumIntensity[0].GetValue(), 9999);
  EXPECT_EQ(d.isBlend, 0);
  EXPECT_EQ(d.extraComponentUsed.size(), 4u);
}

TEST_F(AdsorptiveRecordTest, VersionThreeShiftsTheVapourMode) {
  CAdsorptiveDataSubset rec(Spec(Fixture("adsprop-v3-dosing2.ADP")), HRX_READER);
  EXPECT_EQ(rec.GetDosingMode(), kDosingVapor);
  // Mode 1 of a version-3 record needs option 8200 or 8201.
  SBodyParams p;
  p.dosing = 1;
  const std::string path = dir.File("v3mode1.ADP");
  ASSERT_TRUE(adstest::WriteFixtureFile(path, {{320, 3, AdsBody(3, p)}}, {}));
  {
    CAdsorptiveDataSubset plain(Spec(path), HRX_READER);
    EXPECT_EQ(plain.GetDosingMode(), kDosingNormal);
  }
  UseOptions({{8200, true}});
  CAdsorptiveDataSubset withOption(Spec(path), HRX_READER);
  EXPECT_EQ(withOption.GetDosingMode(), kDosingFromPsat);
}

TEST_F(AdsorptiveRecordTest, VersionSixProbesTheMnemonicLength) {
  CAdsorptiveDataSubset six(Spec(Fixture("adsprop-v6-mnemonic6.ADP")), HRX_READER);
  EXPECT_EQ(six.GetMnemonic(), u"N2LONG");
  EXPECT_EQ(six.GetAuxText(), u"N2.FLD");
  EXPECT_EQ(six.GetPsatVsT().PsatTableSize(), 10u);
  CAdsorptiveDataSubset four(Spec(Fixture("adsprop-v6-mnemonic4.ADP")), HRX_READER);
  EXPECT_EQ(four.GetMnemonic(), u"N2");
  EXPECT_EQ(four.GetAuxText(), u"N2.FLD");
  EXPECT_EQ(four.GetMaxManifoldPressure(0).GetValue(), 900);
  // Version 6 has no channel list: it is cleared and the factors are zeros.
  EXPECT_EQ(four.Data().channelFactors.GetCount(), 5u);
  EXPECT_EQ(four.Data().channelFactors[0], 0);
}

TEST_F(AdsorptiveRecordTest, VersionSevenPutsBackAMissingCorrectionMode) {
  CAdsorptiveDataSubset rec(Spec(Fixture("adsprop-v7-putback.ADP")), HRX_READER);
  EXPECT_EQ(rec.Data().compressibilityCorrection, kCorrectionFromFactors);
  EXPECT_EQ(rec.GetMassSpecChannels().GetCount(), 0);
  ASSERT_EQ(rec.Data().channelFactors.GetCount(), 5u);
  EXPECT_EQ(rec.Data().channelFactors[0], 1.5);
  EXPECT_EQ(rec.Data().channelFactors[2], 3.5);
  EXPECT_EQ(rec.Data().channelFactors[4], 0.0);
  // With the mode present the following channel list is read as it stands.
  SBodyParams p;
  CAdsorptiveDataSubset normal;
  ASSERT_TRUE(ReadBody(normal, 7, AdsBody(7, p)));
  EXPECT_EQ(normal.Data().compressibilityCorrection, kCorrectionFromData);
  EXPECT_EQ(normal.GetMassSpecChannels().GetCount(), 1);
}

TEST_F(AdsorptiveRecordTest, VersionEightNeedsItsSeparateCompressibilityRecord) {
  CAdsorptiveDataSubset rec(Spec(Fixture("adsprop-v8.ADP")), HRX_READER);
  EXPECT_EQ(rec.GetName(), u"Nitrogen");  // the record itself was read
  EXPECT_EQ(rec.ReadFromFile(rec.GetSubsetFile()), 0);
  EXPECT_TRUE(rec.GetCompressibilityTable().IsEmpty());
}

TEST_F(AdsorptiveRecordTest, VersionsTenToSixteen) {
  UseOptions({{8201, true}, {8215, true}});
  {
    CAdsorptiveDataSubset rec(Spec(Fixture("adsprop-v10.ADP")), HRX_READER);
    const SAdsorptiveData& d = rec.Data();
    EXPECT_EQ(d.dosingMode, kDosingFromPsat);
    EXPECT_EQ(d.chargeFromInlet, 1);
    EXPECT_EQ(d.controlVaporTemp, 1);
    EXPECT_EQ(d.vaporSourceTemp.GetValue(), 35);
    EXPECT_DOUBLE_EQ(d.molecularWeight.GetValue(), 28.01);  // not stored before 11
    EXPECT_EQ(d.compressibility.CorrectFreeSpace, 1);
    EXPECT_EQ(d.compressibility.table.pressures_.GetCount(), 3u);
  }
  {
    CAdsorptiveDataSubset rec(Spec(Fixture("adsprop-v11.ADP")), HRX_READER);
    const SAdsorptiveData& d = rec.Data();
    EXPECT_EQ(d.molecularWeight.GetValue(), 28.0134);
    EXPECT_EQ(d.chargeFromInlet, 0);  // version 11 lacks the vapour settings
    EXPECT_EQ(d.vaporSourceTemp.GetValue(), 43);
    EXPECT_EQ(d.thermalConductivity.GetValue(), 1.0);
  }
  {
    CAdsorptiveDataSubset rec(Spec(Fixture("adsprop-v14.ADP")), HRX_READER);
    const SAdsorptiveData& d = rec.Data();
    EXPECT_EQ(d.mfcConstant.GetValue(), 0.99);
    EXPECT_EQ(d.thermalConductivity.GetValue(), 2.5);
    EXPECT_EQ(d.isBlend, 1);
    EXPECT_EQ(d.balanceGas, u"Helium");
    EXPECT_EQ(d.activeGas, u"Nitrogen");
    EXPECT_EQ(rec.GetActiveGasConcentration().GetValue(), 5);
    EXPECT_EQ(d.vaporPressureRelation, kVaporPressureFromData);
    ASSERT_EQ(d.massSpectrumMZ.size(), 1u);
    EXPECT_EQ(d.massSpectrumMZ[0].GetValue(), 28);
  }
  {
    CAdsorptiveDataSubset rec(Spec(Fixture("adsprop-v15.ADP")), HRX_READER);
    const SAdsorptiveData& d = rec.Data();
    EXPECT_EQ(d.vaporPressureRelation, kVaporPressureAntoine);
    EXPECT_EQ(d.antoineB.GetValue(), 264.65);
    EXPECT_EQ(d.antoineTMax.GetValue(), 126);
    EXPECT_EQ(d.extraComponentUsed, (std::vector<uint16_t>{0, 0, 0, 0}));
  }
  {
    CAdsorptiveDataSubset rec(Spec(Fixture("adsprop-v16.ADP")), HRX_READER);
    const SAdsorptiveData& d = rec.Data();
    ASSERT_EQ(d.massSpectrumMZ.size(), 2u);
    EXPECT_EQ(d.massSpectrumMZ[1].GetValue(), 14);
    EXPECT_EQ(d.massSpectrumIntensity[1].GetValue(), 500);
    EXPECT_EQ(rec.GetMainMZRatio().GetValue(), 28);
    EXPECT_EQ(d.extraComponentUsed, (std::vector<uint16_t>{1, 0, 1, 0}));
    EXPECT_EQ(rec.GetComponentName(2), u"Krypton");
    EXPECT_EQ(rec.GetComponentConcentration(2).GetValue(), 3);
    EXPECT_EQ(rec.GetComponentName(7), u"Argon");  // past the end: component 0
    EXPECT_TRUE(rec.IsComponentUsed(0));
    EXPECT_FALSE(rec.IsComponentUsed(4));
  }
}

TEST_F(AdsorptiveRecordTest, SplitLayoutOfVersionFiveToEight) {
  {
    // Records 1095 to 1099 are absent: the rows of 1091 to 1094 are read.
    CAdsorptiveDataSubset rec(Spec(Fixture("adsprop-v5-split-1090-1094.ADP")), HRX_READER);
    EXPECT_EQ(rec.ReadFromFile(rec.GetSubsetFile()), 1);
    const CGasCompressibilityTable& t = rec.GetCompressibilityTable();
    ASSERT_EQ(t.z_.GetRows(), 20u);
    EXPECT_DOUBLE_EQ(t.z_(0, 0), 0.999);
    EXPECT_DOUBLE_EQ(t.z_(7, 2), 1 - 0.008 - 0.0002);
    EXPECT_EQ(t.z_(8, 0), 0.0);  // missing rows are zero, never stale storage
    EXPECT_EQ(t.z_(19, 2), 0.0);
    EXPECT_EQ(rec.Data().compressibility.CorrectFreeSpace, 1);
    // Read again into a table whose rows a copy shares: the segments write
    // the record's rows alone.
    rec.GetCompressibilityTable().z_.Fill(0.5);
    const CGasCompressibilityTable kept = rec.GetCompressibilityTable();
    const SAdsorptiveData keptData = rec.Data();
    EXPECT_EQ(rec.ReadFromFile(rec.GetSubsetFile()), 1);
    EXPECT_DOUBLE_EQ(t.z_(7, 2), 1 - 0.008 - 0.0002);
    EXPECT_EQ(t.z_(8, 0), 0.0);
    for (const CGasCompressibilityTable* copy : {&kept, &keptData.compressibility.table}) {
      ASSERT_EQ(copy->z_.GetRows(), 20u);
      for (uint32_t i = 0; i < 20; ++i)
        for (uint32_t j = 0; j < copy->z_.GetColumns(); ++j) ASSERT_EQ(copy->z_(i, j), 0.5) << i << ',' << j;
    }
  }
  for (uint32_t rows : {20u, 5u}) {
    CAdsorptiveDataSubset rec(Spec(Fixture("adsprop-v8-split-" + std::to_string(rows) + ".ADP")), HRX_READER);
    EXPECT_EQ(rec.ReadFromFile(rec.GetSubsetFile()), 1) << rows;
    const CGasCompressibilityTable& t = rec.GetCompressibilityTable();
    ASSERT_EQ(t.z_.GetRows(), rows);
    for (uint32_t i = 0; i < rows; ++i)
      for (uint32_t j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(t.z_(i, j), 1 - 0.001 * (i + 1) - 0.0001 * j) << i;
    EXPECT_EQ(t.pressures_.GetCount(), rows);
    EXPECT_EQ(t.psat_[1], 701);
    EXPECT_EQ(t.liquidVolume_[2], 34.7);
    EXPECT_EQ(t.psub_.GetCount(), 3u);  // not stored in this layout: zeros
  }
}

TEST_F(AdsorptiveRecordTest, SplitSegmentsOutsideTheTableFail) {
  // A segment claiming rows past the table, and one with rows of the wrong
  // length, fail the read instead of writing outside the matrix.
  for (int fault : {0, 1}) {
    auto records = adstest::SplitLayout(1090, 5, 3);
    Bytes seg;
    if (fault == 0) {
      seg.U16(2).U16(4);  // rows 4 and 5 of a 5-row table
      for (int k = 0; k < 2; ++k) {
        seg.U32(3);
        for (int j = 0; j < 3; ++j) seg.F64(0.9);
      }
    } else {
      seg.U16(5).U16(0);
      for (int k = 0; k < 5; ++k) {
        seg.U32(2);
        seg.F64(0.9).F64(0.9);
      }
    }
    records.back().body = seg.str();  // segment 8 holds the rows
    records.insert(records.begin(), {320, 8, AdsBody(8, SBodyParams())});
    const std::string path = dir.File("fault" + std::to_string(fault) + ".ADP");
    ASSERT_TRUE(adstest::WriteFixtureFile(path, records, {}));
    std::string before;
    plat::ReadFile(path, before);
    {
      CAdsorptiveDataSubset rec(Spec(path), HRX_READER);
      EXPECT_EQ(rec.ReadFromFile(rec.GetSubsetFile()), 0) << fault;
    }
    std::string after;
    plat::ReadFile(path, after);
    EXPECT_EQ(before, after);
  }
}

TEST_F(AdsorptiveRecordTest, TruncatedBodiesFailAtEveryField) {
  SBodyParams p;
  for (int v : {1, 6, 7, 10, 14, 16}) {
    const std::string body = AdsBody(v, v == 6 ? adstest::V6Probe(true) : p);
    for (size_t cut = 0; cut < body.size(); ++cut) {
      CAdsorptiveDataSubset rec;
      EXPECT_FALSE(ReadBody(rec, v, body.substr(0, cut))) << "version " << v << " cut at " << cut;
      EXPECT_EQ(rec.GetName(), CStr(IDS_NEW_ADSORPTIVE_NAME)) << v << " " << cut;  // reset after the failure
    }
    CAdsorptiveDataSubset whole;
    EXPECT_TRUE(ReadBody(whole, v, body)) << v;
  }
}

TEST_F(AdsorptiveRecordTest, HugeCountsFailWithoutAllocating) {
  SBodyParams p;
  {
    // The spectrum lists and the component lists carry no limit of their
    // own: 1000 peaks are all kept, of six components the first four.
    SBodyParams q = p;
    q.mz.assign(1000, 28);
    q.intensity.assign(1000, 700);
    q.used = {1, 0, 1, 1, 1, 1};
    q.names = {"Argon", "", "Krypton", "Xenon", "Neon", "Helium"};
    q.conc = {2, 0, 3, 4, 5, 6};
    CAdsorptiveDataSubset rec;
    ASSERT_TRUE(ReadBody(rec, 16, AdsBody(16, q)));
    const SAdsorptiveData& d = rec.Data();
    EXPECT_EQ(d.massSpectrumMZ.size(), 1000u);
    EXPECT_EQ(d.massSpectrumIntensity.size(), 1000u);
    EXPECT_EQ(d.massSpectrumIntensity[999].GetValue(), 700);
    ASSERT_EQ(d.extraComponentUsed.size(), 4u);
    ASSERT_EQ(d.extraComponentName.size(), 4u);
    ASSERT_EQ(d.extraComponentConcentration.size(), 4u);
    EXPECT_EQ(d.extraComponentUsed, (std::vector<uint16_t>{1, 0, 1, 1}));
    EXPECT_EQ(d.extraComponentName[3], CStr(u"Xenon"));
    EXPECT_EQ(d.extraComponentConcentration[3].GetValue(), 4);
  }
  {
    // Fewer than four, or none at all: the rest are unused and empty, and
    // the getters read them.
    for (size_t count : {0u, 2u}) {
      SBodyParams q = p;
      q.used = {1, 1};
      q.names = {"Argon", "Krypton"};
      q.conc = {2, 3};
      q.used.resize(count);
      q.names.resize(count);
      q.conc.resize(count);
      CAdsorptiveDataSubset rec;
      ASSERT_TRUE(ReadBody(rec, 16, AdsBody(16, q))) << count;
      const SAdsorptiveData& d = rec.Data();
      ASSERT_EQ(d.extraComponentUsed.size(), 4u) << count;
      ASSERT_EQ(d.extraComponentName.size(), 4u) << count;
      ASSERT_EQ(d.extraComponentConcentration.size(), 4u) << count;
      EXPECT_EQ(rec.IsComponentUsed(0), count > 0) << count;
      EXPECT_FALSE(rec.IsComponentUsed(3)) << count;
      EXPECT_EQ(rec.GetComponentName(0), CStr(count ? u"Argon" : u"")) << count;
      EXPECT_EQ(rec.GetComponentName(3), CStr(u"")) << count;
      EXPECT_EQ(rec.GetComponentConcentration(3).GetValue(), 0) << count;
    }
  }
  // Counts that the bytes left cannot hold: the saturation rows, the channel
  // list, the channel factors, the peaks and the component names.
  const std::string body = AdsBody(16, p);
  struct Patch {
    const char* what;
    std::string from;
    std::string to;
  };
  std::vector<Patch> patches = {
      {"Psat rows", Bytes().U8(2).U32(3).str(), Bytes().U8(2).U32(0x10000000).str()},
      {"channel entries", Bytes().U8(1).I16(1).str(), Bytes().U8(1).I16(32000).str()},
      {"channel factors", Bytes().U32(3).F64(1.5).str(), Bytes().U32(0xFFFFFFF0).F64(1.5).str()},
  };
  for (const auto& pt : patches) {
    std::string b = body;
    const size_t at = b.find(pt.from);
    ASSERT_NE(at, std::string::npos) << pt.what;
    b.replace(at, pt.from.size(), pt.to);
    CAdsorptiveDataSubset rec;
    EXPECT_FALSE(ReadBody(rec, 16, b)) << pt.what;
  }
}

// A channel list stored as no record (version byte 0) has no factors after
// it: the record reads on with an empty list and five zero factors.
TEST_F(AdsorptiveRecordTest, AnAbsentChannelListGivesFiveZeroFactors) {
  SBodyParams p;
  std::string body = AdsBody(16, p);
  const std::string channels = Bytes().Blob(p.channels).U32(3).F64(1.5).F64(2.5).F64(3.5).str();
  const size_t at = body.find(channels);
  ASSERT_NE(at, std::string::npos);
  body.replace(at, channels.size(), std::string(1, '\0'));
  CAdsorptiveDataSubset rec;
  ASSERT_TRUE(ReadBody(rec, 16, body));
  const SAdsorptiveData& d = rec.Data();
  EXPECT_EQ(d.massSpecChannels.GetCount(), 0);
  ASSERT_EQ(d.channelFactors.GetCount(), 5u);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(d.channelFactors[i], 0.0) << i;
  // The fields after it are read in their places.
  EXPECT_EQ(d.thermalConductivity.GetValue(), 2.5);
  EXPECT_EQ(d.extraComponentName[2], CStr(u"Krypton"));
}

TEST_F(AdsorptiveRecordTest, ChannelFactorCountsGiveFiveValues) {
  for (size_t n : {0u, 3u, 7u}) {
    SBodyParams p;
    p.factors.clear();
    for (size_t i = 0; i < n; ++i) p.factors.push_back(i + 1.0);
    CAdsorptiveDataSubset rec;
    ASSERT_TRUE(ReadBody(rec, 16, AdsBody(16, p)));
    ASSERT_EQ(rec.Data().channelFactors.GetCount(), 5u);
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(rec.Data().channelFactors[i], i < n ? i + 1.0 : 0.0);
  }
}

TEST_F(AdsorptiveRecordTest, OldModelsUseTheEnteredFactors) {
  const std::string path = dir.File("cosp.ADP");
  SBodyParams p;
  ASSERT_TRUE(adstest::WriteFixtureFile(path, {{320, 16, AdsBody(16, p)}}, {{0, CStr(u"Cosp")}}));
  // Version 16 with compressibility data keeps mode 0; without data it becomes 1.
  {
    CAdsorptiveDataSubset rec(Spec(path), HRX_READER);
    EXPECT_EQ(rec.Data().compressibilityCorrection, kCorrectionFromData);
  }
  p.container = adstest::Container(CGasCompressibilityTable(), 0);
  ASSERT_TRUE(adstest::WriteFixtureFile(dir.File("cosp2.ADP"), {{320, 16, AdsBody(16, p)}}, {{0, CStr(u"Cosp")}}));
  CAdsorptiveDataSubset rec(Spec(dir.File("cosp2.ADP")), HRX_READER);
  EXPECT_EQ(rec.Data().compressibilityCorrection, kCorrectionFromFactors);
}

SAdsorptiveData FullRecord() {
  SAdsorptiveData d;
  d.Reset();
  d.name = CStr(u"Carbon dioxide");
  d.mnemonic = CStr(u"CO2");
  d.dosingMode = kDosingVapor;
  d.maxManifoldPressure = DManifoldPress(1000);
  d.psatFromTable = 1;
  d.nonIdeality = DNonIdeality(-0.0001);
  d.densityConversionFactor = DDCF(0.0017);
  d.hardSphereDiameter = 3.9;
  d.crossSectionalArea = DAdsorbateCSArea(0.195);
  d.molecularWeight = DAdsorbateMolWeight(44.0095);
  d.mfcConstant = DMFCGasConstant(0.74);
  d.psatVsT.Clear();
  d.psatVsT.Add(26000, 273.15);
  d.referenceFluid = CStr(u"CO2.FLD");
  d.compressibilityCorrection = kCorrectionFromFactors;
  d.vaporPressureRelation = kVaporPressureAntoine;
  d.antoineA = DVaporParamA(6.81);
  d.antoineB = DVaporParamB(1301.7);
  d.antoineC = DVaporParamC(-3.5);
  d.antoineTMin = DKelvin2(154);
  d.antoineTMax = DKelvin2(196);
  SMassSpecTableEntry e;
  e.name = CStr(u"CO2");
  e.masses[0] = 44;
  e.intensities[0] = 100;
  d.massSpecChannels.Append(e);
  d.channelFactors = CNumVector<double>{1, 2, 3, 4, 5};
  d.compressibility.table = adstest::SmallTable();
  d.compressibility.CorrectFreeSpace = 1;
  d.chargeFromInlet = 1;
  d.purify = 0;
  d.controlVaporTemp = 1;
  d.vaporSourceTemp = DVaporTemperature(30);
  d.thermalConductivity = DThermalConductivity(0.6);
  d.massSpectrumMZ = {IMSMZRatio(44), IMSMZRatio(28)};
  d.massSpectrumIntensity = {IMSIntensity(9999), IMSIntensity(1100)};
  d.isBlend = 1;
  d.activeGasConcentration = DActiveGasPctConc(10);
  d.balanceGas = CStr(u"Helium");
  d.activeGas = CStr(u"Carbon dioxide");
  d.extraComponentUsed = {0, 1, 0, 0};
  d.extraComponentName = {CStr(), CStr(u"Argon"), CStr(), CStr()};
  d.extraComponentConcentration = {DActiveGasPctConc(0), DActiveGasPctConc(1.5), DActiveGasPctConc(0),
                                   DActiveGasPctConc(0)};
  return d;
}

TEST_F(AdsorptiveRecordTest, VersionSixteenReadsBackEqualWithItsAttributes) {
  UseOptions({{8215, true}});
  const std::string path = dir.File("co2.ADP");
  const SAdsorptiveData want = FullRecord();
  {
    CAdsorptiveDataSubset rec(Spec(path), HRX_EDIT);
    ASSERT_TRUE(rec.IsValid());
    rec.Data() = want;
    ASSERT_TRUE(rec.SaveAs(CFileSpec()));
  }
  CFileManager::Destroy();
  CFileManager::Create(CStr(u"Zadoravo"));
  // The attributes are found without opening the file.
  CFileManager* fm = CFileManager::Get();
  EXPECT_EQ(fm->GetCachedAttribute(Spec(path), 2), u"AdsProp");
  EXPECT_EQ(fm->GetCachedAttribute(Spec(path), 4), u"Carbon dioxide");
  EXPECT_EQ(fm->GetCachedAttribute(Spec(path), 6), u"CO2");
  EXPECT_EQ(fm->GetCachedAttribute(Spec(path), 10), u"1");
  EXPECT_EQ(fm->GetCachedAttribute(Spec(path), 11), u"3");
  CAdsorptiveDataSubset back(Spec(path), HRX_READER);
  ASSERT_TRUE(back.IsValid());
  EXPECT_EQ(back.GetStoredVersion(), 16);
  EXPECT_TRUE(back.Data() == want);
}

TEST_F(AdsorptiveRecordTest, NestedRecordWritesNoAttributes) {
  CAdsorptiveDataSubset detached;
  std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
  detached.Data() = FullRecord();
  detached.Data().controlVaporTemp = 0;  // kept only where the model controls the vapour temperature
  ASSERT_TRUE(detached.Save(s));
  CAdsorptiveDataSubset back;
  ASSERT_TRUE(back.Load(s));
  EXPECT_TRUE(back.Data() == detached.Data());
  EXPECT_EQ(GetSerializedSize(detached), s.str().size());
}

TEST_F(AdsorptiveRecordTest, RefusedVersionsAndVersionZero) {
  for (int v : {0, 17}) {
    CAdsorptiveDataSubset rec;
    EXPECT_FALSE(ReadBody(rec, v, AdsBody(16, SBodyParams()))) << v;
  }
}

TEST_F(AdsorptiveRecordTest, NewRecordTakesTheOptionsOfItsModel) {
  UseOptions({{8210, true}, {8209, true}});
  CAdsorptiveDataSubset rec(Spec(dir.File("new.ADP")), HRX_EDIT);
  EXPECT_EQ(rec.GetMaxManifoldPressure(0).GetValue(), 1050);
  EXPECT_TRUE(rec.UsesFixedDensityFactor());
  EXPECT_EQ(rec.GetSubsetFile()->GetAttribute(2), u"AdsProp");
  EXPECT_EQ(rec.GetSubsetFile()->GetAttribute(1), u"V01.00");
  EXPECT_EQ(rec.GetName(), CStr(IDS_NEW_ADSORPTIVE_NAME));
  EXPECT_DOUBLE_EQ(rec.Data().densityConversionFactor.GetValue(), 0.0015468);
  EXPECT_DOUBLE_EQ(rec.Data().nonIdeality.GetValue(), 6.2e-5);
  EXPECT_EQ(rec.Data().hardSphereDiameter, 3.86);
  EXPECT_EQ(rec.GetPsatVsT().PsatTableSize(), 10u);
}

}  // namespace

namespace {

// An export that hands the record its page gets the table on that page, at
// its top; without a page the record opens one of its own.
TEST_F(AdsorptiveRecordTest, ReportTableGoesOnTheGivenPage) {
  CAdsorptiveDataSubset rec(Spec(Fixture("adsprop-v16.ADP")), HRX_READER);
  ASSERT_TRUE(rec.IsValid());
  CReportModel given(CStr(u"export"));
  std::shared_ptr<CReportPageData> page = given.AddPage(CStr(u"H2.ADP"));
  ASSERT_TRUE(rec.AddReportTable(&given, page.get()));
  EXPECT_EQ(given.GetPageCount(), 1u);
  EXPECT_GT(page->GetItemCount(), 0u);
  CReportModel alone(CStr(u"export"));
  ASSERT_TRUE(rec.AddReportTable(&alone, nullptr));
  ASSERT_EQ(alone.GetPageCount(), 1u);
  EXPECT_GT((*alone.GetPagesBegin())->GetItemCount(), 0u);
}

}  // namespace
