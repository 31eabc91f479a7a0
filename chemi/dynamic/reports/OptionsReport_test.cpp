// The options and analysis-log pages of a sample the program opens from its
// own file.
#include "chemi/dynamic/reports/OptionsReport.h"

#include <gtest/gtest.h>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/program/FlowChemStepReport.h"
#include "core/FormatText.h"
#include "chemi/dynamic/program/ChemLibAnalysisConditions.h"
#include "chemi/dynamic/program/FlowChemAnalysisConditions.h"
#include "reports/framework/ReportDocumentShell.h"
#include "reports/framework/ReportOptionsBase.h"
#include "tests/FlowChemReportSample.h"

namespace {

class OptionsReportTest : public zadtest::flowchem::ReportSampleTest {};

TEST_F(OptionsReportTest, OptionsAndLogPagesPrint) {
  // The program's shell places the headers and the information table.
  InstallDocumentShell(std::make_shared<CReportDocumentShell>());
  GetDocumentShell().SetAppFlag(12);
  ASSERT_TRUE(Write("s.SMP", {}));
  ASSERT_TRUE(OpenWithReport("s.SMP", NFlowChem::COptionsReport::kListId));
  ASSERT_TRUE(options->SelectReport(CAnalysisLogRpt::kListId));
  EXPECT_EQ(Run(), (std::vector<std::string>{"Options Report", "Sample Log"}));
  EXPECT_NE(text.find("Sample Information"), std::string::npos) << text;
  EXPECT_NE(text.find("Default Report Options"), std::string::npos) << text;
  auto* log = Find<CAnalysisLogRpt>(CAnalysisLogRpt::kListId);
  ASSERT_TRUE(log);
  EXPECT_EQ(log->GetVersion(), 1);
  EXPECT_EQ(Find<NFlowChem::COptionsReport>(NFlowChem::COptionsReport::kListId)->GetVersion(), 2);
  EXPECT_EQ(log->GetOutputCount(), 1);
  sample.reset();
  InstallDocumentShell(nullptr);
}

// Without the export layer's sections the page still shows the program's
// steps under their heading, and every report type with its choice.
TEST_F(OptionsReportTest, OptionsPageWithoutTheExportLayerShowsStepsAndReportChoices) {
  ASSERT_FALSE(CFlowChemSample::HasOptionsSectionsBuilder());
  InstallDocumentShell(std::make_shared<CReportDocumentShell>());
  GetDocumentShell().SetAppFlag(12);
  // Samples made from here on carry their step program.
  UseFlowChemAnalysisConditions();
  ASSERT_TRUE(Write("s.SMP", {}));
  ASSERT_TRUE(OpenWithReport("s.SMP", NFlowChem::COptionsReport::kListId));
  auto* conditions = dynamic_cast<CChemLibAnalysisConditions*>(sample->GetAnalysisConditions());
  ASSERT_NE(conditions, nullptr);
  conditions->InstallPrototypes(CreatePrototypeListForCode(5, conditions, nullptr));
  CChemLibTaskList* steps = conditions->GetTaskList();
  ASSERT_NE(steps, nullptr);
  const CChemLibTaskBase* opener = nullptr;
  if (auto prototypes = steps->GetPrototypes())
    for (const auto& p : *prototypes)
      if (p->StartsExperiment() && !opener) opener = p.get();
  ASSERT_NE(opener, nullptr);
  steps->Clear();
  for (int k = 0; k < 2; ++k) steps->Append(std::shared_ptr<CChemLibTaskBase>(opener->CreateNew(conditions)));
  Run();
  // The headings come after the tables in the page's text.
  EXPECT_NE(text.find(CStr(static_cast<unsigned>(NFlowChem::COptionsReport::IDS_HEAD_STEPS)).ToUtf8()),
            std::string::npos)
      << text;
  // The sample ran: the steps with the events its experiments recorded.
  CExperiment* first = sample->GetChemCollectedData()->GetExperiment(0);
  ASSERT_NE(first, nullptr);
  ASSERT_FALSE(first->GetStatusEvents(true).empty());
  const std::string event = FormatTextWith(CStr(static_cast<unsigned>(NFlowChem::IDS_STEP_EVENT_ROW)),
                                           static_cast<unsigned>(first->GetStatusEvents(true).front().code))
                                .ToUtf8();
  EXPECT_NE(text.find(event), std::string::npos) << event << "\n" << text;
  EXPECT_NE(text.find(CStr(opener->GetNameId()).ToUtf8()), std::string::npos) << text;
  const size_t choices = text.find(CStr(static_cast<unsigned>(NFlowChem::COptionsReport::IDS_HEAD_REPORT_OPTIONS)).ToUtf8());
  ASSERT_NE(choices, std::string::npos) << text;
  for (uint16_t i = 0; i < options->GetReports().GetCount(); ++i) {
    CReportTypeBase* t = options->GetReports().GetAt(i);
    const bool on = options->IsReportSelected(t->GetReportListId());
    const std::string line = t->ListName().ToUtf8() + ": " +
                             CStr(on ? CReportOptionsBase::IDS_YES : CReportOptionsBase::IDS_NO).ToUtf8();
    EXPECT_NE(text.find(line, choices), std::string::npos) << line;
  }
  sample.reset();
  InstallDocumentShell(nullptr);
}

}  // namespace
