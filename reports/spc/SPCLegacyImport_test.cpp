#include "reports/spc/SPCLegacyImport.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/Log.h"
#include "core/StreamUtil.h"
#include "documents/FileHrx.h"
#include "documents/FileManager.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportDest.h"
#include "reports/spc/testing/SPCTestOptions.h"

using spctest::CTestSPCOpt;

namespace {

struct Bytes {
  std::ostringstream os{std::ios::binary};
  template <class T>
  Bytes& put(T v) {
    zad::WriteLE(os, v);
    return *this;
  }
  Bytes& u8(uint8_t v) { return put(v); }
  Bytes& u16(uint16_t v) { return put(v); }
  Bytes& i16(int16_t v) { return put(v); }
  Bytes& f64(double v) { return put(v); }
  Bytes& str(const CStr& s) {
    s.Write(os);
    return *this;
  }
  Bytes& record(CDataContainer& c) {
    c.Save(os);
    return *this;
  }
  Bytes& raw(const std::string& b) {
    os.write(b.data(), static_cast<std::streamsize>(b.size()));
    return *this;
  }
  std::string bytes() const { return os.str(); }
};

// One record of the legacy file, exactly as given (version byte and body).
class CRawRecord : public CFileHrx {
 public:
  CRawRecord(uint16_t id, uint8_t version, std::string body) : id_(id), version_(version), body_(std::move(body)) {}
  EFMDataID GetTypeId() const override { return id_; }
  uint8_t GetVersion() const override { return version_; }
  void Reset() override {}
  bool Read(std::istream&) override { return true; }
  bool Write(std::ostream& os) override {
    os.write(body_.data(), static_cast<std::streamsize>(body_.size()));
    return static_cast<bool>(os);
  }

 private:
  uint16_t id_;
  uint8_t version_;
  std::string body_;
};

struct SLegacy {
  int16_t tabular = 0, recalc = 1;
  std::vector<std::u16string> files{u"C:\\lab\\old1.smp", u"C:\\lab\\old2.smp"};
};

std::string Common(const SLegacy& l) {
  CReportDest dest;
  CSPCSampleList list;
  std::vector<CFileSpec> files;
  for (const auto& f : l.files) files.emplace_back(CStr(f));
  list.SetFiles(files);
  return Bytes()
      .record(dest)
      .i16(3)
      .str(u"text A")
      .i16(4)
      .str(u"text B")
      .i16(l.tabular)
      .i16(l.recalc)
      .f64(0.5)
      .f64(1.5)
      .record(list)
      .bytes();
}

std::string Axis() {
  CGraphAxisOptions axis;
  return Bytes().record(axis).bytes();
}

std::string Regression(const SLegacy& l, int16_t label, int16_t x, std::array<int16_t, 3> y) {
  Bytes b;
  b.raw(Common(l)).i16(label).i16(x).f64(1).f64(2).raw(Axis());
  for (int16_t id : y) b.i16(id).f64(3).f64(4).raw(Axis());
  return b.bytes();
}

std::string Control(const SLegacy& l, uint16_t sort, std::array<int16_t, 3> y) {
  Bytes b;
  b.raw(Common(l)).u16(sort);
  for (int i = 0; i < 3; ++i)
    b.i16(y[i]).f64(0).f64(0).raw(Axis()).u16(2).u16(1).f64(2.0 + i).f64(50.0).f64(18.0).f64(6.0);
  return b.bytes();
}

class LegacyImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    spctest::FillSPCPrototypes(prototypes);
    plat::MakeDirs(dir.File("spc"));
    SetSPCDataDir(CFileSpec::FromNative(dir.Path() + "/"));
    SetSPCProgramFile(CFileSpec(u"C:\\prog\\P.exe"));
    CSPCReportOpt::SetSaveQuestion([](bool*) { return true; });
    CReportListBase* protos = &prototypes;
    for (uint16_t type : {580, 581, 598})
      RegisterSampleType(
          type, [protos, type](const CFileSpec& p, EHrxState m) { return new CTestSPCOpt(p, m, protos, type); },
          SAMPLE_KIND_DOCUMENT);
  }
  void TearDown() override {
    ResetSampleTypesForTests();
    CSPCReportOpt::SetSaveQuestion(nullptr);
    SetSPCDataDir(CFileSpec());
    SetSPCProgramFile(CFileSpec());
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  // Writes the legacy file with the given records (type id, version, body).
  void WriteLegacy(const std::vector<CRawRecord*>& records, const char* name = "SPC_DATA.dat") {
    const CFileSpec spec = CFileSpec::FromNative(dir.File(name));
    plat::RemoveFile(spec.NativePath());
    CFileManager* fm = CFileManager::Get();
    CSubsetFile* f = fm->OpenSubsetFile(nullptr, spec, HRX_EDIT, false, CSubsetFile::kCreate);
    ASSERT_NE(f, nullptr);
    for (CRawRecord* r : records) ASSERT_TRUE(f->WriteSubset(*r));
    ASSERT_TRUE(f->Flush());
    fm->ReleaseSubsetFile(nullptr, f);
  }
  std::unique_ptr<CTestSPCOpt> Fresh(uint16_t type = 580) {
    return std::make_unique<CTestSPCOpt>(CFileSpec::FromNative(dir.File("fresh" + std::to_string(n_++) + ".SPC")),
                                         HRX_EDIT, &prototypes, type);
  }
  std::unique_ptr<CTestSPCOpt> OpenTarget(int32_t family, int part, uint16_t type = 580) {
    return std::make_unique<CTestSPCOpt>(LegacySPCTargetFile(family, part), HRX_READER, &prototypes, type);
  }
  plat::testing::TempDir dir;
  CReportListBase prototypes;
  int n_ = 0;
};

const std::string kVarList =
    Bytes().u8(0).u16(3).u16(0).i16(5).f64(1).f64(2).u16(1).u16(0).i16(-3).f64(0).f64(0).bytes();

}  // namespace

TEST_F(LegacyImportTest, VariableListKeepsTheIdsOfZeroMarkers) {
  CRawRecord vars(kOldVarListType, 1, kVarList);
  WriteLegacy({&vars});
  EXPECT_EQ(ReadOldVarListFile(2), (std::vector<uint16_t>{5, 0}));
  EXPECT_TRUE(ReadOldVarListFile(7).size() == 2) << "one legacy file for the families but porosimetry";

  // Version bytes 0 and 2 are refused; a count beyond the bytes left too.
  for (const auto& [version, body] : std::vector<std::pair<uint8_t, std::string>>{
           {0, kVarList}, {2, kVarList}, {1, Bytes().u8(0).u16(9000).u16(0).bytes()}}) {
    CRawRecord bad(kOldVarListType, version, body);
    WriteLegacy({&bad});
    EXPECT_TRUE(ReadOldVarListFile(2).empty()) << int(version);
  }
  plat::RemoveFile(dir.File("SPC_DATA.dat"));
  EXPECT_TRUE(ReadOldVarListFile(2).empty());
  EXPECT_FALSE(CFileSpec::FromNative(dir.File("SPC_DATA.dat")).FileExists()) << "a reader never makes the file";
}

TEST_F(LegacyImportTest, ImportsOfTheParts) {
  CRawRecord vars(kOldVarListType, 1, Bytes().u8(0).u16(2).u16(0).i16(101).f64(0).f64(0).u16(0).i16(130).f64(0).f64(0).bytes());
  struct Case {
    const char* what;
    int part;
    std::string body;
    bool graphSelected, tableSelected;
    std::set<uint16_t> tableIds;
    int16_t recalc, labels;
  } cases[] = {
      {"regression, tabular, x 7 and y 8, 0, 9", 0, Regression({1, 1}, 1, 7, {8, 0, 9}), true, true, {7, 8, 9}, 1, 1},
      {"regression whose y ids are all 0", 0, Regression({0, 1}, 0, 7, {0, -2, 0}), false, false, {}, 1, 0},
      {"control chart with recalculate 0", 1, Control({0, 0}, 4, {101, 0, 130}), true, false, {}, 0, 0},
  };
  for (const Case& c : cases) {
    CRawRecord rec(c.part == 0 ? kOldRegressionType : kOldControlType, 1, c.body);
    WriteLegacy({&vars, &rec});
    auto o = Fresh();
    ASSERT_TRUE(o->ImportLegacyPart(c.part)) << c.what;
    EXPECT_EQ(o->GetVarList()->GetVariableIds(), (std::vector<uint16_t>{0, 101, 130})) << c.what;
    EXPECT_EQ(o->IsReportSelected(CSPCGraphSet::kFirstListId), c.graphSelected) << c.what;
    EXPECT_EQ(o->IsReportSelected(CSPCTabularReport::kListId), c.tableSelected) << c.what;
    EXPECT_EQ(o->Table()->GetSelectedIds(), c.tableIds) << c.what;
    EXPECT_EQ(o->RecalculateAlwaysRef(), c.recalc) << c.what;
    EXPECT_EQ(o->LabelPointsRef(), c.labels) << c.what;
    EXPECT_EQ(o->GetDescription(), CStr(c.part == 0 ? 2287u : 2288u)) << c.what;
    // The legacy sample files become the document's.
    ASSERT_EQ(o->GetSampleList().GetStoredFiles().size(), 2u) << c.what;
    EXPECT_EQ(o->GetSampleList().GetStoredFiles()[1].GetFileName(), CStr(u"old2.smp")) << c.what;
  }
  // The control chart's settings reach the graph set.
  auto o = Fresh();
  ASSERT_TRUE(o->ImportLegacyPart(1));
  CSPCGraphSet* g = o->Graph(0);
  EXPECT_EQ(g->GetCalcType(), CSPCGraphSet::kControlChart);
  EXPECT_EQ(g->GetSort(), 4);
  EXPECT_EQ(g->GetYVariable(0), 101);
  EXPECT_EQ(g->GetYVariable(2), 130);
  EXPECT_EQ(g->GetControlData(1).GetCenterKind(), CSPCControlData::kCenterValue);
  EXPECT_EQ(g->GetControlData(1).GetLimitKind(), CSPCControlData::kLimitSigma);
  EXPECT_DOUBLE_EQ(g->GetControlData(1).GetSigmaMultiple(), 3.0);
  EXPECT_DOUBLE_EQ(g->GetControlData(0).GetCenterValue(), 50.0);
  EXPECT_DOUBLE_EQ(g->GetControlData(0).GetLimit1(), 18.0);
}

TEST_F(LegacyImportTest, ConversionRunsOnceAndADamagedRecordIsRetried) {
  CRawRecord vars(kOldVarListType, 1, kVarList);
  CRawRecord regression(kOldRegressionType, 1, Regression({1, 0}, 0, 101, {102, 0, 0}));
  const std::string control = Control({0, 0}, 1, {101, 0, 0});
  CRawRecord damaged(kOldControlType, 1, control.substr(0, control.size() - 20));
  WriteLegacy({&vars, &regression, &damaged});

  std::string legacyBefore, legacyAfter;
  ASSERT_EQ(plat::ReadFile(dir.File("SPC_DATA.dat"), legacyBefore), 0);
  ResetLogFrontEndForTests();
  EXPECT_TRUE(ConvertLegacySPCFile(580, 0));
  EXPECT_FALSE(ConvertLegacySPCFile(580, 1));
  ASSERT_EQ(plat::ReadFile(dir.File("SPC_DATA.dat"), legacyAfter), 0);
  EXPECT_EQ(legacyAfter, legacyBefore) << "the legacy file is only read";
  EXPECT_EQ(LegacySPCTargetFile(2, 0).GetFileName(), CStr(u"PSPC_Regress.SPC"));
  EXPECT_TRUE(LegacySPCTargetFile(2, 0).FileExists());
  EXPECT_FALSE(LegacySPCTargetFile(2, 1).FileExists()) << "no target for an unreadable record";
  ASSERT_EQ(LogStartupQueue().size(), 1u);
  EXPECT_NE(LogStartupQueue()[0].text.Std().find(u"SPC_DATA.dat"), std::u16string::npos);
  EXPECT_EQ(LogStartupQueue()[0].kind, 3) << "said in a box";
  // The same damage met again is noted in the event log, not put up again.
  EXPECT_FALSE(ConvertLegacySPCFile(580, 1));
  ASSERT_EQ(LogStartupQueue().size(), 2u);
  EXPECT_EQ(LogStartupQueue()[1].kind, 1);
  EXPECT_NE(LogStartupQueue()[1].text.Std().find(u"SPC_DATA.dat"), std::u16string::npos);
  {
    auto back = OpenTarget(2, 0);
    ASSERT_TRUE(back->IsValid());
    EXPECT_EQ(back->GetDescription(), CStr(2287u));
    EXPECT_EQ(back->Graph(0)->GetYVariable(0), 102);
    EXPECT_TRUE(back->IsReportSelected(CSPCGraphSet::kFirstListId));
  }

  // Once converted, never again; the repaired record converts now.
  CRawRecord repaired(kOldControlType, 1, control);
  WriteLegacy({&vars, &regression, &repaired});
  ResetLogFrontEndForTests();
  EXPECT_FALSE(ConvertLegacySPCFile(580, 0));
  EXPECT_TRUE(ConvertLegacySPCFile(580, 1));
  EXPECT_FALSE(ConvertLegacySPCFile(580, 1));
  EXPECT_TRUE(LogStartupQueue().empty());
  {
    auto back = OpenTarget(2, 1);
    EXPECT_FALSE(back->IsRecalculateAlways());
    EXPECT_EQ(back->Graph(0)->GetCalcType(), CSPCGraphSet::kControlChart);
  }

  // A part the file never held converts, silently, to the default document,
  // and is not looked for again; particle sizing has no legacy settings and
  // gets default documents too; other types nothing.
  EXPECT_FALSE(LegacySPCTargetFile(2, 2).FileExists());
  EXPECT_TRUE(ConvertLegacySPCFile(580, 2));
  {
    auto back = OpenTarget(2, 2);
    ASSERT_TRUE(back->IsValid());
    EXPECT_EQ(back->GetDescription(), Fresh()->GetDescription());
  }
  EXPECT_FALSE(ConvertLegacySPCFile(580, 2));
  // Without its legacy file a family converts nothing.
  EXPECT_FALSE(ConvertLegacySPCFile(581, 2));
  EXPECT_TRUE(ConvertLegacySPCFile(598, 0));
  EXPECT_TRUE(LegacySPCTargetFile(6, 0).FileExists());
  EXPECT_EQ(LegacySPCTargetFile(6, 2).GetFileName(), CStr(u"PSPC_") + CStr(2921u) + CStr(u"_PSDHistory.SPC"));
  EXPECT_FALSE(ConvertLegacySPCFile(300, 0));
  EXPECT_TRUE(LogStartupQueue().empty());

  // Without the spc folder nothing is converted.
  ASSERT_EQ(plat::RenameFile(dir.File("spc"), dir.File("spc-moved")), 0);
  EXPECT_FALSE(ConvertLegacySPCFile(580, 0));
}

TEST_F(LegacyImportTest, PorosimetryHistoryPart) {
  CRawRecord psd(kOldPSDHistoryType, 1, Bytes().raw(Common({0, 1})).u16(11).u16(12).u16(13).u16(14).bytes());
  // The program's own editions keep the porosimetry settings in a file of their own.
  EXPECT_EQ(MakeLegacySPCFileSpec(4).GetFileName(), CStr(u"SPC_DATAHG.dat"));
  EXPECT_EQ(MakeLegacySPCFileSpec(2).GetFileName(), CStr(u"SPC_DATA.dat"));
  WriteLegacy({&psd}, "SPC_DATAHG.dat");
  std::array<uint16_t, 4> words{};
  SSPCLegacyRecord record;

  EXPECT_TRUE(ReadOldPSDHistoryFile(words, record));
  EXPECT_EQ(words, (std::array<uint16_t, 4>{11, 12, 13, 14}));
  auto o = Fresh(581);
  ASSERT_TRUE(o->ImportLegacyPart(2));
  EXPECT_EQ(o->psdWords, (std::array<uint16_t, 4>{11, 12, 13, 14}));
  EXPECT_EQ(o->GetDescription(), CStr(19840u));
  EXPECT_EQ(o->LabelPointsRef(), 0);
}
