// CExportOptions: what the description of an exported record includes (six
// flags and a 16-bit value that the families give their own meanings) and,
// with the report destination, where the export goes. Both are kept in the
// "private" section of the profile file: the flags packed into
// "CExportFlags" (flag k in bit k, the value in bits 16-31), the destination
// under "ExportDest", "ExportDirectory", "ExportType" and "ExportCopies".
// A family with more flags packs them into the value (OnFlagsSaving) and
// unpacks them again (OnFlagsLoaded).
//
// The records of every family read these flags when they describe
// themselves, so the class lives below the windows that ask for them.
#pragma once
#include <array>
#include <cstdint>

class CReportDest;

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
