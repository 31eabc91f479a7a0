// The process-wide dialog fonts: the dialog font (8 points of the dialog
// face) that buttons made at run time, lists, views and the tab panel draw
// with, and fonts scaled to a DPI, each cached with its text metrics. Made
// on first use on the UI thread; the main frame releases them at exit.
#pragma once
#include "platform/ui/Font.h"

const plat::Font& GetDialogFont();
const plat::TextMetrics& GetDialogTextMetrics();
// Vertical pixels per inch of the main window's screen; 96 without one.
int GetScreenDpi();
int GetDesignDpi();  // 96
const plat::Font& GetDpiFont(int dpi);
const plat::TextMetrics& GetDpiTextMetrics(int dpi);
const plat::Font& GetScreenDpiFont();
void ReleaseDialogFonts();
