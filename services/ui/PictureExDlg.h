// CPictureExDlg: the splash dialog of the start-up. It hosts the animated
// picture control on control 100, takes the picture's size, and closes when
// the animation has run its course or at the first click. A picture or
// sound file that is missing, or a picture that cannot be read, closes it at
// once, so the start-up always goes on.
#pragma once
#include <memory>

#include "core/FileSpec.h"
#include "forms/QdFormDialog.h"
#include "services/ui/PictureEx.h"

enum : int { IDD_SPLASH = 1002, IDC_SPLASH_PICTURE = 100 };

class CPictureExDlg : public CQdFormDialog, public CPictureEx::CNotify {
 public:
  // path: the program's folder (or any path there); the picture is
  // splash.gif and the sound splash.wav beside it.
  CPictureExDlg(plat::Window* parent, const CFileSpec& path);
  ~CPictureExDlg() override;

  // Posts the dialog's close; callable from the animation thread.
  void OnPictureNotify() override;
  CPictureEx& GetPicture() { return picture_; }

 protected:
  bool OnInitDialog() override;
  void OnDestroying() override;

 private:
  CPictureEx picture_;
  std::shared_ptr<CPictureExDlg*> alive_;
};

// Shows the splash dialog modally when the option "ShowSplash" is 1.
// Answers whether it was shown.
bool ShowSplashIfWanted(int showSplashOption, const CFileSpec& programFolder);
