// The export of flow-chemisorption files to a report destination (screen,
// printer, text, spreadsheet): one report page per file holding, as the
// export options choose, the sample information, the analysis conditions,
// the report options, the collected data and the sample log. The collected
// data give a table of the ambient conditions and, for every experiment
// chosen, its settings, its peaks and its recorded points.
//
// On the screen the recorded points are cut to a number of rows that keeps
// the page readable (a note says how many); files get every point.
#pragma once
#include <cstdint>
#include <vector>

#include "core/Str.h"
#include "reports/framework/ui/ExportOptions.h"

class CChemLibCollectedData;
class CExperiment;
class CFlowChemExportOptions;
class CFlowChemSample;
class CReportDataItemBase;
class CReportDest;
class CReportItem;
class CReportModel;
class CReportPageData;

namespace NFlowChem {

// Rows each experiment's recorded-data table may have; 0 for no limit.
uint32_t ComputeExportRowLimit(const std::vector<CExperiment*>& experiments, const CFlowChemExportOptions* options);

CReportDataItemBase* AddCollectedDataTables(CChemLibCollectedData& data, CReportPageData& page,
                                            const CFlowChemExportOptions& options, CReportDataItemBase* after,
                                            bool breakthrough);
CReportDataItemBase* AddExperimentTables(CExperiment& e, CReportPageData& page, const CFlowChemExportOptions& options,
                                         CReportDataItemBase* after, uint32_t limit, bool breakthrough);

// The sections of one document below `after` on the page; options of
// another kind add nothing.
CReportItem* AddExportSections(CFlowChemSample& sample, CReportItem* page, CExportOptions& options,
                               CReportItem* after);
// The options report's sections of one document: information, program and
// its gases, integration settings.
CReportItem* AddOptionsSections(CFlowChemSample& sample, CReportItem* page, CReportItem* after);
// The sections with the options last saved, for callers outside the export.
void AddExportPage(CFlowChemSample& sample, CReportItem* page, const CReportDest& destination);
// The report model of one document (its page built) sent to the destination.
std::shared_ptr<CReportModel> BuildExportModel(CFlowChemSample& sample, CFlowChemExportOptions& options,
                                               const CReportDest& destination);

// The family's export function; the title names its dialog (the dialog's
// own when empty). A file of the other kinds (programs, adsorptives, report
// and SPC options) that gives no report is named in a message of its own,
// and the export goes on with the next file.
NExportOptions::ExportFn GetExportFn(const CStr& title);

enum : unsigned {
  IDS_EXPORT_NOT_OPENED = 21778,
  IDS_EXPORT_NO_REPORT = 21779,
  IDS_EXPORT_NOT_READ = 21781,
};

}  // namespace NFlowChem
