// Records and helpers shared by the document layer's tests.
#pragma once
#include <string>

#include "core/StreamUtil.h"
#include "documents/FileHrx.h"
#include "platform/FileSystem.h"

namespace doctest {

// A record of a chosen id whose stored form is the version byte, a 32-bit
// length and its bytes: 5 + data.size() bytes in all. A record set to fail
// breaks its writer halfway.
class CBlobRecord : public CFileHrx {
 public:
  explicit CBlobRecord(EFMDataID id, std::string data = {}) : data_(std::move(data)), id_(id) {}
  EFMDataID GetTypeId() const override { return id_; }
  void Reset() override { data_.clear(); }
  bool Read(std::istream& is) override {
    uint32_t n = 0;
    if (!zad::ReadLE(is, n)) return false;
    return zad::ReadBytesBounded(is, n, data_);
  }
  bool Write(std::ostream& os) override {
    zad::WriteLE<uint32_t>(os, static_cast<uint32_t>(data_.size()));
    if (failWrite) {
      os.write(data_.data(), static_cast<std::streamsize>(data_.size() / 2));
      os.setstate(std::ios::badbit);
      return false;
    }
    os.write(data_.data(), static_cast<std::streamsize>(data_.size()));
    return static_cast<bool>(os);
  }
  std::string data_;
  bool failWrite = false;

 private:
  EFMDataID id_;
};

// A record whose persistent form is exactly n bytes long.
inline std::string BlobOfSize(uint32_t total, char fill = 'x') { return std::string(total - 5, fill); }

inline std::string FileBytes(const std::string& path) {
  std::string s;
  plat::ReadFile(path, s);
  return s;
}

inline void PutFileBytes(const std::string& path, const std::string& bytes) { plat::WriteFileAtomic(path, bytes); }

}  // namespace doctest

#include "documents/CoordSubset.h"
#include "documents/SubsetFile.h"

namespace doctest {

// A record with a number and a text; a root writes its children and its
// file attributes after itself, like the families' root records.
class CTestRecord : public CCoordSubset {
 public:
  CTestRecord(const CFileSpec& path, EHrxState mode, EFMDataID id = 300, bool requireDatabase = false)
      : CCoordSubset(path, mode, requireDatabase), id_(id) {
    Reset();
    Register();
  }
  CTestRecord(CCoordSubset* parent, EFMDataID id) : CCoordSubset(parent), id_(id) {
    Reset();
    RegisterOrLeaveRead();
  }
  EFMDataID GetTypeId() const override { return id_; }
  void Reset() override {
    value = 0;
    text.Empty();
  }
  bool Read(std::istream& is) override {
    if (!zad::ReadLE(is, value)) return false;
    text.Read(is);
    return static_cast<bool>(is);
  }
  bool Write(std::ostream& os) override {
    if (failWrite) return false;
    zad::WriteLE(os, value);
    text.Write(os);
    return static_cast<bool>(os);
  }
  int WriteToFile(CSubsetFile* file) override {
    int r = CCoordSubset::WriteToFile(file);
    for (CCoordSubset* c : GetChildren()) r = r && c->WriteToFile(file);
    if (r && file && !GetParent()) WriteRootAttributes(*file, CStr(u"Sample"));
    return r;
  }
  int32_t value = 0;
  CStr text;
  bool failWrite = false;

 private:
  EFMDataID id_;
};

}  // namespace doctest
