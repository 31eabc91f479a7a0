#include "particle/ui/RecordLoad.h"

#include <map>
#include <vector>

#include "core/DataContainer.h"
#include "core/Log.h"
#include "documents/CoordSubset.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"

namespace NPartlib {

namespace {

// Reads the record (and what it reads with it) from the chosen file alone.
// A record the file does not hold, or holds damaged, is a failure here:
// the file layer would otherwise answer with the default sample's record,
// which is not what the user chose.
bool ReadChosenFile(CCoordSubset& record, const CFileSpec& file, const std::vector<uint16_t>& ids, int32_t& code) {
  CFileManager* fm = CFileManager::Get();
  if (!fm || file.IsEmpty()) return false;
  CSubsetFile* own = record.GetSubsetFile();
  CSubsetFile* other = fm->OpenSubsetFile(&record, file, HRX_READER, false, CSubsetFile::kReadOnly);
  if (!other) {
    code = fm->GetPendingError();
    return false;
  }
  const CStr a0 = own ? own->GetAttribute(FATTR_APP_NAME) : CStr();
  const CStr a8 = own ? own->GetAttribute(FATTR_SECOND_NAME) : CStr();
  const std::map<uint16_t, int32_t> before = other->GetUnreadableRecords();
  const CDirectory* dir = other->GetDirectory();
  bool ok = dir && !dir->FindEntry(record.GetTypeId()).IsEmpty();
  if (!ok) code = SUBSET_ERR_NO_BLOCK;
  if (ok) ok = record.ReadFromFile(other) != 0;
  for (uint16_t id : ids) {
    const auto it = other->GetUnreadableRecords().find(id);
    if (it == other->GetUnreadableRecords().end() || before.count(id)) continue;
    ok = false;
    if (code == 0) code = it->second;
  }
  if (own) {
    if (!a0.IsEmpty()) own->SetAttribute(FATTR_APP_NAME, a0);
    if (!a8.IsEmpty()) own->SetAttribute(FATTR_SECOND_NAME, a8);
  }
  fm->ReleaseSubsetFile(&record, other);
  return ok;
}

}  // namespace

bool LoadRecordOrKeep(CCoordSubset& record, const CFileSpec& file, std::initializer_list<CDataContainer*> keep) {
  CDataContainerSnapshot image;
  image.Add(record);
  std::vector<uint16_t> ids{static_cast<uint16_t>(record.GetTypeId())};
  for (CDataContainer* c : keep) {
    if (!c) continue;
    image.Add(*c);
    if (auto* part = dynamic_cast<CCoordSubset*>(c)) ids.push_back(static_cast<uint16_t>(part->GetTypeId()));
  }
  int32_t code = 0;
  bool loaded = false;
  {
    // One message for the user, not one per record that failed.
    CLogQuietScope quiet;
    loaded = ReadChosenFile(record, file, ids, code);
  }
  if (loaded) return true;
  if (code == 0) code = record.GetFileError();
  if (CFileManager* fm = CFileManager::Get(); code == 0 && fm) code = fm->GetPendingError();
  image.Restore();
  LogSystemError(code ? code : SUBSET_ERR_NO_BLOCK, file.GetDisplayPath(), 2);
  return false;
}

}  // namespace NPartlib
