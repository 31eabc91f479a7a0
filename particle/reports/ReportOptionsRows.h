// The rows that document the shared particle report options on a page: the
// basis and the test shown, the reference, limit and overlay files, and how
// peaks are found.
#pragma once

class CReportDataItemBase;
class CReportPageData;

namespace NPartlib {

class CPartReportOpt;
class CPeakFindingOptions;
class CReferenceFileTable;

// The last table added.
CReportDataItemBase* BuildReportOptionsRows(const CPartReportOpt& options, CReportPageData& page, bool showLabels,
                                             CReportDataItemBase* after);
CReportDataItemBase* AddFileListTable(const CReferenceFileTable& list, unsigned titleId, CReportPageData& page,
                                      bool showLabels, CReportDataItemBase* after);
CReportDataItemBase* BuildPeakFindingRows(const CPeakFindingOptions& peaks, CReportPageData& page, bool showLabels,
                                          CReportDataItemBase* after);

}  // namespace NPartlib
