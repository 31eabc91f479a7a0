#include "forms/Container.h"

#include <algorithm>

#include "forms/FormatId.h"
#include "forms/QdEditor.h"
#include "forms/TabPanel.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Styles.h"

namespace {
IContainerRegistry* g_registry = nullptr;
}

void SetContainerRegistry(IContainerRegistry* registry) { g_registry = registry; }
IContainerRegistry* GetContainerRegistry() { return g_registry; }

CContainer::CContainer() = default;

CContainer::~CContainer() {
  OnDestroying();
  DestroyWindow();
  if (g_registry) g_registry->RemoveModelessOwner(this);
}

void CContainer::SetTitle(const CStr& title) { SetWindowText(title.View()); }

void CContainer::RefreshAll() {
  SetTitle(CStr());
  for (CQdEditor* p : pages_) p->UpdateFields();
}

bool CContainer::CreateContents() {
  plat::Rect c = GetClientRect();
  if (!statusBar_.Exists())
    statusBar_.Create(*this, {0, c.bottom - plat::StatusBar::kHeight, c.right, c.bottom}, 0, plat::WS_VISIBLE);
  return true;
}

void CContainer::OnDestroying() {
  // Children go first: their changes were this container's.
  while (!children_.empty()) DestroyChild(GetChildCount() - 1);
  if (parent_) {
    parent_->OnChildGone(this);
    parent_ = nullptr;
  }
  // Pages go before the frame's window: they unregister from the hub and
  // tell the frame, which is still whole here.
  auto pages = std::move(pages_);
  pages_.clear();
  pageExtents_.clear();
  fittedPages_.clear();
  for (CQdEditor* p : pages) delete p;
  tabPanel_.reset();
  activePage_ = -1;
  // A closed container is no longer among the open ones.
  if (g_registry) g_registry->RemoveModelessOwner(this);
}

void CContainer::AddPage(CQdEditor* page) {
  if (!page || std::find(pages_.begin(), pages_.end(), page) != pages_.end()) return;
  page->ShowWindow(false);
  if (!tabPanel_) {
    tabPanel_ = std::make_unique<CTabPanel>(this, plat::Rect{0, 0, GetClientRect().Width(), 40});
    SetView(tabPanel_.get(), 0);
  }
  pages_.push_back(page);
  tabPanel_->AddTab(*page);
  plat::Rect r = page->GetWindowRect();
  pageExtents_.push_back({r.Width(), r.Height()});
  pageSize_.cx = std::max(pageSize_.cx, r.Width());
  pageSize_.cy = std::max(pageSize_.cy, r.Height());
}

void CContainer::ActivatePage(int index, bool activate) {
  if (index < 0 || index >= static_cast<int>(pages_.size())) return;
  if (activePage_ >= 0 && activePage_ < static_cast<int>(pages_.size()) && activePage_ != index)
    pages_[static_cast<size_t>(activePage_)]->ShowWindow(false);
  activePage_ = index;
  CQdEditor* page = pages_[static_cast<size_t>(index)];
  SetView(page, 1);
  if (tabPanel_) {
    tabPanel_->ShowWindow(true);
    tabPanel_->SetCurSel(index);
  }
  page->ShowWindow(true);
  // A child window is named by the page it shows, and so is the page's tab.
  // A form whose editor gives it no title goes by the name its opener gave
  // a window of its own, else by its template's caption, rather than
  // leaving both blank.
  if (parent_) {
    CStr title = page->GetTitle();
    if (title.IsEmpty()) {
      if (pages_.size() == 1) title = CStr(GetWindowText());
      if (title.IsEmpty())
        if (const auto t = plat::FindDialogTemplate(page->GetTemplateId()); t && !t->caption.empty())
          title = CStr(t->caption);
      if (!title.IsEmpty()) page->SetTitle(title);
    }
    if (!title.IsEmpty()) SetWindowText(title.View());
  }
  OnPageActivated(page);
  Layout();
  // The first time a window for one page shows it, the window takes the
  // page's size; later the size stays the user's. A page that sizes itself
  // to the window (an interactive editor) has no size of its own to show.
  if ((parent_ || pages_.size() == 1) && !sizeListener_ &&
      std::find(fittedPages_.begin(), fittedPages_.end(), page) == fittedPages_.end()) {
    fittedPages_.push_back(page);
    FitToPage(index);
  }
  if (activate) SetCurrentPane(page);
}

CQdEditor* CContainer::GetActivePage() const {
  return activePage_ >= 0 && activePage_ < static_cast<int>(pages_.size()) ? pages_[static_cast<size_t>(activePage_)]
                                                                           : nullptr;
}

void CContainer::OnPageDestroyed(CQdEditor* page) {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  if (it == pages_.end()) return;
  // The child windows this page opened go with it.
  CloseChildrenOf(page);
  it = std::find(pages_.begin(), pages_.end(), page);
  if (it == pages_.end()) return;
  int index = static_cast<int>(it - pages_.begin());
  pages_.erase(it);
  fittedPages_.erase(std::remove(fittedPages_.begin(), fittedPages_.end(), page), fittedPages_.end());
  if (static_cast<size_t>(index) < pageExtents_.size()) pageExtents_.erase(pageExtents_.begin() + index);
  if (tabPanel_ && tabPanel_->Exists()) tabPanel_->DeleteItem(index);
  if (activePage_ == index) activePage_ = -1;
  else if (activePage_ > index) --activePage_;
}

void CContainer::UpdateButtons(CQdEditor* page) {
  canSave_ = !HasFieldErrors();
  if (parent_) parent_->UpdateButtons(nullptr);
  if (!page || !tabPanel_) return;
  auto it = std::find(pages_.begin(), pages_.end(), page);
  if (it != pages_.end()) tabPanel_->SetTabError(static_cast<int>(it - pages_.begin()), page->HasFieldErrors());
}

void CContainer::MarkPageError(CQdEditor* page) {
  // The windows up the chain grey their Save at once, not at the next change.
  for (CContainer* p = this; p; p = p->parent_) {
    p->canSave_ = false;
    p->OnSaveStateChanged();
  }
  if (!tabPanel_) return;
  auto it = std::find(pages_.begin(), pages_.end(), page);
  if (it != pages_.end()) tabPanel_->SetTabError(static_cast<int>(it - pages_.begin()), true);
}

void CContainer::OnPageTitleChanged(CQdEditor* page) {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  if (it == pages_.end() || !tabPanel_) return;
  int index = static_cast<int>(it - pages_.begin());
  CStr title = CTabPanel::SplitTitle(page->GetTitle());
  tabPanel_->SetItemText(index, title.View());
  tabPanel_->MeasureTab(index, title);
  Layout();
}

void CContainer::OnPaneErrorState(bool hasError, CQdFrameInterface* pane) {}

bool CContainer::HasFieldErrors() const {
  for (CQdEditor* p : pages_)
    if (p->HasFieldErrors()) return true;
  for (const SChild& c : children_)
    if (c.container->HasFieldErrors()) return true;
  return false;
}

CQdField* CContainer::GetFieldInError(CQdEditor** page) const {
  for (CQdEditor* p : pages_)
    if (CQdField* f = p->GetFieldInError()) {
      if (page) *page = p;
      return f;
    }
  for (const SChild& c : children_)
    if (CQdField* f = c.container->GetFieldInError(page)) return f;
  return nullptr;
}

CStr CContainer::DescribeFieldInError(unsigned textId) const {
  CQdEditor* page = nullptr;
  CQdField* field = GetFieldInError(&page);
  if (!field) return CStr();
  CStr name = field->GetLabelText();
  if (name.IsEmpty() && page) name = CTabPanel::SplitTitle(page->GetTitle());
  CStr why = field->GetErrorText();
  if (why.IsEmpty()) why = CStr(CQdField::ErrorMessageId(field->GetErrorCode()));
  return FormatStringId(textId, {name, why});
}

bool CContainer::RequestClose(bool send) {
  if (!Exists()) return true;
  bool ok = CanClose();
  if (!ok) return false;
  if (send) {
    OnClosing();
    DestroyWindow();
  } else {
    PostClose();
  }
  return true;
}

CContainer* CContainer::FindContainerOfWindow(const plat::Window* window) {
  if (!window) return nullptr;
  if (IsSameWindow(window)) return this;
  // A child window in front (a report's options) belongs to this document.
  for (const SChild& c : children_)
    if (CContainer* found = c.container->FindContainerOfWindow(window)) return found;
  return nullptr;
}

void CContainer::SetDocument(CCoordSubset* doc, uint16_t typeId, const CFileSpec& file) {
  document_ = doc;
  typeId_ = typeId;
  file_ = file;
  hasDocument_ = true;
}

void CContainer::SetModified(bool modified) {
  modified_ = modified;
  for (CQdEditor* p : pages_) p->CQdEditorBase::SetModified(modified);
  // Child windows edit this container's document: saved or dropped with it,
  // their changes are no longer pending either.
  if (!modified)
    for (const SChild& c : children_) c.container->SetModified(false);
}

bool CContainer::IsModified() const {
  if (modified_) return true;
  for (CQdEditor* p : pages_)
    if (p->IsModified()) return true;
  for (const SChild& c : children_)
    if (c.container->IsModified()) return true;
  return false;
}

void CContainer::AddObserver(IContainerObserver* observer) {
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void CContainer::RemoveObserver(IContainerObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void CContainer::NotifyObservers(int event, CContainer* other) {
  const std::vector<IContainerObserver*> told = observers_;
  for (IContainerObserver* o : told)
    if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) o->OnContainerEvent(event, other);
}

int CContainer::AttachChild(CQdEditor* owner, CContainer* child) {
  if (!child) return -1;
  child->SetParentContainer(this);
  children_.push_back({child, owner});
  return static_cast<int>(children_.size()) - 1;
}

CContainer* CContainer::GetChildWnd(int index) const {
  return index >= 0 && index < GetChildCount() ? children_[index].container : nullptr;
}

int CContainer::FindChildWithPage(int64_t templateId) const {
  for (int i = 0; i < GetChildCount(); ++i)
    if (CQdEditor* p = children_[i].container->GetActivePage(); p && p->GetTemplateId() == templateId) return i;
  return -1;
}

void CContainer::ShowChild(int index, bool show) {
  if (CContainer* c = GetChildWnd(index)) c->ShowFrame(show);
}

void CContainer::ActivateChild(int index) {
  if (CContainer* c = GetChildWnd(index)) {
    c->Layout();
    c->ActivateFrame();
  }
}

void CContainer::DestroyChild(int index) {
  CContainer* c = GetChildWnd(index);
  if (!c) return;
  children_.erase(children_.begin() + index);
  c->SetParentContainer(nullptr);
  c->DestroyWindow();
}

void CContainer::CloseChildrenOf(CQdEditor* owner) {
  for (int i = GetChildCount() - 1; i >= 0; --i) {
    if (i >= GetChildCount() || children_[i].owner != owner) continue;
    CContainer* child = children_[i].container;
    child->CloseAsOwnerGoes();
    // The question may have let other windows close meanwhile.
    for (int j = 0; j < GetChildCount(); ++j)
      if (children_[j].container == child) {
        DestroyChild(j);
        break;
      }
  }
}

void CContainer::OnChildGone(CContainer* child) {
  // A child window (a report's options) edits this container's document:
  // its changes stay unsaved here after it closed.
  const bool changed = child && child->IsModified();
  children_.erase(std::remove_if(children_.begin(), children_.end(),
                                 [child](const SChild& c) { return c.container == child; }),
                  children_.end());
  if (changed && !modified_) {
    MarkModified();
    UpdateButtons(nullptr);
  }
}

void CContainer::OnSizeHook(int, int, int) { Layout(); }

void CContainer::GrowToShowPage(int index, plat::Size most) {
  if (index < 0 || static_cast<size_t>(index) >= pages_.size()) return;
  CQdEditor* page = pages_[static_cast<size_t>(index)];
  if (!page || !page->Exists() || IsMaximized()) return;
  const plat::Size need = GetPageExtent(index);
  const plat::Rect shown = page->GetWindowRect(), outer = GetFrameRect();
  const int width = std::min(most.cx, outer.Width() + std::max(0, need.cx - shown.Width()));
  const int height = std::min(most.cy, outer.Height() + std::max(0, need.cy - shown.Height()));
  if (width != outer.Width() || height != outer.Height())
    MoveFrame({outer.left, outer.top, outer.left + width, outer.top + height});
}

void CContainer::FitToPage(int index) {
  const plat::MainFrame* main = GetMainFrame();
  const plat::Size room = main ? main->GetChildAreaSize() : plat::Size{};
  if (room.cx <= 0 || room.cy <= 0 || IsMaximized()) return;
  GrowToShowPage(index, room);
  const plat::Rect r = GetFrameRect();
  const int x = std::clamp(r.left, 0, std::max(0, room.cx - r.Width()));
  const int y = std::clamp(r.top, 0, std::max(0, room.cy - r.Height()));
  if (x != r.left || y != r.top) MoveFrame({x, y, x + r.Width(), y + r.Height()});
}

plat::Size CContainer::GetPageExtent(int index) const {
  return index >= 0 && static_cast<size_t>(index) < pageExtents_.size() ? pageExtents_[static_cast<size_t>(index)]
                                                                         : plat::Size{};
}

void CContainer::Layout() {
  plat::Rect c = GetClientRect();
  int bottom = c.bottom;
  if (statusBar_.Exists()) {
    statusBar_.MoveWindow({0, c.bottom - plat::StatusBar::kHeight, c.right, c.bottom});
    bottom -= plat::StatusBar::kHeight;
  }
  int top = 0;
  if (tabPanel_ && tabPanel_->Exists()) {
    int h = std::max(tabPanel_->GetTabHeight(), 24) + 4;
    tabPanel_->MoveWindow({0, 0, c.right, h});
    top = h;
  }
  bottom = std::max(top, bottom - bottomBar_);
  if (CQdEditor* p = GetActivePage()) {
    p->MoveWindow({0, top, c.right, bottom});
    // A page that sizes its contents to the window (an interactive editor
    // listening to the size) never scrolls; a form taller or wider than the
    // room it gets scrolls over what it needs.
    if (!sizeListener_) {
      const plat::Size need = GetPageExtent(activePage_), set = p->GetScrollTotal();
      p->SetScrollSize({std::max(need.cx, set.cx), std::max(need.cy, set.cy)});
    }
  }
  if (sizeListener_) sizeListener_({std::max(0, c.Width() - 4), std::max(0, c.Height() - 4)});
}
