#include "porosimetry/reports/HgReportRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "documents/DocText.h"
#include "documents/ScriptParameters.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/MercuryProperties.h"
#include "porosimetry/reports/HgReportList.h"
#include "porosimetry/reports/MaterialCompressibility.h"
#include "porosimetry/reports/PorosimetryGraph.h"
#include "porosimetry/reports/testing/PoroSampleFixture.h"
#include "reports/framework/ReportDateTime.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

using HgReportRun = zadtest::PoroSampleFixture;

namespace {

std::vector<std::string> HgTexts(const CReportTableData* t) {
  std::vector<std::string> out;
  if (!t) return out;
  for (size_t c = 0; c < t->GetColumnCount(); ++c)
    for (const CFormattedText& x : t->GetColumn(c)->GetData()->GetTexts()) out.push_back(x.GetText().ToUtf8());
  return out;
}

bool HgHas(const std::vector<std::string>& texts, const std::string& want) {
  return std::find(texts.begin(), texts.end(), want) != texts.end();
}

}  // namespace

// The header's rows are the user texts 1 to 4 as the sample names them (the
// identifier first, no empty row before it); the user parameters shown on
// the sample's page (flag 0) follow them with their values.
TEST_F(HgReportRun, HeaderShowsTheUserTextsFromTheFirstAndTheShownUserParameters) {
  SetRuns({{{100, 0.1}, {400, 0.2}}});
  CJaxtilSampleInfo& info = *sample->GetJaxtilSampleInfo();
  info.SetUserText(1, CStr(u"Alumina A"));
  info.SetUserText(3, CStr(u"Lot 77"));
  info.SetUserTextOption(3, 0);
  info.SetUserTextOption(2, 1);
  info.SetUserText(2, CStr(u"not shown"));
  info.UserParameters[0].Name = CStr(u"Humidity");
  info.UserParameters[0].Value = 45.5;
  info.UserParameters[0].DisplayFlag = 0;
  info.UserParameters[1].Name = CStr(u"Hidden");
  info.UserParameters[1].DisplayFlag = 1;
  CJaxtilPreparedData data(sample.get(), nullptr);
  CHgReportHeader h;
  h.Fill(*sample, data, 0.1, 61000);
  CReportHeaderData header;
  h.WriteTo(header, false);
  const std::vector<std::string> rows = HgTexts(header.GetLabelTable());
  ASSERT_FALSE(rows.empty());
  // Column by column: the first row's label is user text 1's.
  EXPECT_EQ(rows.front(), info.GetUserTextLabel(1).ToUtf8());
  EXPECT_TRUE(HgHas(rows, "Alumina A"));
  EXPECT_TRUE(HgHas(rows, "Lot 77"));
  EXPECT_FALSE(HgHas(rows, "not shown"));
  EXPECT_TRUE(HgHas(rows, "Humidity"));
  EXPECT_TRUE(HgHas(rows, "45.500"));
  EXPECT_FALSE(HgHas(rows, "Hidden"));
}

TEST_F(HgReportRun, HeaderAnalyzersPortsAndEndTimesByStatus) {
  SetRuns({{{100, 0.1}, {400, 0.2}}});
  CJaxtilCollectedData& c = *sample->GetJaxtilCollectedData();
  c.LowPressureEnd = CReportDateTime::Now();
  c.HighPressureEnd = CReportDateTime::Now();
  struct SCase {
    SampleStatus status;
    const char16_t *low, *high;
    uint16_t lowPort, highPort;
    const char *analyzer, *port;
    bool lowEnd, highEnd;
  };
  const std::string both = FormatStringId(CHgReportHeader::IDS_PORT, {int64_t{1}}).ToUtf8() + "/2";
  const std::string highOnly = FormatStringId(CHgReportHeader::IDS_PORT_HIGH_ONLY, {CStr(u"--/2")}).ToUtf8();
  const SCase cases[] = {
      {8, u"A1", u"B2", 1, 2, "", "", false, false},
      {16, u"A1", u"B2", 1, 2, "A1", nullptr, true, false},
      {32, u"A1", u"B2", 1, 2, "A1/B2", both.c_str(), true, true},
      {32, u"A1", u"A1", 1, 2, "A1", both.c_str(), true, true},
      {2, u"A1", u"B2", 0, 2, "A1/B2", highOnly.c_str(), false, false},
  };
  for (const SCase& k : cases) {
    sample->SetStatus(k.status);
    c.LowPressureAnalyzerId = CStr(k.low);
    c.HighPressureAnalyzerId = CStr(k.high);
    c.LowPressurePort = k.lowPort;
    c.HighPressurePort = k.highPort;
    CJaxtilPreparedData data(sample.get(), nullptr);
    CHgReportHeader h;
    h.Fill(*sample, data, 0.1, 61000);
    EXPECT_EQ(h.GetAnalyzerText().ToUtf8(), k.analyzer) << k.status;
    if (k.port) {
      EXPECT_EQ(h.GetPortText().ToUtf8(), k.port) << k.status;
    }
    EXPECT_EQ(!h.GetLowEndText().IsEmpty(), k.lowEnd) << k.status;
    EXPECT_EQ(!h.GetHighEndText().IsEmpty(), k.highEnd) << k.status;
  }
  // A hidden pressure range still takes its place in the pairs.
  CJaxtilPreparedData data(sample.get(), nullptr);
  CHgReportHeader h;
  h.Fill(*sample, data, 3, 30000);
  EXPECT_NE(h.GetPressureRangeText().ToUtf8().find("30000.00"), std::string::npos) << h.GetPressureRangeText().ToUtf8();
  CReportHeaderData shown, hidden;
  h.WriteTo(shown, false);
  h.ShowPressureRange(false);
  h.WriteTo(hidden, false);
  EXPECT_EQ(shown.GetPairLines(), hidden.GetPairLines());
}

TEST_F(HgReportRun, LongCommentGetsItsOwnPageFirst) {
  SetRuns({{{100, 0.1}, {400, 0.2}, {1000, 0.25}}, {{500, 0.22}}});
  sample->GetReportOptions()->GetReportList()->GetReport(NHgReportList::kPrimaryGraph)->SetEnabled(1);
  for (const char16_t* comment : {u"short", u"1\n2\n3\n4\n5\n6"}) {
    sample->GetJaxtilSampleInfo()->SetComment(CStr(comment));
    CReportModel model(CStr(u"r"));
    RunHgPoroReports(*sample, model);
    const bool isLong = IsLongReportComment(CStr(comment));
    ASSERT_EQ(model.GetPageCount(), isLong ? 2u : 1u) << model.GetPageCount();
    auto first = *model.GetPagesBegin();
    CPorosimetryGraph graph(1, 0, 0, 0, nullptr, true);
    EXPECT_EQ(first->GetTitle(), isLong ? CStr(3752u) : graph.GetName());
    EXPECT_NE(first->GetHeader(), nullptr);
  }
}

TEST_F(HgReportRun, LegacyRangesOnlyForSamplesWithData) {
  SetRuns({{{100, 0.1}, {400, 0.2}}});
  CJaxtilReportParams& p = sample->GetReportOptions()->ReportParams;
  p.HasLegacyRanges = true;
  p.LegacyPressureLow = DJaxtilPressure(10);
  p.LegacyPressureHigh = DJaxtilPressure(1000);
  p.LegacyRangeKind = 0;
  for (SampleStatus status : {SampleStatus{8}, SampleStatus{4}}) {
    sample->SetStatus(status);
    CPorosimetryGraph primary(1, 0, 0, 0, nullptr, true), other(0, 0, 1, 1, &primary, false);
    ApplyLegacyReportRanges(*sample, {&primary, &other}, &primary);
    const bool applies = status == 4;
    EXPECT_EQ(primary.GetPressureRange().second.GetValue(), applies ? 1000 : 61000) << status;
    EXPECT_EQ(other.GetPressureRange().first.GetValue(), applies ? 10 : 0.1) << status;
  }
}

// The stored ranges of older files are carried over when the sample is
// made, not at each report run: a range the user set since stays.
TEST_F(HgReportRun, AReportRunLeavesTheRangesTheUserSet) {
  SetRuns({{{100, 0.1}, {400, 0.2}}});
  sample->SetStatus(4);
  CJaxtilReportParams& p = sample->GetReportOptions()->ReportParams;
  p.HasLegacyRanges = true;
  p.LegacyPressureLow = DJaxtilPressure(10);
  p.LegacyPressureHigh = DJaxtilPressure(1000);
  p.LegacyRangeKind = 0;
  auto* graph = static_cast<CJaxtilReport*>(sample->GetReportOptions()->GetReportList()->GetReport(NHgReportList::kPrimaryGraph));
  graph->SetEnabled(1);
  graph->SetPressureRange(DJaxtilPressure(20), DJaxtilPressure(300));
  CReportModel model(CStr(u"r"));
  RunHgPoroReports(*sample, model);
  EXPECT_DOUBLE_EQ(graph->GetPressureRange().first.GetValue(), 20);
  EXPECT_DOUBLE_EQ(graph->GetPressureRange().second.GetValue(), 300);
}

TEST_F(HgReportRun, LegacyRangesBecomePressuresByTheirKind) {
  SetRuns({{{100, 0.1}, {400, 0.2}}});
  sample->SetStatus(4);
  CJaxtilReportParams& p = sample->GetReportOptions()->ReportParams;
  p.HasLegacyRanges = true;
  p.LegacyPressureLow = DJaxtilPressure(10);
  p.LegacyPressureHigh = DJaxtilPressure(1000);
  p.LegacyPoreLow = DHGPoreSize(1000);
  p.LegacyPoreHigh = DHGPoreSize(100000);
  sample->GetAnalysisCond()->MercuryProperties->RecedingContactAngle.SetValue(104);
  CMaterialCompressibility compressibility;
  CJaxtilPreparedData data(sample.get(), nullptr);
  data.SetCompressibilityReport(&compressibility);
  ASSERT_TRUE(data.Compute(false));
  const double k = data.m_washburnExtrusion;
  ASSERT_GT(k, 0);
  ASSERT_NE(k, data.m_washburnIntrusion) << "the two constants must differ to tell them apart";
  struct SCase {
    uint16_t kind;
    bool held;
    double low, high;
    EHgDataSel graphKind;
  };
  const SCase cases[] = {
      {0, true, 10, 1000, kHgRangePressure},
      // The largest pore fills first: the high pore size gives the low pressure.
      {1, true, k / 100000, k / 1000, kHgRangePoreSize},
      // No bed densities in the material: particle sizes give no pressures.
      {2, false, 0.1, 61000, kHgRangePressure},
      {7, false, 0.1, 61000, kHgRangePressure},
  };
  for (const SCase& c : cases) {
    p.LegacyRangeKind = c.kind;
    SHgLegacyRanges r;
    EXPECT_EQ(GetLegacyRanges(p, data, r), c.held) << c.kind;
    CPorosimetryGraph primary(1, 0, 0, 0, nullptr, true), other(0, 0, 1, 1, &primary, false);
    ApplyLegacyReportRanges(*sample, {&primary, &other}, &primary);
    for (const CPorosimetryGraph* g : {&primary, &other}) {
      EXPECT_NEAR(g->GetPressureRange().first.GetValue(), c.low, 1e-9 * c.high) << c.kind;
      EXPECT_NEAR(g->GetPressureRange().second.GetValue(), c.high, 1e-9 * c.high) << c.kind;
    }
    EXPECT_EQ(primary.GetRangeKind(), c.graphKind) << c.kind;
    EXPECT_EQ(other.GetRangeKind(), kHgRangePressure) << c.kind;
  }
  // Data that is only prepared is not enough to turn sizes into pressures.
  CJaxtilPreparedData prepared(sample.get(), nullptr);
  SHgLegacyRanges r;
  EXPECT_FALSE(GetLegacyRanges(p, prepared, r));
  p.HasLegacyRanges = false;
  p.LegacyRangeKind = 0;
  EXPECT_FALSE(GetLegacyRanges(p, data, r));
}

TEST_F(HgReportRun, UserScriptsReceiveTheReducedTableWithRunStarts) {
  InstallHgPoroReportRun();
  CJaxtilSampleInfo& info = *sample->GetJaxtilSampleInfo();
  info.SetDescription(CStr(u"Alumina \u00e9"));
  info.GetMass().SetSampleMass(1.25);
  info.AssemblyMass.SetValue(80.5);
  const double penMass = sample->GetPenetrometerProp()->AssemblyMass.GetValue();
  auto list = [](const CScriptParameters& d, const char* key) {
    const auto* v = d.Find(key) ? std::get_if<std::vector<double>>(d.Find(key)) : nullptr;
    return v ? *v : std::vector<double>{-1};
  };
  auto number = [](const CScriptParameters& d, const char* key) {
    const auto* v = d.Find(key) ? std::get_if<double>(d.Find(key)) : nullptr;
    return v ? *v : -1.0;
  };

  // No points yet: the masses still go, the lists are empty.
  {
    CScriptParameters d;
    ASSERT_TRUE(sample->ExportToDict(d));
    EXPECT_EQ(number(d, "sample mass"), 1.25);
    EXPECT_TRUE(list(d, "pressure").empty());
    EXPECT_TRUE(list(d, "start index").empty());
  }

  SetRuns({{{10, 0.0}, {100, 0.1}, {1000, 0.3}}, {{500, 0.28}, {50, 0.2}}});
  CScriptParameters d;
  ASSERT_TRUE(sample->ExportToDict(d));
  const auto* text = std::get_if<std::string>(d.Find("sample description"));
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "Alumina \xe9") << "the 8-bit form";
  EXPECT_DOUBLE_EQ(number(d, "sample mass"), 1.25);
  EXPECT_DOUBLE_EQ(number(d, "assembly mass"), 80.5);
  EXPECT_DOUBLE_EQ(number(d, "penetrometer mass"), penMass);

  // The same reduction the reports make, column by column in table order.
  CMaterialCompressibility compressibility;
  CJaxtilPreparedData data(sample.get(), nullptr);
  data.SetCompressibilityReport(&compressibility);
  ASSERT_TRUE(data.Compute(false));
  const std::vector<double> p = list(d, "pressure"), D = list(d, "diameter"), v = list(d, "volume");
  ASSERT_EQ(p.size(), data.GetTableSize());
  ASSERT_EQ(D.size(), p.size());
  ASSERT_EQ(v.size(), p.size());
  for (size_t i = 0; i < p.size(); ++i) {
    const CPorosityInfo& r = data.GetTableRecord(i);
    EXPECT_EQ(p[i], r.At(CPorosityInfo::pressure)) << i;
    EXPECT_EQ(v[i], r.At(CPorosityInfo::cumVolume)) << i;
  }
  EXPECT_EQ(list(d, "start index"), (std::vector<double>{0, 3}));
  // Diameters by each run's own Washburn constant; volumes per gram.
  EXPECT_NEAR(D[1], data.PressureToDiameter(true, p[1]), 1e-4 * D[1]);
  EXPECT_NEAR(D[4], data.PressureToDiameter(false, p[4]), 1e-4 * D[4]);
  EXPECT_GT(D[0], D[2]);
  EXPECT_NEAR(v[2] - v[0], 0.3 / 1.25, 0.02);
}

namespace {

// Stands in at the summary's and the user-defined report's positions: counts
// its computations and fails them when asked.
class CCountingReport : public CJaxtilReport {
 public:
  explicit CCountingReport(const char16_t* name, bool fails = false) : fails_(fails) {
    SetName(CStr(name));
    CCountingReport::Reset();
  }
  bool Calculate(CJaxtilPreparedData&) override {
    ++calculated;
    return !fails_;
  }
  int calculated = 0;

 private:
  bool fails_;
};

}  // namespace

TEST_F(HgReportRun, SelectedReportsInListOrderNumberedWhereTheyShareAName) {
  struct SGuard {
    CHgReportList::EntryMaker summary = CHgReportList::GetEntryMaker(NHgReportList::kSummary);
    CHgReportList::EntryMaker user = CHgReportList::GetEntryMaker(NHgReportList::kUserDefined);
    ~SGuard() {
      CHgReportList::SetEntryMaker(NHgReportList::kSummary, summary);
      CHgReportList::SetEntryMaker(NHgReportList::kUserDefined, user);
    }
  } guard;
  CHgReportList::SetEntryMaker(NHgReportList::kSummary, [](CHgReportList&) -> std::unique_ptr<CJaxtilReport> {
    return std::make_unique<CCountingReport>(u"Summary");
  });
  CHgReportList::SetEntryMaker(NHgReportList::kUserDefined, [](CHgReportList&) -> std::unique_ptr<CJaxtilReport> {
    return std::make_unique<CCountingReport>(u"User", true);
  });
  // The sample's options were built before: take a list with the stand-ins.
  sample.reset();
  sample.reset(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(dir.File("t.smp")), HRX_EDIT));
  ASSERT_TRUE(sample && sample->IsValid());
  SetRuns({{{100, 0.1}, {400, 0.2}, {1000, 0.25}}, {{500, 0.22}}});
  auto* list = dynamic_cast<CHgReportList*>(sample->GetReportOptions()->GetReportList());
  ASSERT_NE(list, nullptr);
  auto* summary = dynamic_cast<CCountingReport*>(list->GetReport(NHgReportList::kSummary));
  auto* user = dynamic_cast<CCountingReport*>(list->GetReport(NHgReportList::kUserDefined));
  ASSERT_TRUE(summary && user);
  for (unsigned p : {11u, 2u, 7u}) list->GetReport(p)->SetEnabled(1);
  EXPECT_EQ(3u, list->CountSelected());
  {
    CReportModel model(CStr(u"r"));
    RunHgPoroReports(*sample, model);
    std::vector<CStr> titles;
    for (auto it = model.GetPagesBegin(); it != model.GetPagesEnd(); ++it) titles.push_back((*it)->GetTitle());
    const std::vector<CStr> want = {list->GetReport(2)->GetName(), list->GetReport(7)->GetName() + CStr(u" 1"),
                                    list->GetReport(11)->GetName() + CStr(u" 2")};
    EXPECT_EQ(want, titles);
    EXPECT_EQ(0, summary->calculated) << "the summary is not needed";
  }
  // The user-defined report alone: the summary computes for it without a
  // page; the failed report still gets its one page.
  for (unsigned p : {11u, 2u, 7u}) list->GetReport(p)->SetEnabled(0);
  user->SetEnabled(1);
  CReportModel model(CStr(u"r"));
  RunHgPoroReports(*sample, model);
  EXPECT_EQ(1, summary->calculated);
  EXPECT_EQ(1, user->calculated);
  ASSERT_EQ(1u, model.GetPageCount());
  EXPECT_EQ(FormatText(CStr(u"%s : %s"), {CStr(u"User"), CStr(3111u)}), (*model.GetPagesBegin())->GetTitle());
}

// The report button compares the window's reports with the file's by these
// lists: a swap of one ticked report for another keeps the count but not the
// list.
TEST_F(HgReportRun, TheOutputReportsAreTheTickedEntriesInListOrder) {
  InstallHgPoroReportRun();
  // The fixture's sample was made before the report types were there.
  sample.reset(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(dir.File("t.smp")), HRX_EDIT));
  ASSERT_TRUE(sample && sample->IsValid());
  std::unique_ptr<CJaxtilSample> other(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(dir.File("o.smp")), HRX_EDIT));
  ASSERT_TRUE(other && other->IsValid());
  CHgReportListBase* list = sample->GetReportOptions()->GetReportList();
  CHgReportListBase* otherList = other->GetReportOptions()->GetReportList();
  ASSERT_TRUE(list && otherList);
  for (unsigned p = 0; p < list->GetCount(); ++p) {
    if (list->GetReport(p)) list->GetReport(p)->SetEnabled(p == NHgReportList::kSummary || p == NHgReportList::kTable);
    if (otherList->GetReport(p))
      otherList->GetReport(p)->SetEnabled(p == NHgReportList::kSummary || p == NHgReportList::kPrimaryGraph);
  }
  EXPECT_EQ(sample->ListOutputReports(), (std::vector<int>{NHgReportList::kSummary, NHgReportList::kTable}));
  EXPECT_EQ(other->ListOutputReports(), (std::vector<int>{NHgReportList::kSummary, NHgReportList::kPrimaryGraph}));
  EXPECT_EQ(sample->CountOutputReports(), other->CountOutputReports());
  EXPECT_FALSE(sample->ReportsSameAs(*other));
  otherList->GetReport(NHgReportList::kPrimaryGraph)->SetEnabled(0);
  otherList->GetReport(NHgReportList::kTable)->SetEnabled(1);
  EXPECT_TRUE(sample->ReportsSameAs(*other));
}
