// CSPCSampleList: the sample files that feed an SPC document's records: an
// explicit list, or (folder mode) every analysed sample file of the folder of
// the first listed file, listed again at each rebuild. The selection dialog
// fills it.
//
// Stored form (container version 3, little-endian): i16 folder flag, u16
// count n, n CFileSpec records. Versions 2 and 1 are read: 2 has one ignored
// byte before the count and an ignored word and file spec after it; 1 has an
// ignored CStr record after the flag, then continues as version 2.
#pragma once
#include <cstdint>
#include <set>
#include <vector>

#include "core/DataContainer.h"
#include "core/FileSpec.h"
#include "core/Str.h"

class CSPCSampleList : public CDataContainer {
 public:
  static constexpr size_t kMaxFiles = 65535;

  void SetFamily(int32_t family) { family_ = family; }
  int32_t GetFamily() const { return family_; }
  void AddFilePattern(const CStr& appName) { patterns_.insert(appName); }
  const std::set<CStr>& GetPatterns() const { return patterns_; }

  bool IsWholeFolder() const { return wholeFolder_ != 0; }
  void SetWholeFolder(bool on) { wholeFolder_ = on ? 1 : 0; }
  const std::vector<CFileSpec>& GetStoredFiles() const { return files_; }
  void SetFiles(std::vector<CFileSpec> files) { files_ = std::move(files); }
  // In folder mode the folder's files now; otherwise the stored list.
  std::vector<CFileSpec> GetFiles() const;
  // The same files without a copy of the stored list: in folder mode the
  // folder is listed into `listed`, which the answer then is. Valid while
  // the list and `listed` are left as they are.
  const std::vector<CFileSpec>& Files(std::vector<CFileSpec>& listed) const;
  // The analysed sample files ("*.SMP") of a folder, leaving out samples never
  // analysed and the other families' files; none when the folder is missing.
  static std::vector<CFileSpec> ListFolderSamples(const CFileSpec& folder, int32_t family);
  // The selection dialog; true when the user accepted.
  bool SelectFiles(const CStr& title);
  bool CanStore() const { return files_.size() <= kMaxFiles; }

  // Empties the list and clears the flag.
  void Reset() override;
  uint8_t GetVersion() const override { return 3; }
  bool CanReadVersion(uint8_t v) const override { return v >= 1 && v <= 3; }
  void Serialize(SStreamRef& ref, uint8_t version) override;

 private:
  bool ReadBody(std::istream& is, uint8_t version);
  bool WriteBody(std::ostream& os);

  int32_t family_ = 0;
  std::set<CStr> patterns_;
  int16_t wholeFolder_ = 0;
  std::vector<CFileSpec> files_;
};
