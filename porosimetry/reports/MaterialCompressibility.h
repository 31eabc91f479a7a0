// The material compressibility report: a quadratic in pressure fitted to
// the first intrusion's volumes (before the sample-compressibility
// correction) inside a pressure window, its linear and quadratic
// coefficients reported as the material's compressibility with the fit's
// RMS residual, on a graph page and a table page. The reduction fits it
// too when the report parameters take the correction from this report.
#pragma once
#include <cstdint>
#include <vector>

#include "porosimetry/reports/CurveFits.h"
#include "porosimetry/reports/JaxtilReport.h"

class CReportOptionsTable;

class CMaterialCompressibility : public CJaxtilReport {
 public:
  static constexpr uint8_t kVersion = 3;
  enum : unsigned {
    IDS_NAME = 19880, IDS_GRAPH_SUFFIX = 3102, IDS_TABLE_SUFFIX = 3103, IDS_VOLUME_AXIS = 19882, IDS_FIT = 19886,
    IDS_MEASURED = 19887, IDS_DIFFERENCE = 19888, IDS_NOT_FITTED = 19891, IDS_RESULTS = 19892, IDS_LINEAR = 19893,
    IDS_QUADRATIC = 19894, IDS_RMS = 19895, IDS_NOT_COMPUTED = 19896, IDS_PRESSURE_COLUMN = 19454,
    IDS_FIT_LOW = 20192, IDS_FIT_HIGH = 20193, IDS_SHOW_GRAPH = 20194, IDS_SHOW_TABLE = 20195,
  };

  CMaterialCompressibility();

  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool CanReadVersion(uint8_t v) const override { return v >= 1 && v <= kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool HasOptions() const override { return true; }
  bool EditOptions(CQdEditor* editor) override;
  CStr GetPageTitle(unsigned index) const override;
  unsigned GetDataSetCount() const override { return (m_showGraph ? 1u : 0u) + (m_showTable ? 1u : 0u); }
  CStr GetTitle(unsigned) const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  unsigned GetInteractiveCount() const override { return 1; }
  CReportDataItemBase* BuildPage(unsigned index, CJaxtilPreparedData& data, CReportPageData& page,
                                 CReportDataItemBase* anchor) override;
  CReportDataItemBase* AddOptionsTable(bool withLabels, CReportPageData& page, CReportDataItemBase* anchor) override;

  // The fit of the window's points; fit's status as its caller preset it
  // when the data were not computed.
  bool FitCompressibility(const CJaxtilPreparedData& data, CQuadraticFit& fit);
  // The results of the last fit, or "not computed" where there is none.
  void AddResultRows(CReportOptionsTable& results) const;

  bool m_showGraph = true;
  bool m_showTable = false;
  DJaxtilPressure m_fitLow, m_fitHigh;
  double m_rmsResidual = 0, m_linearCoefficient = 0, m_quadraticCoefficient = 0;
  std::vector<double> m_fitPressures, m_excludedPressures, m_fitVolumes, m_excludedVolumes, m_fittedVolumes;

 private:
  enum EPageKind { kGraphPage = 1, kTablePage = 2 };
  EPageKind PageKind(unsigned index) const;
};
