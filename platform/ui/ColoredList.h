// Owner-drawn coloured list items: each item of a plat::ListBox may have a
// text colour of its own; a selected item is drawn in the highlight colours.
#pragma once
#include "platform/ui/Types.h"

namespace plat {
class ListBox;
bool SetListItemColor(ListBox& list, int index, Color color);
// The colour an item is drawn with when not selected (black without one).
Color GetListItemColor(const ListBox& list, int index);
// Moves an item (text, data, colour, selection) to another position.
bool MoveListItem(ListBox& list, int from, int to);
// Pixel heights of one item (LB_GETITEMHEIGHT) and of the area the items
// show in (the list's client area, without its frame); 0 when there is none.
int GetListItemHeight(const ListBox& list, int index);
int GetListClientHeight(const ListBox& list);
}  // namespace plat
