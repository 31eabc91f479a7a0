// NRestImport::CStatusData: the settings of the result import — the folder
// that receives the imported samples (and where the import looks for those
// it wrote before) and the instrument addresses in the user's order — with
// the file "import-instrument.dat" that keeps them between sessions, and
// the file name rule of an imported sample.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/DataContainer.h"
#include "core/FileSpec.h"
#include "core/Str.h"

namespace NRestImport {

class CStatusData : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 2;
  // Addresses kept at most; a stored count beyond it is damage.
  static constexpr uint32_t kMaxAddresses = 4096;

  CStatusData() { Reset(); }
  CStatusData(const CStatusData& o) : CDataContainer(o), folder(o.folder), addresses(o.addresses) {}
  CStatusData& operator=(const CStatusData& o) {
    CDataContainer::operator=(o);
    folder = o.folder;
    addresses = o.addresses;
    return *this;
  }

  // The sample folder of the program, no addresses.
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  void Serialize(SStreamRef& ref, uint8_t version) override;

  // The path of a new sample: "<model> - <serial> - <local start time
  // YYYYMMDD HHMMSS> - <name>.SMP" in the folder. Model, serial and name
  // are cleaned of the characters a file name cannot hold, and of leading
  // dots, so that no text from an instrument reaches outside the folder.
  CFileSpec MakeSampleFileSpec(const CStr& model, const CStr& serial, uint32_t startTime, const CStr& name) const;

  CStr folder;
  std::vector<CStr> addresses;
};

// A text made fit for a part of a file name: white space trimmed at both
// ends, every colon, backslash, slash, less-than, greater-than, double
// quote, vertical bar, question mark, asterisk and control character one
// space; a part that would be "." or ".." (or begin with dots) loses them.
CStr CleanFileNamePart(const CStr& text);
// The local time of the seconds as "YYYYMMDD HHMMSS".
CStr FormatStartTime(uint32_t seconds);

// The settings file. Ours: a marker and the record, bytes as they are.
// The older form (the record with every 0A stored as 0D 0A) is read too.
enum class ESettingsRead { kRead, kMissing, kUnreadable };
ESettingsRead ReadStatusDataFile(const CFileSpec& file, CStatusData& data);
// False when the file could not be written (nothing is changed then).
bool WriteStatusDataFile(const CFileSpec& file, CStatusData& data);
// The two forms, for the reader and its tests.
bool DecodeStatusData(const std::string& bytes, CStatusData& data);
std::string EncodeStatusData(CStatusData& data);

}  // namespace NRestImport
