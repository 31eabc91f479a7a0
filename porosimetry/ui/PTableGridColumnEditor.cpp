#include "porosimetry/ui/PTableGridColumnEditor.h"

#include <algorithm>
#include <tuple>

#include "core/Units.h"
#include "forms/FieldContainer.h"
#include "forms/QdNumericEditField.h"

namespace {

// The cell's text read in the column's format, pulled into its range; an
// empty cell is 0.
double ReadCellText(const CFmtNum& fmt, const CStr& text) {
  CStr t = text;
  t.Trim();
  double v = 0;
  if (!t.IsEmpty() && !fmt.ParseText(t, nullptr, v)) v = 0;
  return std::clamp(v, fmt.minimum, fmt.maximum);
}

}  // namespace

CPTableGridColumnEditor::CPTableGridColumnEditor(plat::Window* parent, CStr* text, int column, unsigned scanMode,
                                                 const CStr& title)
    : CMessageFormDlg(parent, IDD), text_(text), title_(title) {
  const CStr start = text_ ? *text_ : CStr();
  switch (column) {
    case 2:
      label_ = CStr(IDS_INCREMENT);
      increment_.SetValue(ReadCellText(NHgPoro::JaxtilPressureIncrementFmt(), start));
      hasField_ = AddNumericEditField(IDC_VALUE, increment_, 0, IDC_UNIT) != nullptr;
      break;
    case 3:
      label_ = CStr(IDS_PER_DECADE);
      perDecade_.SetValue(static_cast<unsigned short>(ReadCellText(NHgPoro::PointsPerDecadeFmt(), start) + 0.5));
      hasField_ = AddField(new CQdNumericEditField<unsigned short>(IDC_VALUE, perDecade_, 0, IDC_UNIT)) != nullptr;
      break;
    case 5:
      label_ = CStr(IDS_VOLUME);
      volume_.SetValue(ReadCellText(NHgPoro::SpecificIntVolFmt(), start));
      hasField_ = AddNumericEditField(IDC_VALUE, volume_, 0, IDC_UNIT) != nullptr;
      break;
    case 6:
      label_ = CStr(IDS_SCAN_RATE);
      if (scanMode == 1) {
        intrusionRate_.SetValue(ReadCellText(NHgPoro::IntrScanRateFmt(), start));
        hasField_ = AddNumericEditField(IDC_VALUE, intrusionRate_, 0, IDC_UNIT) != nullptr;
      } else {
        pressureRate_.SetValue(ReadCellText(NHgPoro::PressScanRateFmt(), start));
        hasField_ = AddNumericEditField(IDC_VALUE, pressureRate_, 0, IDC_UNIT) != nullptr;
      }
      break;
    default:
      break;
  }
  if (hasField_) AddStaticField(IDC_LABEL, label_);
  SetOpenCallback([this] {
    if (!title_.IsEmpty()) SetWindowText(title_.View());
  });
  // The grid stores the text the field shows, in the column's own format.
  SetAcceptCallback([this] {
    plat::Window* field = GetDlgItem(IDC_VALUE);
    if (text_ && field && hasField_) *text_ = CStr(field->GetWindowText());
  });
}

bool EditPTableGridColumnValue(plat::Window* parent, int column, unsigned scanMode, bool allRows, CStr& text) {
  CStr edited = text;
  CPTableGridColumnEditor dlg(parent, &edited, column, scanMode,
                              CStr(allRows ? CPTableGridColumnEditor::IDS_TITLE_ALL
                                           : CPTableGridColumnEditor::IDS_TITLE_SELECTED));
  if (!dlg.HasValueField() || !dlg.RunModal()) return false;
  text = edited;
  return true;
}

CPTableInsertPointsDlg::CPTableInsertPointsDlg(plat::Window* parent, double from, double to, double fillPressure,
                                               size_t rows)
    : CMessageFormDlg(parent, IDD) {
  const double top = NHgPoro::JaxtilPressureFmt().maximum;
  From.SetValue(std::clamp(from, fillPressure, top));
  To.SetValue(std::clamp(to, fillPressure, top));
  const unsigned short most = static_cast<unsigned short>(rows + 2 < 2499 ? 2499 - rows : 2);
  Count = std::min<unsigned short>(3, most);
  for (auto [id, label, unit, value] : {std::tuple{IDC_FROM, IDC_FROM_LABEL, IDC_FROM_UNIT, &From},
                                        std::tuple{IDC_TO, IDC_TO_LABEL, IDC_TO_UNIT, &To}})
    if (auto* f = AddNumericEditField(id, *value, label, unit)) f->SetRange(fillPressure, top);
  if (auto* n = static_cast<CQdNumericEditField<unsigned short>*>(
          AddField(new CQdNumericEditField<unsigned short>(IDC_COUNT, Count, 4, 0, 0, 0, CUnits()))))
    n->SetRange(2, most);
}
