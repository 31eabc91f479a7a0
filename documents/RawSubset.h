// CRawSubset: a record kept as its stored bytes (version byte and body), for
// records of a family or a layout the running code does not read. It is
// written back exactly as it was read, so a file saved under a new name
// loses nothing it held.
#pragma once
#include <istream>
#include <iterator>
#include <ostream>
#include <string>

#include "core/StreamUtil.h"
#include "documents/FileHrx.h"

class CRawSubset : public CFileHrx {
 public:
  explicit CRawSubset(EFMDataID id) : id_(id) {}
  EFMDataID GetTypeId() const override { return id_; }
  bool Load(std::istream& is) override { return ReadAll(is, bytes_); }
  bool Save(std::ostream& os) override { return WriteAll(os, bytes_); }
  const std::string& Bytes() const { return bytes_; }
  void SetBytes(std::string b) { bytes_ = std::move(b); }

  // The rest of a stream, and the bytes back out.
  static bool ReadAll(std::istream& is, std::string& out) {
    zad::ReadRest(is, out);
    return !is.bad();
  }
  static bool WriteAll(std::ostream& os, const std::string& bytes) {
    os.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(os);
  }

 private:
  EFMDataID id_;
  std::string bytes_;
};
