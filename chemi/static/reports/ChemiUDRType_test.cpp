#include "chemi/static/reports/ChemiUDRType.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "chemi/static/reports/testing/ChemiModelTestSupport.h"
#include "core/Meta.h"
#include "gasads/ScanData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTextExport.h"
#include "reports/python/PyManager.h"
#include "reports/python/ScriptApproval.h"
#include "platform/testing/TestSupport.h"

using namespace chemimodeltest;
using NStaticChemi::CPyScript;
using NStaticChemi::CUDRType;
using NStaticChemi::SUDRConfig;

namespace {

inline std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string StrBytes(const CStr& s) {
  std::ostringstream os(std::ios::binary);
  s.Write(os);
  return os.str();
}
// A slot's record as its byte table gives it (version 1).
std::string ConfigBytes(uint32_t enabled, uint16_t overlays, uint32_t script, const CStr& title, double lo, double hi,
                        uint16_t relative = 0) {
  return "\x01" + U32(enabled) + U16(overlays) + U32(script) + StrBytes(title) + RangeBytes(lo, hi, relative);
}
// A script list of one script (version 2: count, next id, id, name, text, enabled).
std::string ScriptsBytes(const CStr& name, const CStr& text) {
  return "\x02" + U32(1) + U32(2) + U32(1) + StrBytes(name) + StrBytes(text) + U32(1);
}
std::string Saved(CDataContainer& c) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

TEST(ChemiUDRRecord, HandMadeVersionsTwoAndOneReadAndVersionTwoIsWrittenAgain) {
  const CStr untitled(static_cast<unsigned>(CUDRType::IDS_DEFAULT_TITLE));
  std::string slots;
  for (int i = 0; i < 5; ++i)
    slots += i == 3 ? ConfigBytes(1, 1, 1, CStr(u"Dispersion"), 5.0, 250.0, 1)
                    : ConfigBytes(0, 0, 0, untitled, 0, 1000.0);
  const std::string body = slots + ScriptsBytes(CStr(u"disp"), CStr(u"import vqx\n"));
  const std::string v2 = "\x02" + body;
  const std::string v1 = "\x01" + LegacyTitles() + body;
  for (const std::string* bytes : {&v2, &v1}) {
    CUDRType t(static_cast<CCoordSubset*>(nullptr));
    std::istringstream is(*bytes);
    ASSERT_TRUE(t.Load(is)) << (bytes == &v1 ? "v1" : "v2");
    const SUDRConfig& c = *t.GetChemiState()->configs[3];
    EXPECT_EQ(c.hasScript, 1);
    EXPECT_EQ(c.useAllDataSets, 1);
    EXPECT_EQ(c.title, CStr(u"Dispersion"));
    EXPECT_EQ(c.range.GetLower(), 5.0);
    EXPECT_EQ(c.range.GetUpper(), 250.0);
    EXPECT_EQ(c.range.IsRelative(), 0) << "a slot's range is absolute";
    EXPECT_EQ(t.GetChemiState()->scripts->GetScriptText(c.scriptId), CStr(u"import vqx\n"));
    EXPECT_EQ(t.GetChemiState()->configs[0]->hasScript, 0);
    // Written back: version 2, no title block, the range made absolute.
    std::string want = v2;
    want.replace(want.find(RangeBytes(5.0, 250.0, 1)), RangeBytes(5.0, 250.0, 1).size(), RangeBytes(5.0, 250.0, 0));
    EXPECT_EQ(Saved(t), want);
  }

  // Cut inside the script list or inside a slot: one failure, the report
  // as new.
  for (size_t cut : {v2.size() - 3, size_t(30)}) {
    CUDRType t(static_cast<CCoordSubset*>(nullptr));
    std::istringstream is(v2.substr(0, cut));
    EXPECT_FALSE(t.Load(is)) << cut;
    for (const auto& c : t.GetChemiState()->configs) {
      EXPECT_EQ(c->hasScript, 0);
      EXPECT_EQ(c->title, untitled);
    }
    EXPECT_EQ(t.GetChemiState()->scripts->GetCount(), 0);
  }
}

TEST(ChemiUDRRecord, ResetIdentityCountsAndTitles) {
  CUDRType t(static_cast<CCoordSubset*>(nullptr));
  EXPECT_EQ(t.GetTypeId(), 519u);
  EXPECT_EQ(t.GetReportListId(), 1008);
  EXPECT_EQ(t.GetClassName(), CStr(u"CChemiUserDefReportType"));
  for (const auto& c : t.GetChemiState()->configs) {
    EXPECT_EQ(c->range.GetLower(), 0);
    EXPECT_EQ(c->range.GetUpper(), 1000.0);
    EXPECT_TRUE(c->range.IsAbsolute());
  }
  auto state = t.GetChemiState();
  state->configs[0]->hasScript = 1;
  state->configs[1]->hasScript = 1;
  state->configs[1]->useAllDataSets = 1;
  state->configs[2]->title = CStr(u"Mine");
  struct SCase {
    bool edited, useAll;
    int slot;
    size_t sets;
    uint16_t want;
  } cases[] = {
      {false, false, 0, 3, 1}, {false, false, 1, 3, 3}, {false, false, 2, 3, 0}, {false, false, 5, 3, 0},
      {false, false, 1, 0, 0}, {true, true, 0, 3, 3},   {true, false, 1, 3, 1},  {true, true, 2, 3, 0},
  };
  for (const SCase& c : cases) {
    t.SetBeingEdited(c.edited);
    t.useAllDataSets = c.useAll;
    EXPECT_EQ(t.GetSlotDataSetCount(c.sets, c.slot), c.want) << c.slot << " edited " << c.edited;
  }
  // A title never changed from the default gets the slot's number.
  EXPECT_EQ(t.RunTitle(0), CStr(u"Script 1 : "));
  EXPECT_EQ(t.RunTitle(2), CStr(u"Mine : "));
}

TEST(ChemiUDRRecord, OptionsTableNamesEverySlotAndTheEnabledOnesDetails) {
  CUDRType t(static_cast<CCoordSubset*>(nullptr));
  auto state = t.GetChemiState();
  SUDRConfig& c = *state->configs[1];
  c.hasScript = 1;
  c.useAllDataSets = 1;
  c.title = CStr(u"Dispersion");
  c.scriptId = state->scripts->Add(CStr(u"disp.py"), CStr(u"x = 1"));
  CReportModel model(CStr(u"m"));
  CReportPageData* page = model.AddPage(CStr(u"p")).get();
  t.AddReportTable(*page, true, nullptr);
  const std::string text = CStr(BuildReportModelText(model)).ToUtf8();
  for (const char* want : {"User-Defined Report", "Script 1", "Script 2", "Script 5", "Script title", "Dispersion",
                           "Script name", "disp.py", "Overlay file"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  EXPECT_EQ(text.find("Overlay file"), text.rfind("Overlay file")) << "only the enabled slot's rows\n" << text;
}

TEST(ChemiUDRRecord, ASlotsRecordDescribesItsMembers) {
  SUDRConfig c;
  c.title = CStr(u"Dispersion");
  const NMeta::SMeta m = NMeta::Walk(c);
  ASSERT_EQ(m.members.size(), 5u);
  const NMeta::SMeta* title = m.Find(CStr(u"Title"));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->value, CStr(u"Dispersion"));
  const NMeta::SMeta* range = m.Find(CStr(u"Pressure range"));
  ASSERT_TRUE(range);
  EXPECT_FALSE(range->members.empty());
}

// Every scan key takes the record's value of its own meaning, one element
// per record in record order.
TEST(ChemiUDRRecord, ScanListsFollowTheRecordsFieldByField) {
  std::vector<SScanRecord> records(2);
  for (size_t i = 0; i < 2; ++i) {
    SScanRecord& r = records[i];
    const double b = 100.0 * static_cast<double>(i + 1);
    r.press = b + 1, r.vol = b + 2, r.temp = b + 3, r.port_press = b + 4, r.port_vol = b + 5, r.port_temp = b + 6;
    r.amb_temp = b + 7, r.anl_temp = b + 8, r.amb_fs = b + 9, r.anl_fs = b + 10, r.qdose = b + 11, r.qads = b + 12;
    r.last_press = b + 13, r.last_qdose = b + 14, r.last_qads = b + 15, r.last_Po = b + 16;
    r.time = 1000 * (i + 1) + 1, r.points = static_cast<uint32_t>(1000 * (i + 1) + 2);
    r.table_index = static_cast<uint32_t>(1000 * (i + 1) + 3), r.last_time = 1000 * (i + 1) + 4;
    r.active = i == 0 ? 1 : 0;
    r.port_open = i == 0 ? 0 : 1;
  }
  CChemStatDataSet set(nullptr);
  CPyScript::SData d(set, CChemStatPressureRange());
  d.TakeScanRecords(records);
  const char* doubles[] = {"press",    "vol",      "temp",   "port_press", "port_vol", "port_temp",
                           "amb_temp", "anl_temp", "amb_fs", "anl_fs",     "qdose",    "qads",
                           "last_press", "last_qdose", "last_qads", "last_Po"};
  ASSERT_EQ(d.scanDoubles.size(), 16u);
  for (size_t k = 0; k < 16; ++k) {
    EXPECT_EQ(d.scanDoubles[k].first, doubles[k]);
    EXPECT_EQ(d.scanDoubles[k].second, (std::vector<double>{101.0 + k, 201.0 + k})) << doubles[k];
  }
  const char* integers[] = {"time", "points", "table_index", "last_time"};
  ASSERT_EQ(d.scanIntegers.size(), 4u);
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(d.scanIntegers[k].first, integers[k]);
    EXPECT_EQ(d.scanIntegers[k].second, (std::vector<uint64_t>{1001 + k, 2001 + k})) << integers[k];
  }
  ASSERT_EQ(d.scanFlags.size(), 2u);
  EXPECT_EQ(d.scanFlags[0].first, "active");
  EXPECT_EQ(d.scanFlags[0].second, (std::vector<bool>{true, false}));
  EXPECT_EQ(d.scanFlags[1].first, "port_open");
  EXPECT_EQ(d.scanFlags[1].second, (std::vector<bool>{false, true}));
}

// Runs of real scripts over samples of the family's own records.
class ChemiUDRRun : public ChemiModelTest {
 protected:
  void SetUp() override {
    ChemiModelTest::SetUp();
    CUserDefReportType::SetErrorDialogHook([this](const CStr& t) { errors.push_back(t); });
    // The scripts come with the samples' files: asked about, run once.
    NScriptApproval::SetHandler([](const std::vector<SScriptApprovalItem>&) { return EScriptApproval::kRunOnce; });
  }
  void TearDown() override {
    CUserDefReportType::SetErrorDialogHook(nullptr);
    NScriptApproval::SetHandler(nullptr);
    ChemiModelTest::TearDown();
  }
  // A sample with stored points: 1 g, no free space, 308.15 K.
  statchemreporttest::CReportSample& AddSample(const Points& first, const Points& repeat) {
    const std::string name = "s" + std::to_string(samples.size()) + ".SMP";
    auto s = std::make_unique<statchemreporttest::CReportSample>(CFileSpec::FromNative(dir.File(name)), HRX_EDIT);
    s->SetPoints(first, repeat);
    s->data->SetAnalysisTemperature(35);
    samples.push_back(std::move(s));
    return *samples.back();
  }
  std::vector<CChemStatDataSet*> DataSets() {
    sets.clear();
    for (auto& s : samples) {
      int status = 0;
      sets.push_back(BuildChemStatDataSet(*s, status));
      EXPECT_LT(status, CChemStatDataSet::kUnusable);
    }
    std::vector<CChemStatDataSet*> out;
    for (auto& s : sets) out.push_back(s.get());
    return out;
  }
  SUDRConfig& Slot(int n, const std::string& script, bool overlays = false) {
    auto state = type.GetChemiState();
    SUDRConfig& c = *state->configs[static_cast<size_t>(n)];
    c.hasScript = 1;
    c.useAllDataSets = overlays ? 1 : 0;
    c.scriptId = state->scripts->Add(CStr::FromUtf8("script " + std::to_string(n)), CStr::FromUtf8(script));
    return c;
  }
  std::string Dumped(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::string Errors() const {
    std::string s;
    for (const CStr& e : errors) s += e.ToUtf8() + "\n";
    return s;
  }

  std::vector<std::unique_ptr<statchemreporttest::CReportSample>> samples;
  std::vector<std::unique_ptr<CChemStatDataSet>> sets;
  CUDRType type{static_cast<CCoordSubset*>(nullptr)};
  std::vector<CStr> errors;
};

// The whole dictionary of a sample with two overlays: with the slot's
// overlays flag every data set under its number, without it the sample
// alone and an empty "Overlay". The point at 40 mmHg is left out of this
// report in the sample's first analysis, and the slot's range ends at 100
// mmHg: neither shows in any list.
TEST_F(ChemiUDRRun, GoldenDumpWithAndWithoutOverlays) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  statchemreporttest::CReportSample& main = AddSample({{10, 1}, {20, 1.5}, {40, 2}, {80, 2.5}, {400, 3}},
                                                      {{10, 0.5}, {20, 0.75}, {80, 1}});
  Metal& pt = main.info->GetMetalTable().At(0);
  pt.percentOfSample = DPercentOfSample(0.5);
  main.info->GetMetalTable().At(1).percentOfSample = DPercentOfSample(0);
  AddSample({{10, 2}}, {});
  AddSample({{20, 4}}, {});
  const int bit = main.data->GetFirstTable().GetReportList().IndexOfId(CUDRType::kListId);
  ASSERT_GE(bit, 0) << "the report is in the family's list";
  main.data->GetFirstTable().GetRow(2).SetFlag(static_cast<uint32_t>(bit), true);

  // The adsorptive's text carries the time it was saved: the script keeps
  // its name and molecular weight.
  const std::string out = dir.File("dump.txt");
  SUDRConfig& c = Slot(0,
                       "import vqx, json\n"
                       "p = dict(vqx._param)\n"
                       "a = json.loads(p['AdsorptiveData'][0])\n"
                       "p['AdsorptiveData'] = [a['name'], a['molecular weight']]\n"
                       "open(r'" + out + "', 'w').write(repr(p))\n",
                       true);
  c.range.Set(100, 0, 0);  // bounds in either order
  const std::vector<CChemStatDataSet*> data = DataSets();

  ASSERT_TRUE(type.InitReport(data)) << Errors();
  ASSERT_TRUE(errors.empty()) << Errors();
  const std::string with = Dumped(out);
  c.useAllDataSets = 0;
  ASSERT_TRUE(type.InitReport(data)) << Errors();
  ASSERT_TRUE(errors.empty()) << Errors();
  const std::string without = Dumped(out);

  const std::string info =
      "{'analysis temperature': 308.1499938964844, 'ambient freespace': 0.0, 'analysis freespace': 0.0, "
      "'sample mass': 1.0, 'sample density': 1.0, 'molecular weight': 2.016, 'molecular csa': 0.141, "
      "'hard sphere diameter': 2.89, 'density conversion factor': 0.0, 'analysis gas': 'Hydrogen', "
      "'sample description': '$'}";
  const std::string scan =
      "{'press': [], 'vol': [], 'temp': [], 'port_press': [], 'port_vol': [], 'port_temp': [], 'amb_temp': [], "
      "'anl_temp': [], 'amb_fs': [], 'anl_fs': [], 'qdose': [], 'qads': [], 'last_press': [], 'last_qdose': [], "
      "'last_qads': [], 'last_Po': [], 'time': [], 'points': [], 'table_index': [], 'last_time': [], 'active': [], "
      "'port_open': []}";
  // 40 mmHg left out (its difference too), 400 mmHg outside the range; the
  // difference at 40 would be 2 - 5/6 from the repeat's line.
  const std::string isotherm =
      "[[10.0, 20.0, 80.0], [1.0, 1.5, 2.5], [0.0, 0.0, 0.0], [10.0, 20.0, 80.0], [0.5, 0.75, 1.0], "
      "[0.0, 0.0, 0.0], [0.5, 0.75, 1.5]]";
  const std::string metals =
      "{'Chromium': {'atomic weight': 51.996, 'cross sectional area': 0.0635, 'percent of sample mass': 0.5, "
      "'percent reduced': 100.0, 'metal atoms': 1, 'oxygen atoms': 0, 'density': 7.19, "
      "'stoichiometry Hydrogen': 2.0, 'stoichiometry Oxygen': 2.0, 'stoichiometry Carbon monoxide': 1.0}}";
  const std::string head = "{'DataType': 'Chemisorption', 'Isotherm': " + isotherm +
                           ", 'AdsorptiveData': ['Hydrogen', 2.016], ";
  EXPECT_EQ(with, head +
                      "'Overlay': {1: [[10.0], [2.0], [0.0], [], [], [], []], 2: [[20.0], [4.0], [0.0], [], [], [], "
                      "[]]}, 'SampleInfo': {0: " + info + ", 1: " + info + ", 2: " + info + "}, 'Metals': {0: " +
                      metals + ", 1: {}, 2: {}}, 'ScanData': {0: " + scan + ", 1: " + scan + ", 2: " + scan + "}}");
  EXPECT_EQ(without, head + "'Overlay': {}, 'SampleInfo': {0: " + info + "}, 'Metals': {0: " + metals +
                         "}, 'ScanData': {0: " + scan + "}}");

  // The per-row values are the first analysis table's own (its first
  // temperature of each point).
  for (uint16_t i = 0; i < 5; ++i) main.data->GetFirstTable().SetFirstTemperature(i, 300.5 + i);
  const std::vector<CChemStatDataSet*> again = DataSets();
  ASSERT_TRUE(type.InitReport(again)) << Errors();
  const std::string rows = Dumped(out);
  EXPECT_NE(rows.find("[300.5, 301.5, 303.5]"), std::string::npos) << rows;
}

// A graph, a table and a summary come back as the report's pages, titled
// after the slot; an enabled slot without data sets runs with none.
TEST_F(ChemiUDRRun, ReturnedGraphTableAndSummaryBecomePages) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  AddSample({{10, 1}, {20, 1.5}, {40, 2}}, {});
  Slot(1,
       "import vqx\n"
       "iso = vqx._param['Isotherm']\n"
       "vqx.graph('Uptake curve', 'Pressure', 'Uptake').add('first', iso[0], iso[1])\n"
       "vqx.table('Point table').addtable('Points')\n"
       "vqx.table.addcolumn('Pressure', iso[0])\n"
       "vqx.table.addcolumn('Uptake', iso[1])\n"
       "vqx.summary('Counts').add('n', ['points'], [str(len(iso[0]))])\n")
      .title = CStr(u"Uptake");
  ASSERT_TRUE(type.InitReport(DataSets())) << Errors();
  ASSERT_TRUE(errors.empty()) << Errors();
  ASSERT_EQ(type.GetOutputCount(), 3);
  CReportModel model(CStr(u"m"));
  std::string titles;
  for (uint16_t j = 0; j < type.GetOutputCount(); ++j) {
    titles += type.GetPageTitle(j).ToUtf8() + "\n";
    CReportPageData* page = model.AddPage(type.GetPageTitle(j)).get();
    EXPECT_EQ(type.GetPageTitle(j).Find(CStr(u"Uptake : ")), 0) << type.GetPageTitle(j);
    type.BuildPage(j, *samples[0], *page, nullptr, nullptr);
  }
  const std::string text = CStr(BuildReportModelText(model)).ToUtf8();
  for (const char* want : {"Uptake : Uptake curve", "Uptake : Point table", "Uptake : Counts"})
    EXPECT_NE(titles.find(want), std::string::npos) << want << "\n" << titles;
  for (const char* want : {"Pressure", "Uptake", "40.0", "1.5", "points"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  int graphs = 0;
  for (int n = 0; n < type.GetOutputCount(); ++n) {
    const SUDREntry e = GetUDROutputEntry(type.GetState()->subReports, static_cast<unsigned>(n));
    if (!e.graph) continue;
    ++graphs;
    ASSERT_EQ(e.graph->curves.size(), 1u);
    EXPECT_EQ(e.graph->curves[0].points.size(), 3u);
  }
  EXPECT_EQ(graphs, 1);

  // No data sets: the script runs and sees no isotherm.
  type.GetChemiState()->scripts->Update(type.GetChemiState()->configs[1]->scriptId, CStr(u"s"),
                                        CStr(u"import vqx\nvqx.summary('K').add('s', ['k'], ["
                                             u"str('Isotherm' in vqx._param)])\n"));
  ASSERT_TRUE(type.InitReport({})) << Errors();
  const SUDREntry e = GetUDROutputEntry(type.GetState()->subReports, 0);
  ASSERT_TRUE(e.summary && !e.summary->sections.empty() && !e.summary->sections[0].pairs.empty());
  EXPECT_EQ(e.summary->sections[0].pairs[0].second, CStr(u"False"));
}

TEST_F(ChemiUDRRun, EndlessLoopEndsInTheTimeLimitMessageAndTheNextSlotRuns) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  AddSample({{10, 1}, {20, 1.5}}, {});
  Slot(0, "while True:\n    pass\n");
  Slot(1, "import vqx\nvqx.summary('after').add('s', ['a'], ['1'])\n");
  NPyTesting::SetTimeLimitOverride(1);
  const bool ran = type.InitReport(DataSets());
  NPyTesting::SetTimeLimitOverride(0);
  EXPECT_TRUE(ran);
  ASSERT_EQ(errors.size(), 1u);
  CStr expected(IDS_PY_TIME_LIMIT);
  expected.ReplaceAll(CStr(u"%1%"), CStr(u"1"));
  EXPECT_NE(errors[0].Find(expected), -1) << errors[0];
  const SUDREntry last = GetUDROutputEntry(type.GetState()->subReports, type.GetOutputCount() - 1u);
  ASSERT_TRUE(last.summary && !last.summary->sections.empty() && !last.summary->sections[0].pairs.empty());
  EXPECT_EQ(last.summary->sections[0].pairs[0].second, CStr(u"1")) << "the slot after the endless one ran";
}

// Without the interpreter the run says so and the page is the report's
// messages table. In a child process: the interpreter starts once.
TEST_F(ChemiUDRRun, WithoutTheInterpreterThePageIsTheMessagesTable) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  AddSample({{10, 1}, {20, 1.5}}, {});
  plat::testing::ChildTempFolder childTemp;  // what the child leaves goes with it
  EXPECT_EXIT(
      {
        CPyManager::ResetForTests();
        CPyManager::SetPythonHome(CFileSpec::FromNative(dir.File("no-python")));
        Slot(0, "import vqx\nvqx.summary('A').add('s', ['a'], ['1'])\n");
        const bool ran = type.InitReport(DataSets());
        CReportModel model(CStr(u"m"));
        CReportPageData* page = model.AddPage(CStr(u"p")).get();
        CReportDataItemBase* item = type.BuildPage(0, *samples[0], *page, nullptr, nullptr);
        const std::string text = CStr(BuildReportModelText(model)).ToUtf8();
        const bool ok = !ran && type.GetMessages().size() == 1 && type.GetMessages()[0] == CStr(IDS_PY_UNAVAILABLE) &&
                        item && text.find(CStr(IDS_PY_UNAVAILABLE).ToUtf8()) != std::string::npos;
        fprintf(stderr, ok ? "placeholder as expected\n" : "unexpected: %s\n", text.c_str());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "placeholder as expected");
}

}  // namespace
