#include "chemi/static/reports/PlotOptions.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/PlotData.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

void CPlotOptionsBase::Reset() {
  xAutoScale = yAutoScale = 1;
  overlay = 0;
  showLines = showPoints = 1;
  xMin.SetValue(xMin.GetFmt().minimum);
  xMax.SetValue(xMax.GetFmt().maximum);
  yMin.SetValue(yMin.GetFmt().minimum);
  yMax.SetValue(yMax.GetFmt().maximum);
}

bool CPlotOptionsBase::Read(std::istream& is) {
  double xa = 0, xi = 0, ya = 0, yi = 0;
  const bool ok = zad::ReadLE(is, overlay) && zad::ReadLE(is, showPoints) && zad::ReadLE(is, showLines) &&
                  zad::ReadLE(is, xAutoScale) && zad::ReadLE(is, yAutoScale) && zad::ReadLE(is, xa) &&
                  zad::ReadLE(is, xi) && zad::ReadLE(is, ya) && zad::ReadLE(is, yi);
  if (!ok) return false;
  xMax.SetValue(xa);
  xMin.SetValue(xi);
  yMax.SetValue(ya);
  yMin.SetValue(yi);
  return true;
}

bool CPlotOptionsBase::Write(std::ostream& os) {
  zad::WriteLE(os, overlay);
  zad::WriteLE(os, showPoints);
  zad::WriteLE(os, showLines);
  zad::WriteLE(os, xAutoScale);
  zad::WriteLE(os, yAutoScale);
  zad::WriteLE(os, xMax.GetValue());
  zad::WriteLE(os, xMin.GetValue());
  zad::WriteLE(os, yMax.GetValue());
  zad::WriteLE(os, yMin.GetValue());
  return os.good();
}

void CPlotOptionsBase::FromPlotData(const CPlotData& old) {
  showLines = old.GetFlag(0);
  showPoints = old.GetFlag(1);
  xAutoScale = old.GetFlag(2);
  yAutoScale = old.GetFlag(3);
  overlay = old.GetFlag(4);
  xMin.SetValue(old.GetCorner(0).x);
  yMin.SetValue(old.GetCorner(0).y);
  xMax.SetValue(old.GetCorner(1).x);
  yMax.SetValue(old.GetCorner(1).y);
}

int CPlotOptionsBase::GetDrawMode() const {
  if ((showLines != 0) == (showPoints != 0)) return 3;
  return showLines ? 1 : 2;
}

namespace {

void SetupPlotAxis(CReportGraphAxis& axis, bool automatic, const TFormattedNumeric<double>& lo,
                   const TFormattedNumeric<double>& hi) {
  if (automatic) {
    axis.SetAutoScale(true, true);
    return;
  }
  axis.SetAutoScale(false, false);
  // Axes hold stored values and show them in the user's units.
  axis.SetRange(lo.GetValue(), hi.GetValue());
}

}  // namespace

void CPlotOptionsBase::SetupXAxis(CReportGraphAxis& axis) const { SetupPlotAxis(axis, xAutoScale != 0, xMin, xMax); }
void CPlotOptionsBase::SetupYAxis(CReportGraphAxis& axis) const { SetupPlotAxis(axis, yAutoScale != 0, yMin, yMax); }

CReportDataItemBase* CPlotOptionsBase::AddOptionRows(CReportPageData& page, CReportDataItemBase* after,
                                                     unsigned titleId, bool overlayRow, bool displayRows,
                                                     bool showLabels) const {
  CReportOptionsTable::Ptr table =
      CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(CStr(titleId)), 75, 550);
  if (displayRows) {
    table->AddBoolRow(IDS_LINES, showLines != 0);
    table->AddBoolRow(IDS_POINTS, showPoints != 0);
  }
  if (overlayRow) table->AddBoolRow(IDS_OVERLAY, overlay != 0);
  table->AddBoolRow(IDS_AUTO_X, xAutoScale != 0);
  if (!xAutoScale) table->AddFormattedRangeRow(CStr(static_cast<unsigned>(IDS_X_RANGE)), xMin, xMax, nullptr);
  table->AddBoolRow(IDS_AUTO_Y, yAutoScale != 0);
  if (!yAutoScale) table->AddFormattedRangeRow(CStr(static_cast<unsigned>(IDS_Y_RANGE)), yMin, yMax, nullptr);
  return table->GetItem(after);
}
