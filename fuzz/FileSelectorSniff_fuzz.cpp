// The file selector's look at a file whose name was typed: the input is that
// file. Its first bytes are read, and its status attribute comes from the
// file manager's attribute cache, which opens the file as a record file
// the first time; asked again, the cache gives the same answer, and the
// status is turned into the list's status value.
#include <algorithm>
#include <string>
#include <vector>

#include "core/FileSpec.h"
#include "core/Log.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/ui/FileSelectorList.h"
#include "fuzz/FuzzTarget.h"
#include "platform/File.h"
#include "platform/FileSystem.h"

ZAD_FUZZ_TARGET(file_selector_sniff) {
  if (!CFileManager::Get()) CFileManager::Create(CStr(u"Zadoravo"));
  const std::string folder = zadfuzz::ScratchDir() + "/typed";
  plat::MakeDirs(folder);
  const std::string path = folder + "/typed.SMP";
  plat::WriteFileAtomic(path, std::string(reinterpret_cast<const char*>(data), size));
  CLogQuietScope quiet;
  char head[64];
  plat::File peek;
  ZAD_FUZZ_CHECK(peek.Open(path, plat::File::ReadOnly) == 0);
  ZAD_FUZZ_CHECK(peek.ReadAt(0, head, sizeof head) == static_cast<int64_t>(std::min<size_t>(size, sizeof head)));
  peek.Close();
  const CFileSpec typed = CFileSpec::FromNative(path);
  CFileManager* fm = CFileManager::Get();
  const CStr status = fm->GetCachedAttribute(typed, FATTR_STATUS);
  ZAD_FUZZ_CHECK(fm->GetCachedAttribute(typed, FATTR_STATUS) == status);
  (void)WideStatusOf(status, fm->GetCachedAttribute(typed, FATTR_APP_NAME));
  std::vector<SFileKind> rows;
  fm->GetCachedAttributes(typed, rows);
  plat::RemoveFile(path);
  return 0;
}
