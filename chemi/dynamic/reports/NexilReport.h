// CNexilReport: the base of every report type of the flow-chemisorption
// family. It adds the type's experiment selection to the report-type base and
// the three steps of a report run: compute from the sample (PrepareCalcs),
// count and name the outputs, and build each output on a page.
//
// Body (every type starts with it): u16 word, written as 2, then the
// selection record. Older files wrote 0 or 1 there: whether the type was
// selected, which now belongs to the report options owning the type.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "chemi/dynamic/FlowChemReportList.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "core/Str.h"
#include "reports/framework/ReportTypeBase.h"

class CChemLibCollectedData;
class CExperiment;
class CFlowChemSample;
class CReportOptionsTable;
class CReportPageData;
class CReportDataItemBase;
namespace plat {
class Window;
}

// What a report shows of one experiment above its numbers.
struct SExperimentHeading {
  enum : unsigned { IDS_TYPE_FIRST = 21421 };
  SExperimentHeading() = default;
  SExperimentHeading(CExperiment& experiment, int32_t index);

  int32_t index = 0;
  uint16_t peakCount = 0;
  bool hasChannel100 = false;
  CStr description;
  CStr typeName;
  CStr calibrationName;
  double startValue = 0;
  double initialValue = 0;
  bool inverted = false;
  bool usesCalibration = false;
  // The experiment itself, for the rows of the calibration it uses; it
  // lives as long as the report run that made the heading.
  const CExperiment* experiment = nullptr;
};

class CNexilReport : public CReportTypeBase, public IFlowChemReportType {
 public:
  enum : unsigned { IDS_SELECTION_ROW = 21889 };
  static constexpr uint16_t kBodyWord = 2;

  CNexilReport(const CFileSpec& file, EHrxState state);
  explicit CNexilReport(CCoordSubset* owner);
  ~CNexilReport() override;

  CStr GetDisplayName() const override { return GetReportName(); }
  virtual CStr GetReportName() const = 0;
  // Whether the report-options editor shows the type's options page.
  virtual bool HasOptionsPage() const { return true; }
  bool HasOptions() const final { return HasOptionsPage(); }
  CStr& GetListName(CStr& out) const override { return out = GetDisplayName(); }
  uint16_t GetSelectedOutputCount() override { return GetOutputCount(); }

  // The report run.
  virtual uint16_t GetOutputCount() { return 1; }
  virtual bool PrepareCalcs(CFlowChemSample& sample) { return true; }
  virtual CReportDataItemBase* BuildPage(uint16_t output, CFlowChemSample& sample, CReportPageData& page,
                                         CReportDataItemBase* after) {
    return after;
  }
  virtual CStr GetPageTitle(uint16_t output) { return GetDisplayName(); }

  // The record: the base body; types append their fields behind it.
  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The sample's collected data through the report options owning the type;
  // null outside a flow-chemisorption sample.
  CChemLibCollectedData* GetCollectedData() const;
  std::shared_ptr<CSelectedExperiments> GetSelectedExperiments() const override { return selection_; }
  // A heading row and one yes/no row per entry of the selection.
  void AddSelectionRows(CReportOptionsTable& table) const;

  // The type's options page in the parent (a document container): made by
  // the editor the window layer installed for the type's report-list id
  // (which answers false without its dialog template). 1 when a page was made.
  using OptionsEditor = std::function<bool(CNexilReport& report, plat::Window* parent)>;
  static void SetOptionsEditor(uint16_t listId, OptionsEditor editor);
  int EditWithDialogs(plat::Window* parent) override;

 private:
  std::shared_ptr<CSelectedExperiments> selection_;
};
