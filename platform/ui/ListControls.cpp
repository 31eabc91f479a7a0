#include "platform/ui/ListControls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <optional>
#include <typeinfo>

#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/FormPane.h"
#include "platform/ui/Styles.h"
#include "platform/ui/detail/Bridge.h"

namespace plat {
using namespace detail;

namespace {

// An item's own height, where one was set.
constexpr int kItemHeightRole = Qt::UserRole + 16;

QComboBox* Combo(const Window* w) { return qobject_cast<QComboBox*>(WidgetOf(w)); }
QListWidget* List(const Window* w) { return qobject_cast<QListWidget*>(WidgetOf(w)); }

// Changes made by the program report no selection change, as with the
// classic controls.
struct Quiet {
  explicit Quiet(const Window* w) : link(LinkOf(WidgetOf(w))) {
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

int Find(int count, int startAfter, const std::function<QString(int)>& textAt, const QString& text, bool prefix) {
  if (count <= 0) return -1;
  int start = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
  for (int k = 0; k < count; ++k) {
    int i = (start + k) % count;
    QString t = textAt(i);
    bool hit = prefix ? t.startsWith(text, Qt::CaseInsensitive) : t.compare(text, Qt::CaseInsensitive) == 0;
    if (hit) return i;
  }
  return -1;
}

// Tab stops in pixels from the start of an item's text.
struct TabStops {
  std::vector<int> stops;  // explicit stops, ascending
  int repeat = 0;          // past them: every `repeat` pixels
  int Next(int x) const {
    for (int s : stops) {
      if (s > x) return s;
    }
    return repeat > 0 ? (x / repeat + 1) * repeat : x;
  }
};

// Lays a text out with its tabs expanded: calls place(x, piece) for every
// non-empty piece between tabs and answers the width of the whole.
template <class Place>
int LayOutTabbed(const QString& text, const QFontMetrics& fm, const TabStops& ts, Place&& place) {
  int x = 0;
  qsizetype start = 0;
  for (;;) {
    const qsizetype tab = text.indexOf(QLatin1Char('\t'), start);
    const QString piece = text.mid(start, tab < 0 ? -1 : tab - start);
    if (!piece.isEmpty()) place(x, piece);
    x += fm.horizontalAdvance(piece);
    if (tab < 0) return x;
    x = ts.Next(x);
    start = tab + 1;
  }
}

// The dialog units tab stops are given in: those of the dialog or form the
// list sits in, else those of the list's own font.
DialogUnits UnitsOf(const QWidget* list) {
  for (const QWidget* p = list->parentWidget(); p; p = p->parentWidget()) {
    Link* k = LinkOf(p);
    if (k && k->attached && !k->dying) {
      std::shared_ptr<const DialogTemplate> t;
      if (auto* d = dynamic_cast<Dialog*>(k->attached)) t = d->GetTemplate();
      else if (auto* f = dynamic_cast<FormPane*>(k->attached)) t = FindDialogTemplate(f->GetTemplateId());
      if (t) return DialogUnits::ForTemplate(*t);
    }
    if (p->isWindow()) break;
  }
  DialogUnits du;
  const int cx = FromQFont(list->font()).Metrics().aveCharWidth;
  if (cx > 0) du.cx = cx;
  return du;
}

// Draws the items of a list box: tabbed texts at the list's tab stops, and
// reports the horizontal extent as every item's width, which makes it the
// view's scroll range (the view still stretches items to its own width).
class ListItemDelegate : public QStyledItemDelegate {
 public:
  explicit ListItemDelegate(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}

  void SetStops(std::vector<int> dialogUnits) {
    stopsDu_ = std::move(dialogUnits);
    pixels_.reset();
    list_->viewport()->update();
  }
  const TabStops& Stops() const {
    if (!pixels_) pixels_ = Convert(list_, stopsDu_);
    return *pixels_;
  }
  // Stops of a list that has no delegate of ours yet: the default ones.
  static TabStops Convert(const QWidget* list, const std::vector<int>& du) {
    const DialogUnits u = UnitsOf(list);
    TabStops ts;
    ts.repeat = u.X(32);
    if (du.size() == 1) {
      if (du[0] > 0) ts.repeat = u.X(du[0]);
    } else {
      for (int d : du) ts.stops.push_back(u.X(d));
    }
    return ts;
  }

  // Rows as wide as the view, their start elided: what does not fit is
  // the front of the text, never its end.
  void FitRowsToView() {
    fit_ = true;
    extent_ = 0;
    extentSet_ = false;
    list_->setTextElideMode(Qt::ElideLeft);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QueueLayout();
  }

  void SetExtent(int pixels) {
    if (fit_) return;
    const bool first = !extentSet_;
    extentSet_ = true;
    if (!first && pixels == extent_) return;
    extent_ = pixels;
    // Past the extent an item is cut off, as the classic list does, not elided.
    if (first) list_->setTextElideMode(Qt::ElideNone);
    QueueLayout();
  }
  int Extent() const { return extent_; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    Link* k = LinkOf(list_);
    const QString raw = index.data(Qt::DisplayRole).toString();
    if (!k || !(k->style & LBS_USETABSTOPS) || !raw.contains(QLatin1Char('\t'))) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* w = opt.widget;
    QStyle* st = w ? w->style() : QApplication::style();
    const QRect textRect = st->subElementRect(QStyle::SE_ItemViewItemText, &opt, w);
    const QString text = opt.text;
    opt.text.clear();
    // Background, selection, check box and focus frame as for any item.
    st->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    QPalette::ColorGroup cg = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (cg == QPalette::Normal && !(opt.state & QStyle::State_Active)) cg = QPalette::Inactive;
    painter->save();
    painter->setClipRect(textRect, Qt::IntersectClip);
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(cg, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    const QFontMetrics fm(opt.font);
    const int left = textRect.left() + st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
    LayOutTabbed(text, fm, Stops(), [&](int x, const QString& piece) {
      const QRect r(left + x, textRect.top(), std::max(0, textRect.right() + 1 - (left + x)), textRect.height());
      painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, piece);
    });
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    if (extentSet_) s.setWidth(std::max(0, extent_));
    if (fit_) s.setWidth(std::max(0, list_->viewport()->width()));
    const QVariant height = index.data(kItemHeightRole);
    if (height.isValid()) s.setHeight(height.toInt());
    return s;
  }

 private:
  // Many items may widen the extent one after the other: lay the view out
  // once, after them.
  void QueueLayout() {
    if (layoutQueued_) return;
    layoutQueued_ = true;
    QTimer::singleShot(0, list_, [this] {
      layoutQueued_ = false;
      list_->doItemsLayout();
    });
  }

  QListWidget* list_;
  std::vector<int> stopsDu_;
  mutable std::optional<TabStops> pixels_;
  int extent_ = 0;
  bool extentSet_ = false;
  bool fit_ = false;
  bool layoutQueued_ = false;
};

ListItemDelegate* DelegateOf(const QListWidget* l) {
  return l ? dynamic_cast<ListItemDelegate*>(l->itemDelegate()) : nullptr;
}

// Our delegate on a list, unless someone gave it one of their own.
ListItemDelegate* EnsureDelegate(QListWidget* l) {
  if (!l) return nullptr;
  if (ListItemDelegate* d = DelegateOf(l)) return d;
  QAbstractItemDelegate* now = l->itemDelegate();
  if (now && typeid(*now) != typeid(QStyledItemDelegate)) return nullptr;
  auto* d = new ListItemDelegate(l);
  l->setItemDelegate(d);
  return d;
}

}  // namespace

bool ComboBox::Create(Window& parent, int id, const Rect& px, uint32_t style) {
  return CreateChild(*this, parent, "ComboBox", id, u"", px, style);
}

int ComboBox::AddString(std::u16string_view text) { return InsertString(-1, text); }

int ComboBox::InsertString(int index, std::u16string_view text) {
  QComboBox* c = Combo(this);
  if (!c) return -1;
  Quiet q(this);
  if (index < 0 || index > c->count()) index = c->count();
  c->insertItem(index, ToQ(text), QVariant(qlonglong(0)));
  if (c->count() == 1 && !c->isEditable()) c->setCurrentIndex(-1);
  return index;
}

int ComboBox::DeleteString(int index) {
  QComboBox* c = Combo(this);
  if (!c || index < 0 || index >= c->count()) return -1;
  Quiet q(this);
  c->removeItem(index);
  return c->count();
}

void ComboBox::ResetContent() {
  if (QComboBox* c = Combo(this)) {
    Quiet q(this);
    c->clear();
  }
}

int ComboBox::GetCount() const {
  QComboBox* c = Combo(this);
  return c ? c->count() : 0;
}

int ComboBox::GetCurSel() const {
  QComboBox* c = Combo(this);
  if (!c) return -1;
  if (c->isEditable() && c->currentIndex() >= 0 && c->currentText() != c->itemText(c->currentIndex())) return -1;
  return c->currentIndex();
}

int ComboBox::SetCurSel(int index) {
  QComboBox* c = Combo(this);
  if (!c) return -1;
  Quiet q(this);
  if (index < 0 || index >= c->count()) {
    c->setCurrentIndex(-1);
    if (c->isEditable()) c->setEditText(QString());
    return -1;
  }
  c->setCurrentIndex(index);
  return index;
}

std::u16string ComboBox::GetLBText(int index) const {
  QComboBox* c = Combo(this);
  if (!c || index < 0 || index >= c->count()) return {};
  return FromQ(c->itemText(index));
}

bool ComboBox::SetItemData(int index, int64_t data) {
  QComboBox* c = Combo(this);
  if (!c || index < 0 || index >= c->count()) return false;
  c->setItemData(index, QVariant(qlonglong(data)));
  return true;
}

int64_t ComboBox::GetItemData(int index) const {
  QComboBox* c = Combo(this);
  if (!c || index < 0 || index >= c->count()) return 0;
  return c->itemData(index).toLongLong();
}

int ComboBox::FindStringExact(int startAfter, std::u16string_view text) const {
  QComboBox* c = Combo(this);
  if (!c) return -1;
  return Find(c->count(), startAfter, [c](int i) { return c->itemText(i); }, ToQ(text), false);
}

int ComboBox::SelectString(int startAfter, std::u16string_view prefix) {
  QComboBox* c = Combo(this);
  if (!c) return -1;
  int i = Find(c->count(), startAfter, [c](int k) { return c->itemText(k); }, ToQ(prefix), true);
  if (i >= 0) SetCurSel(i);
  return i;
}

bool ComboBox::IsEditable() const {
  QComboBox* c = Combo(this);
  return c && c->isEditable();
}

void ComboBox::ShowDropDown(bool show) {
  if (QComboBox* c = Combo(this)) {
    if (show) c->showPopup();
    else c->hidePopup();
  }
}

bool ComboBox::GetDroppedState() const {
  QComboBox* c = Combo(this);
  return c && c->view() && c->view()->isVisible();
}

void ComboBox::SetLimitText(int maxChars) {
  QComboBox* c = Combo(this);
  if (c && c->lineEdit()) c->lineEdit()->setMaxLength(maxChars > 0 ? maxChars : 32767);
}

void ComboBox::SetCueBanner(std::u16string_view text) {
  QComboBox* c = Combo(this);
  if (!c) return;
  c->setPlaceholderText(ToQ(text));
  if (c->lineEdit()) c->lineEdit()->setPlaceholderText(ToQ(text));
}

std::u16string ComboBox::GetCueBanner() const {
  QComboBox* c = Combo(this);
  return c ? FromQ(c->placeholderText()) : std::u16string();
}

bool ListBox::Create(Window& parent, int id, const Rect& px, uint32_t style) {
  return CreateChild(*this, parent, "ListBox", id, u"", px, style);
}

int ListBox::AddString(std::u16string_view text) {
  QListWidget* l = List(this);
  if (!l) return -1;
  EnsureDelegate(l);
  Quiet q(this);
  auto* item = new QListWidgetItem(ToQ(text));
  item->setData(Qt::UserRole, QVariant(qlonglong(0)));
  l->addItem(item);
  return l->row(item);
}

int ListBox::InsertString(int index, std::u16string_view text) {
  QListWidget* l = List(this);
  if (!l) return -1;
  EnsureDelegate(l);
  Quiet q(this);
  if (index < 0 || index > l->count()) index = l->count();
  auto* item = new QListWidgetItem(ToQ(text));
  item->setData(Qt::UserRole, QVariant(qlonglong(0)));
  l->insertItem(index, item);
  return l->row(item);
}

int ListBox::DeleteString(int index) {
  QListWidget* l = List(this);
  if (!l || index < 0 || index >= l->count()) return -1;
  Quiet q(this);
  delete l->takeItem(index);
  return l->count();
}

void ListBox::ResetContent() {
  if (QListWidget* l = List(this)) {
    Quiet q(this);
    l->clear();
  }
}

int ListBox::GetCount() const {
  QListWidget* l = List(this);
  return l ? l->count() : 0;
}

std::u16string ListBox::GetText(int index) const {
  QListWidget* l = List(this);
  if (!l || index < 0 || index >= l->count()) return {};
  return FromQ(l->item(index)->text());
}

bool ListBox::SetItemHeight(int index, int pixels) {
  QListWidget* l = List(this);
  if (!l || index < 0 || index >= l->count() || pixels <= 0 || pixels > 255) return false;
  EnsureDelegate(l);
  l->item(index)->setData(kItemHeightRole, QVariant(pixels));
  l->doItemsLayout();
  return true;
}

int ListBox::GetItemHeight(int index) const {
  QListWidget* l = List(this);
  if (!l || index < 0 || index >= l->count()) return 0;
  return l->visualItemRect(l->item(index)).height();
}

int ListBox::GetTextHeight(std::u16string_view text) const {
  QListWidget* l = List(this);
  if (!l) return 0;
  return QFontMetrics(l->font()).boundingRect(ToQ(text)).height();
}

bool ListBox::SetItemData(int index, int64_t data) {
  QListWidget* l = List(this);
  if (!l || index < 0 || index >= l->count()) return false;
  l->item(index)->setData(Qt::UserRole, QVariant(qlonglong(data)));
  return true;
}

int64_t ListBox::GetItemData(int index) const {
  QListWidget* l = List(this);
  if (!l || index < 0 || index >= l->count()) return 0;
  return l->item(index)->data(Qt::UserRole).toLongLong();
}

int ListBox::FindStringExact(int startAfter, std::u16string_view text) const {
  QListWidget* l = List(this);
  if (!l) return -1;
  return Find(l->count(), startAfter, [l](int i) { return l->item(i)->text(); }, ToQ(text), false);
}

bool ListBox::IsMultiSelect() const {
  QListWidget* l = List(this);
  return l && (l->selectionMode() == QAbstractItemView::MultiSelection ||
               l->selectionMode() == QAbstractItemView::ExtendedSelection);
}

int ListBox::GetCurSel() const {
  QListWidget* l = List(this);
  if (!l) return -1;
  if (IsMultiSelect()) return l->currentRow();
  auto sel = l->selectedItems();
  return sel.isEmpty() ? -1 : l->row(sel.front());
}

int ListBox::SetCurSel(int index) {
  QListWidget* l = List(this);
  if (!l || IsMultiSelect()) return -1;
  Quiet q(this);
  if (index < 0 || index >= l->count()) {
    l->clearSelection();
    return -1;
  }
  l->setCurrentRow(index);
  l->item(index)->setSelected(true);
  return index;
}

bool ListBox::GetSel(int index) const {
  QListWidget* l = List(this);
  return l && index >= 0 && index < l->count() && l->item(index)->isSelected();
}

bool ListBox::SetSel(int index, bool select) {
  QListWidget* l = List(this);
  if (!l || index >= l->count()) return false;
  Quiet q(this);
  if (index < 0) {
    for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(select);
  } else {
    l->item(index)->setSelected(select);
  }
  return true;
}

int ListBox::GetSelCount() const {
  QListWidget* l = List(this);
  return l ? static_cast<int>(l->selectedItems().size()) : 0;
}

std::vector<int> ListBox::GetSelItems() const {
  std::vector<int> out;
  QListWidget* l = List(this);
  if (!l) return out;
  for (int i = 0; i < l->count(); ++i) {
    if (l->item(i)->isSelected()) out.push_back(i);
  }
  return out;
}

int ListBox::GetTopIndex() const {
  QListWidget* l = List(this);
  if (!l || l->count() == 0) return 0;
  QListWidgetItem* it = l->itemAt(1, 1);
  return it ? l->row(it) : 0;
}

void ListBox::SetTopIndex(int index) {
  QListWidget* l = List(this);
  if (l && index >= 0 && index < l->count()) l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
}

bool ListBox::SetTabStops(const std::vector<int>& dialogUnits) {
  QListWidget* l = List(this);
  if (!l || !(GetStyle() & LBS_USETABSTOPS)) return false;
  ListItemDelegate* d = EnsureDelegate(l);
  if (!d) return false;
  d->SetStops(dialogUnits);
  return true;
}

void ListBox::SetHorizontalExtent(int pixels) {
  if (ListItemDelegate* d = EnsureDelegate(List(this))) d->SetExtent(std::max(0, pixels));
}

void ListBox::ShowRowEnds() {
  if (ListItemDelegate* d = EnsureDelegate(List(this))) d->FitRowsToView();
}

int ListBox::GetHorizontalExtent() const {
  ListItemDelegate* d = DelegateOf(List(this));
  return d ? d->Extent() : 0;
}

int ListBox::GetTabbedTextExtent(std::u16string_view text) const {
  QListWidget* l = List(this);
  if (!l) return 0;
  ListItemDelegate* d = DelegateOf(l);
  const TabStops ts = d ? d->Stops() : ListItemDelegate::Convert(l, {});
  return LayOutTabbed(ToQ(text), QFontMetrics(l->font()), ts, [](int, const QString&) {});
}

}  // namespace plat
