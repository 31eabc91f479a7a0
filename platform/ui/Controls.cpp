#include "platform/ui/Controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QAction>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>

#include "platform/ui/Application.h"
#include "platform/ui/Styles.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/detail/IconImage.h"

namespace plat {
using namespace detail;

bool Static::Create(Window& parent, int id, std::u16string_view text, const Rect& px, uint32_t style) {
  return CreateChild(*this, parent, "Static", id, text, px, style | WS_VISIBLE);
}

bool Button::Create(Window& parent, int id, std::u16string_view text, const Rect& px, uint32_t style) {
  return CreateChild(*this, parent, "Button", id, text, px, style);
}

int Button::GetCheck() const {
  auto* b = qobject_cast<QAbstractButton*>(WidgetOf(this));
  if (!b) return BST_UNCHECKED;
  if (auto* c = qobject_cast<QCheckBox*>(b)) {
    switch (c->checkState()) {
      case Qt::Checked: return BST_CHECKED;
      case Qt::PartiallyChecked: return BST_INDETERMINATE;
      default: return BST_UNCHECKED;
    }
  }
  return b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void Button::SetCheck(int state) {
  QWidget* w = WidgetOf(this);
  if (auto* c = qobject_cast<QCheckBox*>(w)) {
    c->setCheckState(state == BST_CHECKED ? Qt::Checked : state == BST_INDETERMINATE && c->isTristate() ? Qt::PartiallyChecked : Qt::Unchecked);
  } else {
    SetButtonChecked(w, state == BST_CHECKED);
  }
}

bool Button::IsCheckBox() const { return qobject_cast<QCheckBox*>(WidgetOf(this)) != nullptr; }
bool Button::IsRadioButton() const { return qobject_cast<QRadioButton*>(WidgetOf(this)) != nullptr; }
bool Button::IsPushButton() const { return qobject_cast<QPushButton*>(WidgetOf(this)) != nullptr; }

void Button::Click() {
  if (auto* b = qobject_cast<QAbstractButton*>(WidgetOf(this))) b->click();
}

bool Button::ClicksOnEnter() const {
  auto* p = qobject_cast<QPushButton*>(WidgetOf(this));
  return p && (p->autoDefault() || p->isDefault());
}

void Button::SetDefault(bool isDefault) {
  if (auto* p = qobject_cast<QPushButton*>(WidgetOf(this))) p->setDefault(isDefault);
}

Icon Static::SetImage(const Icon& icon) {
  QWidget* w = WidgetOf(this);
  Link* l = LinkOf(w);
  if (!l || !qobject_cast<QLabel*>(w)) return {};
  Icon previous = l->image;
  l->image = icon;
  ShowLabelImage(w, icon);
  return previous;
}

Icon Static::GetImage() const {
  Link* l = LinkOf(WidgetOf(this));
  return l ? l->image : Icon();
}

Icon Button::SetImage(const Icon& icon) {
  QWidget* w = WidgetOf(this);
  Link* l = LinkOf(w);
  auto* b = qobject_cast<QAbstractButton*>(w);
  if (!l || !b) return {};
  Icon previous = l->image;
  l->image = icon;
  b->setIcon(QIconOf(icon));
  if (!icon.IsNull()) b->setIconSize(QSize(icon.GetSize().cx, icon.GetSize().cy));
  b->update();
  return previous;
}

Icon Button::GetImage() const {
  Link* l = LinkOf(WidgetOf(this));
  return l ? l->image : Icon();
}

namespace {
// Shows a button's hover picture while the mouse is over it.
class HoverImageSwap : public QObject {
 public:
  explicit HoverImageSwap(QAbstractButton* b) : QObject(b) { b->installEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Enter && e->type() != QEvent::Leave) return false;
    auto* b = qobject_cast<QAbstractButton*>(o);
    Link* l = b ? LinkOf(b) : nullptr;
    if (!l) return false;
    l->hovering = e->type() == QEvent::Enter;
    const Icon& shown = l->hovering && !l->hoverImage.IsNull() ? l->hoverImage : l->image;
    b->setIcon(QIconOf(shown));
    b->update();
    return false;
  }
};
}  // namespace

void Button::SetHoverImage(const Icon& icon) {
  QWidget* w = WidgetOf(this);
  Link* l = LinkOf(w);
  auto* b = qobject_cast<QAbstractButton*>(w);
  if (!l || !b) return;
  if (!b->property("plat-hover-swap").toBool()) {
    b->setProperty("plat-hover-swap", true);
    new HoverImageSwap(b);
  }
  l->hoverImage = icon;
  if (l->hovering) b->setIcon(QIconOf(icon.IsNull() ? l->image : icon));
}

Icon Button::GetHoverImage() const {
  Link* l = LinkOf(WidgetOf(this));
  return l ? l->hoverImage : Icon();
}

bool Button::IsHovering() const {
  Link* l = LinkOf(WidgetOf(this));
  return l && l->hovering;
}

void Button::SetToolTip(std::u16string_view text) {
  QWidget* w = WidgetOf(this);
  if (!w) return;
  QString t = ToQ(text);
  w->setProperty("plat-tooltip", t);
  // Qt would read a text that looks like markup as markup.
  w->setToolTip(Qt::mightBeRichText(t) ? QStringLiteral("<p style='white-space:pre'>") + t.toHtmlEscaped() +
                                             QStringLiteral("</p>")
                                       : t);
}

std::u16string Button::GetToolTip() const {
  QWidget* w = WidgetOf(this);
  return w ? FromQ(w->property("plat-tooltip").toString()) : std::u16string();
}

bool Edit::Create(Window& parent, int id, const Rect& px, uint32_t style) {
  return CreateChild(*this, parent, "Edit", id, u"", px, style);
}

void Edit::SetLimitText(int maxChars) {
  QWidget* w = WidgetOf(this);
  Link* l = LinkOf(w);
  if (!l) return;
  l->limitText = maxChars;
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    // the limit applies to typing; the text already there stays
    QString t = e->text();
    e->setMaxLength(maxChars > 0 ? std::max<int>(maxChars, static_cast<int>(t.size())) : 32767);
  }
}

int Edit::GetLimitText() const {
  Link* l = LinkOf(WidgetOf(this));
  return l ? l->limitText : 0;
}

void Edit::SetSel(int start, int end, bool) {
  QWidget* w = WidgetOf(this);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    if (start == 0 && end == -1) e->selectAll();
    else if (start < 0) e->deselect();
    else {
      int n = static_cast<int>(e->text().size());
      if (end < 0 || end > n) end = n;
      start = std::min(start, n);
      e->setSelection(start, end - start);
    }
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
    if (start == 0 && end == -1) pe->selectAll();
    else {
      QTextCursor c = pe->textCursor();
      c.clearSelection();
      pe->setTextCursor(c);
    }
  }
}

void Edit::GetSel(int& start, int& end) const {
  start = end = 0;
  QWidget* w = WidgetOf(this);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    if (e->hasSelectedText()) {
      start = e->selectionStart();
      end = start + static_cast<int>(e->selectedText().size());
    } else {
      start = end = e->cursorPosition();
    }
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
    start = pe->textCursor().selectionStart();
    end = pe->textCursor().selectionEnd();
  }
}

void Edit::ReplaceSel(std::u16string_view text) {
  QWidget* w = WidgetOf(this);
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->insert(ToQ(text));
  else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) pe->insertPlainText(ToQ(text));
}

void Edit::SetReadOnly(bool ro) { ModifyStyle(ro ? 0 : ES_READONLY, ro ? ES_READONLY : 0); }
bool Edit::IsReadOnly() const { return GetStyle() & ES_READONLY; }
bool Edit::IsMultiLine() const { return qobject_cast<QPlainTextEdit*>(WidgetOf(this)) != nullptr; }
void Edit::SetPassword(bool on) { ModifyStyle(on ? 0 : ES_PASSWORD, on ? ES_PASSWORD : 0); }

void Edit::Paste() {
  QWidget* w = WidgetOf(this);
  if (!w) return;
  Link* l = LinkOf(w);
  if (l && l->attached && !Dispatch::Paste(l->attached)) return;
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->paste();
  else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) pe->paste();
}

void Edit::EnableBrowseButton(bool enable) {
  auto* e = qobject_cast<QLineEdit*>(WidgetOf(this));
  if (!e) return;
  QAction* existing = e->findChild<QAction*>(QStringLiteral("plat-browse"));
  if (!enable) {
    delete existing;
    return;
  }
  if (existing) return;
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  {
    QPainter p(&pm);
    p.setPen(e->palette().color(QPalette::Text));
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("..."));
  }
  QAction* a = e->addAction(QIcon(pm), QLineEdit::TrailingPosition);
  a->setObjectName(QStringLiteral("plat-browse"));
  a->setToolTip(QStringLiteral("Browse"));
  QObject::connect(a, &QAction::triggered, e, [this] { OnBrowse(); });
}

bool Edit::HasBrowseButton() const {
  auto* e = qobject_cast<QLineEdit*>(WidgetOf(this));
  return e && e->findChild<QAction*>(QStringLiteral("plat-browse"));
}

void Edit::Browse() {
  if (HasBrowseButton() && IsWindowEnabled()) OnBrowse();
}

std::u16string GetClipboardText() {
  EnsureGuiApplication();
  return FromQ(QApplication::clipboard()->text());
}

void SetClipboardText(std::u16string_view text) {
  EnsureGuiApplication();
  QApplication::clipboard()->setText(ToQ(text));
}

}  // namespace plat
