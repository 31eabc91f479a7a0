// Check lists and user actions on list and combo boxes: a plat::ListBox can
// show a check box in front of each item (the classic check-list box); a
// change of a check mark by the user reports CLBN_CHKCHANGE to the control
// and its parent. The Simulate* functions act as a person would (tests,
// automation): they report the same notifications as the mouse does.
#pragma once
#include <string_view>

namespace plat {

class ListBox;
class ComboBox;

// Notification of a check list: the user toggled a check mark.
enum : int { CLBN_CHKCHANGE = 40 };

// Gives every item (present and future) a check box.
bool EnableCheckList(ListBox& list);
bool IsCheckList(const ListBox& list);
// Program changes report nothing. -1 for a bad index.
bool SetListCheck(ListBox& list, int index, bool check);
int GetListCheck(const ListBox& list, int index);  // 0 unchecked, 1 checked, -1 none
// A disabled item is drawn greyed and its mark cannot be changed by the
// user (the program still can). False for a bad index.
bool EnableListItem(ListBox& list, int index, bool enable);
bool IsListItemEnabled(const ListBox& list, int index);
// The item that has the focus rectangle (LB_GETCARETINDEX), or -1.
int GetCaretIndex(const ListBox& list);

// As the user: clicks an item (it becomes the caret and the selection),
// double-clicks it, or toggles its check mark; picks an item of a combo list.
bool SimulateListClick(ListBox& list, int index);
bool SimulateListDoubleClick(ListBox& list, int index);
bool SimulateListCheckToggle(ListBox& list, int index);
bool SimulateComboSelect(ComboBox& combo, int index);

}  // namespace plat

namespace plat {
// The Ctrl key is held now (keyboard state of the desktop).
bool IsControlKeyDown();
}  // namespace plat
