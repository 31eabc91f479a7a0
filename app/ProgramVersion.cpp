#include "app/ProgramVersion.h"

#include <string>

#ifndef ZAD_VERSION_MAJOR
#define ZAD_VERSION_MAJOR 0
#define ZAD_VERSION_MINOR 0
#define ZAD_VERSION_PATCH 0
#endif

namespace {

std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

SVersionResource Build() {
  SVersionResource r;
  const uint32_t major = ZAD_VERSION_MAJOR, minor = ZAD_VERSION_MINOR, patch = ZAD_VERSION_PATCH;
  r.fixed.signature = kVersionSignature;
  r.fixed.strucVersion = 0x00010000;
  r.fixed.fileVersionMS = r.fixed.productVersionMS = (major << 16) | minor;
  r.fixed.fileVersionLS = r.fixed.productVersionLS = patch << 16;
  r.fixed.fileFlagsMask = 0x3F;
  r.fixed.fileOS = 0x00040004;  // the classic "32-bit Windows NT" code files carry
  r.fixed.fileType = 1;         // application
  r.translations = {0x04B00409u};  // US English, UTF-16
  std::u16string version = Ascii(std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch));
  r.stringTables.push_back({u"040904B0",
                            {{u"CompanyName", u"Quorvane"},
                             {u"FileDescription", u"zadoravo: powder and porous-material analyzer data"},
                             {u"FileVersion", version},
                             {u"InternalName", u"zadoravo"},
                             {u"LegalCopyright", u"Copyright \u00A9 Quorvane"},
                             {u"OriginalFilename", u"zadoravo"},
                             {u"ProductName", u"zadoravo"},
                             {u"ProductVersion", version}}});
  return r;
}

}  // namespace

VersionModule ProgramVersionModule() {
  static const SVersionResource resource = Build();
  return &resource;
}
