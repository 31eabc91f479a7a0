#include "particle/ui/ParticleSamplePages.h"

#include <vector>

#include "core/DataContainer.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/HrxHub.h"
#include "documents/SampleBase.h"
#include "documents/SampleLog.h"
#include "documents/SubsetFile.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "forms/RadioField.h"
#include "documents/ui/UserParameterEditor.h"
#include "particle/ParticleAnalysisCond.h"
#include "particle/ParticleCollectedData.h"
#include "particle/ParticleReportDesc.h"
#include "particle/ParticleSampleInfo.h"
#include "particle/VedezeSample.h"
#include "particle/ui/AnlCondEditors.h"
#include "particle/ui/BasicSampleEditor.h"
#include "particle/ui/LiquidEditors.h"
#include "particle/ui/MergeFields.h"
#include "particle/ui/ParticleExport.h"
#include "particle/ui/ReportOptionEditors.h"
#include "particle/ui/SelectReportsDlg.h"
#include "platform/ui/DialogTemplate.h"

namespace NPartlib {

CPartSampleInfoEditor::CPartSampleInfoEditor(CContainer* parent, CParticleSampleInfo* info, int templateId,
                                             CVedezeSample* sample)
    // Methods, the program's own and the instrument's, carry the model text.
    : SmpInfoEditorBase(parent, info, templateId, CStr(u"Vizi")),
      particleInfo_(info),
      sample_(sample),
      templateId_(templateId) {
  if (!info) return;
  if (info->GetEntryMode() > 1) info->SetEntryMode(0);
  if (IsMethodForm()) info->SetEntryMode(0);
  mode_ = HasControl(IDC_ANALYSED) ? AddRadioField(reinterpret_cast<short&>(info->EntryModeMember()), IDC_ANALYSED, IDC_ENTERED)
                                   : nullptr;
  if (mode_ && IsSampleForm()) {
    AddStatusField(mode_, kEntryModeMask);
    mode_->setNotifyChanged([this] { OnDataKindChanged(); });
  }
  if (CQdButtonField* b = AddButtonField(IDC_SAMPLE_LOG))
    b->GetClickedServer().AddHandler(kEventClicked, IDC_SAMPLE_LOG, IDC_SAMPLE_LOG, this,
                                     &CPartSampleInfoEditor::OnEditSampleLog);
  if (CQdButtonField* b = sample_ && HasControl(IDC_LOAD_SETUP) ? AddButtonField(IDC_LOAD_SETUP) : nullptr) {
    b->GetClickedServer().AddHandler(kEventClicked, IDC_LOAD_SETUP, IDC_LOAD_SETUP, this,
                                     &CPartSampleInfoEditor::OnLoadSetup);
    // A sample with data keeps its setup.
    if (IsSampleForm()) AddStatusField(b, 7);
  }
  if (CQdButtonField* b = sample_ && HasControl(IDC_MERGE) ? AddButtonField(IDC_MERGE) : nullptr) {
    b->GetClickedServer().AddHandler(kEventClicked, IDC_MERGE, IDC_MERGE, this, &CPartSampleInfoEditor::OnMergeData);
    // Merge data belong to a finished analysis: not while one is unfinished,
    // and entered data take their distribution on the interactive report.
    if (IsSampleForm()) AddStatusField(b, kMergeMask);
  }
  AttachToDialog(info->GetUserParameters(), *this);
  InitFields();
  if (mode_ && IsMethodForm()) mode_->Enable(false);
  RefreshSampleStatus(true);
  SetCurrentField(nullptr);
}

bool CPartSampleInfoEditor::IsMethodForm() const {
  if (sample_) return sample_->GetTypeId() == SUBSET_PSIZE_METHOD;
  return templateId_ == IDD_METHOD;
}

bool CPartSampleInfoEditor::IsSampleForm() const {
  if (sample_) return sample_->GetTypeId() != SUBSET_PSIZE_METHOD && !sample_->IsDefaultSample();
  return templateId_ == IDD_SAMPLE;
}

int CPartSampleInfoEditor::OnEditSampleLog(zEvent*) {
  std::shared_ptr<CSampleLog> log = particleInfo_ ? particleInfo_->GetSampleLog() : nullptr;
  if (log && log->EditDialog(GetWnd())) SetModified(true);
  return 1;
}

int CPartSampleInfoEditor::OnLoadSetup(zEvent*) {
  CFileSpec initial;
  if (g_pFileSubsystem)
    initial.SetFolder(IsSampleForm() ? g_pFileSubsystem->GetSampleDirectory()
                                                : g_pFileSubsystem->GetFileTypeFolder(5));
  SFileSelectParams params = GetFileSelectParams(3);
  params.SetTitleId(IDS_LOAD_SETUP_TITLE);
  params.SetMultiSelect(false);
  params.SetMustExist(true);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE) : nullptr;
  CFileSelector selector(params, initial.GetFullPath(), dir, 11);
  selector.SetFileType(1);
  selector.SetFileType(2);
  std::vector<CFileSpec> files = selector.ChooseFiles();
  if (!selector.IsCancelled() && !files.empty()) LoadSetupFromFile(files.front());
  return 1;
}

int CPartSampleInfoEditor::OnMergeData(zEvent*) {
  if (!sample_) return 1;
  if (RunMergeDialog(*sample_, GetWnd())) {
    SetModified(true);
    UpdateFields();
  }
  return 1;
}

bool CPartSampleInfoEditor::LoadSetupFromFile(const CFileSpec& file) {
  if (!sample_) return false;
  // The records are read in place: kept as they were and put back when the
  // file fails part way.
  CDataContainerSnapshot image;
  image.Add(*sample_->GetParticleSampleInfo());
  image.Add(*sample_->GetAnalysisCond());
  image.Add(*sample_->GetReportDesc());
  image.Add(*sample_->GetEnteredData());
  bool loaded = false;
  {
    // The user gets one message, not one per record.
    CLogQuietScope quiet;
    loaded = sample_->LoadSetupFrom(file, 0) != 0;
  }
  if (loaded) {
    if (CContainer* frame = GetDocumentFrame()) frame->RefreshAll();
    else UpdateFields();
    SetModified(true);
    return true;
  }
  int32_t code = 0;
  for (const CCoordSubset* r : std::initializer_list<const CCoordSubset*>{
           sample_->GetParticleSampleInfo(), sample_->GetAnalysisCond(), sample_->GetReportDesc(), sample_->GetEnteredData()})
    if (code == 0 && r) code = r->GetFileError();
  if (CFileManager* fm = CFileManager::Get(); code == 0 && fm) code = fm->GetPendingError();
  image.Restore();
  UpdateFields();
  LogSystemError(code ? code : SUBSET_ERR_NO_BLOCK, file.GetDisplayPath(), 2);
  return false;
}

void CPartSampleInfoEditor::SetModified(bool modified) {
  SmpInfoEditorBase::SetModified(modified);
  if (modified) ShowChangeOnOtherPages(*this);
}

void CPartSampleInfoEditor::OnEditDisableNotify(const CHrxKey& key, SampleStatus status) {
  SmpInfoEditorBase::OnEditDisableNotify(key, status);
  if (!sample_ || GetKey().IsNull() || !(key == GetKey())) return;
  sample_->OnEditDisable(status);
  UpdateFields();
}

CDefPartSampleInfoEditor::CDefPartSampleInfoEditor(CContainer* parent, CParticleSampleInfo* info, bool method,
                                                   CVedezeSample* sample)
    : CPartSampleInfoEditor(parent, info, method ? IDD_METHOD : IDD_DEFAULT, sample) {
  if (!info || !mode_ || method) return;
  previous_ = info->GetEntryMode();
  AddStatusField(mode_, kEntryModeMask);
  mode_->setNotifyChanged([this] { OnEntryModeChanged(); });
  RefreshSampleStatus(true);
}

void CDefPartSampleInfoEditor::OnEntryModeChanged() {
  if (!particleInfo_) return;
  CHrxHub* hub = CHrxHub::Get();
  const uint16_t mode = particleInfo_->GetEntryMode();
  if (mode == previous_) return;
  const SampleStatus next = mode == 0 ? SAMPLE_STATUS_NEW : SAMPLE_STATUS_ENTERED;
  if (hub && hub->SetStatusRequest(this, GetKey(), next) == HRX_ACCEPTED) {
    previous_ = mode;
    return;
  }
  LogMessageBoxId(IDS_DATA_KIND_REFUSED, nullptr, 2);
  particleInfo_->SetEntryMode(previous_);
  UpdateFields();
}

namespace {

// Posted to a page that changed its records.
struct SOtherPagesStale {};

bool g_loadingOtherPages = false;

}  // namespace

void ShowChangeOnOtherPages(CQdEditor& page) {
  if (g_loadingOtherPages || !page.Exists() || !page.GetDocumentFrame()) return;
  page.OnPosted<SOtherPagesStale>([&page](const SOtherPagesStale&) {
    CContainer* frame = page.GetDocumentFrame();
    if (!frame || g_loadingOtherPages) return;
    g_loadingOtherPages = true;
    for (CQdEditor* other : std::vector<CQdEditor*>(frame->GetPages()))
      if (other && other != &page && other->Exists()) other->UpdateFields();
    g_loadingOtherPages = false;
  });
  page.Post(SOtherPagesStale{});
}

bool CreateVedezePages(CVedezeSample& sample, CContainer* parent) {
  if (!parent) return false;
  CParticleSampleInfo* info = sample.GetParticleSampleInfo();
  if (!info) return false;
  const bool method = sample.GetTypeId() == SUBSET_PSIZE_METHOD;
  const bool def = !method && sample.IsDefaultSample();
  const int t = method ? CPartSampleInfoEditor::IDD_METHOD
                       : def ? CPartSampleInfoEditor::IDD_DEFAULT : CPartSampleInfoEditor::IDD_SAMPLE;
  bool ok = false;
  if (GetDialogTemplateSize(t).created) {
    SmpInfoEditorBase* page = (method || def) ? new CDefPartSampleInfoEditor(parent, info, method, &sample)
                                              : new CPartSampleInfoEditor(parent, info, t, &sample);
    ok = page->Exists();
  } else if (def) {
    // The default sample's other pages are still made without this one.
    ok = true;
  }
  // A method and the default sample are set-ups only: their pages work
  // without the tests a method file carries for new samples.
  CVedezeCollectedData* data = method || def ? nullptr : sample.GetVedezeCollectedData();
  // How the analysis is run: the conditions with their liquid and material,
  // then the options.
  if (ok && sample.GetAnalysisCond()) ok = CreateAnlCondEditors(parent, *sample.GetAnalysisCond(), data);
  // The report options: which reports, with which options.
  if (ok && sample.GetReportDesc())
    ok = sample.GetReportDesc()->CreateDescEditor(parent, data ? &data->GetVedezeTests() : nullptr, 0, 1.0);
  if (!parent->GetPages().empty()) parent->ShowPage(0);
  return ok;
}

void InstallParticleSamplePages() {
  InstallParticleReportEditors();
  RegisterVedezeOwnFileNames();
  CVedezeSample::SetPageFactory([](CVedezeSample& sample, CContainer* parent) { return CreateVedezePages(sample, parent); });
  InstallParticleTextExporter();
  CBaseReportDesc::SetChooser([](CVedezeReportList& list) { return SelectParticleReports(list, nullptr); });
  CBaseReportDesc::SetDescEditorMaker(
      [](CBaseReportDesc& record, CContainer* container, const CTestDataList* tests, int templateId, double) {
        const int id = templateId ? templateId : IDD_REPORT_DESC;
        return GetDialogTemplateSize(id).created && (new CReportDescEditor(container, record, tests, templateId))->Exists();
      });
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        if (auto* sample = dynamic_cast<CVedezeSample*>(&record); sample && (operation == 21 || operation == 23)) {
          // The overview opens on the quick set-up page, with the full pages
          // behind it; the edit view has the full pages.
          const bool basic = operation == 23 && CreateBasicEditor(*sample, &container);
          const bool full = sample->CreateEditors(&container);
          if (basic) container.ShowPage(0);
          return basic || full;
        }
        // A file of its own: a liquid, conditions or report options.
        if (!record.GetParent() && (operation == 21 || operation == 23)) {
          if (auto* liquid = dynamic_cast<CLiquidProperties*>(&record))
            return GetDialogTemplateSize(IDD_LIQUID_FILE).created && (new CLiquidPropEditor(*liquid, &container))->Exists();
          if (auto* cond = dynamic_cast<CVedezeAnalysisCond*>(&record)) return CreateAnlCondEditors(&container, *cond, nullptr);
          if (auto* desc = dynamic_cast<CVedezeReportDesc*>(&record)) return desc->CreateDescEditor(&container, nullptr, 0, 1.0);
        }
        return previous ? previous(container, record, operation, extra) : false;
      });
}

}  // namespace NPartlib
