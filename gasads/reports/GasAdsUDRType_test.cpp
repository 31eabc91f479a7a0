#include "gasads/reports/GasAdsUDRType.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SeqFileSegment.h"
#include "documents/SubsetFile.h"
#include "gasads/reports/BETTestSupport.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/reports/GasAdsPyScript.h"
#include "gasads/GasAdsSample.h"
#include "gasads/ReportOptionsSubset.h"
#include "gasads/ScanData.h"
#include "reports/python/ImportedPoreDataSet.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/python/PyManager.h"
#include "reports/python/ScriptApproval.h"

namespace {

using NGasAds::CUDRType;
using NGasAds::SUDRConfig;

// A BET-like isotherm in the BET range and one point above it.
std::vector<bettest::SPoint> Isotherm(double scale) {
  return {{0.05, 90 * scale}, {0.1, 100 * scale}, {0.15, 108 * scale}, {0.2, 115 * scale}, {0.25, 122 * scale},
          {0.3, 130 * scale}, {0.5, 160 * scale}};
}

struct SFixture {
  bettest::CTestSample sample;
  CUDRType type{static_cast<CCoordSubset*>(nullptr)};
  GADList data;
  std::vector<CStr> errors;
  SFixture() {
    CUserDefReportType::SetErrorDialogHook([this](const CStr& t) { errors.push_back(t); });
    // The scripts come with the data sets' sample file: the user lets them run.
    NScriptApproval::SetHandler([](const std::vector<SScriptApprovalItem>&) { return EScriptApproval::kRunOnce; });
    for (double scale : {1.0, 2.0}) {
      auto gad = sample.MakeData(Isotherm(scale));
      gad->analysisTemperature = 77.35;
      gad->mnemonic = CStr(u"N2");
      data.push_back(gad);
    }
  }
  ~SFixture() {
    CUserDefReportType::SetErrorDialogHook(nullptr);
    NScriptApproval::SetHandler(nullptr);
  }
  SUDRConfig& Slot(int n, const std::string& script, bool overlays = false) {
    auto state = type.GetGasState();
    SUDRConfig& c = *state->configs[static_cast<size_t>(n)];
    c.hasScript = 1;
    c.useAllDataSets = overlays ? 1 : 0;
    c.scriptId = state->scripts->Add(CStr::FromUtf8("script " + std::to_string(n)), CStr::FromUtf8(script));
    return c;
  }
  CStr SummaryValue(unsigned page) {
    SUDREntry e = GetUDROutputEntry(type.GetState()->subReports, page);
    if (!e.summary || e.summary->sections.empty() || e.summary->sections[0].pairs.empty()) return CStr(u"<none>");
    return e.summary->sections[0].pairs[0].second;
  }
};

std::string Bytes(CDataContainer& c) {
  std::ostringstream os;
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

TEST(GasAdsUDRType, NewInstanceAndRecordRoundTrip) {
  CUDRType type{static_cast<CCoordSubset*>(nullptr)};
  auto state = type.GetGasState();
  for (auto& c : state->configs) {
    EXPECT_EQ(c->hasScript, 0);
    EXPECT_EQ(c->title, CStr(IDS_UDR_DEFAULT_SCRIPT));
    EXPECT_EQ(c->range.GetLower(), 0);
    EXPECT_EQ(c->range.GetUpper(), 1.0);
    EXPECT_EQ(c->range.IsRelative(), 1);
  }
  EXPECT_EQ(state->scripts->GetCount(), 0);
  EXPECT_EQ(type.GetTypeId(), 339u);
  EXPECT_EQ(type.GetReportListId(), 124);

  SUDRConfig& c = *state->configs[2];
  c.hasScript = 1;
  c.useAllDataSets = 1;
  c.scriptId = state->scripts->Add(CStr(u"mine"), CStr(u"print('bet')"));
  c.title = CStr(u"Mine");
  c.range.Set(0.05, 0.3, 1);
  c.inInteractiveEdit = true;
  const std::string v2 = Bytes(type);
  EXPECT_EQ(v2[0], '\x02');

  CUDRType back{static_cast<CCoordSubset*>(nullptr)};
  std::istringstream is(v2);
  ASSERT_TRUE(back.Load(is));
  const SUDRConfig& r = *back.GetGasState()->configs[2];
  EXPECT_EQ(r.hasScript, 1);
  EXPECT_EQ(r.useAllDataSets, 1);
  EXPECT_EQ(r.title, CStr(u"Mine"));
  EXPECT_DOUBLE_EQ(r.range.GetUpper(), 0.3);
  EXPECT_FALSE(r.inInteractiveEdit);  // never stored
  EXPECT_EQ(back.GetGasState()->scripts->GetScriptText(r.scriptId), CStr(u"print('bet')"));
  EXPECT_EQ(Bytes(back), v2);

  // Version 1: the old title block first, then the same body.
  std::string v1(1, '\x01');
  std::ostringstream titles;
  CStr(u"Old title").Write(titles);
  CStr(u"Old subtitle").Write(titles);
  v1 += titles.str() + std::string(8, '\0') + v2.substr(1);
  CUDRType old{static_cast<CCoordSubset*>(nullptr)};
  std::istringstream is1(v1);
  ASSERT_TRUE(old.Load(is1));
  EXPECT_EQ(old.GetGasState()->configs[2]->title, CStr(u"Mine"));

  // A record cut short fails.
  CUDRType cut{static_cast<CCoordSubset*>(nullptr)};
  std::istringstream is2(v2.substr(0, v2.size() - 6));
  EXPECT_FALSE(cut.Load(is2));
}

TEST(GasAdsUDRType, DataSetCountsRangeForAllAndRequestedResults) {
  SFixture f;
  f.Slot(0, "x = 'alphabet'");
  f.Slot(1, "r = vqx.report('tplot')\n");
  f.Slot(3, "r = vqx.report('bet'); t = vqx.report('tplot')\n", true);
  struct SCase {
    int slot;
    uint16_t count;
  } cases[] = {{0, 1}, {2, 0}, {3, 2}, {5, 0}};
  for (const SCase& c : cases) EXPECT_EQ(f.type.GetScriptDataSetCount(f.data, c.slot), c.count) << c.slot;

  f.type.ComputeRequiredResults(f.data);
  ASSERT_EQ(f.type.GetRequestedResults().size(), 2u);  // "alphabet" asks for nothing
  EXPECT_EQ(f.type.GetRequestedResults()[0].second, CStr(u"bet"));
  EXPECT_EQ(f.type.GetRequestedResults()[1].second, CStr(u"tplot"));
  EXPECT_GT(f.sample.Bet().GetSurfaceArea(), 0);  // computed for the scripts

  // Being edited: only the marked slot decides.
  f.type.SetBeingEdited(true);
  f.type.GetGasState()->configs[1]->inInteractiveEdit = true;
  f.type.ComputeRequiredResults(f.data);
  ASSERT_EQ(f.type.GetRequestedResults().size(), 1u);
  EXPECT_EQ(f.type.GetRequestedResults()[0].first, 105);
  f.type.SetBeingEdited(false);

  f.type.SetRangeForAll(CPressureRange(10, 300, 0));
  for (auto& c : f.type.GetGasState()->configs) EXPECT_EQ(c->range.GetUpper(), 300);
  EXPECT_EQ(f.type.GetPressureRange().GetUpper(), 1.0);
}

std::string TableText(CReportTableData* t) {
  std::string out;
  if (!t) return out;
  const size_t columns = t->GetColumnCount();
  const size_t rows = columns ? t->GetColumn(0)->GetData()->GetCount() : 0;
  for (size_t r = 0; r < rows; ++r) {
    for (size_t c = 0; c < columns; ++c) out += (c ? " | " : "") + t->GetColumn(c)->GetCellText(r).ToUtf8();
    out += "\n";
  }
  return out;
}

TEST(GasAdsUDRType, OptionsTableListsFiveSlotsAndTheEnabledOnesDetails) {
  CUDRType type{static_cast<CCoordSubset*>(nullptr)};
  CReportPageData fresh{CStr()};
  const std::string none = TableText(dynamic_cast<CReportTableData*>(type.AddReportTable(fresh, true, nullptr)));
  std::string expected;
  for (int i = 1; i <= 5; ++i)
    expected += CStr(IDS_UDR_NUMBERED_SCRIPT).ToUtf8().replace(CStr(IDS_UDR_NUMBERED_SCRIPT).ToUtf8().find("%1%"), 3,
                                                                 std::to_string(i)) +
                " | " + CStr(10349u).ToUtf8() + "\n   |   \n";  // then a blank row
  EXPECT_EQ(none, expected);

  auto state = type.GetGasState();
  SUDRConfig& c = *state->configs[1];
  c.hasScript = 1;
  c.useAllDataSets = 1;
  c.title = CStr(u"Pores");
  c.scriptId = state->scripts->Add(CStr(u"pore script"), CStr(u"x = 1"));
  CReportPageData page{CStr()};
  const std::string one = TableText(dynamic_cast<CReportTableData*>(type.AddReportTable(page, true, nullptr)));
  EXPECT_NE(one.find(" | Pores\n"), std::string::npos) << one;
  EXPECT_NE(one.find(" | pore script\n"), std::string::npos) << one;
  EXPECT_NE(one.find(CStr(1896u).ToUtf8() + " | " + CStr(10348u).ToUtf8()), std::string::npos) << one;
}

TEST(GasAdsUDRScript, PageTitlesFollowTheSlotTitles) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  SFixture f;
  f.Slot(0, "import vqx\nvqx.summary('A').add('s', ['a'], ['1'])\n");
  f.Slot(2, "import vqx\nvqx.summary('B').add('s', ['a'], ['1'])\n").title = CStr(u"Mine");
  ASSERT_TRUE(f.type.DoPlotReport(f.data, 1));
  ASSERT_EQ(f.type.GetSelectedOutputCount(), 2);
  EXPECT_EQ(f.type.GetPageTitle(0).Find(CStr(u"Script 1")), 0) << f.type.GetPageTitle(0);
  EXPECT_EQ(f.type.GetPageTitle(1).Find(CStr(u"Mine : ")), 0) << f.type.GetPageTitle(1);
}

TEST(GasAdsUDRScript, KeysOfParamsWithOneGraphAndOneSummary) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  SFixture f;
  f.Slot(0,
         "import vqx\n"
         "keys = ','.join(vqx._param.keys())\n"
         "print(keys)\n"
         "p, v = vqx._param['Isotherm'][0], vqx._param['Isotherm'][2]\n"
         "vqx.graph('Iso', 'p/p0', 'V').add('sample', p, v)\n"
         "vqx.summary('Keys').add('params', ['keys'], [keys])\n");
  ASSERT_TRUE(f.type.DoPlotReport(f.data, 1));
  EXPECT_TRUE(f.errors.empty()) << (f.errors.empty() ? CStr() : f.errors[0]);
  int graphs = 0, summaries = 0;
  for (int n = 0; n < f.type.GetSelectedOutputCount(); ++n) {
    SUDREntry e = GetUDROutputEntry(f.type.GetState()->subReports, static_cast<unsigned>(n));
    graphs += e.graph ? 1 : 0;
    summaries += e.summary ? 1 : 0;
    if (e.graph) {
      ASSERT_EQ(e.graph->curves.size(), 1u);
      EXPECT_EQ(e.graph->curves[0].points.size(), 7u);
    }
  }
  EXPECT_EQ(graphs, 1);
  EXPECT_EQ(summaries, 1);
  EXPECT_EQ(f.SummaryValue(1).Std(),
            std::u16string(u"DataType,Isotherm,Overlay,ReportData,SampleInfo,ScanData,AdsorptiveData,Import"));
  EXPECT_EQ(f.type.GetPageTitle(0).Left(8), CStr(u"Script 1"));
}

// The whole dictionary of a sample with three points, one excluded by the
// range, and an overlay: every key, its order and its values.
TEST(GasAdsUDRScript, GoldenDumpOfTheDictionary) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  SFixture f;
  f.data.clear();
  for (double scale : {1.0, 2.0}) {
    auto gad = f.sample.MakeData({{0.1, 10 * scale}, {0.2, 20 * scale}, {0.9, 30 * scale}});
    gad->analysisTemperature = 77.5;
    gad->mnemonic = CStr(u"N2");
    gad->crossSectionalArea = 0.25;
    f.data.push_back(gad);
  }
  plat::testing::TempDir dir;
  const std::string out = dir.File("dump.txt");
  SUDRConfig& c = f.Slot(0,
                         "import vqx\n"
                         "open(r'" + out + "', 'w').write(repr(vqx._param))\n",
                         true);
  c.range.Set(0.5, 0.0, 1);  // bounds in either order
  ASSERT_TRUE(f.type.DoPlotReport(f.data, 1));
  ASSERT_TRUE(f.errors.empty()) << f.errors[0];
  std::ifstream in(out);
  const std::string dump((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string info =
      "{'ambient temperature': 298.0, 'analysis temperature': 77.5, 'cold freespace': 0.0, "
      "'cold part of analysis freespace': 0.0, 'density conversion factor': 0.0015468, "
      "'hard sphere diameter': 0.0, 'molecular csa': 0.25, 'sample density': 0.0, 'sample mass': 0.0, "
      "'warm freespace': 0.0, 'warm part of analysis freespace': 0.0, 'analysis gas': 'N2', "
      "'sample description': 'SAMPLE'}";
  const std::string golden =
      "{'DataType': 'Physisorption', "
      "'Isotherm': [[0.1, 0.2], [76.0, 152.0], [10.0, 20.0], [0.0, 0.0], [1.0, 1.0], 2, 0.0, 0.0, 0.0, 'SAMPLE'], "
      "'Overlay': {1: [[0.1, 0.2], [76.0, 152.0], [20.0, 40.0], [0.0, 0.0], [1.0, 1.0], 2, 0.0, 0.0, 0.0, "
      "'SAMPLE']}, "
      "'ReportData': {0: {}, 1: {}}, "
      "'SampleInfo': {0: " + info + ", 1: " + info + "}, "
      "'ScanData': {0: {}, 1: {}}, "
      "'AdsorptiveData': [''], "
      "'Import': {}}";
  EXPECT_EQ(dump, golden);
}

// Data set 0 is the sample; with include overlays every overlay follows
// under its number, without it the script sees the sample only.
TEST(GasAdsUDRScript, OverlaysAreNumberedFromOne) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  for (bool overlays : {true, false}) {
    SFixture f;
    for (double scale : {3.0, 4.0}) f.data.push_back(f.sample.MakeData(Isotherm(scale)));
    f.Slot(0,
           "import vqx\n"
           "p = vqx._param\n"
           "k = lambda d: ','.join(str(i) for i in d)\n"
           "vqx.summary('K').add('s', ['keys'], [k(p['Overlay']) + '/' + k(p['SampleInfo']) + '/' + "
           "k(p['ScanData']) + '/' + k(p['ReportData'])])\n",
           overlays);
    ASSERT_TRUE(f.type.DoPlotReport(f.data, 1));
    ASSERT_TRUE(f.errors.empty()) << f.errors[0];
    EXPECT_EQ(f.SummaryValue(0), CStr(overlays ? u"1,2,3/0,1,2,3/0,1,2,3/0,1,2,3" : u"/0/0/0"));
  }
}

TEST(GasAdsUDRScript, QuotedBetBringsBetValuesPerDataSet) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  SFixture f;
  f.Slot(0,
         "import vqx\n"
         "rd = vqx._param['ReportData']\n"
         "vals = ['%.6f' % rd[i]['bet']['surface area'] for i in sorted(rd)]\n"
         "vqx.summary('BET').add('sets', ['areas'], [';'.join(vals)])\n",
         true);
  ASSERT_TRUE(f.type.DoPlotReport(f.data, 1));
  ASSERT_TRUE(f.errors.empty()) << f.errors[0];
  char expected[128];
  snprintf(expected, sizeof expected, "%.6f;%.6f", f.sample.Bet().GetCalculation(0).GetSurfaceArea(),
           f.sample.Bet().GetCalculation(1).GetSurfaceArea());
  EXPECT_EQ(f.SummaryValue(0), CStr(expected));
  EXPECT_GT(f.sample.Bet().GetCalculation(1).GetSurfaceArea(), f.sample.Bet().GetCalculation(0).GetSurfaceArea());
}

TEST(GasAdsUDRScript, EndlessLoopEndsInTheTimeLimitMessageAndTheNextRunWorks) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  SFixture f;
  f.Slot(0, "while True:\n    pass\n");
  f.Slot(1, "import vqx\nvqx.summary('after').add('s', ['a'], ['1'])\n");
  NPyTesting::SetTimeLimitOverride(1);
  const bool ran = f.type.DoPlotReport(f.data, 1);
  NPyTesting::SetTimeLimitOverride(0);
  EXPECT_TRUE(ran);
  ASSERT_EQ(f.errors.size(), 1u);
  CStr expected(IDS_PY_TIME_LIMIT);
  expected.ReplaceAll(CStr(u"%1%"), CStr(u"1"));
  EXPECT_NE(f.errors[0].Find(expected), -1) << f.errors[0];
  EXPECT_EQ(f.SummaryValue(static_cast<unsigned>(f.type.GetSelectedOutputCount() - 1)), CStr(u"1"));
}

TEST(GasAdsUDRScript, ScriptsFromAFileRunOnlyWhenApproved) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  for (EScriptApproval answer : {EScriptApproval::kDontRun, EScriptApproval::kRunOnce}) {
    SFixture f;
    f.Slot(0, "import vqx\nvqx.summary('S').add('s', ['a'], ['ran'])\n");
    f.type.SetScriptSource(CFileSpec::FromNative("/data/SAMPLE.SMP"));
    int asked = 0;
    NScriptApproval::SetHandler([&](const std::vector<SScriptApprovalItem>&) {
      ++asked;
      return answer;
    });
    f.type.DoPlotReport(f.data, 1);
    NScriptApproval::SetHandler(nullptr);
    EXPECT_EQ(asked, 1);
    if (answer == EScriptApproval::kDontRun) {
      EXPECT_EQ(f.type.GetSelectedOutputCount(), 0);
      EXPECT_EQ(f.type.GetMessages().size(), 1u);
    } else {
      EXPECT_EQ(f.SummaryValue(0), CStr(u"ran"));
    }
  }
}

// A data set whose sample is a real sample document: its collected data
// hold scan records written into the sample file, and its report options
// hold two imported pore data sets.
class CDocumentSample : public bettest::CTestSample {
 public:
  CSampleBase* GetSampleDocument() const override { return document; }
  CSampleBase* document = nullptr;
};

class GasAdsScriptInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
    InstallGasAdsRecords();
    CUserDefReportType::SetErrorDialogHook([this](const CStr& t) { errors.push_back(t); });
    // The dump script comes with the data set's sample file: the user lets it run.
    NScriptApproval::SetHandler([](const std::vector<SScriptApprovalItem>&) { return EScriptApproval::kRunOnce; });
  }
  void TearDown() override {
    NScriptApproval::SetHandler(nullptr);
    CUserDefReportType::SetErrorDialogHook(nullptr);
    document.reset();
    ResetGasAdsRecordFactories();
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  static SScanRecord Record(int n) {
    SScanRecord r;
    r.press = 100.5 + n;
    r.qads = 2.25 * (n + 1);
    r.amb_temp = 295.5;
    r.time = 1700000000000ULL + static_cast<uint64_t>(n);
    r.points = 3u + static_cast<uint32_t>(n);
    r.table_index = static_cast<uint32_t>(n);
    r.last_time = 0xFFFFFFFFFFULL;
    r.active = static_cast<uint16_t>(n == 1 ? 7 : 0);
    r.port_open = 1;
    return r;
  }
  // The sample's file gets a scan segment of `records` records.
  CGasAdsCollectedData* MakeDocument(int records) {
    document.reset(static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(dir.File("scan.SMP")),
                                                                  HRX_EDIT)));
    EXPECT_TRUE(document->IsValid());
    auto* collected = dynamic_cast<CGasAdsCollectedData*>(document->GetCollectedData());
    if (!collected) return nullptr;
    if (records > 0) {
      auto w = collected->GetSubsetFile()->OpenWriteSegment(document.get(), 0);
      const char lead = 1;
      w->Write(&lead, 1);
      uint8_t b[SScanRecord::kStoredSize];
      for (int i = 0; i < records; ++i) {
        Record(i).ToBytes(b);
        w->Write(reinterpret_cast<const char*>(b), sizeof b);
      }
      collected->GetScanData().SetSegmentId(w->GetId());
    }
    source.document = document.get();
    return collected;
  }
  // Runs a script slot over one data set of the sample and returns what
  // the script wrote.
  std::string Run(const std::string& expression) {
    GADList data{source.MakeData({{0.1, 10}, {0.2, 20}})};
    CUDRType type{static_cast<CCoordSubset*>(nullptr)};
    auto state = type.GetGasState();
    SUDRConfig& c = *state->configs[0];
    c.hasScript = 1;
    const std::string out = dir.File("out.txt");
    c.scriptId = state->scripts->Add(CStr(u"dump"), CStr::FromUtf8("import vqx\np = vqx._param\nopen(r'" + out +
                                                                   "', 'w').write(repr(" + expression + "))\n"));
    EXPECT_TRUE(type.DoPlotReport(data, 1));
    std::ifstream in(out);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  plat::testing::TempDir dir;
  std::unique_ptr<CGasAdsSample> document;
  CDocumentSample source;
  std::vector<CStr> errors;
};

TEST_F(GasAdsScriptInput, ScanDataCarriesEveryRecordOfTheSampleInStoredOrder) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  CGasAdsCollectedData* collected = MakeDocument(2);
  ASSERT_NE(collected, nullptr);
  ASSERT_EQ(collected->GetScanRecords().size(), 2u);
  const std::string dump = Run("[list(p['ScanData'][0].keys()), p['ScanData'][0]['press'], "
                               "p['ScanData'][0]['qads'], p['ScanData'][0]['time'], p['ScanData'][0]['points'], "
                               "p['ScanData'][0]['last_time'], p['ScanData'][0]['active'], "
                               "p['ScanData'][0]['port_open'], p['ScanData'][0]['amb_temp']]");
  ASSERT_TRUE(errors.empty()) << errors[0];
  // Values, then integers, then flags, each group in byte order of the keys.
  const std::string keys =
      "['amb_fs', 'amb_temp', 'anl_fs', 'anl_temp', 'last_Po', 'last_press', 'last_qads', 'last_qdose', 'port_press', "
      "'port_temp', 'port_vol', 'press', 'qads', 'qdose', 'temp', 'vol', 'last_time', 'points', 'table_index', "
      "'time', 'active', 'port_open']";
  EXPECT_EQ(dump, "[" + keys +
                      ", [100.5, 101.5], [2.25, 4.5], [1700000000000, 1700000000001], [3, 4], "
                      "[1099511627775, 1099511627775], [False, True], [True, True], [295.5, 295.5]]");
}

TEST_F(GasAdsScriptInput, NoScanRecordsGiveNoScanKeys) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  ASSERT_NE(MakeDocument(0), nullptr);
  EXPECT_EQ(Run("p['ScanData']"), "{0: {}}");
  ASSERT_TRUE(errors.empty()) << errors[0];
}

// Only data of the high-pressure instrument line carry its upper stem volume;
// the ambient temperature is the temperature source's.
TEST_F(GasAdsScriptInput, HighPressureLineCarriesItsUpperStemVolume) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  CGasAdsCollectedData* collected = MakeDocument(0);
  ASSERT_NE(collected, nullptr);
  const std::string key = "p['SampleInfo'][0].get('tarvex upper stem volume')";
  EXPECT_EQ(Run(key), "None");
  collected->SetDriverName(CStr(static_cast<unsigned>(CGasAdsCollectedData::IDS_SPECIAL_INSTRUMENT)));
  ASSERT_TRUE(collected->IsSpecialInstrument());
  collected->GetFreespace().upperStemVolume = DFreespaceVolume(3.25);
  EXPECT_EQ(Run(key), "3.25");
  // That line's data keep their own ambient temperature, which the
  // temperature source gives the script.
  collected->GetPoAndT().SetSpecialInstrument(true);
  collected->GetPoAndT().AmbientTemperature.SetValue(301.5);
  ASSERT_NE(collected->GetPoAndT().GetTemperatureSource(), nullptr);
  EXPECT_EQ(Run("p['SampleInfo'][0]['ambient temperature']"), "301.5");
  ASSERT_TRUE(errors.empty()) << errors[0];
}

TEST_F(GasAdsScriptInput, ImportCarriesTheSamplesImportedPoreDataFromOne) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  ASSERT_NE(MakeDocument(0), nullptr);
  CImportedPoreDataSetList list;
  list.Add(CImportedPoreDataSet(CNumVector<double>({2.0, 4.0, 8.0}), CNumVector<double>({0.1, 0.3}), 0, 0,
                                CStr(u"Ref A")));
  list.Add(CImportedPoreDataSet(CNumVector<double>({3.0, 6.0}), CNumVector<double>({0.5}), 0, 0, CStr(u"Ref B")));
  std::ostringstream os;
  ASSERT_TRUE(list.Save(os));
  auto* options = dynamic_cast<CReportOptionsSubset*>(source.GetReportOptions());
  ASSERT_NE(options, nullptr);
  options->SetImportedPoreDataRecord(os.str(), 2);
  // Values as the distribution gives them: one per boundary, the first 0.
  EXPECT_EQ(Run("p['Import']"),
            "{1: {'Ref A': [[2.0, 4.0, 8.0], [0.0, 0.1, 0.3]]}, 2: {'Ref B': [[3.0, 6.0], [0.0, 0.5]]}}");
  ASSERT_TRUE(errors.empty()) << errors[0];
  // A damaged record gives the script no imported data at all.
  options->SetImportedPoreDataRecord(os.str().substr(0, os.str().size() - 3), 2);
  EXPECT_EQ(Run("p['Import']"), "{}");
}

}  // namespace
