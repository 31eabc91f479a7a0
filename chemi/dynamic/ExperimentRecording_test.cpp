#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/ExperimentSteps.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetOptions.h"
#include "platform/testing/TestSupport.h"
#include "tests/FlowChemSampleFile.h"

namespace {

using namespace zadtest::flowchem;
using zadtest::CRecordBytes;

// One raw record of the older generation: time word (x 10 ms, top bit the
// marker), sample temperature, signal, reserved, the auxiliary inputs; the
// short form leaves out the reserved word.
std::string RawRecord(uint32_t timeWord, float temperature, float signal, float aux4, float aux5, int aux,
                      bool shortForm) {
  CRecordBytes b;
  auto F = [&b](float x) {
    uint32_t bits = 0;
    std::memcpy(&bits, &x, 4);
    b.U32(bits);
  };
  b.U32(timeWord);
  F(temperature);
  F(signal);
  if (!shortForm) b.U32(0xDEADBEEF);
  if (aux >= 1) F(aux4);
  if (aux >= 2) F(aux5);
  return b.Get();
}

// Four records at 1, 2, 3 and 4 s; the marker is set on the first and the
// last, so it changes at 2 s and at 4 s; the stream ends inside a fifth.
std::string RawStream(int aux, bool shortForm) {
  std::string s;
  for (uint32_t k = 0; k < 4; ++k) {
    const uint32_t word = (100 * (k + 1)) | ((k == 0 || k == 3) ? 0x80000000u : 0u);
    s += RawRecord(word, 30.0f + k, 0.25f * k, 5.0f + k, 7.0f + k, aux, shortForm);
  }
  return s + std::string(6, '\x01');
}

bool SameRecording(const SRecordedData& a, const SRecordedData& b) {
  if (a.statusCodes != b.statusCodes || a.statusTimes != b.statusTimes) return false;
  for (int c = 0; c < SRecordedData::kChannels; ++c)
    if (a.channels[c].values != b.channels[c].values || a.channels[c].times != b.channels[c].times) return false;
  return a.valveStates == b.valveStates && a.valveTimes == b.valveTimes;
}

class ExperimentRecordingTest : public ::testing::Test {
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
  // A sample the program wrote, then one older-generation experiment of
  // record version v with its raw stream in a data block.
  bool WriteOlderSample(const std::string& name, uint8_t v, int aux, const std::string& stream, uint16_t type = 5) {
    {
      auto s = Open(name);
      if (!s || !s->SaveAs(CFileSpec())) return false;
    }
    const CFileSpec spec = Spec(name);
    std::unique_ptr<CHrxHub> ownHub;
    if (!CHrxHub::Get()) ownHub = std::make_unique<CHrxHub>();
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
    CRawSubset writer(0);
    const CHrxKey key = CHrxHub::Get()->HubRegister(&writer, 0, spec, HRX_HOLDER);
    SExperiment e;
    e.aux1 = aux >= 1 ? 1 : 0;
    e.aux2 = aux >= 2 ? 1 : 0;
    e.offsetFlag = 1;
    e.invertFlag = 0;
    e.signalOffset = 0.5;
    e.type = type;
    {
      auto seg = f.OpenWriteSegment(&writer, 0);
      if (!seg || !seg->IsOpen()) return false;
      seg->Write(stream.data(), static_cast<uint32_t>(stream.size()));
      e.block = seg->GetId();
    }
    CRawSubset exp(800);
    exp.SetBytes(Experiment(e, v));
    SCollected c;
    c.gases.clear();
    c.links = {{e.guid, 0}};
    c.experiments = 1;
    CRawSubset data(703);
    data.SetBytes(CollectedData(c, 10));
    bool ok = f.WriteSubset(exp) && f.WriteSubset(data);
    if (ok) {
      f.SetAttribute(3, u"1");
      ok = f.Flush() != 0 || f.GetLastError() == 0;
    }
    CHrxHub::Get()->HubUnregister(&writer, key);
    return ok;
  }
  plat::testing::TempDir dir;
};

TEST_F(ExperimentRecordingTest, OlderRawStreamOfEveryRecordSize) {
  struct Case {
    uint8_t version;
    int aux;
    bool shortForm;
    size_t recordBytes;
  };
  const Case cases[] = {
      {18, 0, false, 16}, {18, 1, false, 20}, {18, 2, false, 24},
      {16, 2, true, 20},  // below version 17 the records are short
      {17, 2, true, 20},  // version 17: the short form told by its time words
      {17, 1, false, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "version " << int(c.version) << " aux " << c.aux);
    const std::string stream = RawStream(c.aux, c.shortForm);
    ASSERT_EQ(stream.size(), 4 * c.recordBytes + 6);
    const std::string name = "old" + std::to_string(c.version) + std::to_string(c.aux) + ".SMP";
    ASSERT_TRUE(WriteOlderSample(name, c.version, c.aux, stream));
    auto s = Open(name);
    ASSERT_TRUE(s && s->IsValid());
    auto* data = dynamic_cast<CChemLibCollectedData*>(s->GetCollectedData());
    ASSERT_TRUE(data);
    EXPECT_FALSE(s->IsDamaged());
    ASSERT_EQ(data->GetExperimentCount(), 1u);
    const CExperiment& x = *data->GetExperiment(0);
    ASSERT_TRUE(x.IsZorpJevkData());
    const SRecordedData& r = x.Recorded();
    EXPECT_EQ(r.channels[0].times, (std::vector<uint32_t>{1000, 2000, 3000, 4000}));
    // Signal offset 0.5 on, not inverted: the signal is raised by 0.5.
    EXPECT_EQ(r.channels[0].values, (std::vector<double>{0.5, 0.75, 1.0, 1.25}));
    EXPECT_EQ(r.channels[1].values, (std::vector<double>{30, 31, 32, 33}));
    EXPECT_EQ(r.statusCodes, (std::vector<uint32_t>{1, 1}));
    EXPECT_EQ(r.statusTimes, (std::vector<uint32_t>{2000, 4000}));
    EXPECT_EQ(r.channels[5].values, c.aux >= 1 ? (std::vector<double>{5, 6, 7, 8}) : std::vector<double>{});
    EXPECT_EQ(r.channels[6].values, c.aux >= 2 ? (std::vector<double>{7, 8, 9, 10}) : std::vector<double>{});
    // The settings of the acquisition as single points at the first time.
    EXPECT_EQ(r.channels[3].values, std::vector<double>{80});
    EXPECT_EQ(r.channels[4].values, std::vector<double>{1});
    EXPECT_EQ(r.channels[7].values, std::vector<double>{2});
    EXPECT_EQ(r.channels[8].values, std::vector<double>{3});
    EXPECT_EQ(r.channels[8].times, std::vector<uint32_t>{1000});
    // One injection per marker change.
    EXPECT_EQ(x.GetInjectionStatus().size(), 2u);
    EXPECT_EQ(x.GetLoopVolumes().size(), 2u);
  }
}

// An older experiment saved again (in place, or into another file) gets its
// recorded data in the current form: read back after the save, and after a
// second save of the reopened sample, it is the same as first read.
TEST_F(ExperimentRecordingTest, OlderSampleSavedKeepsItsRecordedData) {
  struct Case {
    bool other;
    uint16_t type;
  } const cases[] = {{false, 5}, {true, 5}, {false, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.other ? "into another file" : "in place") << ", type " << c.type);
    const std::string name = "old" + std::to_string(c.other) + std::to_string(c.type) + ".SMP";
    ASSERT_TRUE(WriteOlderSample(name, 18, 2, RawStream(2, false), c.type));
    SRecordedData first;
    std::vector<SStatusEvent> events;
    auto same = [&](const CExperiment& x) {
      const std::vector<SStatusEvent> now = x.GetStatusEvents(true);
      bool ok = now.size() == events.size();
      for (size_t i = 0; ok && i < now.size(); ++i)
        ok = now[i].code == events[i].code && now[i].minutes == events[i].minutes;
      // A type-6 record's events are its own; the raw markers are not among them.
      if (c.type == 6) return ok;
      return ok && SameRecording(x.Recorded(), first);
    };
    const std::string target = c.other ? "copy" + name : name;
    {
      auto s = Open(name);
      ASSERT_TRUE(s && s->IsValid());
      auto* data = dynamic_cast<CChemLibCollectedData*>(s->GetCollectedData());
      ASSERT_TRUE(data && data->GetExperimentCount() == 1u);
      first = data->GetExperiment(0)->Recorded();
      EXPECT_EQ(data->GetExperiment(0)->GetSample(), s.get());
      events = data->GetExperiment(0)->GetStatusEvents(true);
      ASSERT_TRUE(s->SaveAs(c.other ? Spec(target) : CFileSpec()));
      EXPECT_FALSE(data->GetExperiment(0)->IsZorpJevkData());
      EXPECT_TRUE(same(*data->GetExperiment(0)));
    }
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      auto s = Open(target);
      ASSERT_TRUE(s && s->IsValid());
      EXPECT_FALSE(s->IsDamaged());
      auto* data = dynamic_cast<CChemLibCollectedData*>(s->GetCollectedData());
      ASSERT_TRUE(data && data->GetExperimentCount() == 1u);
      EXPECT_FALSE(data->GetExperiment(0)->IsZorpJevkData());
      EXPECT_TRUE(same(*data->GetExperiment(0)));
      ASSERT_TRUE(s->SaveAs(CFileSpec()));
    }
  }
}

// Listens on the experiment's key for the notification after a save.
struct SNotified : CBaseHrx {
  std::vector<EHrxState> states;
  void OnCDWriteAllNotify(const CHrxKey&, EHrxState state) override { states.push_back(state); }
};

// Saving while an analysis holds the file: the record as the analysis left
// it in the file, with the user's edits put back (state 3); as it is (4);
// as the file holds it (5); nothing in any other state.
TEST_F(ExperimentRecordingTest, SaveUnderAnAnalysisKeepsTheEditsOfItsState) {
  struct Case {
    EHrxState state;
    bool written, editsKept, notified;
  } const cases[] = {
      {HRX_EDIT, true, true, true},
      {HRX_DEGAS_ATTACH, true, true, true},
      {HRX_DEGAS_CREATE, true, false, false},
      {HRX_HOLDER, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "state " << int(c.state));
    const std::string name = "held" + std::to_string(int(c.state)) + ".SMP";
    {
      auto s = Open(name);
      ASSERT_TRUE(s && s->SaveAs(CFileSpec()));
    }
    SSampleContent content;
    content.experiments = 1;
    content.points = 20;
    content.linkedToFirst = 0;
    ASSERT_TRUE(AddFlowChemData(dir.File(name), content));
    auto s = Open(name);
    ASSERT_TRUE(s && s->IsValid());
    auto* data = dynamic_cast<CChemLibCollectedData*>(s->GetCollectedData());
    ASSERT_TRUE(data && data->GetExperimentCount() == 1u);
    CExperiment& x = *data->GetExperiment(0);
    CSubsetFile* own = data->GetSubsetFile();
    // The second injection is measured when the user starts editing.
    SExperiment started;
    started.block = x.GetDataBlockId();
    started.peaks = {SPeak{}, SPeak{180000, 240000, 200000}};
    started.injectionStatus = {0, 2};
    started.guid = {0xA0, 0, 0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    {
      CRawSubset rec(800);
      rec.SetBytes(Experiment(started, 28));
      ASSERT_TRUE(own->WriteSubset(rec) && own->ReadSubsetFromFile(x));
    }
    // The analysis writes its own form of the record: new grid, a third
    // injection, volumes of its own.
    SExperiment analysed;
    analysed.name = u"Pulse 1";
    analysed.grid = 1000;
    analysed.block = x.GetDataBlockId();
    analysed.peaks = {SPeak{}, SPeak{180000, 240000, 200000}};
    analysed.loopVolumes = {0.9, 0.8, 0.7};
    analysed.injectionStatus = {0, 2, 0};
    analysed.guid = {0xA0, 0, 0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};  // as AddFlowChemData gives it
    {
      CRawSubset rec(800);
      rec.SetBytes(Experiment(analysed, 28));
      ASSERT_TRUE(own->WriteSubset(rec));
    }
    // The user's edits in the meantime.
    x.SetDescription(CStr(u"Edited"));
    x.SetSmoothingParameters(21, 4);
    x.SetLoopVolumes({0.1, 0.2});
    ASSERT_EQ(x.GetInjectionStatus(), (std::vector<uint32_t>{0, 2}));
    SNotified listener;
    CHrxHub* hub = CHrxHub::Get();
    ASSERT_FALSE(x.GetOwnKey().IsNull());
    hub->HubRegister(&listener, x.GetOwnKey().GetId(), x.GetOwnKey().GetFile(), HRX_HOLDER);
    ASSERT_TRUE(hub->SetState(s.get(), CHrxKey(0, Spec(name)), c.state));
    ASSERT_EQ(x.GetHubState(), c.state);
    x.WriteKeepingEdits(own);
    CExperiment back;
    CRawSubset rec(800);
    ASSERT_TRUE(own->ReadSubsetFromFile(rec));
    std::istringstream is(rec.Bytes());
    ASSERT_TRUE(back.Load(is));
    if (!c.written) {
      EXPECT_EQ(back.GetDescription(), CStr(u"Pulse 1"));
      EXPECT_EQ(back.GetLoopVolumes(), (std::vector<double>{0.9, 0.8, 0.7}));
      EXPECT_TRUE(listener.states.empty());
      hub->UnregisterAll(&listener);
      continue;
    }
    const bool fromFile = c.state != HRX_DEGAS_ATTACH;
    EXPECT_EQ(back.GetDescription(), CStr(c.editsKept ? u"Edited" : u"Pulse 1"));
    EXPECT_EQ(back.GetSmoothingWindow(), c.editsKept ? 21 : 15);
    EXPECT_EQ(back.GetGridInterval(), fromFile ? 1000u : 500u);
    if (c.state == HRX_EDIT) {  // injections not measured when editing began keep the edited volume
      EXPECT_EQ(back.GetLoopVolumes(), (std::vector<double>{0.1, 0.8, 0.7}));
    }
    if (c.state == HRX_DEGAS_ATTACH) {
      EXPECT_EQ(back.GetLoopVolumes(), (std::vector<double>{0.1, 0.2}));
    }
    if (c.state == HRX_DEGAS_CREATE) {
      EXPECT_EQ(back.GetLoopVolumes(), (std::vector<double>{0.9, 0.8, 0.7}));
    }
    EXPECT_EQ(listener.states, c.notified ? std::vector<EHrxState>{c.state} : std::vector<EHrxState>{});
    hub->UnregisterAll(&listener);
  }
}

// The editor and a running analysis hold the same sample: each save of the
// experiment goes through the other's refusal, and the other reads it back.
TEST_F(ExperimentRecordingTest, EditorAndAnalysisSeeEachOthersSaves) {
  {
    auto s = Open("both.SMP");
    ASSERT_TRUE(s && s->SaveAs(CFileSpec()));
  }
  SSampleContent content;
  content.experiments = 1;
  content.points = 20;
  content.linkedToFirst = 0;
  ASSERT_TRUE(AddFlowChemData(dir.File("both.SMP"), content));
  std::unique_ptr<CFlowChemSample> analysis(CreateFlowChemSample(Spec("both.SMP"), HRX_DEGAS_ATTACH, true));
  ASSERT_TRUE(analysis && analysis->IsValid());
  auto editor = Open("both.SMP");
  ASSERT_TRUE(editor && editor->IsValid());
  ASSERT_EQ(editor->GetHubState(), HRX_EDIT);
  ASSERT_EQ(analysis->GetHubState(), HRX_DEGAS_ATTACH);
  auto experiment = [](CFlowChemSample& s) -> CExperiment& {
    return *dynamic_cast<CChemLibCollectedData*>(s.GetCollectedData())->GetExperiment(0);
  };
  CExperiment& edited = experiment(*editor);
  CExperiment& measured = experiment(*analysis);
  ASSERT_EQ(edited.GetOwnKey(), measured.GetOwnKey());
  // The analysis held the file when the editor's experiment was made: that
  // one is marked, the analysis's own is not.
  EXPECT_TRUE(edited.IsWriteRefused());
  EXPECT_FALSE(measured.IsWriteRefused());
  // The editor's save: refused by the analysis, written with the edits kept
  // over the file's record; the analysis reads it back.
  edited.SetDescription(CStr(u"Edited"));
  edited.SetSmoothingParameters(21, 4);
  EXPECT_EQ(edited.WriteToFile(edited.GetSubsetFile()), 1);
  EXPECT_EQ(measured.GetDescription(), CStr(u"Edited"));
  EXPECT_EQ(measured.GetSmoothingWindow(), 21);
  // The analysis's save: written as it is; the editor reads it back.
  measured.SetGridInterval(250);
  EXPECT_EQ(measured.WriteToFile(measured.GetSubsetFile()), 1);
  EXPECT_EQ(edited.GetGridInterval(), 250u);
  EXPECT_EQ(edited.GetDescription(), CStr(u"Edited"));
}

// The collected data under the same two holders: the analysis's save is
// written as it is and the editor takes it in keeping its ambient values;
// the editor's save adds only its ambient values to what the file holds,
// and the analysis reads them back.
TEST_F(ExperimentRecordingTest, CollectedDataSavesUnderAnAnalysisKeepTheEditorsAmbientValues) {
  {
    auto s = Open("shared.SMP");
    ASSERT_TRUE(s && s->SaveAs(CFileSpec()));
  }
  SSampleContent content;
  content.experiments = 1;
  content.points = 10;
  content.linkedToFirst = 0;
  ASSERT_TRUE(AddFlowChemData(dir.File("shared.SMP"), content));
  std::unique_ptr<CFlowChemSample> analysis(CreateFlowChemSample(Spec("shared.SMP"), HRX_DEGAS_ATTACH, true));
  ASSERT_TRUE(analysis && analysis->IsValid());
  auto editor = Open("shared.SMP");
  ASSERT_TRUE(editor && editor->IsValid());
  CChemLibCollectedData& measured = *analysis->GetChemCollectedData();
  CChemLibCollectedData& edited = *editor->GetChemCollectedData();
  edited.SetAmbientTemperature(22.5);
  measured.SetComment(CStr(u"Measured"));
  measured.SetAmbientTemperature(30.0);
  EXPECT_EQ(measured.WriteToFile(measured.GetSubsetFile()), 1);
  EXPECT_EQ(edited.GetComment(), CStr(u"Measured")) << "the editor read the analysis's save";
  EXPECT_DOUBLE_EQ(edited.GetAmbientTemperature().GetValue(), 22.5) << "and kept its own ambient value";

  edited.SetComment(CStr(u"Edited"));
  EXPECT_EQ(edited.WriteToFile(edited.GetSubsetFile()), 1);
  EXPECT_EQ(edited.GetComment(), CStr(u"Measured")) << "only the ambient values are the editor's";
  EXPECT_DOUBLE_EQ(measured.GetAmbientTemperature().GetValue(), 22.5) << "the analysis read the editor's save";
  EXPECT_EQ(measured.GetComment(), CStr(u"Measured"));
}

// With the program's steps at hand, the peak-analysis decisions follow the
// step that governs each experiment; without them, the record's settings.
TEST_F(ExperimentRecordingTest, StepsDecideVapourAndLoopFlow) {
  {
    auto s = Open("steps.SMP");
    ASSERT_TRUE(s && s->SaveAs(CFileSpec()));
  }
  SSampleContent content;
  content.experiments = 2;
  content.points = 10;
  content.linkedToFirst = 0;
  ASSERT_TRUE(AddFlowChemData(dir.File("steps.SMP"), content));
  auto s = Open("steps.SMP");
  ASSERT_TRUE(s && s->IsValid());
  auto* data = dynamic_cast<CChemLibCollectedData*>(s->GetCollectedData());
  ASSERT_TRUE(data && data->GetExperimentCount() == 2u);
  CExperiment& first = *data->GetExperiment(0);
  CExperiment& second = *data->GetExperiment(1);
  s->SetSubsetOptions({{6144, true}});
  ASSERT_TRUE(first.IsPeakAnalysisOptionOn());
  ASSERT_TRUE(first.UsesLoopFlow());  // the record's own setting
  auto step = [](uint16_t code, bool starts, SExperimentStepView::EKind kind, bool gas, bool loop) {
    SExperimentStepView v;
    v.typeCode = code;
    v.startsExperiment = starts;
    v.kind = kind;
    v.gasNotVapor = gas;
    v.loopFlow = loop;
    return v;
  };
  const CCoordSubset* asked = nullptr;
  SetExperimentStepSource([&](const CCoordSubset& conditions) {
    asked = &conditions;
    return std::vector<SExperimentStepView>{
        step(0, true, SExperimentStepView::kNewExperiment, false, true),
        step(3, false, SExperimentStepView::kFlow, true, false),  // governs the first
        step(18, true, SExperimentStepView::kNewExperiment, true, false),
        step(3, false, SExperimentStepView::kOther, false, true),  // not a flow step: no settings
    };
  });
  EXPECT_FALSE(first.IsVaporExperiment());
  EXPECT_FALSE(first.UsesLoopFlow());
  EXPECT_EQ(asked, s->GetAnalysisConditions());
  EXPECT_FALSE(second.IsVaporExperiment());  // governed by the last step, of no kind
  EXPECT_FALSE(second.UsesLoopFlow());
  SetExperimentStepSource([&](const CCoordSubset&) {
    return std::vector<SExperimentStepView>{
        step(0, true, SExperimentStepView::kNewExperiment, false, true),
        step(18, true, SExperimentStepView::kNewExperiment, true, true),
    };
  });
  EXPECT_TRUE(first.IsVaporExperiment());
  EXPECT_TRUE(first.UsesLoopFlow());
  EXPECT_TRUE(second.IsVaporExperiment());  // the vapour calibration step
  EXPECT_TRUE(second.UsesLoopFlow());
  // A standalone experiment has no sample: the decisions answer false.
  CExperiment alone;
  alone.SetSubsetOptions({{6144, true}});
  alone.SetLoopFlowInUse(true);
  EXPECT_FALSE(alone.UsesLoopFlow());
  SetExperimentStepSource({});
  EXPECT_TRUE(alone.UsesLoopFlow());
}

TEST_F(ExperimentRecordingTest, StreamCutInsideARecordKeepsTheWholeOnes) {
  CExperiment x;
  size_t at = 0;
  const std::string stream = RawStream(0, false).substr(0, 16 + 10);
  auto reader = [&](void* p, uint32_t n) {
    if (at + n > stream.size()) return false;
    std::memcpy(p, stream.data() + at, n);
    at += n;
    return true;
  };
  x.Recorded().channels[9] = {{1.0}, {0}};
  ASSERT_TRUE(x.ImportLegacyRawStream(reader, false));
  EXPECT_EQ(x.GetSample(), nullptr);
  // No acquisition block: no offset, no inversion; the cut record is left.
  EXPECT_EQ(x.Recorded().channels[0].values, std::vector<double>{0.0});
  EXPECT_TRUE(x.Recorded().channels[9].values.empty());  // everything before is replaced
  EXPECT_TRUE(x.Recorded().statusCodes.empty());
}

TEST_F(ExperimentRecordingTest, LiveAppendWritesBlocksAndRefusesBadBatches) {
  {
    auto s = Open("live.SMP");
    ASSERT_TRUE(s && s->SaveAs(CFileSpec()));
  }
  auto s = Open("live.SMP");
  auto* data = dynamic_cast<CChemLibCollectedData*>(s->GetCollectedData());
  ASSERT_NE(data, nullptr);
  std::unique_ptr<CExperiment> x(CreateExperiment(data, 0, 0));
  EXPECT_EQ(x->AppendChannelData(100, {1}, {1}), 81);
  EXPECT_EQ(x->GetFileStatus(), 81);
  ASSERT_EQ(x->OpenLiveSegment(), 4);
  EXPECT_EQ(x->OpenLiveSegment(), 1);
  EXPECT_NE(x->GetDataBlockId(), 0);
  EXPECT_EQ(x->AppendChannelData(103, {1, 2, 3}, {1, 2}), 97);
  EXPECT_EQ(x->AppendChannelData(112, {1}, {1}), 97);
  EXPECT_EQ(x->AppendChannelData(103, {}, {}), 4);
  ASSERT_EQ(x->AppendChannelData(103, {30.5, 31.25}, {0, 500}), 4);
  // Channel 100: the grid interval follows the finest step.
  ASSERT_EQ(x->AppendChannelData(100, {0.1, 0.2}, {1000, 2000}), 4);
  EXPECT_EQ(x->GetGridInterval(), 1000u);
  ASSERT_EQ(x->AppendChannelData(100, {0.2, 0.3, 0.4}, {2000, 2500, 3000}), 4);
  EXPECT_EQ(x->GetGridInterval(), 500u);
  EXPECT_EQ(x->Recorded().channels[0].times, (std::vector<uint32_t>{1000, 2000, 2500, 3000}));  // 2000 not twice
  // Times that do not rise are refused and nothing is stored.
  EXPECT_EQ(x->AppendChannelData(100, {9, 9, 9}, {2900, 3200, 3100}), 97);
  EXPECT_EQ(x->Recorded().channels[0].times.size(), 4u);
  EXPECT_EQ(x->AppendChannelData(100, {9, 9}, {100, 200}), 4);  // all before: nothing
  EXPECT_EQ(x->Recorded().channels[0].times.size(), 4u);
  // Status events at the last stored time are kept.
  ASSERT_EQ(x->AppendStatusEvents({3}, {2000}), 4);
  ASSERT_EQ(x->AppendStatusEvents({14}, {2000}), 4);
  EXPECT_EQ(x->Recorded().statusCodes, (std::vector<uint32_t>{3, 14}));
  x->ReleaseLiveSegment();
  EXPECT_EQ(x->OpenLiveSegment(), 17);
  // The block as written: format word, then one block per batch.
  SRecordedData back;
  auto seg = data->GetSubsetFile()->OpenReadSegment(x.get(), x->GetDataBlockId(), false);
  ASSERT_TRUE(seg && seg->IsOpen());
  uint32_t head[3] = {0, 0, 0};
  uint32_t got = 0;
  seg->Read(head, 12, &got);
  EXPECT_EQ(head[0], 2u);
  EXPECT_EQ(head[1], 2u);
  EXPECT_EQ(head[2], 103u);
  float values[2];
  seg->Read(values, 8, &got);
  EXPECT_EQ(values[0], 30.5f);
  EXPECT_EQ(values[1], 31.25f);
  seg.reset();
  seg = data->GetSubsetFile()->OpenReadSegment(x.get(), x->GetDataBlockId(), false);
  ASSERT_TRUE(ParseRecordedBlock(
      [&](void* p, uint32_t n) {
        uint32_t c = 0;
        seg->Read(p, n, &c);
        return c == n;
      },
      seg->GetLength(), back));
  EXPECT_EQ(back.channels[0].times, x->Recorded().channels[0].times);
  EXPECT_EQ(back.channels[3].times, x->Recorded().channels[3].times);
  EXPECT_EQ(back.statusCodes, x->Recorded().statusCodes);
  seg.reset();

  // The block opened again takes further batches after what it holds.
  std::unique_ptr<CExperiment> fresh(CreateExperiment(data, 1, 0));
  EXPECT_EQ(fresh->ReopenLiveSegment(), 81) << "no block yet";
  CExperiment alone;
  EXPECT_EQ(alone.ReopenLiveSegment(), 81);
  ASSERT_EQ(x->ReopenLiveSegment(), 4);
  EXPECT_EQ(x->ReopenLiveSegment(), 4);
  ASSERT_EQ(x->AppendChannelData(100, {0.5, 0.6}, {3500, 4000}), 4);
  x->ReleaseLiveSegment();
  seg = data->GetSubsetFile()->OpenReadSegment(x.get(), x->GetDataBlockId(), false);
  SRecordedData again;
  ASSERT_TRUE(ParseRecordedBlock(
      [&](void* p, uint32_t n) {
        uint32_t c = 0;
        seg->Read(p, n, &c);
        return c == n;
      },
      seg->GetLength(), again));
  EXPECT_EQ(again.channels[0].times, (std::vector<uint32_t>{1000, 2000, 2500, 3000, 3500, 4000}));
  EXPECT_EQ(again.channels[3].times, x->Recorded().channels[3].times);
}

}  // namespace

namespace {

// A recorded-data block cut at every length reads as the whole batches
// before the cut, appended to what the series held: the cut batch leaves
// no value, time or status event behind, in any series. Cut both ways: the
// block's length itself short, and a length that promises more than the
// bytes that are there (a file cut short).
TEST(RecordedBlockParse, EveryCutLengthKeepsTheWholeBatchesAndNothingOfTheCutOne) {
  auto bits = [](float v) {
    uint32_t b = 0;
    std::memcpy(&b, &v, 4);
    return b;
  };
  CRecordBytes block;
  block.U32(2);
  // Where a batch ends (a cut there loses nothing), and how many of the
  // batches with points end there or before.
  std::vector<std::pair<size_t, int>> ends{{4, 0}};
  block.U32(3).U32(0).U32(7).U32(8).U32(9).U32(100).U32(200).U32(300);  // status events
  ends.emplace_back(block.Get().size(), 1);
  block.U32(2).U32(100).U32(bits(1.5f)).U32(bits(-2.25f)).U32(1000).U32(2000);  // channel 0
  ends.emplace_back(block.Get().size(), 2);
  block.U32(0).U32(105);  // an empty batch
  ends.emplace_back(block.Get().size(), 2);
  block.U32(1).U32(250);  // the header of an id not written here, passed over
  ends.emplace_back(block.Get().size(), 2);
  block.U32(3).U32(103).U32(bits(0.1f)).U32(bits(3e38f)).U32(bits(-0.0f)).U32(10).U32(20).U32(30);  // channel 3
  ends.emplace_back(block.Get().size(), 3);
  block.U32(1).U32(100).U32(bits(4.0f)).U32(3000);  // channel 0 again
  ends.emplace_back(block.Get().size(), 4);
  const std::string whole = block.Get();

  for (const bool shortLength : {true, false}) {
    for (size_t there = 4; there <= whole.size(); ++there) {
      SCOPED_TRACE(testing::Message() << (shortLength ? "length " : "bytes there ") << there);
      SRecordedData out;
      // What the series held before: the block's points come after it.
      out.statusCodes = {1};
      out.statusTimes = {5, 6};
      out.channels[0].values = {9.0};
      out.channels[3].times = {1};
      size_t at = 0;
      SRecordedCut cut;
      ASSERT_TRUE(ParseRecordedBlock(
          [&](void* p, uint32_t n) {
            if (n > there - at) return false;
            std::memcpy(p, whole.data() + at, n);
            at += n;
            return true;
          },
          shortLength ? there : whole.size(), out, &cut));
      int batches = 0;
      bool clean = false;
      for (const auto& e : ends) {
        if (e.first > there) break;
        batches = e.second;
        clean = e.first == there;
      }
      EXPECT_EQ(cut.cut, shortLength ? !clean : there < whole.size());
      EXPECT_EQ(out.statusCodes, batches >= 1 ? std::vector<uint32_t>({1, 7, 8, 9}) : std::vector<uint32_t>({1}));
      EXPECT_EQ(out.statusTimes,
                batches >= 1 ? std::vector<uint32_t>({5, 6, 100, 200, 300}) : std::vector<uint32_t>({5, 6}));
      std::vector<double> values0{9.0};
      std::vector<uint32_t> times0;
      if (batches >= 2) {
        values0.insert(values0.end(), {1.5, -2.25});
        times0.insert(times0.end(), {1000, 2000});
      }
      if (batches >= 4) {
        values0.push_back(4.0);
        times0.push_back(3000);
      }
      EXPECT_EQ(out.channels[0].values, values0);
      EXPECT_EQ(out.channels[0].times, times0);
      std::vector<double> values3;
      std::vector<uint32_t> times3{1};
      if (batches >= 3) {
        values3 = {static_cast<double>(0.1f), static_cast<double>(3e38f), -0.0};
        times3.insert(times3.end(), {10, 20, 30});
      }
      EXPECT_EQ(out.channels[3].values, values3);
      EXPECT_EQ(out.channels[3].times, times3);
      if (batches >= 3) {
        EXPECT_TRUE(std::signbit(out.channels[3].values[2]));
      }
      for (size_t c = 0; c < out.channels.size(); ++c) {
        if (c == 0 || c == 3) continue;
        EXPECT_TRUE(out.channels[c].values.empty() && out.channels[c].times.empty()) << c;
      }
    }
  }
}

}  // namespace
