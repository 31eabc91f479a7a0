// Pictures of the splash control: a still picture, or a GIF whose blocks are
// walked and whose frames are decoded one by one.
#include "fuzz/FuzzTarget.h"
#include "services/ui/PictureEx.h"

ZAD_FUZZ_TARGET(gif) {
  static CPictureEx* picture = new CPictureEx(CFileSpec(CStr(u"C:\\zadoravo\\splash.gif")));
  picture->LoadPictureData(data, size);
  (void)picture->GetPictureSize();
  picture->ReleasePicture();
  return 0;
}
