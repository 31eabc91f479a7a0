// CGasAdsReportOpt: the report-options record of every gas-adsorption sample
// and method (subset type 304). It is its base's record with the family's
// full editor (template 5110), the transpiration rows of the report's
// options table, and the conversions of the report settings of older data
// files (".MGD", "SM", "SI"/"SK", ".HIsh") into a selection of report types.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "gasads/OldReportConverter.h"
#include "gasads/ReportOptionsSubset.h"

namespace plat {
class Window;
}

class CPressureRange;
class CReportType;

class CGasAdsReportOpt : public CReportOptionsSubset {
 public:
  enum : int { IDD_GASADS_REPORT_OPTIONS = 5110 };
  enum : int { kTranspirationOption = 8212 };
  enum : unsigned { IDS_META_ROOT = 3437, IDS_TUBE_DIAMETER = 6840, IDS_TRANSPIRATION = 6842, IDS_MILLIMETRES = 10282 };
  // The block sizes the conversions read (one past the last byte used).
  static constexpr size_t kMgdRecordSize = 8373;
  static constexpr size_t kSmBlockSize = 91;
  static constexpr size_t kSiBlockSize = 72;

  // Held by a sample or method (see CReportOptionsSubset).
  CGasAdsReportOpt(const CReportListBase& prototypes, CCoordSubset* sample, bool registerNow = true);
  // The root of its own file (the factory's).
  CGasAdsReportOpt(const CReportListBase& prototypes, const CFileSpec& file, EHrxState state);
  ~CGasAdsReportOpt() override;

  // The thermal-transpiration flag, as the collected pressures ask for it.
  uint16_t GetPressureOption() const { return GetTranspirationCorrection(); }

  // The full editor in the parent window; false when template 5110 is
  // missing. The window layer installs the editor (SetFullEditorFactory).
  virtual bool CreateFullEditor(plat::Window* parent);
  using FullEditorFactory = std::function<bool(CGasAdsReportOpt& options, plat::Window* parent)>;
  static void SetFullEditorFactory(FullEditorFactory factory);

  // The transpiration rows of the options table (nothing for a model
  // without option 8212).
  void AddOptionRows(CReportOptionsTable& table) override;

  // Report selections of older data files. Each empties the selection, then
  // selects by the older settings; the offsets are within the record or
  // block given. A record or block too short for the bytes read changes
  // nothing and answers false. What a report type could not take over is
  // appended to `warnings`, the import's messages (may be null).
  bool ImportMgdReportSelection(CStr* warnings, std::span<const uint8_t> record);
  bool ImportSmReportSelection(CStr* warnings, std::span<const uint8_t> block, const void* data = nullptr);
  bool ImportSiReportSelection(CStr* warnings, std::span<const uint8_t> block, const void* data = nullptr);
  // A ".HIsh" helium-data import: the isotherm (set up for the run), BET
  // when a Po could be computed, else the user-defined report over absolute
  // pressures up to 380000 mmHg, and Langmuir fitted up to the run's highest
  // pressure.
  void ImportHishReportSelection(void* context, bool poComputed, double highestPressure);
  // What such an import asks of the report types that live in the report
  // layer, installed with the family.
  struct SHishImportHooks {
    std::function<void(CReportType& udr, const CPressureRange& range)> setRangeForAll;
    std::function<void(CReportType& langmuir, double highestPressure)> setPressureLimit;
  };
  static void SetHishImportHooks(SHishImportHooks hooks);

  static void RegisterMeta();

 private:
  template <class F>
  void ForEachConverter(F&& call);
  static CStr LeadingText(std::span<const uint8_t> block, size_t limit);
};

// The factory of subset type 304: null when list 300 is not registered.
CGasAdsReportOpt* CreateGasAdsReportOpt(const CFileSpec& file, EHrxState state);

// The gas-adsorption sample holds these options: its report-options slot,
// the creator of report-options files and the adaptation to a new
// adsorptive. While list 300 is not registered the slot keeps what it made
// before.
void InstallGasAdsReportOptions();
