// CSPCReport: the base of every SPC report type (graph sets and control
// charts, the tabular report, the PSD-history reports of the families).
// Unlike a sample's report types it reads no sample: it is held by an SPC
// document (CSPCReportOpt) and draws on that document's records. Each report
// gives one page per instance.
//
// The report command of an SPC document lives here too: bring the records up
// to date, make one page per instance of every selected SPC report, each
// with the SPC page header, and hand the model to its destination.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/FileSpec.h"
#include "reports/framework/ReportTypeBase.h"

class CSPCReportOpt;
class CSPCAllData;
class CSPCSampleList;
class CBaseSPCVariable;
class CReportModel;
class CReportHeaderData;
class CReportPageData;
class CReportDataItemBase;

enum : unsigned {
  IDS_SPC_NO_DATE = 2293,
  IDS_SPC_FIRST_DATE = 2294,
  IDS_SPC_LAST_DATE = 2295,
  IDS_SPC_REPORT_DATE = 2296,
  IDS_SPC_NO_RECORDS = 2644,
  IDS_SPC_REPORT_TITLE = 2656,  // shared text "Report: "
  IDS_SPC_NOTHING_TO_SHOW = 3085,  // 3075 and 3078 are taken by other texts
  IDS_SPC_NO_INSTANCE = 3079,
  IDS_SPC_NOTE = 3111,  // shared text "Note"
  IDS_SPC_LEFT_OUT = 13660,  // "Left out of %s: no. %d, %s (%s)"
};

class CSPCReport : public CReportTypeBase {
 public:
  CSPCReport(const CFileSpec& path, EHrxState mode);
  explicit CSPCReport(CCoordSubset* owner);
  ~CSPCReport() override = default;

  // One output per instance.
  uint16_t GetSelectedOutputCount() override { return GetInstanceCount(); }
  virtual uint16_t GetInstanceCount() { return 1; }
  virtual CStr GetInstanceTitle(uint16_t index) { return GetDisplayName(); }
  // What the report's page says when it has no instance.
  virtual unsigned GetNoInstanceMessageId() const { return IDS_SPC_NO_INSTANCE; }
  // Fills the page of instance index.
  virtual void BuildInstance(uint16_t index, CSPCAllData& data, CSPCSampleList& samples, CReportPageData& page) = 0;

  // The SPC document that holds this report, or null.
  CSPCReportOpt* GetSPCOptions() const;
  // The order of the document's first chart (NSPC::ESort), file order when
  // it has none: reports beside the chart list the samples as it does.
  uint16_t GetChartSort() const;
  // The samples in that order from the records, or the sample list's files
  // while there are no records.
  static std::vector<CFileSpec> SamplesInOrder(const CSPCAllData& data, CSPCSampleList& samples, uint16_t order);
  // The document's variable of that id, or null.
  CBaseSPCVariable* GetOptionsVariable(uint16_t id) const;
  // Its name in form 1; an unknown id gives the none entry's name when the
  // list has one, else "".
  CStr GetVariableName(uint16_t id) const;

 protected:
  // Under `after`, a note naming every record (by its position in `order`
  // and its file) whose value of one of `variables` was withheld, with the
  // reason; nothing when there is none. Answers the note, or null.
  CReportDataItemBase* AddLeftOutNote(CReportPageData& page, CReportDataItemBase* after, const CSPCAllData& data,
                                      const std::vector<const CBaseSPCVariable*>& variables, uint16_t order);
};

// Where the report's file goes by default: SPC.PDF in the folder of the first
// sample; when that folder is gone, SPC.PDF in the SPC folder of the family
// (never the sample file itself).
CFileSpec MakeSPCExportSpec(const CSPCReportOpt& options, const CFileSpec& firstFile);
// The whole command: messages when there is nothing to report, else the
// model goes to the document's destination. Answers the model it built (null
// when none), so that callers and tests can look at what was sent.
std::shared_ptr<CReportModel> GenerateSPCReport(CSPCReportOpt& options);
