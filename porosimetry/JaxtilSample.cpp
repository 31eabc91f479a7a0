#include "porosimetry/JaxtilSample.h"

#include <memory>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/SampleBase.h"
#include "documents/SampleNaming.h"
#include "documents/SampleLog.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilMaterialProp.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ExportOptions.h"

namespace {

CJaxtilSample::PageFactory& Pages() {
  static CJaxtilSample::PageFactory f;
  return f;
}

}  // namespace

CJaxtilSample::CJaxtilSample(const CFileSpec& path, EHrxState mode) : CFamilySample(path, mode) { BuildRecords(); }

CJaxtilSample::~CJaxtilSample() {
  SampleInfo.reset();
  AnalysisCond.reset();
  ReportOptions.reset();
  CollectedData.reset();
}

void CJaxtilSample::BuildRecords() {
  SampleInfo = std::make_unique<CJaxtilSampleInfo>(this);
  if (!SampleInfo->IsValid()) return;
  AnalysisCond = std::make_unique<CJaxtilAnalysisCond>(this);
  if (!AnalysisCond->IsValid()) return;
  ReportOptions = std::make_unique<CJaxtilReportOptions>(this);
  if (!ReportOptions->IsValid()) return;
  CollectedData = std::make_unique<CJaxtilCollectedData>(this);
  if (!CollectedData->IsValid()) return;
  CreateSampleLog();
}

bool CJaxtilSample::AllRecordsValid() const {
  return SampleInfo && SampleInfo->IsValid() && AnalysisCond && AnalysisCond->IsValid() && ReportOptions &&
         ReportOptions->IsValid() && CollectedData && CollectedData->IsValid() && GetSampleLog();
}

void CJaxtilSample::InitAfterCreate(bool read) {
  const bool ready = AllRecordsValid();
  if (ready) {
    SampleInfo->PenetrometerProp = CollectedData->GetPenetrometerProp();
    SampleInfo->SampleLog = GetSampleLog();
    RegisterAfterCreate(read, false);
  } else {
    SetValid(false);
  }
  ApplyStatusChoice();
  if (ready && read && ReportOptions->ReportParams.HasLegacyRanges && LegacyCarryOver()) {
    LegacyCarryOver()(*this);
    // Carried over once: the reports hold the ranges now, and the next
    // write of the report options stores them in the current form.
    ReportOptions->ReportParams.HasLegacyRanges = false;
  }
  if (ready && !IsDensityTableModel(this) && AnalysisCond->MercuryProperties)
    AnalysisCond->MercuryProperties->SetDensityType(0);
}

CJaxtilSample::LegacyRangesCarryOver& CJaxtilSample::LegacyCarryOver() {
  static LegacyRangesCarryOver carry;
  return carry;
}

void CJaxtilSample::SetLegacyRangesCarryOver(LegacyRangesCarryOver carry) { LegacyCarryOver() = std::move(carry); }

void CJaxtilSample::ApplyStatusChoice() {
  ApplyEnteredChoice(SampleInfo && SampleInfo->GetDataKind() == 1);
}

CJaxtilSample* CJaxtilSample::CreateAndLoad(const CFileSpec& path, EHrxState mode) {
  return SetUp(new CJaxtilSample(path, mode), true);
}

CHgPoroMethod* CHgPoroMethod::CreateAndLoad(const CFileSpec& path, EHrxState mode) {
  // Read like every document: a method opened without its records would
  // show, hand out and save the defaults in place of its set-up.
  return SetUp(new CHgPoroMethod(path, mode), true, true);
}

CJaxtilDefaultSample* CJaxtilDefaultSample::CreateAndLoad(const CFileSpec& path, const CStr& modelName,
                                                          EHrxState mode) {
  return WithModelOptions(modelName, [&] { return SetUp(new CJaxtilDefaultSample(path, mode), true); });
}

EHrxResponse CJaxtilSample::OnEndAnalyzeWriteRequest(const CHrxKey& key) {
  if (key == GetOwnKey()) return GetHubState() == HRX_DEGAS_CREATE ? HRX_REFUSED : HRX_ACCEPTED;
  return HRX_NO_OBJECTION;
}

CSampleInformationBase* CJaxtilSample::GetSampleInfo() { return SampleInfo.get(); }
const CSampleInformationBase* CJaxtilSample::GetSampleInfo() const { return SampleInfo.get(); }
CollectedDataBase* CJaxtilSample::GetCollectedData() { return CollectedData.get(); }
const CollectedDataBase* CJaxtilSample::GetCollectedData() const { return CollectedData.get(); }

CJaxtilPenetrometerProp* CJaxtilSample::GetPenetrometerProp() const {
  return CollectedData ? CollectedData->GetPenetrometerProp().get() : nullptr;
}

CJaxtilMaterialProp* CJaxtilSample::GetMaterialProp() const {
  return SampleInfo ? SampleInfo->MaterialProp.get() : nullptr;
}

bool CJaxtilSample::GetFirstReportFlag() const {
  return !ReportOptions || ReportOptions->ReportParams.KeepNonMonotonicVolumes;
}

bool CJaxtilSample::IsFamilyEnabled() { return CSampleBase::IsFamilyEnabled(); }

// ---------------------------------------------------------------- reading

uint16_t CJaxtilSample::ReadSampleRecords(CSubsetFile* file) {
  BeginRead();
  if (!file) return 0;
  // A method or default sample stores no collected data and no log, nor
  // does a sample file not written yet: those keep their defaults.
  const bool settingsOnly = GetTypeId() == SUBSET_HGPORO_METHOD || IsDefaultSample() || !file->HasStream();
  std::shared_ptr<CSampleLog> log = GetSampleLog();
  bool ok = AllRecordsValid() && CCoordSubset::ReadFromFile(file) && SampleInfo->ReadFromFile(file) &&
            AnalysisCond->ReadFromFile(file) && ReportOptions->ReadFromFile(file);
  if (ok) {
    if (settingsOnly && !FileHasSubset(file, SUBSET_HGPORO_COLLECTED_DATA)) {
      CollectedData->Reset();
      ok = !FileHasSubset(file, SUBSET_HGPORO_PENETROMETER) || CollectedData->GetPenetrometerProp()->ReadFromFile(file);
    } else {
      ok = CollectedData->ReadFromFile(file);
    }
  }
  ok = ok && ReadOrReset(file, *log, SUBSET_SAMPLE_LOG, settingsOnly);
  const uint16_t read = EndRead(file, ok);
  ApplyStatusChoice();
  // The points as read stand for the penetrometer read with them.
  if (CJaxtilPenetrometerProp* pen = GetPenetrometerProp()) pointsConstant_ = pen->PenConstant.GetValue();
  return read;
}

uint16_t CJaxtilSample::ReadFromFile(CSubsetFile* file) { return ReadSampleRecords(file); }

uint16_t CHgPoroMethod::ReadFromFile(CSubsetFile* file) {
  const bool naming = GetNamingControl().ReadFromFile(file) != 0;
  const uint16_t records = ReadSampleRecords(file);
  return naming && records ? 1 : 0;
}

uint16_t CJaxtilDefaultSample::ReadFromFile(CSubsetFile* file) {
  if (!IsValid()) return 0;
  const bool ok = CCoordSubset::ReadFromFile(file) && SampleInfo && SampleInfo->ReadFromFile(file) && AnalysisCond &&
                  AnalysisCond->ReadFromFile(file) && CollectedData &&
                  CollectedData->GetPenetrometerProp()->ReadFromFile(file) && ReportOptions &&
                  ReportOptions->ReadFromFile(file) && GetNamingControl().ReadFromFile(file);
  return ok ? 1 : 0;
}

// ---------------------------------------------------------------- writing

int CJaxtilSample::WriteCollectedData(CSubsetFile* file) {
  // Written with the penetrometer they are read back with.
  KeepEnteredVolumes();
  std::shared_ptr<CSampleLog> log = GetSampleLog();
  if (!log || !CollectedData || !log->WriteToFile(file)) return 0;
  return CollectedData->WriteToFile(file);
}

int CJaxtilSample::WriteDocument(CSubsetFile* file, bool namingFirst) {
  if (!file || !AllRecordsValid() || RefusesSaveOver(file)) return 0;
  CSubsetFile* own = GetSubsetFile();
  const bool other = own && own != file;
  if (namingFirst && !GetNamingControl().WriteToFile(file)) return 0;
  const bool method = IsMethodFilePath(file->GetPath());
  int ok = WriteRootRecord(file, method, SUBSET_HGPORO_METHOD) && SampleInfo->WriteToFile(file) &&
           AnalysisCond->WriteToFile(file) && ReportOptions->WriteToFile(file);
  SampleStatus statusToStore = GetStatus();
  if (method) {
    GetPenetrometerProp()->WriteToFile(file);
    // The method is new; the sample written as one keeps its own status.
    statusToStore = SAMPLE_STATUS_NEW;
    if (GetTypeId() == SUBSET_HGPORO_METHOD) SetStatus(SAMPLE_STATUS_NEW);
  } else if (ok) {
    std::shared_ptr<CSampleLog> log = GetSampleLog();
    ok = CollectedData->WriteToFile(file) && log->WriteToFile(file);
    if (GetStatus() == SAMPLE_STATUS_UNFINISHED && GetHubState() != HRX_DEGAS_ATTACH && other)
      statusToStore = CollectedData->GetMarkedPointNumber() != 0 ? SampleStatus(kStatusMarkedCopy) : SampleStatus(SAMPLE_STATUS_NEW);
  }
  // A failed write commits nothing and leaves the attributes as they were.
  if (!ok) return 0;
  // The method the sample was made with is the file's information.
  const CStr methodName = SampleInfo->GetMethodName();
  return FinishSave(file, method, SUBSET_HGPORO_METHOD, statusToStore, SampleInfo->GetDescription(), &methodName);
}

int CJaxtilSample::WriteToFile(CSubsetFile* file) {
  return WriteDocument(file, file && IsMethodFilePath(file->GetPath()));
}
int CHgPoroMethod::WriteToFile(CSubsetFile* file) { return WriteDocument(file, true); }
int CJaxtilDefaultSample::WriteToFile(CSubsetFile* file) { return IsValid() ? WriteDocument(file, true) : 0; }

int CJaxtilSample::SaveAs(const CFileSpec& path) {
  if (!IsValid() || !AllRecordsValid()) return 0;
  if (path.IsEmpty() && GetHubState() == HRX_DEGAS_ATTACH)
    return SaveAnalysisInPlace([&](CSubsetFile* own) {
      const bool ok = WriteCollectedData(own) && SampleInfo->WriteToFile(own) &&
                      GetPenetrometerProp()->WriteToFile(own) && AnalysisCond->WriteToFile(own) &&
                      GetSampleLog()->WriteToFile(own);
      return ok ? 1 : 0;
    });
  // A sample created for another program's run is written into its own file.
  if (path.IsEmpty() && GetHubState() == HRX_DEGAS_CREATE) return WriteToFile(GetSubsetFile());
  return CSampleBase::SaveAs(path);
}

void CJaxtilSample::InitNew() {
  CFamilySample::InitNew();
  if (SampleInfo) SampleInfo->InitNew();
  if (AnalysisCond) AnalysisCond->Reset();
  if (ReportOptions) ReportOptions->Reset();
  if (CollectedData) CollectedData->Reset();
  NameNewFile();
}

// ---------------------------------------------------------------- methods

int CJaxtilSample::LoadMethodFrom(const CFileSpec& path, int) {
  if (GetStatus() != SAMPLE_STATUS_NEW || !AllRecordsValid()) return 0;
  const CollectedDataType choice = SampleInfo->GetDataKind();
  const bool ok = SampleInfo->Load(path, HRX_READER) && GetPenetrometerProp()->Load(path, HRX_READER) &&
                  AnalysisCond->Load(path, HRX_READER) && ReportOptions->Load(path, HRX_READER);
  SampleInfo->SetDataKind(choice);
  GetNamingControl().Load(path, HRX_READER);
  return ok ? 1 : 0;
}

SampleStatus CJaxtilSample::TakeImportedPoints() {
  // The import converted the volumes with the present constant.
  if (CJaxtilPenetrometerProp* pen = GetPenetrometerProp()) pointsConstant_ = pen->PenConstant.GetValue();
  if (GetStatus() == SAMPLE_STATUS_NEW) {
    SetStatus(SAMPLE_STATUS_ENTERED);
    // The page's choice and the file's status must not disagree: opened
    // again, an Analysed choice would read as a sample still to measure.
    if (SampleInfo) SampleInfo->SetDataKind(1);
  }
  return GetStatus();
}

bool CJaxtilSample::KeepEnteredVolumes() {
  CJaxtilPenetrometerProp* pen = GetPenetrometerProp();
  if (!pen || !CollectedData || !SampleInfo) return false;
  const double before = pointsConstant_, now = pen->PenConstant.GetValue();
  pointsConstant_ = now;
  const bool entered = SampleInfo->GetDataKind() == 1 || GetStatus() == SAMPLE_STATUS_ENTERED;
  CIntrusionData& points = CollectedData->IntrusionData;
  if (!entered || points.GetPointCount() == 0 || !(before > 0) || !(now > 0) || before == now) return false;
  // volume = reading x (-0.001) x constant, so the reading takes the ratio.
  for (SIntrusionPoint& p : points.Points) p.RawVolume *= before / now;
  return true;
}

void CJaxtilSample::MakeNamingControl(NewSampleIDControl& out, CFileSpec& path, const CFileSpec& methodPath) {
  MakeNewSampleControl(out, path, methodPath);
}

void CJaxtilSample::MakeNewSampleControl(NewSampleIDControl& out, CFileSpec& path, const CFileSpec& methodPath) {
  SMethodNaming naming;
  naming.general = ::GetDefaultSample(SUBSET_HGPORO_SAMPLE);
  naming.counterType = SUBSET_HGPORO_SAMPLE;
  naming.method = [](const CFileSpec& p, std::unique_ptr<CCoordSubset>& opened) -> CSampleBase* {
    return FindOrOpenMethod<CHgPoroMethod>(p, opened,
                                           [](const CFileSpec& m) { return CHgPoroMethod::CreateAndLoad(m, HRX_EDIT); });
  };
  // The method's sequence moves on only when a name is asked for (the path
  // has an extension): choosing the same method again for the same sample
  // takes the number it was given.
  NameFromMethod(out, path, methodPath, naming);
}

void CJaxtilSample::OnClearData(const std::function<void(bool show)>& showView, unsigned flags) {
  if ((flags != 4 && flags != 8) || !CollectedData) return;
  if (showView) showView(false);
  CollectedData->Reset();
  if (flags == 4) CollectedData->AddStartPoint();
  if (showView) showView(true);
}

void CJaxtilSample::SetPageFactory(PageFactory factory) { Pages() = std::move(factory); }

namespace {
CJaxtilSample::ReportRun& HgPoroReportRun() {
  static CJaxtilSample::ReportRun run;
  return run;
}
CJaxtilSample::ScriptExport& HgPoroScriptExport() {
  static CJaxtilSample::ScriptExport exporter;
  return exporter;
}
}  // namespace

void CJaxtilSample::SetReportRun(ReportRun run) { HgPoroReportRun() = std::move(run); }
void CJaxtilSample::SetScriptExport(ScriptExport exporter) { HgPoroScriptExport() = std::move(exporter); }
void CJaxtilSample::AddScriptParameters(CScriptParameters* parameters) {
  if (parameters) FillScriptData(*parameters);
}
void CJaxtilSample::FillScriptData(CScriptParameters& dictionary) {
  if (HgPoroScriptExport()) HgPoroScriptExport()(*this, dictionary);
}
void CJaxtilSample::GenerateReports(std::shared_ptr<CReportModel> model) {
  if (model && HgPoroReportRun()) HgPoroReportRun()(*this, *model);
}
int CJaxtilSample::CountOutputReports() {
  const CHgReportListBase* list = ReportOptions ? ReportOptions->GetReportList() : nullptr;
  return HgPoroReportRun() && list ? static_cast<int>(list->CountSelected()) : 0;
}
std::vector<int> CJaxtilSample::ListOutputReports() {
  const CHgReportListBase* list = ReportOptions ? ReportOptions->GetReportList() : nullptr;
  return HgPoroReportRun() && list ? list->ListSelected() : std::vector<int>();
}
namespace {

CReportPageData* LastPage(CReportModel* model) {
  if (!model || model->GetPageCount() == 0) return nullptr;
  auto last = model->GetPagesEnd();
  return dynamic_cast<CReportPageData*>((*--last).get());
}

}  // namespace

CReportItem* CJaxtilSample::AddReportTable(CReportModel* model, CReportItem* anchor) {
  // Without choices the record describes itself whole.
  CReportPageData* page = LastPage(model);
  return page ? AddExportTables(*page, 0x3fu, anchor == page ? nullptr : anchor) : anchor;
}

CReportItem* CJaxtilSample::AddExportReportTable(CReportModel* model, CReportItem* anchor,
                                                 const CExportOptions& options) {
  CReportPageData* page = LastPage(model);
  if (!page) return anchor;
  unsigned flags = 0;
  for (int k = 0; k < 6; ++k)
    if (options.GetFlag(k)) flags |= 1u << k;
  return AddExportTables(*page, flags, anchor == page ? nullptr : anchor);
}

CReportItem* CJaxtilSample::AddAllTables(CReportItem* item) {
  CReportPageData* page = PageOfItem(item);
  if (!page) return item;
  // Export options as made, before any choice: every flag clear.
  constexpr unsigned kDefaultExportFlags = 0;
  return AddExportTables(*page, kDefaultExportFlags, item);
}

CReportItem* CJaxtilSample::AddExportTables(CReportPageData& page, unsigned flags, CReportItem* anchor) {
  CReportItem* last = anchor;
  auto heading = [&](unsigned id) {
    if (flags & 1u) last = AddReportHeader(id, &page, last);
  };
  auto asItem = [](CReportItem* i) { return dynamic_cast<CReportDataItemBase*>(i); };
  if ((flags & 4u) && SampleInfo) {
    heading(IDS_EXPORT_INFO);
    if (CReportDataItemBase* item = SampleInfo->AddExportTables(page, (flags & 1u) != 0, asItem(last))) last = item;
  }
  if ((flags & 4u) && AnalysisCond) {
    heading(IDS_EXPORT_CONDITIONS);
    // Flag 5 asks for the conditions' own tables: the pressure table.
    if (CReportDataItemBase* item = AnalysisCond->AddExportTables(page, (flags & 1u) != 0, (flags & 32u) != 0,
                                                                  asItem(last)))
      last = item;
  }
  if ((flags & 4u) && ReportOptions) {
    heading(IDS_EXPORT_REPORT_OPTIONS);
    if (CReportDataItemBase* item = ReportOptions->AddReportTable(&page, asItem(last), (flags & 1u) != 0)) last = item;
  }
  const SampleStatus status = GetStatus();
  const CJaxtilCollectedData* data = GetJaxtilCollectedData();
  if ((status == 16 || status == 32 || status == 4 || status == 2) && (flags & 24u) && data) {
    heading(DataHeadingId());
    if (CReportDataItemBase* item = data->AddExportTables(page, flags, asItem(last))) last = item;
  }
  if (flags & 2u) {
    heading(GetSampleLogTitleId());
    if (std::shared_ptr<CSampleLog> log = GetSampleLog()) last = log->AddReportTable(last ? last : &page);
  }
  return last;
}

CReportItem* CJaxtilSample::AddOptionsTables(CReportPageData& page, CReportItem* anchor) {
  CReportItem* last = anchor;
  auto asItem = [](CReportItem* i) { return dynamic_cast<CReportDataItemBase*>(i); };
  if (SampleInfo) {
    last = AddReportHeader(IDS_EXPORT_INFO, &page, last);
    if (CReportDataItemBase* item = SampleInfo->AddExportTables(page, true, asItem(last))) last = item;
  }
  if (AnalysisCond) {
    last = AddReportHeader(IDS_EXPORT_CONDITIONS, &page, last);
    if (CReportDataItemBase* item = AnalysisCond->AddExportTables(page, true, true, asItem(last))) last = item;
  }
  return last;
}

bool CJaxtilSample::SelectReports() { return ReportOptions && ReportOptions->SelectReports(); }
bool CJaxtilSample::CreateEditPages(CContainer* parent) { return Pages() && Pages()(*this, parent); }

namespace {
CJaxtilSample::SInteractiveEditors& JaxtilInteractiveEditors() {
  static CJaxtilSample::SInteractiveEditors editors;
  return editors;
}
}  // namespace

void CJaxtilSample::SetInteractiveEditors(SInteractiveEditors editors) { JaxtilInteractiveEditors() = std::move(editors); }
int CJaxtilSample::GetInteractiveEditorCount() {
  return JaxtilInteractiveEditors().count ? JaxtilInteractiveEditors().count(*this) : 0;
}
CStr CJaxtilSample::GetInteractiveEditorName(int n) {
  return JaxtilInteractiveEditors().name ? JaxtilInteractiveEditors().name(*this, n) : CStr();
}
bool CJaxtilSample::OpenInteractiveEditor(plat::Window* parent, int n) {
  return JaxtilInteractiveEditors().open && JaxtilInteractiveEditors().open(*this, parent, n);
}

// ---------------------------------------------------------------- start-up

void RegisterHgPoroSubsetOptions(const CStr& modelName) {
  auto set = [](int32_t density) {
    return std::make_shared<CSubsetOptions>(
        CSubsetOptions::FromValues({{kOptionMercuryDensityTable, density}, {8216, 0}, {8217, 0}}));
  };
  // A model registered before keeps none of its old ids: the family's table
  // is what the model offers.
  ReplaceSubsetOptions(CStr(u"JaxtilXX"), set(0));
  ReplaceSubsetOptions(CStr(u"SulvekXX"), set(0));
  ReplaceSubsetOptions(CStr(u"Wemb"), set(1));
  ReplaceSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"), set(1));
  SelectSubsetOptions(modelName);
}

void RegisterHgPoroFamily() {
  RegisterSampleType(SUBSET_HGPORO_SAMPLE, [](const CFileSpec& p, EHrxState m) -> CCoordSubset* {
    return CJaxtilSample::CreateAndLoad(p, m);
  }, SAMPLE_KIND_SAMPLE);
  RegisterSampleType(SUBSET_HGPORO_MATERIAL, [](const CFileSpec& p, EHrxState m) -> CCoordSubset* {
    return CJaxtilMaterialProp::Create(p, m);
  }, SAMPLE_KIND_OTHER);
  RegisterSampleType(SUBSET_HGPORO_PENETROMETER, [](const CFileSpec& p, EHrxState m) -> CCoordSubset* {
    return CJaxtilPenetrometerProp::Create(p, m);
  }, SAMPLE_KIND_OTHER);
  RegisterSampleType(SUBSET_HGPORO_ANALYSIS_CONDITIONS, [](const CFileSpec& p, EHrxState m) -> CCoordSubset* {
    return CJaxtilAnalysisCond::Create(p, m);
  }, SAMPLE_KIND_CONDITIONS);
  RegisterSampleType(SUBSET_HGPORO_REPORT_OPTIONS, [](const CFileSpec& p, EHrxState m) -> CCoordSubset* {
    return CJaxtilReportOptions::CreateAndLoad(p, m);
  }, SAMPLE_KIND_OTHER);
  RegisterSampleType(SUBSET_HGPORO_METHOD, [](const CFileSpec& p, EHrxState m) -> CCoordSubset* {
    return CHgPoroMethod::CreateAndLoad(p, m);
  }, SAMPLE_KIND_METHOD);
}
