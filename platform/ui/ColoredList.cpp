#include "platform/ui/ColoredList.h"

#include <QListWidget>

#include "platform/ui/ListControls.h"
#include "platform/ui/detail/Bridge.h"

namespace plat {
using namespace detail;

namespace {
QListWidgetItem* Item(const ListBox& l, int i) {
  auto* w = qobject_cast<QListWidget*>(WidgetOf(&l));
  return w && i >= 0 && i < w->count() ? w->item(i) : nullptr;
}
}  // namespace

bool SetListItemColor(ListBox& list, int index, Color c) {
  QListWidgetItem* it = Item(list, index);
  if (!it) return false;
  it->setForeground(QColor(RedOf(c), GreenOf(c), BlueOf(c)));
  return true;
}

Color GetListItemColor(const ListBox& list, int index) {
  QListWidgetItem* it = Item(list, index);
  if (!it || it->data(Qt::ForegroundRole).isNull()) return 0;
  QColor q = it->foreground().color();
  return Rgb(q.red(), q.green(), q.blue());
}

bool MoveListItem(ListBox& list, int from, int to) {
  auto* w = qobject_cast<QListWidget*>(WidgetOf(&list));
  if (!w || from < 0 || from >= w->count() || to < 0 || to >= w->count()) return false;
  Link* l = LinkOf(w);
  bool was = l->quiet;
  l->quiet = true;
  bool sel = w->item(from)->isSelected();
  QListWidgetItem* it = w->takeItem(from);
  w->insertItem(to, it);
  it->setSelected(sel);
  l->quiet = was;
  return true;
}

int GetListItemHeight(const ListBox& list, int index) {
  auto* w = qobject_cast<QListWidget*>(WidgetOf(&list));
  if (!w || index < 0 || index >= w->count()) return 0;
  int h = w->sizeHintForRow(index);
  return h > 0 ? h : w->visualItemRect(w->item(index)).height();
}

int GetListClientHeight(const ListBox& list) {
  auto* w = qobject_cast<QListWidget*>(WidgetOf(&list));
  return w ? w->viewport()->height() : 0;
}

}  // namespace plat
