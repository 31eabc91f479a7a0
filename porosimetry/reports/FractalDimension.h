// The fractal dimension report: a power law V = exp(b) P^s fitted to the
// cumulative intrusion volumes inside a pressure window, the dimension
// 3 - s with the fit's RMS residual. Two user windows and the threshold
// range (from the threshold pressure up), each with its graph and table
// pages; the summary fits both windows on a copy.
#pragma once
#include <cstdint>
#include <vector>

#include "porosimetry/reports/CurveFits.h"
#include "porosimetry/reports/JaxtilReport.h"

class CReportGraphCurve;

class CFractalDimension : public CJaxtilReport {
 public:
  static constexpr uint8_t kVersion = 6;
  enum ERange : unsigned { kThresholdRange = 0, kWindow2 = 1, kWindow1 = 2 };
  enum : unsigned {
    IDS_NAME = 19900, IDS_NOT_FITTED = 19899, IDS_THRESHOLD_TITLE = 19903, IDS_WINDOW1 = 19876,
    IDS_WINDOW2 = 19877, IDS_GRAPH1 = 19878, IDS_GRAPH2 = 19879, IDS_RESULTS2 = 19897, IDS_RESULTS1 = 19898,
    IDS_THRESHOLD = 19908, IDS_WINDOW = 19909, IDS_DIMENSION = 19907, IDS_RMS = 19895, IDS_X_AXIS = 19904,
    IDS_Y_AXIS = 19905, IDS_THRESHOLD_X = 19295, IDS_THRESHOLD_Y = 19885, IDS_FIT = 19889, IDS_MEASURED = 19890,
    IDS_DIFFERENCE = 19888, IDS_ENTERED = 3099, IDS_COMPUTED = 3100, IDS_GRAPH_SUFFIX = 3102,
    IDS_TABLE_SUFFIX = 3103,
  };

  CFractalDimension();
  CFractalDimension(const CFractalDimension& o);
  CFractalDimension& operator=(const CFractalDimension& o);

  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool HasOptions() const override { return true; }
  bool EditOptions(CQdEditor* editor) override;
  unsigned GetDataSetCount() const override;
  CStr GetTitle(unsigned) const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  unsigned GetInteractiveCount() const override { return 1; }
  CStr GetPageTitle(unsigned index) const override;
  CReportDataItemBase* BuildPage(unsigned index, CJaxtilPreparedData& data, CReportPageData& page,
                                 CReportDataItemBase* anchor) override;
  CReportDataItemBase* AddOptionsTable(bool withLabels, CReportPageData& page, CReportDataItemBase* anchor) override;

  // The fit of one range; the slope of the fit gives 3 - dimension.
  bool FitRange(unsigned range, const CJaxtilPreparedData& data, CPowerLawFit& fit);
  // The threshold graph: the cumulative volume of each fitted point against
  // its pressure above the threshold.
  void FillThresholdCurve(CReportGraphCurve& curve) const;

  bool m_showThresholdGraph = false;
  bool m_showGraph1 = true;
  bool m_showTable1 = false;
  DJaxtilPressure m_low1, m_high1;
  bool m_showGraph2 = true;
  bool m_showTable2 = false;
  DJaxtilPressure m_low2, m_high2;
  double m_thresholdPressure = 0;
  bool m_thresholdEntered = false;
  double m_rmsResidual = 0;
  std::vector<double> m_fitPressures, m_fitVolumes, m_excludedPressures, m_excludedVolumes, m_fittedVolumes;

 private:
  unsigned KindOf(unsigned index) const;
};
