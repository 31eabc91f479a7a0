// The options of one pore graph, a page beside the sample's Report Options
// page: points, line or bars, the x quantity and scale, the second x
// quantity, the plotted quantity and what is drawn besides it, which runs,
// and each axis' range. Its caption and the graph's name follow the
// quantities chosen; the Report Options list shows the new name.
#pragma once
#include "core/UnitSelectionChangeNotify.h"
#include "forms/QdEditor.h"

class CPorosimetryGraph;
template <class T>
class CQdComboBoxTypedField;
template <class T>
class CQdNumericEditField;

class CPoreGraphEditor : public CQdEditor, public CUnitSelectionChangeNotify {
 public:
  enum : int {
    IDD = 19020, IDC_POINTS = 101, IDC_CONNECT = 102, IDC_HISTOGRAM = 103, IDC_X_FIRST = 104, IDC_X_LAST = 106,
    IDC_LINEAR = 107, IDC_LOG = 108, IDC_SECOND_X_FIRST = 560, IDC_SECOND_X_LAST = 563, IDC_X_AUTO = 109,
    IDC_X_MIN_LABEL = 110, IDC_X_MIN = 111, IDC_X_MAX = 112, IDC_X_MAX_LABEL = 113, IDC_Y_TYPE = 114,
    IDC_OVERLAY = 115, IDC_Y_AUTO = 116, IDC_Y_MIN_LABEL = 117, IDC_Y_MIN = 118, IDC_Y_MAX = 119,
    IDC_Y_MAX_LABEL = 120, IDC_INTRUSION_FIRST = 121, IDC_INTRUSION_LAST = 123, IDC_EXTRUSION_FIRST = 124,
    IDC_EXTRUSION_LAST = 126,
  };
  enum : unsigned { IDS_CAPTION = 19281 };

  CPoreGraphEditor(CContainer* parent, CPorosimetryGraph* graph, const CFileSpec& file);
  ~CPoreGraphEditor() override;
  const void* Edited() const { return graph_; }

  void FillYTypeCombo();
  void FillOverlayCombo();
  void UpdateCaption();
  void OnXTypeChanged();
  void OnYTypeChanged();
  void UpdateFields() override;
  void OnUnitSelectionChange() override;

 private:
  void RefreshAxisFields(bool x);
  // The Report Options page beside it shows the graph's new name.
  void UpdateReportOptionsPage();

  CPorosimetryGraph* graph_;
  CQdComboBoxTypedField<uint16_t>* yCombo_ = nullptr;
  CQdComboBoxTypedField<uint16_t>* overlayCombo_ = nullptr;
  CQdNumericEditField<double>* limits_[4] = {};
  bool building_ = true;
};
