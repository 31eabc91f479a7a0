// CSulvekSPCPSDHistory: the SPC report of a porosimetry series that shows
// how the pore-size distribution develops from sample to sample: one graph
// with x the pressure or pore size (logarithmic, twenty bins a decade over
// the quantity's whole range), y the chosen differential value and depth
// the sample number; each sample that reduces gives one curve, placed on
// its own sample number. A bin outside the span a sample measured has no
// value (rather than the curve's end value).
//
// Record (container version 1): four u16 in this order, 8 bytes: title
// kind (1 the first title, any other the second), the value (0
// differential pore volume, 1 differential volume percent, 2 differential
// pore area), the run (0 intrusion, 1 extrusion), the x quantity (0
// pressure, 1 pore size).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "reports/spc/SPCReport.h"

class CJaxtilPreparedData;
class CReportGraphData;

class CSulvekSPCPSDHistory : public CSPCReport {
 public:
  static constexpr uint16_t kTypeId = 595;
  static constexpr uint16_t kListId = 3013;
  static constexpr uint32_t kTemplateId = 19064;
  enum EVar : uint16_t { kDiffVolume = 0, kDiffVolumePercent = 1, kDiffArea = 2 };
  enum EShowIntExt : uint16_t { kIntrusion = 0, kExtrusion = 1 };
  enum ECalcRange : uint16_t { kAgainstPressure = 0, kAgainstPoreSize = 1 };
  enum : unsigned {
    IDS_NAME = 19840, IDS_TITLE_1 = 19841, IDS_TITLE_2 = 19842, IDS_DEPTH_AXIS = 19843,
    IDS_PRESSURE_AXIS = 19295, IDS_DIFF_VOLUME_AT_PRESSURE = 28901,
  };

  CSulvekSPCPSDHistory(const CFileSpec& spcFile, EHrxState mode);
  explicit CSulvekSPCPSDHistory(CCoordSubset* owner);
  ~CSulvekSPCPSDHistory() override;

  EFMDataID GetTypeId() const override { return static_cast<EFMDataID>(kTypeId); }
  CStr GetClassName() const override { return CStr(u"CSulvekSPCPSDHistory"); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kTemplateId; }
  uint16_t GetReportListId() const override { return kListId; }
  CStr& GetListName(CStr& out) const override { return out = GetDisplayName(); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override { return new CSulvekSPCPSDHistory(owner); }
  int EditWithDialogs(plat::Window* parent) override;
  using EditorFactory = std::function<void(CSulvekSPCPSDHistory& report, plat::Window* parent)>;
  static void SetEditorFactory(EditorFactory f);

  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  void BuildInstance(uint16_t index, CSPCAllData& data, CSPCSampleList& samples, CReportPageData& page) override;
  // The graph over these files (sample k is number k + 1).
  CReportGraphData* BuildGraph(const std::vector<CFileSpec>& files, CReportPageData& page);

  void SetSettings(uint16_t titleKind, uint16_t var, uint16_t showIntExt, uint16_t calcRange);
  uint16_t& TitleKindRef() { return titleKind_; }
  uint16_t& VarRef() { return var_; }
  uint16_t& ShowIntExtRef() { return showIntExt_; }
  uint16_t& CalcRangeRef() { return calcRange_; }
  uint16_t GetTitleKind() const { return titleKind_; }
  uint16_t GetVar() const { return var_; }
  uint16_t GetShowIntExt() const { return showIntExt_; }
  uint16_t GetCalcRange() const { return calcRange_; }

  // The bin centres (internal units) of the x quantity's range.
  std::vector<double> BinCentres() const;
  static std::vector<double> BinCentres(double minimum, double maximum);
  // One value per centre from reduced data; NaN outside the run's span, 0
  // for every bin when the run has no point.
  std::vector<double> Values(const CJaxtilPreparedData& data, const std::vector<double>& centres) const;
  // The y-axis title's string id (0 for a value out of range).
  unsigned YTitleId() const;

 private:
  uint16_t titleKind_ = 0;
  uint16_t var_ = 0;
  uint16_t showIntExt_ = 0;
  uint16_t calcRange_ = 0;
};
