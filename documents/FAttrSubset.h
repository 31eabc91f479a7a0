// CFAttrSubset: the attribute record of a record file (subset 100, format
// version 2), owned by the file. CFAttrSubsetData is its body: the group in
// its current form, or the wide layout of stored version 1.
// CFAttrFileReader reads a file's attributes from a stream the caller opened,
// without making a CSubsetFile.
#pragma once
#include <istream>

#include "documents/FAttrGroup.h"
#include "documents/FileHrx.h"

struct CFAttrSubsetData {
  CFAttrGroup group;
  void Clear() { group.Reset(); }
  bool ReadBody(std::istream& is, uint8_t storedVersion);
  bool WriteBody(std::ostream& os) { return group.Write(os); }
};

class CFAttrSubset : public CFileHrx {
 public:
  CFAttrSubset() { Reset(); }
  // Reads subset 100 of the file; a file without one takes the default file's.
  explicit CFAttrSubset(CSubsetFile* file);
  EFMDataID GetTypeId() const override { return 100; }
  void Reset() override {
    valid_ = 1;
    data_.Clear();
  }
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override { return data_.ReadBody(is, GetStoredVersion()); }
  bool Write(std::ostream& os) override { return data_.WriteBody(os); }

  CFAttrGroup& Group() { return data_.group; }
  const CFAttrGroup& Group() const { return data_.group; }

 private:
  CFAttrSubsetData data_;
};

class CFAttrFileReader {
 public:
  explicit CFAttrFileReader(std::istream& is);
  bool IsOk() const { return ok_ != 0; }
  const CFAttrGroup& Group() const { return group_; }

 private:
  uint8_t ok_ = 0;
  CFAttrGroup group_;
};
