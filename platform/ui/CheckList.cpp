#include "platform/ui/CheckList.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>

#include "platform/ui/ListControls.h"
#include "platform/ui/detail/Bridge.h"

namespace plat {
using namespace detail;

namespace {

constexpr const char* kCheckListProperty = "zadCheckList";

QListWidget* List(const Window* w) { return qobject_cast<QListWidget*>(WidgetOf(w)); }

// The mark an item last showed, against which a change is told apart from
// a change of its text or data.
constexpr int kLastCheckRole = Qt::UserRole + 7;

void MakeCheckable(QListWidgetItem* it) {
  // A new list item is user-checkable by default but has no check state
  // yet, and an item without one is drawn without a box: the box comes
  // with the state, whatever the flags already say.
  if (!(it->flags() & Qt::ItemIsUserCheckable)) it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
  if (!it->data(Qt::CheckStateRole).isValid()) it->setCheckState(Qt::Unchecked);
  // Known from the start: the item's data set next by the program (as a page
  // fills its list) is then no tick of the user's.
  if (!it->data(kLastCheckRole).isValid()) it->setData(kLastCheckRole, static_cast<int>(it->checkState()));
}

// Program changes stay silent, as with the classic controls.
struct Quiet {
  explicit Quiet(QWidget* w) : link(LinkOf(w)) {
    if (link) {
      was = link->quiet;
      link->quiet = true;
    }
  }
  ~Quiet() {
    if (link) link->quiet = was;
  }
  Link* link;
  bool was = false;
};

}  // namespace

bool EnableCheckList(ListBox& list) {
  QListWidget* l = List(&list);
  if (!l) return false;
  if (l->property(kCheckListProperty).toBool()) return true;
  l->setProperty(kCheckListProperty, true);
  {
    Quiet q(l);
    for (int i = 0; i < l->count(); ++i) MakeCheckable(l->item(i));
  }
  // Items added later get their box when they arrive; a change of an
  // existing mark is the user's (program changes run quiet).
  QObject::connect(l->model(), &QAbstractItemModel::rowsInserted, l, [l](const QModelIndex&, int first, int last) {
    Quiet q(l);
    for (int i = first; i <= last && i < l->count(); ++i) MakeCheckable(l->item(i));
  });
  QObject::connect(l, &QListWidget::itemChanged, l, [l](QListWidgetItem* it) {
    if (!it || !(it->flags() & Qt::ItemIsUserCheckable)) return;
    Qt::CheckState now = it->checkState();
    QVariant last = it->data(kLastCheckRole);
    if (last.isValid() && last.toInt() == static_cast<int>(now)) return;  // text or data change
    {
      Quiet q(l);
      it->setData(kLastCheckRole, static_cast<int>(now));
    }
    Link* k = LinkOf(l);
    if (k && k->quiet) return;
    l->setCurrentItem(it, QItemSelectionModel::NoUpdate);
    Notify(l, CLBN_CHKCHANGE);
  });
  return true;
}

bool IsCheckList(const ListBox& list) {
  QListWidget* l = List(&list);
  return l && l->property(kCheckListProperty).toBool();
}

bool SetListCheck(ListBox& list, int index, bool check) {
  QListWidget* l = List(&list);
  if (!l || index < 0 || index >= l->count()) return false;
  Quiet q(l);
  QListWidgetItem* it = l->item(index);
  MakeCheckable(it);
  it->setCheckState(check ? Qt::Checked : Qt::Unchecked);
  it->setData(kLastCheckRole, static_cast<int>(it->checkState()));
  return true;
}

int GetListCheck(const ListBox& list, int index) {
  QListWidget* l = List(&list);
  if (!l || index < 0 || index >= l->count()) return -1;
  QListWidgetItem* it = l->item(index);
  if (!(it->flags() & Qt::ItemIsUserCheckable)) return -1;
  return it->checkState() == Qt::Checked ? 1 : 0;
}

bool EnableListItem(ListBox& list, int index, bool enable) {
  QListWidget* l = List(&list);
  if (!l || index < 0 || index >= l->count()) return false;
  Quiet q(l);
  QListWidgetItem* it = l->item(index);
  const Qt::ItemFlags f = it->flags();
  it->setFlags(enable ? (f | Qt::ItemIsEnabled) : (f & ~Qt::ItemIsEnabled));
  return true;
}

bool IsListItemEnabled(const ListBox& list, int index) {
  QListWidget* l = List(&list);
  if (!l || index < 0 || index >= l->count()) return false;
  return (l->item(index)->flags() & Qt::ItemIsEnabled) != 0;
}

int GetCaretIndex(const ListBox& list) {
  QListWidget* l = List(&list);
  return l ? l->currentRow() : -1;
}

bool SimulateListClick(ListBox& list, int index) {
  QListWidget* l = List(&list);
  if (!l || index < 0 || index >= l->count()) return false;
  if (l->selectionMode() == QAbstractItemView::NoSelection) {
    l->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    return true;
  }
  if (l->selectionMode() == QAbstractItemView::MultiSelection) {
    l->setCurrentRow(index, QItemSelectionModel::Toggle);
  } else {
    l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  }
  return true;
}

bool SimulateListDoubleClick(ListBox& list, int index) {
  QListWidget* l = List(&list);
  if (!l || index < 0 || index >= l->count()) return false;
  SimulateListClick(list, index);
  emit l->itemDoubleClicked(l->item(index));
  return true;
}

bool SimulateListCheckToggle(ListBox& list, int index) {
  QListWidget* l = List(&list);
  if (!l || index < 0 || index >= l->count()) return false;
  QListWidgetItem* it = l->item(index);
  // A greyed item takes no click.
  if (!(it->flags() & Qt::ItemIsUserCheckable) || !(it->flags() & Qt::ItemIsEnabled)) return false;
  l->setCurrentRow(index, QItemSelectionModel::NoUpdate);
  it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  return true;
}

bool SimulateComboSelect(ComboBox& combo, int index) {
  auto* c = qobject_cast<QComboBox*>(WidgetOf(&combo));
  if (!c || index < 0 || index >= c->count()) return false;
  c->setCurrentIndex(index);
  emit c->activated(index);
  return true;
}

bool IsControlKeyDown() {
  return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
}

}  // namespace plat
