// The report lists of the pycnometry family: the ordered entries from which
// the user picks what a report run produces. The standard list belongs to
// the report options of a sample, method or report-options file; the
// combined list lives inside the combined report; the foam list holds the
// one foam report and is made afresh whenever a foam analysis reports.
//
// List record: u16 count, then per entry a u16 null marker (0: an entry
// follows as its own record). Older lists stored fewer entries in another
// order; their readers map each stored entry to the entry that takes it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Str.h"
#include "pycnometry/PycReportOptions.h"

namespace NPyc {

class CReportZiri;

class CReportListZiri : public CPycReportList {
 public:
  CReportListZiri() = default;
  ~CReportListZiri() override;
  CReportListZiri(const CReportListZiri&) = delete;
  CReportListZiri& operator=(const CReportListZiri&) = delete;

  void Reset() override;
  bool Read(std::istream& is) override { return true; }
  bool Write(std::ostream& os) override;

  uint16_t GetCount() const { return static_cast<uint16_t>(entries_.size()); }
  // Null for an index out of range.
  CReportZiri* GetAt(size_t index) const { return index < entries_.size() ? entries_[index].get() : nullptr; }
  // The display name and duplicate suffix; empty for a null entry.
  CStr GetEntryName(size_t index) const;
  // " 1", " 2" ... among entries of the same display name; empty when the
  // name is unique.
  CStr GetDuplicateSuffix(size_t index) const;
  // The selected entries and, for each, the number of pages it makes.
  int CountSelectedPages() const override;
  int CountEnabledEntries() const override;
  std::vector<int> ListEnabledEntries() const override;
  bool StoppedEarly() const override { return stoppedEarly_; }

  // A yes/no row per entry, then the selected entries' own option tables.
  CReportDataItemBase* AddReportListTable(CReportPageData& page, bool exportOptions,
                                          CReportDataItemBase* after) override;

 protected:
  void Add(std::unique_ptr<CReportZiri> entry);
  // The standard and combined readers: each stored entry goes to the entry
  // the version's table names.
  bool ReadMapped(std::istream& is, const std::vector<std::vector<uint16_t>>& tables);

  std::vector<std::unique_ptr<CReportZiri>> entries_;
  bool stoppedEarly_ = false;
};

class CReportListStandard : public CReportListZiri {
 public:
  enum : uint16_t { kCombined = 0, kSummary = 1, kTabular = 2, kOptions = 11, kSampleLog = 12, kEntries = 13 };
  static constexpr uint8_t kListVersion = 3;

  CReportListStandard();
  void Reset() override;
  uint8_t GetVersion() const override { return kListVersion; }
  bool Read(std::istream& is) override;
};

class CCombinedReportListZiri : public CReportListZiri {
 public:
  enum : uint16_t { kEntries = 12 };
  CCombinedReportListZiri();
  uint8_t GetVersion() const override { return 3; }
  bool Read(std::istream& is) override;
};

class CReportListVezavu : public CReportListZiri {
 public:
  CReportListVezavu();
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
};

// The standard list of report options; null while none is installed.
CReportListStandard* StandardListOf(const CReportOptionsZiri& options);

// The report options of the family own a standard list from then on.
void InstallPycReportLists();

}  // namespace NPyc
