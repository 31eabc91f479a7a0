// The options and analysis-log pages of a sample the program opens from its
// own file.
#include "chemi/dynamic/reports/OptionsReport.h"

#include <gtest/gtest.h>

#include "reports/framework/ReportDocumentShell.h"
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

}  // namespace
