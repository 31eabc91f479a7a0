// CSPCGraphSetEditor: the option page of a graph set (template 1140): the
// calculation type, the x variable and its axis (regression only), the three
// y variables with their axes and control data, and the sort of the records
// (control chart only). The page's title follows the graph set's name.
//
// CSPCControlDataEdit: the modal dialog (template 1142) of one graph's centre
// line and control limits; each value field is enabled while its choice is.
#pragma once
#include <array>

#include "forms/QdEditor.h"
#include "forms/QdFormDialog.h"

class CSPCGraphSet;
class CSPCControlData;
class CQdRadioField;
class CQdCheckField;
template <class T>
class CQdNumericEditField;
template <class T>
class CQdMinMaxSubEditor;
struct zEvent;

class CSPCGraphSetEditor : public CQdEditor {
 public:
  enum : int {
    IDD_GRAPH_SET = 1140,
    IDC_REGRESSION = 1242,
    IDC_CONTROL_CHART = 1243,
    IDC_X_VARIABLE = 1272,
    IDC_X_MIN = 1344,
    IDC_X_MAX = 1345,
    IDC_X_MAX_LABEL = 1341,
    IDC_X_AUTO = 1346,
    IDC_SORT_FIRST = 1332,
    IDC_SORT_LAST = 1336,
    IDC_CONTROL_GROUP = 1276,
    IDC_REGRESSION_GROUP = 1277,
  };
  static constexpr std::array<int, 3> kYVariable{1273, 1274, 1275};
  static constexpr std::array<int, 3> kYMin{1324, 1337, 1347};
  static constexpr std::array<int, 3> kYMax{1325, 1338, 1348};
  static constexpr std::array<int, 3> kYAuto{1326, 1339, 1352};
  static constexpr std::array<int, 3> kControlButton{1271, 1285, 1301};

  CSPCGraphSetEditor(CSPCGraphSet* set, CContainer* frame);
  ~CSPCGraphSetEditor() override;

  bool InitFields() override;
  void RevertData() override;

  // Enabling by the calculation type; then the title.
  int OnCalcTypeClicked(zEvent* e);
  int OnVariableChanged(zEvent* e);
  int OnAxisAutoClicked(zEvent* e);
  void UpdateControls();
  void RefreshTitle();
  // The control-data dialog of graph n (1 to 3).
  void EditControlData(int n);

  // Tests answer the dialog in place of the user (true: OK).
  using ControlDataRunner = std::function<bool(class CSPCControlDataEdit& dialog)>;
  static void SetControlDataRunner(ControlDataRunner runner);

 private:
  CSPCGraphSet* set_;
  CQdCheckField* xAuto_ = nullptr;
  CQdNumericEditField<double>* xMin_ = nullptr;
  CQdNumericEditField<double>* xMax_ = nullptr;
};

class CSPCControlDataEdit : public CMessageFormDlg {
 public:
  enum : int {
    IDD_CONTROL_DATA = 1142,
    IDC_CENTER_FIRST = 1234,
    IDC_CENTER_VALUE_CHOICE = 1236,
    IDC_CENTER_VALUE = 1240,
    IDC_CENTER_UNIT = 1342,
    IDC_LIMIT_FIRST = 1246,
    IDC_LIMIT_SIGMA_CHOICE = 1247,
    IDC_LIMIT_VALUES_CHOICE = 1248,
    IDC_SIGMA = 1249,
    IDC_SIGMA_UNIT = 1256,
    IDC_LIMIT1 = 1252,
    IDC_LIMIT1_UNIT = 1254,
    IDC_LIMIT2 = 1253,
    IDC_LIMIT2_UNIT = 1255,
  };

  CSPCControlDataEdit(plat::Window* parent, CSPCControlData& data, const CStr& title);
  bool InitFields() override;
  CSPCControlData& GetData() { return data_; }

 private:
  CSPCControlData& data_;
  CStr title_;
  bool built_ = false;
};
