#include "platform/ui/MainFrame.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPainter>
#include <QStatusBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QUrl>

#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/detail/Bridge.h"

namespace plat {
using namespace detail;

namespace {

// The classic dark shadow colour that fills a client area without picture.
const QColor kDarkShadow(0x69, 0x69, 0x69);

class ClientArea : public QMdiArea {
 public:
  explicit ClientArea(QWidget* parent) : QMdiArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  }
  QImage background, centre;
  int centreAlpha = 37;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(viewport());
    QRect r = viewport()->rect();
    // A translucent background blends over a fresh black surface, never over
    // what the area showed before.
    p.fillRect(r, background.isNull() ? kDarkShadow : QColor(Qt::black));
    if (!background.isNull()) p.drawImage(r, background);
    if (!centre.isNull()) {
      int left = r.width() / 2 - centre.width() / 2;
      int top = r.height() / 2 - centre.height() / 2;
      p.setOpacity(centreAlpha / 255.0);
      p.drawImage(QPoint(left, top), centre);
    }
  }
  void resizeEvent(QResizeEvent* e) override {
    QMdiArea::resizeEvent(e);
    viewport()->update();  // the stretched and the centred picture follow the size
  }
};

}  // namespace

struct MainFrame::Frame {
  MainFrame* owner = nullptr;
  QPointer<QMainWindow> window;
  QPointer<ClientArea> area;
  bool closePosted = false;
};

namespace {

class MainWidget : public QMainWindow {
 public:
  explicit MainWidget(MainFrame::Frame* f) : frame_(f) {}
  void Detach() { frame_ = nullptr; }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::WindowActivate && frame_) KeepFocusInFrontWindow();
    return QMainWindow::event(e);
  }
  void closeEvent(QCloseEvent* e) override {
    // The close runs through the owner's OnClose, never straight through Qt.
    e->ignore();
    if (frame_ && frame_->owner) frame_->owner->PostCloseMessage();
  }
  void resizeEvent(QResizeEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (acceptDrops() && e->mimeData()->hasUrls()) e->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    if (acceptDrops() && e->mimeData()->hasUrls()) e->acceptProposedAction();
  }
  void dropEvent(QDropEvent* e) override;

 private:
  void KeepFocusInFrontWindow();
  MainFrame::Frame* frame_;
};

}  // namespace

// Calls into the protected hooks from the widget classes.
struct MainFrameAccess {
  static void Size(MainFrame* f, int cx, int cy) { f->OnSize(cx, cy); }
  static void Drop(MainFrame* f, const std::vector<std::string>& p) { f->OnDropFiles(p); }
  static void Close(MainFrame* f) { f->OnClose(); }
  static void Activated(MainFrame* f, ChildFrame* c) { f->OnChildActivated(c); }
};

namespace {
// When the main window becomes active again (a dialog closed, another
// program left the front), Qt gives the keyboard focus back to the widget
// that had it. Where that widget is gone or hidden (output windows made and
// destroyed inside a report, a page rebuilt under a dialog), Qt takes the
// first widget of the whole window instead, which lies in the document
// window opened first: that window then comes to the front and the typing
// goes into it. The focus goes to the window that was in front instead.
void MainWidget::KeepFocusInFrontWindow() {
  QMdiArea* area = frame_->area.data();
  QMdiSubWindow* current = area ? area->currentSubWindow() : nullptr;
  if (!current || !current->isVisible() || current->isMinimized()) return;
  QWidget* focus = focusWidget();
  if (focus && focus->isVisible() && isAncestorOf(focus)) return;
  QWidget* client = current->widget();
  if (!client) return;
  QWidget* inside = client->focusWidget();
  if (inside && inside->isVisible() && client->isAncestorOf(inside)) inside->setFocus(Qt::ActiveWindowFocusReason);
  else client->setFocus(Qt::ActiveWindowFocusReason);
}

void MainWidget::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  if (frame_ && frame_->owner) MainFrameAccess::Size(frame_->owner, width(), height());
}

void MainWidget::dropEvent(QDropEvent* e) {
  if (!frame_ || !frame_->owner || !acceptDrops()) return;
  std::vector<std::string> paths;
  for (const QUrl& u : e->mimeData()->urls()) {
    if (u.isLocalFile()) paths.push_back(u.toLocalFile().toStdString());
  }
  e->acceptProposedAction();
  MainFrameAccess::Drop(frame_->owner, paths);
}

ChildFrame* ChildOf(QMdiSubWindow* sub) {
  if (!sub) return nullptr;
  Link* l = LinkOf(sub->widget());
  return l && !l->dying ? dynamic_cast<ChildFrame*>(l->attached) : nullptr;
}

struct CloseRequest {};
}  // namespace

MainFrame::MainFrame() : frame_(std::make_unique<Frame>()) { frame_->owner = this; }

MainFrame::~MainFrame() {
  if (auto* mw = static_cast<MainWidget*>(frame_->window.data())) mw->Detach();
  DestroyWindow();
}

bool MainFrame::Create(std::u16string_view title, const Rect& rect) {
  if (Exists()) return false;
  EnsureGuiApplication();
  auto* mw = new MainWidget(frame_.get());
  AdoptWidget(*this, mw, 0, 0, "MainFrame");
  mw->setWindowTitle(ToQ(title));
  auto* area = new ClientArea(mw);
  mw->setCentralWidget(area);
  mw->statusBar()->setSizeGripEnabled(true);
  frame_->window = mw;
  frame_->area = area;
  if (rect.Width() > 0 && rect.Height() > 0) mw->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
  else mw->resize(1024, 720);
  QObject::connect(area, &QMdiArea::subWindowActivated, mw, [this](QMdiSubWindow* sub) {
    if (sub) MainFrameAccess::Activated(this, ChildOf(sub));
  });
  OnPosted<CloseRequest>([this](const CloseRequest&) {
    frame_->closePosted = false;
    OnClose();
  });
  return true;
}

void* MainFrame::MdiArea() const { return frame_->area.data(); }

Size MainFrame::GetChildAreaSize() const {
  if (!frame_->area) return {};
  return {frame_->area->viewport()->width(), frame_->area->viewport()->height()};
}

int MainFrame::LoadBackgroundPicture(const std::string& path) {
  if (!frame_->area) return 1;
  QImage img;
  if (path.empty() || !img.load(QString::fromStdString(path))) {
    frame_->area->background = QImage();
    frame_->area->viewport()->update();  // a picture shown before goes away
    return 1;
  }
  frame_->area->background = img;
  frame_->area->viewport()->update();
  return 0;
}

int MainFrame::LoadCentrePicture(const std::string& path) {
  if (!frame_->area) return 1;
  QImage img;
  if (path.empty() || !img.load(QString::fromStdString(path))) {
    frame_->area->centre = QImage();
    frame_->area->viewport()->update();  // a picture shown before goes away
    return 1;
  }
  frame_->area->centre = img;
  frame_->area->viewport()->update();
  return 0;
}

void MainFrame::SetCentreAlpha(int alpha) {
  if (!frame_->area) return;
  frame_->area->centreAlpha = std::clamp(alpha, 0, 255);
  frame_->area->viewport()->update();
}

void MainFrame::SetStatusText(std::u16string_view text) {
  if (frame_->window) frame_->window->statusBar()->showMessage(ToQ(text));
}

void MainFrame::ShowStatusTextNow(std::u16string_view text) {
  if (!frame_->window) return;
  QStatusBar* bar = frame_->window->statusBar();
  bar->showMessage(ToQ(text));
  if (bar->isVisible()) bar->repaint();
}

std::u16string MainFrame::GetStatusText() const {
  return frame_->window ? FromQ(frame_->window->statusBar()->currentMessage()) : std::u16string();
}

Size MainFrame::GetClientSize() const {
  if (!frame_->area) return {};
  return {frame_->area->viewport()->width(), frame_->area->viewport()->height()};
}

std::vector<ChildFrame*> MainFrame::GetChildFrames() const {
  std::vector<ChildFrame*> out;
  if (!frame_->area) return out;
  for (QMdiSubWindow* s : frame_->area->subWindowList(QMdiArea::CreationOrder)) {
    if (ChildFrame* c = ChildOf(s)) out.push_back(c);
  }
  return out;
}

ChildFrame* MainFrame::GetActiveChild() const {
  if (!frame_->area) return nullptr;
  QMdiSubWindow* s = frame_->area->activeSubWindow();
  if (!s) s = frame_->area->currentSubWindow();
  return ChildOf(s);
}

void MainFrame::CascadeChildren() {
  QMdiArea* area = frame_->area.data();
  if (!area) return;
  // Qt's own cascade sizes each window by its size hint, which for our
  // frames is a bare title bar. Here each window keeps a usable size: as
  // large as the area less the steps of the windows after it, never below
  // two thirds of the area, and the steps start over at the top left
  // before a window would leave the area.
  std::vector<QMdiSubWindow*> shown;
  for (QMdiSubWindow* s : area->subWindowList(QMdiArea::StackingOrder))
    if (s->isVisible() && !s->isMinimized()) shown.push_back(s);
  if (shown.empty()) return;
  const QSize room = area->viewport()->size();
  const int step = std::max(16, area->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, shown.front()) + 4);
  const int n = static_cast<int>(shown.size());
  const int w = std::max(room.width() * 2 / 3, room.width() - (n - 1) * step);
  const int h = std::max(room.height() * 2 / 3, room.height() - (n - 1) * step);
  const int perRound = std::max(1, std::min((room.width() - w) / step, (room.height() - h) / step) + 1);
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* s = shown[static_cast<size_t>(i)];
    if (s->isMaximized()) s->showNormal();
    const QSize least = s->minimumSize().expandedTo(s->minimumSizeHint());
    const int offset = (i % perRound) * step;
    s->setGeometry(offset, offset, std::max(w, least.width()), std::max(h, least.height()));
    s->raise();
  }
  area->setActiveSubWindow(shown.back());
}

void MainFrame::TileChildren() {
  if (frame_->area) frame_->area->tileSubWindows();
}

void MainFrame::ActivateNextChild(bool previous) {
  if (!frame_->area) return;
  if (previous) frame_->area->activatePreviousSubWindow();
  else frame_->area->activateNextSubWindow();
}

void MainFrame::DragAcceptFiles(bool accept) {
  if (frame_->window) frame_->window->setAcceptDrops(accept);
}

void MainFrame::DeliverDroppedFiles(const std::vector<std::string>& paths) {
  if (frame_->window && frame_->window->acceptDrops()) OnDropFiles(paths);
}

void MainFrame::SendClose() {
  if (Exists()) OnClose();
}

bool MainFrame::PostCloseMessage() {
  if (!Exists() || frame_->closePosted) return Exists();
  frame_->closePosted = Post(CloseRequest{});
  return frame_->closePosted;
}

void MainFrame::OnClose() { DestroyWindow(); }

}  // namespace plat
