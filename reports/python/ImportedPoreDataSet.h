// Pore-size distributions brought in from outside (another instrument, a
// spreadsheet) to lay over the pore graphs of a report: CImportedPoreDataSet
// is one named distribution, CImportedPoreDataSetList the up to 25 of a
// sample's report options, stored with them.
//
// Text sources hold one or more data sets, each a header line and lines of
// number pairs:
//   form A:  <name> (<width unit>, <value unit>, <kind>)
//   form B:  <title line>
//            Pore Diameter (nm)   Cumulative Pore Volume (cm3/g)
// Width units nm, Å/A, um/µm; value units cm3/g, ml/g, mm3/g; kind
// cumulative or incremental. Bytes that are not valid UTF-8 are taken as
// Windows-1252, so old files with "Å" and "µm" read as well as new ones.
#pragma once
#include <cstdint>
#include <istream>
#include <vector>

#include "core/DataContainer.h"
#include "core/Str.h"
#include "models/PoreDistribution.h"

class CDataSetColumn;
class CUnits;
namespace plat {
class Window;
}

struct SImportedPlotOptions {
  enum EKind : int { kCumulative = 0, kIncremental = 1, kPerWidth = 2, kPerDecade = 3, kNone = 4 };
  int Kind = kNone;
};

class CImportedPoreDataSet : public CImportedPoreDistribution, public CDataContainer {
 public:
  enum : unsigned {
    IDS_META_WIDTHS = 3527, IDS_META_SET = 3528, IDS_META_LEADING = 3529,
    IDS_META_TRAILING = 3530, IDS_META_NAME = 3531, IDS_META_VALUES = 3532
  };
  CImportedPoreDataSet() = default;
  CImportedPoreDataSet(const CNumVector<double>& widths, const CNumVector<double>& values,
                       double leading, double trailing, const CStr& name)
      : CImportedPoreDistribution(widths, values, leading, trailing), Name(name) {}

  void Reset() override { Name = CStr(); }
  uint8_t GetVersion() const override { return 2; }
  bool CanReadVersion(uint8_t v) const override { return v <= 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // Fills x (widths in the display unit of lengthUnit) and y from the view
  // the plot kind names; an unknown kind or an invalid set leaves both empty.
  void AddToGraph(CDataSetColumn& x, CDataSetColumn& y, const SImportedPlotOptions& options,
                  const CUnits& lengthUnit, bool forward, bool smoothed) const;

  CStr Name;
};

class CImportedPoreDataSetList : public CDataContainer {
 public:
  static constexpr uint32_t kMaxSets = 25;
  static constexpr int64_t kMaxPoints = 10000;
  // Result codes of one data set of a text source.
  enum EParse : int {
    kParsedLast = 0, kParsedMore = 1, kParsedCut = 2, kTooFewPoints = 3, kNoIncrements = 4,
    kInvalid = 5, kNoHeader = 6, kNoPoints = 7, kNotMonotonic = 8, kBadWidthUnit = 9,
    kBadValueUnit = 10, kBadKind = 11,
    kDecimalComma = 12  // a line written with the decimal comma: nothing is taken
  };
  enum : unsigned {
    IDS_CLIPBOARD_SOURCE = 3066, IDS_REPORT_HEAD = 3113, IDS_IMPORTED = 3114, IDS_REFUSED = 3115,
    IDS_REASON_HEADER = 3116, IDS_REASON_ORDER = 3117, IDS_REASON_CUT = 3118,
    IDS_REASON_INCREMENTS = 3119, IDS_LIMIT = 3120, IDS_NO_CLIPBOARD_TEXT = 3132,
    IDS_REASON_FEW = 3133, IDS_TOO_LARGE = 3144
  };
  // A source longer than this is refused whole: no set is imported.
  static constexpr int64_t kMaxSourceBytes = 64LL << 20;

  void Reset() override { sets_.clear(); }
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  size_t GetCount() const { return sets_.size(); }
  size_t GetCountCapped() const { return std::min<size_t>(sets_.size(), kMaxSets); }
  CImportedPoreDataSet& GetDataSet(size_t i) { return sets_[i]; }
  const CImportedPoreDataSet& GetDataSet(size_t i) const { return sets_[i]; }
  // Appends while fewer than 25 are held; false when full.
  bool Add(const CImportedPoreDataSet& set);
  void RemoveAt(const std::vector<size_t>& indices);
  std::vector<CImportedPoreDataSet>::const_iterator begin() const { return sets_.begin(); }
  std::vector<CImportedPoreDataSet>::const_iterator end() const { return sets_.end(); }

  // Parses every data set of a text source into the list; returns how many
  // were imported. message stays empty when all went well and otherwise holds
  // the whole report for the user (source, one line per data set, help).
  static size_t ImportFromStream(std::istream& is, CImportedPoreDataSetList& list, CStr& message,
                                 const CStr& source);
  // The dialog of the list; true when closed with OK (Cancel restores the
  // list as it was).
  bool EditDialog(plat::Window* parent);
  // Imports the clipboard's text; true when at least one set came in. Sets
  // of an intrusion cycle get a prefix the user is asked for.
  bool PasteFromClipboard(plat::Window* window);
  // Renames the sets from index first on as "<prefix> : <old name>".
  void PrefixNames(size_t first, const CStr& prefix);

 private:
  std::vector<CImportedPoreDataSet> sets_;
};
