// The report options of a porosimetry sample, method or default sample, or
// the root record of a report-options file (*.RPO): the options' name, the
// report parameters and the list of report types with their options.
//
// The report types themselves belong to the data reduction, which installs
// the list this record owns (SetListFactory). Where none is installed (the
// records used without the reports) the list keeps the bytes it was read
// with (it and the imported pore data sets that follow it in the body), so
// a file read and written again keeps every report's options; such a new
// record holds an empty list.
#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "core/Str.h"
#include "documents/CoordSubset.h"
#include "porosimetry/JaxtilReportParams.h"
#include "reports/framework/BaseReport.h"

class CImportedPoreDataSetList;
class CQdEditor;
class CReportDataItemBase;
class CReportPageData;

// The positions of the porosimetry report list: a report is addressed by
// its position.
namespace NHgReportList {
enum EPosition : unsigned {
  kSummary = 0, kTable = 1, kPrimaryGraph = 2, kGraph3 = 3, kGraph4 = 4, kGraph5 = 5, kGraph6 = 6,
  kGraph7 = 7, kGraph8 = 8, kGraph9 = 9, kGraph10 = 10, kGraph11 = 11, kMayerStowe = 12,
  kPoreStructure = 13, kMaterialCompressibility = 14, kPoreThroatRatio = 15, kFractalDimension = 16,
  kReverberi = 17, kUserDefined = 18, kOptions = 19, kSampleLog = 20,
};
constexpr unsigned kCount = 21;
// The list's record version.
constexpr uint8_t kVersion = 6;
}  // namespace NHgReportList

// What the report options and their editors need of the report list; the
// data reduction's list implements it. An entry the program has no report
// type for is null.
class CHgReportListBase : public CBaseReportList {
 public:
  CHgReportListBase() : CBaseReportList(0, true) {}
  virtual CBaseReport* GetReport(unsigned position) const = 0;
  // Among entries of one name, the entry's number from 1 in list order; 0
  // for a name no other entry has (or no entry).
  int GetInstanceNumber(unsigned position) const;
  // " %d" with the instance number; empty for number 0.
  CStr GetInstanceSuffix(unsigned position) const;
  // The entry's name and suffix as the check list shows it; empty for an
  // entry the list cannot offer (none there, or one it cannot store).
  virtual CStr GetItemText(unsigned position) const;
  unsigned CountSelected() const;
  // The positions of the selected entries, in list order.
  std::vector<int> ListSelected() const;
  // The yes/no row of every entry, then each selected entry's own options
  // table; the last item.
  virtual CReportDataItemBase* AddOptionsTables(bool withLabels, CReportPageData& page,
                                                CReportDataItemBase* anchor) = 0;
  // Opens the entry's options editor from the report-options editor given;
  // false when the entry has none in this program.
  virtual bool EditOptions(unsigned position, CQdEditor* editor) { return false; }
  // Set by a read that met a stored entry the program has no report type
  // for in a list it cannot keep in part: the list holds its defaults and
  // the record keeps the stored bytes instead.
  bool IsUnreadable() const { return unreadable_; }
  // Set by a read that kept the stored entries from the first one without a
  // report type onwards as bytes, with everything after them in the stream
  // (the imported data sets among it); the writer puts them back after the
  // entries before them.
  bool HoldsStreamTail() const { return !tail_.empty(); }
  // Set by a read of an older list that met a stored entry the program has
  // no report type for: the entries before it hold their stored options and
  // selection, the rest of the stream was passed over; the owner keeps the
  // stored bytes to write back, so the list is shown but not changed.
  bool IsReadOnly() const { return readOnly_; }

 protected:
  bool unreadable_ = false;
  bool readOnly_ = false;
  std::string tail_;
};

class CJaxtilReportOptions : public CCoordSubset {
 public:
  static constexpr uint8_t kVersion = 3;
  enum : unsigned { IDS_DEFAULT_DESCRIPTION = 1898, IDS_DESCRIPTION = 19171, IDS_OVERLAYS = 1896,
                    IDS_REFERENCE = 19184, IDS_SPECIFICATION = 19183, IDS_NONE = 20032,
                    IDS_IMPORTED_DAMAGED = 3134 };

  // The root record of a report-options file.
  CJaxtilReportOptions(const CFileSpec& spec, EHrxState mode);
  // Nested in a sample, method or default sample.
  explicit CJaxtilReportOptions(CCoordSubset* parent);
  static CJaxtilReportOptions* CreateAndLoad(const CFileSpec& spec, EHrxState mode) {
    return new CJaxtilReportOptions(spec, mode);
  }

  EFMDataID GetTypeId() const override { return SUBSET_HGPORO_REPORT_OPTIONS; }
  int WriteToFile(CSubsetFile* file) override;
  const CStr& GetDescription() const override { return Description; }
  void SetDescription(const CStr& text) override { Description = text; }

  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The options' settings table (name, overlays, reference and limit
  // files) and the report parameters' rows, after anchor; the last item.
  CReportDataItemBase* AddReportTable(CReportPageData* page, CReportDataItemBase* anchor, bool withLabels) const;
  using CCoordSubset::AddReportTable;

  // Whether the stored list is kept as it was read (no list installed, or
  // an older one naming reports this program lacks), so its reports cannot
  // be chosen; the list shows what of it could be read.
  bool HasStoredReportList() const { return !storedTail_.empty(); }

  using ListFactory = std::function<std::unique_ptr<CHgReportListBase>()>;
  static void SetListFactory(ListFactory factory);
  // The report-list dialog over the main window; true unless cancelled.
  using Chooser = std::function<bool(CJaxtilReportOptions& options)>;
  static void SetChooser(Chooser chooser);
  bool SelectReports();

  // Null while no list is installed.
  CHgReportListBase* GetReportList() const { return list_.get(); }

  // The imported pore data sets, kept as their stored record. A damaged
  // record gives an empty list and false (message, when given, says why).
  bool ReadImportedSets(CImportedPoreDataSetList& list, CStr* message = nullptr) const;
  // Stores list (at most 25 sets); false, with the record as it was, where
  // the options write their stored list back unchanged or the list cannot
  // be written.
  bool WriteImportedSets(CImportedPoreDataSetList& list);

  CStr Description;
  CJaxtilReportParams ReportParams;

 private:
  void Construct();
  // The stored report list and imported data sets, as read; and whether
  // the imported data sets were part of it (version 3 and later).
  std::string storedTail_;
  bool tailHasImported_ = false;
  std::unique_ptr<CHgReportListBase> list_;
  // The imported pore data sets as read, behind a list read into entries.
  std::string importedSets_;
};
