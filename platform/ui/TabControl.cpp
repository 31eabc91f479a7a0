#include "platform/ui/TabControl.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QTabBar>

#include "platform/ui/Styles.h"
#include "platform/ui/detail/Bridge.h"

namespace plat {
using namespace detail;

struct TabControl::Access {
  static void Sel(TabControl* t, int i) { t->OnSelChange(i); }
  static void TabKey(TabControl* t, bool s) { t->OnTabKey(s); }
  static Color Fill(TabControl* t, int i, bool selected) {
    Color face = GetSysColor(SysColor::ButtonFace);
    Color c = selected ? Rgb(160, 160, 160) : face;
    t->OnDrawItem(i, selected, c);
    return c;
  }
};

namespace {

QColor Q(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

class TabWidget : public QTabBar {
 public:
  explicit TabWidget(QWidget* parent) : QTabBar(parent) {
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(true);
  }
  QSize fixed;
  bool wantsTab = false;

  TabControl* Owner() const {
    Link* l = LinkOf(this);
    return l && !l->dying ? dynamic_cast<TabControl*>(l->attached) : nullptr;
  }

 protected:
  QSize tabSizeHint(int index) const override {
    if (fixed.isValid() && fixed.width() > 0) return fixed;
    QSize s = QTabBar::tabSizeHint(index);
    QFontMetrics fm(font());
    QRect br = fm.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignCenter, tabText(index));
    return QSize(std::max(s.width(), br.width() + 16), std::max(s.height(), br.height() + 8));
  }
  bool event(QEvent* e) override {
    if (wantsTab && e->type() == QEvent::KeyPress) {
      auto* ke = static_cast<QKeyEvent*>(e);
      if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) {
        if (TabControl* o = Owner()) TabControl::Access::TabKey(o, ke->key() == Qt::Key_Backtab || (ke->modifiers() & Qt::ShiftModifier));
        return true;
      }
    }
    return QTabBar::event(e);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    TabControl* o = Owner();
    for (int i = 0; i < count(); ++i) {
      QRect r = tabRect(i);
      bool sel = i == currentIndex();
      Color c = o ? TabControl::Access::Fill(o, i, sel) : GetSysColor(SysColor::ButtonFace);
      p.save();
      p.fillRect(r, Q(c));
      p.setPen(QColor(128, 128, 128));
      p.drawRect(r.adjusted(0, 0, -1, -1));
      p.setPen(palette().color(QPalette::WindowText));
      p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, tabText(i));
      if (sel && hasFocus()) {
        QStyleOptionFocusRect fo;
        fo.rect = r.adjusted(3, 3, -3, -3);
        fo.palette = palette();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fo, &p, this);
      }
      p.restore();
    }
  }
};

TabWidget* Tabs(const Window* w) { return dynamic_cast<TabWidget*>(WidgetOf(w)); }

}  // namespace

bool TabControl::Create(Window& parent, const Rect& r, int id, uint32_t style) {
  QWidget* pw = WidgetOf(&parent);
  if (!pw || Exists()) return false;
  auto* t = new TabWidget(pw);
  AdoptWidget(*this, t, id, style | WS_CHILD, "SysTabControl32");
  t->setGeometry(r.left, r.top, r.Width(), r.Height());
  t->setFocusPolicy(Qt::StrongFocus);
  QObject::connect(t, &QTabBar::tabBarClicked, t, [t](int index) {
    // A click selects first (currentChanged), then tells the owner.
    if (index < 0) return;
    QMetaObject::invokeMethod(t, [t, index] {
      if (TabControl* o = t->Owner(); o && t->currentIndex() == index) Access::Sel(o, index);
    }, Qt::QueuedConnection);
  });
  WireControl(t);
  t->setVisible(style & WS_VISIBLE);
  return true;
}

int TabControl::InsertItem(int index, std::u16string_view text) {
  TabWidget* t = Tabs(this);
  if (!t) return -1;
  if (index < 0 || index > t->count()) index = t->count();
  Link* l = LinkOf(t);
  bool was = l->quiet;
  l->quiet = true;
  int i = t->insertTab(index, ToQ(text));
  t->setTabData(i, QVariant(qlonglong(0)));
  l->quiet = was;
  return i;
}

bool TabControl::DeleteItem(int index) {
  TabWidget* t = Tabs(this);
  if (!t || index < 0 || index >= t->count()) return false;
  t->removeTab(index);
  return true;
}

void TabControl::DeleteAllItems() {
  if (TabWidget* t = Tabs(this)) {
    while (t->count()) t->removeTab(0);
  }
}

int TabControl::GetItemCount() const {
  TabWidget* t = Tabs(this);
  return t ? t->count() : 0;
}

std::u16string TabControl::GetItemText(int index) const {
  TabWidget* t = Tabs(this);
  return t && index >= 0 && index < t->count() ? FromQ(t->tabText(index)) : std::u16string();
}

bool TabControl::SetItemText(int index, std::u16string_view text) {
  TabWidget* t = Tabs(this);
  if (!t || index < 0 || index >= t->count()) return false;
  t->setTabText(index, ToQ(text));
  return true;
}

bool TabControl::SetItemData(int index, int64_t data) {
  TabWidget* t = Tabs(this);
  if (!t || index < 0 || index >= t->count()) return false;
  t->setTabData(index, QVariant(qlonglong(data)));
  t->update();
  return true;
}

int64_t TabControl::GetItemData(int index) const {
  TabWidget* t = Tabs(this);
  return t && index >= 0 && index < t->count() ? t->tabData(index).toLongLong() : 0;
}

int TabControl::GetCurSel() const {
  TabWidget* t = Tabs(this);
  return t ? t->currentIndex() : -1;
}

int TabControl::SetCurSel(int index) {
  TabWidget* t = Tabs(this);
  if (!t) return -1;
  int prev = t->currentIndex();
  t->setCurrentIndex(index);
  return prev;
}

void TabControl::SetItemSize(const Size& s) {
  if (TabWidget* t = Tabs(this)) {
    t->fixed = QSize(s.cx, s.cy);
    t->setIconSize(t->iconSize());  // relayout
    t->update();
  }
}

Size TabControl::GetItemSize() const {
  TabWidget* t = Tabs(this);
  if (!t) return {};
  if (t->fixed.isValid() && t->fixed.width() > 0) return {t->fixed.width(), t->fixed.height()};
  QRect r = t->count() ? t->tabRect(0) : QRect();
  return {r.width(), r.height()};
}

Rect TabControl::GetItemRect(int index) const {
  TabWidget* t = Tabs(this);
  if (!t || index < 0 || index >= t->count()) return {};
  QRect r = t->tabRect(index);
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void TabControl::SetWantsTab(bool on) {
  if (TabWidget* t = Tabs(this)) t->wantsTab = on;
}

Color TabControl::GetDrawnColor(int index) const {
  TabWidget* t = Tabs(this);
  if (!t || index < 0 || index >= t->count()) return 0;
  return Access::Fill(const_cast<TabControl*>(this), index, index == t->currentIndex());
}

}  // namespace plat
