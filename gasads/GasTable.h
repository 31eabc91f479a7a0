// The two gas tables that older instrument interfaces kept one folder above
// their data ("..\GASDAT.DAT" and "..\GASDATM.DAT"): fixed binary records of
// a gas name, a short name and tabulated constants. A missing or short file
// is no error; the record then holds its defaults.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/FileSpec.h"
#include "core/Str.h"

struct SGasDatRecord {
  static constexpr size_t kBytes = 532;
  static constexpr size_t kGroups = 30;
  std::array<char16_t, 16> name{};
  std::array<char16_t, 4> shortName{};
  std::array<float, 3> constants{};
  std::array<std::array<float, 4>, kGroups> groups{};
  SGasDatRecord() { Reset(); }
  void Reset();
  CStr GasName() const;
  CStr ShortGasName() const;
  // The table names the site's own "Other" gas: its names are not the
  // defaults a missing or short file leaves.
  bool NamesItsOwnGas() const;
};

struct SGasDatMRecord {
  static constexpr size_t kBytes = 496;
  static constexpr size_t kEntries = 10;
  std::array<char16_t, 16> name{};
  std::array<char16_t, 4> shortName{};
  std::array<uint8_t, 16> block{};
  std::array<std::array<float, 11>, kEntries> entries{};
  SGasDatMRecord();
  CStr GasName() const;
  CStr ShortGasName() const;
  bool NamesItsOwnGas() const;
};

// A relative path ("..\GASDAT.DAT") is taken against the data folder of the
// document shell; without an absolute data folder it names no file.
CFileSpec ResolveGasTablePath(const CFileSpec& path);

SGasDatRecord& ReadGasDat(SGasDatRecord& record, const CFileSpec& path);
SGasDatMRecord& ReadGasDatM(SGasDatMRecord& record, const CFileSpec& path);
void ResetGasDatM(SGasDatMRecord& record);

// The names the last read of each table left: gas name and short name.
struct SGasTableNames {
  CStr name{u"Other"};
  CStr shortName;
};
SGasTableNames& GasDatNames();
SGasTableNames& GasDatMNames();
