// The shared part of the interactive editors' pages: modification and
// saving through the document frame, the frame's remembered size, and the
// layout of the editor's panes.
#include "reports/output/InteractivePage.h"

#include <algorithm>
#include <utility>

#include "forms/Container.h"
#include "platform/ui/DeferredCall.h"
#include "platform/ui/MainFrame.h"
#include "reports/output/Interactive.h"

CInteractivePage::CInteractivePage(int templateId, CContainer* frame, CDataContainer* edited, const CFileSpec& file)
    : CQdEditor(templateId, frame, edited, file), alive_(std::make_shared<bool>(true)) {}

CInteractivePage::~CInteractivePage() { *alive_ = false; }

void CInteractivePage::SetEditor(CInteractive* editor, std::function<void(plat::Size)> recordSize) {
  editor_ = editor;
  recordSize_ = std::move(recordSize);
}

void CInteractivePage::TakeFrameLayout(CContainer* frame, plat::Size initialFrame) {
  if (!editor_ || !frame) return;
  initialFrame_ = initialFrame;
  std::weak_ptr<bool> alive = alive_;
  frame->SetSizeCallbacks([this, alive] { return alive.lock() && *alive.lock() ? PreferredFrameSize() : plat::Size{}; },
                          [this, alive](plat::Size) {
                            if (auto a = alive.lock(); a && *a) FrameLaidOut();
                          });
}

void CInteractivePage::DetachEditor() {
  *alive_ = false;
  if (CContainer* frame = GetDocumentFrame()) frame->SetSizeCallbacks({}, {});
  if (editor_) {
    // The size is stored only when the user changed the frame's size.
    const plat::Size given = givenFrame_.cx > 0 ? givenFrame_ : initialFrame_;
    if (lastFrame_.cx > 0 && lastFrame_.cy > 0 && !(lastFrame_ == given) && recordSize_) recordSize_(lastFrame_);
  }
  editor_ = nullptr;
}

void CInteractivePage::MarkModified() {
  if (building_) return;
  // A dragged range shows in its option fields at once.
  UpdateFields();
  SetModified(true);
  // Through the frame's own operation, which also enables its Save button.
  if (CContainer* frame = GetDocumentFrame()) frame->SetModified(true);
}

bool CInteractivePage::SaveThroughFrame() {
  // A command saves only after it changed something: the frame is told so
  // first, else its save would find nothing to write.
  CContainer* frame = GetDocumentFrame();
  if (!frame) return false;
  frame->SetModified(true);
  return frame->Save(1);
}

plat::Size CInteractivePage::PreferredFrameSize() {
  // The remembered size, but never beyond the main window's child area,
  // where the frame's button bar would be out of reach.
  plat::Size want = initialFrame_;
  CContainer* frame = GetDocumentFrame();
  if (plat::MainFrame* main = frame ? frame->GetMainFrame() : nullptr) {
    const plat::Size area = main->GetChildAreaSize();
    if (area.cx > 0 && area.cy > 0) want = {std::min(want.cx, area.cx), std::min(want.cy, area.cy)};
  }
  givenFrame_ = want;
  return want;
}

void CInteractivePage::OnOptionsChanged() {
  if (editor_) editor_->UpdateViews();
}

void CInteractivePage::LayoutPanes() {
  if (!editor_ || !Exists()) return;
  const plat::Rect r = GetClientRect();
  if (r.Width() <= 0 || r.Height() <= 0) return;
  editor_->LayoutWindows(r.Width(), r.Height());
  AfterPanesLaidOut();
}

void CInteractivePage::FrameLaidOut() {
  if (CContainer* frame = GetDocumentFrame(); frame && frame->Exists()) {
    const plat::Rect r = frame->GetFrameRect();
    if (r.Width() > 0 && r.Height() > 0) lastFrame_ = {r.Width(), r.Height()};
  }
  LayoutPanes();
  // The document frame may still move the page after its layout (its button
  // bar); the panes follow once it is done.
  std::weak_ptr<bool> alive = alive_;
  plat::CallLater([this, alive] {
    if (auto a = alive.lock(); a && *a) LayoutPanes();
  });
}
