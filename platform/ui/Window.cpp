#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Styles.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/detail/IconImage.h"

namespace plat {
namespace detail {
namespace {

enum class PostKind { Typed, Message, KillFocus, Mnemonic };

class PostedEvent : public QEvent {
 public:
  static QEvent::Type TypeId() {
    static const int t = QEvent::registerEventType();
    return static_cast<QEvent::Type>(t);
  }
  PostedEvent(PostKind k) : QEvent(TypeId()), kind(k), type(typeid(void)) {}
  // Told when the event is done with: delivered, or dropped with its window.
  ~PostedEvent() override {
    if (done) done();
  }
  PostKind kind;
  std::function<void()> done;
  std::type_index type;
  std::shared_ptr<const void> payload;
  unsigned message = 0;
  int64_t wParam = 0, lParam = 0;
};

class PostReceiver : public QObject {
 public:
  explicit PostReceiver(Window* w) : window_(w) {}
  void customEvent(QEvent* e) override {
    if (e->type() != PostedEvent::TypeId()) return;
    auto* pe = static_cast<PostedEvent*>(e);
    if (!window_->Exists()) return;
    switch (pe->kind) {
      case PostKind::Typed: Dispatch::Posted(window_, pe->type, pe->payload.get()); break;
      case PostKind::Message: Dispatch::Message(window_, pe->message, pe->wParam, pe->lParam); break;
      case PostKind::KillFocus: Dispatch::KillFocus(window_, nullptr); break;
      case PostKind::Mnemonic: DoMnemonic(WidgetOf(window_)); break;
    }
  }

 private:
  Window* window_;
};

}  // namespace

void Dispatch::Posted(Window* w, std::type_index t, const void* p) {
  auto it = w->impl_->posted.find(t);
  if (it != w->impl_->posted.end()) it->second(p);
}

Link::Link(QWidget* w) : QObject(w), widget(w) { setObjectName(QStringLiteral("plat-link")); }

Link::~Link() {
  dying = true;
  if (attached) {
    attached->GetImpl().widget = nullptr;
    attached = nullptr;
  }
  if (handle) {
    handle->GetImpl().widget = nullptr;
    delete handle;
    handle = nullptr;
  }
}

Link* LinkOf(const QWidget* w) {
  if (!w) return nullptr;
  for (QObject* c : w->children()) {
    if (auto* l = dynamic_cast<Link*>(c)) return l;
  }
  return nullptr;
}

Link& EnsureLink(QWidget* w, int id, uint32_t style, const std::string& className) {
  Link* l = LinkOf(w);
  if (!l) l = new Link(w);
  l->id = id;
  l->style = style;
  l->className = className;
  return *l;
}

Window* HandleOf(const QWidget* w) {
  Link* l = LinkOf(w);
  if (!l || l->dying) return nullptr;
  if (l->attached) return l->attached;
  if (!l->handle) {
    const ControlClass* cc = FindControlClass(l->className);
    l->handle = cc && cc->makeHandle ? cc->makeHandle() : new Window();
    l->handle->GetImpl().widget = l->widget;
  }
  return l->handle;
}

QWidget* WidgetOf(const Window* w) { return w ? w->GetImpl().widget.data() : nullptr; }

void AdoptWidget(Window& owner, QWidget* w, int id, uint32_t style, const std::string& className) {
  Link& l = EnsureLink(w, id, style, className);
  l.attached = &owner;
  owner.GetImpl().widget = w;
  owner.GetImpl().owns = true;
}

QString ToQ(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

std::u16string FromQ(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}

int VirtualKeyOf(int k) {
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return VK_F1 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    default: return 0;
  }
}

namespace {

QPointer<QWidget> g_lastFocusOut;

bool IsEditWidget(const QWidget* w) { return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w); }

// The event filter of every control the layer knows.
class ControlFilter : public QObject {
 public:
  explicit ControlFilter(QWidget* w) : QObject(w) { setObjectName(QStringLiteral("plat-filter")); }

  bool eventFilter(QObject* obj, QEvent* ev) override {
    auto* w = qobject_cast<QWidget*>(obj);
    Link* l = LinkOf(w);
    if (!w || !l || l->dying) return false;
    Window* perm = l->attached;
    switch (ev->type()) {
      case QEvent::FocusIn: {
        auto* fe = static_cast<QFocusEvent*>(ev);
        if (fe->reason() == Qt::PopupFocusReason) return false;
        QPointer<QWidget> prev = g_lastFocusOut;
        if (perm) Dispatch::SetFocus(perm, HandleOf(prev.data() == w ? nullptr : prev.data()));
        return false;
      }
      case QEvent::FocusOut: {
        auto* fe = static_cast<QFocusEvent*>(ev);
        if (fe->reason() == Qt::PopupFocusReason) return false;
        g_lastFocusOut = w;
        QWidget* next = QApplication::focusWidget();
        if (perm) Dispatch::KillFocus(perm, next == w ? nullptr : HandleOf(next));
        return false;
      }
      case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(ev);
        QPointer<QWidget> guard(w);
        if (perm) Dispatch::KeyDown(perm, VirtualKeyOf(ke->key()));
        if (!guard || l->dying) return true;
        if (IsEditWidget(w)) {
          if (ke->matches(QKeySequence::Paste)) {
            if (perm && !Dispatch::Paste(perm)) return true;
            return false;
          }
          QString t = ke->text();
          if (!t.isEmpty() && t.at(0).unicode() >= 0x20 && t.at(0).unicode() != 0x7F &&
              !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (perm) {
              for (char32_t c : t.toUcs4()) {
                if (!Dispatch::Char(perm, c)) return true;
                if (!guard || l->dying) return true;
              }
            }
            if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
              if (l->limitText > 0 && pe->toPlainText().size() - pe->textCursor().selectedText().size() >= l->limitText)
                return true;
            }
            if (l->style & (ES_UPPERCASE | ES_LOWERCASE)) {
              QString conv = (l->style & ES_UPPERCASE) ? t.toUpper() : t.toLower();
              if (conv != t) {
                if (auto* le = qobject_cast<QLineEdit*>(w)) le->insert(conv);
                else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) pe->insertPlainText(conv);
                return true;
              }
            }
          }
        }
        return false;
      }
      case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(ev);
        if (perm && !ke->isAutoRepeat()) Dispatch::KeyUp(perm, VirtualKeyOf(ke->key()));
        return false;
      }
      case QEvent::Paint:
        ApplyBackground(w);
        return false;
      default:
        return false;
    }
  }
};

}  // namespace

void Notify(QWidget* control, int code) {
  Link* l = LinkOf(control);
  if (!l || l->dying || l->quiet) return;
  QPointer<QWidget> guard(control);
  int id = l->id;
  if (l->attached) Dispatch::Reflect(l->attached, code);
  if (!guard) return;
  for (QWidget* p = control->parentWidget(); p; p = p->parentWidget()) {
    Link* pl = LinkOf(p);
    if (pl && !pl->dying && pl->attached) {
      Dispatch::Command(pl->attached, id, code);
      return;
    }
  }
}

void WireControl(QWidget* w) {
  Link* link = LinkOf(w);
  if (!link || link->wired) return;
  link->wired = true;
  w->installEventFilter(new ControlFilter(w));
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    QObject::connect(b, &QAbstractButton::clicked, b, [b] { Notify(b, BN_CLICKED); });
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    QObject::connect(e, &QLineEdit::textChanged, e, [e] { Notify(e, EN_CHANGE); });
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
    QObject::connect(pe, &QPlainTextEdit::textChanged, pe, [pe] { Notify(pe, EN_CHANGE); });
  } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
    QObject::connect(cb, &QComboBox::activated, cb, [cb] { Notify(cb, CBN_SELCHANGE); });
    if (cb->lineEdit())
      QObject::connect(cb->lineEdit(), &QLineEdit::textEdited, cb, [cb] { Notify(cb, CBN_EDITCHANGE); });
  } else if (auto* lb = qobject_cast<QListWidget*>(w)) {
    QObject::connect(lb, &QListWidget::itemSelectionChanged, lb, [lb] { Notify(lb, LBN_SELCHANGE); });
    QObject::connect(lb, &QListWidget::itemDoubleClicked, lb, [lb] { Notify(lb, LBN_DBLCLK); });
  }
}

void SetFaceBackground(QWidget* w) {
  Color face = GetSysColor(SysColor::ButtonFace);
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, QColor(RedOf(face), GreenOf(face), BlueOf(face)));
  w->setPalette(pal);
}

void ApplyBackground(QWidget* w) {
  Link* l = LinkOf(w);
  if (!l || l->dying) return;
  Color c = 0;
  bool has = false;
  if (l->attached) has = Dispatch::CtlColor(l->attached, c);
  if (!has && l->hasBackground) {
    c = l->background;
    has = true;
  }
  if (has == l->applied && (!has || c == l->appliedColor)) return;
  bool base = IsEditWidget(w) || qobject_cast<QListWidget*>(w) || qobject_cast<QComboBox*>(w);
  QPalette pal = w->palette();
  if (has) {
    QColor q(RedOf(c), GreenOf(c), BlueOf(c));
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      pal.setColor(g, base ? QPalette::Base : QPalette::Window, q);
      if (qobject_cast<QComboBox*>(w)) pal.setColor(g, QPalette::Button, q);
    }
    w->setPalette(pal);
    if (!base) w->setAutoFillBackground(true);
  } else {
    QWidget* p = w->parentWidget();
    w->setPalette(p ? p->palette() : QApplication::palette());
    if (!base) w->setAutoFillBackground(false);
  }
  l->applied = has;
  l->appliedColor = c;
}

void ApplyStyle(QWidget* w) {
  Link* l = LinkOf(w);
  if (!l) return;
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setEchoMode((l->style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
    e->setReadOnly(l->style & ES_READONLY);
    Qt::Alignment a = (l->style & ES_RIGHT) ? Qt::AlignRight : (l->style & ES_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
    e->setAlignment(a | Qt::AlignVCenter);
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
    pe->setReadOnly(l->style & ES_READONLY);
  } else if (auto* pb = qobject_cast<QPushButton*>(w)) {
    pb->setDefault((l->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
  }
}

void SetButtonChecked(QWidget* w, bool checked) {
  auto* b = qobject_cast<QAbstractButton*>(w);
  if (!b || !b->isCheckable()) return;
  if (b->isChecked() == checked) return;
  QButtonGroup* g = b->group();
  bool excl = g && g->exclusive();
  bool autoEx = b->autoExclusive();
  if (!checked) {
    if (excl) g->setExclusive(false);
    if (autoEx) b->setAutoExclusive(false);
  }
  b->setChecked(checked);
  if (!checked) {
    if (excl) g->setExclusive(true);
    if (autoEx) b->setAutoExclusive(true);
  }
}

// Tops of the trees being destroyed, innermost last.
std::vector<QPointer<QWidget>>& DestroyingTops() {
  static std::vector<QPointer<QWidget>> tops;
  return tops;
}

namespace {

// The destroy notices of a tree, in the order a windowing system sends them:
// the windows a window owns (its dialogs, top-level children here) are
// destroyed whole first, then the window hears of its own end, then its
// children, parents before their children. Each window hears it once: a
// handler may destroy, or delete, any part of the tree meanwhile (a modeless
// dialog that deletes itself from its notice), so every step looks again.
void NotifyDestroyTree(QWidget* w) {
  QPointer<QWidget> guard(w);
  std::vector<QPointer<QWidget>> owned, children;
  for (QObject* o : w->children()) {
    auto* c = qobject_cast<QWidget*>(o);
    if (c) (c->isWindow() && LinkOf(c) ? owned : children).emplace_back(c);
  }
  for (const QPointer<QWidget>& c : owned) {
    if (c) DestroyWidgetTree(c);
    if (!guard) return;
  }
  Link* l = LinkOf(w);
  if (l && !l->dying && !l->destroyNoticed) {
    l->destroyNoticed = true;
    if (l->attached) Dispatch::Destroy(l->attached);
    if (!guard) return;
    if ((l = LinkOf(w))) l->dying = true;
  }
  for (const QPointer<QWidget>& c : children) {
    if (c && c->parent() == w) NotifyDestroyTree(c);
    if (!guard) return;
  }
}

}  // namespace

void DestroyWidgetTree(QWidget* top) {
  if (!top) return;
  QPointer<QWidget> guard(top);
  DestroyingTops().push_back(guard);
  struct SPop {
    ~SPop() { DestroyingTops().pop_back(); }
  } pop;
  HandOverFront(top);
  if (!guard) return;
  QWidget* f = QApplication::focusWidget();
  if (f && (f == top || top->isAncestorOf(f))) f->clearFocus();
  if (!guard) return;
  NotifyDestroyTree(top);
  if (!guard) return;
  // Nothing more reaches the tree, whatever its widgets still send while
  // they are deleted (children made by a handler meanwhile included).
  if (Link* tl = LinkOf(top)) tl->dying = true;
  for (QWidget* c : top->findChildren<QWidget*>()) {
    if (Link* l = LinkOf(c)) l->dying = true;
  }
  delete top;
}

void DoMnemonic(QWidget* w) {
  if (!w || !w->isEnabled()) return;
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    if (b->focusPolicy() != Qt::NoFocus) b->setFocus(Qt::ShortcutFocusReason);
    b->click();
  } else if (auto* lab = qobject_cast<QLabel*>(w)) {
    if (lab->buddy()) lab->buddy()->setFocus(Qt::ShortcutFocusReason);
  } else {
    w->setFocus(Qt::ShortcutFocusReason);
  }
}

}  // namespace detail

using namespace detail;

Window::Window() : impl_(std::make_unique<Impl>()) {}

Window::~Window() {
  QWidget* w = impl_->widget.data();
  if (w) {
    if (impl_->owns) {
      DestroyWidgetTree(w);
    } else if (Link* l = LinkOf(w); l && l->attached == this) {
      l->attached = nullptr;
    }
  }
  delete impl_->receiver;
}

bool Window::SubclassDlgItem(int id, Window& parent) {
  if (Exists()) return false;
  QWidget* p = WidgetOf(&parent);
  if (!p) return false;
  for (QWidget* c : p->findChildren<QWidget*>()) {
    Link* l = LinkOf(c);
    if (!l || l->dying || l->id != id) continue;
    if (l->attached && l->attached != this) return false;
    l->attached = this;
    impl_->widget = c;
    impl_->owns = false;
    return true;
  }
  return false;
}

void Window::UnsubclassWindow() {
  QWidget* w = impl_->widget.data();
  if (!w || impl_->owns) return;
  if (Link* l = LinkOf(w); l && l->attached == this) l->attached = nullptr;
  impl_->widget = nullptr;
}

void Window::DestroyWindow() {
  if (!impl_->owns) return;
  QWidget* w = impl_->widget.data();
  DestroyWidgetTree(w);
  impl_->widget = nullptr;
  impl_->owns = false;
}

bool Window::DestroyDlgItem(int id) {
  QWidget* w = impl_->widget.data();
  if (!w) return false;
  for (QWidget* c : w->findChildren<QWidget*>()) {
    Link* l = LinkOf(c);
    if (!l || l->dying || l->id != id) continue;
    DestroyWidgetTree(c);
    return true;
  }
  return false;
}

bool Window::Exists() const {
  QWidget* w = impl_->widget.data();
  if (!w) return false;
  Link* l = LinkOf(w);
  return !l || !l->dying;
}

bool Window::IsBeingDestroyed() const {
  QWidget* w = impl_->widget.data();
  if (!w) return false;
  if (Link* l = LinkOf(w); l && l->dying) return true;
  for (const auto& top : DestroyingTops())
    if (top && (top.data() == w || top->isAncestorOf(w))) return true;
  return false;
}

const void* Window::Key() const { return Exists() ? impl_->widget.data() : nullptr; }

bool Window::IsSameWindow(const Window* other) const { return other && Key() && Key() == other->Key(); }

int Window::GetDlgCtrlID() const {
  Link* l = LinkOf(impl_->widget.data());
  return l ? l->id : 0;
}

Window* Window::GetDlgItem(int id) const {
  QWidget* w = impl_->widget.data();
  if (!w) return nullptr;
  for (QWidget* c : w->findChildren<QWidget*>()) {
    Link* l = LinkOf(c);
    if (l && !l->dying && l->id == id) return HandleOf(c);
  }
  return nullptr;
}

Window* Window::GetParent() const {
  QWidget* w = impl_->widget.data();
  for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget()) {
    if (LinkOf(p)) return HandleOf(p);
  }
  return nullptr;
}

Window* Window::GetTopLevel() const {
  QWidget* w = impl_->widget.data();
  return w ? HandleOf(w->window()) : nullptr;
}

std::vector<Window*> Window::GetChildren() const {
  std::vector<Window*> out;
  QWidget* w = impl_->widget.data();
  if (!w) return out;
  for (QObject* o : w->children()) {
    auto* c = qobject_cast<QWidget*>(o);
    Link* l = LinkOf(c);
    if (c && l && !l->dying && !c->isWindow()) out.push_back(HandleOf(c));
  }
  return out;
}

Window* Window::GetNextTabItem(const Window* from, bool previous) const {
  QWidget* w = impl_->widget.data();
  if (!w) return nullptr;
  std::vector<QWidget*> all;
  for (QWidget* c : w->findChildren<QWidget*>()) {
    Link* l = LinkOf(c);
    if (l && !l->dying && !c->isWindow()) all.push_back(c);
  }
  if (all.empty()) return nullptr;
  const QWidget* fw = WidgetOf(from);
  int n = static_cast<int>(all.size());
  int start = previous ? n : -1;
  for (int i = 0; i < n; ++i) {
    if (all[static_cast<size_t>(i)] == fw) start = i;
  }
  for (int k = 1; k <= n; ++k) {
    int i = ((start + (previous ? -k : k)) % n + n) % n;
    QWidget* c = all[static_cast<size_t>(i)];
    Link* l = LinkOf(c);
    if ((l->style & WS_TABSTOP) && c->isVisibleTo(w) && c->isEnabled()) return HandleOf(c);
  }
  return nullptr;
}

Window* Window::PermanentOf(const Window* handle) {
  Link* l = LinkOf(WidgetOf(handle));
  return l && !l->dying ? l->attached : nullptr;
}

void Window::SetZOrderAfter(const Window* previous) {
  QWidget* w = impl_->widget.data();
  QWidget* parent = w ? w->parentWidget() : nullptr;
  if (!parent) return;
  QWidget* prev = WidgetOf(previous);
  if (prev == w || (prev && prev->parentWidget() != parent)) return;
  // Qt keeps the children in paint order (the last on top), which is our
  // order from the top: the first one is the one after `previous`.
  QWidget* next = nullptr;
  bool seen = prev == nullptr;
  for (QObject* o : parent->children()) {
    auto* c = qobject_cast<QWidget*>(o);
    if (!c || c == w || c->isWindow()) continue;
    if (seen) {
      next = c;
      break;
    }
    if (c == prev) seen = true;
  }
  if (next) w->stackUnder(next);
  else w->raise();
  // The Tab key walks the siblings that take the focus in the same order.
  QWidget* last = nullptr;
  for (QObject* o : parent->children()) {
    auto* c = qobject_cast<QWidget*>(o);
    if (!c || c->isWindow() || !(c->focusPolicy() & Qt::TabFocus)) continue;
    if (last) QWidget::setTabOrder(last, c);
    last = c;
  }
}

std::u16string Window::GetWindowText() const {
  QWidget* w = impl_->widget.data();
  if (!w) return {};
  if (w->isWindow()) return FromQ(w->windowTitle());
  if (auto* e = qobject_cast<QLineEdit*>(w)) return FromQ(e->text());
  if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
    QString t = pe->toPlainText();
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return FromQ(t);
  }
  if (auto* lab = qobject_cast<QLabel*>(w)) return FromQ(lab->text());
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return FromQ(b->text());
  if (auto* g = qobject_cast<QGroupBox*>(w)) return FromQ(g->title());
  if (auto* cb = qobject_cast<QComboBox*>(w)) return FromQ(cb->currentText());
  return FromQ(w->windowTitle());
}

void Window::SetWindowText(std::u16string_view text) {
  QWidget* w = impl_->widget.data();
  if (!w) return;
  QString t = ToQ(text);
  if (w->isWindow()) w->setWindowTitle(t);
  else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    if (e->text() != t) e->setText(t);
    else Notify(e, EN_CHANGE);  // setting the window text always reports a change
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    pe->setPlainText(t);
  } else if (auto* lab = qobject_cast<QLabel*>(w)) lab->setText(t);
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(t);
  else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(t);
  else if (auto* cb = qobject_cast<QComboBox*>(w)) {
    if (cb->isEditable()) cb->setEditText(t);
  } else w->setWindowTitle(t);
}

namespace {

// The main window, disabled while a file is written, takes no input, as a
// disabled parent window does, while its child windows keep their own state:
// disabling a window in the toolkit disables every window inside it one by
// one, and a report run over many files leaves one hidden report window per
// file there until the message loop closes them, so each file written would
// walk all the windows of the files before it. Input meant for the window or
// anything in it, or for its menus' shortcuts while it is the active window,
// is dropped until it is enabled again.
class InputBlocker : public QObject {
 public:
  static InputBlocker& Get() {
    static InputBlocker* blocker = [] {
      auto* b = new InputBlocker;
      qApp->installEventFilter(b);
      return b;
    }();
    return *blocker;
  }
  void Set(QWidget* top, bool blocked) {
    std::erase_if(blocked_, [&](const QPointer<QWidget>& p) { return !p || p == top; });
    if (blocked) blocked_.emplace_back(top);
  }
  bool IsBlocked(const QWidget* top) const {
    return std::any_of(blocked_.begin(), blocked_.end(), [&](const QPointer<QWidget>& p) { return p == top; });
  }

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (blocked_.empty()) return false;
    switch (ev->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd: break;
      default: return false;
    }
    const auto* w = qobject_cast<const QWidget*>(obj);
    const QWidget* top = w ? w->window() : QApplication::activeWindow();
    return top && IsBlocked(top);
  }

 private:
  std::vector<QPointer<QWidget>> blocked_;
};

}  // namespace

void Window::EnableWindow(bool enable) {
  if (QWidget* w = impl_->widget.data()) {
    if (w->isWindow() && this == GetMainWindow()) {
      InputBlocker::Get().Set(w, !enable);
      return;
    }
    w->setEnabled(enable);
    w->update();
  }
}

bool Window::IsWindowEnabled() const {
  QWidget* w = impl_->widget.data();
  if (w && w->isWindow() && this == GetMainWindow() && InputBlocker::Get().IsBlocked(w)) return false;
  return w && !w->testAttribute(Qt::WA_ForceDisabled);
}

void Window::ShowWindow(bool show) {
  if (QWidget* w = impl_->widget.data()) w->setVisible(show);
}

bool Window::IsWindowVisible() const {
  QWidget* w = impl_->widget.data();
  return w && w->isVisible();
}

void Window::TakeFocus() {
  if (QWidget* w = impl_->widget.data()) {
    if (w->isWindow()) {
      w->activateWindow();
      QApplication::setActiveWindow(w);
    }
    w->setFocus(Qt::OtherFocusReason);
  }
}

bool Window::HasKeyboardFocus() const {
  QWidget* w = impl_->widget.data();
  return w && QApplication::focusWidget() == w;
}

void Window::InvalidateWindow(bool) {
  if (QWidget* w = impl_->widget.data()) {
    ApplyBackground(w);
    w->update();
  }
}

void Window::UpdateNow() {
  if (QWidget* w = impl_->widget.data()) {
    if (w->isVisible()) w->repaint();
  }
}

void Window::SetRedraw(bool redraw) {
  if (QWidget* w = impl_->widget.data()) w->setUpdatesEnabled(redraw);
}

uint32_t Window::GetStyle() const {
  QWidget* w = impl_->widget.data();
  Link* l = LinkOf(w);
  if (!l) return 0;
  uint32_t s = l->style & ~(WS_VISIBLE | WS_DISABLED);
  if (!w->isHidden()) s |= WS_VISIBLE;
  if (w->testAttribute(Qt::WA_ForceDisabled)) s |= WS_DISABLED;
  return s;
}

uint32_t Window::GetExStyle() const {
  Link* l = LinkOf(impl_->widget.data());
  return l ? l->exStyle : 0;
}

void Window::ModifyStyle(uint32_t remove, uint32_t add) {
  QWidget* w = impl_->widget.data();
  Link* l = LinkOf(w);
  if (!l) return;
  l->style = (l->style & ~remove) | add;
  if (add & WS_VISIBLE) w->setVisible(true);
  if (remove & WS_VISIBLE) w->setVisible(false);
  if (add & WS_DISABLED) w->setEnabled(false);
  if (remove & WS_DISABLED) w->setEnabled(true);
  ApplyStyle(w);
}

Rect Window::GetWindowRect() const {
  QWidget* w = impl_->widget.data();
  if (!w) return {};
  QRect g = w->isWindow() ? w->frameGeometry() : w->geometry();
  return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

Rect Window::GetClientRect() const {
  QWidget* w = impl_->widget.data();
  if (!w) return {};
  return {0, 0, w->width(), w->height()};
}

void Window::MoveWindow(const Rect& r) {
  QWidget* w = impl_->widget.data();
  if (!w) return;
  // A dialog of fixed size keeps a fixed size: the new one.
  if (w->isWindow() && w->minimumSize() == w->maximumSize()) w->setFixedSize(std::max(0, r.Width()), std::max(0, r.Height()));
  w->setGeometry(r.left, r.top, r.Width(), r.Height());
}

void Window::SetSizeLimits(const Size& minimum, const Size& maximum) {
  QWidget* w = impl_->widget.data();
  if (!w) return;
  w->setMinimumSize(std::max(0, minimum.cx), std::max(0, minimum.cy));
  w->setMaximumSize(maximum.cx > 0 ? maximum.cx : QWIDGETSIZE_MAX, maximum.cy > 0 ? maximum.cy : QWIDGETSIZE_MAX);
}

void Window::SetFont(const Font& font) {
  if (QWidget* w = impl_->widget.data()) w->setFont(ToQFont(font));
}

Font Window::GetFont() const {
  QWidget* w = impl_->widget.data();
  return w ? FromQFont(w->font()) : Font{};
}

int Window::MeasureText(std::u16string_view text) const {
  QWidget* w = impl_->widget.data();
  if (!w) return 0;
  return QFontMetrics(w->font()).horizontalAdvance(ToQ(text));
}

int Window::GetDpi() const {
  QWidget* w = impl_->widget.data();
  return w ? w->logicalDpiY() : 96;
}

Icon Window::SetIcon(const Icon& icon, bool big) {
  QWidget* w = impl_->widget.data();
  Link* l = LinkOf(w);
  if (!l) return {};
  Icon previous = big ? l->bigIcon : l->smallIcon;
  (big ? l->bigIcon : l->smallIcon) = icon;
  if (w->isWindow()) {
    // One Qt icon holds both sizes; the desktop picks the one it needs.
    QIcon q;
    for (const Icon* i : {&l->bigIcon, &l->smallIcon}) {
      if (!i->IsNull()) q.addPixmap(PixmapOf(*i));
    }
    w->setWindowIcon(q);
  }
  return previous;
}

Icon Window::GetIcon(bool big) const {
  Link* l = LinkOf(impl_->widget.data());
  if (!l) return {};
  return big ? l->bigIcon : l->smallIcon;
}

void Window::SetBackgroundColor(Color c) {
  QWidget* w = impl_->widget.data();
  Link* l = LinkOf(w);
  if (!l) return;
  l->hasBackground = true;
  l->background = c;
  ApplyBackground(w);
  w->update();
}

void Window::ResetBackgroundColor() {
  QWidget* w = impl_->widget.data();
  Link* l = LinkOf(w);
  if (!l) return;
  l->hasBackground = false;
  ApplyBackground(w);
  w->update();
}

namespace {
constexpr const char* kTextColorProperty = "zadTextColor";
void ApplyTextColor(QWidget* w, const QColor* q) {
  QPalette pal = w->palette();
  const QWidget* p = w->parentWidget();
  const QPalette from = p ? p->palette() : QApplication::palette();
  for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      pal.setColor(g, role, q && g != QPalette::Disabled ? *q : from.color(g, role));
  w->setPalette(pal);
  w->update();
}
}  // namespace

void Window::SetTextColor(Color c) {
  QWidget* w = impl_->widget.data();
  if (!w) return;
  const QColor q(RedOf(c), GreenOf(c), BlueOf(c));
  w->setProperty(kTextColorProperty, static_cast<unsigned>(c));
  ApplyTextColor(w, &q);
}

void Window::ResetTextColor() {
  QWidget* w = impl_->widget.data();
  if (!w) return;
  w->setProperty(kTextColorProperty, QVariant());
  ApplyTextColor(w, nullptr);
}

bool Window::GetTextColor(Color& c) const {
  QWidget* w = impl_->widget.data();
  if (!w) return false;
  const QVariant v = w->property(kTextColorProperty);
  if (!v.isValid()) return false;
  c = static_cast<Color>(v.toUInt());
  return true;
}

bool Window::GetBackgroundColor(Color& c) const {
  QWidget* w = impl_->widget.data();
  Link* l = LinkOf(w);
  if (!l) return false;
  ApplyBackground(w);
  if (!l->applied) return false;
  c = l->appliedColor;
  return true;
}

bool Window::PostErased(std::type_index type, std::shared_ptr<const void> payload) {
  if (!Exists()) return false;
  if (!impl_->receiver) impl_->receiver = new PostReceiver(this);
  auto* e = new PostedEvent(PostKind::Typed);
  e->type = type;
  e->payload = std::move(payload);
  QCoreApplication::postEvent(impl_->receiver, e);
  return true;
}

void Window::SetPostedHandler(std::type_index type, std::function<void(const void*)> handler) {
  impl_->posted[type] = std::move(handler);
}

bool Window::PostMessage(unsigned message, int64_t wParam, int64_t lParam) {
  if (!Exists()) return false;
  if (!impl_->receiver) impl_->receiver = new PostReceiver(this);
  auto* e = new PostedEvent(PostKind::Message);
  e->message = message;
  e->wParam = wParam;
  e->lParam = lParam;
  QCoreApplication::postEvent(impl_->receiver, e);
  return true;
}

bool Window::PostKillFocus() {
  if (!Exists()) return false;
  if (!impl_->receiver) impl_->receiver = new PostReceiver(this);
  QCoreApplication::postEvent(impl_->receiver, new PostedEvent(PostKind::KillFocus));
  return true;
}

bool Window::PostMnemonic(std::function<void()> done) {
  if (!Exists()) return false;
  if (!impl_->receiver) impl_->receiver = new PostReceiver(this);
  auto* e = new PostedEvent(PostKind::Mnemonic);
  e->done = std::move(done);
  QCoreApplication::postEvent(impl_->receiver, e);
  return true;
}

}  // namespace plat
