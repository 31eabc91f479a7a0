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
// Draws the items as numbered program lines: a leading number ("1.01" or
// " 1.01", then two blanks) right-aligned in a column as wide as "00.00",
// each further pair of blanks one indent, then the rest of the text. Items
// without a number start at the left. A selected item is filled with the
// highlight colour, or with errorFill when that is its own colour, and its
// text is white; others draw their colour on the window colour.
bool SetNumberedListDrawing(ListBox& list, Color errorFill);
}  // namespace plat
