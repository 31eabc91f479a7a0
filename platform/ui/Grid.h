// plat::Grid: our grid control (template class name "MFCGridCtrl"). A table
// of cells addressed by grid row and column, with fixed header rows and
// columns counted in the same indexes. Each cell has a type (text, in-place
// list, check), a text, state bits, colours, a text format, an invalid flag
// and a text limit. The focus cell moves with the arrow keys and the mouse;
// Tab leaves the grid. Typing or a double-click on an editable cell opens
// the in-place editor (an edit box, or a drop-down list for list cells),
// which applies the cell's text limit, asks IsValidChar for every typed
// printable character, and after every change asks OnEditTextChanged and
// paints itself red while the text is invalid. Ending the edit stores the
// text and calls OnEndEdit.
//
// A selected (focused) cell is drawn in the highlight colour unless its
// invalid flag is set: then it keeps its own background.
//
// UI thread only.
#pragma once
#include <vector>

#include "platform/ui/DrawContext.h"
#include "platform/ui/Window.h"

namespace plat {

enum class GridCellType { Text, List, Check };

// Cell state bits.
enum : uint32_t { GVIS_FOCUSED = 0x01, GVIS_SELECTED = 0x02, GVIS_READONLY = 0x08, GVIS_FIXED = 0x10,
                  GVIS_MODIFIED = 0x80 };
// Text format bits of a cell: the drawing flags of DrawContext.h (DT_*).
// "Use the grid's default colour".
constexpr Color kGridDefaultColor = 0xFFFFFFFFu;

struct GridCell {
  int row = -1, col = -1;
  bool IsValid() const { return row >= 0 && col >= 0; }
  friend bool operator==(const GridCell&, const GridCell&) = default;
};

class Grid : public Window {
 public:
  Grid();
  ~Grid() override;
  bool Create(Window& parent, const Rect& pixels, int id, uint32_t style);

  // Size. Fixed rows and columns come first and are part of the counts.
  bool SetRowCount(int rows);
  bool SetColumnCount(int cols);
  int GetRowCount() const;
  int GetColumnCount() const;
  void SetFixedRowCount(int rows);
  void SetFixedColumnCount(int cols);
  int GetFixedRowCount() const { return fixedRows_; }
  int GetFixedColumnCount() const { return fixedCols_; }
  // Inserts an empty row before `before` (-1 appends); answers its index.
  int InsertRow(int before = -1);
  bool DeleteRow(int row);
  int InsertColumn(int before = -1);
  bool DeleteColumn(int col);
  void DeleteNonFixedRows();

  bool IsValid(int row, int col) const;

  // Cells.
  bool SetItemText(int row, int col, std::u16string_view text);
  std::u16string GetItemText(int row, int col) const;
  bool SetItemState(int row, int col, uint32_t state);
  uint32_t GetItemState(int row, int col) const;
  bool SetItemBkColour(int row, int col, Color c = kGridDefaultColor);
  Color GetItemBkColour(int row, int col) const;  // kGridDefaultColor when not set
  bool SetItemFgColour(int row, int col, Color c = kGridDefaultColor);
  Color GetItemFgColour(int row, int col) const;
  bool SetItemFormat(int row, int col, uint32_t format);
  uint32_t GetItemFormat(int row, int col) const;
  bool SetCellType(int row, int col, GridCellType type);
  GridCellType GetCellType(int row, int col) const;
  bool SetCellOptions(int row, int col, const std::vector<std::u16string>& options);
  std::vector<std::u16string> GetCellOptions(int row, int col) const;
  bool SetCellCheck(int row, int col, bool checked);
  bool GetCellCheck(int row, int col) const;
  bool SetCellInvalid(int row, int col, bool invalid);
  bool IsCellInvalid(int row, int col) const;
  bool SetCellTextLimit(int row, int col, int limit);  // 0: none
  int GetCellTextLimit(int row, int col) const;
  // Opaque 64-bit value of the owner, kept with the cell.
  bool SetItemData(int row, int col, int64_t data);
  int64_t GetItemData(int row, int col) const;
  void SetDefaultCellBkColour(Color c);
  Color GetDefaultCellBkColour() const { return defaultBk_; }
  // The background the cell is painted with now.
  Color GetDrawnBkColour(int row, int col) const;

  void SetColumnWidth(int col, int pixels);
  int GetColumnWidth(int col) const;
  void SetRowHeight(int row, int pixels);
  int GetRowHeight(int row) const;
  void SetDefaultRowHeight(int pixels);

  // Behaviour.
  void SetEditable(bool editable);
  bool IsEditable() const { return editable_; }
  void SetRowResize(bool on);
  void SetColumnResize(bool on);
  // Lets the user select several cells (click, shift+click, ctrl+click,
  // drag); selected cells answer GVIS_SELECTED in their state.
  void SetMultiSelect(bool on);
  bool IsMultiSelect() const;
  // As the user: ctrl+click (add) or click (alone) on a cell while several
  // may be selected; false when the grid takes no selection or the cell is fixed.
  bool SelectCell(int row, int col, bool add);

  // Focus cell.
  void SetFocusCell(int row, int col);
  GridCell GetFocusCell() const;
  void EnsureVisible(int row, int col);
  void ScrollToBottom();

  // In-place editing.
  bool EditCell(int row, int col);
  bool IsEditing() const;
  void EndEditing(bool accept = true);
  // The in-place editor's window while one is open (typing goes there).
  Window* GetEditor() const;
  // Toggles a check cell as a click or the space bar does.
  bool ToggleCheck(int row, int col);
  // As the user: clicks a cell (focus, check toggle), double-clicks it (edit).
  void ClickCell(int row, int col, bool doubleClick = false);
  // As the user: presses the right mouse button on a cell (its menu).
  void RightClickCell(int row, int col);

  // The cell under a point of the client area ({-1, -1} when none), and a
  // cell's rectangle in the same coordinates (empty when it is not shown).
  GridCell CellFromPoint(Point p) const;
  Rect GetCellRect(int row, int col) const;

  void RedrawCell(int row, int col);
  void RedrawColumn(int col);
  void RedrawAll();

 protected:
  virtual bool IsValidChar(int row, int col, char32_t ch) { return true; }
  // After every change in the in-place editor; answers whether the text is valid.
  virtual bool OnEditTextChanged(int row, int col, const std::u16string& text) { return true; }
  // The edit ended with this text (already in the cell); answers its validity.
  virtual bool OnEndEdit(int row, int col, const std::u16string& text) { return true; }
  // After the editor has closed.
  virtual void OnEndEditDone(int row, int col) {}
  virtual void OnFocusCellChanged(int row, int col) {}
  virtual void OnCheckChanged(int row, int col) {}
  // A left click on a cell (or outside: -1, -1); false ignores it.
  virtual bool OnLButtonDown(int row, int col) { return true; }
  virtual void OnLButtonUp(int row, int col) {}
  // Every mouse button press and release, before the grid handles it: the
  // buttons and keys held (MK_ flags) and the point in client pixels.
  virtual void OnMouseNotify(uint32_t flags, Point point) {}

 public:
  struct Access;

 private:
  int fixedRows_ = 0, fixedCols_ = 0;
  bool editable_ = true;
  Color defaultBk_ = 0xFFFFFF;
};

}  // namespace plat
