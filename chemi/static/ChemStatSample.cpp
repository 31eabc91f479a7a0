#include "chemi/static/ChemStatSample.h"
#include "reports/framework/ReportModel.h"

#include <algorithm>
#include <optional>

#include <vector>

#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/ChemStatReportOptions.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/CollectedData.h"
#include "core/DataContainer.h"
#include "core/Log.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/SampleLog.h"
#include "documents/SampleNaming.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "gasads/DegasCond.h"
#include "reports/framework/Report.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTypeBase.h"
#include "reports/framework/ExportOptions.h"

namespace {

CChemStatSample::PageFactory& ChemStatPages() {
  static CChemStatSample::PageFactory f;
  return f;
}

CollectedData::RangeFinder& ChemStatRangeFinder() {
  static CollectedData::RangeFinder f;
  return f;
}

CChemStatSample::ReportRun& ChemStatReportRun() {
  static CChemStatSample::ReportRun r;
  return r;
}

}  // namespace

CChemStatSample::CChemStatSample(const CFileSpec& path, EHrxState mode) : CFamilySample(path, mode) {
  info_ = std::make_unique<CChemStatSampleInfo>(this);
  // The information is read with the sample, in its order; it only needs its key.
  if (!info_->IsValid()) info_->RegisterKey();
  degas_ = std::make_unique<CDegasCond>(this, kDegasTypeId);
  conditions_ = std::make_unique<CAnalysisConditions>(this);
  collected_ = std::make_unique<CollectedData>(
      this, SChemStatConditionsLink{&conditions_->freeSpace, &conditions_->temperature, conditions_->analysisAdsorptive.get()});
  reportOptions_ = std::make_unique<CChemStatReportOptions>(this, ChemStatReportPrototypes());
  CreateSampleLog();
}

CChemStatSample::~CChemStatSample() {
  reportOptions_.reset();
  collected_.reset();
  conditions_.reset();
  degas_.reset();
  info_.reset();
}

bool CChemStatSample::AllRecordsValid() const {
  return info_ && info_->IsValid() && degas_ && degas_->IsValid() && conditions_ && conditions_->IsValid() &&
         collected_ && collected_->IsValid() && reportOptions_ && reportOptions_->IsValid() && GetSampleLog();
}

bool CChemStatSample::DegasOn() const { return GetSubsetOptions().IsOn(kOptDegas); }

void CChemStatSample::InitAfterCreate(bool read) {
  if (!info_ || !info_->IsValid() || !conditions_ || !conditions_->IsValid()) {
    SetValid(false);
    return;
  }
  collected_->SetSampleInformation(info_.get());
  info_->SetSampleLog(GetSampleLog());
  // A new file has no application name yet: the sample takes the options
  // of the family's model it will be saved under.
  RegisterAfterCreate(read, true);
  // Points stored before version 5 carry no reduced quantities of this
  // program's reduction: computed again once, after reading.
  if (read && IsValid() && collected_->IsValid() && reportOptions_->IsValid() &&
      collected_->GetFirstTable().GetCount() > 0 && collected_->GetStoredVersion() < 5) {
    collected_->RecomputeTables();
    collected_->ConvertPointSelections(*reportOptions_, ChemStatRangeFinder());
  }
  FixUpAfterRead();
}

void CChemStatSample::SetRangeFinder(RangeFinder finder) { ChemStatRangeFinder() = std::move(finder); }

void CChemStatSample::FixUpAfterRead() {
  if (info_ && reportOptions_)
    if (MetalTable* legacy = reportOptions_->GetLegacyMetalTable()) {
      MetalTable& metals = info_->GetMetalTable();
      metals.Assign(*legacy);
      metals.ApplyStoichiometryMap(legacy->RebuildStoichiometryMap());
    }
  if (conditions_ && collected_ && GetStatus() == 4)
    if (const std::optional<double> entered = conditions_->GetLegacyManualFreeSpace())
      collected_->SetColdFreeSpace(*entered, 0);
}

CSampleInformationBase* CChemStatSample::GetSampleInfo() { return info_.get(); }
const CSampleInformationBase* CChemStatSample::GetSampleInfo() const { return info_.get(); }
CollectedDataBase* CChemStatSample::GetCollectedData() { return collected_.get(); }
const CollectedDataBase* CChemStatSample::GetCollectedData() const { return collected_.get(); }

// ---------------------------------------------------------------- reading

uint16_t CChemStatSample::ReadRecords(CSubsetFile* file, bool withData, bool degasAlways) {
  BeginRead();
  if (!file) return 0;
  std::shared_ptr<CSampleLog> log = GetSampleLog();
  // A sample file not written yet holds nothing: every record keeps its defaults.
  // A method saved without a default sample at hand carries no analysis data either.
  const bool fresh = !file->HasStream() || GetTypeId() == CChemStatMethod::kTypeId;
  bool ok = AllRecordsValid() && CCoordSubset::ReadFromFile(file) && info_->ReadFromFile(file) &&
            reportOptions_->ReadFromFile(file);
  // A model without degas conditions keeps their defaults, whatever the file holds.
  if (!degasAlways && !DegasOn()) degas_->Reset();
  else if (ok) ok = degas_->ReadFromFile(file) != 0;
  ok = ok && conditions_->ReadFromFile(file);
  if (ok && withData)
    ok = ReadOrReset(file, *collected_, CollectedData::kTypeId, fresh) &&
         ReadOrReset(file, *log, SUBSET_SAMPLE_LOG, fresh);
  FixUpAfterRead();
  return EndRead(file, ok);
}

uint16_t CChemStatSample::ReadFromFile(CSubsetFile* file) { return ReadRecords(file, true, false); }

uint16_t CChemStatMethod::ReadFromFile(CSubsetFile* file) {
  // The naming settings of the samples made from the method come first;
  // without them the method is not read at all.
  if (!file || !GetNamingControl().ReadFromFile(file)) return 0;
  return ReadRecords(file, true, false);
}

uint16_t CChemStatDefaultSample::ReadFromFile(CSubsetFile* file) {
  if (!IsValid() || !file) return 0;
  if (!ReadRecords(file, false, true)) return 0;
  GetNamingControl().ReadFromFile(file);
  return 1;
}

// ---------------------------------------------------------------- writing

int CChemStatSample::WriteAnalysisData(CSubsetFile* file) {
  if (!file || !GetSampleLog() || !collected_) return 0;
  return GetSampleLog()->WriteToFile(file) && collected_->WriteToFile(file) ? 1 : 0;
}

int CChemStatSample::WriteDocument(CSubsetFile* file) {
  if (!file || !AllRecordsValid() || RefusesSaveOver(file)) return 0;
  CSubsetFile* own = GetSubsetFile();
  const bool other = own && own != file;
  const bool method = IsMethodFilePath(file->GetPath());
  // The whole document or nothing: the update is committed only at the end.
  // The degas conditions are written whatever the model, so that a file
  // moved to a model with degassing has them.
  int ok = WriteRootRecord(file, method, CChemStatMethod::kTypeId) && info_->WriteToFile(file) &&
           degas_->WriteToFile(file) && conditions_->WriteToFile(file) && reportOptions_->WriteToFile(file);
  SampleStatus stored = GetStatus();
  if (method) {
    // A method carries the default sample's (empty) data and log.
    auto* def = dynamic_cast<CChemStatSample*>(GetDefaultSample(kTypeId));
    if (ok && def && def != this)
      ok = def->collected_->WriteToFile(file) && def->GetSampleLog()->WriteToFile(file);
    if (ok && GetTypeId() != CChemStatMethod::kTypeId) ok = GetNamingControl().WriteToFile(file);
    stored = SAMPLE_STATUS_NEW;
    SetStatus(SAMPLE_STATUS_NEW);
  } else if (ok) {
    ok = collected_->WriteToFile(file) && GetSampleLog()->WriteToFile(file);
    if (GetStatus() == SAMPLE_STATUS_UNFINISHED && GetHubState() != HRX_DEGAS_ATTACH && other)
      stored = collected_->GetFirstTable().GetCount() + collected_->GetRepeatTable().GetCount() != 0
                   ? SampleStatus(1)
                   : SampleStatus(SAMPLE_STATUS_NEW);
  }
  if (!ok) return 0;
  return FinishSave(file, method, CChemStatMethod::kTypeId, stored, info_->GetDescription());
}

int CChemStatSample::WriteToFile(CSubsetFile* file) { return WriteDocument(file); }

int CChemStatMethod::WriteToFile(CSubsetFile* file) {
  if (!file || !GetNamingControl().WriteToFile(file)) return 0;
  return WriteDocument(file);
}

int CChemStatDefaultSample::WriteToFile(CSubsetFile* file) {
  if (!IsValid() || !file || !GetNamingControl().WriteToFile(file)) return 0;
  return WriteDocument(file);
}

int CChemStatSample::SaveAs(const CFileSpec& path) {
  if (!IsValid() || !AllRecordsValid()) return 0;
  if (path.IsEmpty() && GetHubState() == HRX_DEGAS_ATTACH)
    return SaveAnalysisInPlace([&](CSubsetFile* own) { return WriteAnalysisData(own); });
  return CSampleBase::SaveAs(path);
}

void CChemStatSample::InitNew() {
  CFamilySample::InitNew();
  if (info_) info_->InitNew();
  if (reportOptions_) reportOptions_->Reset();
  if (degas_) degas_->Reset();
  if (conditions_) conditions_->Reset();
  if (collected_) collected_->Reset();
  if (GetSampleLog()) GetSampleLog()->Reset();
  NameNewFile();
}

int CChemStatSample::CopyFromSampleFile(const CFileSpec& path, int force) {
  // Only a sample without analysis data takes another file's set-up.
  if ((GetStatus() != SAMPLE_STATUS_NEW && !force) || !AllRecordsValid()) return 0;
  const CollectedDataType kind = info_->GetDataKind();
  // The set-up is the other file's, the identity this sample's own: a copy
  // that took the other sample's id would save two samples under one name.
  const CStr id = info_->GetDescription();
  // The records are read in place, and one that fails resets itself: a file
  // that fails part way leaves every record (the gases of the conditions
  // too) as it was.
  CDataContainerSnapshot before;
  for (CDataContainer* record :
       {static_cast<CDataContainer*>(info_.get()), static_cast<CDataContainer*>(degas_.get()),
        static_cast<CDataContainer*>(conditions_.get()), static_cast<CDataContainer*>(reportOptions_.get()),
        static_cast<CDataContainer*>(conditions_->analysisAdsorptive.get()),
        static_cast<CDataContainer*>(conditions_->prepBackfillAdsorptive.get()),
        static_cast<CDataContainer*>(conditions_->termBackfillAdsorptive.get())})
    if (record) before.Add(*record);
  bool ok = info_->Load(path, HRX_READER) != 0;
  if (DegasOn()) ok = ok && degas_->Load(path, HRX_READER);
  else degas_->Reset();
  ok = ok && conditions_->Load(path, HRX_READER) && reportOptions_->Load(path, HRX_READER);
  if (!ok) {
    before.Restore();
    info_->SetDataKind(kind);
    return 0;
  }
  // The other file's points stored before version 5 still say which points
  // each report used: they become the taken report options' ranges.
  {
    CollectedData other(path, HRX_READER);
    if (other.IsValid() && other.GetHubState() == HRX_READER) {
      other.SetConditions(collected_->GetConditions());
      if (other.ReadFromHub() && other.GetFirstTable().GetCount() > 0 && other.GetStoredVersion() < 5)
        other.ConvertPointSelections(*reportOptions_, ChemStatRangeFinder());
    }
  }
  FixUpAfterRead();
  collected_->InitFromAnalysisConditions(0, 0, 0, CCompressibilityDataContainer());
  info_->SetDataKind(kind);
  info_->SetDescription(id);
  GetNamingControl().Load(path, HRX_READER);
  return 1;
}

void CChemStatSample::PrepareNewSample(NewSampleIDControl& control, CFileSpec& target, const CFileSpec& source) {
  SMethodNaming naming;
  naming.general = ::GetDefaultSample(kTypeId);
  naming.counterType = kTypeId;
  naming.method = [](const CFileSpec& p, std::unique_ptr<CCoordSubset>& made) -> CSampleBase* {
    return FindOrOpenMethod<CChemStatMethod>(p, made,
                                             [](const CFileSpec& m) { return CreateChemStatMethod(m, HRX_EDIT); });
  };
  // Any other file names nothing: the control stays as made, as for the
  // other families.
  if (!NameFromOwnSequence(control, target, source, naming)) control.ReserveName(CFileSpec(), 0);
}

void CChemStatSample::SetReportRun(ReportRun run) { ChemStatReportRun() = std::move(run); }

namespace {

CChemStatSample::InteractiveOpener& ChemStatInteractiveOpener() {
  static CChemStatSample::InteractiveOpener opener;
  return opener;
}

// The report types of the list in order; a view of a type is its own editor.
std::vector<CReport*> ChemStatListReports(CChemStatReportOptions* options) {
  std::vector<CReport*> out;
  CReportListBase* list = options ? options->GetReportList() : nullptr;
  for (uint16_t i = 0; list && i < list->GetCount(); ++i) out.push_back(list->GetAt(i));
  return out;
}

}  // namespace

void CChemStatSample::SetInteractiveOpener(InteractiveOpener opener) { ChemStatInteractiveOpener() = std::move(opener); }

int CChemStatSample::GetReportPageCount() {
  // No views where nothing could open them, nor over data that is not there.
  return ChemStatInteractiveOpener() ? CountInteractiveViews(ChemStatListReports(reportOptions_.get())) : 0;
}

CStr CChemStatSample::GetReportPageName(int n) { return InteractiveViewName(ChemStatListReports(reportOptions_.get()), n); }

bool CChemStatSample::OpenInteractiveEditor(plat::Window* parent, int n) {
  return n >= 0 && ChemStatInteractiveOpener() && ChemStatInteractiveOpener()(*this, parent, n);
}

void CChemStatSample::GenerateReports(std::shared_ptr<CReportModel> model) {
  if (model && ChemStatReportRun()) ChemStatReportRun()(*this, *model);
}

int CChemStatSample::CountOutputReports() {
  return ChemStatReportRun() && reportOptions_ ? reportOptions_->CountSelectedReports() : 0;
}

std::vector<int> CChemStatSample::ListOutputReports() {
  return ChemStatReportRun() && reportOptions_ ? reportOptions_->ListSelectedReports() : std::vector<int>();
}

std::unique_ptr<CCoordSubset> CChemStatSample::OpenForReport(const CFileSpec& path) {
  return OpenSampleFile(path, HRX_REPORT, false);
}

void CChemStatSample::SetPageFactory(PageFactory factory) { ChemStatPages() = std::move(factory); }
bool CChemStatSample::CreateEditPages(CContainer* parent) { return ChemStatPages() && ChemStatPages()(*this, parent); }

namespace {
CChemStatSample::BasicEditorFactory& ChemStatBasicEditor() {
  static CChemStatSample::BasicEditorFactory factory;
  return factory;
}
}  // namespace

void CChemStatSample::SetBasicEditorFactory(BasicEditorFactory factory) { ChemStatBasicEditor() = std::move(factory); }
bool CChemStatSample::OpenBasicEditor(CContainer* parent) {
  return parent && ChemStatBasicEditor() && ChemStatBasicEditor()(*this, parent);
}

// ---------------------------------------------------------------- factories

CCoordSubset* CreateChemStatSample(const CFileSpec& path, EHrxState mode) {
  return CFamilySample::SetUp(new (std::nothrow) CChemStatSample(path, mode), true);
}

CCoordSubset* CreateChemStatMethod(const CFileSpec& path, EHrxState mode) {
  // A method opened from its file shows what it was saved with; nothing
  // else reads it before its window does.
  return CFamilySample::SetUp(new (std::nothrow) CChemStatMethod(path, mode), true, true);
}

CChemStatDefaultSample* CChemStatDefaultSample::CreateDefault(const CFileSpec& path, const CStr& modelName,
                                                              EHrxState mode) {
  SelectSubsetOptions(modelName);
  return SetUp(new (std::nothrow) CChemStatDefaultSample(path, mode), true);
}

CSampleBase* CreateChemStatDefaultSample(const CFileSpec& path, const CStr& modelName, EHrxState mode) {
  return CChemStatDefaultSample::CreateDefault(path, modelName, mode);
}

void RegisterChemStatDocumentTypes() {
  RegisterSampleType(CChemStatSample::kTypeId, &CreateChemStatSample, SAMPLE_KIND_SAMPLE);
  RegisterSampleType(CChemStatMethod::kTypeId, &CreateChemStatMethod, SAMPLE_KIND_METHOD);
}

namespace {
enum : unsigned { IDS_EXPORT_DEGAS = 8323 };
}  // namespace

CReportItem* CChemStatSample::AddReportTable(CReportModel* model, CReportItem* anchor) {
  CReportPageData* page = PageOfItem(anchor);
  if (!page && model)
    page = model->GetPageCount() ? dynamic_cast<CReportPageData*>((model->GetPagesEnd() - 1)->get())
                                 : model->AddPage(GetFileSpec().GetFileName()).get();
  if (!page) return anchor;
  return AddSettingsTables(*page, anchor, SSettingsFlags{});
}

CReportItem* CChemStatSample::AddExportReportTable(CReportModel* model, CReportItem* anchor,
                                                   const CExportOptions& options) {
  CReportPageData* page = PageOfItem(anchor);
  if (!page && model)
    page = model->GetPageCount() ? dynamic_cast<CReportPageData*>((model->GetPagesEnd() - 1)->get())
                                 : model->AddPage(GetFileSpec().GetFileName()).get();
  if (!page) return anchor;
  SSettingsFlags flags;
  flags.headers = options.GetFlag(0);
  flags.log = options.GetFlag(1);
  flags.records = options.GetFlag(2);
  flags.targets = options.GetFlag(5);
  flags.measured = options.GetFlag(3);
  flags.reduced = options.GetFlag(4);
  return AddSettingsTables(*page, anchor == page ? nullptr : anchor, flags);
}

CReportItem* CChemStatSample::AddSettingsTables(CReportPageData& page, CReportItem* anchor, SSettingsFlags flags) {
  CReportItem* last = anchor;
  auto heading = [&](unsigned id) {
    if (flags.headers) last = AddReportHeader(id, &page, last);
  };
  auto after = [&] { return dynamic_cast<CReportDataItemBase*>(last); };
  auto place = [&](CReportItem* item) {
    if (item) last = item;
  };
  if (flags.records) {
    if (info_) {
      heading(IDS_EXPORT_INFO);
      place(info_->AddReportTable(&page, flags.headers, last));
    }
    if (degas_ && DegasOn()) {
      heading(IDS_EXPORT_DEGAS);
      place(degas_->AddReportTables(&page, after(), flags.headers));
    }
    if (conditions_) {
      heading(IDS_EXPORT_CONDITIONS);
      place(conditions_->BuildReportTable(&page, after(), true, flags.headers, flags.targets));
    }
    if (reportOptions_) {
      heading(IDS_EXPORT_REPORT_OPTIONS);
      place(reportOptions_->AddReportTable(page, flags.headers, after()));
    }
  }
  if (collected_ && (flags.measured || flags.reduced) && (GetStatus() == 1 || GetStatus() == SAMPLE_STATUS_ENTERED)) {
    heading(DataHeadingId());
    CollectedData::STableOptions table;
    table.showTitles = flags.headers;
    table.showParameters = table.showQuantityDosed = flags.measured;
    table.showVolumeAdsorbed = flags.reduced;
    place(collected_->AddReportTable(page, &table, after()));
  }
  if (flags.log)
    // Alone on the page when nothing came before.
    if (std::shared_ptr<CSampleLog> log = GetSampleLog()) place(log->AddReportTable(last ? last : &page));
  return last;
}

CReportDataItemBase* CChemStatSample::AddOptionsReport(CReportPageData& page, CReportDataItemBase* anchor) {
  return AddChemStatOptionsReport(*this, page, anchor);
}

CReportDataItemBase* AddChemStatOptionsReport(CSampleBase& sample, CReportPageData& page, CReportDataItemBase* anchor) {
  enum : unsigned { IDS_OPTIONS_TITLE = 3039 };
  CReportItem* last = anchor;
  auto place = [&](CReportItem* item) {
    if (item) last = item;
  };
  auto after = [&] { return dynamic_cast<CReportDataItemBase*>(last); };
  if (CReportTextData* title = page.AddText()) {
    title->SetText(CFormattedText(CStr(static_cast<unsigned>(IDS_OPTIONS_TITLE))));
    title->Center();
    title->SetHeightForLines(1);
    title->SetRect(CRect4{75, 0, 775, 25}, false);
    if (anchor) title->PlaceAfter(anchor, 0);
    last = title;
  }
  CSampleInformationBase* info = sample.GetSampleInfo();
  if (info) {
    place(sample.AddReportHeader(CChemStatSample::IDS_EXPORT_INFO, &page, last));
    if (auto* own = dynamic_cast<CChemStatSampleInfo*>(info)) place(own->AddReportTable(&page, true, last));
    else place(info->AddReportTable(&page, true, last));
  }
  if (sample.GetSubsetOptions().IsOn(CChemStatSample::kOptDegas))
    if (auto* degas = dynamic_cast<CDegasCond*>(sample.FindChild(CChemStatSample::kDegasTypeId))) {
      place(sample.AddReportHeader(IDS_EXPORT_DEGAS, &page, last));
      place(degas->AddReportTables(&page, after(), true));
    }
  if (auto* conditions = dynamic_cast<CAnalysisConditions*>(sample.FindChild(CAnalysisConditions::kTypeId))) {
    place(sample.AddReportHeader(CChemStatSample::IDS_EXPORT_CONDITIONS, &page, last));
    place(conditions->BuildReportTable(&page, after(), false, true));
  }
  // The data the sample holds, analysed or entered: its parameters, points and logs.
  auto* data = dynamic_cast<CollectedData*>(sample.GetCollectedData());
  if (data && (sample.GetStatus() == 1 || sample.GetStatus() == SAMPLE_STATUS_ENTERED)) {
    place(sample.AddReportHeader(CFamilySample::DataHeadingIdOf(info), &page, last));
    place(data->AddReportTable(page, nullptr, after()));
  }
  CReportDataItemBase* item = after();
  return item ? item : anchor;
}

void CChemStatSample::OnDataChanged(plat::Window*, int flags) {
  if ((flags & 4) || (flags & 8))
    if (collected_) collected_->Reset();
}

void CChemStatSample::OnClearData(const std::function<void(bool show)>& showView, unsigned flags) {
  if (flags != 4 && flags != 8) return;
  if (showView) showView(false);
  OnDataChanged(nullptr, static_cast<int>(flags));
  if (showView) showView(true);
}

bool CChemStatSample::SelectReports() { return !reportOptions_ || reportOptions_->RunReportSelectDialog(); }
