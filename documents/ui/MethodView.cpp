#include "documents/ui/MethodView.h"

#include "core/Log.h"
#include "documents/SampleNaming.h"
#include "documents/ui/FileLibraries.h"
#include "forms/ButtonField.h"
#include "forms/EventServer.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MainFrame.h"

CMethodWizard::CMethodWizard() = default;
CMethodWizard::~CMethodWizard() {
  // The page windows go with the frame's window; their objects are the
  // wizard's to delete.
  auto pages = std::move(pages_);
  pages_.clear();
  for (CMethodView* p : pages) delete p;
}

bool CMethodWizard::Create(plat::MainFrame* main) { return CreateFrame(plat::Rect{}, main); }

void CMethodWizard::SizeLike(const plat::Window& window) {
  const plat::Rect r = window.GetWindowRect();
  const plat::Rect size{0, 0, r.Width(), r.Height()};
  SetMinTrackRect(size);
  SetMaxTrackRect(size);
  // A frame that cannot grow has nothing to maximise.
  SetMaximizeBox(false);
  MoveFrame(size);
}

void CMethodWizard::AddMethodPage(CMethodView* page) {
  if (!page) return;
  pages_.push_back(page);
  SetView(page);
  page->ShowWindow(false);
  if (current_ < 0) {
    const int first = FindAvailable(0, 1);
    if (first >= 0) Show(first);
  }
}

CMethodView* CMethodWizard::GetCurrentPage() const {
  return current_ >= 0 && current_ < static_cast<int>(pages_.size()) ? pages_[static_cast<size_t>(current_)] : nullptr;
}

int CMethodWizard::FindAvailable(int from, int step) const {
  for (int i = from; i >= 0 && i < static_cast<int>(pages_.size()); i += step)
    if (pages_[static_cast<size_t>(i)] && pages_[static_cast<size_t>(i)]->IsAvailable()) return i;
  return -1;
}

bool CMethodWizard::IsFirstAvailable() const { return current_ >= 0 && FindAvailable(current_ - 1, -1) < 0; }
bool CMethodWizard::IsLastAvailable() const { return current_ >= 0 && FindAvailable(current_ + 1, 1) < 0; }

void CMethodWizard::Show(int index) {
  if (CMethodView* old = GetCurrentPage()) old->ShowWindow(false);
  current_ = index;
  if (CMethodView* page = GetCurrentPage()) {
    page->ShowWindow(true);
    SetCurrentPane(page);
  }
}

bool CMethodWizard::StepBack() {
  const int previous = current_ >= 0 ? FindAvailable(current_ - 1, -1) : -1;
  if (previous < 0) return false;
  Show(previous);
  return true;
}

bool CMethodWizard::StepNext() {
  const int next = current_ >= 0 ? FindAvailable(current_ + 1, 1) : -1;
  if (next < 0) return false;
  Show(next);
  return true;
}

bool CMethodWizard::Finish() {
  if (!CanClose() || !SaveMethod()) return false;
  // Checked and saved: the close that follows asks nothing more.
  finishing_ = true;
  PostClose();
  return true;
}

bool CMethodWizard::NewMethodFileName(uint16_t methodType, CFileSpec& path) {
  std::vector<CFileSpec> folders;
  const CStr library = GetLibraryPath(3);
  if (library.IsEmpty() || GetLibraryFolders(CFileSpec(library), folders) != 0 || folders.empty()) {
    LogErrorId(IDS_NO_METHOD_LIBRARY, 2);
    return false;
  }
  CFileSpec spec;
  spec.SetFolder(folders.front().GetFolder());
  spec.SetFileName(u"*.MTH");
  NextSampleFileNameForType(spec, methodType);
  path = spec;
  return true;
}

bool CMethodWizard::OnCloseQuery() { return finishing_ || CanClose(); }

CMethodView::CMethodView(CMethodWizard* wizard, int templateId)
    : CQdFormView(wizard, templateId, plat::Rect{}), wizard_(wizard) {
  auto t = plat::FindDialogTemplate(templateId);
  hasBack_ = t && t->FindControl(IDC_BACK);
  if (auto* cancel = AddButtonField(IDC_CANCEL))
    cancel->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CMethodView::OnCancel);
  if (hasBack_) {
    if (auto* back = AddButtonField(IDC_BACK))
      back->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CMethodView::OnBack);
  }
  if (auto* next = AddButtonField(IDC_NEXT))
    next->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CMethodView::OnNext);
  InitFields();
}

CMethodView::~CMethodView() = default;

int CMethodView::OnCancel(zEvent*) {
  // The wizard's own close handling decides.
  if (wizard_) wizard_->PostClose();
  return 1;
}

int CMethodView::OnBack(zEvent*) {
  if (wizard_ && !wizard_->IsFirstAvailable()) wizard_->StepBack();
  return 1;
}

int CMethodView::OnNext(zEvent*) {
  if (!wizard_) return 1;
  if (wizard_->IsLastAvailable()) wizard_->Finish();
  else wizard_->StepNext();
  return 1;
}
