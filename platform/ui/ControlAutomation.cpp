#include "platform/ui/ControlAutomation.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTreeWidget>

#include "platform/ui/detail/Bridge.h"

namespace plat {
using namespace detail;

namespace {

QWidget* Q(const Window& w) { return WidgetOf(&w); }

bool Usable(const QWidget* w) { return w && w->isEnabled() && w->isVisible(); }

Window* FindIn(QWidget* root, int id, bool shownOnly) {
  for (QWidget* c : root->findChildren<QWidget*>()) {
    Link* l = LinkOf(c);
    if (!l || l->dying || l->id != id) continue;
    if (shownOnly && !c->isVisible()) continue;
    return HandleOf(c);
  }
  return nullptr;
}

}  // namespace

ControlKind GetControlKind(const Window& control) {
  QWidget* w = Q(control);
  if (qobject_cast<QCheckBox*>(w)) return ControlKind::CheckBox;
  if (qobject_cast<QRadioButton*>(w)) return ControlKind::RadioButton;
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->isCheckable() ? ControlKind::CheckBox : ControlKind::PushButton;
  if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) return ControlKind::Edit;
  if (qobject_cast<QComboBox*>(w)) return ControlKind::ComboBox;
  if (qobject_cast<QListWidget*>(w)) return ControlKind::ListBox;
  if (qobject_cast<QTabBar*>(w)) return ControlKind::Tabs;
  if (qobject_cast<QLabel*>(w)) return ControlKind::Label;
  return ControlKind::Other;
}

Window* FindShownControl(const Window& root, int id) {
  QWidget* r = Q(root);
  if (!r) return nullptr;
  if (Window* w = FindIn(r, id, true)) return w;
  return FindIn(r, id, false);
}

std::vector<std::u16string> GetControlColumnTitles(const Window& control) {
  std::vector<std::u16string> out;
  auto* t = qobject_cast<QTreeWidget*>(Q(control));
  if (!t || t->isHeaderHidden() || !t->headerItem()) return out;
  for (int i = 0; i < t->columnCount(); ++i) out.push_back(FromQ(t->headerItem()->text(i)));
  return out;
}

std::vector<std::vector<std::u16string>> GetListRows(const Window& root, int id, std::vector<std::u16string>* titles) {
  std::vector<std::vector<std::u16string>> out;
  QWidget* r = Q(root);
  if (!r) return out;
  QTreeWidget* t = nullptr;
  for (QTreeWidget* c : r->findChildren<QTreeWidget*>()) {
    Link* l = LinkOf(c);
    if (l && !l->dying && l->id == id && c->isVisible()) {
      t = c;
      break;
    }
  }
  if (!t) return out;
  if (titles) *titles = GetControlColumnTitles(*HandleOf(t));
  for (int i = 0; i < t->topLevelItemCount(); ++i) {
    std::vector<std::u16string> row;
    for (int k = 0; k < t->columnCount(); ++k) row.push_back(FromQ(t->topLevelItem(i)->text(k)));
    out.push_back(std::move(row));
  }
  return out;
}

std::u16string GetControlToolTip(const Window& control) {
  const QWidget* w = Q(control);
  if (!w) return {};
  // Button::SetToolTip keeps the text as given beside the widget's tip,
  // which may have been escaped into markup.
  const QVariant kept = w->property("plat-tooltip");
  return FromQ(kept.isValid() ? kept.toString() : w->toolTip());
}

std::vector<std::u16string> GetControlEntries(const Window& control) {
  std::vector<std::u16string> out;
  QWidget* w = Q(control);
  if (auto* c = qobject_cast<QComboBox*>(w))
    for (int i = 0; i < c->count(); ++i) out.push_back(FromQ(c->itemText(i)));
  if (auto* l = qobject_cast<QListWidget*>(w))
    for (int i = 0; i < l->count(); ++i) out.push_back(FromQ(l->item(i)->text()));
  if (auto* t = qobject_cast<QTabBar*>(w))
    for (int i = 0; i < t->count(); ++i) out.push_back(FromQ(t->tabText(i)));
  // A list of rows (the file lists): each row by its first column.
  if (auto* t = qobject_cast<QTreeWidget*>(w))
    for (int i = 0; i < t->topLevelItemCount(); ++i) out.push_back(FromQ(t->topLevelItem(i)->text(0)));
  return out;
}

int GetControlSelection(const Window& control) {
  QWidget* w = Q(control);
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentIndex();
  if (auto* l = qobject_cast<QListWidget*>(w)) return l->currentRow();
  if (auto* t = qobject_cast<QTabBar*>(w)) return t->currentIndex();
  if (auto* t = qobject_cast<QTreeWidget*>(w)) return t->indexOfTopLevelItem(t->currentItem());
  return -1;
}

int GetControlCheck(const Window& control, int entry) {
  QWidget* w = Q(control);
  if (entry >= 0) {
    auto* l = qobject_cast<QListWidget*>(w);
    if (!l || entry >= l->count() || !(l->item(entry)->flags() & Qt::ItemIsUserCheckable)) return -1;
    return l->item(entry)->checkState() == Qt::Checked ? 1 : 0;
  }
  if (auto* c = qobject_cast<QCheckBox*>(w))
    return c->checkState() == Qt::Checked ? 1 : c->checkState() == Qt::PartiallyChecked ? 2 : 0;
  auto* b = qobject_cast<QAbstractButton*>(w);
  return b && b->isChecked() ? 1 : 0;
}

bool GetControlScreenRect(const Window& control, int& left, int& top, int& right, int& bottom) {
  QWidget* w = Q(control);
  if (!w || !w->isVisible()) return false;
  const QPoint at = w->mapToGlobal(QPoint(0, 0));
  left = at.x();
  top = at.y();
  right = at.x() + w->width();
  bottom = at.y() + w->height();
  return true;
}

int GetControlNeededWidth(const Window& control) {
  QWidget* w = Q(control);
  return w ? w->sizeHint().width() : 0;
}

bool IsControlUncovered(const Window& control) {
  QWidget* w = Q(control);
  if (!w || !w->isVisible()) return false;
  QWidget* top = w->window();
  QWidget* hit = top->childAt(w->mapTo(top, w->rect().center()));
  while (hit && hit != w) hit = hit->parentWidget();
  return hit == w;
}

bool ClickControl(Window& control) {
  // A field with a browse button: the click lands on its "...".
  if (auto* e = qobject_cast<QLineEdit*>(Q(control))) {
    QAction* browse = e->findChild<QAction*>(QStringLiteral("plat-browse"));
    if (!Usable(e) || !browse) return false;
    browse->trigger();
    return true;
  }
  auto* b = qobject_cast<QAbstractButton*>(Q(control));
  if (!Usable(b)) return false;
  if (b->focusPolicy() & Qt::ClickFocus) b->setFocus(Qt::MouseFocusReason);
  b->click();
  return true;
}

bool SetControlCheckAsUser(Window& control, bool on) {
  auto* b = qobject_cast<QAbstractButton*>(Q(control));
  if (!Usable(b) || !b->isCheckable()) return false;
  if ((GetControlCheck(control) == 1) == on) return true;
  return ClickControl(control);
}

bool SetEntryCheckAsUser(Window& control, int entry, bool on) {
  auto* l = qobject_cast<QListWidget*>(Q(control));
  if (!Usable(l) || entry < 0 || entry >= l->count()) return false;
  QListWidgetItem* it = l->item(entry);
  if (!(it->flags() & Qt::ItemIsUserCheckable)) return false;
  if ((it->checkState() == Qt::Checked) == on) return true;
  l->setCurrentRow(entry, QItemSelectionModel::NoUpdate);
  it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  return true;
}

bool ChooseEntryAsUser(Window& control, int entry) {
  QWidget* w = Q(control);
  if (!Usable(w)) return false;
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    // Clicked open (the focus goes to it), an entry picked, and the person
    // moves on: fields that take a choice when the focus leaves take it.
    if (entry < 0 || entry >= c->count()) return false;
    c->setFocus(Qt::MouseFocusReason);
    c->setCurrentIndex(entry);
    emit c->activated(entry);
    if (Window* h = HandleOf(c)) Dispatch::KillFocus(h, nullptr);
    return true;
  }
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    if (entry < 0 || entry >= l->count()) return false;
    l->setCurrentRow(entry, l->selectionMode() == QAbstractItemView::MultiSelection
                                ? QItemSelectionModel::Toggle
                                : QItemSelectionModel::ClearAndSelect);
    return true;
  }
  if (auto* t = qobject_cast<QTabBar*>(w)) {
    // A click on the tab: it is selected, then its owner hears of it.
    if (entry < 0 || entry >= t->count() || !t->isTabEnabled(entry)) return false;
    t->setCurrentIndex(entry);
    emit t->tabBarClicked(entry);
    return true;
  }
  if (auto* t = qobject_cast<QTreeWidget*>(w)) {
    // A click on the row: in a list of several selected rows it joins them
    // (as with Ctrl held), else it alone is selected; its owner hears of it.
    if (entry < 0 || entry >= t->topLevelItemCount()) return false;
    QTreeWidgetItem* it = t->topLevelItem(entry);
    t->setFocus(Qt::MouseFocusReason);
    const bool several = t->selectionMode() == QAbstractItemView::ExtendedSelection ||
                         t->selectionMode() == QAbstractItemView::MultiSelection;
    t->setCurrentItem(it, 0, several ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
    emit t->itemClicked(it, 0);
    return true;
  }
  return false;
}

bool TypeAsUser(Window& control, std::u16string_view text, bool leave) {
  QWidget* w = Q(control);
  if (!Usable(w)) return false;
  QLineEdit* e = qobject_cast<QLineEdit*>(w);
  if (!e)
    if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) e = c->lineEdit();
  auto* pe = qobject_cast<QPlainTextEdit*>(w);
  if (!e && !pe) return false;
  if ((e && e->isReadOnly()) || (pe && pe->isReadOnly())) return false;
  if (!leave) {
    if (!FocusAsUser(control)) return false;
  } else {
    w->setFocus(Qt::MouseFocusReason);
  }
  if (e) {
    e->selectAll();
    e->insert(ToQ(text));
  } else {
    pe->selectAll();
    pe->insertPlainText(ToQ(text));
  }
  // The person moves on: the field takes what was typed as it does when the
  // focus leaves it.
  if (!leave) return true;
  if (Window* h = HandleOf(w)) Dispatch::KillFocus(h, nullptr);
  return true;
}

bool FocusAsUser(Window& control) {
  QWidget* w = Q(control);
  if (!Usable(w)) return false;
  if (QApplication::activeWindow() != w->window()) {
    w->window()->activateWindow();
    QApplication::setActiveWindow(w->window());
  }
  w->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  return w->hasFocus();
}

}  // namespace plat
