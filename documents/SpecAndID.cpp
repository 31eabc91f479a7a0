#include "documents/SpecAndID.h"

bool CSpecAndID::Read(std::istream& is) {
  const int first = is.peek();
  if (first == std::char_traits<char>::eof()) {
    is.clear(std::ios::failbit);
    return false;
  }
  if (first == kMarker) {
    is.get();
    uint16_t version = 0;
    if (!zad::ReadLE(is, version)) return false;
    CFileSpec file;
    CStr id;
    if (!file.Read(is)) return false;
    id.Read(is);
    if (!is.good()) return false;
    File = file;
    ID = id;
  } else if (first == kOldMarker) {
    is.get();
    CFileSpec file;
    CStr id;
    if (!file.Read(is)) return false;
    id.ReadAnsi(is, kOldIdBytes);
    if (!is.good()) return false;
    File = file;
    ID = id;
  } else {
    CStr path;
    path.ReadAnsi(is, kOldestPathBytes);
    if (!is.good()) return false;
    File = CFileSpec(path);
  }
  return true;
}

bool CSpecAndID::Write(std::ostream& os) {
  zad::WriteLE(os, kMarker);
  zad::WriteLE(os, uint16_t{1});
  File.Write(os);
  ID.Write(os);
  return os.good();
}
