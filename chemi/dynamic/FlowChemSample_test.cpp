#include "chemi/dynamic/FlowChemSample.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>

#include "core/Log.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"
#include "documents/RawSubset.h"
#include "documents/SampleLog.h"
#include "documents/SubsetOptions.h"
#include "documents/TimeDate.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportOptionsBase.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSampleInfo.h"
#include "chemi/dynamic/MSExperiment.h"
#include "chemi/dynamic/SelectiveAdsData.h"
#include "tests/ChemiTableRecords.h"
#include "tests/FlowChemSampleFile.h"
#include "adsorptive/testing/AdsFixtureCatalog.h"

namespace {

std::string FileBytes(const std::string& path) {
  std::string s;
  plat::ReadFile(path, s);
  return s;
}

class FlowChemSampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(FLOWCHEM_SUBSET_SAMPLE, CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetSampleTypesForTests();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  std::unique_ptr<CFlowChemSample> Open(const std::string& name) {
    return std::unique_ptr<CFlowChemSample>(CreateFlowChemSample(Spec(name), HRX_EDIT, true));
  }
  plat::testing::TempDir dir;
};

// A new sample saved, read back, and saved again unchanged: the same bytes;
// a copy under another name holds the same records.
TEST_F(FlowChemSampleTest, NewSampleSavedReadAndSavedAgainUnchanged) {
  std::string first;
  {
    auto s = Open("a.SMP");
    ASSERT_TRUE(s && s->IsValid());
    s->GetSampleInfo()->SetDescription(CStr(u"Platinum on alumina"));
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
    first = FileBytes(dir.File("a.SMP"));
    ASSERT_FALSE(first.empty());
  }
  {
    auto s = Open("a.SMP");
    ASSERT_TRUE(s && s->IsValid());
    EXPECT_FALSE(s->IsDamaged());
    EXPECT_EQ(s->GetSampleInfo()->GetDescription(), CStr(u"Platinum on alumina"));
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
    EXPECT_TRUE(FileBytes(dir.File("a.SMP")) == first);
    ASSERT_TRUE(s->SaveAs(Spec("b.SMP")));
  }
  auto copy = Open("b.SMP");
  ASSERT_TRUE(copy && copy->IsValid());
  EXPECT_EQ(copy->GetSampleInfo()->GetDescription(), CStr(u"Platinum on alumina"));
}

// A data file of the instrument software opened as a sample: its pulse
// experiment's metals become the sample's, which the reports use; a file
// without a pulse keeps the sample's own table.
TEST_F(FlowChemSampleTest, DataFileTakesTheMetalsOfItsFirstPulse) {
  struct SCase {
    const char* name;
    uint16_t secondType;
    double want;
  } const cases[] = {{"pulse.SMP", 4, 2.5}, {"plain.SMP", 5, -1}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    double own = -1;
    {
      auto s = Open(c.name);
      ASSERT_TRUE(s->SaveAs(CFileSpec()));
      own = dynamic_cast<NFlowChem::CSampleInfo*>(s->GetSampleInfo())->GetMetalTable()->GetCount() > 0
                ? dynamic_cast<NFlowChem::CSampleInfo*>(s->GetSampleInfo())->GetMetalTable()->GetAt(0).percentOfSample.GetValue()
                : -1;
    }
    zadtest::flowchem::SSampleContent content;
    content.linkedToFirst = 0;
    content.adjust = [&](zadtest::flowchem::SExperiment& e, size_t i) {
      e.type = i == 0 ? 5 : c.secondType;
      e.metals[0].percent = i == 0 ? 7.0 : 2.5;
    };
    ASSERT_TRUE(zadtest::flowchem::AddFlowChemData(dir.File(c.name), content));
    std::unique_ptr<CCoordSubset> opened(NewFlowChemSampleFromDataFile(Spec(c.name), HRX_EDIT));
    auto* s = dynamic_cast<CFlowChemSample*>(opened.get());
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->GetChemCollectedData()->GetExperimentCount(), 2u);
    const std::shared_ptr<MetalTable> metals = dynamic_cast<NFlowChem::CSampleInfo*>(s->GetSampleInfo())->GetMetalTable();
    const double got = metals->GetCount() > 0 ? metals->GetAt(0).percentOfSample.GetValue() : -1;
    EXPECT_DOUBLE_EQ(got, c.want > 0 ? c.want : own);
  }
}

// A sample with experiments, their blocks and a linked record, as the
// instrument leaves it: read whole, saved unchanged to the same bytes, and
// copied under another name with every record.
TEST_F(FlowChemSampleTest, SampleWithDataSavedUnchangedAndCopied) {
  {
    auto s = Open("data.SMP");
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  ASSERT_TRUE(zadtest::flowchem::AddFlowChemData(dir.File("data.SMP")));
  std::map<uint16_t, std::string> stored;
  for (uint16_t id : {800, 801, 703, 1700}) stored[id] = zadtest::flowchem::ReadRecord(dir.File("data.SMP"), id);
  {
    auto s = Open("data.SMP");
    ASSERT_TRUE(s && s->IsValid());
    EXPECT_FALSE(s->IsDamaged());
    auto* data = dynamic_cast<CChemLibCollectedData*>(s->GetCollectedData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetExperimentCount(), 2u);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  // The collected data already in its current layout is written back as it
  // was; the gases of the experiments and of the linked record, stored in
  // their oldest form, are written in the current one.
  EXPECT_TRUE(zadtest::flowchem::ReadRecord(dir.File("data.SMP"), 703) == stored[703]);
  for (uint16_t id : {800, 801, 1700}) stored[id] = zadtest::flowchem::ReadRecord(dir.File("data.SMP"), id);
  const std::string first = FileBytes(dir.File("data.SMP"));
  {
    auto s = Open("data.SMP");
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
    EXPECT_TRUE(FileBytes(dir.File("data.SMP")) == first) << "the unchanged sample was written differently";
    ASSERT_TRUE(s->SaveAs(Spec("copy.SMP")));
  }
  for (const auto& [id, bytes] : stored)
    EXPECT_TRUE(zadtest::flowchem::ReadRecord(dir.File("copy.SMP"), id) == bytes) << id;
}

// A linked mass-spectrometer record as the instrument pads it (a signal
// shorter than its times, a flow longer than the companion times) and with
// times that step back: the sample reads whole with every value of it, and
// a save keeps them.
TEST_F(FlowChemSampleTest, PaddedMassSpecRecordReadsWithItsSample) {
  {
    auto s = Open("ms.SMP");
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  zadtest::flowchem::SSampleContent content;
  content.linkedTail.signal = {0.5, 0.75, 1.25};
  content.linkedTail.signalTimes = {0, 1500, 500, 1000};
  content.linkedTail.carrier = {30, 30, 31, 32};
  ASSERT_TRUE(zadtest::flowchem::AddFlowChemData(dir.File("ms.SMP"), content));
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "as stored" : "after a save");
    auto s = Open("ms.SMP");
    ASSERT_TRUE(s && s->IsValid());
    EXPECT_FALSE(s->IsDamaged());
    auto* data = dynamic_cast<CChemLibCollectedData*>(s->GetCollectedData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetExperimentCount(), 2u);
    ASSERT_EQ(data->GetMassSpecExperimentCount(), 1u);
    const SRecordedData& r = data->GetMassSpecExperiment(0)->Recorded();
    EXPECT_EQ(r.channels[0].values, content.linkedTail.signal);
    const std::vector<uint32_t> saved{0, 1500, 500};  // one time per value once saved
    EXPECT_EQ(r.channels[0].times, pass == 0 ? content.linkedTail.signalTimes : saved);
    EXPECT_EQ(r.channels[3].values, content.linkedTail.carrier);
    EXPECT_EQ(r.channels[7].values, content.linkedTail.loopTemperature);
    if (pass == 0) {
      ASSERT_TRUE(s->SaveAs(CFileSpec()));
    }
  }
}

// A file cut inside an experiment: what was read stays, the sample is marked
// damaged, a save over it is refused and the file keeps its bytes; saving
// under another name is still possible.
TEST_F(FlowChemSampleTest, CutExperimentMarksDamagedAndRefusesSaveOverIt) {
  {
    auto s = Open("cut.SMP");
    s->GetSampleInfo()->SetDescription(CStr(u"Kept"));
    s->GetSampleLog()->AddEntry(CTimeDate(), CStr(u"Reduced in hydrogen"));
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  ASSERT_TRUE(zadtest::flowchem::AddFlowChemData(dir.File("cut.SMP")));
  {
    const CFileSpec spec = Spec("cut.SMP");
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
    const std::string exp = zadtest::flowchem::ReadRecord(dir.File("cut.SMP"), 801);
    CRawSubset cut(801);
    cut.SetBytes(exp.substr(0, exp.size() / 2));
    ASSERT_TRUE(f.WriteSubset(cut));
    f.Flush();
  }
  const std::string before = FileBytes(dir.File("cut.SMP"));
  auto s = Open("cut.SMP");
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->IsDamaged());
  EXPECT_EQ(s->GetSampleInfo()->GetDescription(), CStr(u"Kept"));
  // The records behind the damaged one are read too.
  ASSERT_EQ(s->GetSampleLog()->GetItems().size(), 1u);
  EXPECT_EQ(s->GetSampleLog()->GetItems()[0].GetText(), CStr(u"Reduced in hydrogen"));
  EXPECT_FALSE(s->SaveAs(CFileSpec()));
  EXPECT_TRUE(FileBytes(dir.File("cut.SMP")) == before);
  EXPECT_TRUE(s->SaveAs(Spec("rescued.SMP")));
  EXPECT_TRUE(FileBytes(dir.File("cut.SMP")) == before);
}

// A sample file of the older models: the instrument's name in attribute 0
// and its information only in the older record (706), here version 17.
// Opened, the sample holds the family's record with that information;
// saved, the family's record (902) is written with the edit, the older one
// stays as it was, and the next opening reads the edit back, not the older
// record again.
TEST_F(FlowChemSampleTest, OlderModelsInformationTakenOverAndItsEditKept) {
  {
    auto s = Open("old.SMP");
    s->GetSampleInfo()->SetDescription(CStr(u"Not the older record"));
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  const std::string older = zadtest::CRecordBytes().U8(17).Raw(zadtest::SampleInfoCommonBodyV17()).Get();
  {
    // The records as the older software leaves them: no 902, a 706.
    const CFileSpec spec = Spec("old.SMP");
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
    std::set<uint16_t> ids;
    f.GetSubsetIds(ids);
    std::map<uint16_t, std::string> kept;
    for (uint16_t id : ids)
      if (id >= 100 && id != FLOWCHEM_SUBSET_INFO) kept[id] = zadtest::flowchem::ReadRecord(dir.File("old.SMP"), id);
    ASSERT_TRUE(f.PurgeSubsets());
    kept[FLOWCHEM_SUBSET_INFO_LEGACY] = older;
    for (const auto& [id, bytes] : kept) {
      CRawSubset r(id);
      r.SetBytes(bytes);
      ASSERT_TRUE(f.WriteSubset(r)) << id;
    }
    f.SetAttribute(FATTR_APP_NAME, CStr(u"Zorp"));
    ASSERT_TRUE(f.Flush() != 0 || f.GetLastError() == 0);
  }
  {
    auto s = Open("old.SMP");
    ASSERT_TRUE(s && s->IsValid());
    EXPECT_FALSE(s->IsDamaged());
    auto* info = dynamic_cast<NFlowChem::CSampleInfo*>(s->GetSampleInfo());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetTypeId(), FLOWCHEM_SUBSET_INFO);
    EXPECT_EQ(info->GetDescription(), CStr(u"Catalyst A"));
    EXPECT_EQ(info->GetMethodName(), CStr(u"Method 3"));
    EXPECT_DOUBLE_EQ(info->GetSampleMass().GetValue(), 0.25);
    EXPECT_EQ(info->GetMetalTable()->GetCount(), 10) << "a record before metal tables leaves the built-in metals";
    EXPECT_EQ(ClassifySampleFileModel(*s), 0);
    info->SetDescription(CStr(u"Catalyst A, reduced"));
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  EXPECT_FALSE(zadtest::flowchem::ReadRecord(dir.File("old.SMP"), FLOWCHEM_SUBSET_INFO).empty());
  EXPECT_TRUE(zadtest::flowchem::ReadRecord(dir.File("old.SMP"), FLOWCHEM_SUBSET_INFO_LEGACY) == older);
  {
    // Even where the file still names the older model as its origin.
    const CFileSpec spec = Spec("old.SMP");
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
    f.SetAttribute(FATTR_SECOND_NAME, CStr(u"Zorp"));
    ASSERT_TRUE(f.Flush() != 0 || f.GetLastError() == 0);
  }
  auto again = Open("old.SMP");
  ASSERT_TRUE(again && again->IsValid());
  EXPECT_EQ(ClassifySampleFileModel(*again), 0);
  EXPECT_EQ(again->GetSampleInfo()->GetDescription(), CStr(u"Catalyst A, reduced"));
  EXPECT_EQ(again->GetSampleInfo()->GetMethodName(), CStr(u"Method 3"));
}

// A breakthrough sample's per-gas records (970 + gas) are adsorptive
// records: one per gas the collected data name, made when first asked for,
// saved in place and under another name with an edit kept; a record of a
// gas the data do not name is not the collected data's and is not copied.
TEST_F(FlowChemSampleTest, PerGasRecordsAreAdsorptiveRecordsOfTheGases) {
  {
    auto s = Open("gas.SMP");
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  zadtest::flowchem::SCollected collected;
  collected.experiments = 0;
  collected.links.clear();
  {
    const CFileSpec spec = Spec("gas.SMP");
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
    std::map<uint16_t, std::string> records;
    records[703] = zadtest::flowchem::CollectedData(collected, 10);
    records[972] = "\x01stray";
    for (const auto& [id, bytes] : records) {
      CRawSubset r(id);
      r.SetBytes(bytes);
      ASSERT_TRUE(f.WriteSubset(r)) << id;
    }
    ASSERT_TRUE(f.Flush() != 0 || f.GetLastError() == 0);
  }
  {
    auto s = Open("gas.SMP");
    ASSERT_TRUE(s && s->IsValid());
    s->SetSubsetOptions({{6158, true}});
    EXPECT_FALSE(s->IsDamaged());
    CChemLibCollectedData* d = s->GetChemCollectedData();
    ASSERT_EQ(d->GetGasInfos().size(), 2u);
    std::shared_ptr<NFlowChem::CSelectiveAdsData> first = d->GetSelectiveAdsData(0);
    ASSERT_TRUE(first);
    first->SetName(CStr(u"Carbon monoxide, edited"));
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
    ASSERT_TRUE(s->SaveAs(Spec("gascopy.SMP")));
  }
  for (const char* name : {"gas.SMP", "gascopy.SMP"}) {
    SCOPED_TRACE(name);
    for (uint16_t id : {970, 971}) {
      const std::string bytes = zadtest::flowchem::ReadRecord(dir.File(name), id);
      ASSERT_FALSE(bytes.empty()) << id;
      CAdsorptiveDataSubset back;
      std::istringstream is(bytes, std::ios::binary);
      ASSERT_TRUE(back.Load(is)) << id;
      if (id == 970) {
        EXPECT_EQ(back.GetName(), CStr(u"Carbon monoxide, edited"));
      }
    }
  }
  EXPECT_TRUE(zadtest::flowchem::ReadRecord(dir.File("gascopy.SMP"), 972).empty());
  // Reopened, the record is read from the file.
  auto again = Open("gascopy.SMP");
  ASSERT_TRUE(again);
  again->SetSubsetOptions({{6158, true}});
  EXPECT_EQ(again->GetChemCollectedData()->GetSelectiveAdsData(0)->GetName(), CStr(u"Carbon monoxide, edited"));
}

// Per-gas records put together byte by byte in the adsorptive record's
// stored form: the current version is read as it stands and written back
// unchanged in a copy; an older one is read with its fields and written in
// the current version; a record cut short leaves the gas its default
// adsorptive and the sample readable.
TEST_F(FlowChemSampleTest, PerGasRecordsFromTheirStoredBytes) {
  {
    auto s = Open("bytes.SMP");
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  adstest::SBodyParams co;
  co.name = "Carbon monoxide";
  co.mnemonic = "CO";
  co.mz = {12, 28, 16};
  co.intensity = {45, 9999, 9999};  // a tie: the first strongest peak
  co.isBlend = 0;
  co.concentration = 0;
  // Values the family's options leave as stored.
  co.dosing = 0;
  co.control = 0;
  co.factors = {1.5, 2.5, 3.5, 0, 0};
  co.balance = "";
  co.active = "";
  adstest::SBodyParams blend;
  blend.name = "N2O in He";
  blend.mnemonic = "N2OHe";
  blend.concentration = 5;
  blend.balance = "Helium";
  blend.active = "Nitrous oxide";
  blend.mz = {44, 30};
  blend.intensity = {100, 31};
  const std::string current = std::string(1, '\x10') + adstest::AdsBody(16, co);
  const std::string older = std::string(1, '\x0E') + adstest::AdsBody(14, blend);
  zadtest::flowchem::SCollected collected;
  collected.experiments = 0;
  collected.links.clear();
  collected.gases.push_back({u"Ar", {{u"Ar", 100.0, 40}}});
  {
    const CFileSpec spec = Spec("bytes.SMP");
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
    std::map<uint16_t, std::string> records;
    records[703] = zadtest::flowchem::CollectedData(collected, 10);
    records[970] = current;
    records[971] = older;
    records[972] = current.substr(0, 40);
    for (const auto& [id, bytes] : records) {
      CRawSubset r(id);
      r.SetBytes(bytes);
      ASSERT_TRUE(f.WriteSubset(r)) << id;
    }
    ASSERT_TRUE(f.Flush() != 0 || f.GetLastError() == 0);
  }
  {
    auto s = Open("bytes.SMP");
    ASSERT_TRUE(s && s->IsValid());
    s->SetSubsetOptions({{6158, true}});
    CChemLibCollectedData* d = s->GetChemCollectedData();
    ASSERT_EQ(d->GetGasInfos().size(), 3u);
    std::shared_ptr<NFlowChem::CSelectiveAdsData> first = d->GetSelectiveAdsData(0);
    std::shared_ptr<NFlowChem::CSelectiveAdsData> second = d->GetSelectiveAdsData(1);
    std::shared_ptr<NFlowChem::CSelectiveAdsData> third = d->GetSelectiveAdsData(2);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->GetName(), CStr(u"Carbon monoxide"));
    EXPECT_EQ(first->GetMnemonic(), CStr(u"CO"));
    EXPECT_FALSE(first->IsBlend());
    EXPECT_EQ(first->GetMainMZRatio().GetValue(), 28);
    EXPECT_EQ(second->GetName(), CStr(u"N2O in He"));
    EXPECT_TRUE(second->IsBlend());
    EXPECT_EQ(second->GetBlendComponentName(), CStr(u"Nitrous oxide"));
    EXPECT_DOUBLE_EQ(second->GetActiveGasConcentration().GetValue(), 5);
    // Version 14 keeps no spectrum: its one peak is the molar mass rounded.
  EXPECT_EQ(second->GetMainMZRatio().GetValue(), 28);
    EXPECT_NE(third->GetName(), CStr(u"Carbon monoxide")) << "a cut record is not half read";
    EXPECT_EQ(third->GetStatusMask(), 0);
    ASSERT_TRUE(s->SaveAs(Spec("bytescopy.SMP")));
  }
  const std::string copy = dir.File("bytescopy.SMP");
  EXPECT_TRUE(zadtest::flowchem::ReadRecord(copy, 970) == current) << "the current form is written back as read";
  const std::string upgraded = zadtest::flowchem::ReadRecord(copy, 971);
  ASSERT_FALSE(upgraded.empty());
  EXPECT_EQ(static_cast<uint8_t>(upgraded[0]), 16);
  CAdsorptiveDataSubset back;
  std::istringstream is(upgraded, std::ios::binary);
  ASSERT_TRUE(back.Load(is));
  EXPECT_EQ(back.GetName(), CStr(u"N2O in He"));
  EXPECT_EQ(back.GetMnemonic(), CStr(u"N2OHe"));
  EXPECT_EQ(back.GetBlendComponentName(), CStr(u"Nitrous oxide"));
  EXPECT_DOUBLE_EQ(back.GetActiveGasConcentration().GetValue(), 5);
}

// Saved as a method (*.MTH): the target is marked a method with the status
// of a new sample and holds the information and settings of the sample;
// the sample's own file is left a sample with its experiments.
TEST_F(FlowChemSampleTest, SavedAsMethodIsMarkedAMethod) {
  {
    auto s = Open("m.SMP");
    s->GetSampleInfo()->SetDescription(CStr(u"Pulse program"));
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  ASSERT_TRUE(zadtest::flowchem::AddFlowChemData(dir.File("m.SMP")));
  {
    auto s = Open("m.SMP");
    ASSERT_TRUE(s && s->IsValid());
    ASSERT_TRUE(s->SaveAs(Spec("m.MTH")));
  }
  auto attribute = [this](const char* name, uint16_t id) {
    const CFileSpec spec = Spec(name);
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    return f.GetAttribute(id);
  };
  EXPECT_EQ(attribute("m.MTH", FATTR_KIND), CStr(u"Method"));
  EXPECT_EQ(attribute("m.MTH", FATTR_STATUS), CStr(u"8"));
  EXPECT_EQ(attribute("m.SMP", FATTR_KIND), CStr(u"Sample"));
  EXPECT_FALSE(zadtest::flowchem::ReadRecord(dir.File("m.MTH"), FLOWCHEM_SUBSET_INFO).empty());
  auto again = Open("m.SMP");
  ASSERT_TRUE(again && again->IsValid());
  EXPECT_EQ(again->GetSampleInfo()->GetDescription(), CStr(u"Pulse program"));
  EXPECT_EQ(dynamic_cast<CChemLibCollectedData*>(again->GetCollectedData())->GetExperimentCount(), 2u);
}

// A new sample takes a method's set-up and keeps its own model selection;
// a sample that holds data, or a method cut inside its records, leaves the
// sample's settings as they were.
TEST_F(FlowChemSampleTest, LoadFromMethodOnlyIntoANewSampleAndNeverHalfWay) {
  {
    auto m = Open("pt.SMP");
    m->GetSampleInfo()->SetDescription(CStr(u"Pt program"));
    m->GetSampleInfo()->SetExtraWord(3);
    ASSERT_TRUE(m->SaveAs(Spec("pt.MTH")));
  }
  std::string bytes;
  ASSERT_EQ(plat::ReadFile(dir.File("pt.MTH"), bytes), 0);
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("cut.MTH"), bytes.substr(0, bytes.size() * 2 / 3)), 0);
  struct SCase {
    const char* method;
    SampleStatus status;
    int answer;
    const char16_t* description;
  } const cases[] = {
      {"pt.MTH", SAMPLE_STATUS_NEW, 1, u"Pt program"},
      {"pt.MTH", 1, 0, u"Own"},  // analysis complete: the data's set-up stays
      {"cut.MTH", SAMPLE_STATUS_NEW, 0, u"Own"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.method);
    auto s = Open("new.SMP");
    s->SetStatus(c.status);
    s->GetSampleInfo()->SetDescription(CStr(u"Own"));
    s->GetSampleInfo()->SetExtraWord(1);
    EXPECT_EQ(s->LoadFromMethod(Spec(c.method)), c.answer);
    EXPECT_EQ(s->GetSampleInfo()->GetDescription(), CStr(c.description));
    EXPECT_EQ(s->GetSampleInfo()->GetExtraWord(), 1) << "the model selection is the sample's";
  }
}

}  // namespace

namespace {

// The overlay entries of a sample's report options open as samples to be
// read, a relative entry from the sample's own folder; an empty entry, a
// missing file, the sample itself and a file that is no sample give none.
// The reports of a run are chosen in the dialog over the same options.
TEST_F(FlowChemSampleTest, OverlaySamplesOpenFromTheirEntriesAndReportsAreChosenOverTheOptions) {
  plat::MakeDirs(dir.File("sub"));
  for (const char* name : {"main.SMP", "other.SMP", "sub/near.SMP"}) {
    auto s = Open(name);
    ASSERT_TRUE(s && s->SaveAs(CFileSpec())) << name;
  }
  plat::WriteFileAtomic(dir.File("junk.SMP"), "not a sample file");
  auto s = Open("main.SMP");
  ASSERT_TRUE(s && s->IsValid());
  auto* options = dynamic_cast<CReportOptionsBase*>(s->GetReportOptions());
  ASSERT_TRUE(options);
  OverlayList& overlays = *options->GetOverlayList();
  const std::vector<std::pair<std::string, bool>> entries = {
      {dir.File("other.SMP"), true}, {"sub/near.SMP", true}, {dir.File("gone.SMP"), false},
      {dir.File("main.SMP"), false}, {dir.File("junk.SMP"), false}};
  for (size_t i = 0; i < entries.size(); ++i) overlays.SetFile(static_cast<int>(i), CStr::FromUtf8(entries[i].first));
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(entries[i].first);
    std::unique_ptr<CFlowChemSample> overlay = s->OpenOverlaySample(i);
    EXPECT_EQ(overlay != nullptr, entries[i].second);
    if (overlay) {
      EXPECT_EQ(overlay->GetHubState(), HRX_READER);
    }
  }
  EXPECT_EQ(s->OpenOverlaySample(entries.size()), nullptr) << "past the entries";

  // Choosing the reports before a run: the selection dialog over these
  // options decides; without one nothing is chosen.
  CReportOptionsBase* asked = nullptr;
  for (const bool confirmed : {true, false}) {
    CReportOptionsBase::SetSelectDialogRunner([&](CReportOptionsBase& o) {
      asked = &o;
      return confirmed;
    });
    EXPECT_EQ(s->SelectReports(), confirmed);
    EXPECT_EQ(asked, options);
  }
  CReportOptionsBase::SetSelectDialogRunner(nullptr);
  EXPECT_FALSE(s->SelectReports());
}

}  // namespace
