#include "reports/spc/SPCReport.h"

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/SampleBase.h"
#include "platform/ui/Application.h"
#include "reports/framework/ReportDateTime.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/output/OutputReportModel.h"
#include "reports/spc/SPCAllData.h"
#include "reports/spc/SPCGraphSet.h"
#include "reports/spc/SPCReportOpt.h"
#include "reports/spc/SPCSampleList.h"
#include "reports/spc/SPCVarList.h"

CSPCReport::CSPCReport(const CFileSpec& path, EHrxState mode) : CReportTypeBase(path, mode, kSpcFlag) {}

CSPCReport::CSPCReport(CCoordSubset* owner) : CReportTypeBase(owner, kSpcFlag) {}

CSPCReportOpt* CSPCReport::GetSPCOptions() const { return dynamic_cast<CSPCReportOpt*>(GetParent()); }

uint16_t CSPCReport::GetChartSort() const {
  if (const CSPCReportOpt* options = GetSPCOptions()) {
    const CReportListBase& reports = options->GetReports();
    for (uint16_t i = 0; i < reports.GetCount(); ++i)
      if (const auto* chart = dynamic_cast<const CSPCGraphSet*>(reports.GetAt(i))) return chart->GetSort();
  }
  return NSPC::kSortFile;
}

std::vector<CFileSpec> CSPCReport::SamplesInOrder(const CSPCAllData& data, CSPCSampleList& samples, uint16_t order) {
  std::vector<CFileSpec> files = data.GetSampleFiles(order);
  return files.empty() ? samples.GetFiles() : files;
}

CBaseSPCVariable* CSPCReport::GetOptionsVariable(uint16_t id) const {
  CSPCReportOpt* options = GetSPCOptions();
  CBaseSPCVarList* list = options ? options->GetVarList() : nullptr;
  return list ? list->FindVariable(id) : nullptr;
}

CStr CSPCReport::GetVariableName(uint16_t id) const {
  if (const CBaseSPCVariable* v = GetOptionsVariable(id)) return v->GetName(1);
  if (const CBaseSPCVariable* none = GetOptionsVariable(0)) return none->GetName(1);
  return CStr();
}

CReportDataItemBase* CSPCReport::AddLeftOutNote(CReportPageData& page, CReportDataItemBase* after,
                                                const CSPCAllData& data,
                                                const std::vector<const CBaseSPCVariable*>& variables,
                                                uint16_t order) {
  CDataSetColumn::Ptr rows = CDataSetColumn::Create();
  bool any = false;
  for (const CBaseSPCVariable* v : variables) {
    if (!v) continue;
    for (size_t k = 0; k < data.GetCount(); ++k) {
      if (data.HasValue(k, v, order)) continue;
      const CStr reason = data.GetRecord(k, order)->GetWithheldReason(v->GetId());
      if (reason.IsEmpty()) continue;
      rows->AddText(CStr(FormatFromStringId(IDS_SPC_LEFT_OUT) % v->GetName(2).ToWide() % static_cast<int>(k + 1) %
                         data.GetFileSpec(k, order).GetFileName().ToWide() % reason.ToWide()));
      any = true;
    }
  }
  if (!any) return nullptr;
  CReportTableData* table = page.AddTable();
  table->SetTitle(CFormattedText(CStr(IDS_SPC_NOTE)));
  table->SetRect(CRect4{75, 0, 775, 14}, true);
  if (after) table->PlaceAfter(after, 6);
  else table->ClearAnchor();
  table->SetShowColumnTitles(false);
  CTableColumnInfo::Ptr info = table->AddColumn(CStr(), rows);
  info->width = 700;
  info->alignment = 0;
  return table;
}

namespace {

CStr FormatTimeOrNone(int64_t t) {
  if (t == 0) return CStr(IDS_SPC_NO_DATE);
  CReportDateTime d = CReportDateTime::FromTime(t);
  const CStr text = d.Format();
  return text.IsEmpty() ? CStr(IDS_SPC_NO_DATE) : text;
}

// The application name the file manager writes into the program's files.
CStr ProgramName() {
  CFileManager* fm = CFileManager::Get();
  const CStr name = fm ? fm->GetAppName(static_cast<EFMDataID>(0)) : CStr();
  return name.IsEmpty() ? CStr(u"zadoravo") : name;
}

}  // namespace

void CSPCReportOpt::FillPageHeader(CReportHeaderData& header, int64_t firstTime, int64_t lastTime) {
  header.SetProgramTitle(ProgramName());
  header.SetInstrumentLine(CStr(), CStr(), 0, 0, CStr());
  header.SetPageNumber(1);
  header.AddIdTextPair(IDS_SPC_FIRST_DATE, FormatTimeOrNone(firstTime));
  header.AddIdTextPair(IDS_SPC_LAST_DATE, FormatTimeOrNone(lastTime));
  header.AddIdTextPair(IDS_SPC_REPORT_DATE, CReportDateTime::Now().Format());
}

bool CSPCReportOpt::FillReports(CReportModel& model) {
  CSPCReportOpt& options = *this;
  CSPCAllData& data = options.GetData();
  if (options.IsRecalculateAlways() || data.GetCount() == 0) data.Recalculate();
  if (data.GetCount() == 0) {
    LogMessageBoxId(IDS_SPC_NO_RECORDS, nullptr, 2);
    return false;
  }
  const int64_t firstTime = data.GetFirstTime();
  const int64_t lastTime = data.GetLastTime();
  // The count is taken again at every step: a report may change the selection.
  for (uint16_t i = 0; static_cast<int>(i) < options.CountSelectedReports(); ++i) {
    auto* report = dynamic_cast<CSPCReport*>(options.GetSelectedReport(i));
    if (!report) continue;
    report->ClearMessages();
    uint16_t n = report->GetInstanceCount();
    const bool messageOnly = n == 0;
    if (messageOnly) {
      report->AddMessageId(report->GetNoInstanceMessageId());
      n = 1;
    }
    for (uint16_t j = 0; j < n; ++j) {
      const CStr title = messageOnly ? FormatTextWith(CStr(u"%s : %s"), report->GetDisplayName().ToWide(),
                                                      CStr(IDS_SPC_NOTE).ToWide())
                                     : report->GetInstanceTitle(j);
      std::shared_ptr<CReportPageData> page = model.AddPage(title);
      CReportHeaderData* header = page ? page->AddHeader() : nullptr;
      if (!header) return false;
      FillPageHeader(*header, firstTime, lastTime);
      if (messageOnly) report->AddMessagesTable(*page, nullptr);
      else report->BuildInstance(j, data, options.GetSampleList(), *page);
    }
  }
  return true;
}

CFileSpec MakeSPCExportSpec(const CSPCReportOpt& options, const CFileSpec& firstFile) {
  CFileSpec spec = firstFile;
  // A sample's folder that is gone must not make the sample file itself the
  // export target: the report then goes to the SPC folder.
  if (!spec.FolderExists()) {
    spec = MakeSPCFileSpec(options.GetFamilyCode());
  }
  spec.SetStem(CStr(u"SPC"));
  spec.SetExtension(CStr(u".PDF"));
  return spec;
}

std::shared_ptr<CReportModel> GenerateSPCReport(CSPCReportOpt& options) {
  plat::WaitCursor wait;
  // Only the first file is wanted here (the computation lists them itself):
  // a long stored list is not copied for it.
  std::vector<CFileSpec> listed;
  const std::vector<CFileSpec>& files = options.GetSampleList().Files(listed);
  if (files.empty()) {
    LogMessageBoxId(IDS_SPC_NO_RECORDS, nullptr, 2);
    return nullptr;
  }
  const CFileSpec exportSpec = MakeSPCExportSpec(options, files.front());
  const CStr title = CStr(IDS_SPC_REPORT_TITLE) + options.GetFileSpec().GetCompactPath(54);
  auto model = std::make_shared<CReportModel>(title);
  if (!options.FillReports(*model)) return nullptr;
  if (model->IsEmpty()) {
    LogMessageBox(CStr(FormatFromStringId(IDS_SPC_NOTHING_TO_SHOW) % CFileSpec(exportSpec.GetFolder()).GetDisplayPath().ToWide()),
                  nullptr, 2);
    return model;
  }
  OutputReportModel(ReportFrameResourceId(options.GetFamilyCode()), model, options.GetDefaultDestination(), exportSpec);
  return model;
}
