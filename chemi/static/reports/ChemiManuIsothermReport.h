// CChemiManuIsothermReport: the manual isotherm report of a static-
// chemisorption sample. The measured isotherm of each data set (the
// difference isotherm; the first analysis in the "DruxChemi" edition) is
// drawn into up to two fixed-scale graphs with a reference band from 80 to
// 480 pressure units at plus and minus a tolerance around zero uptake, so
// that a run whose uptake leaves the band shows at once. The first graph's
// tolerance is 0.5 % of the sample's ambient free space (0 without one) in
// the "DruxChemi" edition (whose only graph it is), else 0.0215; the second
// graph's is 0.013.
//
// Body (version 2): u16 first graph, u16 second graph, u16 overlay, f64 a
// reserved value kept as stored. Version 1 has the legacy title block
// first.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "chemi/static/reports/ChemStatReportType.h"
#include "core/QdPoint.h"

// A fixed-scale graph of the report with its reference curves (stored
// units).
struct SManualGraph {
  static constexpr int kMaxCurves = 8;
  static constexpr int kMaxPoints = 5;
  struct SCurve {
    std::vector<CQdPoint> points;
    uint32_t colour = 0xFF0000;
    CStr name;
  };
  // Appends a reference curve of up to five points (when fewer than eight
  // exist); an x of the largest finite double ends its points.
  void AddCurve(const std::array<double, 10>& xy);

  uint32_t titleId = 0;
  CStr subtitle;
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  std::vector<SCurve> curves;
};

class CChemiManuIsothermReport : public CChemStatReportType {
 public:
  enum : EFMDataID { kTypeId = 322 };
  enum : uint16_t { kListId = 111 };
  enum : uint32_t { kOptionsDialog = 13038 };
  enum : int32_t { kManualFlag = 6 };
  enum : unsigned {
    IDS_NAME = 6481, IDS_DISPLAY = 6495, IDS_FIRST_GRAPH = 13444, IDS_SECOND_GRAPH = 13445, IDS_FREE_SPACE = 13549,
    IDS_MESSAGES_PAGE = 6494, IDS_CURVE = 6491, IDS_BAND = 6493, IDS_OVERLAYS = 5415, IDS_OVERLAY = 5417,
    IDS_OVERLAY_FILE = 5416, IDS_COMPUTED = 5420, IDS_NO_POINTS = 13552, IDS_SAMPLE_NO_POINTS = 13553,
    IDS_AXIS_PRESSURE = 8121, IDS_AXIS_QUANTITY = 13213,
  };
  static constexpr double kTolerance = 0.0215;
  static constexpr double kSecondTolerance = 0.013;

  CChemiManuIsothermReport(const CFileSpec& file, EHrxState state);
  explicit CChemiManuIsothermReport(CCoordSubset* owner);
  ~CChemiManuIsothermReport() override;

  // The edition whose report shows the first analysis against a band from
  // the sample's free space, and only the first graph.
  static bool IsDruxEdition();

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"ManuIsotherm"); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_DISPLAY)); }
  CStr& GetListName(CStr& out) const override { return out = CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;
  // It selects no points of its own.
  bool UsesReportPressures() const override { return false; }

  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  uint16_t GetOutputCount() override;
  bool UsesAllDataSets() override { return true; }
  bool DoPlotReport(CChemStatReportGen& gen) override;
  CStr GetPageTitle(uint16_t output) override;
  CReportDataItemBase* BuildPage(uint16_t output, CSampleBase& sample, CReportPageData& page, CChemStatReportGen* gen,
                                 CReportDataItemBase* after) override;

  // The two graphs from the sample's free space (stored units).
  void SetupGraphs(double freeSpace);
  const SManualGraph& GetGraph(int i) const { return graphs_[static_cast<size_t>(i)]; }
  const std::vector<CQdPoint>* GetPoints(size_t dataSet) const;
  bool HasMessagesOutput() const { return hasMessages_ != 0; }
  bool IsDataSetFailed(size_t i) const { return i < failed_.size() && failed_[i] != 0; }

  std::array<uint16_t, 2> showGraph{1, 1};
  uint16_t overlay = 1;
  double reservedValue = 400.0;

 private:
  // The graph of an output index (-1 for the messages or none).
  int GraphOfOutput(uint16_t output) const;

  std::array<SManualGraph, 2> graphs_;
  uint16_t hasMessages_ = 0;
  std::array<uint16_t, kMaxDataSets> failed_{};
  std::array<std::unique_ptr<std::vector<CQdPoint>>, kMaxDataSets> points_;
};
