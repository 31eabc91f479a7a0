// A control found by its id, whatever object stands for it (a field that
// attached to it, or the plain handle of a template's control), acted on as a
// person acts on it: the same notifications follow as from the mouse and the
// keyboard. For the program's scripted mode, which stands in for the person.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class Window;

// Label: a static text (a field's caption in a form).
enum class ControlKind { Other, PushButton, CheckBox, RadioButton, Edit, ComboBox, ListBox, Tabs, Label };
ControlKind GetControlKind(const Window& control);

// The control with the id below root that is shown (a hidden page's control
// of the same id is passed over), else the first one of that id; null for none.
Window* FindShownControl(const Window& root, int id);

// The entries of a list or combo box or the tabs of a tab control, in order
// (empty for other controls).
std::vector<std::u16string> GetControlEntries(const Window& control);
// The column headings of a list of rows, in order (empty for other controls).
std::vector<std::u16string> GetControlColumnTitles(const Window& control);
// Every cell of the shown list of rows with the id below root, row by row
// (another kind of control of the same id is passed over), and its column
// headings into titles when given; empty for none.
std::vector<std::vector<std::u16string>> GetListRows(const Window& root, int id,
                                                     std::vector<std::u16string>* titles = nullptr);
// The text shown while the mouse rests on the control, as it was set (empty
// for none).
std::u16string GetControlToolTip(const Window& control);
// The selected entry of a combo or single-selection list, or -1.
int GetControlSelection(const Window& control);
// A check box's or radio button's mark (0 off, 1 on, 2 indeterminate); with
// an entry, that entry's mark in a check list (-1 when it has none).
int GetControlCheck(const Window& control, int entry = -1);

// Where the control is on the screen (left, top, right, bottom in screen
// pixels), for a person's mouse outside the program; false when it is hidden.
bool GetControlScreenRect(const Window& control, int& left, int& top, int& right, int& bottom);
// The width in pixels the control needs to show its caption whole (a check
// box or radio button: its mark and its text), as its style lays it out.
int GetControlNeededWidth(const Window& control);
// Whether a person's click at the middle of the control reaches it (no
// other window of the program lies over that spot).
bool IsControlUncovered(const Window& control);

// A push button, check box or radio button clicked. False when the control
// is no button or is greyed or hidden.
bool ClickControl(Window& control);
// A check box or radio button clicked when its mark is not yet `on`.
bool SetControlCheckAsUser(Window& control, bool on);
// The mark of a check list's entry toggled when it is not yet `on`.
bool SetEntryCheckAsUser(Window& control, int entry, bool on);
// A combo's entry picked from its list, a list's entry or a tab clicked.
bool ChooseEntryAsUser(Window& control, int entry);
// The control takes the focus, its text is replaced as by typing, and the
// focus leaves it (where fields take what was typed); with leave false the
// focus stays in it, as when the person goes to the menu next.
bool TypeAsUser(Window& control, std::u16string_view text, bool leave = true);
// The control takes the keyboard focus as when the person clicks into it:
// its window becomes the active one first. False for a hidden or greyed one.
bool FocusAsUser(Window& control);

}  // namespace plat
