#include "particle/ui/ParticleSamplePages.h"

#include "core/Log.h"
#include "documents/HrxHub.h"
#include "documents/SampleBase.h"
#include "documents/SampleLog.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "forms/RadioField.h"
#include "gasads/ui/GasAdsSampleInfoEditor.h"
#include "particle/ParticleReportDesc.h"
#include "particle/ParticleSampleInfo.h"
#include "particle/VedezeSample.h"
#include "particle/ui/SelectReportsDlg.h"
#include "platform/ui/DialogTemplate.h"

namespace NPartlib {

CPartSampleInfoEditor::CPartSampleInfoEditor(CContainer* parent, CParticleSampleInfo* info, int templateId)
    : SmpInfoEditorBase(parent, info, templateId), particleInfo_(info) {
  if (!info) return;
  if (info->GetEntryMode() > 1) info->SetEntryMode(0);
  if (templateId == IDD_METHOD) info->SetEntryMode(0);
  mode_ = AddRadioField(reinterpret_cast<short&>(info->EntryModeMember()), IDC_ANALYSED, IDC_ENTERED);
  if (mode_ && templateId == IDD_SAMPLE) {
    AddStatusField(mode_, kEntryModeMask);
    mode_->setNotifyChanged([this] { OnDataKindChanged(); });
  }
  if (CQdButtonField* b = AddButtonField(IDC_SAMPLE_LOG))
    b->GetClickedServer().AddHandler(kEventClicked, IDC_SAMPLE_LOG, IDC_SAMPLE_LOG, this,
                                     &CPartSampleInfoEditor::OnEditSampleLog);
  AttachToDialog(info->GetUserParameters(), *this);
  InitFields();
  if (mode_ && templateId == IDD_METHOD) mode_->Enable(false);
  RefreshSampleStatus(true);
  SetCurrentField(nullptr);
}

int CPartSampleInfoEditor::OnEditSampleLog(zEvent*) {
  std::shared_ptr<CSampleLog> log = particleInfo_ ? particleInfo_->GetSampleLog() : nullptr;
  if (log && log->EditDialog(GetWnd())) SetModified(true);
  return 1;
}

CDefPartSampleInfoEditor::CDefPartSampleInfoEditor(CContainer* parent, CParticleSampleInfo* info, bool method)
    : CPartSampleInfoEditor(parent, info, method ? IDD_METHOD : IDD_DEFAULT) {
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
    SmpInfoEditorBase* page = (method || def) ? new CDefPartSampleInfoEditor(parent, info, method)
                                              : new CPartSampleInfoEditor(parent, info);
    ok = page->Exists();
  } else if (def) {
    // The default sample's other pages are still made without this one.
    ok = true;
  }
  if (!parent->GetPages().empty()) parent->ShowPage(0);
  return ok;
}

void InstallParticleSamplePages() {
  CVedezeSample::SetPageFactory([](CVedezeSample& sample, CContainer* parent) { return CreateVedezePages(sample, parent); });
  CBaseReportDesc::SetChooser([](CVedezeReportList& list) { return SelectParticleReports(list, nullptr); });
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        if (auto* sample = dynamic_cast<CVedezeSample*>(&record); sample && (operation == 21 || operation == 23))
          return sample->CreateEditPages(&container);
        return previous ? previous(container, record, operation, extra) : false;
      });
}

}  // namespace NPartlib
