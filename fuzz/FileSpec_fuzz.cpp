// Paths as the program reads them from files and settings: the parts, and
// the rule that a path set from its own full form stays the same.
#include <string>

#include "core/FileSpec.h"
#include "fuzz/FuzzTarget.h"

ZAD_FUZZ_TARGET(path) {
  const CStr text = CStr::FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
  CFileSpec once(text);
  CFileSpec twice(once.GetFullPath());
  ZAD_FUZZ_CHECK(twice.GetFullPath() == once.GetFullPath());
  ZAD_FUZZ_CHECK(twice.GetStem() == once.GetStem() && twice.GetExtension() == once.GetExtension());
  CFileSpec base(CStr(u"C:\\data\\lab\\x.smp"));
  CFileSpec rel(text);
  rel.ResolveAgainst(base);
  (void)rel.IsAbsolute();
  (void)rel.GetCompactPath(30);
  CFileSpec parts;
  parts.SetFolder(text);
  parts.SetExtension(text);
  parts.SetStem(text);
  parts.SetFileName(text);
  (void)parts.MatchesPattern(once);
  return 0;
}
