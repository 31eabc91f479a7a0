// CReportStyleDialog: edits the process-wide report style live. Every change
// is broadcast at once to the open report windows; OK writes the style file
// (message 2767 when it cannot be written; the dialog closes all the same),
// Cancel puts the style back as it was and broadcasts that too.
//
// Nine font rows, each a button that opens the font dialog and a preview
// text in the row's font; the banner text and logo; curve and frame line
// widths, the curve line style; the grid switches and styles of two kinds.
#pragma once
#include <array>

#include "forms/QdFormDialog.h"
#include "reports/output/ReportFonts.h"

enum : int {
  IDD_REPORT_STYLE = 1057,
  IDC_STYLE_FONT0 = 1130,     // 1130..1138
  IDC_STYLE_PREVIEW0 = 1150,  // 1150..1158
  IDC_STYLE_TEXT_SHOWN = 1174,
  IDC_STYLE_TEXT = 1175,
  IDC_STYLE_LOGO_SHOWN = 1176,
  IDC_STYLE_LOGO_FILE = 1177,
  IDC_STYLE_LOGO_BROWSE = 1178,
  IDC_STYLE_LOGO_HEIGHT = 1179,
  IDC_STYLE_LOGO_HEIGHT_LABEL = 1180,
  IDC_STYLE_LOGO_HEIGHT_UNIT = 1200,
  IDC_STYLE_LOGO_WIDTH = 1210,
  IDC_STYLE_LOGO_WIDTH_LABEL = 1211,
  IDC_STYLE_LOGO_WIDTH_UNIT = 1212,
  IDC_STYLE_CURVE_WIDTH = 1557,
  IDC_STYLE_CURVE_STYLE = 1559,
  IDC_STYLE_FRAME_WIDTH = 1561,
  IDC_STYLE_GRID1_STYLE = 1114,  // 1114-1115
  IDC_STYLE_GRID2_STYLE = 1116,  // 1116-1117
};
enum : unsigned { IDS_STYLE_FILE_NOT_WRITTEN = 2767 };

// Row i of the dialog edits style record kStyleRows[i].
constexpr std::array<int, 9> kStyleRows = {2, 3, 4, 5, 6, 7, 8, 9, 1};
// The stored values of the curve line style combo, in its order.
constexpr std::array<int, 7> kCurveStyleValues = {-1, 2, 4, 5, 3, 0, 1};
// The grid switch (index of SReportStyleData::grid) of a check box id of
// the dialog; -1 for another id.
int GridSwitchOfControl(int id);

namespace plat {
class Window;
}

class CReportStyleDialog : public CMessageFormDlg {
 public:
  explicit CReportStyleDialog(plat::Window* parent);
  ~CReportStyleDialog() override;
  bool InitFields() override;
  bool CanAccept() override;
  bool CanCancel() override;

  // The font of row i as its preview shows it.
  const plat::Font& GetPreviewFont(int row) const { return previews_[static_cast<size_t>(row)]; }

 private:
  void BuildPreviews();
  void SetPreview(int row);
  void OnFontButton(int row);
  void OnBrowseLogo();
  std::array<plat::Font, 9> previews_;
};

void RunReportStyleDialog(plat::Window* parent);
