// Message boxes with the classic button sets and icons. The answer is the
// id of the button chosen (IDOK, IDCANCEL, IDYES, IDNO ...). Tests answer
// them from a script (platform/ui/testing/UiHarness.h).
#pragma once
#include <string>
#include <string_view>

namespace plat {

class Window;

enum : unsigned {
  MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5, MB_TYPEMASK = 0xF,
  MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40,
  MB_ICONMASK = 0xF0,
  MB_DEFBUTTON1 = 0x000, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200, MB_DEFMASK = 0xF00,
  MB_TOPMOST = 0x40000,  // the box stays above every other window
};

struct MessageBoxInfo {
  std::u16string text;
  std::u16string caption;
  unsigned type = MB_OK;
};

int MessageBox(Window* parent, std::u16string_view text, std::u16string_view caption, unsigned type = MB_OK);

// Shows the top-level window of w normally again when it is minimised, so
// that what is put over it can be seen.
void RestoreIfMinimized(Window* w);

}  // namespace plat
