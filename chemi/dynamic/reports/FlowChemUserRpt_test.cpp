// The user-defined report types of the flow-chemisorption family: the slot
// records and their older form, the run titles, the two types' bodies, a
// report run whose script makes a page, and the parameter dictionary a
// script sees against the golden file tests/data/flowchem_udr_params.json.
#include "chemi/dynamic/reports/FlowChemUserRpt.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "core/PressureRange.h"
#include "core/StreamUtil.h"
#include "platform/FileSystem.h"
#include "reports/python/PyManager.h"
#include "reports/python/ScriptApproval.h"
#include "tests/FlowChemReportSample.h"

namespace {

using NFlowChem::SPyValue;
using NFlowChem::SUDRConfig;
using zadtest::flowchem::SSampleContent;

std::string ConfigRecord(uint8_t version, int32_t run, int32_t id, const CStr& title, bool withRange) {
  std::ostringstream os;
  os.put(static_cast<char>(version));
  zad::WriteLE(os, run);
  zad::WriteLE(os, static_cast<int16_t>(1));
  zad::WriteLE(os, id);
  CStr t = title;
  SStreamRef ref(&os);
  ::Serialize(ref, t);
  if (withRange) {
    CPressureRange range{0.05, 0.3, 1};
    ::Serialize(ref, static_cast<CDataContainer&>(range));
  }
  return os.str();
}

TEST(FlowChemUDRConfig, OlderRecordDropsItsPressureRangeAndSavesAsVersionTwo) {
  const std::string v1 = ConfigRecord(1, 1, 3, CStr(u"Oxide"), true);
  const std::string v2 = ConfigRecord(2, 1, 3, CStr(u"Oxide"), false);
  SUDRConfig c;
  std::istringstream is(v1);
  ASSERT_TRUE(c.Load(is));
  EXPECT_EQ(is.peek(), std::char_traits<char>::eof()) << "the range is read";
  EXPECT_EQ(c.hasScript, 1);
  EXPECT_EQ(c.scriptId, 3);
  EXPECT_EQ(c.title, CStr(u"Oxide"));
  std::ostringstream os;
  ASSERT_TRUE(c.Save(os));
  EXPECT_EQ(os.str(), v2);
  for (size_t cut = 1; cut < v2.size(); ++cut) {
    SUDRConfig t;
    std::istringstream in(v2.substr(0, cut));
    EXPECT_FALSE(t.Load(in)) << cut;
  }
  c.rerun = 1;
  c.Reset();
  EXPECT_EQ(c.hasScript, 0);
  EXPECT_EQ(c.rerun, 0);
  EXPECT_EQ(c.title, CStr(3062u));
}

TEST(FlowChemUDRType, RunTitlesAndTheTwoTypesBodies) {
  NFlowChem::CUDRType ordinary(static_cast<CCoordSubset*>(nullptr));
  NFlowChem::NSelectiveAds::CUDRType selective(static_cast<CCoordSubset*>(nullptr));
  auto state = selective.GetFlowState();
  state->configs[2]->title = CStr(u"Oxide");
  EXPECT_EQ(selective.RunTitle(0).ToUtf8(), "Script 1");
  EXPECT_EQ(selective.RunTitle(4).ToUtf8(), "Script 5");
  EXPECT_EQ(selective.RunTitle(2).ToUtf8(), "Oxide : ");
  state->configs[2]->hasScript = 1;
  state->configs[2]->scriptId = state->scripts->Add(CStr(u"peaks"), CStr(u"print(1)\n"));
  std::ostringstream a;
  ASSERT_TRUE(selective.Save(a));
  EXPECT_EQ(a.str()[0], 1);
  // The ordinary type reads the same layout and writes it as version 2.
  std::istringstream in(a.str());
  ASSERT_TRUE(ordinary.Load(in));
  EXPECT_EQ(ordinary.GetFlowState()->configs[2]->title, CStr(u"Oxide"));
  EXPECT_EQ(ordinary.GetFlowState()->scripts->GetScriptName(state->configs[2]->scriptId), CStr(u"peaks"));
  std::ostringstream b;
  ASSERT_TRUE(ordinary.Save(b));
  EXPECT_EQ(b.str()[0], 2);
  EXPECT_EQ(b.str().substr(1), a.str().substr(1));
  std::unique_ptr<CReportTypeBase> copy(selective.Clone(nullptr));
  EXPECT_EQ(copy->GetTypeId(), 930);
  EXPECT_NE(dynamic_cast<NFlowChem::NSelectiveAds::CUDRType*>(copy.get())->GetState(), selective.GetState());
  for (size_t cut = 1; cut < a.str().size(); ++cut) {
    NFlowChem::CUDRType t(static_cast<CCoordSubset*>(nullptr));
    std::istringstream s(a.str().substr(0, cut));
    EXPECT_FALSE(t.Load(s)) << cut;
  }
}

TEST(FlowChemUDRBlends, StatusCodesAndTheirLists) {
  struct Case {
    uint16_t code;
    const char* list;
    bool blending;
  };
  const Case cases[] = {{1, "blend 1", true},   {14, "blend 1", false}, {2, "blend 2", true}, {12, "blend 2", false},
                        {3, "blend 3", true},   {7, "blend 3", false},  {4, "blend 4", true}, {5, "blend 4", false},
                        {6, "blend 5", true},   {8, "blend 5", false},  {0, nullptr, false},  {9, nullptr, false},
                        {13, nullptr, false}};
  for (const Case& c : cases) {
    bool on = !c.blending;
    const char* list = NFlowChem::NSelectiveAds::CPyScript::BlendList(c.code, on);
    if (!c.list) {
      EXPECT_EQ(list, nullptr) << c.code;
      continue;
    }
    ASSERT_NE(list, nullptr) << c.code;
    EXPECT_STREQ(list, c.list);
    EXPECT_EQ(on, c.blending) << c.code;
  }
}

// The scripts come with the sample's file: the user lets them run.
class FlowChemUserRptTest : public zadtest::flowchem::ReportSampleTest {
 protected:
  void SetUp() override {
    ReportSampleTest::SetUp();
    NScriptApproval::SetHandler([](const std::vector<SScriptApprovalItem>&) { return EScriptApproval::kRunOnce; });
  }
  void TearDown() override {
    NScriptApproval::SetHandler(nullptr);
    ReportSampleTest::TearDown();
  }
};

std::string ReadText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A sample of the program's writing with a detector experiment whose
// calibration is in use and one without, each with a peak; the script in
// slot 0 dumps what it got and draws one graph.
TEST_F(FlowChemUserRptTest, ScriptSeesTheGoldenDictionaryAndItsGraphIsAPage) {
  SSampleContent c;
  c.experiments = 2;
  c.points = 4;
  c.linkedToFirst = 0;
  c.adjust = [](zadtest::flowchem::SExperiment& e, size_t i) {
    e.useCalibration = i == 0 ? 1 : 0;
    e.useFitPeaks = 0;
    e.peaks.resize(1);
  };
  ASSERT_TRUE(Write("udr.SMP", c));
  ASSERT_TRUE(OpenWithReport("udr.SMP", NFlowChem::CUDRType::kListId));
  auto* udr = Find<NFlowChem::CUDRType>(NFlowChem::CUDRType::kListId);
  ASSERT_TRUE(udr);
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  sample->GetSampleInfo()->SetDescription(CStr(u"\u00b5mol/g, 25 \u00b0C"));

  // Without Python: the detector experiment has its active-gas keys, the
  // other none and NaN concentrations.
  const SPyValue params = NFlowChem::CPyScript::BuildParams(*sample);
  const SPyValue* all = params.Find(std::string("AllExperiments"));
  ASSERT_TRUE(all);
  ASSERT_EQ(all->items.size(), 2u);
  const SPyValue& first = all->items[0].second.items.at(0).second;
  const SPyValue& second = all->items[1].second.items.at(0).second;
  EXPECT_TRUE(first.Find(std::string("active gas concentration")));
  EXPECT_FALSE(second.Find(std::string("active gas concentration")));
  EXPECT_FALSE(second.Find(std::string("active gas flow rate")));
  const SPyValue* peak = second.Find(std::string("peaks"))->Find(int64_t{1});
  ASSERT_TRUE(peak);
  EXPECT_TRUE(std::isnan(peak->Find(std::string("peak concentration"))->number));
  EXPECT_FALSE(second.Find(std::string("raw tcd"))->numbers.empty());
  EXPECT_TRUE(second.Find(std::string("mass spectrometer signal"))->numbers.empty());

  const std::string dump = dir.File("params.json");
  auto state = udr->GetFlowState();
  state->configs[0]->hasScript = 1;
  state->configs[0]->scriptId = state->scripts->Add(
      CStr(u"dump"),
      CStr::FromUtf8("import vqx, json\n"
                     "p = vqx._param\n"
                     "e = p['AllExperiments'][1][0]\n"
                     "assert isinstance(e['id'], str) and isinstance(e['peaks'][1]['point count'], int)\n"
                     "assert list(p['SampleInfo'].keys()) == [0]\n"
                     "assert p['SampleInfo'][0]['sample description'] == '\u00b5mol/g, 25 \u00b0C'\n"
                     "assert list(e['peak fits'][1]['peak area'].keys()) == [0]\n"
                     "with open(r'" + dump + "', 'w', encoding='utf-8') as f:\n"
                     "    json.dump(p, f, indent=1, ensure_ascii=False)\n"
                     "vqx.graph('Signal', 'Time', 'Signal').add('raw', e['raw time'], e['raw tcd'])\n"));
  const std::vector<std::string> titles = Run();
  EXPECT_EQ(titles, (std::vector<std::string>{"Script 1Signal"})) << text;
  const std::string got = ReadText(dump);
  ASSERT_FALSE(got.empty()) << text;
  const std::string golden = plat::JoinPath(plat::testing::SourceDir(), "tests/data/flowchem_udr_params.json");
  if (std::getenv("ZAD_UPDATE_GOLDEN")) {
    ASSERT_EQ(plat::WriteFileAtomic(golden, got), 0);
  }
  EXPECT_EQ(got, ReadText(golden)) << "the dictionary differs from " << golden;

  // The options page: a slot that runs shows its title and script, the
  // others their heading row only.
  ASSERT_TRUE(options->SelectReport(2018));
  Run();
  size_t titleRows = 0;
  for (size_t at = text.find("Script title"); at != std::string::npos; at = text.find("Script title", at + 1))
    ++titleRows;
  EXPECT_EQ(titleRows, 1u) << text;
  EXPECT_NE(text.find("dump"), std::string::npos) << text;
  EXPECT_NE(text.find("Script 5"), std::string::npos) << text;
  options->DeselectReport(2018);

  // Off, the slot makes no page: the report says there is nothing to show.
  state->configs[0]->hasScript = 0;
  EXPECT_EQ(Run(), (std::vector<std::string>{"User-Defined Report : Note"})) << text;
  EXPECT_EQ(text.find("Signal"), std::string::npos) << text;
}

// Two slots whose scripts fail: one message after the run with both errors.
TEST_F(FlowChemUserRptTest, ErrorsOfSeveralSlotsShowOnceAfterTheRun) {
  ASSERT_TRUE(Write("e.SMP", SSampleContent{}));
  ASSERT_TRUE(OpenWithReport("e.SMP", NFlowChem::CUDRType::kListId));
  auto* udr = Find<NFlowChem::CUDRType>(NFlowChem::CUDRType::kListId);
  ASSERT_TRUE(udr);
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  auto state = udr->GetFlowState();
  for (int slot : {1, 3}) {
    state->configs[static_cast<size_t>(slot)]->hasScript = 1;
    state->configs[static_cast<size_t>(slot)]->scriptId = state->scripts->Add(
        CStr::FromUtf8("bad" + std::to_string(slot)),
        CStr::FromUtf8("raise ValueError('slot " + std::to_string(slot) + " failed')\n"));
  }
  std::vector<std::string> shown;
  CUserDefReportType::SetErrorDialogHook([&](const CStr& t) { shown.push_back(t.ToUtf8()); });
  Run();
  CUserDefReportType::SetErrorDialogHook(nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("slot 1 failed"), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find("slot 3 failed"), std::string::npos) << shown[0];
}

// The selective-adsorption dictionary of a sample whose first experiment
// has its mass-spectrometer recording linked, dumped by a script.
TEST_F(FlowChemUserRptTest, SelectiveScriptSeesTheGoldenDictionary) {
  SSampleContent c;
  c.experiments = 1;
  c.points = 4;
  c.linkedToFirst = 1;
  c.adjust = [](zadtest::flowchem::SExperiment& e, size_t) { e.peaks.resize(1); };
  ASSERT_TRUE(Write("sel.SMP", c));
  sample = Open("sel.SMP");
  ASSERT_TRUE(sample && sample->GetChemCollectedData());
  sample->GetSampleInfo()->SetDescription(CStr(u"\u00b5mol/g, 25 \u00b0C"));
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  const std::string dump = dir.File("sel.json");
  auto out = std::make_shared<CUDRSubReport>();
  auto script = std::make_shared<NFlowChem::NSelectiveAds::CPyScript>(
      out, CStr(u"Script 1"),
      CStr::FromUtf8("import vqx, json\n"
                     "p = vqx._param\n"
                     "assert p['SampleInfo'][0]['description'] == '\u00b5mol/g, 25 \u00b0C'\n"
                     "with open(r'" + dump + "', 'w', encoding='utf-8') as f:\n"
                     "    json.dump(p, f, indent=1, ensure_ascii=False)\n"),
      *sample);
  ASSERT_TRUE(GetPyManager().RunTask(script));
  EXPECT_TRUE(script->GetErrorText().IsEmpty()) << script->GetErrorText();
  const std::string got = ReadText(dump);
  ASSERT_FALSE(got.empty());
  EXPECT_NE(got.find("\"segments\""), std::string::npos) << got;
  const std::string golden =
      plat::JoinPath(plat::testing::SourceDir(), "tests/data/flowchem_udr_selective_params.json");
  if (std::getenv("ZAD_UPDATE_GOLDEN")) {
    ASSERT_EQ(plat::WriteFileAtomic(golden, got), 0);
  }
  EXPECT_EQ(got, ReadText(golden)) << "the dictionary differs from " << golden;
}

TEST_F(FlowChemUserRptTest, SelectiveSampleWithoutLinkedExperimentHasTheUnitsOnly) {
  SSampleContent c;
  c.experiments = 1;
  c.linkedToFirst = 0;
  ASSERT_TRUE(Write("s.SMP", c));
  sample = Open("s.SMP");
  ASSERT_TRUE(sample && sample->GetChemCollectedData());
  const SPyValue params = NFlowChem::NSelectiveAds::CPyScript::BuildParams(*sample);
  const SPyValue* sel = params.Find(std::string("selective adsorption"));
  ASSERT_TRUE(sel);
  EXPECT_EQ(sel->ToJson(),
            "{\"time units\": \"min\", \"signal units\": \"a.u.\", \"quantity units\": \"cm\u00b3 STP\", "
            "\"temperature units\": \"\u00b0C\", \"flow units\": \"cm\u00b3 STP/min\", \"pressure units\": \"bar\"}");
}

}  // namespace

namespace {

// The parameters' JSON has points under a decimal-comma locale too.
TEST(FlowChemUserRptJson, NumbersKeepThePointUnderADecimalCommaLocale) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  NFlowChem::SPyValue d = NFlowChem::SPyValue::Dict();
  d.Set(std::string("mass"), NFlowChem::SPyValue::Float(0.1523));
  d.Set(std::string("areas"), NFlowChem::SPyValue::Floats({1.5, -2.25e-7}));
  const std::string json = d.ToJson();
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(json, "{\"mass\": 0.1523, \"areas\": [1.5, -2.25e-07]}");
}

}  // namespace
