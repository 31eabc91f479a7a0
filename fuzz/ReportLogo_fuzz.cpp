// The report header's logo picture: the input is the picture file the
// report style names, read as the header reads it and drawn as a report
// window draws it (stretched into the logo's rectangle). A bitmap is taken
// only when its headers, colour table and pixels lie within the file.
#include <string>

#include "core/Log.h"
#include "core/Str.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/DrawTargets.h"
#include "reports/framework/ReportImageData.h"

ZAD_FUZZ_TARGET(report_logo) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = zadfuzz::PutScratchFile("logo.bmp", data, size);
  SBitmapLayout layout;
  const bool whole = CheckBitmapFile(bytes, &layout);
  if (whole) {
    ZAD_FUZZ_CHECK(layout.infoOffset + layout.infoSize <= size);
    ZAD_FUZZ_CHECK(layout.bitsOffset + layout.bitsSize <= size);
  }
  CLogQuietScope quiet;
  {
    CReportImageData logo;
    const CStr stored(plat::StoredPath(path).c_str());
    logo.LoadFile(stored);
    if (logo.IsBitmap()) {
      const uint8_t* info = logo.GetBitmapInfo();
      const uint8_t* bits = logo.GetBits();
      if (info && bits) {
        ZAD_FUZZ_CHECK(logo.GetBitmapInfoSize() <= size && logo.GetBitsSize() <= size);
        plat::EnsureGuiApplication();
        plat::ImageBuffer page(120, 40);
        std::unique_ptr<plat::DrawContext> dc = page.Begin();
        if (dc) dc->StretchDib(plat::Rect{10, 5, 110, 35}, info, logo.GetBitmapInfoSize(), bits, logo.GetBitsSize());
      }
    }
  }
  plat::RemoveFile(path);
  return 0;
}
