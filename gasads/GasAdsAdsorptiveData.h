// CGasAdsAdsorptiveData: the adsorptive record of the gas-adsorption records
// (analysis gas 320, backfill gases 334 and 335, the saturation-pressure gas
// of the conditions 336 and of the collected data 337). The properties, the
// stored body and the property editor are the adsorptive model's; this adds
// the editor template by instrument model, the listing of the adsorptive
// files as such records, and the setters with which the import of an older
// instrument's data file names the gas it held.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "gasads/GasTable.h"

namespace plat {
class Window;
}

enum : uint16_t {
  SUBSET_PREP_BACKFILL_ADSORPTIVE = 334,
  SUBSET_TERM_BACKFILL_ADSORPTIVE = 335,
  SUBSET_PSAT_ADSORPTIVE = 336,
  SUBSET_COLL_PSAT_ADSORPTIVE = 337,
};

// The gas data of a helium free-space data file, as the import reads it.
struct SImportedGasRecord {
  CStr gas;
  double molecularWeight = 0;
  uint8_t flag = 0;
};

class CGasAdsAdsorptiveData : public CAdsorptiveDataSubset {
 public:
  enum : unsigned {
    IDS_UNDEFINED_ADSORPTIVE = 3202,
    IDS_OTHER_GAS = 6597,
    IDS_GAS_NOT_FOUND = 6600,  // %s: the mnemonic
    IDS_UNIDENTIFIED_GAS = 8235,
  };
  // Offsets of the properties in the oldest file format's data record.
  static constexpr size_t kLegacyRecordBytes = 19604;
  static constexpr size_t kLegacyAreaOffset = 8336;
  static constexpr size_t kLegacyDCFOffset = 8340;
  static constexpr size_t kLegacyNonIdealityOffset = 8344;

  CGasAdsAdsorptiveData(const CFileSpec& path, EHrxState state, EFMDataID typeId = SUBSET_ADSORPTIVE_FILE,
                        const CStr& defaultText = CStr(u"N2"));
  CGasAdsAdsorptiveData(CCoordSubset* parent, EFMDataID typeId, const CStr& defaultText = CStr(u"N2"));
  CGasAdsAdsorptiveData() = default;

  // The property editor's template for the root record's model options:
  // 1029 -> 5369, 8193 -> 5177, 8199 -> 5176, 8202 -> 5177, 1052 -> 5181,
  // else 5178 (first match).
  uint16_t GetEditorTemplateId() const;
  // Its property page is made on that form.
  uint16_t GetAdsorptiveFormId() const override { return GetEditorTemplateId(); }
  // The editor on that template, through the factory the window layer
  // installs; null without a factory or when the template cannot be made.
  using EditorFactory = std::function<plat::Window*(uint16_t templateId, CGasAdsAdsorptiveData& record,
                                                    plat::Window* parent)>;
  static void SetEditorFactory(EditorFactory f);
  plat::Window* CreateEditor(plat::Window* parent);

  // Legacy setters: each resets the record to the adsorptive defaults
  // first; messages receive the texts of gases that cannot be found.
  // The record of the oldest format; a record shorter than its properties
  // leaves them at the defaults and returns false.
  bool SetFromLegacyProperties(CStr& message, std::span<const uint8_t> record);
  void SetFromLegacyMnemonic(CStr& message, const CStr& mnemonic);
  // The gas codes of the older SI and SM records, with the gas table the
  // older interface kept beside them: the code named "Other" is the gas a
  // site set up in that table, looked up by the table's short name; with
  // the table's defaults it stays unidentified (string 6597).
  void SetFromLegacyGasCode(CStr& message, uint16_t code, const SGasDatRecord& table);
  void SetFromLegacyGasCodeAndDiameter(CStr& message, uint16_t code, const SGasDatMRecord& table, double diameter);
  void SetFromImportedRecord(CStr& message, const SImportedGasRecord& record);

  // Name string 8235, mnemonic "??".
  void MakeUnidentified();

  // Whether the data this gas belongs to leave it unstated (an isotherm
  // imported from text or typed in, a gas an older file names only as
  // "Other"): its fields then stay open for the user to choose the gas,
  // whatever the sample's status; a gas an instrument measured with is
  // locked once points exist. Set by the sample, not stored.
  void SetUnstatedByData(bool on) { unstatedByData_ = on; }
  bool IsUnstated() const { return unstatedByData_ || GetMnemonic() == CStr(u"??"); }
  uint16_t GetStatusMask() const override { return IsUnstated() ? 0 : CAdsorptiveDataSubset::GetStatusMask(); }

 private:
  bool unstatedByData_ = false;
  // Copies the first listed adsorptive file whose mnemonic matches; else
  // appends message 6600 and makes the record unidentified.
  bool LookUpMnemonic(CStr& message, bool ignoreCase, bool reportFailure = true);
};

// The older gas-code tables (A of 5 rows, B of 4 rows): name and mnemonic;
// codes past the table give empty texts.
struct SLegacyGas {
  const char16_t* name;
  const char16_t* mnemonic;
};
SLegacyGas LegacyGasCodeA(uint16_t code);
SLegacyGas LegacyGasCodeB(uint16_t code);

// The subset factory of type 320.
CCoordSubset* NewGasAdsAdsorptiveData(const CFileSpec& path, EHrxState state);
// Every adsorptive property file ("*.ADP") of the adsorptive library's
// folders, read as type-320 records; files that cannot be read are left out.
// A folder that cannot be listed is left out too and reported through the
// log (the listing never throws).
std::vector<std::shared_ptr<CGasAdsAdsorptiveData>> ListAdsorptiveFiles(EHrxState state);
// Test seam: the folders to list in place of the file subsystem's library.
void SetAdsorptiveFoldersForTests(std::function<std::vector<CFileSpec>()> folders);

// The saturation-pressure gas records: stored under the ordinary adsorptive
// type 320 in an adsorptive file and under their own type inside a
// conditions, method or sample file.
class CPsatGasAdsorptiveData : public CGasAdsAdsorptiveData {
 public:
  CPsatGasAdsorptiveData(CCoordSubset* parent, EFMDataID ownType)
      : CGasAdsAdsorptiveData(parent, ownType, CStr(u"N2")), ownType_(ownType) {}
  explicit CPsatGasAdsorptiveData(EFMDataID ownType) : ownType_(ownType) {}
  EFMDataID GetTypeId() const override { return adsorptiveFile_ ? static_cast<EFMDataID>(SUBSET_ADSORPTIVE_FILE) : ownType_; }
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
  bool IsAdsorptiveFileMode() const { return adsorptiveFile_; }

 private:
  static bool IsAdsorptiveFile(const CSubsetFile* file);
  EFMDataID ownType_;
  bool adsorptiveFile_ = false;
};

// The saturation-pressure gas of the analysis conditions (336).
class CPsatAdsorptiveData : public CPsatGasAdsorptiveData {
 public:
  explicit CPsatAdsorptiveData(CCoordSubset* conditions)
      : CPsatGasAdsorptiveData(conditions, SUBSET_PSAT_ADSORPTIVE) {}
  CPsatAdsorptiveData() : CPsatGasAdsorptiveData(SUBSET_PSAT_ADSORPTIVE) {}
};

// The saturation-pressure gas of the collected data (337).
class CCollPsatAdsorptiveData : public CPsatGasAdsorptiveData {
 public:
  explicit CCollPsatAdsorptiveData(CCoordSubset* collected)
      : CPsatGasAdsorptiveData(collected, SUBSET_COLL_PSAT_ADSORPTIVE) {}
  CCollPsatAdsorptiveData() : CPsatGasAdsorptiveData(SUBSET_COLL_PSAT_ADSORPTIVE) {}
};
