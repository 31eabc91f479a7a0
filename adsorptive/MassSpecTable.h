// CMassSpecTable: the program's library of gas mass-spectrum patterns, the
// record document on "MS-GAS.DAT" of the data folder. When that file holds
// no library yet, the library is filled from the text file "MS-GAS.DEF"
// beside it and written back, so a laboratory edits the text file once and
// the program keeps its own copy.
#pragma once
#include <cstdint>
#include <string_view>

#include "adsorptive/MassSpecList.h"
#include "documents/CoordSubset.h"

enum : uint16_t { SUBSET_MASS_SPEC_TABLE = 1490 };

class CMassSpecTable : public CCoordSubset {
 public:
  CMassSpecTable(const CFileSpec& path, EHrxState mode);

  EFMDataID GetTypeId() const override { return SUBSET_MASS_SPEC_TABLE; }
  uint8_t GetVersion() const override { return 1; }
  // The reset of a record the file could not give: the defaults file.
  void Reset() override { LoadDefaults(); }
  bool Read(std::istream& is) override { return list_.Load(is); }
  bool Write(std::ostream& os) override { return list_.Save(os); }

  void LoadDefaults();
  // The library's entry of that name, else the program-wide empty entry.
  const SMassSpecTableEntry& FindByName(const SMassSpecTableEntry& entry) const;
  const CMassSpecList& GetList() const { return list_; }

 private:
  CMassSpecList list_;
};

// Fills the list from the text of a defaults file: tab-separated lines of
// 8-bit text; "#" starts a comment line; a pattern is a line with the gas
// name and ten masses, then a line of ten intensities; an empty line ends
// the file, and so does a pattern short of numbers (patterns before it
// stay). Numbers are read without the user's locale.
void ReadMassSpecDefaults(std::string_view text, CMassSpecList& list);

// The library of the data folder, made on first use.
CMassSpecTable& GetMassSpecTable();
// Test support: forgets the library, so the next use reads its files again.
void ResetMassSpecTableForTests();
