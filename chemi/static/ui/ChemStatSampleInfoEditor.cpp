#include "chemi/static/ui/ChemStatSampleInfoEditor.h"

#include "forms/EditField.h"

#include "chemi/dynamic/ui/MetalTableEditor.h"
#include "chemi/static/ui/ChemStatOptionPages.h"
#include "chemi/static/ChemStatSample.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "core/Log.h"
#include "documents/FileSubsystem.h"
#include "documents/HrxHub.h"
#include "documents/SampleLog.h"
#include "documents/SubsetFile.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/QdFormView.h"
#include "forms/RadioField.h"

namespace {

enum : unsigned { IDS_COPY_TITLE = 1643, IDS_COPY_ACTION = 2429 };

CChemStatSampleSubEditor::FileChooser& Chooser() {
  static CChemStatSampleSubEditor::FileChooser c;
  return c;
}

bool ChooseSampleFile(CFileSpec& out) {
  CFileSpec initial;
  if (g_pFileSubsystem) initial.SetFolder(g_pFileSubsystem->GetSampleDirectory());
  initial.SetFileName(u"*.SMP");
  SFileSelectParams params = GetFileSelectParams(3);
  params.SetTitleId(IDS_COPY_TITLE);
  params.SetActionTextId(IDS_COPY_ACTION);
  params.SetMultiSelect(false);
  params.SetMustExist(true);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE) : nullptr;
  CFileSelector selector(params, initial.GetFullPath(), dir, 0);
  selector.SetFileType(1);
  selector.SetFileType(2);
  // Physisorption (category 2) and dynamic-chemisorption (5) files are not offered.
  selector.AddKinds2();
  selector.AddKinds5();
  std::vector<CFileSpec> files = selector.ChooseFiles();
  if (selector.IsCancelled() || files.empty()) return false;
  out = files.front();
  return true;
}

}  // namespace

void CChemStatSampleSubEditor::SetFileChooserForTests(FileChooser chooser) { Chooser() = std::move(chooser); }

CChemStatSampleSubEditor::CChemStatSampleSubEditor(CQdEditor* owner, CChemStatSample* sample)
    : CSubEditor(owner), owner_(owner), sample_(sample) {
  // Both user texts of this family hold up to 51 characters.
  if (owner_)
    if (auto* text2 = dynamic_cast<CQdEditField*>(owner_->FindField(kUserText2Id))) text2->SetLimitText(kUserTextChars);
  if (CQdButtonField* b = AddButtonField(IDC_METAL_TABLE))
    b->GetClickedServer().AddHandler(kEventClicked, IDC_METAL_TABLE, IDC_METAL_TABLE, this,
                                     &CChemStatSampleSubEditor::OnMetalTable);
  if (CQdButtonField* b = AddButtonField(IDC_COPY_FROM_SAMPLE)) {
    b->GetClickedServer().AddHandler(kEventClicked, IDC_COPY_FROM_SAMPLE, IDC_COPY_FROM_SAMPLE, this,
                                     &CChemStatSampleSubEditor::OnCopyFromSample);
    if (owner_) owner_->AddStatusField(b, kCopyStatusMask);
  }
  if (CQdButtonField* b = AddButtonField(IDC_SAMPLE_LOG))
    b->GetClickedServer().AddHandler(kEventClicked, IDC_SAMPLE_LOG, IDC_SAMPLE_LOG, this,
                                     &CChemStatSampleSubEditor::OnSampleLog);
}

int CChemStatSampleSubEditor::OnMetalTable(zEvent*) {
  CChemStatSampleInfo* info = sample_ ? sample_->GetChemStatSampleInfo() : nullptr;
  auto* container = owner_ ? dynamic_cast<CDocumentContainer*>(owner_->GetDocumentFrame()) : nullptr;
  if (!info || !container) return 1;
  const int templateId = MetalTableEditor::GetTemplateId();
  if (const int open = container->FindChildWithPage(templateId); open >= 0) {
    container->ShowChild(open, true);
    container->ActivateChild(open);
    return 1;
  }
  if (!GetDialogTemplateSize(templateId).created) return 1;
  // A maximised window keeps its place: the table opens maximised over it.
  const bool maximised = container->IsMaximized();
  const int index = container->AddChild(owner_, nullptr);
  CContainer* child = index >= 0 ? container->GetChild(index) : nullptr;
  if (!child) return 1;
  // The metals are the user's account of the sample, not measured data: a
  // loading is typed or corrected after an analysis or an import as well.
  metalPage_ = new MetalTableEditor(templateId, child, &info->GetMetalTable(), info->GetFileSpec(), false);
  metalPage_->SetClosingCallback([this] { metalPage_ = nullptr; });
  child->SetTitle(metalPage_->GetTitle());
  if (!child->GetPages().empty()) child->ShowPage(static_cast<int>(child->GetPages().size()) - 1);
  // Moved to its place while the frame made it maximised, it is set
  // maximised again as its window was.
  if (maximised) {
    child->Restore();
    child->Maximize();
  } else {
    FitChemStatChildToPage(*child);
  }
  container->ActivateChild(index);
  return 1;
}

int CChemStatSampleSubEditor::OnCopyFromSample(zEvent*) {
  CFileSpec path;
  const bool chosen = Chooser() ? Chooser()(path) : ChooseSampleFile(path);
  if (chosen) CopyFromSample(path);
  return 1;
}

bool CChemStatSampleSubEditor::CopyFromSample(const CFileSpec& path) {
  if (!sample_) return false;
  if (!sample_->CopyFromSampleFile(path)) {
    CSubsetFile* f = sample_->GetSubsetFile();
    LogSystemError(f ? f->GetLastError() : 0, path.GetDisplayPath(), 2);
    return false;
  }
  if (CContainer* c = owner_ ? owner_->GetDocumentFrame() : nullptr) c->RefreshAll();
  if (owner_) owner_->SetModified(true);
  return true;
}

int CChemStatSampleSubEditor::OnSampleLog(zEvent*) {
  std::shared_ptr<CSampleLog> log = sample_ ? sample_->GetSampleLog() : nullptr;
  if (log && log->EditDialog(owner_ ? owner_->GetWnd() : nullptr) && owner_) owner_->SetModified(true);
  return 1;
}

// ---- the page

CChemStatSampleInfoEditor::CChemStatSampleInfoEditor(CContainer* parent, CChemStatSample& sample)
    : SmpInfoEditorBase(parent, sample.GetChemStatSampleInfo(), IDD_TEMPLATE), info_(sample.GetChemStatSampleInfo()) {
  if (!info_ || !Exists()) return;
  sub_ = new CChemStatSampleSubEditor(this, &sample);
  AddSubEditor(sub_);
  if (info_->GetDataKind() > 1) info_->SetDataKind(0);
  kind_ = AddRadioField(reinterpret_cast<short&>(info_->DataKindMember()), IDC_KIND_ANALYSED, IDC_KIND_ENTERED);
  if (kind_) {
    AddStatusField(kind_, kDataKindMask);
    kind_->setNotifyChanged([this] { OnKindClicked(); });
  }
  InitFields();
  RefreshSampleStatus(true);
  SetCurrentField(nullptr);
}

void CChemStatSampleInfoEditor::OnKindClicked() {
  // The base asks where the change needs it and puts the old kind back when
  // the user declines.
  OnDataKindChanged();
  // Entered data (status 4) lock the copy from another sample.
  RefreshSampleStatus(false);
  if (!kind_) return;
  kind_->Load();
  kind_->SetFocus();
}
