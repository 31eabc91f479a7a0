#include "chemi/static/ChemStatSample.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "adsorptive/MetalTable.h"
#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/ChemStatReportOptions.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/CollectedData.h"
#include "chemi/static/PrepTasks.h"
#include "chemi/static/StatChemModels.h"
#include "chemi/static/testing/CollectedDataBytes.h"
#include "chemi/static/testing/ConditionsBytes.h"
#include "core/Log.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/DegasCond.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTextExport.h"

namespace {

class ChemStatSampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    for (EFMDataID id : {CChemStatSample::kTypeId, CChemStatMethod::kTypeId})
      CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  static std::unique_ptr<CChemStatSample> Open(const CFileSpec& spec) {
    return std::unique_ptr<CChemStatSample>(static_cast<CChemStatSample*>(CreateChemStatSample(spec, HRX_EDIT)));
  }
  static std::set<uint16_t> Ids(const CFileSpec& spec) {
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    std::set<uint16_t> ids;
    f.GetSubsetIds(ids);
    return ids;
  }
  plat::testing::TempDir dir;
};

}  // namespace

TEST_F(ChemStatSampleTest, ANewSampleIsStoredWithEveryRecordAndReadsBackWhole) {
  const CFileSpec spec = Spec("pt.SMP");
  {
    auto s = Open(spec);
    ASSERT_TRUE(s && s->IsValid());
    s->GetChemStatSampleInfo()->SetDescription(CStr(u"Pt on alumina"));
    s->GetChemStatSampleInfo()->GetMass().SetSampleMass(0.5125);
    s->GetAnalysisConditions()->description = CStr(u"H2 at 35 C");
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  // Own record, information, degas conditions (whatever the model), the
  // analysis conditions, report options, collected data and the log.
  const std::set<uint16_t> ids = Ids(spec);
  for (uint16_t id : {501, 500, 725, 502, 503, 504, 705}) EXPECT_EQ(ids.count(id), 1u) << id;
  EXPECT_EQ(ids.count(341), 0u);
  {
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    EXPECT_EQ(f.GetAttribute(FATTR_KIND), CStr(u"Sample"));
    EXPECT_EQ(f.GetAttribute(FATTR_SAMPLE_ID), CStr(u"Pt on alumina"));
    EXPECT_EQ(f.GetAttribute(FATTR_APP_NAME), CStr(u"Zadoravo"));
  }
  auto s = Open(spec);
  ASSERT_TRUE(s && s->IsValid());
  EXPECT_FALSE(s->IsReadFailed());
  EXPECT_EQ(s->GetChemStatSampleInfo()->GetDescription(), CStr(u"Pt on alumina"));
  EXPECT_DOUBLE_EQ(s->GetChemStatSampleInfo()->GetMass().GetSampleMass(), 0.5125);
  EXPECT_EQ(s->GetAnalysisConditions()->description, CStr(u"H2 at 35 C"));
  // The collected data reduce with the sample's mass and the log opens from the information.
  EXPECT_EQ(s->GetChemStatCollectedData()->GetSampleInformation(), s->GetChemStatSampleInfo());
  EXPECT_EQ(s->GetChemStatSampleInfo()->GetSampleLog(), s->GetSampleLog());
}

TEST_F(ChemStatSampleTest, ADamagedRecordResetsTheSampleAndTheFileIsNotSavedOver) {
  for (uint16_t damaged : {uint16_t(504), uint16_t(502), uint16_t(500)}) {
    const CFileSpec spec = Spec("broken.SMP");
    {
      auto s = Open(spec);
      s->GetChemStatSampleInfo()->SetDescription(CStr(u"Kept"));
      ASSERT_TRUE(s->SaveAs(CFileSpec()));
    }
    {
      CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
      CRawSubset data(damaged);
      ASSERT_TRUE(f.ReadSubsetFromFile(data)) << damaged;
      data.SetBytes(data.Bytes().substr(0, data.Bytes().size() / 2));
      ASSERT_TRUE(f.WriteSubset(data));
      f.Flush();
    }
    const std::string before = doctest::FileBytes(dir.File("broken.SMP"));
    CLogQuietScope quiet;
    auto s = Open(spec);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->IsReadFailed()) << damaged;
    EXPECT_NE(s->GetChemStatSampleInfo()->GetDescription(), CStr(u"Kept")) << damaged;
    EXPECT_FALSE(s->SaveAs(CFileSpec())) << damaged;
    EXPECT_EQ(doctest::FileBytes(dir.File("broken.SMP")), before) << damaged;
    s.reset();
    plat::RemoveFile(dir.File("broken.SMP"));
  }
}

TEST_F(ChemStatSampleTest, SavedUnderTheMethodExtensionInAnyCaseTheFileIsAMethod) {
  for (const char* name : {"m.MTH", "n.mth", "o.Mth"}) {
    auto s = Open(Spec("s.SMP"));
    ASSERT_TRUE(s && s->IsValid());
    s->GetAnalysisConditions()->description = CStr(u"Pulse H2");
    ASSERT_TRUE(s->SaveAs(Spec(name))) << name;
    const CFileSpec spec = Spec(name);
    const std::set<uint16_t> ids = Ids(spec);
    for (uint16_t id : {341, 250, 500, 725, 502, 503}) EXPECT_EQ(ids.count(id), 1u) << name << " " << id;
    EXPECT_EQ(ids.count(501), 0u) << name;
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    EXPECT_EQ(f.GetAttribute(FATTR_KIND), CStr(u"Method")) << name;
    EXPECT_EQ(f.GetAttribute(FATTR_STATUS), CStr(u"8")) << name;
  }
  // The method opens with the settings it was saved with.
  std::unique_ptr<CChemStatMethod> m(static_cast<CChemStatMethod*>(CreateChemStatMethod(Spec("m.MTH"), HRX_EDIT)));
  ASSERT_TRUE(m && m->IsValid());
  EXPECT_FALSE(m->IsReadFailed());
  EXPECT_EQ(m->GetAnalysisConditions()->description, CStr(u"Pulse H2"));
}

namespace {

// The sample's stored report options (version 7: the common body, u16
// filler-rod switch, f64 diameter) rewritten as version 6, which kept the
// metal table between the common body and the filler rod.
void StoreReportOptionsAsVersion6(const CFileSpec& spec, const MetalTable& metals) {
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
  CRawSubset options(503);
  ASSERT_TRUE(f.ReadSubsetFromFile(options));
  const std::string v7 = options.Bytes();
  ASSERT_EQ(v7.at(0), 7);
  std::ostringstream table;
  ASSERT_TRUE(const_cast<MetalTable&>(metals).Save(table));
  const size_t tail = sizeof(uint16_t) + sizeof(double);
  options.SetBytes(std::string(1, 6) + v7.substr(1, v7.size() - 1 - tail) + table.str() + v7.substr(v7.size() - tail));
  ASSERT_TRUE(f.WriteSubset(options));
  f.Flush();
}

}  // namespace

// An analysis still running, saved into another file, is stored there as
// analysed when it holds points and as not yet analysed when it holds none;
// the sample itself keeps its status.
TEST_F(ChemStatSampleTest, AnUnfinishedSampleSavedElsewhereStoresWhatItsPointsMake) {
  struct SCase {
    const char* from;
    const char* to;
    bool points;
    const char16_t* stored;
  };
  for (const SCase& c : {SCase{"u1.SMP", "u1copy.SMP", true, u"1"}, SCase{"u2.SMP", "u2copy.SMP", false, u"8"}}) {
    SCOPED_TRACE(c.to);
    auto s = Open(Spec(c.from));
    ASSERT_TRUE(s && s->IsValid());
    if (c.points) s->GetChemStatCollectedData()->GetFirstTable().Add(CPressureData(10, 0, 1, 10));
    s->SetStatus(SAMPLE_STATUS_UNFINISHED);
    ASSERT_TRUE(s->SaveAs(Spec(c.to)));
    EXPECT_EQ(s->GetStatus(), SAMPLE_STATUS_UNFINISHED);
    const CFileSpec spec = Spec(c.to);
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    EXPECT_EQ(f.GetAttribute(FATTR_STATUS), CStr(c.stored));
  }
}

// Report options stored before version 7 held the metal table: read with
// the sample, the sample information shows it, and the sample saved again
// keeps it there with the report options written as version 7.
TEST_F(ChemStatSampleTest, TheOldReportOptionsMetalTableMovesToTheInformation) {
  const CFileSpec spec = Spec("metals.SMP");
  {
    auto s = Open(spec);
    ASSERT_TRUE(s && s->IsValid());
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  MetalTable legacy;
  legacy.Clear();
  Metal palladium(CStr(u"Pd"));
  palladium.percentOfSample.SetValue(2.5);
  legacy.Append(palladium);
  StoreReportOptionsAsVersion6(spec, legacy);
  {
    auto s = Open(spec);
    ASSERT_TRUE(s && s->IsValid());
    EXPECT_FALSE(s->IsReadFailed());
    ASSERT_NE(s->GetReportOptions()->GetLegacyMetalTable(), nullptr);
    const MetalTable& shown = s->GetChemStatSampleInfo()->GetMetalTable();
    ASSERT_EQ(shown.GetCount(), 1);
    EXPECT_EQ(shown.GetAt(0).name, CStr(u"Pd"));
    EXPECT_DOUBLE_EQ(shown.GetAt(0).percentOfSample.GetValue(), 2.5);
    s->GetChemStatSampleInfo()->SetDescription(CStr(u"again"));
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  {
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    CRawSubset options(503);
    ASSERT_TRUE(f.ReadSubsetFromFile(options));
    EXPECT_EQ(options.Bytes().at(0), 7);
  }
  auto s = Open(spec);
  ASSERT_TRUE(s && s->IsValid());
  EXPECT_EQ(s->GetReportOptions()->GetLegacyMetalTable(), nullptr);
  ASSERT_EQ(s->GetChemStatSampleInfo()->GetMetalTable().GetCount(), 1);
  EXPECT_EQ(s->GetChemStatSampleInfo()->GetMetalTable().GetAt(0).name, CStr(u"Pd"));
}

// Conditions stored before version 5 kept a free space typed in by hand: a
// sample analysed with them (status 4) takes it as its cold free space; a
// sample without analysis data keeps its own.
TEST_F(ChemStatSampleTest, TheOldConditionsFreeSpaceGoesToAnAnalysedSample) {
  using namespace statchemtest;
  for (const SampleStatus status : {SampleStatus(4), SampleStatus(8)}) {
    SCOPED_TRACE(static_cast<int>(status));
    const CFileSpec spec = Spec("old.SMP");
    {
      auto s = Open(spec);
      ASSERT_TRUE(s && s->IsValid());
      s->SetStatus(status);
      ASSERT_TRUE(s->SaveAs(CFileSpec()));
    }
    {
      CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
      CRawSubset conditions(502);
      conditions.SetBytes(Combined(4, "Old", TaskList({{kTaskEvacuation, EvacuationV3(15)}})));
      ASSERT_TRUE(f.WriteSubset(conditions));
      f.Flush();
    }
    auto s = Open(spec);
    ASSERT_TRUE(s && s->IsValid());
    ASSERT_FALSE(s->IsReadFailed());
    ASSERT_EQ(s->GetStatus(), status);
    EXPECT_EQ(s->GetAnalysisConditions()->description, CStr(u"Old"));
    const double cold = s->GetChemStatCollectedData()->GetFreeSpace().GetColdFreeSpace().GetValue();
    if (status == SampleStatus(4))
      EXPECT_DOUBLE_EQ(cold, 33.5);
    else
      EXPECT_NE(cold, 33.5);
    s.reset();
    plat::RemoveFile(dir.File("old.SMP"));
  }
}

// Collected data stored before version 5 flagged the points each report
// used: opened with the sample, the flags become exclusions (a point the
// report did not use between two it used), and the sample saved again
// keeps them so.
TEST_F(ChemStatSampleTest, OldPointSelectionsAreConvertedOnOpening) {
  using namespace statchemtest;
  auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  auto* prototypes = new CReportListBase;
  prototypes->SetOwnsItems(1);
  prototypes->Add(new CBETReportType(static_cast<CCoordSubset*>(nullptr)));
  files->AddReportList(CChemStatReportOptions::kReportList, prototypes);
  const CFileSpec spec = Spec("v4.SMP");
  {
    auto s = Open(spec);
    ASSERT_TRUE(s && s->IsValid());
    s->SetStatus(SampleStatus(1));
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  {
    SCollected c;
    const uint16_t bet = CBETReportType::kListId;
    c.first = {{10, 1, 0, 0, {}}, {20, 2, 0, 0, {bet}}, {30, 3, 0, 0, {}}, {40, 4, 0, 0, {bet}}, {50, 5, 0, 0, {}}};
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
    CRawSubset data(CollectedData::kTypeId);
    data.SetBytes(CollectedBytes(4, c));
    ASSERT_TRUE(f.WriteSubset(data));
    f.Flush();
  }
  auto flags = [](CChemStatSample& s) {
    std::vector<bool> v;
    const CChemStatPressureTable& t = s.GetChemStatCollectedData()->GetFirstTable();
    for (uint16_t i = 0; i < t.GetCount(); ++i) v.push_back(t.GetRow(i).TestFlag(0));
    return v;
  };
  {
    auto s = Open(spec);
    ASSERT_TRUE(s && s->IsValid());
    ASSERT_FALSE(s->IsReadFailed());
    ASSERT_EQ(s->GetChemStatCollectedData()->GetFirstTable().GetCount(), 5);
    EXPECT_EQ(flags(*s), (std::vector<bool>{false, false, true, false, false}));
    s->GetChemStatSampleInfo()->SetDescription(CStr(u"converted"));
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  {
    auto s = Open(spec);
    ASSERT_TRUE(s && s->IsValid());
    EXPECT_EQ(flags(*s), (std::vector<bool>{false, false, true, false, false})) << "not converted a second time";
  }
  files.reset();
  g_pFileSubsystem = nullptr;
}

// A new sample takes another file's set-up: from an old file, the points
// its reports used (collected data before version 5) give the taken report
// options their ranges, and the metal table the old report options held
// reaches the sample information; the sample's own points stay empty. A
// sample with analysis data takes nothing.
TEST_F(ChemStatSampleTest, SetUpTakenFromAnOldFileKeepsItsRangesAndMetals) {
  using namespace statchemtest;
  auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  auto* prototypes = new CReportListBase;
  prototypes->SetOwnsItems(1);
  prototypes->Add(new CBETReportType(static_cast<CCoordSubset*>(nullptr)));
  files->AddReportList(CChemStatReportOptions::kReportList, prototypes);
  const CFileSpec source = Spec("old.SMP");
  {
    auto s = Open(source);
    ASSERT_TRUE(s && s->IsValid());
    s->SetStatus(SampleStatus(1));
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  MetalTable legacy;
  legacy.Clear();
  legacy.Append(Metal(CStr(u"Pt")));
  StoreReportOptionsAsVersion6(source, legacy);
  {
    SCollected c;
    const uint16_t bet = CBETReportType::kListId;
    c.first = {{10, 1, 0, 0, {}}, {20, 2, 0, 0, {bet}}, {30, 3, 0, 0, {}}, {40, 4, 0, 0, {bet}}, {50, 5, 0, 0, {}}};
    CSubsetFile f(source, CHrxKey(0, source), CSubsetFile::kReadWrite);
    CRawSubset data(CollectedData::kTypeId);
    data.SetBytes(CollectedBytes(4, c));
    ASSERT_TRUE(f.WriteSubset(data));
    f.Flush();
  }
  CChemStatPressureRange low, range;
  CChemStatSample::SetRangeFinder([&](CReportTypeBase& type) -> std::pair<CChemStatPressureRange*, CChemStatPressureRange*> {
    if (type.GetReportListId() != CBETReportType::kListId) return {nullptr, nullptr};
    return {&low, &range};
  });
  {
    auto s = Open(Spec("new.SMP"));
    ASSERT_TRUE(s && s->IsValid());
    ASSERT_EQ(s->GetStatus(), SAMPLE_STATUS_NEW);
    EXPECT_EQ(s->LoadSetupFrom(source, 0), 1);
    EXPECT_DOUBLE_EQ(range.GetLower(), 15);
    EXPECT_DOUBLE_EQ(range.GetUpper(), 45);
    ASSERT_EQ(s->GetChemStatSampleInfo()->GetMetalTable().GetCount(), 1);
    EXPECT_EQ(s->GetChemStatSampleInfo()->GetMetalTable().GetAt(0).name, CStr(u"Pt"));
    EXPECT_EQ(s->GetChemStatCollectedData()->GetFirstTable().GetCount(), 0);
  }
  {
    auto s = Open(Spec("analysed.SMP"));
    ASSERT_TRUE(s && s->IsValid());
    s->SetStatus(SampleStatus(1));
    s->GetChemStatSampleInfo()->SetDescription(CStr(u"mine"));
    const uint16_t metals = s->GetChemStatSampleInfo()->GetMetalTable().GetCount();
    ASSERT_NE(metals, 1);
    EXPECT_EQ(s->LoadSetupFrom(source, 0), 0);
    EXPECT_EQ(s->GetChemStatSampleInfo()->GetDescription(), CStr(u"mine"));
    EXPECT_EQ(s->GetChemStatSampleInfo()->GetMetalTable().GetCount(), metals);
  }
  CChemStatSample::SetRangeFinder({});
  files.reset();
  g_pFileSubsystem = nullptr;
}

// A source whose information and conditions read but whose report options
// are damaged gives nothing: the sample keeps its own information,
// conditions (with their gas) and report settings. An intact source gives
// its set-up, never its id.
TEST_F(ChemStatSampleTest, ASetUpThatFailsPartWayLeavesEveryRecordAsItWas) {
  const CFileSpec source = Spec("source.SMP");
  {
    auto s = Open(source);
    ASSERT_TRUE(s && s->IsValid());
    s->GetChemStatSampleInfo()->SetDescription(CStr(u"theirs"));
    s->GetAnalysisConditions()->description = CStr(u"their conditions");
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  {
    CSubsetFile f(source, CHrxKey(0, source), CSubsetFile::kReadWrite);
    CRawSubset options(CChemStatReportOptions::kTypeId);
    ASSERT_TRUE(f.ReadSubsetFromFile(options));
    options.SetBytes(options.Bytes().substr(0, options.Bytes().size() / 2));
    ASSERT_TRUE(f.WriteSubset(options));
    f.Flush();
  }
  auto s = Open(Spec("mine.SMP"));
  ASSERT_TRUE(s && s->IsValid());
  s->GetChemStatSampleInfo()->SetDescription(CStr(u"mine"));
  s->GetChemStatSampleInfo()->GetMass().SetSampleMass(0.75);
  s->GetAnalysisConditions()->description = CStr(u"my conditions");
  s->GetReportOptions()->SetDescription(CStr(u"my reports"));
  const CStr gas = s->GetAnalysisConditions()->analysisAdsorptive->GetDescription();
  CLogQuietScope quiet;
  EXPECT_EQ(s->LoadSetupFrom(source, 0), 0);
  EXPECT_EQ(s->GetChemStatSampleInfo()->GetDescription(), CStr(u"mine"));
  EXPECT_DOUBLE_EQ(s->GetChemStatSampleInfo()->GetMass().GetSampleMass(), 0.75);
  EXPECT_EQ(s->GetAnalysisConditions()->description, CStr(u"my conditions"));
  EXPECT_EQ(s->GetAnalysisConditions()->analysisAdsorptive->GetDescription(), gas);
  EXPECT_EQ(s->GetReportOptions()->GetDescription(), CStr(u"my reports"));
  // The same file without the damage is taken whole.
  {
    auto t = Open(Spec("intact.SMP"));
    t->GetChemStatSampleInfo()->SetDescription(CStr(u"intact"));
    t->GetAnalysisConditions()->description = CStr(u"intact conditions");
    ASSERT_TRUE(t->SaveAs(CFileSpec()));
  }
  // Taken whole but for the identity: the sample keeps its own id.
  EXPECT_EQ(s->LoadSetupFrom(Spec("intact.SMP"), 0), 1);
  EXPECT_EQ(s->GetChemStatSampleInfo()->GetDescription(), CStr(u"mine"));
  EXPECT_EQ(s->GetAnalysisConditions()->description, CStr(u"intact conditions"));
}

// The degas conditions belong to the models that degas (option 4096): a
// sample of another model reads without them (defaults, even when the file
// holds some) and still writes them, so that the file moves to a model that
// degasses; a file without them opens whole.
TEST_F(ChemStatSampleTest, DegasConditionsFollowTheModel) {
  struct {
    const char* model;
    bool degas;
  } cases[] = {{"Wruz", false}, {"Zadoravo Chemi", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    RegisterChemStatModels(CStr::FromUtf8(c.model));
    // Files of this model: the application name the samples are written under.
    CFileManager::Destroy();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(CChemStatSample::kTypeId, CStr::FromUtf8(c.model));
    const CFileSpec spec = Spec((std::string(c.model).substr(0, 4) + ".SMP").c_str());
    CStr defaults;
    {
      auto s = Open(spec);
      ASSERT_TRUE(s && s->IsValid());
      EXPECT_EQ(s->GetSubsetOptions().IsOn(CChemStatSample::kOptDegas), c.degas);
      defaults = s->GetDegasConditions()->GetDescription();
      s->GetDegasConditions()->SetDescription(CStr(u"250 C for 2 h"));
      ASSERT_TRUE(s->SaveAs(CFileSpec()));
    }
    EXPECT_EQ(Ids(spec).count(CChemStatSample::kDegasTypeId), 1u);
    {
      auto s = Open(spec);
      ASSERT_TRUE(s && s->IsValid());
      EXPECT_FALSE(s->IsReadFailed());
      EXPECT_EQ(s->GetSubsetOptions().IsOn(CChemStatSample::kOptDegas), c.degas);
      EXPECT_EQ(s->GetDegasConditions()->GetDescription(), c.degas ? CStr(u"250 C for 2 h") : defaults);
    }
    if (c.degas) continue;
    // The same sample without its degas subset.
    const CFileSpec bare = Spec("bare.SMP");
    {
      CSubsetFile from(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
      CSubsetFile to(bare, CHrxKey(0, bare), CSubsetFile::kCreate);
      std::set<uint16_t> ids;
      from.GetSubsetIds(ids);
      for (uint16_t id : ids) {
        // The file's own tables (below 200) come with it; the degas record is left out.
        if (id < 200 || id == CChemStatSample::kDegasTypeId) continue;
        CRawSubset raw(id);
        ASSERT_TRUE(from.ReadSubsetFromFile(raw)) << id;
        ASSERT_TRUE(to.WriteSubset(raw)) << id;
      }
      for (uint16_t a : {FATTR_APP_NAME, FATTR_KIND, FATTR_STATUS}) to.SetAttribute(a, from.GetAttribute(a));
      ASSERT_TRUE(to.Store());
    }
    ASSERT_EQ(Ids(bare).count(CChemStatSample::kDegasTypeId), 0u);
    auto s = Open(bare);
    ASSERT_TRUE(s && s->IsValid());
    EXPECT_FALSE(s->IsReadFailed());
    EXPECT_EQ(s->GetDegasConditions()->GetDescription(), defaults);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
    EXPECT_EQ(Ids(bare).count(CChemStatSample::kDegasTypeId), 1u) << "written whatever the model";
  }
}

// A file of one of the family's instruments names the instrument as its
// second name: the sample takes that model's options (here the filler rod
// and the degas conditions of group A).
TEST_F(ChemStatSampleTest, TheInstrumentOfTheFileGivesItsOptions) {
  RegisterChemStatModels(CStr(u"Zadoravo Chemi"));
  CFileManager::Destroy();
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(CChemStatSample::kTypeId, CStr(u"Zadoravo Chemi"));
  const CFileSpec spec = Spec("vorb.SMP");
  {
    auto s = Open(spec);
    ASSERT_TRUE(s && s->IsValid());
    EXPECT_TRUE(s->GetSubsetOptions().IsOn(4099));
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  {
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
    f.SetAttribute(FATTR_SECOND_NAME, CStr(u"VorbChemi"));
    ASSERT_TRUE(f.Store());
  }
  {
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    EXPECT_EQ(f.GetAttribute(FATTR_SECOND_NAME), CStr(u"VorbChemi"));
  }
  auto s = Open(spec);
  ASSERT_TRUE(s && s->IsValid());
  EXPECT_FALSE(s->GetSubsetOptions().IsOn(4099));
  EXPECT_TRUE(s->GetSubsetOptions().IsOn(CChemStatSample::kOptDegas));
}

// The export of a sample prints its settings: information, degas
// conditions where the model has them, analysis conditions (description,
// gas, target pressures), report options; the collected data only once the
// sample holds analysis data. A new set-up or
// data kind (flags 4 or 8) leaves no collected data of another analysis.
TEST_F(ChemStatSampleTest, ExportPrintsTheSettingsTable) {
  struct {
    const char* model;
    bool degas;
  } cases[] = {{"Wruz", false}, {"Zadoravo Chemi", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    RegisterChemStatModels(CStr::FromUtf8(c.model));
    CFileManager::Destroy();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(CChemStatSample::kTypeId, CStr::FromUtf8(c.model));
    auto s = Open(Spec((std::string(c.model).substr(0, 4) + "-x.SMP").c_str()));
    ASSERT_TRUE(s && s->IsValid());
    s->GetAnalysisConditions()->description = CStr(u"CO pulses at 35 C");
    s->GetAnalysisConditions()->pressureTable.Add(CPressureData(42.5, 0, 0, 42.5, 0));
    MetalTable& metals = s->GetChemStatSampleInfo()->GetMetalTable();
    metals.At(metals.FindMetal(CStr(3166u))).percentOfSample.SetValue(1.0);
    auto text = [&] {
      CReportModel model(CStr(u"Export"));
      s->AddReportTable(&model, nullptr);
      return CStr(BuildReportModelText(model)).ToUtf8();
    };
    const std::string settings = text();
    EXPECT_NE(settings.find("CO pulses at 35 C"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Hydrogen (H2)"), std::string::npos) << settings;
    // 42.5 mmHg in the unit shown (mmHg or kPa).
    EXPECT_NE(settings.find("Target Pressures"), std::string::npos) << settings;
    EXPECT_TRUE(settings.find("42.500") != std::string::npos || settings.find("5.66620") != std::string::npos)
        << settings;
    EXPECT_NE(settings.find("Report options"), std::string::npos) << settings;
    // The metal table (1 % platinum) follows the information table.
    EXPECT_NE(settings.find("Platinum"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("Degas Conditions") != std::string::npos, c.degas) << settings;
    // Analysis data add their tables.
    s->GetChemStatCollectedData()->GetFirstTable().Add(CPressureData(10, 0, 1, 10));
    s->SetStatus(1);
    EXPECT_GT(text().size(), settings.size());
    s->OnDataChanged(nullptr, 2);
    EXPECT_EQ(s->GetChemStatCollectedData()->GetFirstTable().GetCount(), 1);
    s->OnDataChanged(nullptr, 8);
    EXPECT_EQ(s->GetChemStatCollectedData()->GetFirstTable().GetCount(), 0);
    // The sample-information page reaches it through the sample's own
    // data-kind hook: entered points go when the sample is to be analysed.
    s->GetChemStatCollectedData()->GetFirstTable().Add(CPressureData(10, 0, 1, 10));
    CSampleBase& base = *s;
    int shown = 0;
    base.OnClearData([&shown](bool show) { shown += show ? 1 : -1; }, 2);
    EXPECT_EQ(s->GetChemStatCollectedData()->GetFirstTable().GetCount(), 1);
    base.OnClearData([&shown](bool show) { shown += show ? 1 : -1; }, SAMPLE_STATUS_NEW);
    EXPECT_EQ(s->GetChemStatCollectedData()->GetFirstTable().GetCount(), 0);
    EXPECT_EQ(shown, 0) << "hidden while the data go, shown again";
  }
}

// A sample made from a method that names its samples itself takes the
// method's naming and the next name of its template; the method file keeps
// the sequence it gave away, so the next sample gets another number.
TEST_F(ChemStatSampleTest, ANewSampleFromAMethodTakesItsNamingAndAdvancesItsSequence) {
  const CFileSpec methodSpec = Spec("naming.MTH");
  uint32_t before = 0;
  {
    std::unique_ptr<CCoordSubset> m(CreateChemStatMethod(methodSpec, HRX_EDIT));
    auto* method = static_cast<CChemStatMethod*>(m.get());
    ASSERT_TRUE(method && method->IsValid());
    NewSampleIDControl& naming = method->GetNamingControl();
    naming.SetFileNameTemplate(CStr(u"PT-~~~"));
    naming.SetOwnSequence(true);
    naming.SetOwnDirectory(true);
    naming.SetDirectory(CFileSpec::FromNative(dir.File("") + "/").GetFolder());
    before = naming.GetSequence();
    ASSERT_TRUE(m->SaveAs(CFileSpec()));
  }
  auto s = Open(Spec("from-method.SMP"));
  ASSERT_TRUE(s && s->IsValid());
  NewSampleIDControl control;
  CFileSpec next;
  next.SetFileName(u"*.SMP");  // a name is asked for
  s->PrepareNewSample(control, next, methodSpec);
  EXPECT_EQ(control.GetFileNameTemplate(), CStr(u"PT-~~~"));
  EXPECT_TRUE(control.HasReservation(methodSpec));
  EXPECT_EQ(next.GetExtension(), CStr(u".SMP"));
  EXPECT_EQ(next.GetStem().Left(3), CStr(u"PT-"));
  // The same method chosen again without a name asked for (the sample
  // already holds its number): the method's sequence stays.
  NewSampleIDControl unasked;
  CFileSpec none;
  s->PrepareNewSample(unasked, none, methodSpec);
  EXPECT_TRUE(none.GetExtension().IsEmpty());
  std::unique_ptr<CCoordSubset> again(CreateChemStatMethod(methodSpec, HRX_READER));
  auto* method = static_cast<CChemStatMethod*>(again.get());
  ASSERT_TRUE(method && method->IsValid());
  EXPECT_EQ(method->GetNamingControl().GetSequence(), before + 1);
}

// A method with a template and a sequence of its own but no folder of its
// own does not name its samples: its sequence stays where it was, however
// often it is chosen.
TEST_F(ChemStatSampleTest, AMethodWithoutItsOwnFolderLeavesTheNamingToTheDefaultSample) {
  const CFileSpec methodSpec = Spec("shared.MTH");
  uint32_t before = 0;
  {
    std::unique_ptr<CCoordSubset> m(CreateChemStatMethod(methodSpec, HRX_EDIT));
    auto* method = static_cast<CChemStatMethod*>(m.get());
    ASSERT_TRUE(method && method->IsValid());
    NewSampleIDControl& naming = method->GetNamingControl();
    naming.SetFileNameTemplate(CStr(u"PT-~~~"));
    naming.SetOwnSequence(true);
    naming.SetOwnDirectory(false);
    naming.SetSequencePattern(CStr(u"M-###"));
    before = naming.GetSequence();
    ASSERT_TRUE(m->SaveAs(CFileSpec()));
  }
  auto s = Open(Spec("from-shared.SMP"));
  ASSERT_TRUE(s && s->IsValid());
  for (int i = 0; i < 2; ++i) {
    NewSampleIDControl control;
    CFileSpec next;
    s->PrepareNewSample(control, next, methodSpec);
    EXPECT_FALSE(control.HasReservation(methodSpec)) << i;
  }
  std::unique_ptr<CCoordSubset> again(CreateChemStatMethod(methodSpec, HRX_READER));
  auto* method = static_cast<CChemStatMethod*>(again.get());
  ASSERT_TRUE(method && method->IsValid());
  EXPECT_EQ(method->GetNamingControl().GetSequence(), before);
}
