// plat::TabControl: a row of tabs, each with a text (line breaks allowed)
// and a 64-bit item data value. Tabs are owner-drawn: OnDrawItem picks the
// fill colour of each tab (default: button face, button shadow when
// selected) and the text is drawn centred with word breaks. With a fixed
// item size every tab has that size. Selecting a tab by the user calls
// OnSelChange; Tab and Shift+Tab reach OnTabKey when SetWantsTab is on.
#pragma once
#include "platform/ui/Window.h"

namespace plat {

class TabControl : public Window {
 public:
  bool Create(Window& parent, const Rect& pixels, int id, uint32_t style);
  int InsertItem(int index, std::u16string_view text);  // -1 appends
  bool DeleteItem(int index);
  void DeleteAllItems();
  int GetItemCount() const;
  std::u16string GetItemText(int index) const;
  bool SetItemText(int index, std::u16string_view text);
  bool SetItemData(int index, int64_t data);
  int64_t GetItemData(int index) const;
  int GetCurSel() const;
  int SetCurSel(int index);   // no notification; answers the previous one
  void SetItemSize(const Size& size);
  Size GetItemSize() const;
  Rect GetItemRect(int index) const;
  void SetWantsTab(bool on);
  // The fill colour a tab is drawn with now (what OnDrawItem chose).
  Color GetDrawnColor(int index) const;

 protected:
  virtual void OnSelChange(int index) {}
  virtual void OnTabKey(bool shift) {}
  virtual void OnDrawItem(int index, bool selected, Color& fill) {}

 public:
  struct Access;
};

}  // namespace plat
