// CAboutDlg: the About box (template 999) with the program's version texts
// from its version data, and the main window's icon.
#pragma once
#include "platform/ui/Dialog.h"

class CAboutDlg : public plat::Dialog {
 public:
  explicit CAboutDlg(plat::Window* parent);
  enum : int { IDD = 999, IDC_COMPANY = 101, IDC_PRODUCT = 102, IDC_VERSION = 103, IDC_COPYRIGHT = 104,
               IDC_TRADEMARKS = 105, IDC_ICON = 106 };
  enum : unsigned { IDS_ABOUT_TITLE = 2565 };
  // The build identifier shown after the version.
  static const char* BuildId();

 protected:
  bool OnInitDialog() override;
};
