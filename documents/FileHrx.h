// CFileHrx: a hub participant that is stored as one record (subset) of a
// record file. It knows its subset type id, the record it is nested in (if
// any), the record file of a root record and the key it registered under.
// The directory, the attribute record and every CCoordSubset derive from it.
#pragma once
#include <cstdint>

#include "core/DataContainer.h"
#include "documents/HrxHub.h"

class CCoordSubset;
class CSubsetFile;

class CFileHrx : public CBaseHrx, public CDataContainer {
 public:
  CFileHrx() = default;
  CFileHrx(const CFileHrx& o) : CBaseHrx(o), CDataContainer(o) {}  // a copy holds no file
  CFileHrx& operator=(const CFileHrx& o) {
    CDataContainer::operator=(o);
    return *this;
  }
  ~CFileHrx() override = default;

  // The subset type id under which the record is stored.
  virtual EFMDataID GetTypeId() const = 0;

  bool IsValid() const { return valid_ != 0; }
  void SetValid(bool v) { valid_ = v ? 1 : 0; }
  // Writes the record into the file; the result becomes the valid flag.
  bool SaveTo(CSubsetFile& file);

  // Attribute 0 of the root's record file, or attribute 8 when 0 is empty.
  CStr GetDisplayName() const;

  CCoordSubset* GetParent() const { return parent_; }
  const CHrxKey& GetOwnKey() const { return ownKey_; }

 protected:
  uint16_t valid_ = 0;
  CCoordSubset* parent_ = nullptr;
  CSubsetFile* file_ = nullptr;
  CHrxKey ownKey_;
};
