#include "services/ui/PictureExDlg.h"

#include "platform/ui/Application.h"
#include "platform/ui/Picture.h"
#include "platform/ui/WindowPlacement.h"

CPictureExDlg::CPictureExDlg(plat::Window* parent, const CFileSpec& path)
    : CQdFormDialog(parent, IDD_SPLASH), picture_(path), alive_(std::make_shared<CPictureExDlg*>(this)) {}

CPictureExDlg::~CPictureExDlg() {
  // The animation thread may be about to post a close: it finds nobody.
  picture_.ReleasePicture();
  alive_.reset();
}

void CPictureExDlg::OnPictureNotify() {
  plat::PostToUiThread([weak = std::weak_ptr<CPictureExDlg*>(alive_)] {
    std::shared_ptr<CPictureExDlg*> alive = weak.lock();
    if (!alive) return;
    CPictureExDlg* dlg = *alive;
    if (dlg->Exists()) dlg->OnCancel();
  });
}

bool CPictureExDlg::OnInitDialog() {
  if (!picture_.GetPictureFile().FileExists() || !picture_.GetSoundFile().FileExists()) {
    OnPictureNotify();
    return false;
  }
  bool r = CQdFormDialog::OnInitDialog();
  picture_.SubclassDlgItem(IDC_SPLASH_PICTURE, *this);
  plat::WatchLeftButtonDown(*this, [this] { picture_.NotifyTargets(); });
  if (picture_.LoadPictureFile(picture_.GetPictureFile())) {
    picture_.AddNotifyTarget(this);
    picture_.StartShow();
    plat::Size s = picture_.GetPictureSize();
    plat::SetWindowSize(*this, s);
  } else {
    // A picture that cannot be read would leave a blank box that no click
    // closes, holding up the start-up: close it as if the file were missing.
    OnPictureNotify();
  }
  return r;
}

void CPictureExDlg::OnDestroying() { picture_.HaltAnimation(); }

bool ShowSplashIfWanted(int showSplashOption, const CFileSpec& programFolder) {
  if (showSplashOption != 1) return false;
  CPictureExDlg dlg(nullptr, programFolder);  // over the desktop
  dlg.RunModal();
  return true;
}
