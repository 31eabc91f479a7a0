#include "chemi/dynamic/FlowChemSample.h"

#include <istream>
#include <ostream>
#include <sstream>
#include <string>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemReportList.h"
#include "chemi/dynamic/FlowChemSampleInfo.h"
#include "chemi/dynamic/NexilReportOptions.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "core/Log.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/RawSubset.h"
#include "documents/SampleLog.h"
#include "documents/SampleNaming.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/UnreadableRecords.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportOptionsBase.h"
#include "reports/framework/ReportTypeBase.h"

namespace {

CFlowChemSample::ReportGenerator& Generator() {
  static CFlowChemSample::ReportGenerator g;
  return g;
}
CFlowChemSample::ReportSettingsHandOver& HandOver() {
  static CFlowChemSample::ReportSettingsHandOver h;
  return h;
}

CStr FlowDecimal(int64_t v) { return CStr::FromUtf8(std::to_string(v)); }
bool IsMethodTarget(const CFileSpec& path) { return path.SameExtension(CFileSpec(CStr(u"*.MTH"))); }

CFlowChemSample::OptionsSections& OptionsSectionsRef() {
  static CFlowChemSample::OptionsSections f;
  return f;
}

CFlowChemSample::EditorViewFactory& EditorViews() {
  static CFlowChemSample::EditorViewFactory f;
  return f;
}

CFlowChemSample::SSettingsPages& SettingsPages() {
  static CFlowChemSample::SSettingsPages f;
  return f;
}

bool FileListsRecord(const CSubsetFile* file, EFMDataID id) {
  if (!file) return false;
  std::set<uint16_t> ids;
  file->GetSubsetIds(ids);
  return ids.count(id) != 0;
}

}  // namespace

// ---------------------------------------------------------------- holders

CFlowChemRecordHolder::CFlowChemRecordHolder(CCoordSubset* parent, EFMDataID typeId)
    : CCoordSubset(parent), typeId_(typeId) {
  valid_ = 1;
}

void CFlowChemRecordHolder::Reset() {
  present_ = false;
  bytes_.clear();
}

bool CFlowChemRecordHolder::Load(std::istream& is) {
  std::string b;
  if (!CRawSubset::ReadAll(is, b) || b.empty()) return false;
  bytes_ = std::move(b);
  present_ = true;
  return true;
}

bool CFlowChemRecordHolder::Save(std::ostream& os) { return CRawSubset::WriteAll(os, bytes_); }

uint16_t CFlowChemRecordHolder::ReadFromFile(CSubsetFile* file) {
  if (!file) return 0;
  if (!FileListsRecord(file, typeId_)) {
    Reset();
    return 1;
  }
  return CCoordSubset::ReadFromFile(file);
}

int CFlowChemRecordHolder::WriteToFile(CSubsetFile* file) {
  if (!present_) return file ? 1 : 0;
  return CCoordSubset::WriteToFile(file);
}

SFlowChemRecordFactories& FlowChemRecordFactories() {
  static SFlowChemRecordFactories f{
      // The information takes over an older model's record (706) when the
      // file is of an older model.
      [](CCoordSubset* s) -> std::unique_ptr<CSampleInformationBase> { return NFlowChem::CSampleInfo::CreateForSample(s); },
      [](CCoordSubset* s) -> std::unique_ptr<CCoordSubset> {
        return std::make_unique<CFlowChemRecordHolder>(s, FLOWCHEM_SUBSET_ANALYSIS);
      },
      [](CCoordSubset* s, bool selective) -> std::unique_ptr<CCoordSubset> {
        if (selective) return CreateSelectiveAdsSampleReportOptions(s);
        return CreateSampleReportOptions(s);
      }};
  return f;
}

// ---------------------------------------------------------------- sample

void CFlowChemSample::SetReportGenerator(ReportGenerator generator) { Generator() = std::move(generator); }
void CFlowChemSample::SetReportSettingsHandOver(ReportSettingsHandOver handOver) { HandOver() = std::move(handOver); }

void CFlowChemSample::GenerateReports(std::shared_ptr<CReportModel> model) {
  // Without the report layer (a test of the records alone) there is no
  // report list either, so nothing could be reported.
  if (model && Generator()) Generator()(*this, *model);
}

CFlowChemSample::CFlowChemSample(const CFileSpec& path, EHrxState state) : CSampleBase(path, state) {
  if (!BuildRecords(false)) SetValid(false);
}

CFlowChemSample::~CFlowChemSample() {
  collected_.reset();
  reportOptions_.reset();
  analysis_.reset();
  info_.reset();
}

bool CFlowChemSample::BuildRecords(bool selective) {
  SFlowChemRecordFactories& f = FlowChemRecordFactories();
  collected_ = std::make_unique<CChemLibCollectedData>(this);
  info_ = f.info(this);
  analysis_ = f.analysis(this);
  reportOptions_ = f.reportOptions(this, selective);
  if (!info_ || !analysis_ || !reportOptions_ || !CreateSampleLog()) return false;
  // The information's log button adds to the sample's own log.
  if (auto* info = dynamic_cast<NFlowChem::CSampleInfo*>(info_.get())) info->SetSampleLog(GetSampleLog());
  return true;
}

CSelectiveAdsSample::CSelectiveAdsSample(const CFileSpec& path, EHrxState state) : CFlowChemSample(path, state) {
  // The breakthrough report options take the place of the plain ones.
  reportOptions_ = FlowChemRecordFactories().reportOptions(this, true);
}

CollectedDataBase* CFlowChemSample::GetCollectedData() { return collected_.get(); }
const CollectedDataBase* CFlowChemSample::GetCollectedData() const { return collected_.get(); }

bool CFlowChemSample::IsSelective() const { return GetSubsetOptions().IsOn(kOptionSelective); }

void CFlowChemSample::InitDocument(bool read) {
  std::shared_ptr<CSampleLog> log = GetSampleLog();
  if (!log || !info_ || !info_->IsValid() || !analysis_ || !analysis_->IsValid()) return;
  if (read) {
    Register();
  } else {
    RegisterKey();
    if (CSubsetFile* f = GetSubsetFile()) ReadStatusAttribute(f);
  }
}

uint16_t CFlowChemSample::ReadFromFile(CSubsetFile* file) {
  damaged_ = false;
  // Every record is read, also after one failed: what could be read is kept.
  bool ok = CCoordSubset::ReadFromFile(file) != 0;
  for (CCoordSubset* record : {static_cast<CCoordSubset*>(info_.get()), analysis_.get(), reportOptions_.get(),
                               static_cast<CCoordSubset*>(collected_.get())})
    ok = record->ReadFromFile(file) && ok;
  std::shared_ptr<CSampleLog> log = GetSampleLog();
  ok = log && log->ReadFromFile(file) && ok;
  // A record the file holds but that could not be read may have been
  // answered from the family's default document: the file was not read whole
  // all the same.
  if (file && !file->GetUnreadableRecords().empty()) ok = false;
  if (HandOver()) HandOver()(*this);
  if (!ok && file && file->HasStream()) {
    // What was read stays; the records that failed stay in the file, and a
    // save over it is refused, so the file is never replaced by defaults.
    damaged_ = true;
  }
  return ok ? 1 : 0;
}

uint16_t CFlowChemSample::ReadDefinitionRecords(CSubsetFile* file) {
  const bool ok = CCoordSubset::ReadFromFile(file) && info_->ReadFromFile(file) && analysis_->ReadFromFile(file) &&
                  reportOptions_->ReadFromFile(file);
  if (!ok) InitNew();
  return ok ? 1 : 0;
}

uint16_t CFlowChemMethod::ReadFromFile(CSubsetFile* file) {
  return GetNamingControl().ReadFromFile(file) && CFlowChemSample::ReadFromFile(file) ? 1 : 0;
}

uint16_t CFlowChemDefaultSample::ReadFromFile(CSubsetFile* file) {
  if (!IsValid()) return 0;
  return ReadDefinitionRecords(file);
}

uint16_t CSelectiveAdsDefaultSample::ReadFromFile(CSubsetFile* file) {
  if (!IsValid()) return 0;
  return ReadDefinitionRecords(file);
}

int CFlowChemSample::WriteSettingsRecords(CSubsetFile* file) {
  return CCoordSubset::WriteToFile(file) && info_->WriteToFile(file) && analysis_->WriteToFile(file) &&
         reportOptions_->WriteToFile(file);
}

int CFlowChemSample::WriteAnalysisRecords(CSubsetFile* file) {
  std::shared_ptr<CSampleLog> log = GetSampleLog();
  return log && log->WriteToFile(file) && analysis_->WriteToFile(file) && collected_->WriteToFile(file) ? 1 : 0;
}

int CFlowChemSample::WriteDocument(CSubsetFile* file, bool namingFirst) {
  if (!file) return 0;
  CSubsetFile* own = GetSubsetFile();
  const bool other = own && own != file;
  // A file that was not read whole is not written over: its unread records
  // would be replaced by what the reader left.
  if (damaged_ && !other) {
    CStr text(static_cast<unsigned>(IDS_DAMAGED_SAVE_REFUSED));
    text.Replace(CStr(u"%s"), file->GetPath().GetFullPath());
    LogMessageBox(text, nullptr, 2);
    return 0;
  }
  if (namingFirst && !GetNamingControl().WriteToFile(file)) return 0;
  // Saving into another file: the recorded-data blocks go first, so the
  // experiments keep their block numbers.
  if (other && own->HasStream() && !own->CopySegments(this, file)) {
    file->SetLastError(SUBSET_ERR_SEGMENT_COPY);
    return 0;
  }
  // Experiments of the older generation: their recorded data go into the
  // target in the current form, over the raw blocks they had.
  for (size_t i = 0; i < collected_->GetExperimentCount(); ++i) {
    CExperiment* x = collected_->GetExperiment(i);
    if (x && x->IsZorpJevkData() && !x->CopyRawDataBlock(this, *file)) return 0;
  }
  int ok = WriteSettingsRecords(file);
  const bool method = IsMethodTarget(file->GetPath());
  SampleStatus statusToStore = GetStatus();
  if (method) {
    // A method carries the default document's (empty) data and log.
    auto* def = dynamic_cast<CFlowChemSample*>(::GetDefaultSample(FLOWCHEM_SUBSET_SAMPLE));
    CFlowChemSample* source = def && def != this ? def : this;
    std::shared_ptr<CSampleLog> log = source->GetSampleLog();
    if (ok) ok = source->collected_->WriteToFile(file) && log && log->WriteToFile(file);
    statusToStore = SAMPLE_STATUS_NEW;
  } else if (ok) {
    std::shared_ptr<CSampleLog> log = GetSampleLog();
    ok = collected_->WriteToFile(file) && log && log->WriteToFile(file);
    if (GetStatus() == SAMPLE_STATUS_UNFINISHED && other && GetHubState() != HRX_DEGAS_ATTACH)
      statusToStore = collected_->GetExperimentCount() > 0 ? 1 : SAMPLE_STATUS_NEW;
  }
  // A failed write commits nothing: the target keeps what it held.
  if (!ok) return 0;
  if (!GetParent()) {
    CFileManager* fm = CFileManager::Get();
    if (!method && !IsSelective() && fm && fm->IsProductFileType(GetTypeId()) && own) {
      if (own->GetAttribute(FATTR_SECOND_NAME).IsEmpty()) {
        const CStr app = own->GetAttribute(FATTR_APP_NAME);
        own->SetAttribute(FATTR_SECOND_NAME, app);
        file->SetAttribute(FATTR_SECOND_NAME, app);
      }
      file->SetAttribute(FATTR_SECOND_NAME, own->GetAttribute(FATTR_SECOND_NAME));
    }
    const CStr app = fm ? fm->GetAppName(GetTypeId()) : CStr();
    if (!app.IsEmpty()) file->SetAttribute(FATTR_APP_NAME, app);
    file->SetAttribute(FATTR_VERSION, CStr(u"V01.00"));
    file->SetAttribute(FATTR_KIND, CStr(method ? u"Method" : u"Sample"));
    file->SetAttribute(FATTR_STATUS, FlowDecimal(statusToStore));
    file->SetAttribute(FATTR_SAMPLE_ID, info_->GetDescription());
    if (!file->Store()) return 0;
    file->UpdateAttributeCache();
  }
  CBaseEvtNotify<CSampleBase>::NotifyAll(file->GetPath());
  return 1;
}

// Written into a method file the naming settings go first, where the
// method's reader takes them.
int CFlowChemSample::WriteToFile(CSubsetFile* file) {
  return WriteDocument(file, file && IsMethodTarget(file->GetPath()));
}
int CFlowChemMethod::WriteToFile(CSubsetFile* file) { return WriteDocument(file, true); }
int CFlowChemDefaultSample::WriteToFile(CSubsetFile* file) { return IsValid() ? WriteDocument(file, true) : 0; }
int CSelectiveAdsDefaultSample::WriteToFile(CSubsetFile* file) { return IsValid() ? WriteDocument(file, true) : 0; }

int CFlowChemSample::SaveAs(const CFileSpec& path) {
  if (!IsValid()) return 0;
  return CSampleBase::SaveAs(path);
}

std::vector<int32_t> CFlowChemSample::GetSubfileKinds() const { return MethodKindsOfSample(GetTypeId()); }

void CFlowChemSample::InitNew() {
  CSampleBase::InitNew();
  if (info_) info_->Reset();
  if (analysis_) analysis_->Reset();
  if (reportOptions_) reportOptions_->Reset();
  if (collected_) collected_->InitNew();
  damaged_ = false;
  if (!GetParent() && GetHubState() == HRX_EDIT)
    if (CSubsetFile* f = GetSubsetFile())
      if (CFileManager* fm = CFileManager::Get()) {
        const CStr app = fm->GetAppName(GetTypeId());
        if (!app.IsEmpty()) f->SetAttribute(FATTR_APP_NAME, app);
      }
}

void CFlowChemSample::ResetCollectedDataOnFlags(unsigned flags) {
  if (flags & (SAMPLE_STATUS_ENTERED | SAMPLE_STATUS_NEW)) collected_->InitNew();
}

bool CFlowChemSample::IsFamilyEnabled() {
  return CSampleBase::IsFamilyEnabled() && collected_->GetExperimentCount() > 0;
}

int CFlowChemSample::GetInteractiveEditorCount() {
  int n = 2;
  for (CExperiment* e : collected_->GetExperimentList().Items())
    if (e && (e->GetPointCount() > 0 || collected_->GetLinkCount(e->GetGuid()) > 0)) ++n;
  return n;
}

CStr CFlowChemSample::GetInteractiveEditorName(int n) {
  if (n == 0) return CStr(IDS_EDITOR_OVERLAY);
  if (n == 1) return CStr(IDS_EDITOR_STACKED);
  int k = n - 2;
  for (CExperiment* e : collected_->GetExperimentList().Items()) {
    if (!e || (e->GetPointCount() == 0 && collected_->GetLinkCount(e->GetGuid()) == 0)) continue;
    if (k-- == 0)
      return IsSelective() ? CStr(IDS_EDITOR_BREAKTHROUGH)
                           : CStr(IDS_EDITOR_EXPERIMENT) + CStr(u" - ") + e->GetDescription();
  }
  return CStr();
}

bool CFlowChemSample::LoadDefinitionFrom(const CFileSpec& source, bool force) {
  if (GetStatus() != SAMPLE_STATUS_NEW && !force) return false;
  const uint16_t model = info_->GetExtraWord();
  // A file that does not read whole leaves the sample's settings as they
  // were, not half taken over.
  std::stringstream before[3];
  CCoordSubset* records[3] = {info_.get(), analysis_.get(), reportOptions_.get()};
  for (int i = 0; i < 3; ++i) records[i]->Save(before[i]);
  const bool ok = info_->Load(source, HRX_READER) && analysis_->Load(source, HRX_READER) &&
                  reportOptions_->Load(source, HRX_READER);
  if (!ok)
    for (int i = 0; i < 3; ++i) {
      before[i].seekg(0);
      records[i]->Load(before[i]);
    }
  info_->SetExtraWord(model);
  // The signals a method's graphs name are those of the instrument it was
  // made on: this sample's graphs start from the default signals.
  if (auto* options = dynamic_cast<CReportOptionsBase*>(reportOptions_.get()))
    if (CReportListBase* list = options->GetReportList())
      for (uint16_t i = 0; i < list->GetCount(); ++i)
        if (auto* graph = dynamic_cast<IFlowChemGraphSignals*>(list->GetAt(i))) graph->ResetSignals();
  return ok;
}

void CFlowChemSample::MakeNamingControl(NewSampleIDControl& out, CFileSpec& path, const CFileSpec& source) {
  out.Reset();
  const bool hadExtension = !path.GetExtension().IsEmpty();
  path.Clear();
  CFileSpec reserved;
  uint32_t number = 0;
  CSampleBase* general = ::GetDefaultSample(FLOWCHEM_SUBSET_METHOD);
  if (IsMethodTarget(source)) {
    auto* method = dynamic_cast<CFlowChemMethod*>(FindOpenDocument(source));
    std::unique_ptr<CFlowChemMethod> temporary;
    if (!method) {
      temporary = std::make_unique<CFlowChemMethod>(source, HRX_READER);
      temporary->InitDocument(true);
      method = temporary.get();
    }
    if (method && method->IsValid()) {
      out.CopySettings(method->GetNamingControl());
      path.SetFolder(out.GetTargetDirectory());
      const NewSampleIDControl& own = method->GetNamingControl();
      if (own.HasOwnDirectory() && own.HasOwnSequence()) {
        // The method's own templates name its samples, and its sequence
        // moves on in its own file.
        path.SetFileName(u"*.SMP");
        number = NextSampleFileName(path, method, method);
        reserved = source;
        if (hadExtension) {
          method->GetNamingControl().AdvanceSequence();
          method->SaveAs(CFileSpec());
        }
      } else if (general) {
        path.SetFileName(u"*.SMP");
        number = NextSampleFileName(path, general, general);
        reserved = general->GetFileSpec();
      }
    }
  } else if (general && source == general->GetFileSpec()) {
    path.SetFolder(GetSampleDirectory());
    path.SetFileName(u"*.SMP");
    number = NextSampleFileNameForType(path, FLOWCHEM_SUBSET_METHOD);
    out.CopySettings(general->GetNamingControl());
    reserved = source;
  }
  if (!reserved.IsEmpty()) out.ReserveName(reserved, number);
}

void CFlowChemSample::SetOptionsSectionsBuilder(OptionsSections builder) { OptionsSectionsRef() = std::move(builder); }
bool CFlowChemSample::HasOptionsSectionsBuilder() { return static_cast<bool>(OptionsSectionsRef()); }
CReportItem* CFlowChemSample::AddOptionsSections(CReportItem* page, CReportItem* after) {
  return OptionsSectionsRef() ? OptionsSectionsRef()(*this, page, after) : after;
}

void CFlowChemSample::SetEditorViewFactory(EditorViewFactory factory) { EditorViews() = std::move(factory); }
bool CFlowChemSample::CreateEditorView(CContainer* parent) { return EditorViews() && EditorViews()(*this, parent); }

CFlowChemSample::SSettingsPages& CFlowChemSample::GetSettingsPages() { return SettingsPages(); }

bool CFlowChemSample::HoldsMassSpecDataSet() const {
  const CChemLibCollectedData* data = GetChemCollectedData();
  if (!data || data->GetExperimentList().GetCount() == 0) return false;
  const CExperiment* first = data->GetExperimentList().GetAt(0);
  return first && first->GetPointCount() == 0 && data->GetLinkedExperiments(first)->GetCount() > 0;
}

int CFlowChemSample::EditSettings(plat::Window* parent) {
  auto* options = dynamic_cast<CNexilReportOptions*>(reportOptions_.get());
  const SSettingsPages& pages = SettingsPages();
  auto page = [&](const std::function<bool(CFlowChemSample&, plat::Window*)>& make) {
    return make && make(*this, parent);
  };
  auto reportOptions = [&] { return options && options->EditOptions(parent); };
  if (GetTypeId() == FLOWCHEM_SUBSET_METHOD || IsDefaultSample()) {
    if (!parent || !page(pages.information)) return 0;
    const bool program = page(pages.conditions);
    return reportOptions() && program ? 1 : 0;
  }
  const bool information = page(pages.information);
  bool refused = !information;
  if (!IsSelective()) {
    if (!information) return 0;
    if (HoldsMassSpecDataSet()) {
      if (!page(pages.massSpec)) return 0;
    } else {
      refused = !page(pages.conditions);
    }
  }
  if (refused) return 0;
  return reportOptions() ? 1 : 0;
}

void CFlowChemSample::RegisterMeta() {}

// ---------------------------------------------------------------- factories

bool CFlowChemSample::SelectReports() {
  auto* options = dynamic_cast<CReportOptionsBase*>(reportOptions_.get());
  return options && options->RunReportSelectDialog();
}

std::unique_ptr<CFlowChemSample> CFlowChemSample::OpenOverlaySample(size_t i) const {
  auto* options = dynamic_cast<CReportOptionsBase*>(reportOptions_.get());
  OverlayList* overlays = options ? options->GetOverlayList() : nullptr;
  if (!overlays || i >= overlays->GetCount() || overlays->GetFile(static_cast<int>(i)).IsEmpty()) return nullptr;
  CFileSpec spec = CFileSpec::FromNative(overlays->GetFile(static_cast<int>(i)).ToUtf8());
  if (!spec.IsAbsolute()) spec.ResolveAgainst(GetFileSpec());
  if (!spec.FileExists() || spec == GetFileSpec()) return nullptr;
  std::unique_ptr<CFlowChemSample> overlay(CreateFlowChemSample(spec, HRX_READER, true));
  if (!overlay || !overlay->IsValid()) return nullptr;
  return overlay;
}

CFlowChemSample* CreateFlowChemSample(const CFileSpec& path, EHrxState state, bool read) {
  auto* s = new CFlowChemSample(path, state);
  s->InitDocument(read);
  return s;
}

CCoordSubset* NewFlowChemMethod(const CFileSpec& path, EHrxState state) {
  auto* m = new CFlowChemMethod(path, state);
  m->InitDocument(false);
  return m;
}

bool CFlowChemSample::TakeDefaultLoadings() {
  // A table of the built-in metals alone loads nothing: it gives way.
  auto* info = dynamic_cast<NFlowChem::CSampleInfo*>(info_.get());
  auto* def = dynamic_cast<CFlowChemSample*>(::GetDefaultSample(FLOWCHEM_SUBSET_SAMPLE));
  auto* defInfo = def && def != this ? dynamic_cast<NFlowChem::CSampleInfo*>(def->GetSampleInfo()) : nullptr;
  if (!info || !defInfo) return false;
  const std::shared_ptr<MetalTable> own = info->GetMetalTable(), theirs = defInfo->GetMetalTable();
  if (!theirs || !theirs->HasMetalLoading() || (own && own->HasMetalLoading())) return false;
  info->SetMetalTable(*theirs);
  return true;
}

CCoordSubset* NewFlowChemSample(const CFileSpec& path, EHrxState state) {
  // File > New Sample and the imports make their samples here: a sample
  // that did not exist starts with the default sample's loadings.
  const bool made = !path.FileExists();
  CFlowChemSample* s = CreateFlowChemSample(path, state, true);
  if (made && s->IsValid()) s->TakeDefaultLoadings();
  return s;
}

CCoordSubset* NewSelectiveAdsSample(const CFileSpec& path, EHrxState state) {
  auto* s = new CSelectiveAdsSample(path, state);
  s->InitDocument(true);
  return s;
}

CCoordSubset* NewFlowChemSampleFromDataFile(const CFileSpec& path, EHrxState state) {
  CFlowChemSample* s = CreateFlowChemSample(path, state, false);
  if (CChemLibCollectedData* data = s->GetChemCollectedData()) {
    if (data->GetStoredVersion() < 5) data->LoadAllExperiments();
    CSubsetFile* file = s->GetSubsetFile();
    data->ReadFromFile(file);
    // The instrument software may keep the sample's information with its
    // data: the sample takes it over.
    if (FileListsRecord(file, FLOWCHEM_SUBSET_INFO) && s->GetSampleInfo()) s->GetSampleInfo()->ReadFromFile(file);
    // The instrument software keeps the metals with its pulse experiments:
    // the first pulse's table becomes the sample's, which the reports use.
    auto* info = dynamic_cast<NFlowChem::CSampleInfo*>(s->GetSampleInfo());
    for (size_t i = 0; info && i < data->GetExperimentCount(); ++i) {
      CExperiment* e = data->GetExperiment(i);
      if (!e || e->GetExperimentType() != 4) continue;
      if (e->GetMetalTable().GetCount() > 0) info->SetMetalTable(e->GetMetalTable());
      break;
    }
    if (HandOver()) HandOver()(*s);
    // Each experiment goes to the selected reports that read its kind: the
    // surface-area ones the flowing-gas experiments (type 3), the pulse
    // report the pulse experiments (type 4).
    auto* options = dynamic_cast<CReportOptionsBase*>(s->GetReportOptions());
    CReportListBase* types = options ? options->GetReportList() : nullptr;
    std::shared_ptr<CExperimentList> groups = data->BuildExperimentGroups();
    const std::pair<ReportID, uint16_t> readers[] = {{2001, 3}, {2002, 3}, {2004, 4}};
    for (const auto& [id, type] : readers) {
      auto* report = types && groups && options->IsReportSelected(id)
                         ? dynamic_cast<IFlowChemReportType*>(types->FindById(id))
                         : nullptr;
      std::shared_ptr<CSelectedExperiments> selection = report ? report->GetSelectedExperiments() : nullptr;
      if (!selection) continue;
      selection->SyncExperimentSelection(*groups, s->GetFileSpec(), false);
      for (size_t i = 0; i < groups->GetCount() && i < selection->GetCount(); ++i)
        if (CExperiment* e = groups->GetAt(i); e && e->GetExperimentType() == type) selection->GetAt(i).included = 1;
    }
  }
  return s;
}

// A report-options file (*.RPO) of the family, opened on its own.
CCoordSubset* NewFlowChemReportOptions(const CFileSpec& path, EHrxState state) {
  return CreateNexilReportOptions(path, state).release();
}

CCoordSubset* NewSelectiveAdsReportOptions(const CFileSpec& path, EHrxState state) {
  return CreateSelectiveAdsReportOptions(path, state).release();
}

CSampleBase* NewFlowChemDefaultSample(const CFileSpec& path, const CStr& modelName, EHrxState state) {
  return WithModelOptions(modelName, [&]() -> CSampleBase* {
    auto* d = new CFlowChemDefaultSample(path, state);
    d->InitDocument(true);
    return d;
  });
}

CSampleBase* NewSelectiveAdsDefaultSample(const CFileSpec& path, const CStr& modelName, EHrxState state) {
  return WithModelOptions(modelName, [&]() -> CSampleBase* {
    auto* d = new CSelectiveAdsDefaultSample(path, state);
    d->InitDocument(true);
    return d;
  });
}

void RegisterFlowChemModelOptions(const CStr& modelName) {
  // Columns: Tizk, Yelk and Zorp, Zorp Zadoravo, Jevk, Jevk Zadoravo, Tvor,
  // Dobz Dynamic Chemi, Breakthrough, Zadoravo Dynamic Chemi.
  static const char* const kOn[15] = {
      "100000000", "011000000", "010000000", "000110000", "000001000", "000000100", "000000001", "011001101",
      "011001001", "000110000", "000110000", "111110001", "111110000", "011111000", "000000010",
  };
  static const int32_t k6159[9] = {0, 0, 0, 0, 0, 500, 5000, 0, 0};
  static const int32_t k6160[9] = {100, 100, 100, 100, 100, 20, 20, 20, 20};
  struct SName {
    const char16_t* name;
    int column;
  };
  static const SName kNames[10] = {{u"Tizk", 0}, {u"Yelk", 1},  {u"Zorp", 1},  {u"Zorp Zadoravo", 2},
                                   {u"Jevk", 3}, {u"Jevk Zadoravo", 4}, {u"Tvor", 5}, {u"Dobz Dynamic Chemi", 6},
                                   {u"Breakthrough", 7}, {u"Zadoravo Dynamic Chemi", 8}};
  for (const SName& n : kNames) {
    std::vector<std::pair<int, bool>> flags;
    for (int i = 0; i < 15; ++i) flags.emplace_back(6144 + i, kOn[i][n.column] == '1');
    RegisterSubsetOptions(CStr(n.name), std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags(flags)));
  }
  for (const SName& n : kNames)
    RegisterSubsetOptions(CStr(n.name), std::make_shared<CSubsetOptions>(CSubsetOptions::FromValues(
                                            {{6159, k6159[n.column]}, {6160, k6160[n.column]}})));
  // The family's set is selected only when no other family chose one yet.
  std::shared_ptr<CSubsetOptions> current = GetCurrentSubsetOptions();
  if (!current || current->Names().empty()) SelectSubsetOptions(modelName);
}

void RegisterFlowChemDocumentTypes(const FlowChemAdsorptiveFactory& adsorptive) {
  RegisterSampleType(FLOWCHEM_SUBSET_METHOD, &NewFlowChemMethod, SAMPLE_KIND_METHOD);
  RegisterSampleType(FLOWCHEM_SUBSET_SAMPLE, &NewFlowChemSample, SAMPLE_KIND_SAMPLE);
  if (adsorptive) RegisterSampleType(320, adsorptive, SAMPLE_KIND_OTHER);
  RegisterSampleType(702, &NewFlowChemReportOptions, SAMPLE_KIND_OTHER);
  RegisterSampleType(FLOWCHEM_SUBSET_DATA_FILE, &NewFlowChemSampleFromDataFile, SAMPLE_KIND_SAMPLE,
                     FLOWCHEM_SUBSET_SAMPLE);
}

void RegisterSelectiveAdsDocumentTypes() {
  RegisterSampleType(FLOWCHEM_SUBSET_SELECTIVE_SAMPLE, &NewSelectiveAdsSample, SAMPLE_KIND_SAMPLE);
  RegisterSampleType(908, &NewSelectiveAdsReportOptions, SAMPLE_KIND_OTHER);
}
