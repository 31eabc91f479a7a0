#include "particle/reports/ReportOptionsRows.h"

#include "core/FormatText.h"
#include "particle/PartReportOptions.h"
#include "particle/PeakFindingOptions.h"
#include "particle/reports/ParticleReportUnits.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace NPartlib {

CReportDataItemBase* AddFileListTable(const CReferenceFileTable& list, unsigned titleId, CReportPageData& page,
                                      bool showLabels, CReportDataItemBase* after) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(CStr(titleId)), 75, 775);
  CReportDataItemBase* item = table->GetItem(after);
  int printed = 0;
  for (unsigned i = 0; i < list.GetCount(); ++i) {
    const CRefFile& e = list.GetAt(i);
    if (!e.NamesFile()) continue;
    table->AddTextRow(FormatTextWith(CStr(u"%d"), ++printed), e.File.GetDisplayPath());
  }
  if (printed == 0) table->AddIdRow(15808, CStr());
  return item;
}

CReportDataItemBase* BuildReportOptionsRows(const CPartReportOpt& options, CReportPageData& page, bool showLabels,
                                             CReportDataItemBase* after) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(), 75, 775);
  CReportDataItemBase* last = table->GetItem(after);
  table->AddIdRow(15803, CStr(static_cast<unsigned>(15353 + 2 * options.GetDistType())));
  table->AddIdRow(15804, CStr(static_cast<unsigned>(15258 + 2 * options.GetTestSelection())));
  auto& opts = const_cast<CPartReportOpt&>(options);
  last = AddFileListTable(opts.GetReferenceList(), 15805, page, showLabels, last);
  last = AddFileListTable(opts.GetSpecList(), 15806, page, showLabels, last);
  last = AddFileListTable(opts.GetOverlayList(), 15807, page, showLabels, last);
  return BuildPeakFindingRows(options.GetPeakFinding(), page, showLabels, last);
}

CReportDataItemBase* BuildPeakFindingRows(const CPeakFindingOptions& peaks, CReportPageData& page, bool showLabels,
                                          CReportDataItemBase* after) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(), 75, 775);
  CReportDataItemBase* last = table->GetItem(after);
  table->SetUnitsContext(GetPartLibUnitsContext());
  table->AddIdRow(15820, CStr(peaks.IsAutomatic() ? 15821u : 15822u));
  if (peaks.IsAutomatic()) {
    AddReportValueRowById(*table, 16681, peaks.GetMinimumPeakQuantity(), nullptr);
    table->AddIdRow(16682, FormatTextWith(CStr(u"%6.2f"), peaks.GetMinimumValleyPercent()));
    return last;
  }
  table->AddIdRow(15823, peaks.AreRangesVolumes() ? CStr(10164u) : GetSizeChoiceLabel());
  auto ranges = CReportStdTable::CreateTitled(false, &page, CFormattedText(), 3, 75, 775);
  last = ranges->GetItem(last);
  for (unsigned i = 0; i < peaks.GetRangeCount(); ++i) {
    ranges->AddColumnText(0, FormatTextWith(CStr(u"%d"), static_cast<int>(i)));
    ranges->AddColumnText(1, FormatTextWith(CStr(u"%10.4f"), peaks.GetStoredFirst(i)));
    ranges->AddColumnText(2, FormatTextWith(CStr(u"%10.4f"), peaks.GetStoredSecond(i)));
  }
  return last;
}

}  // namespace NPartlib
