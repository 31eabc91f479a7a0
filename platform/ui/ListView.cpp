#include "platform/ui/ListView.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>

#include "platform/ui/ExtraControls.h"
#include "platform/ui/Styles.h"
#include "platform/ui/detail/Bridge.h"

namespace plat {
using namespace detail;

struct ListViewAccess {
  static void Column(ListView* v, int c) { v->lastColumn_ = c; }
};

namespace {

constexpr int kDataRole = Qt::UserRole + 1;
constexpr int kFormatRole = Qt::UserRole + 2;

class ListWidget : public QTreeWidget {
 public:
  explicit ListWidget(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setColumnCount(0);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
  }
  int selectedColumn = -1;
};

ListWidget* L(const Window* w) { return dynamic_cast<ListWidget*>(WidgetOf(w)); }

void Wire(ListWidget* l) {
  QObject::connect(l, &QTreeWidget::itemClicked, l, [l] { Notify(l, NM_CLICK); });
  QObject::connect(l, &QTreeWidget::itemDoubleClicked, l, [l] { Notify(l, NM_DBLCLK); });
  QObject::connect(l->selectionModel(), &QItemSelectionModel::selectionChanged, l,
                   [l](const QItemSelection& sel, const QItemSelection&) {
                     if (!sel.isEmpty()) Notify(l, LVN_ITEMCHANGED);
                   });
  QObject::connect(l->header(), &QHeaderView::sectionClicked, l, [l](int c) {
    Link* k = LinkOf(l);
    if (k && k->attached) {
      if (auto* v = dynamic_cast<ListView*>(k->attached)) ListViewAccess::Column(v, c);
    }
    Notify(l, LVN_COLUMNCLICK);
  });
  l->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(l, &QWidget::customContextMenuRequested, l, [l] { Notify(l, NM_RCLICK); });
}

QWidget* MakeList(const ControlTemplate& t, QWidget* parent) {
  auto* l = new ListWidget(parent);
  if (!(t.style & LVS_SINGLESEL)) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Wire(l);
  return l;
}

void ApplyMark(ListWidget* l, int column) {
  QTreeWidgetItem* h = l->headerItem();
  uint32_t f = h->data(column, kFormatRole).toUInt();
  if (f & HDF_SORTDOWN) {
    l->header()->setSortIndicatorShown(true);
    l->header()->setSortIndicator(column, Qt::AscendingOrder);
  } else if (f & HDF_SORTUP) {
    l->header()->setSortIndicatorShown(true);
    l->header()->setSortIndicator(column, Qt::DescendingOrder);
  } else if (l->header()->sortIndicatorSection() == column) {
    l->header()->setSortIndicatorShown(false);
  }
}

}  // namespace

void RegisterListViewClass() {
  RegisterControlClass("SysListView32", {MakeList, [] { return static_cast<Window*>(new ListView()); }});
}

bool ListView::Create(Window& parent, const Rect& px, int id, uint32_t style) {
  RegisterListViewClass();
  return CreateChild(*this, parent, "SysListView32", id, u"", px, style);
}

int ListView::InsertColumn(int index, std::u16string_view title, int width, bool right) {
  ListWidget* l = L(this);
  if (!l) return -1;
  int n = l->columnCount();
  if (index < 0 || index > n) index = n;
  QStringList titles;
  QTreeWidgetItem* h = l->headerItem();
  for (int c = 0; c < n; ++c) titles << h->text(c);
  std::vector<int> widths;
  for (int c = 0; c < n; ++c) widths.push_back(l->columnWidth(c));
  titles.insert(index, ToQ(title));
  widths.insert(widths.begin() + index, width);
  l->setColumnCount(n + 1);
  // Existing cells move right with their column.
  for (int r = 0; r < l->topLevelItemCount(); ++r) {
    QTreeWidgetItem* it = l->topLevelItem(r);
    for (int c = n; c > index; --c) it->setText(c, it->text(c - 1));
    it->setText(index, QString());
  }
  l->setHeaderLabels(titles);
  for (int c = 0; c <= n; ++c) l->setColumnWidth(c, widths[static_cast<size_t>(c)]);
  h->setTextAlignment(index, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  return index;
}

int ListView::GetColumnCount() const {
  ListWidget* l = L(this);
  return l ? l->columnCount() : 0;
}

int ListView::GetColumnWidth(int c) const {
  ListWidget* l = L(this);
  return l ? l->columnWidth(c) : 0;
}

void ListView::SetColumnWidth(int c, int w) {
  if (ListWidget* l = L(this)) l->setColumnWidth(c, w);
}

int ListView::GetContentWidth(int c, bool withHeader) const {
  ListWidget* l = L(this);
  if (!l || c < 0 || c >= l->columnCount()) return 0;
  QFontMetrics fm(l->font());
  int w = 0;
  for (int r = 0; r < l->topLevelItemCount(); ++r) w = std::max(w, fm.horizontalAdvance(l->topLevelItem(r)->text(c)) + 12);
  if (withHeader) w = std::max(w, fm.horizontalAdvance(l->headerItem()->text(c)) + 16);
  return w;
}

std::u16string ListView::GetColumnTitle(int c) const {
  ListWidget* l = L(this);
  return l && c >= 0 && c < l->columnCount() ? FromQ(l->headerItem()->text(c)) : std::u16string();
}

void ListView::SetColumnTitle(int c, std::u16string_view title) {
  ListWidget* l = L(this);
  if (l && c >= 0 && c < l->columnCount()) l->headerItem()->setText(c, ToQ(title));
}

int ListView::InsertItem(int index, std::u16string_view text) {
  ListWidget* l = L(this);
  if (!l) return -1;
  int n = l->topLevelItemCount();
  if (index < 0 || index > n) index = n;
  auto* it = new QTreeWidgetItem();
  it->setText(0, ToQ(text));
  it->setData(0, kDataRole, QVariant(qlonglong(0)));
  Link* k = LinkOf(l);
  bool was = k->quiet;
  k->quiet = true;
  l->insertTopLevelItem(index, it);
  k->quiet = was;
  return index;
}

bool ListView::SetItemText(int item, int column, std::u16string_view text) {
  ListWidget* l = L(this);
  if (!l || item < 0 || item >= l->topLevelItemCount() || column < 0 || column >= l->columnCount()) return false;
  l->topLevelItem(item)->setText(column, ToQ(text));
  return true;
}

std::u16string ListView::GetItemText(int item, int column) const {
  ListWidget* l = L(this);
  if (!l || item < 0 || item >= l->topLevelItemCount()) return {};
  return FromQ(l->topLevelItem(item)->text(column));
}

bool ListView::SetItemData(int item, int64_t data) {
  ListWidget* l = L(this);
  if (!l || item < 0 || item >= l->topLevelItemCount()) return false;
  l->topLevelItem(item)->setData(0, kDataRole, QVariant(qlonglong(data)));
  return true;
}

int64_t ListView::GetItemData(int item) const {
  ListWidget* l = L(this);
  if (!l || item < 0 || item >= l->topLevelItemCount()) return 0;
  return l->topLevelItem(item)->data(0, kDataRole).toLongLong();
}

bool ListView::DeleteItem(int item) {
  ListWidget* l = L(this);
  if (!l || item < 0 || item >= l->topLevelItemCount()) return false;
  delete l->takeTopLevelItem(item);
  return true;
}

void ListView::DeleteAllItems() {
  if (ListWidget* l = L(this)) l->clear();
}

int ListView::GetItemCount() const {
  ListWidget* l = L(this);
  return l ? l->topLevelItemCount() : 0;
}

void ListView::SetSingleSelection(bool single) {
  if (ListWidget* l = L(this))
    l->setSelectionMode(single ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
}

bool ListView::IsSingleSelection() const {
  ListWidget* l = L(this);
  return l && l->selectionMode() == QAbstractItemView::SingleSelection;
}

bool ListView::SetItemSelected(int item, bool select) {
  ListWidget* l = L(this);
  if (!l || item < 0 || item >= l->topLevelItemCount()) return false;
  Link* k = LinkOf(l);
  bool was = k->quiet;
  k->quiet = true;
  if (select && l->selectionMode() == QAbstractItemView::SingleSelection) l->clearSelection();
  l->topLevelItem(item)->setSelected(select);
  if (select) l->setCurrentItem(l->topLevelItem(item), 0, QItemSelectionModel::NoUpdate);
  k->quiet = was;
  return true;
}

bool ListView::IsItemSelected(int item) const {
  ListWidget* l = L(this);
  return l && item >= 0 && item < l->topLevelItemCount() && l->topLevelItem(item)->isSelected();
}

std::vector<int> ListView::GetSelectedItems() const {
  std::vector<int> out;
  ListWidget* l = L(this);
  if (!l) return out;
  for (int r = 0; r < l->topLevelItemCount(); ++r)
    if (l->topLevelItem(r)->isSelected()) out.push_back(r);
  return out;
}

int ListView::GetSelectedCount() const { return static_cast<int>(GetSelectedItems().size()); }

void ListView::EnsureVisible(int item) {
  ListWidget* l = L(this);
  if (l && item >= 0 && item < l->topLevelItemCount()) l->scrollToItem(l->topLevelItem(item));
}

void ListView::SetHeaderFormat(int column, uint32_t format) {
  ListWidget* l = L(this);
  if (!l || column < 0 || column >= l->columnCount()) return;
  l->headerItem()->setData(column, kFormatRole, QVariant(format));
  ApplyMark(l, column);
  l->header()->viewport()->update();
}

uint32_t ListView::GetHeaderFormat(int column) const {
  ListWidget* l = L(this);
  if (!l || column < 0 || column >= l->columnCount()) return 0;
  return l->headerItem()->data(column, kFormatRole).toUInt();
}

void ListView::SetSelectedColumn(int column) {
  if (ListWidget* l = L(this)) l->selectedColumn = column;
}

int ListView::GetSelectedColumn() const {
  ListWidget* l = L(this);
  return l ? l->selectedColumn : -1;
}

void ListView::SortItems(const std::function<int(int64_t, int64_t, int64_t)>& compare, int64_t param) {
  ListWidget* l = L(this);
  if (!l || !compare) return;
  Link* k = LinkOf(l);
  bool was = k->quiet;
  k->quiet = true;
  std::vector<std::pair<QTreeWidgetItem*, bool>> items;
  QTreeWidgetItem* current = l->currentItem();
  while (l->topLevelItemCount()) {
    QTreeWidgetItem* it = l->takeTopLevelItem(0);
    items.emplace_back(it, it->isSelected());
  }
  std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
    return compare(a.first->data(0, kDataRole).toLongLong(), b.first->data(0, kDataRole).toLongLong(), param) < 0;
  });
  for (auto& [it, sel] : items) {
    l->addTopLevelItem(it);
    it->setSelected(sel);
  }
  if (current) l->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
  k->quiet = was;
}

void ListView::ClickColumn(int column) {
  ListWidget* l = L(this);
  if (l && column >= 0 && column < l->columnCount()) emit l->header()->sectionClicked(column);
}

void ListView::ClickItem(int item, bool doubleClick) {
  ListWidget* l = L(this);
  if (!l || item < 0 || item >= l->topLevelItemCount()) return;
  QTreeWidgetItem* it = l->topLevelItem(item);
  if (l->selectionMode() == QAbstractItemView::SingleSelection) l->clearSelection();
  l->setCurrentItem(it);
  it->setSelected(true);
  emit l->itemClicked(it, 0);
  if (doubleClick) emit l->itemDoubleClicked(it, 0);
}

}  // namespace plat
