#include "chemi/dynamic/program/FlowChemAnalysisConditions.h"

#include <gtest/gtest.h>

#include <sstream>

#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/program/NexilSteps.h"
#include "chemi/dynamic/program/TvorExperimentStep.h"
#include "chemi/dynamic/program/TvorInstrumentSettingsStep.h"
#include "chemi/dynamic/program/TvorMarkerSteps.h"
#include "core/Log.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/RawSubset.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "tests/NexilStepBytes.h"
#include "tests/StepProgramBytes.h"

namespace {

namespace st = zadtest::steps;
using namespace NFlowTvor;

std::string FileBytes(const std::string& path) {
  std::string s;
  plat::ReadFile(path, s);
  return s;
}

std::string ReadRecord(const std::string& path, uint16_t type) {
  const CFileSpec spec = CFileSpec::FromNative(path);
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  CRawSubset raw(type);
  return f.ReadSubsetFromFile(raw) ? raw.Bytes() : std::string();
}

class AnalysisConditionsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(903, CStr(u"Zadoravo Dynamic Chemi"));
    CFileManager::Get()->RegisterAppName(701, CStr(u"Zadoravo Dynamic Chemi"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetSampleTypesForTests();
    ResetLogFrontEndForTests();
  }
  // A file of the given instrument model holding the given records.
  std::string MakeFile(const std::string& name, const std::u16string& attr0, const std::u16string& model,
                       const std::vector<std::pair<uint16_t, std::string>>& records) {
    const std::string path = dir.File(name);
    const CFileSpec spec = CFileSpec::FromNative(path);
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kCreate);
    f.SetAttribute(FATTR_APP_NAME, CStr(attr0.c_str()));
    if (!model.empty()) f.SetAttribute(FATTR_SECOND_NAME, CStr(model.c_str()));
    for (const auto& [id, bytes] : records) {
      CRawSubset raw(id);
      raw.SetBytes(bytes);
      EXPECT_TRUE(f.WriteSubset(raw));
    }
    f.Flush();
    return path;
  }
  std::unique_ptr<NFlowChem::CAnalysisConditions> Open(const std::string& path) {
    return NFlowChem::CAnalysisConditions::Create(CFileSpec::FromNative(path), HRX_EDIT);
  }
  std::string Program() {
    return st::StepList({{kCodeExperiment, st::Experiment(u"Run", 0, MetalsRecord())},
                         {kCodeStartRecord, st::StartRecord()},
                         {kCodeStopRecord, st::StopMarker()},
                         {kCodeClosingSettings, st::Settings()}});
  }
  static std::string MetalsRecord() {
    MetalTable t;
    std::ostringstream os(std::ios::binary);
    t.Save(os);
    return os.str();
  }
  plat::testing::TempDir dir;
};

// A stand-alone file: read, saved in place unchanged to the same record
// bytes, with the four attributes of a conditions file.
TEST_F(AnalysisConditionsFileTest, FileReadAndSavedWithItsAttributes) {
  const std::string body = st::Conditions(u"Pulse program", Program(), 0, 1);
  const std::string baseline = st::Baseline(0.3, 0.2, 0.06, 1.5, 0.02, 4);
  const std::string path = MakeFile("p.ANC", u"Zadoravo Dynamic Chemi", u"Tvor", {{903, body}, {905, baseline}});
  {
    auto c = Open(path);
    ASSERT_TRUE(c && c->IsValid());
    ASSERT_EQ(4, c->GetTaskList()->GetCount());
    EXPECT_EQ(1, c->GetModel());
    EXPECT_EQ(1, c->GetTaskList()->GetItem(2)->GetModel());
    EXPECT_EQ(CStr(u"Pulse program"), c->GetDescription());
    EXPECT_DOUBLE_EQ(1.5, c->GetBaselineSubset().GetOptions().GetDurationReturn().GetValue());
    ASSERT_TRUE(c->SaveAs(CFileSpec()));
  }
  EXPECT_TRUE(ReadRecord(path, 903) == body);
  EXPECT_TRUE(ReadRecord(path, 905) == baseline);
  const CFileSpec spec = CFileSpec::FromNative(path);
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  EXPECT_EQ(CStr(u"Zadoravo Dynamic Chemi"), f.GetAttribute(FATTR_APP_NAME));
  EXPECT_EQ(CStr(u"V01.00"), f.GetAttribute(FATTR_VERSION));
  EXPECT_EQ(CStr(u"AnlCond"), f.GetAttribute(FATTR_KIND));
  EXPECT_EQ(CStr(u"Pulse program"), f.GetAttribute(FATTR_SAMPLE_ID));
}

// A first-generation record written alone in its file marks the file as a
// conditions file with its description, as the current record does.
TEST_F(AnalysisConditionsFileTest, FirstGenerationFileWrittenWithItsAttributes) {
  const std::string path = dir.File("old.ANC");
  const CFileSpec spec = CFileSpec::FromNative(path);
  {
    CNexilAnalysisConditions c(spec, HRX_EDIT);
    c.InstallPrototypes(CreatePrototypeListForCode(2, &c, nullptr));
    c.Reset();
    c.RegisterKey();
    ASSERT_TRUE(c.IsValid());
    c.SetDescription(CStr(u"Old program"));
    ASSERT_TRUE(c.SaveAs(CFileSpec()));
  }
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  EXPECT_EQ(CStr(u"V01.00"), f.GetAttribute(FATTR_VERSION));
  EXPECT_EQ(CStr(u"AnlCond"), f.GetAttribute(FATTR_KIND));
  EXPECT_EQ(CStr(u"Old program"), f.GetAttribute(FATTR_SAMPLE_ID));
}

// A new file of the family starts with the closing settings alone, on the
// family's last model.
TEST_F(AnalysisConditionsFileTest, NewFileHoldsTheClosingStep) {
  auto c = NFlowChem::CAnalysisConditions::Create(CFileSpec::FromNative(dir.File("n.ANC")), HRX_EDIT, CStr(u"Tvor"));
  ASSERT_TRUE(c && c->IsValid());
  ASSERT_EQ(1, c->GetTaskList()->GetCount());
  EXPECT_EQ(kCodeClosingSettings, c->GetTaskList()->GetItem(0)->GetTypeCode());
  EXPECT_EQ(2, c->GetModel());
  EXPECT_FALSE(c->IsDamaged());
}

// A new program of a first-generation model takes that model's baseline
// defaults, not those of the options in force when it was built; a model
// of the current generation keeps the plain ones.
TEST_F(AnalysisConditionsFileTest, NewProgramTakesItsModelsBaselineDefaults) {
  RegisterSubsetOptions(CStr(u"Zorp"), std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags({{6144, true}})));
  RegisterSubsetOptions(CStr(u"Tvor"), std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags({{6146, true}})));
  SelectSubsetOptions(CStr(u"Tvor"));
  ASSERT_TRUE(BaselineOptionsDiffer(MakeZorpBaselineOptions(), MakePlainBaselineOptions()));
  struct SCase {
    const char16_t* model;
    bool firstGeneration;
  } const cases[] = {{u"Zorp", true}, {u"Tvor", false}};
  for (const SCase& k : cases) {
    SCOPED_TRACE(CStr(k.model).ToUtf8());
    auto c = NFlowChem::CAnalysisConditions::Create(CFileSpec::FromNative(dir.File(CStr(k.model).ToUtf8() + ".ANC")),
                                                    HRX_EDIT, CStr(k.model));
    ASSERT_TRUE(c && c->IsValid());
    const CBaselineOptions& b = c->GetBaselineSubset().GetOptions();
    EXPECT_FALSE(BaselineOptionsDiffer(b, k.firstGeneration ? MakeZorpBaselineOptions() : MakePlainBaselineOptions()));
    for (int i = 0; i < CBaselineOptions::kCount; ++i)
      EXPECT_EQ(b.Value(i).GetFmt().Format(1.23456),
                (k.firstGeneration ? MakeZorpBaselineOptions() : MakePlainBaselineOptions()).Value(i).GetFmt().Format(1.23456))
          << i;
  }
}

// An unknown step code fails the record: tube and model are not taken from
// the step bytes, the document is marked damaged and a save over its file
// is refused, so the file stays as it was.
TEST_F(AnalysisConditionsFileTest, UnknownStepCodeFailsTheReadAndTheFileIsKept) {
  const std::string list = st::StepList({{kCodeExperiment, st::Experiment(u"Run", 0, MetalsRecord())},
                                         {106, st::StopMarker()},
                                         {kCodeClosingSettings, st::Settings()}});
  const std::string path =
      MakeFile("bad.ANC", u"Zadoravo Dynamic Chemi", u"Tvor", {{903, st::Conditions(u"Kept", list, 0, 1)}});
  const std::string before = FileBytes(path);
  {
    auto c = Open(path);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->IsDamaged());
    EXPECT_NE(std::string::npos, c->GetStepReadError().ToUtf8().find("106"));
    EXPECT_FALSE(c->SaveAs(CFileSpec()));
  }
  EXPECT_TRUE(FileBytes(path) == before);
}

// Bodies of stored versions 1 and 2: sample tube 0 (version 1), model 3.
TEST_F(AnalysisConditionsFileTest, OlderBodiesGiveTubeAndModelDefaults) {
  struct Case {
    uint8_t version;
    uint16_t tube;
  };
  for (const Case k : {Case{1, 0}, Case{2, 2}}) {
    NFlowChem::CAnalysisConditions c(nullptr);
    c.InstallPrototypes(CreatePrototypeListForCode(5, &c, nullptr));
    std::istringstream is(st::Conditions(u"Old", Program(), 2, 1, k.version), std::ios::binary);
    ASSERT_TRUE(c.Load(is)) << int(k.version);
    EXPECT_EQ(k.tube, c.GetSampleTube());
    EXPECT_EQ(3, c.GetModel());
    EXPECT_EQ(3, c.GetTaskList()->GetItem(1)->GetModel());
  }
}

// Installing the three-model family turns "no model" into its last model.
TEST_F(AnalysisConditionsFileTest, InstallingPrototypesSelectsAValidModel) {
  NFlowChem::CAnalysisConditions c(nullptr);
  c.InstallPrototypes(CreatePrototypeListForCode(5, &c, nullptr));
  EXPECT_EQ(2, c.GetModel());
  NFlowChem::CAnalysisConditions other(nullptr);
  other.InstallPrototypes(CreatePrototypeListForCode(2, &other, nullptr));
  EXPECT_EQ(3, other.GetModel());
}

// A first-generation file converts to the current record with default
// baseline options; saved, it holds 903 and 905, and the next open reads
// them instead of converting again.
TEST_F(AnalysisConditionsFileTest, FirstGenerationFileConvertsOnceAndKeepsItsEdit) {
  struct Case {
    uint8_t version;
    const char* name;
  };
  for (const Case k : {Case{1, "v1.ANC"}, Case{4, "v4.ANC"}}) {
    const std::string older = st::OlderConditions(k.version, "Older program", 7, st::StepList({}), 0, 0);
    const std::string path = MakeFile(k.name, u"Jevk", u"", {{701, older}});
    {
      auto c = Open(path);
      ASSERT_TRUE(c && c->IsValid()) << k.name;
      EXPECT_EQ(CStr(u"Older program"), c->GetDescription()) << k.name;
      EXPECT_EQ(0, c->GetTaskList()->GetCount()) << k.name;
      EXPECT_DOUBLE_EQ(0.2, c->GetBaselineSubset().GetOptions().GetAccelChange().GetValue());
      EXPECT_EQ(k.version == 4 ? 2 : 1, c->GetSampleTube()) << k.name;
      c->SetDescription(CStr(u"Edited"));
      ASSERT_TRUE(c->SaveAs(CFileSpec())) << k.name;
    }
    EXPECT_FALSE(ReadRecord(path, 903).empty());
    EXPECT_FALSE(ReadRecord(path, 905).empty());
    auto again = Open(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(CStr(u"Edited"), again->GetDescription()) << k.name;
  }
}

// The experiment records of an older program (version 2 records 1201...,
// each a count and its steps): records read whole convert, a missing one adds
// nothing; a record holding a step the family cannot read fails the read,
// names the step, and the file is never written over.
TEST_F(AnalysisConditionsFileTest, FirstGenerationExperimentRecords) {
  auto record = [](uint16_t n, const std::string& steps) { return std::string("\x02", 1) +
                                                                 std::string(reinterpret_cast<const char*>(&n), 2) + steps; };
  {
    const std::string path = MakeFile("v4-empty.ANC", u"Jevk", u"",
                                      {{701, st::OlderConditions(4, "Older", 0, std::string(), 3, 0)},
                                       {1201, record(0, "")},
                                       {1202, record(0, "")}});
    auto c = Open(path);
    ASSERT_TRUE(c && c->IsValid());
    EXPECT_FALSE(c->IsDamaged());
    EXPECT_EQ(CStr(u"Older"), c->GetDescription());
    EXPECT_EQ(2, c->GetSampleTube());
  }
  const std::string unknown = std::string("\x0c\x00\x01", 3);  // code 12 is never assigned
  const std::string path = MakeFile("v3.ANC", u"Jevk", u"",
                                    {{701, st::OlderConditions(3, "Older", 0, std::string(), 2)},
                                     {1201, record(0, "")},
                                     {1202, record(1, unknown)}});
  const std::string before = FileBytes(path);
  {
    auto c = Open(path);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->IsDamaged());
    EXPECT_NE(c->GetStepReadError().Find(CStr(u"12")), -1) << c->GetStepReadError().ToUtf8();
    EXPECT_FALSE(c->SaveAs(CFileSpec()));
  }
  EXPECT_TRUE(FileBytes(path) == before);
}

// The per-experiment records: one per marker step, each from its marker up
// to the next; the count header carries their number; steps before the
// first marker are not kept.
TEST_F(AnalysisConditionsFileTest, ExperimentRecordsWrittenAndReadBack) {
  using namespace NFlowNexil;
  CNexilAnalysisConditions owner(nullptr);
  auto protos = CreatePrototypeListForCode(3, &owner, nullptr);
  CChemLibTaskList program(&owner, protos);
  for (uint16_t code : {kCodeFlow, kCodeNewExperiment, kCodeFlow, kCodeNewExperiment, kCodeChangePressure,
                        kCodeNewExperiment, kCodeFlow})
    program.Append(protos->FindByTypeCode(code)->CreateNew(&owner));
  CNexilxxNewExpSubsetList subsets(&owner, program);
  std::ostringstream header(std::ios::binary);
  ASSERT_TRUE(subsets.WriteCountHeader(header));
  EXPECT_TRUE(header.str() == std::string("\x80\x03\x00", 3));
  const std::string path = dir.File("older.ANC");
  const CFileSpec spec = CFileSpec::FromNative(path);
  {
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kCreate);
    EXPECT_EQ(subsets.WriteSubsets(&f), 3);
    f.Flush();
  }
  for (uint16_t id : {1201, 1202, 1203}) EXPECT_FALSE(ReadRecord(path, id).empty()) << id;
  EXPECT_TRUE(ReadRecord(path, 1204).empty());
  // 1202: version 2, two steps, the experiment and the pressure change.
  const std::string second = ReadRecord(path, 1202);
  ASSERT_GE(second.size(), 5u);
  EXPECT_EQ(second[0], 2);
  EXPECT_EQ(second[1], 2);
  EXPECT_EQ(second[3], kCodeNewExperiment);
  std::ostringstream pc(std::ios::binary);
  ASSERT_TRUE(program.GetItem(4)->Save(pc));
  EXPECT_TRUE(second.substr(second.size() - pc.str().size() - 2) ==
              std::string("\x13\x00", 2) + pc.str());

  CChemLibTaskList back(&owner, protos);
  CNexilxxNewExpSubsetList reader(&owner, back);
  std::istringstream is(header.str(), std::ios::binary);
  ASSERT_TRUE(reader.ReadCountHeader(is));
  EXPECT_EQ(reader.GetCount(), 3);
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  EXPECT_EQ(reader.ReadSubsets(&f), 0);
  std::vector<uint16_t> codes;
  for (const auto& step : back) codes.push_back(step->GetTypeCode());
  EXPECT_EQ(codes, (std::vector<uint16_t>{kCodeNewExperiment, kCodeFlow, kCodeNewExperiment, kCodeChangePressure,
                                          kCodeNewExperiment, kCodeFlow}));
  // A header without its marker byte leaves the count.
  std::istringstream none(std::string("\x03\x00", 2), std::ios::binary);
  ASSERT_TRUE(reader.ReadCountHeader(none));
  EXPECT_EQ(reader.GetCount(), 3);
}

// A stored 18 is the pressure change only in a version-1 record of a model
// with the option; a later record keeps its code (unknown to this variant).
TEST(NexilExperimentRecord, CodeEighteenRuleForVersionOneOnly) {
  using namespace NFlowNexil;
  const std::string body = zadtest::nexil::PressureChange(1, 1, 18);
  for (const uint8_t version : {1, 2}) {
    SCOPED_TRACE(static_cast<int>(version));
    CNexilAnalysisConditions owner(nullptr);
    owner.SetSubsetOptions({{CChemLibTaskList::kOptionCode18As19, true}});
    CChemLibTaskList steps(&owner, CreatePrototypeListForCode(3, &owner, nullptr));
    CNewExpSubset subset(&owner, steps, 1);
    EXPECT_EQ(subset.GetTypeId(), 1201);
    std::istringstream is(std::string(1, static_cast<char>(version)) + std::string("\x01\x00\x12\x00", 4) + body,
                          std::ios::binary);
    const bool read = subset.Load(is);
    if (version == 1) {
      ASSERT_TRUE(read);
      ASSERT_EQ(steps.GetCount(), 1);
      EXPECT_EQ(steps.GetItem(0)->GetTypeCode(), kCodeChangePressure);
    } else {
      EXPECT_FALSE(read);
      EXPECT_EQ(steps.GetCount(), 0);
      EXPECT_NE(subset.GetReadError().Find(CStr(u"18")), -1) << subset.GetReadError().ToUtf8();
    }
  }
}

TEST(NexilAnalysisConditions, WritesVersionFourWithTheDescriptionCut) {
  CNexilAnalysisConditions c(nullptr);
  c.InstallPrototypes(CreatePrototypeListForCode(2, &c, nullptr));
  c.Reset();
  c.SetDescription(CStr(std::u16string(60, u'x').c_str()));
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(c.Save(os));
  // A new program holds its closing step.
  const std::string expected = st::OlderConditions(4, std::string(50, 'x'), 0, std::string(), 1, 1);
  EXPECT_TRUE(os.str() == expected);
}

}  // namespace

namespace {

// A new flow-chemisorption sample holds the step program: made, saved with
// its 903 and 905 records, opened again valid.
TEST_F(AnalysisConditionsFileTest, NewSampleHoldsTheProgramAndReopens) {
  UseFlowChemAnalysisConditions();
  CFileManager::Get()->RegisterAppName(SUBSET_FLOWCHEM_SAMPLE, CStr(u"Zadoravo Dynamic Chemi"));
  const CFileSpec spec = CFileSpec::FromNative(dir.File("new.SMP"));
  {
    std::unique_ptr<CFlowChemSample> s(CreateFlowChemSample(spec, HRX_EDIT, true));
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->IsValid());
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  EXPECT_FALSE(ReadRecord(dir.File("new.SMP"), NFlowChem::CAnalysisConditions::kTypeId).empty());
  EXPECT_FALSE(ReadRecord(dir.File("new.SMP"), CBaselineOptionsSubset::kTypeId).empty());
  std::unique_ptr<CFlowChemSample> again(CreateFlowChemSample(spec, HRX_EDIT, true));
  ASSERT_TRUE(again && again->IsValid());
  EXPECT_FALSE(again->IsDamaged());
}

}  // namespace

namespace {

// The program open for editing takes what a holder attached to the file for
// the instrument wrote; a reader of the file keeps what it read.
TEST_F(AnalysisConditionsFileTest, EditedProgramRereadsWhatTheInstrumentWrote) {
  const std::string path = MakeFile("w.ANC", u"Zadoravo Dynamic Chemi", u"Tvor",
                                    {{903, st::Conditions(u"As typed", Program(), 0, 1)}});
  auto edited = Open(path);
  ASSERT_TRUE(edited && edited->IsValid());
  auto reader = NFlowChem::CAnalysisConditions::Create(CFileSpec::FromNative(path), HRX_READER);
  ASSERT_TRUE(reader && reader->IsValid());
  auto unit = NFlowChem::CAnalysisConditions::Create(CFileSpec::FromNative(path), HRX_DEGAS_ATTACH);
  ASSERT_TRUE(unit && unit->IsValid());
  unit->SetDescription(CStr(u"As run"));
  unit->GetTaskList()->RemoveAt(1);
  unit->GetTaskList()->RemoveAt(1);
  ASSERT_EQ(1, unit->WriteToFile(unit->GetSubsetFile()));
  EXPECT_EQ(CStr(u"As run"), edited->GetDescription());
  EXPECT_EQ(2, edited->GetTaskList()->GetCount());
  EXPECT_EQ(CStr(u"As typed"), reader->GetDescription());
  EXPECT_EQ(4, reader->GetTaskList()->GetCount());
}

// The step table of the report: [experiment, flow, closing step] labelled
// 1.01, 1.02 and blank; its title and column titles only with the report's
// title flag.
TEST_F(AnalysisConditionsFileTest, StepTableFollowsTheTitleFlag) {
  for (bool titles : {true, false}) {
    CChemLibAnalysisConditions c(nullptr);
    c.InstallPrototypes(CreatePrototypeListForCode(5, &c, nullptr));
    std::istringstream is(st::Conditions(u"Report", Program(), 0, 1), std::ios::binary);
    ASSERT_TRUE(c.Load(is));
    CReportPageData page(CStr(u"p"));
    CReportItem* last = c.AddReportTable(nullptr, &page, titles);
    auto* table = dynamic_cast<CReportTableData*>(last);
    ASSERT_NE(table, nullptr) << titles;
    EXPECT_EQ(titles, table->GetShowColumnTitles());
    EXPECT_EQ(titles ? CStr(21084u) : CStr(u" "), table->GetTitle().GetText()) << titles;
    ASSERT_EQ(4u, table->GetColumn(0)->GetData()->GetCount());
    EXPECT_EQ(CStr(u"1.01"), table->GetColumn(0)->GetCellText(0));
    EXPECT_EQ(CStr(u"1.02"), table->GetColumn(0)->GetCellText(1));
    EXPECT_EQ(CStr(), table->GetColumn(0)->GetCellText(3));
  }
}

}  // namespace

namespace {

// The conditions types are registered as the record files name them: the
// older record keeps the id of the current one it is read as.
TEST_F(AnalysisConditionsFileTest, ConditionsTypesAreRegisteredWithTheirRelatedIds) {
  UseFlowChemAnalysisConditions();
  const auto& types = GetSampleTypes();
  ASSERT_TRUE(types.count(CNexilAnalysisConditions::kTypeId));
  ASSERT_TRUE(types.count(NFlowChem::CAnalysisConditions::kTypeId));
  EXPECT_EQ(types.at(CNexilAnalysisConditions::kTypeId).relatedId, NFlowChem::CAnalysisConditions::kTypeId);
  EXPECT_EQ(types.at(CNexilAnalysisConditions::kTypeId).kind, SAMPLE_KIND_CONDITIONS);
  EXPECT_EQ(types.at(NFlowChem::CAnalysisConditions::kTypeId).relatedId, 0);
}

}  // namespace
