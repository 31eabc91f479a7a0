#include "platform/ui/ChildFrame.h"

#include <QCloseEvent>
#include <algorithm>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include "platform/ui/MainFrame.h"
#include "platform/ui/Styles.h"
#include "platform/ui/detail/Bridge.h"

namespace plat {
using namespace detail;

struct ChildFrameAccess {
  static bool Query(ChildFrame* f) { return f->OnCloseQuery(); }
  static void Size(ChildFrame* f, int cx, int cy) { f->OnSize(cx, cy); }
  static void Move(ChildFrame* f, int x, int y) { f->OnMove(x, y); }
  static void Activate(ChildFrame* f, bool a) { f->OnActivateFrame(a); }
};

namespace {

class SubWindow : public QMdiSubWindow {
 public:
  explicit SubWindow(ChildFrame* owner) : owner_(owner) {}
  void Detach() { owner_ = nullptr; }
  QSize minClient, maxClient;

 protected:
  void closeEvent(QCloseEvent* e) override {
    // The close box asks the frame's owner; the frame destroys itself there.
    e->ignore();
    if (owner_) owner_->PostClose();
  }
  void moveEvent(QMoveEvent* e) override {
    QMdiSubWindow::moveEvent(e);
    if (owner_) ChildFrameAccess::Move(owner_, x(), y());
  }

 private:
  ChildFrame* owner_;
};

class ClientWidget : public QWidget {
 public:
  ClientWidget(ChildFrame* owner) : owner_(owner) {
    setAutoFillBackground(true);
  }
  void Detach() { owner_ = nullptr; }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (owner_) ChildFrameAccess::Size(owner_, width(), height());
  }

 private:
  ChildFrame* owner_;
};

struct ClosePost {};

// A frame shown in the MDI area lies inside it: moved in, and made smaller
// (not below its minimum) when it is larger than the area, so that its
// caption and its controls can be reached.
void FitIntoArea(QMdiSubWindow* sub) {
  QMdiArea* area = sub ? sub->mdiArea() : nullptr;
  if (!area || sub->isMaximized() || sub->isMinimized()) return;
  const QSize room = area->viewport()->size();
  if (room.width() <= 0 || room.height() <= 0) return;
  const QRect g = sub->geometry();
  // Never below what its contents need: the area scrolls then.
  const QSize least = sub->minimumSize().expandedTo(sub->minimumSizeHint());
  const QSize size = g.size().boundedTo(room).expandedTo(least);
  const int x = std::clamp(g.x(), 0, std::max(0, room.width() - size.width()));
  const int y = std::clamp(g.y(), 0, std::max(0, room.height() - size.height()));
  const QRect fitted(x, y, size.width(), size.height());
  if (fitted != g) sub->setGeometry(fitted);
}

// Moves the window so that as much of it as the area holds shows, its top
// left corner first, keeping the size the user gave it (a window larger
// than the area scrolls).
void MoveIntoArea(QMdiSubWindow* sub) {
  QMdiArea* area = sub ? sub->mdiArea() : nullptr;
  if (!area || sub->isMaximized() || sub->isMinimized()) return;
  const QSize room = area->viewport()->size();
  if (room.width() <= 0 || room.height() <= 0) return;
  const QRect g = sub->geometry();
  const int x = std::clamp(g.x(), 0, std::max(0, room.width() - g.width()));
  const int y = std::clamp(g.y(), 0, std::max(0, room.height() - g.height()));
  if (x != g.x() || y != g.y()) sub->move(x, y);
}

// Makes the frame the active one and gives it the keyboard focus. The focus
// is set even while the main window is not active (a dialog was in front):
// Qt then keeps it as the window's focus widget, so that when the main
// window becomes active again the typing goes here, not back into the
// window that had the focus before the dialog.
void BringToFront(QMdiSubWindow* sub) {
  if (!sub) return;
  if (auto* area = sub->mdiArea()) area->setActiveSubWindow(sub);
  QWidget* client = sub->widget();
  if (!client) return;
  QWidget* inside = client->focusWidget();
  if (inside && client->isAncestorOf(inside)) inside->setFocus(Qt::OtherFocusReason);
  else client->setFocus(Qt::OtherFocusReason);
}

}  // namespace

namespace detail {
// Left to itself the area activates the next window in the order they were
// opened, which after the last one is the first: closing a window opened from
// another (a sample's Material Properties) brought some other document to the
// front, and the typing went there. As on the classic desktop, the window
// beneath the closed one comes to the front.
void HandOverFront(QWidget* top) {
  auto* sub = top ? qobject_cast<QMdiSubWindow*>(top->parentWidget()) : nullptr;
  QMdiArea* area = sub ? sub->mdiArea() : nullptr;
  if (!area || !sub->isVisible() || area->currentSubWindow() != sub) return;
  const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    QMdiSubWindow* next = *it;
    if (next == sub || !next->isVisible() || next->isMinimized()) continue;
    if (Link* l = LinkOf(next->widget()); l && l->dying) continue;
    BringToFront(next);
    return;
  }
}
}  // namespace detail

struct ChildFrame::Frame {
  QPointer<SubWindow> sub;
  QPointer<ClientWidget> client;
  bool closePosted = false;
  bool keepsOwnSize = false;
};

namespace {
// While it lives, the area does not maximise a window it activates because
// the window before it was maximised.
class CKeepSizeOnActivation {
 public:
  CKeepSizeOnActivation(QMdiSubWindow* sub, bool on) : area_(on && sub ? sub->mdiArea() : nullptr) {
    if (!area_) return;
    was_ = area_->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
  }
  ~CKeepSizeOnActivation() {
    if (area_) area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, was_);
  }
  CKeepSizeOnActivation(const CKeepSizeOnActivation&) = delete;
  CKeepSizeOnActivation& operator=(const CKeepSizeOnActivation&) = delete;

 private:
  QPointer<QMdiArea> area_;
  bool was_ = false;
};
}  // namespace

void ChildFrame::SetKeepsOwnSize(bool on) { frame_->keepsOwnSize = on; }

ChildFrame::ChildFrame() : frame_(std::make_unique<Frame>()) {}

ChildFrame::~ChildFrame() {
  if (frame_->sub) frame_->sub->Detach();
  if (frame_->client) frame_->client->Detach();
  DestroyWindow();
  delete frame_->sub.data();
}

bool ChildFrame::Create(MainFrame& main, std::u16string_view title, const Rect& rect) {
  auto* area = static_cast<QMdiArea*>(main.MdiArea());
  if (!area || Exists()) return false;
  main_ = &main;
  auto* sub = new SubWindow(this);
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  auto* client = new ClientWidget(this);
  AdoptWidget(*this, client, 0, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW, "ChildFrame");
  SetFaceBackground(client);
  sub->setWidget(client);
  client->setWindowTitle(ToQ(title));
  sub->setWindowTitle(ToQ(title));
  frame_->sub = sub;
  frame_->client = client;
  area->addSubWindow(sub);
  sub->hide();
  if (rect.Width() > 0 && rect.Height() > 0) sub->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
  else sub->resize(std::max(200, area->viewport()->width() * 3 / 4), std::max(150, area->viewport()->height() * 3 / 4));
  // Destroying the client (DestroyWindow) takes the frame around it along.
  QObject::connect(client, &QObject::destroyed, sub, [sub] { sub->deleteLater(); });
  QObject::connect(client, &QWidget::windowTitleChanged, sub, [sub](const QString& t) { sub->setWindowTitle(t); });
  QObject::connect(sub, &QMdiSubWindow::windowStateChanged, sub, [this](Qt::WindowStates o, Qt::WindowStates n) {
    bool was = o & Qt::WindowActive, is = n & Qt::WindowActive;
    if (was != is) ChildFrameAccess::Activate(this, is);
  });
  OnPosted<ClosePost>([this](const ClosePost&) {
    frame_->closePosted = false;
    RequestClose();
  });
  return true;
}

void ChildFrame::ShowFrame(bool show) {
  if (!frame_->sub) return;
  if (show) {
    const CKeepSizeOnActivation keep(frame_->sub, frame_->keepsOwnSize);
    frame_->sub->show();
    if (frame_->client) frame_->client->show();
    // A window just shown is the one the user works in next, also when a
    // maximised window was in front: typing goes to it, not behind it.
    BringToFront(frame_->sub);
    FitIntoArea(frame_->sub);
    // The frame's layout may still grow it, and the area place it, once
    // the loop has run.
    QTimer::singleShot(0, frame_->sub.data(), [sub = frame_->sub] { FitIntoArea(sub); });
  } else {
    if (frame_->client) HandOverFront(frame_->client);
    frame_->sub->hide();
  }
}

void ChildFrame::ShowFrameBehind() {
  QMdiSubWindow* sub = frame_->sub;
  if (!sub) return;
  QMdiArea* area = sub->mdiArea();
  // The current window, not only the active one: while a dialog is in front
  // of the main window no frame is active, and the one worked in is current.
  QMdiSubWindow* front = area ? area->currentSubWindow() : nullptr;
  // A window being destroyed (its contents gone) is no longer worked in.
  const Link* link = front && front->widget() ? LinkOf(front->widget()) : nullptr;
  if (!front || front == sub || !front->isVisible() || front->isMinimized() || !front->widget() ||
      (link && link->dying)) {
    ShowFrame(true);
    return;
  }
  QWidget* top = sub->window();
  QPointer<QWidget> focus = top ? top->focusWidget() : nullptr;
  sub->setAttribute(Qt::WA_ShowWithoutActivating, true);
  sub->show();
  if (frame_->client) frame_->client->show();
  sub->setAttribute(Qt::WA_ShowWithoutActivating, false);
  sub->stackUnder(front);
  // Should the area have made the new window current all the same, the one
  // worked in gets the front and its focus back.
  if (area->currentSubWindow() != front) area->setActiveSubWindow(front);
  if (focus && top && top->focusWidget() != focus) focus->setFocus(Qt::OtherFocusReason);
  FitIntoArea(sub);
  QTimer::singleShot(0, sub, [s = QPointer<QMdiSubWindow>(sub)] { FitIntoArea(s); });
}

bool ChildFrame::IsFrameVisible() const { return frame_->sub && frame_->sub->isVisible(); }

void ChildFrame::ActivateFrame() {
  if (!frame_->sub) return;
  const CKeepSizeOnActivation keep(frame_->sub, frame_->keepsOwnSize);
  if (frame_->sub->isMinimized()) frame_->sub->showNormal();
  if (!frame_->sub->isVisible()) {
    frame_->sub->show();
    FitIntoArea(frame_->sub);
  }
  BringToFront(frame_->sub);
  // A window chosen by name is brought where it can be seen and used.
  MoveIntoArea(frame_->sub);
}

bool ChildFrame::IsActiveFrame() const {
  if (!frame_->sub || !frame_->sub->mdiArea()) return false;
  return frame_->sub->mdiArea()->activeSubWindow() == frame_->sub ||
         frame_->sub->mdiArea()->currentSubWindow() == frame_->sub;
}

bool ChildFrame::IsMinimized() const { return frame_->sub && frame_->sub->isMinimized(); }
bool ChildFrame::IsMaximized() const { return frame_->sub && frame_->sub->isMaximized(); }
void ChildFrame::Minimize() {
  if (frame_->sub) frame_->sub->showMinimized();
}
void ChildFrame::Maximize() {
  if (frame_->sub) frame_->sub->showMaximized();
}
void ChildFrame::Restore() {
  if (frame_->sub) frame_->sub->showNormal();
}

Rect ChildFrame::GetFrameRect() const {
  if (!frame_->sub) return {};
  QRect g = frame_->sub->geometry();
  return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void ChildFrame::MoveFrame(const Rect& r) {
  if (frame_->sub) frame_->sub->setGeometry(r.left, r.top, r.Width(), r.Height());
}

void ChildFrame::SetMaximizeBox(bool on) {
  if (!frame_->sub) return;
  Qt::WindowFlags f = frame_->sub->windowFlags();
  if (on) f |= Qt::WindowMaximizeButtonHint;
  else f &= ~Qt::WindowMaximizeButtonHint;
  bool visible = frame_->sub->isVisible();
  frame_->sub->setWindowFlags(f);
  if (visible) frame_->sub->show();
}

bool ChildFrame::HasMaximizeBox() const {
  return frame_->sub && (frame_->sub->windowFlags() & Qt::WindowMaximizeButtonHint);
}

void ChildFrame::SetTrackLimits(const Size& minimum, const Size& maximum) {
  if (!frame_->client) return;
  frame_->client->setMinimumSize(std::max(0, minimum.cx), std::max(0, minimum.cy));
  frame_->client->setMaximumSize(maximum.cx > 0 ? maximum.cx : QWIDGETSIZE_MAX,
                                 maximum.cy > 0 ? maximum.cy : QWIDGETSIZE_MAX);
}

bool ChildFrame::RequestClose() {
  if (!Exists()) return false;
  if (!OnCloseQuery()) return false;
  OnClose();
  return true;
}

bool ChildFrame::PostClose() {
  if (!Exists()) return false;
  if (!frame_->closePosted) frame_->closePosted = Post(ClosePost{});
  return true;
}

void ChildFrame::OnClose() { DestroyWindow(); }

}  // namespace plat
