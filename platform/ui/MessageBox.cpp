#include "platform/ui/MessageBox.h"
#include "platform/ui/Dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <map>

#include "platform/ui/Application.h"
#include "platform/ui/DesktopStandIn.h"
#include "platform/ui/Types.h"
#include "platform/ui/Window.h"
#include "platform/ui/detail/Bridge.h"

namespace plat {
using namespace detail;

void RestoreIfMinimized(Window* w) {
  QWidget* widget = WidgetOf(w);
  if (!widget) return;
  QWidget* top = widget->window();
  if (top && top->isMinimized()) top->showNormal();
}

int MessageBox(Window* parent, std::u16string_view text, std::u16string_view caption, unsigned type) {
  EnsureGuiApplication();
  MessageBoxInfo info{std::u16string(text), std::u16string(caption), type};
  ModalScripts& s = Scripts();
  s.shownBoxes.push_back(info);

  QWidget* pw = WidgetOf(parent);
  // A box given no owner that comes up while a modal dialog is worked in (a
  // degas unit's message) belongs to that dialog: answered, it gives the
  // front and the keys back to the dialog, not to the main window behind.
  if (!pw) pw = QApplication::activeModalWidget();
  if (!pw && GetMainWindow()) pw = WidgetOf(GetMainWindow());
  QMessageBox box(pw ? pw->window() : nullptr);
  if (type & MB_TOPMOST) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  box.setText(ToQ(text));
  box.setWindowTitle(ToQ(caption));
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  std::vector<std::pair<QMessageBox::StandardButton, int>> set;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: set = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE: set = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}}; break;
    case MB_YESNOCANCEL: set = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNO: set = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: set = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: set = {{QMessageBox::Ok, IDOK}}; break;
  }
  std::map<QAbstractButton*, int> answers;
  for (auto& [sb, id] : set) answers[static_cast<QAbstractButton*>(box.addButton(sb))] = id;
  size_t def = (type & MB_DEFMASK) >> 8;
  if (def < set.size()) box.setDefaultButton(set[def].first);
  // Escape gives Cancel where there is one, else the only button.
  int escape = set.size() == 1 ? set[0].second : -1;
  for (auto& [sb, id] : set) {
    if (id == IDCANCEL) escape = id;
  }

  int scripted = 0;
  bool haveScript = false;
  if (!s.boxes.empty()) {
    auto script = std::move(s.boxes.front());
    s.boxes.pop_front();
    QPointer<QMessageBox> guard(&box);
    QTimer::singleShot(0, &box, [&, guard, script] {
      if (!guard) return;
      scripted = script(info);
      haveScript = true;
      box.done(0);
    });
  } else if (const auto& standIn = GetDesktopStandIn().messageBox) {
    auto answer = standIn;
    QTimer::singleShot(0, &box, [&, answer] {
      const int a = answer(info);
      if (a == kBoxLeftOpen) return;
      scripted = a;
      haveScript = true;
      box.done(0);
    });
  } else if (s.unscripted) {
    auto un = s.unscripted;
    QTimer::singleShot(0, &box, [&, un] {
      scripted = un(u"message box: " + info.text);
      haveScript = true;
      box.done(0);
    });
  }
  // The window in front when the box came up has the front again once it
  // is answered; left to the window manager, the main window may take it
  // from the dialog that was being worked in.
  QPointer<QWidget> front = QApplication::activeWindow();
  {
    ModalStateScope state(pw ? HandleOf(pw->window()) : nullptr);
    box.exec();
  }
  if (front && front != &box && front->isVisible() && QApplication::activeWindow() != front) front->activateWindow();
  if (haveScript) return scripted;
  auto it = answers.find(box.clickedButton());
  if (it != answers.end()) return it->second;
  return escape == -1 ? IDCANCEL : escape;
}

namespace detail {
ModalScripts& Scripts() {
  static ModalScripts s;
  return s;
}
}  // namespace detail

}  // namespace plat
