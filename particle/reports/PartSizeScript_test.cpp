#include "documents/DocText.h"
#include "particle/reports/PartSizeScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/UnitTypes.h"
#include "documents/FileManager.h"
#include "particle/ParticleReportDesc.h"
#include "particle/VedezeSample.h"
#include "particle/reports/CombinedDesc.h"
#include "particle/reports/LogProbability.h"
#include "particle/reports/PartUserReport.h"
#include "particle/reports/ParticleTables.h"
#include "particle/reports/ParticleReportTypes.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "particle/PreparedData.h"
#include "reports/framework/ReportModel.h"
#include "reports/python/PyManager.h"
#include "tests/ParticleSampleFile.h"

namespace {

using namespace NPartlib;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> KeysOf(const SPartSizeValue* v) { return v ? v->Keys() : std::vector<std::string>{}; }

class PartSizeScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterParticleReportTypes();
    path = dir.File("quartz.SMP");
    ASSERT_TRUE(zadtest::WriteParticleSample(path, "Quartz 3", false, CStr(), [](CVedezeSample& s) {
      CUserParameterList& params = s.GetParticleSampleInfo()->GetUserParameters();
      params[0].Name = CStr(u"Batch");
      params[0].Value = 42;
      params[0].DisplayFlag = 0;
    }));
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_PSIZE_SAMPLE, CStr(u"Zadoravo Particle Sizing"));
    sample.reset(new CVedezeSample(CFileSpec::FromNative(path), HRX_READER));
    sample->InitAfterCreate(true);
    ASSERT_FALSE(sample->IsReadFailed());
  }
  void TearDown() override {
    sample.reset();
    CFileManager::Destroy();
  }

  plat::testing::TempDir dir;
  std::string path;
  std::unique_ptr<CVedezeSample> sample;
};

TEST_F(PartSizeScriptTest, AThreeTestSampleGivesItsTestsTheAverageAndTheEmptySlots) {
  CPartSizeScript script(std::make_shared<CUDRSubReport>(), CStr(u"Script 1: "), CStr(), *sample);
  EXPECT_EQ(script.GetDataType(), CStr(u"ParticleSizing"));
  const SPartSizeValue& p = script.GetParams();
  EXPECT_EQ(p.Keys(), (std::vector<std::string>{"main", "coarser", "finer", "reference", "overlay", "SampleInfo",
                                                 "MaterialProperties"}));
  // No limit, reference or overlay files: empty places.
  for (const char* key : {"coarser", "finer", "reference"}) {
    ASSERT_TRUE(p.Find(key)) << key;
    EXPECT_EQ(p.Find(key)->kind, SPartSizeValue::kDict);
    EXPECT_TRUE(p.Find(key)->entries.empty()) << key;
  }
  EXPECT_TRUE(p.Find("overlay")->items.empty());
  EXPECT_EQ(p.Find("SampleInfo")->items.size(), 1u);
  EXPECT_EQ(p.Find("MaterialProperties")->items.size(), 1u);

  const SPartSizeValue* c = p.Find("main")->Find("CollectedData");
  ASSERT_TRUE(c);
  const SPartSizeValue* times = c->Find("analysis times");
  EXPECT_EQ(KeysOf(times), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
  for (const char* k : {"4", "5", "6", "7", "8"}) EXPECT_EQ(times->Find(k)->text, CStr(u"No test available")) << k;
  for (const char* k : {"1", "2", "3"}) EXPECT_NE(times->Find(k)->text, CStr(u"No test available")) << k;

  for (const char* key : {"cumulative", "frequency", "low diameter", "settling velocity low", "logprob", "fullscale"})
    EXPECT_EQ(KeysOf(c->Find(key)), (std::vector<std::string>{"1", "2", "3", "avg"})) << key;
  EXPECT_EQ(KeysOf(c->Find("rosinrammler")), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(KeysOf(c->Find("cumulative")->Find("avg")), (std::vector<std::string>{"mass", "area", "number"}));

  // The class rows: the average lies between the tests, the fractions fall
  // as the sizes grow.
  const auto& cum1 = c->Find("cumulative")->Find("1")->Find("mass")->items;
  const auto& cumAvg = c->Find("cumulative")->Find("avg")->Find("mass")->items;
  const auto& size1 = c->Find("average diameter")->Find("1")->Find("mass")->items;
  ASSERT_GT(cum1.size(), 10u);
  ASSERT_EQ(cum1.size(), cumAvg.size());
  ASSERT_EQ(cum1.size(), size1.size());
  EXPECT_EQ(c->Find("unsmoothed")->Find("sizes")->Keys().size(), sample->GetTestDataList().GetCount());

  // Rosin-Rammler Y = log10(log10(1/R)), R the fraction coarser, clamped.
  const SPartSizeValue* rr = c->Find("rosinrammler")->Find("2")->Find("mass");
  const auto& x = rr->Find("X")->items;
  const auto& y = rr->Find("Y")->items;
  ASSERT_EQ(x.size(), y.size());
  ASSERT_FALSE(x.empty());
  bool sawClampLow = false;
  for (size_t i = 0; i < x.size(); ++i) {
    const double r = zadtest::LogNormalCoarser(x[i].f, zadtest::kParticleMedians[1], std::log(2.0));
    if (r < 0.0001) {
      EXPECT_DOUBLE_EQ(y[i].f, std::log10(4.0)) << x[i].f;
      sawClampLow = true;
    } else if (r < 0.999) {
      EXPECT_NEAR(y[i].f, std::log10(std::log10(1.0 / r)), 2e-3) << x[i].f;
    }
  }
  EXPECT_TRUE(sawClampLow);

  const SPartSizeValue* info = p.Find("main")->Find("SampleInfo");
  EXPECT_EQ(info->Find("sample description")->text, CStr(u"Quartz 3"));
  ASSERT_EQ(info->Find("params")->items.size(), 1u);
  EXPECT_EQ(info->Find("params")->items[0].Find("name")->text, CStr(u"Batch"));
  EXPECT_EQ(info->Find("params")->items[0].Find("value")->f, 42.0);
  const SPartSizeValue* material = p.Find("main")->Find("MaterialProperties");
  EXPECT_EQ(material->Find("sample ID")->text, CStr(u"Quartz"));
  EXPECT_DOUBLE_EQ(material->Find("sample density")->f, 2.65);
  EXPECT_EQ(material->Find("liquid ID")->text, CStr(u"Water"));
  EXPECT_EQ(material->Find("interpolation table")->items.size(), 3u);
}

// The Rosin-Rammler series come from the size interval series over each
// test's own grid: every X is that grid's size and every Y the linearised
// fraction coarser stored there, whichever cumulative sense the user shows:
// to the bit with fractions coarser shown, and with fractions finer shown
// to the rounding of taking the fraction coarser back from the finer one.
TEST_F(PartSizeScriptTest, TheRosinRammlerSeriesAreTheTestsOwnPointsWhateverTheCumulativeChoice) {
  std::unique_ptr<CPreparedData> data = sample->PrepareData();
  ASSERT_TRUE(data);
  const int before = UnitSelection_Cumulative()->GetCurrent();
  for (const int choice : {before, 7}) {
    UnitSelection_Cumulative()->Select(choice);
    CPartSizeScript script(std::make_shared<CUDRSubReport>(), CStr(u"Script 1: "), CStr(), *sample);
    const SPartSizeValue* rosin = script.GetParams().Find("main")->Find("CollectedData")->Find("rosinrammler");
    ASSERT_TRUE(rosin);
    for (unsigned k = 0; k < 3; ++k) {
      std::shared_ptr<CBasePreparedTestData> test = data->GetTest(k);
      ASSERT_TRUE(test);
      for (const auto& [name, basis] : {std::pair<const char*, uint16_t>{"mass", 3}, {"area", 1}, {"number", 2}}) {
        test->ComputeBasis(basis);
        const SPartSizeValue* xy = rosin->Find(std::to_string(k + 1))->Find(name);
        const auto& x = xy->Find("X")->items;
        const auto& y = xy->Find("Y")->items;
        ASSERT_EQ(x.size(), test->GetCount()) << k << name;
        ASSERT_EQ(y.size(), test->GetCount()) << k << name;
        for (unsigned i = 0; i < test->GetCount(); ++i) {
          const double r = test->GetCumulative(basis, i);
          const double g = r < 0.0001 ? 10000.0 : r >= 1 ? 1.000010000100001 : 1.0 / r;
          EXPECT_EQ(x[i].f, test->GetSize(i)) << k << name << i;
          if (choice == 7) {
            EXPECT_NEAR(y[i].f, std::log10(std::log10(g)), 1e-12) << k << name << i;
          } else {
            EXPECT_EQ(y[i].f, std::log10(std::log10(g))) << k << name << i;
          }
        }
      }
    }
  }
  UnitSelection_Cumulative()->Select(before);
}

// The log-probability series of each test and of the average are the
// points the log-probability graph draws, to the bit, and on the straight
// line of the log-normal mass distributions: deviate -ln(d/median)/ln 2.
TEST_F(PartSizeScriptTest, TheLogProbabilitySeriesAreTheGraphsPointsOnTheLogNormalLine) {
  std::unique_ptr<CPreparedData> data = sample->PrepareData();
  ASSERT_TRUE(data);
  CPartSizeScript script(std::make_shared<CUDRSubReport>(), CStr(u"Script 1: "), CStr(), *sample);
  const SPartSizeValue* logprob = script.GetParams().Find("main")->Find("CollectedData")->Find("logprob");
  ASSERT_TRUE(logprob);
  const std::pair<std::string, uint16_t> tests[] = {{"1", 0}, {"2", 1}, {"3", 2}, {"avg", kSelectAverage}};
  for (const auto& [key, selector] : tests) {
    for (const auto& [name, basis] : {std::pair<const char*, uint16_t>{"mass", 3}, {"area", 1}, {"number", 2}}) {
      SCOPED_TRACE(key + " " + name);
      std::vector<double> gx, gy;
      LogProbabilityPoints(sample->GetReportOptions(), *data, selector, basis, gx, gy);
      const SPartSizeValue* xy = logprob->Find(key)->Find(name);
      ASSERT_TRUE(xy);
      const auto& x = xy->Find("X")->items;
      const auto& y = xy->Find("Y")->items;
      ASSERT_GT(gx.size(), 20u);
      ASSERT_EQ(x.size(), gx.size());
      ASSERT_EQ(y.size(), gy.size());
      for (size_t i = 0; i < x.size(); ++i) {
        EXPECT_EQ(x[i].f, gx[i]) << i;
        EXPECT_EQ(y[i].f, gy[i]) << i;
        if (selector < 3 && basis == 3 && std::fabs(y[i].f) < 2.0) {
          EXPECT_NEAR(y[i].f, -std::log(x[i].f / zadtest::kParticleMedians[selector]) / std::log(2.0), 0.03) << x[i].f;
        }
      }
    }
  }
}

// The lists are built on a copy of the report options: the sample's own
// test and basis stay as the user set them, and the lists of a test and a
// basis do not depend on them.
TEST_F(PartSizeScriptTest, TheSamplesReportOptionsStayAsTheyWere) {
  CPartSizeScript plain(std::make_shared<CUDRSubReport>(), CStr(u"Script 1: "), CStr(), *sample);
  CPartReportOpt& options = sample->GetReportOptions();
  options.SetTestSelection(1);
  options.SetDistType(1);
  CPartSizeScript script(std::make_shared<CUDRSubReport>(), CStr(u"Script 1: "), CStr(), *sample);
  EXPECT_EQ(options.GetTestSelection(), 1);
  EXPECT_EQ(options.GetDistType(), 1);
  const SPartSizeValue* a = plain.GetParams().Find("main")->Find("CollectedData");
  const SPartSizeValue* b = script.GetParams().Find("main")->Find("CollectedData");
  for (const char* key : {"cumulative", "frequency", "log probability"})
    for (const char* test : {"1", "3", "avg"})
      for (const char* basis : {"mass", "number"}) {
        const auto& x = a->Find(key)->Find(test)->Find(basis)->items;
        const auto& y = b->Find(key)->Find(test)->Find(basis)->items;
        ASSERT_EQ(x.size(), y.size()) << key << test << basis;
        for (size_t i = 0; i < x.size(); ++i) EXPECT_EQ(x[i].f, y[i].f) << key << test << basis << i;
      }
}

// A size table listing from the coarse end is that table's order: the
// script's per-size lists still run from the fine end, every value as
// before, and the log-probability series is the graph's own.
TEST_F(PartSizeScriptTest, ADescendingSizeTableLeavesTheScriptsListsAscending) {
  std::unique_ptr<CPreparedData> data = sample->PrepareData();
  ASSERT_TRUE(data);
  CPartSizeScript ascending(std::make_shared<CUDRSubReport>(), CStr(u"Script 1: "), CStr(), *sample);
  auto table = std::dynamic_pointer_cast<CBaseTable>(sample->GetReportList().FindReport(3));
  ASSERT_TRUE(table);
  table->GetTableOpt().SetSorting(1);
  CPartSizeScript descending(std::make_shared<CUDRSubReport>(), CStr(u"Script 1: "), CStr(), *sample);
  table->GetTableOpt().SetSorting(0);
  const SPartSizeValue* a = ascending.GetParams().Find("main")->Find("CollectedData");
  const SPartSizeValue* d = descending.GetParams().Find("main")->Find("CollectedData");
  for (const char* key : {"rosinrammler", "logprob"})
    for (const char* test : {"1", "2"})
      for (const char* part : {"X", "Y"}) {
        SCOPED_TRACE(std::string(key) + test + part);
        const auto& x = a->Find(key)->Find(test)->Find("mass")->Find(part)->items;
        const auto& y = d->Find(key)->Find(test)->Find("mass")->Find(part)->items;
        ASSERT_EQ(x.size(), y.size());
        ASSERT_GT(x.size(), 20u);
        for (size_t i = 0; i < x.size(); ++i) EXPECT_EQ(y[i].f, x[i].f) << i;
      }
  std::vector<double> gx, gy;
  LogProbabilityPoints(sample->GetReportOptions(), *data, 0, 3, gx, gy);
  const auto& lx = d->Find("logprob")->Find("1")->Find("mass")->Find("X")->items;
  ASSERT_EQ(lx.size(), gx.size());
  for (size_t i = 0; i < gx.size(); ++i) EXPECT_EQ(lx[i].f, gx[i]) << i;
  const auto& high = d->Find("high diameter")->Find("avg")->Find("area")->items;
  ASSERT_GT(high.size(), 20u);
  EXPECT_LT(high.front().f, high.back().f);
}

TEST_F(PartSizeScriptTest, TheDictionaryKeepsTheShapeScriptsRelyOn) {
  CPartSizeScript script(std::make_shared<CUDRSubReport>(), CStr(u"Script 1: "), CStr(), *sample);
  const std::string shape = script.GetParams().Shape();
  const std::string golden = ReadText(plat::testing::SourceDir() + "/tests/data/particle/udr-dictionary.txt");
  ASSERT_FALSE(golden.empty()) << "golden file missing; the shape is:\n" << shape;
  EXPECT_EQ(shape, golden);
}

TEST_F(PartSizeScriptTest, AScriptReadsTheDictionaryThroughTheModuleAndDrawsAGraph) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  auto out = std::make_shared<CUDRSubReport>();
  const char* text =
      "import vqx\n"
      "m = vqx.particle_sizing_sample()\n"
      "c = m['CollectedData']\n"
      "v = [vqx._param['DataType'], ','.join(sorted(c['cumulative'].keys())), ','.join(sorted(c['rosinrammler'].keys())),\n"
      "     c['analysis times']['5'], str(vqx.particle_sizing_coarser()), str(vqx.particle_sizing_overlay(0))]\n"
      "vqx.summary('Keys').add('k', [str(i) for i in range(len(v))], v)\n"
      "g = vqx.graph('Cumulative of test 1', 'Size', 'Fraction')\n"
      "g.add('1', c['average diameter']['1']['mass'], c['cumulative']['1']['mass'])\n";
  auto task = std::make_shared<CPartSizeScript>(out, CStr(u"Script 1: "), CStr::FromUtf8(text), *sample);
  CLogQuietScope quiet;
  ASSERT_TRUE(GetPyManager().RunTask(task));
  ASSERT_TRUE(task->GetErrorText().IsEmpty()) << task->GetErrorText();
  std::vector<std::string> values;
  if (auto summary = out->GetSummary(0))
    for (const auto& section : summary->sections)
      for (const auto& pair : section.pairs) values.push_back(pair.second.ToUtf8());
  EXPECT_EQ(values, (std::vector<std::string>{"ParticleSizing", "1,2,3,avg", "1,2,3", "No test available", "{}", "None"}));
  EXPECT_EQ(out->GetGraphCount(), 1u);
}

TEST_F(PartSizeScriptTest, ALimitFileGivesItsDataSetAndAMissingOverlayAnEmptyPlace) {
  const std::string limit = dir.File("limit.SMP");
  sample.reset();
  CFileManager::Destroy();
  ASSERT_TRUE(zadtest::WriteParticleSample(limit, "Upper limit"));
  ASSERT_TRUE(zadtest::WriteParticleSample(path, "Quartz 3", false, CStr(), [&](CVedezeSample& s) {
    s.GetReportOptions().GetSpecList().GetEditable(0)->File = CFileSpec::FromNative(limit);
    s.GetReportOptions().GetOverlayList().GetEditable(0)->File = CFileSpec::FromNative(dir.File("gone.SMP"));
  }));
  CFileManager::Create(CStr(u"Zadoravo"));
  sample.reset(new CVedezeSample(CFileSpec::FromNative(path), HRX_READER));
  sample->InitAfterCreate(true);
  ASSERT_FALSE(sample->IsReadFailed());
  CPartSizeScript script(std::make_shared<CUDRSubReport>(), CStr(u"Script 1: "), CStr(), *sample);
  const SPartSizeValue& p = script.GetParams();
  const SPartSizeValue* coarser = p.Find("coarser");
  ASSERT_TRUE(coarser && coarser->Find("SampleInfo"));
  EXPECT_EQ(coarser->Find("SampleInfo")->Find("sample description")->text, CStr(u"Upper limit"));
  EXPECT_TRUE(p.Find("finer")->entries.empty());
  ASSERT_EQ(p.Find("overlay")->items.size(), 1u);
  EXPECT_TRUE(p.Find("overlay")->items[0].entries.empty());
  // The lists hold the data sets that exist, in their order.
  ASSERT_EQ(p.Find("SampleInfo")->items.size(), 2u);
  EXPECT_EQ(p.Find("SampleInfo")->items[1].Find("sample description")->text, CStr(u"Upper limit"));
  EXPECT_EQ(p.Find("MaterialProperties")->items.size(), 2u);
}

TEST_F(PartSizeScriptTest, AReportWhoseScriptsGaveNothingSaysSoOnItsPage) {
  CUDRType report;
  ASSERT_TRUE(report.InitReport(*sample));
  EXPECT_EQ(report.GetInstanceCount(), 1);
  CReportPageData page(CStr(u"udr"));
  CPreparedData unused;
  EXPECT_TRUE(report.BuildPage(0, *sample, unused, page, nullptr));
  ASSERT_EQ(report.GetMessages().size(), 1u);
  EXPECT_NE(report.GetMessages()[0].ToUtf8().find(report.GetDisplayName().ToUtf8()), std::string::npos);
  // The report was selected: the page tells that it produced nothing, not
  // that nothing was selected.
  EXPECT_NE(report.GetMessages()[0], FormatStringId(2201, {report.GetDisplayName()}));
  EXPECT_EQ(report.GetMessages()[0], FormatStringId(6458, {report.GetDisplayName()}));
}

TEST(PartUserReport, TheRecordReadsBackAndACutRecordFails) {
  CUDRType report;
  auto state = report.GetPartState();
  const int32_t id = state->scripts->Add(CStr(u"keys"), CStr(u"import vqx\n"));
  state->configs[1]->hasScript = 1;
  state->configs[1]->scriptId = id;
  state->configs[1]->title = CStr(u"Keys");
  std::ostringstream os;
  ASSERT_TRUE(report.Save(os));
  CUDRType back;
  std::istringstream in(os.str());
  ASSERT_TRUE(back.Load(in));
  EXPECT_EQ(back.GetPartState()->configs[1]->title, CStr(u"Keys"));
  EXPECT_EQ(back.GetPartState()->scripts->GetScriptText(id), CStr(u"import vqx\n"));
  EXPECT_EQ(back.RunTitle(1), CStr(u"Keys: "));
  EXPECT_EQ(back.RunTitle(0), CStr(u"Script 1: "));
  CUDRType cut;
  std::istringstream short_(os.str().substr(0, os.str().size() - 3));
  EXPECT_FALSE(cut.Load(short_));
  // The registry makes the report at its place.
  RegisterParticleReportTypes();
  CPartReportOpt options;
  CVedezeReportList list(options, nullptr);
  EXPECT_TRUE(std::dynamic_pointer_cast<CUDRType>(list.FindReport(CVedezeReportList::kUserDefinedId)));
}

}  // namespace

namespace {

// Writes the seeds of the report-body fuzz target for the user-defined and
// combined reports: the type byte, then the record as the type saves it
// (run by hand, with --gtest_also_run_disabled_tests).
TEST(PartUserReport, DISABLED_WriteFuzzSeeds) {
  RegisterParticleReportTypes();
  const std::string folder = plat::testing::SourceDir() + "/fuzz/corpus/particle_reports/";
  CUDRType udr;
  auto state = udr.GetPartState();
  state->configs[0]->hasScript = 1;
  state->configs[0]->scriptId = state->scripts->Add(CStr(u"keys"), CStr(u"import vqx\n"));
  state->configs[0]->title = CStr(u"Keys");
  std::ostringstream a;
  a.put(16);
  ASSERT_TRUE(udr.Save(a));
  plat::WriteFileAtomic(folder + "user_defined", a.str());
  CPartReportOpt options;
  CVedezeCombinedDesc combined(options, nullptr);
  std::ostringstream b;
  b.put(17);
  ASSERT_TRUE(combined.Save(b));
  plat::WriteFileAtomic(folder + "combined", b.str());
}

}  // namespace
