// Combo boxes (a list, or an edit with a list) and list boxes (single or
// multiple selection), each item with a 64-bit item data value. Indexes are
// 0-based; -1 means none (the classic CB_ERR / LB_ERR).
//
// A list box with LBS_USETABSTOPS shows the tab characters of its items
// aligned at its tab stops. Its horizontal extent is the width the program
// says its items need: once set, the list scrolls horizontally exactly when
// the extent exceeds its client width; a list whose program never set one
// keeps the toolkit's range (its widest item).
#pragma once
#include <vector>

#include "platform/ui/Window.h"

namespace plat {

class ComboBox : public Window {
 public:
  // style: CBS_DROPDOWNLIST, CBS_DROPDOWN or CBS_SIMPLE with other bits.
  bool Create(Window& parent, int id, const Rect& pixels, uint32_t style);
  int AddString(std::u16string_view text);
  int InsertString(int index, std::u16string_view text);  // -1 appends
  int DeleteString(int index);  // the remaining count, or -1
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);     // -1 clears; answers the index or -1
  std::u16string GetLBText(int index) const;
  bool SetItemData(int index, int64_t data);
  int64_t GetItemData(int index) const;  // 0 for a bad index
  int FindStringExact(int startAfter, std::u16string_view text) const;  // no case
  int SelectString(int startAfter, std::u16string_view prefix);
  bool IsEditable() const;
  void ShowDropDown(bool show);
  bool GetDroppedState() const;
  void SetLimitText(int maxChars);
  // The grey hint shown while no entry is chosen (and, in an editable
  // combo, while its edit is empty); empty text removes it. Nothing without
  // a window.
  void SetCueBanner(std::u16string_view text);
  std::u16string GetCueBanner() const;
};

class ListBox : public Window {
 public:
  bool Create(Window& parent, int id, const Rect& pixels, uint32_t style);
  int AddString(std::u16string_view text);
  int InsertString(int index, std::u16string_view text);
  int DeleteString(int index);
  void ResetContent();
  int GetCount() const;
  std::u16string GetText(int index) const;
  bool SetItemData(int index, int64_t data);
  int64_t GetItemData(int index) const;
  int FindStringExact(int startAfter, std::u16string_view text) const;
  bool IsMultiSelect() const;
  // Single selection.
  int GetCurSel() const;
  int SetCurSel(int index);
  // Multiple selection.
  bool GetSel(int index) const;
  bool SetSel(int index, bool select);  // index -1: every item
  int GetSelCount() const;
  std::vector<int> GetSelItems() const;
  int GetTopIndex() const;
  void SetTopIndex(int index);

  // Tab stops in dialog units (of the dialog or form the list sits in, else
  // of the list's own font), ascending. None: one stop every 32 units; one:
  // a stop every that many units; several: those, then every 32 units. A tab
  // moves to the first stop right of the text before it. False, and nothing
  // changes, for a list without LBS_USETABSTOPS.
  bool SetTabStops(const std::vector<int>& dialogUnits);
  bool SetTabStops() { return SetTabStops(std::vector<int>{}); }
  // Width of the scrollable item area in pixels.
  void SetHorizontalExtent(int pixels);
  int GetHorizontalExtent() const;  // 0 until set
  // Rows wider than the list show their end, the start elided, and the list
  // never scrolls sideways (the extent stays 0 whatever is asked): a list
  // of paths keeps each file's name in view.
  void ShowRowEnds();
  // Widths in the list's font: the plain text, and the text with its tabs
  // expanded at this list's tab stops.
  int GetTextExtent(std::u16string_view text) const { return MeasureText(text); }
  int GetTabbedTextExtent(std::u16string_view text) const;
  // One item's height in pixels (1 to 255, as LB_SETITEMHEIGHT takes it);
  // false for a bad index or height. Its laid-out height; 0 for a bad index.
  bool SetItemHeight(int index, int pixels);
  int GetItemHeight(int index) const;
  // The height of the text in the list's font.
  int GetTextHeight(std::u16string_view text) const;
};

}  // namespace plat
