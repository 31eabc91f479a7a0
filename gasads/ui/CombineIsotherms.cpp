#include "gasads/ui/CombineIsotherms.h"

#include <algorithm>

#include "core/Str.h"
#include "documents/CoordSubset.h"
#include "forms/DialogFont.h"
#include "gasads/ui/CombineView.h"
#include "platform/ui/Application.h"
#include "platform/ui/DeferredCall.h"
#include "platform/ui/Icon.h"
#include "platform/ui/MainFrame.h"

namespace {

CCombineIsotherms::SampleOpener& Opener() {
  static CCombineIsotherms::SampleOpener o;
  return o;
}

}  // namespace

void CCombineIsotherms::SetSampleOpener(SampleOpener opener) { Opener() = std::move(opener); }
void CCombineIsotherms::SetSampleFactory(SampleFactory factory) { CCombineView::SetSampleFactory(std::move(factory)); }

CCombineIsotherms::CCombineIsotherms() = default;

CCombineIsotherms::~CCombineIsotherms() {
  if (Exists()) DestroyWindow();
  delete view_;
}

bool CCombineIsotherms::CreateContents() {
  // The bar of every such window: two lines of the dialog font.
  const plat::TextMetrics& tm = GetDialogTextMetrics();
  barHeight_ = std::max(24, 2 * (tm.externalLeading + tm.height));
  const plat::Rect client = GetClientRect();
  view_ = new CCombineView(this, {0, 0, client.Width(), std::max(0, client.Height() - barHeight_)});
  if (!view_->Exists()) return false;
  SetView(view_);
  const int w = MeasureText(u"HHHHHHHH") + 8, h = tm.height + 8;
  const CStr okText(IDS_OK), closeText(IDS_CLOSE);
  ok_.Create(*this, IDC_OK, okText.View(), {0, 0, w, h}, plat::WS_VISIBLE | plat::WS_TABSTOP);
  close_.Create(*this, IDC_CLOSE, closeText.View(), {0, 0, w, h}, plat::WS_VISIBLE | plat::WS_TABSTOP);
  // Nothing to hand over until files are combined.
  ok_.EnableWindow(false);
  view_->SetAcceptListener([this](bool on) { ok_.EnableWindow(on); });
  SetWindowText(CStr(IDS_TITLE).View());
  SetIcon(plat::Icon::Load(ICON_ID), true);
  LayoutPanes(client.Width(), client.Height());
  return true;
}

void CCombineIsotherms::LayoutPanes(int width, int height) {
  if (!view_ || !view_->Exists() || !ok_.Exists()) return;
  const int top = std::max(0, height - barHeight_);
  view_->MoveWindow({0, 0, width, top});
  view_->Layout();
  int x = 4;
  for (plat::Button* b : {&ok_, &close_}) {
    const plat::Rect r = b->GetWindowRect();
    const int y = top + std::max(0, (barHeight_ - r.Height()) / 2);
    b->MoveWindow({x, y, x + r.Width(), y + r.Height()});
    x += r.Width() + 6;
  }
}

void CCombineIsotherms::OnSizeHook(int, int cx, int cy) {
  if (cx > 0 && cy > 0) LayoutPanes(cx, cy);
}

bool CCombineIsotherms::OnCommand(int id, int code) {
  if (id == IDC_OK && code == plat::BN_CLICKED) {
    OnAccept();
    return true;
  }
  if (id == IDC_CLOSE && code == plat::BN_CLICKED) {
    PostClose();
    return true;
  }
  return CQdViewFrame::OnCommand(id, code);
}

bool CCombineIsotherms::OnAccept() {
  if (!view_ || !view_->CanAccept()) return false;
  std::unique_ptr<CCoordSubset> sample = view_->TakeCombinedSample();
  ok_.EnableWindow(false);
  const bool opened = sample && Opener() && Opener()(std::move(sample));
  PostClose();
  return opened;
}

void CCombineIsotherms::OnDestroying() {
  if (view_) {
    if (view_->Exists()) view_->DestroyWindow();
    delete view_;
    view_ = nullptr;
  }
  // The window owns the frame object: it goes once the window is gone.
  plat::CallLater([this] { delete this; });
}

int OpenCombineIsotherms(plat::MainFrame* main) {
  if (!main) main = dynamic_cast<plat::MainFrame*>(plat::GetMainWindow());
  if (!main) return 1;
  auto* frame = new CCombineIsotherms();
  const plat::Size area = main->GetChildAreaSize();
  const plat::Rect rect{0, 0, area.cx * 8 / 10 + 4, area.cy * 8 / 10 + 4};
  if (!frame->CreateFrame(rect, main)) return 1;  // a frame that cannot be built destroys itself
  frame->ShowFrame(true);
  frame->ActivateFrame();
  if (CCombineView* view = frame->GetView()) view->LoadFiles();
  return 1;
}
