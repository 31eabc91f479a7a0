#include "gasads/GasTable.h"

#include <cstring>
#include <fstream>
#include <vector>

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"

namespace {

template <size_t N>
void SetName(std::array<char16_t, N>& field, const char16_t* text) {
  field.fill(0);
  for (size_t i = 0; i < N && text[i]; ++i) field[i] = text[i];
}

// A name field without its terminating zero when it fills the field.
template <size_t N>
CStr NameOf(const std::array<char16_t, N>& field, size_t limit) {
  std::u16string s;
  for (size_t i = 0; i < N && i < limit && field[i]; ++i) s.push_back(field[i]);
  return CStr(s);
}

template <class R>
void CopyNames(const R& record, SGasTableNames& names) {
  names.name = record.GasName();
  names.shortName = record.ShortGasName();
}

template <class R>
bool NamesOwnGas(const R& record) {
  return record.GasName().CollateNoCase(u"Other") != 0 || record.ShortGasName().CollateNoCase(u"oth") != 0;
}

// Reads at most n bytes of the table; a file that opened but holds fewer
// is noted in the event log once per read (the caller then keeps the
// defaults), a missing file is the normal case of a newer installation.
std::vector<char> ReadUpTo(const CFileSpec& path, size_t n) {
  std::vector<char> bytes;
  const CFileSpec where = ResolveGasTablePath(path);
  const std::string native = where.NativePath();
  if (native.empty()) return bytes;
  std::ifstream in(native, std::ios::binary);
  if (!in) return bytes;
  bytes.resize(n);
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  bytes.resize(static_cast<size_t>(in.gcount()));
  if (bytes.size() < n)
    LogInfo(FormatTextWith(CStr(u"The gas table %s holds %d of its %d bytes; its default values are used."),
                           where.GetDisplayPath().ToWide(), static_cast<int>(bytes.size()), static_cast<int>(n)));
  return bytes;
}

// Little-endian fields, the layout the tables were written in.
uint16_t U16(const char* p) { return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | static_cast<uint8_t>(p[1]) << 8); }
float F32(const char* p) {
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = u << 8 | static_cast<uint8_t>(p[i]);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}
template <size_t N>
void ReadName(std::array<char16_t, N>& field, const char* p) {
  for (size_t i = 0; i < N; ++i) field[i] = static_cast<char16_t>(U16(p + 2 * i));
}

}  // namespace

void SGasDatRecord::Reset() {
  SetName(name, u"Other");
  SetName(shortName, u"oth");
  constants = {0.0015468f, 0.001558f, 9.53f};
  for (auto& g : groups) g = {0.162f, 6.6e-5f, 1.0f, 0.0f};
  groups[2] = {0.138f, 1.14e-4f, 1.3633f, -3.744f};
  groups[3] = {0.136f, 6.3e-5f, 1.25f, -3.242f};
  groups[4] = {0.21f, 3.0e-5f, 1.919f, -11.82f};
}

SGasDatMRecord::SGasDatMRecord() { ResetGasDatM(*this); }

CStr SGasDatRecord::GasName() const { return NameOf(name, 81); }
CStr SGasDatRecord::ShortGasName() const { return NameOf(shortName, 11); }
bool SGasDatRecord::NamesItsOwnGas() const { return NamesOwnGas(*this); }
CStr SGasDatMRecord::GasName() const { return NameOf(name, 81); }
CStr SGasDatMRecord::ShortGasName() const { return NameOf(shortName, 11); }
bool SGasDatMRecord::NamesItsOwnGas() const { return NamesOwnGas(*this); }

void ResetGasDatM(SGasDatMRecord& r) {
  SetName(r.name, u"Other");
  SetName(r.shortName, u"oth");
  r.block.fill(0);
  for (auto& e : r.entries) e = {6.6e-5f, 0.142f, 0.00128f, 2.95f, 2.53f, 3.145f, 3.625f, 0, 0, 0, 0};
  r.entries[2] = {6.6e-5f, 0.17f, 0.00181589f, 3.23f, 2.77f, 3.145f, 3.604f, 0, 0, 0, 0};
  r.entries[3] = {6.6e-5f, 0.162f, 0.001546f, 3.0f, 2.574f, 3.145f, 3.86f, 0, 0, 0, 0};
}

SGasTableNames& GasDatNames() {
  static SGasTableNames names;
  return names;
}
SGasTableNames& GasDatMNames() {
  static SGasTableNames names;
  return names;
}

CFileSpec ResolveGasTablePath(const CFileSpec& path) {
  if (path.IsEmpty() || !path.GetRoot().IsEmpty()) return path;
  // The tables lie where they lay for the older interfaces when the data
  // folder was their working folder: relative to the data folder, never to
  // wherever the program happened to be started.
  const CFileSpec dataDir = GetDocumentShell().GetDataDir();
  if (dataDir.GetRoot().IsEmpty() || dataDir.GetDirectory().IsEmpty()) return CFileSpec();
  CFileSpec resolved = path;
  CFileSpec base;
  base.SetFolder(dataDir.GetFolder());
  resolved.ResolveAgainst(base);
  return resolved;
}

SGasDatRecord& ReadGasDat(SGasDatRecord& r, const CFileSpec& path) {
  const std::vector<char> b = ReadUpTo(path, SGasDatRecord::kBytes);
  if (b.size() < SGasDatRecord::kBytes) {
    r.Reset();
  } else {
    const char* p = b.data();
    ReadName(r.name, p);
    ReadName(r.shortName, p + 32);
    for (size_t i = 0; i < 3; ++i) r.constants[i] = F32(p + 40 + 4 * i);
    for (size_t g = 0; g < SGasDatRecord::kGroups; ++g)
      for (size_t i = 0; i < 4; ++i) r.groups[g][i] = F32(p + 52 + 16 * g + 4 * i);
  }
  CopyNames(r, GasDatNames());
  return r;
}

SGasDatMRecord& ReadGasDatM(SGasDatMRecord& r, const CFileSpec& path) {
  ResetGasDatM(r);
  const std::vector<char> b = ReadUpTo(path, SGasDatMRecord::kBytes);
  // A file that stops inside any entry gives the defaults throughout.
  if (b.size() >= SGasDatMRecord::kBytes) {
    const char* p = b.data();
    ReadName(r.name, p);
    ReadName(r.shortName, p + 32);
    std::memcpy(r.block.data(), p + 40, 16);
    for (size_t e = 0; e < SGasDatMRecord::kEntries; ++e)
      for (size_t i = 0; i < 11; ++i) r.entries[e][i] = F32(p + 56 + 44 * e + 4 * i);
  }
  CopyNames(r, GasDatMNames());
  return r;
}
