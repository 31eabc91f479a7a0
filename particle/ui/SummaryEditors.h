// The editors of a particle sample's summary report, pages of the sample's
// window: the bases, the number means, the statistics with their spread and
// interval, the n-sigma multipliers and the confidence level, and three
// switches whose buttons open the percentiles, the sizes and the peak
// columns on pages of their own. The sedimentation summary's page adds the
// scale and its six sections. Every field edits the live record.
#pragma once
#include <cstdint>

#include "core/UnitSelectionChangeNotify.h"
#include "forms/QdComboField.h"
#include "particle/ui/ReportOptionEditors.h"

class CContainer;

namespace NPartlib {

class CBaseSummaryDesc;
class CPeakColumnTable;
class CPeakFindingOptions;
class CPeakVariable;
class CVedezeSummaryDesc;

class CBaseSummaryDescEditor : public CParticleReportPage {
 public:
  enum : int {
    IDC_AREA = 6137, IDC_NUMBER = 6138, IDC_MASS = 6139, IDC_NUMBER_MEAN0 = 6504,
    IDC_NSIGMA1 = 6120, IDC_NSIGMA2 = 6121, IDC_CONFIDENCE = 6162, IDC_FIRST_OPTION2 = 6151,
    IDC_PERCENTILES_ON = 6129, IDC_SIZES_ON = 6130, IDC_PEAKS_ON = 6131,
    IDC_PERCENTILES = 6501, IDC_SIZES = 6502, IDC_PEAKS = 6503,
  };
  CBaseSummaryDescEditor(CContainer* frame, CBaseSummaryDesc& summary, int templateId);
  CBaseSummaryDesc& GetSummary() const { return summary_; }

 private:
  CBaseSummaryDesc& summary_;
};

class CVedezeSummaryEditor : public CBaseSummaryDescEditor {
 public:
  enum : int { IDD = 24064, IDC_SCALE_FIRST = 6132, IDC_SCALE_LAST = 6134 };
  CVedezeSummaryEditor(CContainer* frame, CVedezeSummaryDesc& summary);

 private:
  CVedezeSummaryDesc& summary_;
  short scale_ = 0;  // an NBaseSummaryDesc::ESumStatType
};

// The ten percentiles (template 6534) or the ten sizes (6535): a check box
// and a value each, with the units in the caption.
class CPartSumPercentileEditor : public CQdEditor, public CUnitSelectionChangeNotify {
 public:
  enum : int { IDD = 6534, IDC_CAPTION = 6101, IDC_VALUE0 = 6102, IDC_CHECK0 = 6112, IDC_UNIT0 = 6122 };
  CPartSumPercentileEditor(CContainer* frame, CBaseSummaryDesc& summary);
  static bool Open(CBaseSummaryDesc& summary, CQdEditor& summaryEditor);
  void UpdateLabels();
  void OnUnitSelectionChange() override { UpdateLabels(); }
  CBaseSummaryDesc& GetSummary() const { return summary_; }

 private:
  CBaseSummaryDesc& summary_;
};

class CSumSizesEditor : public CQdEditor, public CUnitSelectionChangeNotify {
 public:
  enum : int { IDD = 6535, IDC_CAPTION = 6101, IDC_VALUE0 = 6102, IDC_CHECK0 = 6212 };
  CSumSizesEditor(CContainer* frame, CBaseSummaryDesc& summary);
  static bool Open(CBaseSummaryDesc& summary, CQdEditor& summaryEditor);
  void UpdateLabels();
  void OnUnitSelectionChange() override { UpdateLabels(); }
  CBaseSummaryDesc& GetSummary() const { return summary_; }

 private:
  CBaseSummaryDesc& summary_;
};

// The peak table's columns 1 to 7, each chosen from the catalogue of peak
// quantities, with the smallest peak counted and the multipliers.
class CSumPeakColumnsEditor : public CQdEditor {
 public:
  enum : int { IDD = 24032, IDC_MINIMUM = 6105, IDC_NSIGMA1 = 6102, IDC_NSIGMA2 = 6103, IDC_CONFIDENCE = 6104,
               IDC_COLUMN1 = 6111 };
  CSumPeakColumnsEditor(CContainer* frame, CBaseSummaryDesc& summary, CPeakFindingOptions& finding);
  static bool Open(CBaseSummaryDesc& summary, CQdEditor& summaryEditor, CPeakFindingOptions& finding);
  CBaseSummaryDesc& GetSummary() const { return summary_; }

 private:
  CBaseSummaryDesc& summary_;
};

// The name of a peak quantity in the column lists.
CStr PeakListName(const CPeakVariable& v, double nSigma1, double nSigma2, double level);

class CSumPeakComboBox : public CQdComboBoxField {
 public:
  CSumPeakComboBox(int controlId, CPeakVariable& column, CPeakColumnTable& columns);
  const void* GetDataAddress() const override { return &column_; }
  // The catalogue's names with the multipliers and level now; the column's
  // quantity selected.
  void Load() override { FillList(); }
  bool Save() override { return OnSelectionChanged(); }
  void FillList();
  bool OnSelectionChanged();

 private:
  CPeakVariable& column_;
  CPeakColumnTable& columns_;
};

bool OpenSummaryEditor(CVedezeSummaryDesc& summary, CContainer* container);

}  // namespace NPartlib
