// plat::ListView: the report-style list view ("SysListView32"): columns with
// a header, rows of cell texts with a 64-bit item data value, full-row
// selection (single or multiple), sort marks in the header, sorting by a
// comparison callback on item data, and notifications to the owner: click,
// right click, double-click, item selected, column clicked.
#pragma once
#include <functional>
#include <vector>

#include "platform/ui/Window.h"

namespace plat {

// Notification codes (reflected to the control, then to its parent).
enum : int { NM_CLICK = -2, NM_DBLCLK = -3, NM_RCLICK = -5, LVN_ITEMCHANGED = -101, LVN_COLUMNCLICK = -108 };
// Header item format bits for sort marks.
enum : uint32_t { HDF_SORTDOWN = 0x200, HDF_SORTUP = 0x400, HDF_BITMAP = 0x2000, HDF_BITMAP_ON_RIGHT = 0x1000 };
enum : uint32_t { LVS_SINGLESEL = 0x4, LVS_SHOWSELALWAYS = 0x8, LVS_EX_FULLROWSELECT = 0x20 };

class ListView : public Window {
 public:
  bool Create(Window& parent, const Rect& pixels, int id, uint32_t style);

  int InsertColumn(int index, std::u16string_view title, int widthPixels, bool rightAligned = false);
  int GetColumnCount() const;
  int GetColumnWidth(int column) const;
  void SetColumnWidth(int column, int width);
  // Widths that fit the contents, and the contents and the header.
  int GetContentWidth(int column, bool withHeader) const;
  std::u16string GetColumnTitle(int column) const;
  void SetColumnTitle(int column, std::u16string_view title);

  int InsertItem(int index, std::u16string_view text);  // -1 appends; answers the index
  bool SetItemText(int item, int column, std::u16string_view text);
  std::u16string GetItemText(int item, int column) const;
  bool SetItemData(int item, int64_t data);
  int64_t GetItemData(int item) const;
  bool DeleteItem(int item);
  void DeleteAllItems();
  int GetItemCount() const;

  void SetSingleSelection(bool single);
  bool IsSingleSelection() const;
  bool SetItemSelected(int item, bool select);  // no notification
  bool IsItemSelected(int item) const;
  std::vector<int> GetSelectedItems() const;
  int GetSelectedCount() const;
  void EnsureVisible(int item);

  // Sort marks: the format bits of a header item.
  void SetHeaderFormat(int column, uint32_t format);
  uint32_t GetHeaderFormat(int column) const;
  void SetSelectedColumn(int column);
  int GetSelectedColumn() const;
  // Reorders the rows by compare(data1, data2, param) < 0 (stable).
  void SortItems(const std::function<int(int64_t, int64_t, int64_t)>& compare, int64_t param);

  // The column of the last column click.
  int GetLastClickedColumn() const { return lastColumn_; }
  // As the user: clicks the header of a column, clicks or double-clicks a row.
  void ClickColumn(int column);
  void ClickItem(int item, bool doubleClick = false);

 private:
  int lastColumn_ = -1;
  friend struct ListViewAccess;
};

}  // namespace plat
