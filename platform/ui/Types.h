// Small value types of the window layer: colours in the classic 0x00BBGGRR
// order, rectangles and sizes in pixels, the dialog result codes and the
// notification codes that controls send to their parent and to themselves.
#pragma once
#include <cstdint>

namespace plat {

// 0x00BBGGRR, so that the values the forms use read as they always have
// (red is 0x0000FF).
using Color = uint32_t;
constexpr Color Rgb(int r, int g, int b) {
  return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

enum class SysColor { ButtonFace, Window, WindowText, GrayText, Highlight };
Color GetSysColor(SysColor which);

struct Point {
  int x = 0, y = 0;
};
struct Size {
  int cx = 0, cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Dialog results.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };
// The id of controls nobody addresses.
constexpr int IDC_STATIC = -1;

// Notification codes, as a control reports them to itself (reflected) and to
// the dialog that holds it.
enum NotifyCode : int {
  BN_CLICKED = 0,
  BN_DOUBLECLICKED = 5,
  EN_SETFOCUS = 0x100,
  EN_KILLFOCUS = 0x200,
  EN_CHANGE = 0x300,
  CBN_SELCHANGE = 1,
  CBN_DBLCLK = 2,
  CBN_EDITCHANGE = 5,
  CBN_DROPDOWN = 7,
  CBN_CLOSEUP = 8,
  LBN_SELCHANGE = 1,
  LBN_DBLCLK = 2,
};

// Check states of buttons.
enum : int { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2 };

// Virtual key codes that handlers see in key notifications.
enum : int {
  VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
  VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_DELETE = 0x2E,
  VK_F1 = 0x70
};

}  // namespace plat
