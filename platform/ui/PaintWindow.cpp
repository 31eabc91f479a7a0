#include "platform/ui/PaintWindow.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QBasicTimer>
#include <QCursor>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimerEvent>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <map>

#include "platform/ui/Application.h"
#include "platform/ui/Styles.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/detail/PainterContext.h"

namespace plat {

using namespace detail;

struct PaintWindowAccess {
  static void Paint(PaintWindow* w, DrawContext& dc, const Rect& r) { w->OnPaint(dc, r); }
  static void Size(PaintWindow* w, int cx, int cy) { w->OnSize(cx, cy); }
  static void Down(PaintWindow* w, MouseButton b, Point p, unsigned k) { w->OnMouseDown(b, p, k); }
  static void Up(PaintWindow* w, MouseButton b, Point p, unsigned k) { w->OnMouseUp(b, p, k); }
  static void Double(PaintWindow* w, MouseButton b, Point p, unsigned k) { w->OnDoubleClick(b, p, k); }
  static void Move(PaintWindow* w, Point p, unsigned k) { w->OnMouseMove(p, k); }
  static void Leave(PaintWindow* w) { w->OnMouseLeave(); }
  static bool Wheel(PaintWindow* w, int d, Point p, unsigned k) { return w->OnMouseWheel(d, p, k); }
  static bool Key(PaintWindow* w, int vk, unsigned k) { return w->OnKey(vk, k); }
  static void Scroll(PaintWindow* w, bool v, int code, int track) { w->OnScroll(v, code, track); }
  static void Timer(PaintWindow* w, int id) { w->OnTimer(id); }
  static PaintWindow::PaintImpl* Impl(PaintWindow* w) { return w->paint_.get(); }
};

namespace {

unsigned KeysOf(Qt::KeyboardModifiers m, Qt::MouseButtons b = Qt::NoButton) {
  unsigned k = 0;
  if (m & Qt::ShiftModifier) k |= MK_SHIFT;
  if (m & Qt::ControlModifier) k |= MK_CONTROL;
  if (m & Qt::AltModifier) k |= MK_ALT;
  if (b & Qt::LeftButton) k |= MK_LBUTTON;
  if (b & Qt::RightButton) k |= MK_RBUTTON;
  if (b & Qt::MiddleButton) k |= MK_MBUTTON;
  return k;
}

bool ButtonOf(Qt::MouseButton b, MouseButton& out) {
  switch (b) {
    case Qt::LeftButton: out = MouseButton::Left; return true;
    case Qt::RightButton: out = MouseButton::Right; return true;
    case Qt::MiddleButton: out = MouseButton::Middle; return true;
    default: return false;
  }
}

Qt::CursorShape QtCursor(CursorShape s) {
  switch (s) {
    case CursorShape::Wait: return Qt::WaitCursor;
    case CursorShape::Cross: return Qt::CrossCursor;
    case CursorShape::SizeNS: return Qt::SizeVerCursor;
    case CursorShape::SizeWE: return Qt::SizeHorCursor;
    case CursorShape::SizeAll: return Qt::SizeAllCursor;
    case CursorShape::Hand: return Qt::PointingHandCursor;
    case CursorShape::IBeam: return Qt::IBeamCursor;
    default: return Qt::ArrowCursor;
  }
}

class PaintWidget;

}  // namespace

struct PaintWindow::PaintImpl {
  PaintWidget* widget = nullptr;
  QScrollBar* bars[2] = {nullptr, nullptr};  // 0 horizontal, 1 vertical
  ScrollInfo info[2];
  bool border = false;
  std::map<int, QBasicTimer> timers;
  Size lastClient{-1, -1};
  int sizeDepth = 0;
};

namespace {

class PaintWidget : public QWidget {
 public:
  PaintWidget(QWidget* parent, PaintWindow* owner) : QWidget(parent), owner_(owner) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
  }

  PaintWindow* Owner() const {
    Link* l = LinkOf(this);
    return l && !l->dying ? owner_ : nullptr;
  }

  QRect ClientRect() const {
    PaintWindow::PaintImpl* pi = Impl();
    int b = pi && pi->border ? 1 : 0;
    int w = width() - 2 * b, h = height() - 2 * b;
    if (pi && pi->bars[1] && pi->bars[1]->isVisibleTo(this)) w -= pi->bars[1]->sizeHint().width();
    if (pi && pi->bars[0] && pi->bars[0]->isVisibleTo(this)) h -= pi->bars[0]->sizeHint().height();
    return QRect(b, b, std::max(0, w), std::max(0, h));
  }

  void LayoutBars() {
    PaintWindow::PaintImpl* pi = Impl();
    if (!pi) return;
    QRect c = ClientRect();
    if (QScrollBar* v = pi->bars[1]; v && v->isVisibleTo(this)) {
      v->setGeometry(c.right() + 1, c.top(), v->sizeHint().width(), c.height());
      v->raise();
    }
    if (QScrollBar* hb = pi->bars[0]; hb && hb->isVisibleTo(this)) {
      hb->setGeometry(c.left(), c.bottom() + 1, c.width(), hb->sizeHint().height());
      hb->raise();
    }
    TellSize();
  }

  void TellSize() {
    PaintWindow::PaintImpl* pi = Impl();
    PaintWindow* o = Owner();
    if (!pi || !o || pi->sizeDepth > 4) return;
    QRect c = ClientRect();
    Size s{c.width(), c.height()};
    if (s == pi->lastClient) return;
    pi->lastClient = s;
    ++pi->sizeDepth;
    PaintWindowAccess::Size(o, s.cx, s.cy);
    --pi->sizeDepth;
  }

  Point ToClient(const QPoint& p) const {
    QRect c = ClientRect();
    return Point{p.x() - c.left(), p.y() - c.top()};
  }

  void Paint(QPainter& p, const QRect& dirty) {
    PaintWindow* o = Owner();
    PaintWindow::PaintImpl* pi = Impl();
    if (!o || !pi) return;
    QRect c = ClientRect();
    if (pi->border) {
      p.setPen(QColor(100, 100, 100));
      p.setBrush(Qt::NoBrush);
      p.drawRect(0, 0, width() - 1, height() - 1);
    }
    p.save();
    p.translate(c.topLeft());
    p.setClipRect(QRect(0, 0, c.width(), c.height()));
    QRect d = dirty.translated(-c.topLeft()).intersected(QRect(0, 0, c.width(), c.height()));
    const int dpiX = logicalDpiX(), dpiY = logicalDpiY();
    {
      auto ctx = MakePainterContext(&p, dpiX, dpiY, Size{c.width(), c.height()});
      PaintWindowAccess::Paint(o, *ctx, Rect{d.left(), d.top(), d.left() + d.width(), d.top() + d.height()});
    }
    p.restore();
  }

 protected:
  bool event(QEvent* e) override {
    // Tab and Shift+Tab reach the window as keys, as they do a classic
    // control that wants all keys; unhandled, they move the focus as usual.
    if (e->type() == QEvent::KeyPress) {
      auto* ke = static_cast<QKeyEvent*>(e);
      if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) {
        if (Deliver(ke)) return true;
      }
    }
    return QWidget::event(e);
  }

  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    Paint(p, e->rect());
  }

  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    LayoutBars();
  }

  void focusInEvent(QFocusEvent* e) override {
    QWidget::focusInEvent(e);
    if (PaintWindow* o = Owner()) Dispatch::SetFocus(o, nullptr);
  }

  void focusOutEvent(QFocusEvent* e) override {
    QWidget::focusOutEvent(e);
    if (PaintWindow* o = Owner()) Dispatch::KillFocus(o, HandleOf(QApplication::focusWidget()));
  }

  void mousePressEvent(QMouseEvent* e) override {
    MouseButton b;
    PaintWindow* o = Owner();
    if (!o || !ButtonOf(e->button(), b)) return QWidget::mousePressEvent(e);
    if (focusPolicy() != Qt::NoFocus && !hasFocus()) setFocus(Qt::MouseFocusReason);
    if (!Owner()) return;
    PaintWindowAccess::Down(o, b, ToClient(e->position().toPoint()), KeysOf(e->modifiers(), e->buttons()));
    e->accept();
  }

  void mouseReleaseEvent(QMouseEvent* e) override {
    MouseButton b;
    PaintWindow* o = Owner();
    if (!o || !ButtonOf(e->button(), b)) return QWidget::mouseReleaseEvent(e);
    PaintWindowAccess::Up(o, b, ToClient(e->position().toPoint()), KeysOf(e->modifiers(), e->buttons()));
    e->accept();
  }

  void mouseDoubleClickEvent(QMouseEvent* e) override {
    MouseButton b;
    PaintWindow* o = Owner();
    if (!o || !ButtonOf(e->button(), b)) return QWidget::mouseDoubleClickEvent(e);
    PaintWindowAccess::Double(o, b, ToClient(e->position().toPoint()), KeysOf(e->modifiers(), e->buttons()));
    e->accept();
  }

  void mouseMoveEvent(QMouseEvent* e) override {
    if (PaintWindow* o = Owner())
      PaintWindowAccess::Move(o, ToClient(e->position().toPoint()), KeysOf(e->modifiers(), e->buttons()));
  }

  void leaveEvent(QEvent* e) override {
    QWidget::leaveEvent(e);
    if (PaintWindow* o = Owner()) PaintWindowAccess::Leave(o);
  }

  // A window that leaves the wheel hands it to the nearest painted window
  // above it, here rather than through the toolkit, which passes on only the
  // wheel of the user's hand, not one sent by the program.
  void wheelEvent(QWheelEvent* e) override {
    const int d = e->angleDelta().y();
    if (d == 0) return e->ignore();
    const QPointF global = e->globalPosition();
    for (QWidget* w = this; w; w = w->parentWidget()) {
      auto* pw = dynamic_cast<PaintWidget*>(w);
      PaintWindow* o = pw ? pw->Owner() : nullptr;
      if (!o) continue;
      const Point p = pw->ToClient(pw->mapFromGlobal(global).toPoint());
      if (PaintWindowAccess::Wheel(o, d, p, KeysOf(e->modifiers(), e->buttons()))) {
        e->accept();
        return;
      }
    }
    e->ignore();
  }

  void keyPressEvent(QKeyEvent* e) override {
    if (!Deliver(e)) QWidget::keyPressEvent(e);
  }

  void timerEvent(QTimerEvent* e) override {
    PaintWindow* o = Owner();
    PaintWindow::PaintImpl* pi = Impl();
    if (!o || !pi) return QWidget::timerEvent(e);
    for (auto& [id, t] : pi->timers) {
      if (t.timerId() == e->timerId()) {
        PaintWindowAccess::Timer(o, id);
        return;
      }
    }
    QWidget::timerEvent(e);
  }

 private:
  bool Deliver(QKeyEvent* e) {
    PaintWindow* o = Owner();
    if (!o) return false;
    int vk = VirtualKeyOf(e->key());
    if (vk == 0) return false;
    unsigned keys = KeysOf(e->modifiers());
    if (e->key() == Qt::Key_Backtab) keys |= MK_SHIFT;
    if (PaintWindowAccess::Key(o, vk, keys)) {
      e->accept();
      return true;
    }
    return false;
  }

  PaintWindow::PaintImpl* Impl() const;

  PaintWindow* owner_;
};

}  // namespace

// The widget reaches its owner's scroll and timer state through the owner;
// the owner lives at least as long as it reports Owner().
PaintWindow::PaintImpl* PaintWidget::Impl() const {
  PaintWindow* o = Owner();
  return o ? PaintWindowAccess::Impl(o) : nullptr;
}

namespace {

// The classic bar in Qt's terms: positions run from min to max - page + 1.
void ApplyBar(QScrollBar* bar, const ScrollInfo& si, QWidget* owner) {
  if (!bar) return;
  const bool blocked = bar->blockSignals(true);
  const int page = std::max(0, si.page);
  const int top = std::max(si.min, si.max - std::max(page, 1) + 1);
  bar->setRange(si.min, top);
  bar->setPageStep(std::max(1, page));
  bar->setSingleStep(std::max(1, page / 8));
  bar->setValue(std::clamp(si.pos, si.min, top));
  bar->blockSignals(blocked);
  const bool scrolls = si.max - si.min + 1 > page && si.max > si.min;
  if (scrolls != bar->isVisibleTo(owner)) bar->setVisible(scrolls);
}
}  // namespace

PaintWindow::PaintWindow() : paint_(std::make_unique<PaintImpl>()) {}

PaintWindow::~PaintWindow() {
  for (auto& [id, t] : paint_->timers) t.stop();
  DestroyWindow();
}

bool PaintWindow::Create(Window& parent, const Rect& rect, int childId, uint32_t style) {
  if (Exists()) return false;
  QWidget* pw = WidgetOf(&parent);
  if (!pw) return false;
  auto* w = new PaintWidget(pw, this);
  AdoptWidget(*this, w, childId, style | WS_CHILD, "PaintWindow");
  paint_->widget = w;
  paint_->border = (style & WS_BORDER) != 0;
  paint_->lastClient = Size{-1, -1};
  w->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
  for (int v = 0; v < 2; ++v) {
    if (!(style & (v ? WS_VSCROLL : WS_HSCROLL))) continue;
    auto* bar = new QScrollBar(v ? Qt::Vertical : Qt::Horizontal, w);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setVisible(false);
    paint_->bars[v] = bar;
    const bool vertical = v != 0;
    QObject::connect(bar, &QAbstractSlider::actionTriggered, w, [this, bar, vertical](int action) {
      int code = -1;
      switch (action) {
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
        default: break;
      }
      if (code < 0) return;
      QPointer<QScrollBar> guard(bar);
      paint_->info[vertical].trackPos = bar->sliderPosition();
      PaintWindowAccess::Scroll(this, vertical, code, bar->sliderPosition());
      // The bar shows what the owner wrote, not what Qt would do by itself.
      if (guard) bar->setSliderPosition(std::clamp(paint_->info[vertical].pos, bar->minimum(), bar->maximum()));
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, w, [this, bar, vertical]() {
      paint_->info[vertical].trackPos = bar->sliderPosition();
      PaintWindowAccess::Scroll(this, vertical, SB_THUMBPOSITION, bar->sliderPosition());
    });
  }
  w->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
  w->setVisible(style & WS_VISIBLE);
  w->LayoutBars();
  return true;
}

void PaintWindow::SetFocusable(bool clicks, bool tabs) {
  PaintWidget* w = paint_->widget;
  if (!Exists() || !w) return;
  w->setFocusPolicy(tabs ? (clicks ? Qt::StrongFocus : Qt::TabFocus) : (clicks ? Qt::ClickFocus : Qt::NoFocus));
}

Size PaintWindow::GetClientSize() const {
  PaintWidget* w = paint_->widget;
  if (!Exists() || !w) return Size{};
  QRect c = w->ClientRect();
  return Size{c.width(), c.height()};
}

int PaintWindow::PixelsPerInchX() const {
  PaintWidget* w = paint_->widget;
  return Exists() && w ? w->logicalDpiX() : 96;
}

int PaintWindow::PixelsPerInchY() const {
  PaintWidget* w = paint_->widget;
  return Exists() && w ? w->logicalDpiY() : 96;
}

ScrollInfo PaintWindow::GetScrollInfo(bool vertical) const { return paint_->info[vertical ? 1 : 0]; }

void PaintWindow::SetScrollInfo(bool vertical, const ScrollInfo& info, bool redraw) {
  ScrollInfo& si = paint_->info[vertical ? 1 : 0];
  const int track = si.trackPos;
  si = info;
  si.trackPos = track;
  PaintWidget* w = paint_->widget;
  if (!Exists() || !w) return;
  QScrollBar* bar = paint_->bars[vertical ? 1 : 0];
  if (!bar) return;
  const bool wasShown = bar->isVisibleTo(w);
  ApplyBar(bar, si, w);
  if (wasShown != bar->isVisibleTo(w)) w->LayoutBars();
  if (redraw) bar->update();
}

void PaintWindow::ScrollContents(int dx, int dy) {
  PaintWidget* w = paint_->widget;
  if (!Exists() || !w || (dx == 0 && dy == 0)) return;
  for (QObject* o : w->children()) {
    auto* c = qobject_cast<QWidget*>(o);
    if (!c || c == paint_->bars[0] || c == paint_->bars[1] || c->isWindow()) continue;
    c->move(c->pos() + QPoint(dx, dy));
  }
  w->update();
}

void PaintWindow::SetCapture() {
  if (PaintWidget* w = paint_->widget; Exists() && w && w->isVisible()) w->grabMouse();
}

void PaintWindow::ReleaseCapture() {
  if (PaintWidget* w = paint_->widget; Exists() && w && QWidget::mouseGrabber() == w) w->releaseMouse();
}

bool PaintWindow::HasCapture() const {
  PaintWidget* w = paint_->widget;
  return Exists() && w && QWidget::mouseGrabber() == w;
}

void PaintWindow::SetCursor(CursorShape shape) {
  if (PaintWidget* w = paint_->widget; Exists() && w) w->setCursor(QtCursor(shape));
}

Point PaintWindow::GetCursorPos() const {
  PaintWidget* w = paint_->widget;
  if (!Exists() || !w) return Point{};
  QPoint p = w->mapFromGlobal(QCursor::pos());
  QRect c = w->ClientRect();
  return Point{p.x() - c.left(), p.y() - c.top()};
}

void PaintWindow::SetTimer(int id, int milliseconds) {
  PaintWidget* w = paint_->widget;
  if (!Exists() || !w) return;
  paint_->timers[id].start(std::max(1, milliseconds), w);
}

void PaintWindow::KillTimer(int id) {
  auto it = paint_->timers.find(id);
  if (it == paint_->timers.end()) return;
  it->second.stop();
  paint_->timers.erase(it);
}

int PaintWindow::UniqueChildId(const Window& parent, int first) {
  std::vector<Window*> kids = parent.GetChildren();
  int id = std::max(1, first);
  for (;;) {
    bool used = false;
    for (Window* k : kids) {
      if (k && k->GetDlgCtrlID() == id) {
        used = true;
        break;
      }
    }
    if (!used) return id;
    ++id;
  }
}

int PaintWindow::WheelScrollLines() {
  if (!HasGuiApplication()) return 3;
  int n = QApplication::wheelScrollLines();
  return n > 0 ? n : 3;
}

unsigned PaintWindow::KeyModifiers() {
  if (!HasGuiApplication()) return 0;
  return KeysOf(QGuiApplication::queryKeyboardModifiers());
}

void PaintWindow::PaintInto(DrawContext& dc) {
  Size s = GetClientSize();
  if (!Exists()) return;
  PaintWindowAccess::Paint(this, dc, Rect{0, 0, s.cx, s.cy});
}

namespace {
std::function<int(const std::vector<MenuItemInfo>&)>& PopupScript() {
  static std::function<int(const std::vector<MenuItemInfo>&)> s;
  return s;
}

void FillMenu(QMenu& m, const std::vector<MenuItemInfo>& items) {
  for (const MenuItemInfo& it : items) {
    if (it.isSeparator) {
      m.addSeparator();
    } else if (it.isPopup) {
      QMenu* sub = m.addMenu(ToQ(it.text));
      FillMenu(*sub, it.children);
    } else {
      QAction* a = m.addAction(ToQ(it.text));
      a->setData(it.id);
      a->setEnabled(it.enabled);
      a->setCheckable(it.checked);
      a->setChecked(it.checked);
    }
  }
}
}  // namespace

void PaintWindow::SetPopupMenuScript(std::function<int(const std::vector<MenuItemInfo>&)> script) {
  PopupScript() = std::move(script);
}

int PaintWindow::TrackPopupMenu(const std::vector<MenuItemInfo>& items, Point p) {
  if (PopupScript()) return PopupScript()(items);
  PaintWidget* w = paint_->widget;
  if (!Exists() || !w || items.empty()) return 0;
  // Nobody can answer a menu on the headless platform.
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return 0;
  QMenu menu(w);
  FillMenu(menu, items);
  QRect c = w->ClientRect();
  QAction* chosen = menu.exec(w->mapToGlobal(QPoint(p.x + c.left(), p.y + c.top())));
  return chosen ? chosen->data().toInt() : 0;
}

int PaintWindow::TrackPopupMenuOver(Window& w, const std::vector<MenuItemInfo>& items, Point p) {
  if (PopupScript()) return PopupScript()(items);
  QWidget* widget = WidgetOf(&w);
  if (!w.Exists() || !widget || items.empty()) return 0;
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return 0;
  // A scrolling control's client area is its viewport.
  QWidget* client = widget;
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) client = area->viewport();
  QMenu menu(widget);
  FillMenu(menu, items);
  QAction* chosen = menu.exec(client->mapToGlobal(QPoint(p.x, p.y)));
  return chosen ? chosen->data().toInt() : 0;
}

void PaintWindow::SimulateMouse(MouseButton button, Point p, unsigned keys, bool down, bool doubleClick) {
  if (!Exists()) return;
  if (down && paint_->widget && paint_->widget->focusPolicy() != Qt::NoFocus) paint_->widget->setFocus();
  if (doubleClick) OnDoubleClick(button, p, keys);
  else if (down) OnMouseDown(button, p, keys);
  else OnMouseUp(button, p, keys);
}

void PaintWindow::SimulateMouseMove(Point p, unsigned keys) {
  if (Exists()) OnMouseMove(p, keys);
}

void PaintWindow::SimulateKey(int virtualKey, unsigned keys) {
  if (Exists()) OnKey(virtualKey, keys);
}

void PaintWindow::SimulateWheel(int delta, Point p, unsigned keys) {
  if (Exists()) OnMouseWheel(delta, p, keys);
}

}  // namespace plat
