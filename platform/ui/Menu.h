// plat::Menu: a menu bar with its popups, loaded from a MENU template of the
// resource module, and the accelerators of an ACCELERATORS table. Every
// command (menu item or accelerator) goes to one command handler with its
// id; the opening of the menu and of each popup is announced first, so that
// handlers can enable, check and grey items before they show.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Types.h"

namespace plat {

class Window;

enum class CommandSource { Menu = 0, Accelerator = 1 };

// A popup by position: the index of a popup of the bar, then one position per
// level of submenus below it ({3} is the fourth popup, {3, 5} the submenu at
// position 5 of that popup).
using PopupPath = std::vector<int>;

// What one position of a popup holds, for callers that check the layout.
struct MenuItemInfo {
  int id = 0;  // 0 for separators and submenus
  std::u16string text;
  bool isSeparator = false;
  bool isPopup = false;
  bool enabled = true;
  bool checked = false;
  std::vector<MenuItemInfo> children;  // the items of a submenu
};

class Menu {
 public:
  Menu();
  virtual ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  bool LoadMenu(int64_t resourceId);
  void DestroyMenu();
  bool Exists() const;
  int64_t GetResourceId() const;

  // Shows the menu as the menu bar of a top-level window (or detaches with null).
  bool AttachTo(Window* frame);
  Window* GetFrame() const;
  // Installs the accelerators of the table on the attached frame.
  bool LoadAccelerators(int64_t resourceId);

  // Update-UI by command id (all popups searched).
  bool HasItem(int id) const;
  bool EnableItem(int id, bool enable);
  bool IsItemEnabled(int id) const;
  bool CheckItem(int id, bool check);
  bool IsItemChecked(int id) const;
  bool SetItemText(int id, std::u16string_view text);
  std::u16string GetItemText(int id) const;
  // The popups of the bar.
  int GetPopupCount() const;
  std::u16string GetPopupText(int index) const;
  // Appends an item (id > 0), or a separator (id 0), to the popup at index.
  bool AppendItem(int popupIndex, int id, std::u16string_view text);
  // An empty popup of the bar before the position (0 to the popup count);
  // the popups after it move one place on.
  bool InsertBarPopup(int position, std::u16string_view title);
  // The index of the bar's popup that holds the command (in it or in one of
  // its submenus), or -1.
  int FindPopupOf(int id) const;
  bool RemoveItem(int id);

  // Editing by position, in the popups of the bar and their submenus. A
  // position runs from 0 to the item count (the count appends); every call
  // answers false, changing nothing, when the popup or position is not there.
  // Number of items of a popup (separators and submenus count), -1 when missing.
  int GetItemCount(const PopupPath& popup) const;
  // An item (id > 0) or a separator (id 0) before the position.
  bool InsertItem(const PopupPath& popup, int position, int id, std::u16string_view text);
  bool AppendItem(const PopupPath& popup, int id, std::u16string_view text);
  // An empty submenu before the position; its path is the popup's path with
  // the position added. Its items' commands and its opening go to the same
  // handlers as those of every other item.
  bool InsertPopup(const PopupPath& popup, int position, std::u16string_view title);
  // Removes the item at the position; a submenu goes with all its items.
  bool DeleteItemAt(const PopupPath& popup, int position);
  // Checks or clears the item at the position (not a separator or submenu).
  bool CheckItemAt(const PopupPath& popup, int position, bool check);
  // The items of a popup, submenus with their own.
  std::vector<MenuItemInfo> GetItems(const PopupPath& popup) const;

  // Where commands and openings go.
  void SetCommandHandler(std::function<void(int id, CommandSource source)> handler);
  // popupIndex -1: the menu as a whole opens; otherwise that popup opens.
  void SetOpenHandler(std::function<void(int popupIndex)> handler);

  // Runs a command as if the user chose it: false when the item is missing
  // or greyed.
  bool Choose(int id);
  // Announces an opening as the user's click on the bar would.
  void AnnounceOpening(int popupIndex);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
