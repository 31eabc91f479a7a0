// The porosimetry report list: one report of each type in a fixed order,
// each with its own options and selected word; a report's position is its
// identity (NHgReportList::EPosition). The sample's report run walks it in
// order, the report-options editor shows it as a check list, the options
// report prints a row per entry and each selected report's options.
//
// The list builds each position's report through the maker registered for
// it: the pore graphs and the material compressibility are built in, the
// other report types register theirs at start-up (SetEntryMaker). A
// position without a maker stays empty.
//
// Record (version 6): u16 count, then each entry as its own versioned
// record. Older lists stored fewer entries in another order (MapStoredIndex);
// versions 1 to 3 put a word before each entry, versions 3 to 5 end with a
// 15-byte block. The writer stores the entries up to the first empty
// position; a stored entry for an empty position of a version-6 list is kept
// with everything after it as bytes, and an older list that names one is
// read up to it and kept whole by its owner, so nothing of a file is lost.
#pragma once
#include <bitset>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>

#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/reports/JaxtilReport.h"

class CPorosimetryGraph;

class CHgReportList : public CHgReportListBase {
 public:
  static constexpr uint8_t kVersion = NHgReportList::kVersion;
  enum : unsigned { IDS_OPTIONS_TITLE = 20215, IDS_NO_EDITOR = 18449 };

  // Builds the report of one position; the list is the one being built
  // (the entries before this position exist).
  using EntryMaker = std::function<std::unique_ptr<CJaxtilReport>(CHgReportList& list)>;
  // Every list built from then on holds that maker's report at the position
  // (NHgReportList::EPosition); an empty maker leaves the position empty.
  static void SetEntryMaker(unsigned position, EntryMaker maker);
  static EntryMaker GetEntryMaker(unsigned position);
  // Runs after a list older than version 5 was read, to carry settings
  // between reports that later versions keep apart.
  using OldListFixUp = std::function<void(CHgReportList& list)>;
  static void SetOldListFixUp(OldListFixUp fixUp);
  static OldListFixUp GetOldListFixUp();

  CHgReportList();

  CJaxtilReport* GetReport(unsigned position) const override;
  CPorosimetryGraph* GetPrimaryGraph() const;
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool CanReadVersion(uint8_t v) const override { return v >= 1 && v <= kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  CStr GetItemText(unsigned position) const override;
  CReportDataItemBase* AddOptionsTables(bool withLabels, CReportPageData& page, CReportDataItemBase* anchor) override;
  bool EditOptions(unsigned position, CQdEditor* editor) override;

  // The position a stored entry of a list of that version is read into;
  // 21 or beyond names no position.
  static unsigned MapStoredIndex(uint8_t version, unsigned index);
  // The entries the writer stores: those before the first empty position.
  unsigned GetWrittenCount() const;

 private:
  uint16_t tailCount_ = 0;
  unsigned tailFrom_ = 0;
  // The positions the last read gave their stored record.
  std::bitset<NHgReportList::kCount> read_;
};

// The report options of the family own such a list from then on.
void InstallHgReportList();
