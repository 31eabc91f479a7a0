#include "platform/ui/Grid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "platform/ui/ExtraControls.h"
#include "platform/ui/Styles.h"
#include "platform/ui/detail/Bridge.h"

namespace plat {
using namespace detail;

struct Grid::Access {
  static bool ValidChar(Grid* g, int r, int c, char32_t ch) { return g->IsValidChar(r, c, ch); }
  static bool TextChanged(Grid* g, int r, int c, const std::u16string& t) { return g->OnEditTextChanged(r, c, t); }
  static bool EndEdit(Grid* g, int r, int c, const std::u16string& t) { return g->OnEndEdit(r, c, t); }
  static void EditDone(Grid* g, int r, int c) { g->OnEndEditDone(r, c); }
  static void FocusChanged(Grid* g, int r, int c) { g->OnFocusCellChanged(r, c); }
  static void CheckChanged(Grid* g, int r, int c) { g->OnCheckChanged(r, c); }
  static bool LButtonDown(Grid* g, int r, int c) { return g->OnLButtonDown(r, c); }
  static void LButtonUp(Grid* g, int r, int c) { g->OnLButtonUp(r, c); }
  static void MouseNotify(Grid* g, uint32_t flags, Point p) { g->OnMouseNotify(flags, p); }
};

namespace {
// The MK_ flags of a mouse event: buttons held (the one pressed included) and
// Shift and Control.
uint32_t MouseFlags(const QMouseEvent* e, bool pressed) {
  uint32_t f = 0;
  Qt::MouseButtons b = pressed ? (e->buttons() | e->button()) : (e->buttons() & ~e->button());
  if (b & Qt::LeftButton) f |= 0x0001;
  if (b & Qt::RightButton) f |= 0x0002;
  if (e->modifiers() & Qt::ShiftModifier) f |= 0x0004;
  if (e->modifiers() & Qt::ControlModifier) f |= 0x0008;
  if (b & Qt::MiddleButton) f |= 0x0010;
  return f;
}
}  // namespace


namespace {

enum Role : int {
  kType = Qt::UserRole + 1,
  kState,
  kBk,
  kFg,
  kFormat,
  kOptions,
  kCheck,
  kInvalid,
  kLimit,
  kData,
};

QColor Q(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

class GridWidget;

class GridEdit : public QLineEdit {
 public:
  GridEdit(QWidget* parent, GridWidget* grid, int row, int col);
  void Check();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  GridWidget* grid_;
  int row_, col_;
};

class GridDelegate : public QStyledItemDelegate {
 public:
  explicit GridDelegate(GridWidget* g);
  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opt, const QModelIndex&) const override {
    editor->setGeometry(opt.rect);
  }

 private:
  GridWidget* grid_;
};

class GridWidget : public QTableWidget {
 public:
  explicit GridWidget(QWidget* parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::NoSelection);
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new GridDelegate(this));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(20);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
      if (Grid* g = Owner()) Grid::Access::FocusChanged(g, r, c);
    });
  }

  Grid* Owner() const {
    Link* l = LinkOf(this);
    return l && !l->dying ? dynamic_cast<Grid*>(l->attached) : nullptr;
  }
  bool Editing() const { return state() == QAbstractItemView::EditingState; }
  QTableWidgetItem* Cell(int r, int c) const {
    if (r < 0 || c < 0 || r >= rowCount() || c >= columnCount()) return nullptr;
    QTableWidgetItem* it = item(r, c);
    if (!it) {
      it = new QTableWidgetItem();
      const_cast<GridWidget*>(this)->setItem(r, c, it);
    }
    return it;
  }
  void Fill() {
    for (int r = 0; r < rowCount(); ++r)
      for (int c = 0; c < columnCount(); ++c) {
        if (!item(r, c)) setItem(r, c, new QTableWidgetItem());
        UpdateFlags(r, c);
      }
  }
  bool IsFixed(int r, int c) const {
    Grid* g = Owner();
    return g && (r < g->GetFixedRowCount() || c < g->GetFixedColumnCount());
  }
  void UpdateFlags(int r, int c) {
    QTableWidgetItem* it = item(r, c);
    if (!it) return;
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    bool ro = it->data(kState).toUInt() & GVIS_READONLY;
    Grid* g = Owner();
    if (!IsFixed(r, c)) {
      f |= Qt::ItemIsSelectable;
      if (!ro && g && g->IsEditable() && it->data(kType).toInt() != static_cast<int>(GridCellType::Check))
        f |= Qt::ItemIsEditable;
    }
    it->setFlags(f);
  }
  void UpdateAllFlags() {
    for (int r = 0; r < rowCount(); ++r)
      for (int c = 0; c < columnCount(); ++c) UpdateFlags(r, c);
  }
  Color Background(int r, int c) const {
    QTableWidgetItem* it = item(r, c);
    Grid* g = Owner();
    if (IsFixed(r, c)) return GetSysColor(SysColor::ButtonFace);
    Color own = it && !it->data(kBk).isNull() ? it->data(kBk).toUInt() : (g ? g->GetDefaultCellBkColour() : 0xFFFFFF);
    bool invalid = it && it->data(kInvalid).toBool();
    bool selected = (it && ((it->data(kState).toUInt() & GVIS_SELECTED) || it->isSelected())) ||
                    (hasFocus() && currentRow() == r && currentColumn() == c);
    if (selected && !invalid) return GetSysColor(SysColor::Highlight);
    return own;
  }
  bool Checkable(int r, int c) const {
    QTableWidgetItem* it = item(r, c);
    Grid* g = Owner();
    return it && !IsFixed(r, c) && g && g->IsEditable() && !(it->data(kState).toUInt() & GVIS_READONLY) &&
           it->data(kType).toInt() == static_cast<int>(GridCellType::Check);
  }
  bool Toggle(int r, int c) {
    if (!Checkable(r, c)) return false;
    QTableWidgetItem* it = item(r, c);
    it->setData(kCheck, !it->data(kCheck).toBool());
    if (Grid* g = Owner()) Grid::Access::CheckChanged(g, r, c);
    return true;
  }

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers mods) override {
    QModelIndex i = QTableWidget::moveCursor(action, mods);
    Grid* g = Owner();
    if (!g || !i.isValid()) return i;
    int r = std::max(i.row(), std::min(g->GetFixedRowCount(), rowCount() - 1));
    int c = std::max(i.column(), std::min(g->GetFixedColumnCount(), columnCount() - 1));
    return model()->index(r, c);
  }
  void mousePressEvent(QMouseEvent* e) override {
    QModelIndex i = indexAt(e->pos());
    Grid* g = Owner();
    if (g) Grid::Access::MouseNotify(g, MouseFlags(e, true), {e->pos().x(), e->pos().y()});
    int r = i.isValid() ? i.row() : -1, c = i.isValid() ? i.column() : -1;
    if (e->button() == Qt::LeftButton && g && !Grid::Access::LButtonDown(g, r, c)) return;
    if (i.isValid() && IsFixed(r, c)) return;  // clicks on headers select nothing
    QTableWidget::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && i.isValid() && Checkable(r, c)) Toggle(r, c);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (Grid* g = Owner()) Grid::Access::MouseNotify(g, MouseFlags(e, false), {e->pos().x(), e->pos().y()});
    QTableWidget::mouseReleaseEvent(e);
    QModelIndex i = indexAt(e->pos());
    if (Grid* g = Owner(); g && e->button() == Qt::LeftButton)
      Grid::Access::LButtonUp(g, i.isValid() ? i.row() : -1, i.isValid() ? i.column() : -1);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Space && state() != EditingState && Checkable(currentRow(), currentColumn())) {
      Toggle(currentRow(), currentColumn());
      viewport()->update();
      return;
    }
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
      e->ignore();  // the dialog moves to the next control
      QWidget::keyPressEvent(e);
      return;
    }
    QTableWidget::keyPressEvent(e);
  }
  void focusInEvent(QFocusEvent* e) override {
    QTableWidget::focusInEvent(e);
    viewport()->update();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QTableWidget::focusOutEvent(e);
    viewport()->update();
  }
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    int r = currentRow(), c = currentColumn();
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (Grid* g = Owner()) Grid::Access::EditDone(g, r, c);
    viewport()->update();
    // Tab or Shift+Tab ended the edit: the value is kept and the focus goes
    // on to the next or previous control, as Tab does from the grid itself.
    // Left on the cell, the next value typed would replace the one just
    // entered.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
      focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
  }
};

}  // namespace


namespace {

GridEdit::GridEdit(QWidget* parent, GridWidget* grid, int row, int col)
    : QLineEdit(parent), grid_(grid), row_(row), col_(col) {
  setFrame(false);
  setAutoFillBackground(true);
  connect(this, &QLineEdit::textChanged, this, [this] { Check(); });
}

void GridEdit::Check() {
  Grid* g = grid_->Owner();
  bool ok = !g || Grid::Access::TextChanged(g, row_, col_, FromQ(text()));
  QPalette pal = palette();
  pal.setColor(QPalette::Base, ok ? QColor(255, 255, 255) : QColor(255, 0, 0));
  setPalette(pal);
}

void GridEdit::keyPressEvent(QKeyEvent* e) {
  QString t = e->text();
  Grid* g = grid_->Owner();
  if (g && !t.isEmpty() && t.at(0).unicode() >= 0x20 && t.at(0).unicode() != 0x7F &&
      !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    for (char32_t ch : t.toUcs4())
      if (!Grid::Access::ValidChar(g, row_, col_, ch)) return;  // dropped
  }
  QLineEdit::keyPressEvent(e);
}

GridDelegate::GridDelegate(GridWidget* g) : QStyledItemDelegate(g), grid_(g) {}

void GridDelegate::paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const {
  int r = index.row(), c = index.column();
  QTableWidgetItem* it = grid_->item(r, c);
  p->save();
  Color bk = grid_->Background(r, c);
  p->fillRect(opt.rect, Q(bk));
  bool highlighted = bk == GetSysColor(SysColor::Highlight) && !grid_->IsFixed(r, c);
  QColor fg = highlighted ? QColor(255, 255, 255) : opt.palette.color(QPalette::Text);
  if (it && !it->data(kFg).isNull()) fg = Q(it->data(kFg).toUInt());
  QRect tr = opt.rect.adjusted(3, 1, -3, -1);
  if (it && it->data(kType).toInt() == static_cast<int>(GridCellType::Check)) {
    QStyleOptionButton cb;
    int s = std::min(13, opt.rect.height() - 2);
    cb.rect = QRect(opt.rect.left() + 3, opt.rect.center().y() - s / 2, s, s);
    cb.state = QStyle::State_Enabled | (it->data(kCheck).toBool() ? QStyle::State_On : QStyle::State_Off);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &cb, p);
    tr.setLeft(cb.rect.right() + 4);
  }
  uint32_t fmt = it ? it->data(kFormat).toUInt() : 0;
  int align = (fmt & DT_CENTER) ? Qt::AlignHCenter : (fmt & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
  align |= (fmt & DT_VCENTER) || !(fmt & DT_BOTTOM) ? Qt::AlignVCenter : Qt::AlignBottom;
  if (fmt & DT_WORDBREAK) align |= Qt::TextWordWrap;
  p->setPen(fg);
  p->setFont(opt.font);
  if (it) p->drawText(tr, align, it->text());
  p->setPen(QColor(192, 192, 192));
  p->drawLine(opt.rect.bottomLeft(), opt.rect.bottomRight());
  p->drawLine(opt.rect.topRight(), opt.rect.bottomRight());
  if (grid_->hasFocus() && grid_->currentRow() == r && grid_->currentColumn() == c) {
    QPen pen(QColor(0, 0, 0));
    pen.setStyle(Qt::DotLine);
    p->setPen(pen);
    p->drawRect(opt.rect.adjusted(1, 1, -2, -2));
  }
  p->restore();
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  int r = index.row(), c = index.column();
  QTableWidgetItem* it = grid_->item(r, c);
  if (!it) return nullptr;
  if (it->data(kType).toInt() == static_cast<int>(GridCellType::List)) {
    auto* cb = new QComboBox(parent);
    cb->addItems(it->data(kOptions).toStringList());
    cb->setEditable(false);
    return cb;
  }
  auto* e = new GridEdit(parent, grid_, r, c);
  int limit = it->data(kLimit).toInt();
  e->setMaxLength(limit > 0 ? limit : 32767);
  uint32_t fmt = it->data(kFormat).toUInt();
  e->setAlignment(((fmt & DT_RIGHT) ? Qt::AlignRight : (fmt & DT_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft) |
                  Qt::AlignVCenter);
  return e;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  QTableWidgetItem* it = grid_->item(index.row(), index.column());
  if (!it) return;
  if (auto* cb = qobject_cast<QComboBox*>(editor)) {
    cb->setCurrentIndex(cb->findText(it->text()));
  } else if (auto* e = dynamic_cast<GridEdit*>(editor)) {
    // A key that opened the editor replaces the text (it arrives afterwards).
    if (e->text().isEmpty()) {
      e->blockSignals(true);
      e->setText(it->text());
      e->selectAll();
      e->blockSignals(false);
    }
  }
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
  int r = index.row(), c = index.column();
  QTableWidgetItem* it = grid_->item(r, c);
  if (!it) return;
  QString text;
  if (auto* cb = qobject_cast<QComboBox*>(editor)) text = cb->currentText();
  else if (auto* e = qobject_cast<QLineEdit*>(editor)) text = e->text();
  it->setText(text);
  it->setData(kState, it->data(kState).toUInt() | GVIS_MODIFIED);
  if (Grid* g = grid_->Owner()) Grid::Access::EndEdit(g, r, c, FromQ(text));
}

GridWidget* G(const Window* w) { return dynamic_cast<GridWidget*>(WidgetOf(w)); }

QWidget* MakeGrid(const ControlTemplate&, QWidget* parent) { return new GridWidget(parent); }

}  // namespace

void RegisterGridClass() {
  RegisterControlClass("MFCGridCtrl", {MakeGrid, [] { return static_cast<Window*>(new Grid()); }});
}

Grid::Grid() = default;
Grid::~Grid() = default;

bool Grid::Create(Window& parent, const Rect& px, int id, uint32_t style) {
  RegisterGridClass();
  return CreateChild(*this, parent, "MFCGridCtrl", id, u"", px, style);
}

bool Grid::SetRowCount(int rows) {
  GridWidget* g = G(this);
  if (!g || rows < 0) return false;
  g->setRowCount(rows);
  g->Fill();
  return true;
}

bool Grid::SetColumnCount(int cols) {
  GridWidget* g = G(this);
  if (!g || cols < 0) return false;
  g->setColumnCount(cols);
  g->Fill();
  return true;
}

int Grid::GetRowCount() const {
  GridWidget* g = G(this);
  return g ? g->rowCount() : 0;
}

int Grid::GetColumnCount() const {
  GridWidget* g = G(this);
  return g ? g->columnCount() : 0;
}

void Grid::SetFixedRowCount(int rows) {
  fixedRows_ = std::max(0, rows);
  if (GridWidget* g = G(this)) {
    if (g->rowCount() < fixedRows_) g->setRowCount(fixedRows_);
    g->Fill();
  }
}

void Grid::SetFixedColumnCount(int cols) {
  fixedCols_ = std::max(0, cols);
  if (GridWidget* g = G(this)) {
    if (g->columnCount() < fixedCols_) g->setColumnCount(fixedCols_);
    g->Fill();
  }
}

int Grid::InsertRow(int before) {
  GridWidget* g = G(this);
  if (!g) return -1;
  if (before < 0 || before > g->rowCount()) before = g->rowCount();
  g->insertRow(before);
  g->Fill();
  return before;
}

bool Grid::DeleteRow(int row) {
  GridWidget* g = G(this);
  if (!g || row < 0 || row >= g->rowCount()) return false;
  if (g->Editing()) EndEditing(false);
  g->removeRow(row);
  return true;
}

int Grid::InsertColumn(int before) {
  GridWidget* g = G(this);
  if (!g) return -1;
  if (before < 0 || before > g->columnCount()) before = g->columnCount();
  g->insertColumn(before);
  g->Fill();
  return before;
}

bool Grid::DeleteColumn(int col) {
  GridWidget* g = G(this);
  if (!g || col < 0 || col >= g->columnCount()) return false;
  g->removeColumn(col);
  return true;
}

void Grid::DeleteNonFixedRows() {
  if (GridWidget* g = G(this)) g->setRowCount(std::min(g->rowCount(), fixedRows_));
}

bool Grid::IsValid(int row, int col) const {
  GridWidget* g = G(this);
  return g && row >= 0 && col >= 0 && row < g->rowCount() && col < g->columnCount();
}

#define ZAD_GRID_CELL(ret)             \
  GridWidget* g = G(this);             \
  QTableWidgetItem* it = g ? g->Cell(row, col) : nullptr; \
  if (!it) return ret;

bool Grid::SetItemText(int row, int col, std::u16string_view text) {
  ZAD_GRID_CELL(false)
  it->setText(ToQ(text));
  return true;
}

std::u16string Grid::GetItemText(int row, int col) const {
  ZAD_GRID_CELL({})
  return FromQ(it->text());
}

bool Grid::SetItemState(int row, int col, uint32_t state) {
  ZAD_GRID_CELL(false)
  it->setData(kState, state);
  g->UpdateFlags(row, col);
  return true;
}

uint32_t Grid::GetItemState(int row, int col) const {
  ZAD_GRID_CELL(0)
  uint32_t s = it->data(kState).toUInt();
  if (it->isSelected()) s |= GVIS_SELECTED;
  if (g->IsFixed(row, col)) s |= GVIS_FIXED;
  if (g->currentRow() == row && g->currentColumn() == col) s |= GVIS_FOCUSED;
  return s;
}

bool Grid::SetItemBkColour(int row, int col, Color c) {
  ZAD_GRID_CELL(false)
  it->setData(kBk, c == kGridDefaultColor ? QVariant() : QVariant(c));
  return true;
}

Color Grid::GetItemBkColour(int row, int col) const {
  ZAD_GRID_CELL(kGridDefaultColor)
  return it->data(kBk).isNull() ? kGridDefaultColor : it->data(kBk).toUInt();
}

bool Grid::SetItemFgColour(int row, int col, Color c) {
  ZAD_GRID_CELL(false)
  it->setData(kFg, c == kGridDefaultColor ? QVariant() : QVariant(c));
  return true;
}

Color Grid::GetItemFgColour(int row, int col) const {
  ZAD_GRID_CELL(kGridDefaultColor)
  return it->data(kFg).isNull() ? kGridDefaultColor : it->data(kFg).toUInt();
}

bool Grid::SetItemFormat(int row, int col, uint32_t format) {
  ZAD_GRID_CELL(false)
  it->setData(kFormat, format);
  return true;
}

uint32_t Grid::GetItemFormat(int row, int col) const {
  ZAD_GRID_CELL(0)
  return it->data(kFormat).toUInt();
}

bool Grid::SetCellType(int row, int col, GridCellType type) {
  ZAD_GRID_CELL(false)
  it->setData(kType, static_cast<int>(type));
  g->UpdateFlags(row, col);
  return true;
}

GridCellType Grid::GetCellType(int row, int col) const {
  ZAD_GRID_CELL(GridCellType::Text)
  return static_cast<GridCellType>(it->data(kType).toInt());
}

bool Grid::SetCellOptions(int row, int col, const std::vector<std::u16string>& options) {
  ZAD_GRID_CELL(false)
  QStringList l;
  for (const auto& o : options) l << ToQ(o);
  it->setData(kOptions, l);
  return true;
}

std::vector<std::u16string> Grid::GetCellOptions(int row, int col) const {
  ZAD_GRID_CELL({})
  std::vector<std::u16string> out;
  for (const QString& s : it->data(kOptions).toStringList()) out.push_back(FromQ(s));
  return out;
}

bool Grid::SetCellCheck(int row, int col, bool checked) {
  ZAD_GRID_CELL(false)
  it->setData(kCheck, checked);
  return true;
}

bool Grid::GetCellCheck(int row, int col) const {
  ZAD_GRID_CELL(false)
  return it->data(kCheck).toBool();
}

bool Grid::SetCellInvalid(int row, int col, bool invalid) {
  ZAD_GRID_CELL(false)
  it->setData(kInvalid, invalid);
  return true;
}

bool Grid::IsCellInvalid(int row, int col) const {
  ZAD_GRID_CELL(false)
  return it->data(kInvalid).toBool();
}

bool Grid::SetCellTextLimit(int row, int col, int limit) {
  ZAD_GRID_CELL(false)
  it->setData(kLimit, std::max(0, limit));
  return true;
}

int Grid::GetCellTextLimit(int row, int col) const {
  ZAD_GRID_CELL(0)
  return it->data(kLimit).toInt();
}

bool Grid::SetItemData(int row, int col, int64_t data) {
  ZAD_GRID_CELL(false)
  it->setData(kData, QVariant(qlonglong(data)));
  return true;
}

int64_t Grid::GetItemData(int row, int col) const {
  ZAD_GRID_CELL(0)
  return it->data(kData).toLongLong();
}

#undef ZAD_GRID_CELL

void Grid::SetDefaultCellBkColour(Color c) { defaultBk_ = c; }

Color Grid::GetDrawnBkColour(int row, int col) const {
  GridWidget* g = G(this);
  return g && IsValid(row, col) ? g->Background(row, col) : 0;
}

void Grid::SetColumnWidth(int col, int px) {
  if (GridWidget* g = G(this)) g->setColumnWidth(col, px);
}

int Grid::GetColumnWidth(int col) const {
  GridWidget* g = G(this);
  return g ? g->columnWidth(col) : 0;
}

void Grid::SetRowHeight(int row, int px) {
  if (GridWidget* g = G(this)) g->setRowHeight(row, px);
}

int Grid::GetRowHeight(int row) const {
  GridWidget* g = G(this);
  return g ? g->rowHeight(row) : 0;
}

void Grid::SetDefaultRowHeight(int px) {
  if (GridWidget* g = G(this)) g->verticalHeader()->setDefaultSectionSize(px);
}

void Grid::SetEditable(bool editable) {
  editable_ = editable;
  if (GridWidget* g = G(this)) g->UpdateAllFlags();
}

void Grid::SetMultiSelect(bool on) {
  if (GridWidget* g = G(this)) {
    g->clearSelection();
    g->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::NoSelection);
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
  }
}

bool Grid::IsMultiSelect() const {
  const GridWidget* g = G(this);
  return g && g->selectionMode() == QAbstractItemView::ExtendedSelection;
}

bool Grid::SelectCell(int row, int col, bool add) {
  GridWidget* g = G(this);
  if (!g || !IsMultiSelect() || g->IsFixed(row, col)) return false;
  QTableWidgetItem* it = g->Cell(row, col);
  if (!it) return false;
  if (!add) g->clearSelection();
  g->setCurrentItem(it, add ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
  it->setSelected(true);
  g->viewport()->update();
  return true;
}

void Grid::SetRowResize(bool on) {
  if (GridWidget* g = G(this)) g->verticalHeader()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void Grid::SetColumnResize(bool on) {
  if (GridWidget* g = G(this))
    g->horizontalHeader()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void Grid::SetFocusCell(int row, int col) {
  GridWidget* g = G(this);
  if (!g) return;
  if (row < 0 || col < 0 || row >= g->rowCount() || col >= g->columnCount()) {
    g->setCurrentCell(-1, -1);
    return;
  }
  g->setCurrentCell(row, col, QItemSelectionModel::NoUpdate);
  g->viewport()->update();
}

GridCell Grid::GetFocusCell() const {
  GridWidget* g = G(this);
  if (!g) return {};
  QModelIndex i = g->currentIndex();
  return i.isValid() ? GridCell{i.row(), i.column()} : GridCell{};
}

void Grid::EnsureVisible(int row, int col) {
  GridWidget* g = G(this);
  if (g && IsValid(row, col)) g->scrollToItem(g->item(row, col));
}

void Grid::ScrollToBottom() {
  if (GridWidget* g = G(this)) g->scrollToBottom();
}

bool Grid::EditCell(int row, int col) {
  GridWidget* g = G(this);
  if (!g || !IsValid(row, col)) return false;
  QTableWidgetItem* it = g->Cell(row, col);
  if (!(it->flags() & Qt::ItemIsEditable)) return false;
  g->setCurrentCell(row, col, QItemSelectionModel::NoUpdate);
  g->editItem(it);
  return g->Editing();
}

bool Grid::IsEditing() const {
  GridWidget* g = G(this);
  return g && g->Editing();
}

void Grid::EndEditing(bool accept) {
  GridWidget* g = G(this);
  if (!g || !g->Editing()) return;
  QWidget* ed = g->indexWidget(g->currentIndex());
  if (!ed) ed = QApplication::focusWidget();
  if (!ed || !g->isAncestorOf(ed)) return;
  auto* d = static_cast<QStyledItemDelegate*>(g->itemDelegate());
  if (accept) emit d->commitData(ed);
  emit d->closeEditor(ed, QAbstractItemDelegate::NoHint);
}

Window* Grid::GetEditor() const {
  GridWidget* g = G(this);
  if (!g || !g->Editing()) return nullptr;
  // The open editor even while another window is active (as EndEditing finds it).
  QWidget* f = g->indexWidget(g->currentIndex());
  if (!f) f = QApplication::focusWidget();
  if (!f || !g->isAncestorOf(f)) return nullptr;
  Link& l = EnsureLink(f, 0, WS_CHILD | WS_VISIBLE, qobject_cast<QComboBox*>(f) ? "ComboBox" : "Edit");
  (void)l;
  return HandleOf(f);
}

bool Grid::ToggleCheck(int row, int col) {
  GridWidget* g = G(this);
  if (!g || !IsValid(row, col)) return false;
  bool ok = g->Toggle(row, col);
  g->viewport()->update();
  return ok;
}

void Grid::ClickCell(int row, int col, bool doubleClick) {
  GridWidget* g = G(this);
  if (!g || !IsValid(row, col)) return;
  g->setFocus(Qt::MouseFocusReason);
  QRect cell = g->visualRect(g->model()->index(row, col));
  OnMouseNotify(0x0001, {cell.center().x(), cell.center().y()});
  if (!OnLButtonDown(row, col)) return;
  if (g->IsFixed(row, col)) return;
  g->setCurrentCell(row, col, QItemSelectionModel::NoUpdate);
  if (g->Checkable(row, col)) g->Toggle(row, col);
  OnLButtonUp(row, col);
  if (doubleClick) EditCell(row, col);
  g->viewport()->update();
}

void Grid::RightClickCell(int row, int col) {
  GridWidget* g = G(this);
  if (!g || !IsValid(row, col)) return;
  EnsureVisible(row, col);
  g->setFocus(Qt::MouseFocusReason);
  QRect cell = g->visualRect(g->model()->index(row, col));
  OnMouseNotify(0x0002, {cell.center().x(), cell.center().y()});
  g->viewport()->update();
}

GridCell Grid::CellFromPoint(Point p) const {
  GridWidget* g = G(this);
  if (!g) return {};
  const QModelIndex i = g->indexAt(QPoint(p.x, p.y));
  if (!i.isValid()) return {};
  return {i.row(), i.column()};
}

Rect Grid::GetCellRect(int row, int col) const {
  GridWidget* g = G(this);
  if (!g || !IsValid(row, col)) return {};
  const QRect r = g->visualRect(g->model()->index(row, col));
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void Grid::RedrawCell(int row, int col) {
  GridWidget* g = G(this);
  if (g && IsValid(row, col)) g->viewport()->update(g->visualItemRect(g->item(row, col)));
}

void Grid::RedrawColumn(int col) {
  if (GridWidget* g = G(this)) g->viewport()->update();
}

void Grid::RedrawAll() {
  if (GridWidget* g = G(this)) g->viewport()->update();
}

}  // namespace plat
