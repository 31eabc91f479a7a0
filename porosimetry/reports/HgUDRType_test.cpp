// The porosimetry user-defined report: its slot and entry records, its
// titles and options table, and scripts run through the sample's report
// run: the parameters they receive (against a golden dump), their pages,
// the time limit and an interpreter that does not start.
#include "porosimetry/reports/HgUDRType.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/FileSystem.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilMaterialProp.h"
#include "porosimetry/reports/HgReportRun.h"
#include "porosimetry/reports/testing/PoroSampleFixture.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"
#include "reports/python/PyManager.h"
#include "reports/python/ScriptApproval.h"
#include "tests/RecordBytes.h"
#include "platform/testing/TestSupport.h"

using zadtest::CRecordBytes;

namespace {

std::string SlotBody(int32_t enabled, int32_t id, const std::u16string& title) {
  return CRecordBytes().U32(static_cast<uint32_t>(enabled)).U16(0).U32(static_cast<uint32_t>(id)).Str(title).Get();
}

}  // namespace

TEST(HgUDRRecord, SlotsOfBothVersionsAndTheEntryBody) {
  NHgPoro::SUDRConfig v1;
  std::istringstream one(CRecordBytes().U8(1).Raw(SlotBody(1, 4, u"Moments")).Get());
  ASSERT_TRUE(v1.Load(one));
  EXPECT_EQ(1, v1.hasScript);
  EXPECT_EQ(4, v1.scriptId);
  EXPECT_EQ(CStr(u"Moments"), v1.title);
  EXPECT_EQ(NHgPoro::JaxtilPressureFmt().minimum, v1.low.GetValue()) << "a version-1 slot keeps the full range";
  EXPECT_EQ(NHgPoro::JaxtilPressureFmt().maximum, v1.high.GetValue());

  const std::string v2bytes = CRecordBytes().U8(2).Raw(SlotBody(1, 4, u"Moments")).F64(20).F64(3000).Get();
  NHgPoro::SUDRConfig v2;
  std::istringstream two(v2bytes);
  ASSERT_TRUE(v2.Load(two));
  EXPECT_EQ(20, v2.low.GetValue());
  EXPECT_EQ(3000, v2.high.GetValue());
  std::ostringstream back;
  ASSERT_TRUE(v2.Save(back));
  EXPECT_EQ(v2bytes, back.str());

  // The entry: selected word, five slots, the script list.
  CUDRScripts scripts;
  scripts.Add(CStr(u"moments"), CStr(u"import vqx\n"));
  std::ostringstream list;
  ASSERT_TRUE(scripts.Save(list));
  CRecordBytes entry;
  entry.U8(1).U16(1).Raw(v2bytes);
  for (int i = 0; i < 4; ++i) entry.U8(1).Raw(SlotBody(0, 0, u"User script"));
  entry.Raw(list.str());
  NHgPoro::CUDRType type;
  std::istringstream is(entry.Get());
  ASSERT_TRUE(type.Load(is));
  EXPECT_TRUE(type.IsSelected());
  EXPECT_EQ(3000, type.GetHgState()->configs[0]->high.GetValue());
  EXPECT_EQ(CStr(u"moments"), type.GetState()->scripts->GetScriptName(1));
  std::ostringstream os;
  ASSERT_TRUE(type.Save(os));
  NHgPoro::CUDRType again;
  std::istringstream reread(os.str());
  ASSERT_TRUE(again.Load(reread));
  std::ostringstream os2;
  ASSERT_TRUE(again.Save(os2));
  EXPECT_EQ(os.str(), os2.str());
  // Slots after the first are written as version 2 with the full range.
  EXPECT_EQ(entry.Get().size() + 4 * 16, os.str().size());
  std::istringstream cut(entry.Get().substr(0, 40));
  EXPECT_FALSE(again.Load(cut));
  EXPECT_FALSE(again.IsSelected());
  EXPECT_EQ(0, again.GetState()->scripts->GetCount()) << "a failed read resets";
}

// The report's own range is the open slot's; with no slot open it is the
// whole range, and setting it leaves every slot as it was.
TEST(HgUDRType, ThePressureRangeIsTheOpenSlots) {
  NHgPoro::CUDRType type;
  auto state = type.GetHgState();
  state->configs[1]->low = DJaxtilPressure(20);
  state->configs[1]->high = DJaxtilPressure(200);
  state->configs[2]->low = DJaxtilPressure(30);
  state->configs[2]->high = DJaxtilPressure(300);
  CJaxtilReport& base = type;
  auto r = base.GetPressureRange();
  EXPECT_EQ(NHgPoro::JaxtilPressureFmt().minimum, r.first.GetValue());
  EXPECT_EQ(NHgPoro::JaxtilPressureFmt().maximum, r.second.GetValue());
  base.SetPressureRange(DJaxtilPressure(1), DJaxtilPressure(2));
  for (int i = 0; i < 5; ++i) {
    const double low = state->configs[static_cast<size_t>(i)]->low.GetValue();
    EXPECT_TRUE(low == 20 || low == 30 || low == NHgPoro::JaxtilPressureFmt().minimum) << i << " " << low;
  }
  EXPECT_EQ(NHgPoro::JaxtilPressureFmt().minimum, base.GetPressureRange().first.GetValue());
  state->configs[2]->inInteractiveEdit = true;
  r = base.GetPressureRange();
  EXPECT_EQ(30, r.first.GetValue());
  EXPECT_EQ(300, r.second.GetValue());
  base.SetPressureRange(DJaxtilPressure(40), DJaxtilPressure(4000));
  EXPECT_EQ(40, state->configs[2]->low.GetValue());
  EXPECT_EQ(4000, state->configs[2]->high.GetValue());
  EXPECT_EQ(20, state->configs[1]->low.GetValue()) << "only the open slot takes it";
  state->configs[2]->inInteractiveEdit = false;
  EXPECT_EQ(NHgPoro::JaxtilPressureFmt().maximum, base.GetPressureRange().second.GetValue());
  EXPECT_EQ(4000, state->configs[2]->high.GetValue()) << "closing keeps the slot's range";
}

TEST(HgUDRType, TitlesAndOptionsTable) {
  NHgPoro::CUDRType type;
  EXPECT_EQ(CStr(u"Script 3 :"), type.RunTitle(2));
  type.GetHgState()->configs[1]->title = CStr(u"Moments");
  EXPECT_EQ(CStr(u"Moments :"), type.RunTitle(1));
  type.GetHgState()->configs[1]->hasScript = 1;
  type.GetHgState()->configs[3]->hasScript = 1;
  CReportModel model(CStr(u"r"));
  auto page = model.AddPage(CStr(u"options"));
  auto* item = dynamic_cast<CReportTableData*>(type.AddOptionsTable(true, *page, nullptr));
  ASSERT_NE(nullptr, item);
  ASSERT_EQ(2u, item->GetColumnCount());
  // Five slot rows and a title row per enabled slot.
  EXPECT_EQ(7u, item->GetColumn(0)->GetData()->GetCount());
  EXPECT_EQ(0u, type.GetDataSetCount());
  EXPECT_EQ(5u, type.GetInteractiveCount());
}

namespace {

// Writes every value of the five dictionaries as "path = value" pairs of a
// summary; floats to six significant digits.
const char* kEchoScript = R"PY(
import math
import vqx
p = vqx._param
mine = ['Intrusion', 'SampleInfo', 'ReportData', 'MaterialProperties', 'MercuryProperties']
names, values = ['order'], [','.join(k for k in p.keys() if k in mine)]
def fmt(v):
    if isinstance(v, bool):
        return str(v)
    if isinstance(v, float):
        return 'nan' if math.isnan(v) else '%.6g' % v
    if isinstance(v, int):
        return 'int %d' % v
    if isinstance(v, list):
        return '[' + ', '.join(fmt(x) for x in v) + ']'
    return repr(v)
def walk(prefix, d):
    for k, v in d.items():
        if isinstance(v, dict):
            walk(prefix + '/' + str(k), v)
        else:
            names.append(prefix + '/' + str(k))
            values.append(fmt(v))
for top in mine:
    walk(top, p[top])
vqx.summary('Parameters').add('all', names, values)
)PY";

class HgUDRRun : public zadtest::PoroSampleFixture {
 protected:
  void SetUp() override {
    InstallHgPoroReportRun();
    PoroSampleFixture::SetUp();
    CUserDefReportType::SetErrorDialogHook([this](const CStr& t) { errors.push_back(t); });
    // Scripts kept in a sample file run once approved: these are.
    NScriptApproval::SetHandler([](const std::vector<SScriptApprovalItem>&) { return EScriptApproval::kRunOnce; });
    list = dynamic_cast<CHgReportList*>(sample->GetReportOptions()->GetReportList());
    ASSERT_NE(nullptr, list);
    type = dynamic_cast<NHgPoro::CUDRType*>(list->GetReport(NHgReportList::kUserDefined));
    ASSERT_NE(nullptr, type);
    type->SetEnabled(1);
  }
  void TearDown() override {
    CUserDefReportType::SetErrorDialogHook(nullptr);
    NScriptApproval::SetHandler(nullptr);
    PoroSampleFixture::TearDown();
  }
  void Slot(int n, const std::string& script) {
    auto state = type->GetHgState();
    NHgPoro::SUDRConfig& c = *state->configs[static_cast<size_t>(n)];
    c.hasScript = 1;
    c.scriptId = state->scripts->Add(CStr::FromUtf8("script " + std::to_string(n)), CStr::FromUtf8(script));
  }
  std::unique_ptr<CReportModel> Run() {
    auto model = std::make_unique<CReportModel>(CStr(u"r"));
    RunHgPoroReports(*sample, *model);
    return model;
  }
  std::vector<CStr> errors;
  CHgReportList* list = nullptr;
  NHgPoro::CUDRType* type = nullptr;
};

}  // namespace

TEST_F(HgUDRRun, AScriptEchoingItsParametersMatchesTheGoldenDump) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  sample->GetJaxtilSampleInfo()->SetDescription(CStr(u"Alumina pellets"));
  sample->GetJaxtilSampleInfo()->GetMass().SetSampleMass(0.8);
  CJaxtilMaterialProp& m = *sample->GetJaxtilSampleInfo()->MaterialProp;
  m.Description = CStr(u"Alumina");
  m.HasDensities = false;
  m.BulkDensity.SetValue(1.1);
  m.BetSurfaceArea.SetValue(180);
  SetRuns({{{10, 0.0}, {100, 0.05}, {1000, 0.2}, {10000, 0.3}}, {{5000, 0.29}, {50, 0.2}}});
  Slot(0, kEchoScript);
  auto model = Run();
  ASSERT_TRUE(errors.empty()) << errors[0];
  auto summary = type->GetState()->subReports[0]->GetSummary(0);
  ASSERT_NE(nullptr, summary);
  std::string dump;
  for (const auto& section : summary->sections)
    for (const auto& pair : section.pairs) dump += pair.first.ToUtf8() + " = " + pair.second.ToUtf8() + "\n";
  const std::string golden = plat::JoinPath(plat::testing::SourceDir(), "tests/data/hgporo_udr_params.txt");
  std::ifstream f(golden);
  std::stringstream expected;
  expected << f.rdbuf();
  if (std::getenv("ZAD_WRITE_GOLDEN")) std::ofstream(golden) << dump;
  EXPECT_EQ(expected.str(), dump);
}

TEST_F(HgUDRRun, AGraphAndATableReturnedAreTheReportsPages) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  SetRuns({{{10, 0.0}, {100, 0.05}, {1000, 0.2}, {10000, 0.3}}});
  Slot(1,
       "import vqx\n"
       "p, v = vqx.intrusion('pressure')\n"
       "vqx.graph('Intrusion by script', 'Pressure', 'Volume').add('run 1', list(p), list(v))\n"
       "vqx.table('Points by script').addtable('points').addcolumn('p', list(p))\n");
  auto model = Run();
  ASSERT_TRUE(errors.empty()) << errors[0];
  ASSERT_EQ(2u, type->GetDataSetCount());
  std::vector<const CReportPageData*> pages;
  for (auto it = model->GetPagesBegin(); it != model->GetPagesEnd(); ++it)
    if (auto* p = dynamic_cast<const CReportPageData*>(it->get())) pages.push_back(p);
  ASSERT_EQ(2u, pages.size()) << "only the user-defined report is selected";
  EXPECT_NE(-1, pages[0]->GetTitle().Find(CStr(u"Intrusion by script")));
  EXPECT_NE(-1, pages[1]->GetTitle().Find(CStr(u"Points by script")));
  bool graph = false, table = false;
  for (size_t i = 0; i < pages[0]->GetItemCount(); ++i) graph = graph || dynamic_cast<CReportGraphData*>(pages[0]->GetItem(i));
  for (size_t i = 0; i < pages[1]->GetItemCount(); ++i) table = table || dynamic_cast<CReportTableData*>(pages[1]->GetItem(i));
  EXPECT_TRUE(graph);
  EXPECT_TRUE(table);
}

TEST_F(HgUDRRun, AnEditorsSlotRunsAloneOverItsOwnRange) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  SetRuns({{{10, 0.0}, {100, 0.05}, {1000, 0.2}, {10000, 0.3}}});
  const char* count =
      "import vqx\n"
      "vqx.summary('n').add('s', ['points'], [str(len(vqx._param['Intrusion'][0]['pressure']))])\n";
  Slot(0, count);
  Slot(1, count);
  Run();
  ASSERT_TRUE(errors.empty()) << errors[0];
  auto state = type->GetHgState();
  // Slot 1 open in an editor over 50 to 500 psia; slot 0 would fail now.
  state->scripts->Update(state->configs[0]->scriptId, CStr(u"script 0"), CStr(u"raise Exception('ran')\n"));
  state->configs[1]->inInteractiveEdit = true;
  state->configs[1]->low = DJaxtilPressure(50);
  state->configs[1]->high = DJaxtilPressure(500);
  ASSERT_TRUE(type->InitReport(*sample, true));
  EXPECT_TRUE(errors.empty()) << errors[0];
  auto value = [&](int slot) {
    auto summary = state->subReports[static_cast<size_t>(slot)]->GetSummary(0);
    return summary && !summary->sections.empty() && !summary->sections[0].pairs.empty()
               ? summary->sections[0].pairs[0].second.ToUtf8()
               : std::string();
  };
  EXPECT_EQ("4", value(0)) << "slot 0 kept its outputs";
  // Slot 1 ran again on its range: the point at 100 psia and the two
  // interpolated ends.
  EXPECT_EQ("3", value(1));
}

TEST_F(HgUDRRun, AnEndlessLoopEndsInTheTimeLimitMessage) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  SetRuns({{{10, 0.0}, {100, 0.05}, {1000, 0.2}, {10000, 0.3}}});
  Slot(0, "while True:\n    pass\n");
  NPyTesting::SetTimeLimitOverride(1);
  Run();
  NPyTesting::SetTimeLimitOverride(0);
  ASSERT_EQ(1u, errors.size());
  CStr expected(IDS_PY_TIME_LIMIT);
  expected.ReplaceAll(CStr(u"%1%"), CStr(u"1"));
  EXPECT_NE(-1, errors[0].Find(expected)) << errors[0];
}

// In a child process, since the interpreter starts once per process.
class HgUDRRunDeathTest : public HgUDRRun {};

TEST_F(HgUDRRunDeathTest, WithoutTheInterpreterThePageSaysSo) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  plat::testing::TempDir home;
  SetRuns({{{10, 0.0}, {100, 0.05}, {1000, 0.2}, {10000, 0.3}}});
  Slot(0, "import vqx\n");
  plat::testing::ChildTempFolder childTemp;  // what the child leaves goes with it
  EXPECT_EXIT(
      {
        CPyManager::ResetForTests();
        CPyManager::SetPythonHome(CFileSpec::FromNative(home.Path()));
        auto model = Run();
        // The failed run gives one page, whose item is the messages table.
        const CReportPageData* page = nullptr;
        for (auto it = model->GetPagesBegin(); it != model->GetPagesEnd(); ++it)
          if (auto* p = dynamic_cast<const CReportPageData*>(it->get())) page = p;
        bool table = false;
        for (size_t i = 0; page && i < page->GetItemCount(); ++i)
          table = table || dynamic_cast<CReportTableData*>(page->GetItem(i));
        const bool ok = model->GetPageCount() == 1 && table && !type->GetMessages().empty() &&
                        type->GetMessages()[0] == CStr(IDS_PY_UNAVAILABLE);
        fprintf(stderr, ok ? "placeholder as expected\n" : "unexpected\n");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "placeholder as expected");
}
