// Test support of the adsorptive records: a byte builder for the stored forms
// of every record version, and the writer of the hand-built fixture files in
// tests/data/adsorptive (a record file holding raw records).
#pragma once
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/StreamUtil.h"
#include "core/Str.h"
#include "documents/CoordSubset.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "models/GasCompressibilityTable.h"
#include "platform/testing/TestSupport.h"

namespace adstest {

class Bytes {
 public:
  Bytes& U8(uint8_t v) { return Raw(v); }
  Bytes& U16(uint16_t v) { return Raw(v); }
  Bytes& I16(int16_t v) { return Raw(v); }
  Bytes& U32(uint32_t v) { return Raw(v); }
  Bytes& F64(double v) { return Raw(v); }
  Bytes& Str(const CStr& s) {
    s.Write(os_);
    return *this;
  }
  // The older narrow text form: tag, length, text and its zero.
  Bytes& NarrowStr(const std::string& s) {
    Raw<uint32_t>(0x05765768);
    Raw<uint32_t>(static_cast<uint32_t>(s.size()));
    os_.write(s.data(), static_cast<std::streamsize>(s.size()));
    os_.put('\0');
    return *this;
  }
  Bytes& Ansi(const std::string& s, size_t n) {
    std::string b(n, '\0');
    for (size_t i = 0; i < s.size() && i < n; ++i) b[i] = s[i];
    os_.write(b.data(), static_cast<std::streamsize>(n));
    return *this;
  }
  Bytes& Blob(const std::string& b) {
    os_.write(b.data(), static_cast<std::streamsize>(b.size()));
    return *this;
  }
  std::string str() const { return os_.str(); }
  size_t size() const { return os_.str().size(); }

 private:
  template <class T>
  Bytes& Raw(T v) {
    zad::WriteLE<T>(os_, v);
    return *this;
  }
  std::ostringstream os_{std::ios::binary};
};

inline std::stringstream Stream(const std::string& bytes) {
  return std::stringstream(bytes, std::ios::in | std::ios::out | std::ios::binary);
}

// A saturation table body of version 2 (version byte included).
inline std::string PsatV2(const std::vector<std::pair<double, double>>& rows) {
  Bytes b;
  b.U8(2).U32(static_cast<uint32_t>(rows.size()));
  for (auto [p, t] : rows) b.F64(p).F64(t);
  return b.str();
}
// The older point-table body (version 1): x the pressure, y the temperature.
inline std::string PsatV1(const std::vector<std::pair<double, double>>& points) {
  Bytes b;
  b.U8(1).U16(static_cast<uint16_t>(points.size())).U16(0);
  b.U16(2).F64(0).F64(0);
  for (auto [x, y] : points) b.U16(2).F64(x).F64(y);
  return b.str();
}
// A channel list record with one entry, or none.
inline std::string ChannelList(bool withEntry) {
  Bytes b;
  b.U8(1).I16(withEntry ? 1 : 0);
  if (withEntry) {
    b.Str(CStr(u"N2")).U32(10);
    for (int i = 0; i < 10; ++i) b.F64(i == 0 ? 100 : (i == 1 ? 14 : 0));
    b.U32(10);
    for (int i = 0; i < 10; ++i) b.F64(i == 0 ? 28 : (i == 1 ? 14 : 0));
  }
  return b.str();
}
// A small compressibility table: 3 pressures x 2 temperatures.
inline CGasCompressibilityTable SmallTable() {
  CGasCompressibilityTable t;
  t.atoms_ = 2;
  t.molarMass_ = 28.0134;
  t.tCrit_ = 126.192;
  t.pCrit_ = 25459.0;
  t.tTrip_ = 63.151;
  t.pTrip_ = 93.9;
  t.pressures_ = CNumVector<double>{0, 500, 1000};
  t.temperatures_ = CNumVector<double>{77, 300};
  t.psat_ = CNumVector<double>{730, 0};
  t.psub_ = CNumVector<double>{0, 0};
  t.surfaceTension_ = CNumVector<double>{8.9, 0};
  t.liquidVolume_ = CNumVector<double>{34.7, 0};
  t.z_.Resize(3, 2);
  t.z_(0, 0) = 1;
  t.z_(0, 1) = 1;
  t.z_(1, 0) = 0.99;
  t.z_(1, 1) = 0.9998;
  t.z_(2, 0) = 0.98;
  t.z_(2, 1) = 0.9996;
  return t;
}
// The container record (version byte, table record, correct-FS flag).
inline std::string Container(const CGasCompressibilityTable& t, int16_t cfs) {
  std::ostringstream os(std::ios::binary);
  zad::WriteLE<uint8_t>(os, 1);
  t.Write(os);
  zad::WriteLE(os, cfs);
  return os.str();
}

// One raw record of a fixture file: id, version byte, body.
struct SRaw {
  uint16_t id;
  uint8_t version;
  std::string body;
};

class CRawRecord : public CFileHrx {
 public:
  explicit CRawRecord(const SRaw& r) : raw_(r) {}
  EFMDataID GetTypeId() const override { return raw_.id; }
  uint8_t GetVersion() const override { return raw_.version; }
  void Reset() override {}
  bool Write(std::ostream& os) override {
    os.write(raw_.body.data(), static_cast<std::streamsize>(raw_.body.size()));
    return static_cast<bool>(os);
  }

 private:
  SRaw raw_;
};

class CRawRoot : public CCoordSubset {
 public:
  CRawRoot(const CFileSpec& path) : CCoordSubset(path, HRX_EDIT, false) { RegisterKey(); }
  EFMDataID GetTypeId() const override { return 320; }
  void Reset() override {}
};

// Writes a record file holding the raw records and the attributes.
inline bool WriteFixtureFile(const std::string& path, const std::vector<SRaw>& records,
                             const std::vector<std::pair<uint16_t, CStr>>& attributes) {
  CRawRoot root(CFileSpec::FromNative(path));
  CSubsetFile* f = root.GetSubsetFile();
  if (!f) return false;
  for (const auto& r : records) {
    CRawRecord rec(r);
    if (!f->WriteSubset(rec)) return false;
  }
  for (const auto& [id, text] : attributes) f->SetAttribute(id, text);
  f->Flush();
  return true;
}

}  // namespace adstest
