// CRSGraphAxisDlg: the axis dialog of a graph window. Three columns, for the
// window's x axis, y axis and second y axis; each sets automatic or fixed
// ends, the range, reversed, linear or logarithmic and the grid. A column
// without an axis is hidden. A range whose maximum is not above its minimum
// is refused and the dialog stays open.
#pragma once
#include "platform/ui/Dialog.h"

class CAxisGraphView;
class CReportGraphWin;

enum : int {
  IDD_GRAPH_AXES = 1052,
  IDC_AXES_SCALE = 1600,     // + 2k linear, + 2k + 1 logarithmic
  IDC_AXES_GRID = 1620,      // + k
  IDC_AXES_REVERSED = 1630,  // + k
  IDC_AXES_AUTO_MAX = 1640,
  IDC_AXES_MAX = 1650,
  IDC_AXES_AUTO_MIN = 1660,
  IDC_AXES_MIN = 1670,
  IDC_AXES_TITLE = 1680,
};

enum : unsigned { IDS_AXIS_NOT_A_NUMBER = 1763, IDS_AXIS_RANGE_ORDER = 1764 };

class CRSGraphAxisDlg : public plat::Dialog {
 public:
  CRSGraphAxisDlg(plat::Window* parent, CReportGraphWin& graph);

  struct SColumn {
    CAxisGraphView* axis = nullptr;
    int autoMax = 1, autoMin = 1;
    double max = 0, min = 0;
    int reversed = 0, scale = 0, grid = 0;
  };
  SColumn columns[3];
  void UpdateControls();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id, int code) override;

 private:
  void ToControls();
  bool FromControls();
  void Refuse(unsigned messageId, int control);
  int badControl_ = 0;
};
