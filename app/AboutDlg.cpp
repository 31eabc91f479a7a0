#include "app/AboutDlg.h"

#include "app/MainFrameBase.h"
#include "app/FileVersionInfo.h"
#include "core/FormatText.h"
#include "app/ProgramVersion.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"

#ifndef ZAD_BUILD_ID
#define ZAD_BUILD_ID "000000000"
#endif

CAboutDlg::CAboutDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const char* CAboutDlg::BuildId() { return ZAD_BUILD_ID; }

bool CAboutDlg::OnInitDialog() {
  CFileVersionInfo info;
  info.Create(ProgramVersionModule());
  auto read = [&info](const char16_t* name) {
    char16_t buffer[256] = {};
    info.GetValueByName(name, buffer, 256);
    return std::u16string(buffer);
  };
  auto set = [this](int id, const std::u16string& text) {
    if (plat::Window* w = GetDlgItem(id)) w->SetWindowText(text);
  };
  const std::u16string product = read(u"ProductName");
  SetWindowText(CStr(FormatFromStringId(IDS_ABOUT_TITLE) % CStr(product).ToWide()).Std());
  set(IDC_PRODUCT, product);
  set(IDC_COMPANY, read(u"CompanyName"));
  set(IDC_VERSION, read(u"ProductVersion") + u"  (" + CStr::FromUtf8(BuildId()).Std() + u")");
  set(IDC_COPYRIGHT, read(u"LegalCopyright"));
  set(IDC_TRADEMARKS, read(u"LegalTrademarks"));
  // The program's own icon, as the main window shows it; a main window
  // without one leaves the template's picture.
  plat::Window* main = plat::GetMainWindow();
  if (!main) main = GetOwner();
  const plat::Icon icon = main ? main->GetIcon(true) : plat::Icon();
  auto* picture = dynamic_cast<plat::Static*>(GetDlgItem(IDC_ICON));
  if (picture && !icon.IsNull()) picture->SetImage(icon);
  return plat::Dialog::OnInitDialog();
}

int CMainFrameBase::OnAbout(zEvent*) {
  CAboutDlg dlg(this);
  dlg.DoModal();
  return 1;
}
