#include "chemi/dynamic/ui/IntegrationOptionsDlg.h"

#include "chemi/dynamic/NexilReportOptions.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "platform/ui/Application.h"

namespace {

// A whole number as wide as its largest value.
void AddCount(CPeakIntOptsDlg& dlg, int id, uint16_t& member, uint16_t maximum, bool readOnly) {
  auto* f = new CQdNumericEditField<unsigned short>(id, member, maximum >= 1000 ? 4 : 3, 0, 0, 0, CUnits());
  if (dlg.AddField(f)) {
    f->SetRange(0, maximum);
    if (readOnly) dlg.EnableField(id, false);
  }
}

}  // namespace

CPeakIntOptsDlg::CPeakIntOptsDlg(plat::Window* parent, CIntegrationOptions& options, bool readOnly)
    : CMessageFormDlg(parent, IDD_TEMPLATE, readOnly), options_(options), working_(options) {
  struct {
    int id, unit;
    TFormattedNumeric<double>* q;
  } quantities[] = {{IDC_HEIGHT, IDC_HEIGHT_UNIT, &working_.minimumHeight},
                    {IDC_SENSITIVITY, IDC_SENSITIVITY_UNIT, &working_.sensitivity},
                    {IDC_AREA, IDC_AREA_UNIT, &working_.minimumArea},
                    {IDC_SLOPE, IDC_SLOPE_UNIT, &working_.baselineSlope}};
  for (const auto& q : quantities) {
    AddNumericEditField(q.id, *q.q, 0, q.unit);
    if (readOnly) EnableField(q.id, false);
  }
  AddCount(*this, IDC_SMOOTHING, working_.smoothingWidth, 1000, readOnly);
  AddCount(*this, IDC_SKIM, working_.skimPercent, 100, readOnly);
  AddCount(*this, IDC_CLUSTER, working_.clusterGapPercent, 100, readOnly);
  if (CQdRadioField* r = AddRadioField(reinterpret_cast<short&>(working_.baselineMode), IDC_BASELINE_SHARED,
                                       IDC_BASELINE_OWN);
      r && readOnly)
    r->Enable(false);
}

bool CPeakIntOptsDlg::OnInitDialog() {
  const bool result = CMessageFormDlg::OnInitDialog();
  // A mode other than the two offered (a file from another program) shows
  // neither button chosen and stays as stored unless the user picks one.
  if (options_.baselineMode > 1) CheckRadioButton(IDC_BASELINE_SHARED, IDC_BASELINE_OWN, 0);
  return result;
}

bool CPeakIntOptsDlg::CanAccept() {
  if (!CMessageFormDlg::CanAccept()) return false;
  if (options_.baselineMode > 1 && !GetCheckedRadioButton(IDC_BASELINE_SHARED, IDC_BASELINE_OWN))
    working_.baselineMode = options_.baselineMode;
  options_.CopyFrom(working_);
  return true;
}

bool EditIntegrationOptions(CIntegrationOptions& options, bool readOnly) {
  CPeakIntOptsDlg dlg(plat::GetMainWindow(), options, readOnly);
  return dlg.RunModal();
}

void InstallIntegrationOptionsDialog() {
  CNexilReportOptions::SetIntegrationEditor([](CIntegrationOptions& o) { return EditIntegrationOptions(o, false); });
}
