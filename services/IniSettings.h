// CIniSettings: the accessor of one settings (profile) file. Keys are read and
// written by section name, or by section index (0 "public", 1 "private",
// 2 the nameless section), with the profile-file rules of ProfileFile.h.
// There is no cache: every read goes to the file, so a value written is seen
// by the next read, also through another accessor on the same file. A missing
// file or key gives the caller's default; the first write creates the file.
// It also serves the security code's ISettingsAccess.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"
#include "services/SettingsAccess.h"

class CIniSettings : public ISettingsAccess {
 public:
  explicit CIniSettings(const CFileSpec& file);
  ~CIniSettings() override = default;

  // The name of a section index; indexes outside 0..2 give the empty name.
  static CStr SectionName(int index);

  const CFileSpec& GetFile() const { return file_; }
  // Whether the file existed when the accessor was made (the operations do not ask).
  bool Existed() const { return exists_; }

  void ReadInt(const CStr& section, const CStr& key, int& out, int def) const;
  void ReadSectionInt(int section, const CStr& key, int& out, int def) const;
  // The key's number in the classic notation (decimal point, whatever the
  // user's locale); the default for a missing or empty value, 0 for text that
  // does not start with a number.
  void ReadDouble(const CStr& section, const CStr& key, double& out, double def) const;
  // At most size - 1 characters of the key's text, or of the default.
  void ReadString(const CStr& section, const CStr& key, CStr& out, int size, const CStr& def) const;
  void ReadSectionString(int section, const CStr& key, CStr& out, int size, const CStr& def) const;

  void WriteString(const CStr& section, const CStr& key, const CStr& value);
  // Several keys of one section (key, text), with one replacement of the file.
  void WriteStrings(const CStr& section, const std::vector<std::pair<CStr, CStr>>& entries);
  void WriteSectionString(int section, const CStr& key, const CStr& value) override;
  // The platform's result: false when the file could not be written.
  bool WriteInt(const CStr& section, const CStr& key, int value);
  void WriteSectionInt(int section, const CStr& key, int value);

  // ISettingsAccess.
  int ReadSectionInt(int section, const CStr& key, int def) override;
  CStr ReadSectionString(int section, const CStr& key, int size, const CStr& def) override;

 private:
  CFileSpec file_;
  bool exists_ = false;
};
