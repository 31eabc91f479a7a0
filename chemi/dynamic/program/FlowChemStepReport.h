// The step table of a flow-chemisorption sample's options page: the
// program's steps; for a sample that ran (status 1, 2 or 4) each step that
// starts an experiment is followed by that experiment's recorded status
// events, with the times they happened.
#pragma once

class CFlowChemSample;
class CReportPageData;
class CReportDataItemBase;

namespace NFlowChem {

enum : unsigned { IDS_STEP_EVENT_ROW = 22996, IDS_STEP_EVENT_TIME = 22997 };

// The table after the given item; the given item when the sample's
// conditions hold no step program.
CReportDataItemBase* AddStepReport(CFlowChemSample& sample, CReportPageData& page, CReportDataItemBase* after);

}  // namespace NFlowChem
