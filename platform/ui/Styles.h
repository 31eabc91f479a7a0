// Style bits of windows, dialogs and controls, with the values of the classic
// layout rules so that dialog templates and code agree. resources/platform.rh
// defines the same names for the resource scripts (a test compares them).
#pragma once
#include <cstdint>

namespace plat {

// Window styles.
constexpr uint32_t WS_OVERLAPPED = 0x0;
constexpr uint32_t WS_POPUP = 0x80000000;
constexpr uint32_t WS_CHILD = 0x40000000;
constexpr uint32_t WS_MINIMIZE = 0x20000000;
constexpr uint32_t WS_VISIBLE = 0x10000000;
constexpr uint32_t WS_DISABLED = 0x8000000;
constexpr uint32_t WS_CLIPSIBLINGS = 0x4000000;
constexpr uint32_t WS_CLIPCHILDREN = 0x2000000;
constexpr uint32_t WS_MAXIMIZE = 0x1000000;
constexpr uint32_t WS_CAPTION = 0xC00000;
constexpr uint32_t WS_BORDER = 0x800000;
constexpr uint32_t WS_DLGFRAME = 0x400000;
constexpr uint32_t WS_VSCROLL = 0x200000;
constexpr uint32_t WS_HSCROLL = 0x100000;
constexpr uint32_t WS_SYSMENU = 0x80000;
constexpr uint32_t WS_THICKFRAME = 0x40000;
constexpr uint32_t WS_GROUP = 0x20000;
constexpr uint32_t WS_TABSTOP = 0x10000;
constexpr uint32_t WS_MINIMIZEBOX = 0x20000;
constexpr uint32_t WS_MAXIMIZEBOX = 0x10000;
constexpr uint32_t WS_OVERLAPPEDWINDOW = 0xCF0000;
constexpr uint32_t WS_POPUPWINDOW = 0x80880000;
constexpr uint32_t WS_EX_CLIENTEDGE = 0x200;
constexpr uint32_t WS_EX_STATICEDGE = 0x20000;
constexpr uint32_t WS_EX_TRANSPARENT = 0x20;
constexpr uint32_t WS_EX_TOOLWINDOW = 0x80;
constexpr uint32_t WS_EX_CONTROLPARENT = 0x10000;
constexpr uint32_t WS_EX_NOPARENTNOTIFY = 0x4;
constexpr uint32_t WS_EX_APPWINDOW = 0x40000;

// Dialog styles.
constexpr uint32_t DS_ABSALIGN = 0x1;
constexpr uint32_t DS_SYSMODAL = 0x2;
constexpr uint32_t DS_3DLOOK = 0x4;
constexpr uint32_t DS_FIXEDSYS = 0x8;
constexpr uint32_t DS_LOCALEDIT = 0x20;
constexpr uint32_t DS_SETFONT = 0x40;
constexpr uint32_t DS_MODALFRAME = 0x80;
constexpr uint32_t DS_NOIDLEMSG = 0x100;
constexpr uint32_t DS_SETFOREGROUND = 0x200;
constexpr uint32_t DS_CONTROL = 0x400;
constexpr uint32_t DS_CENTER = 0x800;
constexpr uint32_t DS_CENTERMOUSE = 0x1000;
constexpr uint32_t DS_CONTEXTHELP = 0x2000;
constexpr uint32_t DS_SHELLFONT = 0x48;

// Edit styles.
constexpr uint32_t ES_LEFT = 0x0;
constexpr uint32_t ES_CENTER = 0x1;
constexpr uint32_t ES_RIGHT = 0x2;
constexpr uint32_t ES_MULTILINE = 0x4;
constexpr uint32_t ES_UPPERCASE = 0x8;
constexpr uint32_t ES_LOWERCASE = 0x10;
constexpr uint32_t ES_PASSWORD = 0x20;
constexpr uint32_t ES_AUTOVSCROLL = 0x40;
constexpr uint32_t ES_AUTOHSCROLL = 0x80;
constexpr uint32_t ES_NOHIDESEL = 0x100;
constexpr uint32_t ES_OEMCONVERT = 0x400;
constexpr uint32_t ES_READONLY = 0x800;
constexpr uint32_t ES_WANTRETURN = 0x1000;
constexpr uint32_t ES_NUMBER = 0x2000;

// Button styles.
constexpr uint32_t BS_PUSHBUTTON = 0x0;
constexpr uint32_t BS_DEFPUSHBUTTON = 0x1;
constexpr uint32_t BS_CHECKBOX = 0x2;
constexpr uint32_t BS_AUTOCHECKBOX = 0x3;
constexpr uint32_t BS_RADIOBUTTON = 0x4;
constexpr uint32_t BS_3STATE = 0x5;
constexpr uint32_t BS_AUTO3STATE = 0x6;
constexpr uint32_t BS_GROUPBOX = 0x7;
constexpr uint32_t BS_USERBUTTON = 0x8;
constexpr uint32_t BS_AUTORADIOBUTTON = 0x9;
constexpr uint32_t BS_PUSHBOX = 0xA;
constexpr uint32_t BS_OWNERDRAW = 0xB;
constexpr uint32_t BS_TYPEMASK = 0xF;
constexpr uint32_t BS_LEFTTEXT = 0x20;
constexpr uint32_t BS_TEXT = 0x0;
constexpr uint32_t BS_ICON = 0x40;
constexpr uint32_t BS_BITMAP = 0x80;
constexpr uint32_t BS_LEFT = 0x100;
constexpr uint32_t BS_RIGHT = 0x200;
constexpr uint32_t BS_CENTER = 0x300;
constexpr uint32_t BS_TOP = 0x400;
constexpr uint32_t BS_BOTTOM = 0x800;
constexpr uint32_t BS_VCENTER = 0xC00;
constexpr uint32_t BS_PUSHLIKE = 0x1000;
constexpr uint32_t BS_MULTILINE = 0x2000;
constexpr uint32_t BS_NOTIFY = 0x4000;
constexpr uint32_t BS_FLAT = 0x8000;

// Static styles.
constexpr uint32_t SS_LEFT = 0x0;
constexpr uint32_t SS_CENTER = 0x1;
constexpr uint32_t SS_RIGHT = 0x2;
constexpr uint32_t SS_ICON = 0x3;
constexpr uint32_t SS_BLACKRECT = 0x4;
constexpr uint32_t SS_GRAYRECT = 0x5;
constexpr uint32_t SS_WHITERECT = 0x6;
constexpr uint32_t SS_BLACKFRAME = 0x7;
constexpr uint32_t SS_GRAYFRAME = 0x8;
constexpr uint32_t SS_WHITEFRAME = 0x9;
constexpr uint32_t SS_SIMPLE = 0xB;
constexpr uint32_t SS_LEFTNOWORDWRAP = 0xC;
constexpr uint32_t SS_OWNERDRAW = 0xD;
constexpr uint32_t SS_BITMAP = 0xE;
constexpr uint32_t SS_ETCHEDHORZ = 0x10;
constexpr uint32_t SS_ETCHEDVERT = 0x11;
constexpr uint32_t SS_ETCHEDFRAME = 0x12;
constexpr uint32_t SS_TYPEMASK = 0x1F;
constexpr uint32_t SS_NOPREFIX = 0x80;
constexpr uint32_t SS_NOTIFY = 0x100;
constexpr uint32_t SS_CENTERIMAGE = 0x200;
constexpr uint32_t SS_SUNKEN = 0x1000;
constexpr uint32_t SS_ENDELLIPSIS = 0x4000;
constexpr uint32_t SS_PATHELLIPSIS = 0x8000;

// Combo box styles.
constexpr uint32_t CBS_SIMPLE = 0x1;
constexpr uint32_t CBS_DROPDOWN = 0x2;
constexpr uint32_t CBS_DROPDOWNLIST = 0x3;
constexpr uint32_t CBS_OWNERDRAWFIXED = 0x10;
constexpr uint32_t CBS_AUTOHSCROLL = 0x40;
constexpr uint32_t CBS_SORT = 0x100;
constexpr uint32_t CBS_HASSTRINGS = 0x200;
constexpr uint32_t CBS_NOINTEGRALHEIGHT = 0x400;
constexpr uint32_t CBS_UPPERCASE = 0x2000;
constexpr uint32_t CBS_LOWERCASE = 0x4000;

// List box styles.
constexpr uint32_t LBS_NOTIFY = 0x1;
constexpr uint32_t LBS_SORT = 0x2;
constexpr uint32_t LBS_NOREDRAW = 0x4;
constexpr uint32_t LBS_MULTIPLESEL = 0x8;
constexpr uint32_t LBS_OWNERDRAWFIXED = 0x10;
constexpr uint32_t LBS_HASSTRINGS = 0x40;
constexpr uint32_t LBS_USETABSTOPS = 0x80;
constexpr uint32_t LBS_NOINTEGRALHEIGHT = 0x100;
constexpr uint32_t LBS_WANTKEYBOARDINPUT = 0x400;
constexpr uint32_t LBS_EXTENDEDSEL = 0x800;
constexpr uint32_t LBS_DISABLENOSCROLL = 0x1000;
constexpr uint32_t LBS_NOSEL = 0x4000;

}  // namespace plat
