// AdsParameters: the small per-adsorptive table of the pore-size and
// micropore reports. Eight fixed rows (AdsData), each an adsorptive mnemonic
// and two values; the reports look a row up by the name of a data set's
// analysis adsorptive (BJH: the Kelvin factor; Dubinin: the affinity
// coefficient). Rows never move: a cleared row in the middle stays a gap.
//
// Record: version byte 1, then rows 0..7. A row is the marker 0xE0, the name
// as a CStr record, f64 values[0], f64 values[1]. A row whose first byte is
// not 0xE0 is the older layout: 8 bytes of narrow text (cut at the first
// NUL), then the two doubles. A fresh table is 193 bytes.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/DataContainer.h"
#include "core/Str.h"

class AdsData : public CBaseDataContainer {
 public:
  static constexpr uint8_t kMarker = 0xE0;
  static constexpr int kLegacyNameBytes = 8;

  AdsData() = default;
  AdsData(const CStr& n, double v0, double v1) : name(n), values{v0, v1} {}
  AdsData(const AdsData& o) : CBaseDataContainer(), name(o.name), values{o.values[0], o.values[1]} {}
  AdsData& operator=(const AdsData& o) {
    Assign(o);
    return *this;
  }

  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // values[k & 1]: any odd k is the second value.
  double& Value(unsigned k) { return values[k & 1u]; }
  const double& Value(unsigned k) const { return values[k & 1u]; }
  const CStr& GetName() const { return name; }
  void SetName(const CStr& text) { name = text; }
  void Assign(const AdsData& o);
  // Names equal ignoring case and both values exactly equal (NaN never is).
  bool Equals(const AdsData& o) const;
  // A row that holds nothing: empty name and both values 0.0.
  bool IsFree() const;
  bool NameIs(const CStr& other) const;

  // The process-wide empty row (name "", 0.0, 0.0).
  static const AdsData& Empty();

  // Reflection: the name and the first value; the second value is listed
  // as a member without a description.
  static void RegisterMeta();

  CStr name;
  double values[2] = {0.0, 0.0};
};

class AdsParameters : public CDataContainer {
 public:
  static constexpr size_t kRows = 8;
  static constexpr uint16_t kNotFound = 9;
  enum : unsigned { IDS_TABLE_FULL = 5522 };

  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  // A record that cannot be read (also one of a version other than 1)
  // leaves eight empty rows.
  bool Load(std::istream& is) override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The row named so (case ignored) gets the name and values; without one,
  // the first free row does. With neither nothing is stored, a warning says
  // the table is full, and a throwaway empty row is returned (writing to it
  // changes nothing).
  AdsData& SetEntry(const CStr& name, double v0, double v1);
  // Whether SetEntry of this name would find a row.
  bool CanSetEntry(const CStr& name) const;
  // The first row named so (free rows take part); the empty row otherwise.
  const AdsData& FindEntry(const CStr& name) const;
  // Index of the first row named so; kNotFound (9) when there is none.
  uint16_t IndexOfName(const CStr& name) const;
  // values[0] of the row named so; 0 when none.
  double Find(const CStr& name) const { return FindEntry(name).values[0]; }
  double Find(const std::string& utf8) const { return Find(CStr::FromUtf8(utf8)); }
  double Find(const char* utf8) const { return Find(CStr::FromUtf8(utf8 ? utf8 : "")); }

  AdsData& operator[](size_t i) { return entries[i]; }
  const AdsData& operator[](size_t i) const { return entries[i]; }

  std::array<AdsData, kRows> entries;

  // Reflection: one member, the eight rows, each row's members numbered
  // from 1. Registers AdsData as well.
  static void RegisterMeta();

 private:
  int TargetIndex(const CStr& name) const;
};
