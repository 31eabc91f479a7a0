// The summary page of a sample the program opens from its own file: the
// experiment layout with its peak and injection tables, and the
// breakthrough layout whose default choice leaves out the experiments whose
// label shows 4 or 40 as a word (the helium and argon signals).
#include "chemi/dynamic/reports/SummaryRpt.h"

#include <gtest/gtest.h>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportTableData.h"
#include "tests/FlowChemReportSample.h"

namespace {

using zadtest::flowchem::SExperiment;
using zadtest::flowchem::SPeak;
using zadtest::flowchem::SSampleContent;

class SummaryRptTest : public zadtest::flowchem::ReportSampleTest {
 protected:
  CSummaryRpt* Summary() { return Find<CSummaryRpt>(CSummaryRpt::kListId); }
};

TEST_F(SummaryRptTest, ExperimentLayoutListsPeaksAndInjections) {
  SSampleContent c;
  c.experiments = 2;
  c.linkedToFirst = 0;
  c.adjust = [](SExperiment& e, size_t i) {
    e.useFitPeaks = 0;
    e.type = i == 0 ? 2 : 6;
    e.name = i == 0 ? u"TPR" : u"Short";
    if (i == 1) e.peaks.clear();
    e.loopVolumes = {0.5, 0.25};
    e.injectionStatus = {1, 2};
  };
  ASSERT_TRUE(Write("s.SMP", c));
  ASSERT_TRUE(OpenWithReport("s.SMP", CSummaryRpt::kListId));
  EXPECT_EQ(Run(), std::vector<std::string>{"Summary"});
  EXPECT_NE(text.find("Experiment 1: TPR"), std::string::npos) << text;
  EXPECT_NE(text.find("Experiment 2: Short"), std::string::npos) << text;
  EXPECT_NE(text.find("The included experiments have no peaks."), std::string::npos) << text;
  // The calibrated experiment shows quantities; its two injections by kind:
  // a dose of its own volume is a pulse outside a loop calibration.
  EXPECT_NE(text.find("Quantity"), std::string::npos) << text;
  EXPECT_NE(text.find("Pulse    0.50000"), std::string::npos) << text;
  EXPECT_EQ(text.find("Calibration    0.50000"), std::string::npos) << text;
  EXPECT_NE(text.find("Loop    0.25000"), std::string::npos) << text;
  EXPECT_FALSE(Summary()->HasOptions()) << "no options page outside breakthrough data";
  // The peak tables hold their values as numbers (a spreadsheet gets
  // values, not texts); only the peak numbers are texts.
  CReportModel model(CStr(u"r"));
  CChemLibReportGen run(*sample, model);
  size_t tables = 0;
  for (auto p = model.GetPagesBegin(); p != model.GetPagesEnd(); ++p)
    for (auto it = (*p)->ItemsBegin(); it != (*p)->ItemsEnd(); ++it) {
      auto* t = dynamic_cast<CReportTableData*>(it->get());
      if (!t || t->GetColumnCount() != 4 || t->GetColumn(0)->GetTitleText(false) != CStr(CSummaryRpt::IDS_COL_PEAK))
        continue;
      ++tables;
      for (size_t col = 1; col < 4; ++col) {
        ASSERT_TRUE(t->GetColumn(col)->GetData());
        EXPECT_EQ(t->GetColumn(col)->GetData()->GetKind(), CDataSetColumn::kNumber) << col;
      }
    }
  EXPECT_EQ(tables, 1u);
}

// The peak values are numbers in the user's units, shown nine wide with
// five decimals (scientific with four beyond 999): the areas, the detector
// signals and, with an uncalibrated calibration, the flow quantities. A
// temperature-programmed run is named as such while the model sets no
// options, whichever file it came from.
TEST_F(SummaryRptTest, PeakValuesShowFiveDecimalsAndTypeZeroIsTemperatureProgrammed) {
  SSampleContent c;
  c.experiments = 2;
  c.linkedToFirst = 0;
  c.adjust = [](SExperiment& e, size_t i) {
    e.useFitPeaks = 0;
    e.type = i == 0 ? 0 : 2;
    e.channel = i == 0 ? u"Zolt" : u"TCD";
    e.name = i == 0 ? u"Imported" : u"Flow";
    e.useCalibration = i == 0 ? 0 : 1;
    SPeak p;
    p.area = 12345.678;
    p.quantity = 0.7;
    p.maxHeight = 5.5;
    e.peaks = {p};
  };
  ASSERT_TRUE(Write("s.SMP", c));
  ASSERT_TRUE(OpenWithReport("s.SMP", CSummaryRpt::kListId));
  Run();
  const size_t first = text.find("Experiment 1: Imported"), second = text.find("Experiment 2: Flow");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  const std::string one = text.substr(first, second - first), two = text.substr(second);
  EXPECT_NE(one.find(CStr(CSummaryRpt::IDS_PULSE_TYPE).ToUtf8()), std::string::npos) << one;
  EXPECT_NE(one.find("1.2346e+04"), std::string::npos) << one;
  EXPECT_NE(two.find("6.6922e-02"), std::string::npos) << two;
}

TEST(SummaryFilter, LeavesOutLabelsWithTheWordFourOrForty) {
  const std::pair<std::u16string, bool> cases[] = {
      {u"4", false},      {u"Mass 40", false}, {u"40", false},  {u"He 4 signal", false}, {u"4.5", false},
      {u"40x", true},     {u"440", true},      {u"x4", true},   {u"Mass 44", true},      {u"", true},
      {u"CO 28", true},   {u"(40)", false},
      // The experiment's number in front of its name is not a signal.
      {u"4: CO2", true},  {u"40: Argon 40", false}, {u"s : 4: CO", true}, {u"s : 1: He 4", false},
      // Nor is the sample file's stem in front of it.
      {u"run 4 : 2: CO", true}, {u"lot 40 : 3: Ar 40", false},
  };
  for (const auto& [label, passes] : cases) {
    CSelectExperiment e;
    e.name = CStr(label);
    EXPECT_EQ(CSummaryRpt::PassesSummaryFilter(e), passes) << CStr(label).ToUtf8();
  }
}

TEST_F(SummaryRptTest, BreakthroughDefaultLeavesOutLabelsWithTheWordFourOrForty) {
  SetOptions({CSummaryRpt::kBreakthroughOption});
  // Five experiments: the label decides, not the ratio the channel follows;
  // 40 inside a longer word ("40x", "440") is not the word 40.
  const uint32_t mz[5] = {18, 28, 28, 40, 28};
  const std::u16string names[5] = {u"Water 18", u"Helium 4", u"CO 28", u"CO2 440 40x", u"Argon 40"};
  SSampleContent c;
  c.experiments = 5;
  c.linkedToFirst = 0;
  c.adjust = [&](SExperiment& e, size_t i) {
    e.useFitPeaks = 0;
    e.massToCharge = mz[i];
    e.name = names[i];
    SPeak a, b;
    a.quantity = 1.0 + static_cast<double>(i);
    a.startBaseline = 0;
    a.endBaseline = 1;
    b.quantity = 2.0;
    b.startBaseline = 1;
    b.endBaseline = 0;  // falling: negative uptake
    e.peaks = i == 0 ? std::vector<SPeak>{a, b} : std::vector<SPeak>{a};
  };
  ASSERT_TRUE(Write("bt.SMP", c));
  ASSERT_TRUE(OpenWithReport("bt.SMP", CSummaryRpt::kListId));
  CSummaryRpt* summary = Summary();
  ASSERT_TRUE(summary && summary->HasOptions());
  // The gases' components: one seen by the mass spectrometer, one not.
  std::vector<NFlowChem::CWelkarGasInfo>& gases = sample->GetChemCollectedData()->GetGasInfos();
  gases.assign(1, NFlowChem::CWelkarGasInfo());
  gases[0].name = CStr(u"CO in He");
  gases[0].components.resize(2);
  gases[0].components[0].name = CStr(u"Carbon monoxide");
  gases[0].components[0].percentage = 10.0;
  gases[0].components[0].massToCharge = 28;
  gases[0].components[1].name = CStr(u"Helium");
  gases[0].components[1].percentage = 90.0;
  gases[0].components[1].massToCharge = 0;
  Run();
  const size_t co = text.find("Carbon monoxide"), he = text.find("Helium");
  ASSERT_NE(co, std::string::npos) << text;
  ASSERT_NE(he, std::string::npos) << text;
  EXPECT_NE(text.substr(co, he - co).find("28"), std::string::npos) << text.substr(co, 200);
  EXPECT_NE(text.substr(he, 80).find(CStr(CSummaryRpt::IDS_COMP_OTHER).ToUtf8()), std::string::npos)
      << text.substr(he, 80);
  std::shared_ptr<CExperimentList> list = sample->GetChemCollectedData()->BuildExperimentGroups();
  EXPECT_EQ(summary->CountedExperiments(*list), (std::vector<size_t>{0, 2, 3}));
  EXPECT_NE(text.find("Uptake"), std::string::npos) << text;
  // Once the user confirmed the selection only the include flags decide.
  auto sel = summary->GetSelectedExperiments();
  for (size_t i = 0; i < sel->GetCount(); ++i) sel->GetAt(i).isNew = 0;
  sel->GetAt(2).included = 0;
  EXPECT_EQ(summary->CountedExperiments(*list), (std::vector<size_t>{0, 1, 3, 4}));
}

}  // namespace

// "Peak Height" is the height above the baseline at the apex, as the peak
// editor lists it: an integrated peak's max height (5, not its apex signal
// 5.5) and a fitted curve's amplitude (2, not the baseline plus it, 2.1).
TEST_F(SummaryRptTest, PeakHeightIsTheHeightAboveTheBaselineForIntegratedAndFittedPeaks) {
  SSampleContent c;
  c.experiments = 2;
  c.linkedToFirst = 0;
  c.adjust = [](SExperiment& e, size_t i) {
    e.type = 2;
    e.useCalibration = 0;
    e.useFitPeaks = i == 0 ? 0 : 1;
    e.name = i == 0 ? u"Integrated" : u"Fitted";
  };
  ASSERT_TRUE(Write("s.SMP", c));
  ASSERT_TRUE(OpenWithReport("s.SMP", CSummaryRpt::kListId));
  Run();
  const size_t first = text.find("Experiment 1: Integrated"), second = text.find("Experiment 2: Fitted");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  const std::string one = text.substr(first, second - first), two = text.substr(second);
  EXPECT_NE(one.find("5.00000"), std::string::npos) << one;
  EXPECT_EQ(one.find("5.50000"), std::string::npos) << one;
  EXPECT_NE(two.find("2.00000"), std::string::npos) << two;
  EXPECT_EQ(two.find("2.10000"), std::string::npos) << two;
}

// An experiment without a calibration says so; one with a calibration
// shows its name and title.
TEST_F(SummaryRptTest, CalibrationRowSaysNoCalibrationWhereNoneWasChosen) {
  SSampleContent c;
  c.experiments = 2;
  c.linkedToFirst = 0;
  c.adjust = [](SExperiment& e, size_t i) {
    e.useFitPeaks = 0;
    e.type = 2;
    e.name = i == 0 ? u"Without" : u"With";
    e.useCalibration = i == 0 ? 0 : 1;
    e.calibration.name = i == 0 ? u"" : u"Cal";
    e.calibration.title = u"TCD calibration";
  };
  ASSERT_TRUE(Write("s.SMP", c));
  ASSERT_TRUE(OpenWithReport("s.SMP", CSummaryRpt::kListId));
  Run();
  const size_t first = text.find("Experiment 1: Without"), second = text.find("Experiment 2: With");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  const std::string one = text.substr(first, second - first), two = text.substr(second);
  EXPECT_NE(one.find("No calibration"), std::string::npos) << one;
  EXPECT_EQ(one.find("TCD calibration"), std::string::npos) << one;
  EXPECT_NE(two.find("(Cal) TCD calibration"), std::string::npos) << two;
}

// The kind of a dose of its own volume follows the run: the calibration
// dose of a loop calibration, a pulse of a pulse run.
TEST_F(SummaryRptTest, InjectionKindFollowsTheRun) {
  SSampleContent c;
  c.experiments = 2;
  c.linkedToFirst = 0;
  c.adjust = [](SExperiment& e, size_t i) {
    e.useFitPeaks = 0;
    e.type = i == 0 ? 4 : 8;
    e.name = i == 0 ? u"Pulses" : u"Loop check";
    e.loopVolumes = {0.5, 0.25};
    e.injectionStatus = {1, 1};
  };
  ASSERT_TRUE(Write("s.SMP", c));
  ASSERT_TRUE(OpenWithReport("s.SMP", CSummaryRpt::kListId));
  Run();
  const size_t first = text.find("Experiment 1: Pulses"), second = text.find("Experiment 2: Loop check");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  const std::string one = text.substr(first, second - first), two = text.substr(second);
  EXPECT_NE(one.find("Pulse    0.25000"), std::string::npos) << one;
  EXPECT_EQ(one.find("Calibration    0."), std::string::npos) << one;
  EXPECT_NE(two.find("Calibration    0.25000"), std::string::npos) << two;
}
