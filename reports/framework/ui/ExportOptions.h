// CExportOptions: what the description of an exported record includes (six
// flags and a 16-bit value that the families give their own meanings) and,
// with the report destination, where the export goes. Both are kept in the
// "private" section of the profile file: the flags packed into
// "CExportFlags" (flag k in bit k, the value in bits 16-31), the destination
// under "ExportDest", "ExportDirectory", "ExportType" and "ExportCopies".
// A family with more flags packs them into the value (OnFlagsSaving) and
// unpacks them again (OnFlagsLoaded).
//
// NExportOptions::GetExportFn makes the export function of a family: it asks
// the user for the options in the family's form and sends one report
// document per chosen file to the destination.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/FileSpec.h"

class CReportDest;
class CCoordSubset;
class CReportModel;

class CExportOptions {
 public:
  CExportOptions() = default;
  virtual ~CExportOptions();
  virtual void Load(CReportDest& destination);
  virtual void Save(const CReportDest& destination);
  virtual void LoadFlags();
  virtual void SaveFlags();
  virtual void OnFlagsLoaded() {}
  virtual void OnFlagsSaving() { value_ = 0; }

  void CopyFrom(const CExportOptions& other);
  void SetFlags(int32_t packed);
  int32_t GetPacked() const;

  bool GetFlag(int index) const { return index >= 0 && index < 6 && flags_[static_cast<size_t>(index)]; }
  void SetFlag(int index, bool on) {
    if (index >= 0 && index < 6) flags_[static_cast<size_t>(index)] = on;
  }
  bool& FlagMember(int index) { return flags_[static_cast<size_t>(index)]; }
  uint16_t GetValue() const { return value_; }
  void SetValue(uint16_t value) { value_ = value; }

 protected:
  std::array<bool, 6> flags_{};
  uint16_t value_ = 0;
};

// Which kinds of record a list of chosen files holds, by extension.
struct SExportFileKinds {
  bool samples = false;                       // "*.SMP"
  bool samplesOrMethods = false;              // "*.SMP", "*.MTH"
  bool samplesMethodsOrConditions = false;    // "*.SMP", "*.MTH", "*.ANC"
};
SExportFileKinds ClassifyExportFiles(const std::vector<CFileSpec>& files);

namespace NExportOptions {
using ExportFn = std::function<bool(const std::vector<CFileSpec>& files, CReportDest* destination, CExportOptions* options)>;
enum : unsigned { IDS_EXPORT_PAGE_TITLE = 2436, IDS_EXPORT_FILE_SUFFIX = 3746 };

// The export function of a family: its options form (template id) with the
// title given (the form's own when empty).
ExportFn GetExportFn(int templateId, const CStr& title);

// The output file of an exported record: the record's path; a file
// destination appends string 3746 to the stem.
CFileSpec ExportOutputPath(const CFileSpec& record, const CReportDest& destination);
}  // namespace NExportOptions
