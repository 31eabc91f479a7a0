#include "platform/ui/testing/UiHarness.h"
#include "platform/ui/FileDialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <cstdlib>

#include "platform/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/detail/IconImage.h"

// Qt's own key simulation offers shortcuts the key first; so do we.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace plat::testing {
using namespace plat::detail;

namespace {

QWidget* W(Window* w) { return WidgetOf(w); }

void SendKey(QWidget* target, int key, Qt::KeyboardModifiers mods, const QString& text) {
  if (!target) return;
  if (qt_sendShortcutOverrideEvent(target, 0, key, mods, text, false, 1)) return;
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QWidget* now = QApplication::focusWidget() ? QApplication::focusWidget() : target;
  QApplication::sendEvent(now, &release);
}

QWidget* FocusTarget() {
  QWidget* f = QApplication::focusWidget();
  if (f) return f;
  return QApplication::activeWindow();
}

}  // namespace

UiHarness::UiHarness() {
  EnsureGuiApplication();
  Scripts().dialogs.clear();
  Scripts().boxes.clear();
  Scripts().shownBoxes.clear();
  Scripts().unscripted = [this](const std::u16string& what) {
    unscripted_.push_back(what);
    return static_cast<int>(IDCANCEL);
  };
}

UiHarness::~UiHarness() {
  Scripts().unscripted = nullptr;
  Scripts().dialogs.clear();
  Scripts().boxes.clear();
  ProcessPendingEvents();
}

void UiHarness::Show(Window& window) {
  QWidget* w = W(&window);
  if (!w) return;
  w = w->window();
  w->show();
  w->activateWindow();
  QApplication::setActiveWindow(w);
  Process();
}

void UiHarness::Process() { ProcessPendingEvents(); }

Window* UiHarness::Control(Window& parent, int id) { return parent.GetDlgItem(id); }
bool UiHarness::Has(Window& parent, int id) { return parent.GetDlgItem(id) != nullptr; }

void UiHarness::Focus(Window& parent, int id) {
  QWidget* w = W(Control(parent, id));
  if (!w) return;
  if (QApplication::activeWindow() != w->window()) {
    w->window()->activateWindow();
    QApplication::setActiveWindow(w->window());
  }
  w->setFocus(Qt::MouseFocusReason);
  Process();
}

void UiHarness::TypeKeys(std::u16string_view text) {
  for (char16_t c : text) {
    QWidget* f = FocusTarget();
    if (c == u'\b') SendKey(f, Qt::Key_Backspace, Qt::NoModifier, QString());
    else if (c == u'\r') SendKey(f, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    else if (c == u'\t') SendKey(f, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    else {
      QChar q(c);
      int key = q.isLetter() ? Qt::Key_A + (q.toUpper().unicode() - 'A') : q.unicode();
      if (!(q.toUpper().unicode() >= 'A' && q.toUpper().unicode() <= 'Z')) key = q.unicode();
      SendKey(f, key, q.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(q));
    }
    Process();
  }
}

void UiHarness::Type(Window& parent, int id, std::u16string_view text) {
  Focus(parent, id);
  QWidget* w = W(Control(parent, id));
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->end(false);
  TypeKeys(text);
}

void UiHarness::ClearText(Window& parent, int id) {
  Focus(parent, id);
  QWidget* w = W(Control(parent, id));
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
  else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) pe->selectAll();
  SendKey(w, Qt::Key_Delete, Qt::NoModifier, QString());
  Process();
}

void UiHarness::PressKey(Window& parent, int id, int vk) {
  Focus(parent, id);
  int key = 0;
  switch (vk) {
    case VK_DELETE: key = Qt::Key_Delete; break;
    case VK_BACK: key = Qt::Key_Backspace; break;
    case VK_RETURN: key = Qt::Key_Return; break;
    case VK_ESCAPE: key = Qt::Key_Escape; break;
    case VK_TAB: key = Qt::Key_Tab; break;
    case VK_SPACE: key = Qt::Key_Space; break;
    case VK_LEFT: key = Qt::Key_Left; break;
    case VK_RIGHT: key = Qt::Key_Right; break;
    case VK_UP: key = Qt::Key_Up; break;
    case VK_DOWN: key = Qt::Key_Down; break;
    default: key = vk; break;
  }
  SendKey(FocusTarget(), key, Qt::NoModifier, vk == VK_SPACE ? QStringLiteral(" ") : QString());
  Process();
}

void UiHarness::Click(Window& parent, int id) {
  QWidget* w = W(Control(parent, id));
  auto* b = qobject_cast<QAbstractButton*>(w);
  if (!b || !b->isEnabled() || !b->isVisible()) return;
  if (b->focusPolicy() & Qt::ClickFocus) Focus(parent, id);
  b->click();
  Process();
}

void UiHarness::Hover(Window& parent, int id, bool inside) {
  QWidget* w = W(Control(parent, id));
  if (!w) return;
  if (inside) {
    QEnterEvent e(QPointF(1, 1), w->mapTo(w->window(), QPointF(1, 1)), w->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(w, &e);
  } else {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
  }
  Process();
}

void UiHarness::Paste(Window& parent, int id, std::u16string_view text) {
  SetClipboardText(text);
  Focus(parent, id);
  SendKey(FocusTarget(), Qt::Key_V, Qt::ControlModifier, QString());
  Process();
}

void UiHarness::Tab(bool backwards) {
  SendKey(FocusTarget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier,
          QString());
  Process();
}

void UiHarness::SendKeys(int virtualKey, bool control, bool shift, bool alt) {
  int key = virtualKey;
  if (virtualKey >= VK_F1 && virtualKey < VK_F1 + 24) key = Qt::Key_F1 + (virtualKey - VK_F1);
  else if (virtualKey == VK_DELETE) key = Qt::Key_Delete;
  else if (virtualKey == VK_RETURN) key = Qt::Key_Return;
  else if (virtualKey == VK_ESCAPE) key = Qt::Key_Escape;
  Qt::KeyboardModifiers m;
  if (control) m |= Qt::ControlModifier;
  if (shift) m |= Qt::ShiftModifier;
  if (alt) m |= Qt::AltModifier;
  SendKey(FocusTarget(), key, m, QString());
  Process();
}

void UiHarness::AltKey(char16_t key) {
  QChar q(key);
  SendKey(FocusTarget(), Qt::Key_A + (q.toUpper().unicode() - 'A'), Qt::AltModifier, QString(q));
  Process();
}

void UiHarness::SelectListItem(Window& parent, int id, int index) {
  if (auto* l = qobject_cast<QListWidget*>(W(Control(parent, id)))) l->setCurrentRow(index);
  // A combo's entry chosen as the user chooses it (activated, not only current).
  if (auto* c = qobject_cast<QComboBox*>(W(Control(parent, id)))) {
    c->setCurrentIndex(index);
    emit c->activated(index);
  }
  Process();
}

std::u16string UiHarness::Text(Window& parent, int id) {
  Window* c = Control(parent, id);
  return c ? c->GetWindowText() : std::u16string();
}

bool UiHarness::IsEnabled(Window& parent, int id) {
  QWidget* w = W(Control(parent, id));
  return w && w->isEnabled();
}

bool UiHarness::IsVisible(Window& parent, int id) {
  QWidget* w = W(Control(parent, id));
  return w && w->isVisible();
}

bool UiHarness::HasFocus(Window& parent, int id) {
  QWidget* w = W(Control(parent, id));
  return w && QApplication::focusWidget() == w;
}

int UiHarness::Check(Window& parent, int id) {
  QWidget* w = W(Control(parent, id));
  if (auto* c = qobject_cast<QCheckBox*>(w)) return c->checkState() == Qt::Checked ? BST_CHECKED : c->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE : BST_UNCHECKED;
  auto* b = qobject_cast<QAbstractButton*>(w);
  return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

Color UiHarness::Background(Window& parent, int id) {
  QWidget* w = W(Control(parent, id));
  if (!w) return 0;
  ApplyBackground(w);
  bool base = qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
  QColor c = w->palette().color(w->isEnabled() ? QPalette::Active : QPalette::Disabled, base ? QPalette::Base : QPalette::Window);
  return Rgb(c.red(), c.green(), c.blue());
}

void UiHarness::OnNextModal(std::function<void(Dialog&)> script) { Scripts().dialogs.push_back(std::move(script)); }

void UiHarness::AnswerNextFileDialog(const std::u16string& path) {
  OnNextModal([path](Dialog& d) {
    auto* fd = dynamic_cast<FileDialog*>(&d);
    EXPECT_NE(fd, nullptr) << "the next modal dialog is not a file dialog";
    if (!fd || path.empty()) {
      d.EndDialog(IDCANCEL);
      return;
    }
    if (Window* name = fd->GetDlgItem(IDC_FD_NAME)) name->SetWindowText(path);
    fd->Accept();
    if (!fd->IsEnded()) fd->EndDialog(IDCANCEL);
  });
}

void UiHarness::AnswerNextMessageBox(int answer) {
  Scripts().boxes.push_back([answer](const MessageBoxInfo&) { return answer; });
}

void UiHarness::AnswerNextMessageBox(std::function<int(const MessageBoxInfo&)> script) {
  Scripts().boxes.push_back(std::move(script));
}

const std::vector<MessageBoxInfo>& UiHarness::MessageBoxesShown() const { return Scripts().shownBoxes; }

std::vector<std::u16string> UiHarness::TakeMessageBoxTexts() {
  std::vector<std::u16string> texts;
  const auto& shown = MessageBoxesShown();
  for (size_t i = boxesTaken_; i < shown.size(); ++i) texts.push_back(shown[i].text);
  boxesTaken_ = shown.size();
  return texts;
}

bool UiHarness::Grab(Window& window, const std::string& path, bool frame) {
  QWidget* w = W(&window);
  if (!w) return false;
  Process();
  QPixmap client = w->grab();
  if (client.isNull()) return false;
  if (!frame || !w->isWindow()) return client.save(QString::fromStdString(path), "PNG");
  // A plain window frame with a caption bar, so the picture reads as a window.
  const int border = 1, bar = QFontMetrics(w->font()).height() + 10;
  QPixmap out(client.width() + 2 * border, client.height() + bar + border);
  out.fill(QColor(160, 160, 160));
  QPainter p(&out);
  p.fillRect(border, border, client.width(), bar - border, QColor(0, 84, 153));
  QFont f = w->font();
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  // the window's icon (the small one where it has one) at the left of the caption
  int textLeft = border + 8;
  Icon icon = window.GetIcon(false);
  if (icon.IsNull()) icon = window.GetIcon(true);
  if (!icon.IsNull()) {
    const int side = bar - 8;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRect(border + 5, border + (bar - border - side) / 2, side, side), PixmapOf(icon));
    textLeft = border + 5 + side + 6;
  }
  p.drawText(QRect(textLeft, border, client.width() - 40 - (textLeft - border - 8), bar - border),
             Qt::AlignVCenter | Qt::AlignLeft, w->windowTitle());
  // close box
  int cx = out.width() - border - bar + 6, cy = border + 5, cs = bar - 12;
  p.drawLine(cx + 3, cy + 3, cx + cs - 3, cy + cs - 3);
  p.drawLine(cx + cs - 3, cy + 3, cx + 3, cy + cs - 3);
  p.drawPixmap(border, bar, client);
  p.end();
  return out.save(QString::fromStdString(path), "PNG");
}

std::string UiHarness::OutputPath(const std::string& name) {
  const char* bin = std::getenv("ZAD_BINARY_DIR");
  std::string dir = bin && *bin ? JoinPath(bin, "test-output") : JoinPath(ProgramDir(), "test-output");
  QDir().mkpath(QString::fromStdString(dir));
  return JoinPath(dir, name);
}

}  // namespace plat::testing
