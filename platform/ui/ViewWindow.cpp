#include "platform/ui/ViewWindow.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QWidget>

#include "platform/ui/Styles.h"
#include "platform/ui/detail/Bridge.h"

namespace plat {
using namespace detail;

struct ViewWindowAccess {
  static void Size(ViewWindow* v, int cx, int cy) { v->OnSize(cx, cy); }
  static bool AltKey(ViewWindow* v, char16_t key) { return v->OnAltKey(key); }
};

namespace {

class ViewWidget : public QWidget {
 public:
  explicit ViewWidget(QWidget* parent) : QWidget(parent) {}

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (ViewWindow* v = Owner()) ViewWindowAccess::Size(v, width(), height());
  }

  void focusInEvent(QFocusEvent* e) override {
    QWidget::focusInEvent(e);
    if (ViewWindow* v = Owner()) Dispatch::SetFocus(v, nullptr);
  }

  void keyPressEvent(QKeyEvent* e) override {
    Qt::KeyboardModifiers m = e->modifiers();
    QString t = e->text();
    ViewWindow* v = Owner();
    if (v && (m & Qt::AltModifier) && !(m & Qt::ControlModifier) && !t.isEmpty() && t.at(0).isPrint() &&
        ViewWindowAccess::AltKey(v, static_cast<char16_t>(t.at(0).unicode()))) {
      e->accept();
      return;
    }
    QWidget::keyPressEvent(e);
  }

  // Tab and Shift+Tab stay among this window's tab stops, wrapping around,
  // the way dialog navigation treats a dialog.
  bool focusNextPrevChild(bool next) override {
    ViewWindow* v = Owner();
    if (!v) return QWidget::focusNextPrevChild(next);
    // The control that has the focus: the nearest widget the layer knows
    // (a combo box rather than its inner edit).
    QWidget* f = QApplication::focusWidget();
    while (f && f != this && !LinkOf(f)) f = f->parentWidget();
    const Window* from = f && isAncestorOf(f) ? HandleOf(f) : nullptr;
    Window* to = v->GetNextTabItem(from, !next);
    QWidget* w = WidgetOf(to);
    if (!w) return QWidget::focusNextPrevChild(next);
    w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }

 private:
  ViewWindow* Owner() const {
    Link* l = LinkOf(this);
    return l && !l->dying ? dynamic_cast<ViewWindow*>(l->attached) : nullptr;
  }
};

}  // namespace

ViewWindow::~ViewWindow() { DestroyWindow(); }

bool ViewWindow::Create(Window& parent, const Rect& rect, int childId, uint32_t style) {
  if (Exists()) return false;
  QWidget* pw = WidgetOf(&parent);
  if (!pw) return false;
  auto* w = new ViewWidget(pw);
  AdoptWidget(*this, w, childId, style | WS_CHILD, "View");
  w->setAutoFillBackground(true);
  SetFaceBackground(w);
  w->setFocusPolicy(Qt::ClickFocus);
  w->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
  w->setVisible(style & WS_VISIBLE);
  return true;
}

}  // namespace plat
