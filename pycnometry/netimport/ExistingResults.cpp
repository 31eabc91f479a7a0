#include "pycnometry/netimport/ExistingResults.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"

namespace NRestImport {

bool ParseStartTime(const CStr& text, int32_t& value) {
  const std::string s = text.ToUtf8();
  const char* begin = s.c_str();
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(begin, &end, 10);
  if (end == begin || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

ExistingResults ScanExistingResults(const CStr& folder) {
  ExistingResults out;
  CFileManager* fm = CFileManager::Get();
  if (!fm || folder.IsEmpty()) return out;
  CFileSpec where;
  where.SetFolder(folder);
  std::vector<SFileListEntry> rows;
  // Every file that carries an instrument model: those an import wrote.
  if (fm->ListFiles(where, rows, {SFileKind(kAttrModel, CStr())}, {}) != 0) return out;
  const CFileSpec pattern(CStr(u"*.SMP"));
  for (const SFileListEntry& row : rows) {
    CFileSpec file;
    file.SetFolder(folder);
    file.SetFileName(row.fileName);
    if (!file.SameExtension(pattern)) continue;
    const CStr model = fm->GetCachedAttribute(file, kAttrModel);
    const CStr serial = fm->GetCachedAttribute(file, kAttrSerial);
    const CStr start = fm->GetCachedAttribute(file, FATTR_START_TIME);
    if (model.IsEmpty() || serial.IsEmpty() || start.IsEmpty()) continue;
    int32_t seconds = 0;
    if (!ParseStartTime(start, seconds) || seconds < 1) continue;
    out[model][serial].insert(static_cast<uint32_t>(seconds));
  }
  return out;
}

}  // namespace NRestImport
