#include "platform/ui/ColoredList.h"

#include <QListWidget>
#include <QPainter>
#include <QRegularExpression>
#include <QStyledItemDelegate>

#include "platform/ui/ListControls.h"
#include "platform/ui/detail/Bridge.h"

namespace plat {
using namespace detail;

namespace {
QListWidgetItem* Item(const ListBox& l, int i) {
  auto* w = qobject_cast<QListWidget*>(WidgetOf(&l));
  return w && i >= 0 && i < w->count() ? w->item(i) : nullptr;
}

class NumberedLineDelegate : public QStyledItemDelegate {
 public:
  NumberedLineDelegate(QObject* parent, Color errorFill) : QStyledItemDelegate(parent), errorFill_(errorFill) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QString text = index.data(Qt::DisplayRole).toString();
    const QVariant fg = index.data(Qt::ForegroundRole);
    const QColor own = fg.isNull() ? QColor(Qt::black) : fg.value<QBrush>().color();
    const bool selected = option.state & QStyle::State_Selected;
    const QColor error(RedOf(errorFill_), GreenOf(errorFill_), BlueOf(errorFill_));
    p->save();
    QColor fill = option.palette.color(QPalette::Base);
    if (selected) fill = own == error ? error : option.palette.color(QPalette::Highlight);
    p->fillRect(option.rect, fill);
    p->setPen(selected ? QColor(Qt::white) : own);
    p->setFont(option.font);
    const QFontMetrics fm(option.font);
    QRect r = option.rect.adjusted(2, 0, -2, 0);
    static const QRegularExpression numbered(QStringLiteral("^ *(\\d+\\.\\d+)  ( *)(.*)$"));
    const QRegularExpressionMatch m = numbered.match(text);
    if (m.hasMatch()) {
      const int column = fm.horizontalAdvance(QStringLiteral("00.00"));
      p->drawText(QRect(r.left(), r.top(), column, r.height()), Qt::AlignRight | Qt::AlignVCenter, m.captured(1));
      const int indent = static_cast<int>(m.captured(2).size() / 2) * fm.horizontalAdvance(QStringLiteral("00"));
      r.setLeft(r.left() + column + fm.horizontalAdvance(QStringLiteral("  ")) + indent);
      p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, m.captured(3));
    } else {
      p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    if (option.state & QStyle::State_HasFocus) {
      p->setPen(QPen(selected ? QColor(Qt::white) : QColor(Qt::black), 1, Qt::DotLine));
      p->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    p->restore();
  }

 private:
  Color errorFill_;
};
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

bool SetNumberedListDrawing(ListBox& list, Color errorFill) {
  auto* w = qobject_cast<QListWidget*>(WidgetOf(&list));
  if (!w) return false;
  w->setItemDelegate(new NumberedLineDelegate(w, errorFill));
  w->viewport()->update();
  return true;
}

int GetListClientHeight(const ListBox& list) {
  auto* w = qobject_cast<QListWidget*>(WidgetOf(&list));
  return w ? w->viewport()->height() : 0;
}

}  // namespace plat
