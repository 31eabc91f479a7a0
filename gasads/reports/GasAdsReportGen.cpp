#include "gasads/reports/GasAdsReportGen.h"

#include <optional>

#include "core/DataContainer.h"
#include "documents/DocText.h"
#include "documents/DocumentShell.h"
#include "documents/FAttrGroup.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetFile.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/reports/DiffHysteresisReport.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/reports/GasAdsReportHeader.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasAdsSampleSource.h"
#include "gasads/GasCollPressTable.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportOptionsBase.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportType.h"

namespace {

enum : unsigned { IDS_SAMPLE_LABEL = 10796 };

CReportOptionsBase* OptionsOf(const CGasAdsSample& sample) {
  return dynamic_cast<CReportOptionsBase*>(sample.GetReportOptions());
}

CGasAdsCollectedData* CollectedOf(const CGasAdsSample& sample) {
  return dynamic_cast<CGasAdsCollectedData*>(const_cast<CGasAdsSample&>(sample).GetCollectedData());
}

bool IsHolder(const CReportTypeBase* type) { return dynamic_cast<const CGasAdsReportTypeHolder*>(type) != nullptr; }

CStr CommentOf(const CGasAdsSample& sample) {
  const CSampleInformationBase* info = sample.GetSampleInfo();
  return info ? info->GetComment() : CStr();
}

}  // namespace

CGasAdsReportGen::CGasAdsReportGen(CGasAdsSample& sample, CReportModel* model) : sample_(&sample) {
  Generate(model);
}

CGasAdsReportGen::~CGasAdsReportGen() {
  // The data sets point at the sources and the sources at the overlays:
  // they go first.
  reportData_.clear();
  RemoveAll();
  sources_.clear();
  for (auto& overlay : overlays_) overlay.reset();
  messages_.clear();
}

int CGasAdsReportGen::StatusFromText(const CStr& text) {
  // Read as the sample reads its own status: the leading digits, bounded.
  int value = 0;
  size_t digits = 0;
  for (char16_t c : text.Std()) {
    if (c < u'0' || c > u'9' || ++digits > 9) break;
    value = value * 10 + (c - u'0');
  }
  return value;
}

CGasAdsSample* CGasAdsReportGen::GetOverlaySample(int i) const {
  return i >= 0 && i < static_cast<int>(overlays_.size()) ? overlays_[static_cast<size_t>(i)].get() : nullptr;
}

void CGasAdsReportGen::Generate(CReportModel* model) {
  SetOwning(1);
  const CSubsetFile* file = sample_->GetSubsetFile();
  status_ = StatusFromText(file ? file->GetAttribute(FATTR_STATUS) : CStr());

  // A new sample has no analysis data: only the options report can say
  // anything about it. Its own selection comes back when the run ends,
  // whichever way it ends.
  CReportOptionsBase* options = OptionsOf(*sample_);
  std::optional<CDataContainerSnapshot> selection;
  if (options && status_ == kNewSampleStatus) {
    selection.emplace(*options);
    for (ReportID id = 100; id <= 128; ++id)
      if (id != kOptionsReport) options->DeselectReport(id);
    options->SelectReport(kOptionsReport);
  }
  BuildDataSets();
  reportData_ = ReportData();
  if (model) RunReports(*model);
  if (selection) selection->Restore();
}

GAD* CGasAdsReportGen::MakeDataSet(CGasAdsSample& sample, const CStr& overlayPath) {
  sources_.push_back(std::make_unique<CGasAdsSampleSource>(sample));
  auto gad = std::make_unique<GAD>(*sources_.back());
  if (CGasAdsCollectedData* data = CollectedOf(sample)) {
    const int code = data->FillGAD(*gad);
    if (code != 0) AddMessage(kFillFailed, &sample, overlayPath, code);
  }
  return gad.release();
}

void CGasAdsReportGen::BuildDataSets() {
  InsertAt(MakeDataSet(*sample_, CStr()), 0);
  overlays_.clear();
  overlays_.resize(kMaxOverlays);
  const CReportOptionsBase* options = OptionsOf(*sample_);
  if (!options) return;
  uint16_t next = 1;
  for (int i = 0; i < kMaxOverlays; ++i) {
    const CStr name = options->GetOverlayFile(i);
    if (name.IsEmpty()) continue;
    // A relative overlay name is relative to the sample file's folder.
    CFileSpec path(name);
    if (!path.IsAbsolute()) path.ResolveAgainst(sample_->GetFileSpec());
    const CStr full = path.GetFullPath();
    if (!path.FileExists()) {
      // The user reads paths as the system writes them.
      AddMessage(kMissingFile, nullptr, path.GetDisplayPath(), 0);
      continue;
    }
    std::unique_ptr<CCoordSubset> record(CreateGasAdsSample(path, HRX_REPORT));
    auto* overlay = dynamic_cast<CGasAdsSample*>(record.get());
    if (!overlay || !overlay->IsValid()) {
      // An overlay that is there but cannot be read is named too: left out
      // without a word, its curve would simply be missing from the report.
      AddMessage(kUnreadable, nullptr, path.GetDisplayPath(), 0);
      continue;
    }
    record.release();
    overlays_[static_cast<size_t>(i)].reset(overlay);
    InsertAt(MakeDataSet(*overlay, full), next++);
  }
}

void CGasAdsReportGen::AddMessage(int kind, CGasAdsSample* sample, const CStr& text, int code) {
  CStr message;
  switch (kind) {
    case kMissingFile:
      message = FormatStringId(IDS_FILE_NOT_FOUND, {text});
      break;
    case kUnreadable:
      message = FormatStringId(IDS_OVERLAY_UNREADABLE, {text});
      break;
    case kNoOutput:
      message = CStr(IDS_NO_OUTPUT) + u"  " + FormatStringId(IDS_NO_OUTPUT_NAMED, {text});
      break;
    case kNotAvailable:
      message = FormatStringId(IDS_NOT_AVAILABLE, {text});
      break;
    case kFillFailed: {
      if (!sample) break;
      if (sample != sample_) message = CStr(u"\n") + CStr(IDS_OVERLAY_LABEL) + u" " + text + u"\n";
      const CGasAdsCollectedData* data = CollectedOf(*sample);
      const CStr reason = data ? data->GetFillGADErrorText(code) : CStr();
      if (!reason.IsEmpty()) message += reason + u"\n";
      break;
    }
    default:
      break;
  }
  if (!message.IsEmpty()) messages_.push_back(message);
}

void CGasAdsReportGen::FillHeader(CReportHeaderData& header, bool longComment, int pageNumber) const {
  // A long comment has a page of its own instead.
  CGasAdsReportHeader(*sample_).FillHeader(header, longComment, pageNumber);
}

void CGasAdsReportGen::StartInterpreterIfNeeded(const CGasAdsSample& sample) {
  const CReportOptionsBase* options = OptionsOf(sample);
  if (!options) return;
  const CReportListBase& list = options->GetReports();
  for (uint16_t i = 0; i < list.GetCount(); ++i) {
    if (options->IsSelectedAt(i) && list.GetAt(i) && list.GetAt(i)->IsOutputEnabled() &&
        dynamic_cast<const CDiffHysteresisReport*>(list.GetAt(i))) {
      CDiffHysteresisReport::StartInterpreter();
      return;
    }
  }
}

void CGasAdsReportGen::RunReports(CReportModel& model) {
  CReportOptionsBase* options = OptionsOf(*sample_);
  // The reports of the run: the selected ones whose output the edition
  // enables, in list order. The options count only these, so the run
  // indexes these too: a disabled report before an enabled one would
  // otherwise take its place and the last report would never run.
  std::vector<CReportType*> runTypes;
  if (options) {
    const CReportListBase& list = options->GetReports();
    for (uint16_t i = 0; i < list.GetCount(); ++i) {
      CReportTypeBase* t = list.GetAt(i);
      if (t && options->IsSelectedAt(i) && t->IsOutputEnabled()) runTypes.push_back(dynamic_cast<CReportType*>(t));
    }
  }
  auto typeAt = [&runTypes](int i) {
    return i >= 0 && static_cast<size_t>(i) < runTypes.size() ? runTypes[static_cast<size_t>(i)] : nullptr;
  };
  auto selectedCount = [&runTypes] { return static_cast<int>(runTypes.size()); };

  // Started now at the latest, the interpreter's imports run beside the
  // reports calculated before the one that waits for it.
  StartInterpreterIfNeeded(*sample_);
  // Calculation pass. An interim holder has nothing to calculate.
  std::vector<bool> calculated;
  for (int i = 0; i < selectedCount(); ++i) {
    CReportType* type = typeAt(i);
    bool ok = false;
    if (type && !IsHolder(type)) ok = type->DoPlotReport(reportData_, type->GetDataSetCount(reportData_));
    calculated.push_back(ok);
  }
  for (size_t i = 0; i < calculated.size(); ++i) {
    CReportType* type = typeAt(static_cast<int>(i));
    if (!type) continue;
    if (IsHolder(type)) AddMessage(kNotAvailable, sample_, type->GetDisplayName(), 0);
    else if (type->GetSelectedOutputCount() == 0) {
      AddMessage(kNoOutput, sample_, type->GetDisplayName(), 0);
      // Why it has none (its scripts not approved, say) is said with it: the
      // report has no page of its own to say it on.
      for (const CStr& m : type->GetMessages())
        if (!m.IsBlank()) messages_.push_back(m);
    }
  }

  int pageNumber = 0;
  const CStr comment = CommentOf(*sample_);
  const bool longComment = IsLongReportComment(comment);
  if (longComment) {
    auto page = model.AddPage(CStr(IDS_COMMENTS_PAGE));
    if (CReportHeaderData* header = page->AddHeader()) FillHeader(*header, true, ++pageNumber);
    AddReportCommentsTable(comment, *page);
  }
  if (!messages_.empty()) {
    auto page = model.AddPage(CStr(u"Error Report"));
    if (CReportHeaderData* header = page->AddHeader()) FillHeader(*header, longComment, ++pageNumber);
    CReportTableData* table = page->AddTable();
    table->SetTitle(CFormattedText(CStr(IDS_ERROR_TABLE)));
    table->SetRect(CRect4{75, 0, 775, 50}, true);
    table->ClearAnchor();
    table->SetShowColumnTitles(false);
    CDataSetColumn::Ptr column = CDataSetColumn::Create();
    for (const CStr& m : messages_) column->AddText(m);
    CTableColumnInfo::Ptr info = table->AddColumn(CStr(), column);
    info->width = 500;
    info->alignment = 0;
  }

  CDocumentShell& shell = GetDocumentShell();
  shell.BeginWaitCursor();
  for (int i = 0; i < selectedCount(); ++i) {
    CReportType* type = typeAt(i);
    if (!type || IsHolder(type)) continue;
    const bool ok = static_cast<size_t>(i) < calculated.size() && calculated[static_cast<size_t>(i)];
    // A failed calculation still gets its page: the report type says there
    // what went wrong.
    const uint16_t pages = ok ? type->GetSelectedOutputCount() : 1;
    bool stop = false;
    for (uint16_t j = 0; j < pages; ++j) {
      auto page = model.AddPage(ok ? type->GetPageTitle(j) : type->GetDisplayName());
      CReportHeaderData* header = page->AddHeader();
      if (!header) {
        stop = true;
        break;
      }
      FillHeader(*header, longComment, ++pageNumber);
      type->BuildPage(j, *page, reportData_, nullptr);
    }
    if (stop) break;
  }
  shell.EndWaitCursor();
}

void InstallGasAdsReportGen() {
  CGasAdsSample::SetReportGenerator([](CGasAdsSample& sample, std::shared_ptr<CReportModel> model) {
    CGasAdsReportGen run(sample, model.get());
  });
  InstallGasAdsInteractiveData();
}

void InstallGasAdsInteractiveData() {
  CGasAdsSample::SetInteractiveDataFactory([](CGasAdsSample& sample) -> std::shared_ptr<void> {
    return std::make_shared<CGasAdsReportGen>(sample, nullptr);
  });
}
