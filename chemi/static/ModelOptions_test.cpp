// What the tasks and option records do differently by instrument model: the
// model options come from the record that owns them.
#include <gtest/gtest.h>

#include <cmath>


#include "chemi/static/AnalysisOptions.h"
#include "chemi/static/PrepTasks.h"
#include "chemi/static/PreparationOptions.h"
#include "core/Meta.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"
#include "gasads/GasAdsAnalysisCondTestSupport.h"

using namespace anlcondtest;

namespace {

class StatChemModelOptions : public CRecordTest {};

TEST_F(StatChemModelOptions, SecondTemperatureNeedsItsOption) {
  const std::string body = samptest::Bytes().U8(1).U16(1).F64(120).F64(5).F64(300).str();
  auto with = Owner({{NChemStat::CTemperatureOptions::kOptSecondTemperature, true}}, "with.smp");
  auto without = Owner({}, "without.smp");
  NChemStat::CTemperatureOptions a(with.get()), b(without.get());
  ASSERT_TRUE(LoadFrom(a, body));
  ASSERT_TRUE(LoadFrom(b, body));
  EXPECT_EQ(1, a.mode);
  EXPECT_DOUBLE_EQ(300, a.GetTemperature().GetValue());
  EXPECT_EQ(0, b.mode);
  EXPECT_DOUBLE_EQ(120, b.GetTemperature().GetValue());
}

TEST_F(StatChemModelOptions, DescriptionsFollowTheModel) {
  struct Case {
    Options options;
    unsigned evacuationText;
  };
  const Case cases[] = {{{{kOptEvacuationByRate, true}}, IDS_DESCR_EVAC_RATE}, {{}, IDS_DESCR_EVAC_PRESSURE}};
  int n = 0;
  for (const Case& c : cases) {
    auto owner = Owner(c.options, ("d" + std::to_string(n++) + ".smp").c_str());
    EvacuationTask t(owner.get());
    t.evacuation.time = 90.9;
    const std::string text = t.Describe().ToUtf8();
    // The format's fixed words identify which description was chosen.
    const std::string pattern = CStr(c.evacuationText).ToUtf8();
    EXPECT_EQ(pattern.substr(0, 8), text.substr(0, 8)) << text;
    EXPECT_NE(std::string::npos, text.find("90 min")) << text;
  }
  auto flowModel = Owner({{kOptFlowRateShown, true}}, "flow.smp");
  FlowTask shown(flowModel.get());
  FlowTask hidden(nullptr);
  EXPECT_GT(shown.Describe().ToUtf8().size(), hidden.Describe().ToUtf8().size());
  // A clone asks the options of its new owner.
  std::unique_ptr<CTaskBase> moved = hidden.Clone(flowModel.get());
  EXPECT_TRUE(moved->Describe() == shown.Describe());
}

}  // namespace

namespace {

TEST_F(StatChemModelOptions, TaskReportTables) {
  struct Case {
    const char* name;
    Options options;
    std::vector<unsigned> present, absent;
  };
  const Case cases[] = {
      {"plain", {}, {CEvacuationOptions::IDS_REPORT_FLAG, CEvacuationOptions::IDS_REPORT_PRESSURE, IDS_REPORT_FLOW_DURATION, IDS_REPORT_SOAK_PRESSURE},
       {IDS_REPORT_EVAC_GAS, CEvacuationOptions::IDS_REPORT_RATE, IDS_REPORT_FLOW_RATE, IDS_REPORT_FLOW_OPTION}},
      {"rate, gas, flow rate, option",
       {{kOptEvacuationByRate, true}, {kOptEvacuationGas, true}, {kOptFlowRateShown, true}, {kOptFlowOptionShown, true}},
       {IDS_REPORT_EVAC_GAS, CEvacuationOptions::IDS_REPORT_RATE, CEvacuationOptions::IDS_REPORT_PRESSURE, IDS_REPORT_FLOW_RATE, IDS_REPORT_FLOW_OPTION},
       {CEvacuationOptions::IDS_REPORT_FLAG}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto owner = Owner(c.options, ("r" + std::to_string(n++) + ".smp").c_str());
    EvacuationTask evac(owner.get());
    evac.evacuation.time = 1.5;
    FlowTask flow(owner.get());
    SoakTask soak(owner.get());
    LeakTask leak(owner.get());
    const std::string text = ReportText([&](CReportPageData* page) {
      CReportDataItemBase* last = nullptr;
      int number = 1;
      for (const CTaskBase* t : std::initializer_list<const CTaskBase*>{&evac, &leak, &flow, &soak})
        last = t->AddReportTable(number++, *page, last, true);
      EXPECT_NE(nullptr, last);
    });
    for (unsigned id : c.present) EXPECT_TRUE(HasId(text, id)) << id << "\n" << text;
    for (unsigned id : c.absent) EXPECT_FALSE(HasId(text, id)) << id << "\n" << text;
    // Titles carry the task's number and name; the time is whole minutes.
    EXPECT_TRUE(Has(text, evac.BuildReportTitle(1).ToUtf8())) << text;
    EXPECT_TRUE(Has(text, soak.BuildReportTitle(4).ToUtf8())) << text;
    EXPECT_TRUE(Has(text, "1 min")) << text;
    EXPECT_FALSE(Has(text, "1.5")) << text;
  }
}

}  // namespace

namespace {

TEST(StatChemMeta, RecordsDescribeTheirMembers) {
  CEvacuationOptions e(nullptr, CEvacuationOptions::kMinutes);
  const NMeta::SMeta m = NMeta::Walk(e);
  ASSERT_EQ(7u, m.members.size());
  CPreparationOptions p;
  // The nested evacuation settings come along with the switches.
  EXPECT_EQ(3u, NMeta::Walk(p).members.size());
  EXPECT_EQ(2u, NMeta::Walk(NChemStat::CTerminationOptions()).members.size());
}

}  // namespace

namespace {

TEST_F(StatChemModelOptions, TemperatureReportByMode) {
  auto owner = Owner({{NChemStat::CTemperatureOptions::kOptSecondTemperature, true}}, "t.smp");
  NChemStat::CTemperatureOptions t(owner.get());
  using T = NChemStat::CTemperatureOptions;
  for (uint16_t mode : {0, 1, 2}) {
    t.mode = mode;
    const std::string text =
        ReportText([&](CReportPageData* page) { EXPECT_NE(nullptr, t.AddReportTable(*page, true, nullptr)); });
    EXPECT_TRUE(HasId(text, T::IDS_TITLE)) << text;
    // A damaged mode shows the second-temperature rows.
    EXPECT_EQ(mode != 0, HasId(text, T::IDS_MODE_SECOND)) << text;
    EXPECT_EQ(mode == 0, HasId(text, T::IDS_MODE_RAMP)) << text;
  }
}

}  // namespace

namespace {

TEST_F(StatChemModelOptions, OptionReportTablesByModel) {
  using NChemStat::CDosingOptions;
  using NChemStat::CFreeSpaceOptions;
  using NChemStat::CTerminationOptions;
  struct Case {
    const char* name;
    Options options;
    std::vector<unsigned> present, absent;
  };
  const Case cases[] = {
      {"plain", {}, {CDosingOptions::IDS_LOW_PRESSURE, CFreeSpaceOptions::IDS_VALUE_1},
       {CDosingOptions::IDS_MAX_INCREMENT_ON, CDosingOptions::IDS_FIRST_DELAY, CFreeSpaceOptions::IDS_TIME,
        CFreeSpaceOptions::IDS_VALUE_2, CTerminationOptions::IDS_BACKFILL_GAS}},
      {"all",
       {{CDosingOptions::kOptMaxIncrement, true}, {CDosingOptions::kOptTableDosing, true},
        {CDosingOptions::kOptDelays, true}, {CFreeSpaceOptions::kOptTime, true},
        {CFreeSpaceOptions::kOptSecondValues, true}, {CTerminationOptions::kOptBackfillGas, true}},
       {CDosingOptions::IDS_MAX_INCREMENT_ON, CDosingOptions::IDS_FIRST_DELAY, CFreeSpaceOptions::IDS_TIME,
        CFreeSpaceOptions::IDS_VALUE_2, CTerminationOptions::IDS_BACKFILL_GAS},
       {CDosingOptions::IDS_LOW_PRESSURE}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto owner = Owner(c.options, ("o" + std::to_string(n++) + ".smp").c_str());
    CDosingOptions dosing(owner.get());
    CFreeSpaceOptions freeSpace(owner.get());
    CTerminationOptions termination(owner.get());
    const std::string text = ReportText([&](CReportPageData* page) {
      CReportDataItemBase* last = freeSpace.AddReportTable(*page, true, nullptr);
      last = dosing.AddReportTable(*page, true, last);
      EXPECT_NE(nullptr, termination.AddReportTable(*page, true, last, CStr(u"Argon")));
    });
    for (unsigned id : c.present) EXPECT_TRUE(HasId(text, id)) << id << "\n" << text;
    for (unsigned id : c.absent) EXPECT_FALSE(HasId(text, id)) << id << "\n" << text;
  }
}

}  // namespace

namespace {

TEST_F(StatChemModelOptions, EquilibrationTableShowsTheRowsInUse) {
  NChemStat::CEquilibrationOptions e;
  const NChemStat::SEquilibrationRow rows[] = {{5, 50.0}, {7, 125.5}, {9, 400.0}};
  e.SetTable(3, rows);
  e.rows[3] = NChemStat::SEquilibrationRow{11, 777.0};  // not in use
  const std::string text =
      ReportText([&](CReportPageData* page) { EXPECT_NE(nullptr, e.AddReportTable(*page, true, nullptr)); });
  EXPECT_TRUE(Has(text, "125.5")) << text;
  EXPECT_TRUE(Has(text, "mmHg")) << text;
  EXPECT_FALSE(Has(text, "777")) << text;
}

}  // namespace

namespace {

TEST_F(StatChemModelOptions, TaskReportRowColumns) {
  auto plain = Owner({}, "rows.smp");
  CReportModel model(CStr(u"Report"));
  auto page = model.AddPage(CStr(u"Page"));
  CReportStdTable table(page.get(), CFormattedText(CStr(u"Tasks")), 8, 75, 775);
  FlowTask flow(plain.get());
  flow.FillReportRow(table);
  // Without the flow-rate option column 7 is not written.
  EXPECT_EQ(1u, table.GetColumn(6)->GetData()->GetCount());
  EXPECT_EQ(0u, table.GetColumn(7)->GetData()->GetCount());
  EXPECT_DOUBLE_EQ(60, table.GetColumn(5)->GetCellValue(0));
  EXPECT_TRUE(std::isnan(table.GetColumn(6)->GetCellValue(0)));
  EvacuationTask evac(plain.get());
  evac.evacuation.time = 1.5;
  evac.FillReportRow(table);
  // Whole minutes of the evacuation; the other values are NaN.
  EXPECT_DOUBLE_EQ(1, table.GetColumn(5)->GetCellValue(1));
  EXPECT_EQ(1u, table.GetColumn(7)->GetData()->GetCount());
  EXPECT_TRUE(std::isnan(table.GetColumn(7)->GetCellValue(0)));
}

}  // namespace
