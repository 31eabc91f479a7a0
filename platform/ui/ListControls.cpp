#include "platform/ui/ListControls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "platform/ui/Styles.h"
#include "platform/ui/detail/Bridge.h"

namespace plat {
using namespace detail;

namespace {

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

bool ListBox::Create(Window& parent, int id, const Rect& px, uint32_t style) {
  return CreateChild(*this, parent, "ListBox", id, u"", px, style);
}

int ListBox::AddString(std::u16string_view text) {
  QListWidget* l = List(this);
  if (!l) return -1;
  Quiet q(this);
  auto* item = new QListWidgetItem(ToQ(text));
  item->setData(Qt::UserRole, QVariant(qlonglong(0)));
  l->addItem(item);
  return l->row(item);
}

int ListBox::InsertString(int index, std::u16string_view text) {
  QListWidget* l = List(this);
  if (!l) return -1;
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

void ListBox::SetTabStops(const std::vector<int>&) {
  // Item texts keep their tabs; the list shows them with the default spacing.
}

}  // namespace plat
