#include "chemi/dynamic/program/FlowChemStepReport.h"

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/program/ChemLibAnalysisConditions.h"
#include "chemi/dynamic/program/ChemLibTaskBase.h"
#include "core/ClassicNumber.h"
#include "core/FormatText.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace NFlowChem {

CReportDataItemBase* AddStepReport(CFlowChemSample& sample, CReportPageData& page, CReportDataItemBase* after) {
  auto* conditions = dynamic_cast<CChemLibAnalysisConditions*>(sample.GetAnalysisConditions());
  const CChemLibTaskList* steps = conditions ? conditions->GetTaskList() : nullptr;
  if (!steps) return after;
  const SampleStatus status = sample.GetStatus();
  CChemLibCollectedData* data = sample.GetChemCollectedData();
  const bool merged = data && (status == 1 || status == 2 || status == 4);
  auto experimentNumbered = [&](int k) -> CExperiment* {
    if (!data) return nullptr;
    for (CExperiment* e : data->GetExperimentList().Items())
      if (e && e->IsDetectorData() && static_cast<int>(e->GetNumber()) + 1 == k) return e;
    return nullptr;
  };
  auto table = CReportStdTable::CreateTitled(true, &page, CFormattedText(CStr()), merged ? 4 : 3, 30, 775);
  table->SetColumnTitle(0, CFormattedText(CStr(u" ")));
  table->SetColumnTitle(1, CFormattedText(CStr(CChemLibAnalysisConditions::IDS_STEP_COLUMN)));
  table->SetColumnTitle(2, CFormattedText(CStr(CChemLibAnalysisConditions::IDS_PARAMETER_COLUMN)));
  table->SetColumnWidth(0, 40);
  table->SetColumnWidth(1, 200);
  table->SetColumnWidth(2, merged ? 400 : 500);
  table->RightAlignColumn(0);
  if (merged) {
    table->SetColumnTitle(3, CFormattedText(CStr(static_cast<unsigned>(IDS_STEP_EVENT_TIME))));
    table->SetColumnWidth(3, 100);
    table->RightAlignColumn(3);
  }
  // Exported for other programs: a point whatever the user's locale.
  auto minutes = [](double m) { return CStr::FromUtf8(ClassicPrintf("%.2f", m)); };
  auto row = [&](const CStr& label, const CStr& step, const CStr& params, const CStr& time) {
    table->AddColumnText(0, label);
    table->AddColumnText(1, step);
    table->AddColumnText(2, params);
    if (merged) table->AddColumnText(3, time);
  };
  for (int i = 0; i < steps->GetCount(); ++i) {
    const CChemLibTaskBase* s = steps->GetItem(i);
    const CStr label = steps->GetStepTableLabel(i);
    CStr params = s->DescribeParameters(*steps, i);
    params.ReplaceAll(u'\t', u' ');
    CExperiment* x = merged && s->StartsExperiment() ? experimentNumbered(steps->CountExperimentsUpTo(i)) : nullptr;
    row(label, s->GetNameId(), params, x ? minutes(x->GetStartMinutes()) : CStr());
    if (!x) continue;
    for (const SStatusEvent& e : x->GetStatusEvents(true))
      row(CStr(), FormatTextWith(CStr(static_cast<unsigned>(IDS_STEP_EVENT_ROW)), static_cast<unsigned>(e.code)), CStr(),
          minutes(e.minutes));
  }
  return table->GetItem(after);
}

}  // namespace NFlowChem
