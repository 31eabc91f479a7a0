#include "gasads/ui/HOAEditorBase.h"

#include <algorithm>

#include "core/FormatText.h"
#include "core/Log.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "gasads/ui/IASTEditorParts.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "platform/ui/Application.h"
#include "platform/ui/DeferredCall.h"
#include "platform/ui/MainFrame.h"
#include "reports/crosssample/NotebookReport.h"
#include "reports/output/InteractiveSize.h"

CHOAEditorBase::CHOAEditorBase(int dialogId, CContainer* frame, CNotebookReport* report,
                               NGasNotebook::CIsothermSet* set, ISettingsAccess* settings, const CStr& sizeKey,
                               int defaultWidth, int defaultHeight)
    : CQdEditor(dialogId, frame, report, CFileSpec()),
      CInteractive(this, GetDialogTemplateExtent(dialogId)),
      notebookReport_(report),
      set_(set),
      host_(frame),
      size_(std::make_unique<CInteractiveSize>(settings, sizeKey, defaultWidth, defaultHeight)),
      defaultWidth_(defaultWidth),
      defaultHeight_(defaultHeight) {
  if (!notebookReport_ || !set_) return;
  notebookReport_->SetBeingEdited(true);
  grid_ = NIASTEditorParts::CreateIsothermGrid(
      this, IDC_GRID, &set_->GetIsotherms(), [this](auto iso) { OnIsothermPicked(std::move(iso)); },
      [this](const CStr& path) {
        // The grid is refilled once its edit has ended.
        std::weak_ptr<bool> alive = alive_;
        plat::CallLater([this, alive, path] {
          if (alive.lock()) OnPathTyped(path);
        });
      });
  if (CQdButtonField* b = AddButtonField(IDC_FILES)) b->setNotifyClicked([this] { OnFiles(); });
  if (CQdButtonField* b = AddButtonField(IDC_REMOVE)) b->setNotifyClicked([this] { OnRemove(); });
}

CHOAEditorBase::~CHOAEditorBase() { ReleaseEditing(); }

void CHOAEditorBase::ReleaseEditing() {
  if (released_) return;
  released_ = true;
  alive_.reset();
  if (host_) host_->SetSizeCallbacks({}, {});
  if (notebookReport_) notebookReport_->SetBeingEdited(false);
  picked_.reset();
  NIASTEditorParts::DeleteGridOwner(grid_);
  grid_ = nullptr;
}

void CHOAEditorBase::AttachToHost() {
  if (!host_) return;
  // The document window sizes itself to the editor and tells it its size;
  // the page is placed after the listener hears it, so the layout waits.
  CInteractiveSize* size = size_.get();
  std::weak_ptr<bool> alive = alive_;
  host_->SetSizeCallbacks([this] { return GetPreferredSize(); }, [this, size, alive](plat::Size s) {
    if (size) size->RecordSize(s.cx, s.cy);
    plat::CallLater([this, alive] {
      if (!alive.lock()) return;
      const plat::Rect r = GetClientRect();
      if (r.Width() > 0 && r.Height() > 0) LayoutWindows(r.Width(), r.Height());
    });
  });
}

plat::Size CHOAEditorBase::GetPreferredSize() const {
  plat::Size want = size_ ? size_->GetInitialSize() : plat::Size{defaultWidth_, defaultHeight_};
  // Never larger than the main window's child area.
  if (auto* main = dynamic_cast<plat::MainFrame*>(plat::GetMainWindow())) {
    const plat::Size area = main->GetChildAreaSize();
    if (area.cx > 0) want.cx = std::min(want.cx, area.cx);
    if (area.cy > 0) want.cy = std::min(want.cy, area.cy);
  }
  return want;
}

void CHOAEditorBase::Layout() {
  const plat::Rect r = GetClientRect();
  if (r.Width() > 0 && r.Height() > 0) LayoutWindows(r.Width(), r.Height());
}

void CHOAEditorBase::Recalculate() {
  if (!notebookReport_) return;
  notebookReport_->Prepare();
  ++recalculations_;
  CInteractive::UpdateViews();
}

void CHOAEditorBase::RefillGrid() { NIASTEditorParts::RefillIsothermGrid(grid_); }

void CHOAEditorBase::AfterSetChanged() {
  RefillGrid();
  SetModified(true);
  OnSetChanged();
}

int CHOAEditorBase::OnFiles() {
  if (!notebookReport_ || !set_ || !set_->ChooseIsothermSampleFiles()) return 0;
  picked_.reset();
  AfterSetChanged();
  return 1;
}

void CHOAEditorBase::OnPathTyped(const CStr& path) {
  if (!set_) return;
  CStr errors;
  const size_t before = set_->GetCount();
  set_->AddFile(CFileSpec(path), errors);
  CStr shown = errors;
  shown.Trim();
  if (!shown.IsEmpty()) LogMessageBox(errors, nullptr, 2);
  // A path that names no sample the set takes says so, rather than
  // leaving the typed text as if it were an isotherm.
  else if (set_->GetCount() == before)
    LogMessageBox(FormatTextWith(CStr(static_cast<unsigned>(IDS_NOT_A_SAMPLE)), path.ToWide()), nullptr, 2);
  AfterSetChanged();
}

int CHOAEditorBase::OnRemove() {
  if (!notebookReport_ || !set_ || !picked_) return 0;
  auto& isos = set_->GetIsotherms();
  const auto at = std::find(isos.begin(), isos.end(), picked_);
  if (at == isos.end()) return 0;
  if (!set_->RemoveAt(static_cast<int>(at - isos.begin()))) return 0;
  picked_.reset();
  AfterSetChanged();
  return 1;
}

namespace NHOAEditor {

int OpenEditor(plat::Window* parent, int dialogId,
               const std::function<CHOAEditorBase*(CContainer* frame, ISettingsAccess* settings)>& make) {
  auto* frame = dynamic_cast<CContainer*>(parent);
  // A missing template is logged by the measuring.
  if (!frame || !GetDialogTemplateSize(dialogId).created) return 0;
  CHOAEditorBase* editor = make(frame, ProgramSettingsAccess());
  if (!editor->Exists()) {
    delete editor;
    return 0;
  }
  return 1;
}

}  // namespace NHOAEditor
