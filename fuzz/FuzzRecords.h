// A record of any id whose stored form is its bytes as they are, for the
// targets that read and write record files without knowing their records.
#pragma once
#include <istream>
#include <iterator>
#include <ostream>
#include <string>

#include "documents/SubsetFile.h"
#include "fuzz/FuzzTarget.h"

namespace zadfuzz {

class CRawRecord : public CFileHrx {
 public:
  explicit CRawRecord(EFMDataID id) : id_(id) {}
  EFMDataID GetTypeId() const override { return id_; }
  void Reset() override { bytes.clear(); }
  bool Read(std::istream& is) override {
    bytes.assign(std::istreambuf_iterator<char>(is), std::istreambuf_iterator<char>());
    return true;
  }
  bool Write(std::ostream& os) override {
    os.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(os);
  }
  std::string bytes;

 private:
  EFMDataID id_;
};

}  // namespace zadfuzz
