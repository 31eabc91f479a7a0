// The pieces of the record file's implementation that its files share (the
// record file itself, its blocks, its update transaction, its directory
// write and its replacement): layout constants, field access, a record of
// raw stored bytes, and the state of an update or a replacement under way.
// Private to documents/; only those files include it.
#pragma once
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/StreamUtil.h"
#include "documents/SubsetFile.h"

namespace NSubsetFile::Parts {

inline constexpr char kSignature[12] = {'^', 'v', 'V', 'Q', 'X', '#', '#', '&', '&', 'F', 'S', 0};
inline constexpr char kOldSignature[12] = {'C', '+', '+', ' ', 'I', 'S', ' ', 'G', 'O', 'O', 'D', 0};
inline constexpr uint32_t kNoPlace = 0xFFFFFFFF;
// Version byte, entry count and the 1,410 slots; the free list record follows.
inline constexpr uint32_t kDirectoryFixedSize = 1 + 2 + 10 * kDirectorySlots;

template <class T>
void Put(char* p, T v) {
  std::memcpy(p, &v, sizeof v);  // little-endian, like the files
}
template <class T>
T Get(const char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// A stored block's bytes as they are (version byte and body).
class CStoredBytes : public CFileHrx {
 public:
  explicit CStoredBytes(EFMDataID id) : id_(id) {}
  EFMDataID GetTypeId() const override { return id_; }
  bool Load(std::istream& is) override {
    zad::ReadRest(is, bytes);
    return !is.bad();
  }
  bool Save(std::ostream& os) override {
    os.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return os.good();
  }
  std::string bytes;

 private:
  EFMDataID id_;
};

inline bool SerializeRecord(CDataContainer& record, std::string& out) {
  std::ostringstream os(std::ios::binary);
  bool ok = record.Save(os);
  out = os.str();
  return ok && os.good();
}

// The folder a native path lies in ("/" for a file at the root).
inline std::string FolderOf(const std::string& native) {
  size_t slash = native.rfind('/');
  return slash == std::string::npos ? std::string() : native.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace NSubsetFile::Parts

struct CSubsetFile::SStaged {
  plat::File original;
  SFileHeader header;
  CDirectoryData dir;
  CFAttrGroup attrs;
  std::string tempPath;
  std::vector<std::pair<uint32_t, uint32_t>> held;  // the original's, kept if the replacement is given up
};

struct CSubsetFile::SUpdate {
  SFileHeader header;  // as on disk when the update began
  CDirectoryData dir;
  CFAttrGroup attrs;
  int64_t size = 0;
  // Places that the directory on disk still points at and this update gave
  // up; they join the free list only with the commit.
  std::vector<CFreeList::Extent> released;
  // Bytes of free space overwritten, to put back when the update is abandoned.
  std::vector<std::pair<uint64_t, std::string>> undo;
  bool changed = false;
  bool headerTouched = false;
};
