#include "particle/ui/RecordLoad.h"

#include "core/DataContainer.h"
#include "core/Log.h"
#include "documents/CoordSubset.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"

namespace NPartlib {

bool LoadRecordOrKeep(CCoordSubset& record, const CFileSpec& file, std::initializer_list<CDataContainer*> keep) {
  CDataContainerSnapshot image;
  image.Add(record);
  for (CDataContainer* c : keep)
    if (c) image.Add(*c);
  bool loaded = false;
  {
    // One message for the user, not one per record that failed.
    CLogQuietScope quiet;
    loaded = !file.IsEmpty() && record.Load(file, HRX_READER) != 0;
  }
  if (loaded) return true;
  int32_t code = record.GetFileError();
  if (CFileManager* fm = CFileManager::Get(); code == 0 && fm) code = fm->GetPendingError();
  image.Restore();
  LogSystemError(code ? code : SUBSET_ERR_NO_BLOCK, file.GetDisplayPath(), 2);
  return false;
}

}  // namespace NPartlib
