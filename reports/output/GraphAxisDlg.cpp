#include "reports/output/GraphAxisDlg.h"

#include <cstdlib>
#include <string>

#include "core/Log.h"
#include "core/Str.h"
#include "core/UserNumber.h"
#include "platform/ui/Controls.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/output/AxisGraphView.h"
#include "reports/output/ReportGraphWin.h"

namespace {
CAxisGraphView* FirstOfKind(CReportGraphWin& g, int kind) {
  if (!g.GetDrawing()) return nullptr;
  for (const auto& a : g.GetDrawing()->GetAxisViews())
    if (a->GetKind() == kind) return a.get();
  return nullptr;
}

// The limits as the user reads and types them: in the program locale.
std::u16string Number(double v) { return UserPrintf("%.6g", v).Std(); }
}  // namespace

CRSGraphAxisDlg::CRSGraphAxisDlg(plat::Window* parent, CReportGraphWin& graph) : plat::Dialog(IDD_GRAPH_AXES, parent) {
  const int kinds[3] = {0, 2, 3};
  for (int k = 0; k < 3; ++k) {
    SColumn& c = columns[k];
    c.axis = FirstOfKind(graph, kinds[k]);
    if (!c.axis || !c.axis->GetAxis()) {
      c.axis = nullptr;
      continue;
    }
    const CReportGraphAxis& a = *c.axis->GetAxis();
    c.autoMax = a.IsAutoMax();
    c.autoMin = a.IsAutoMin();
    c.max = a.IsAutoMax() ? c.axis->GetViewMax() : a.GetRangeMax();
    c.min = a.IsAutoMin() ? c.axis->GetViewMin() : a.GetRangeMin();
    c.reversed = a.reversed;
    c.scale = !a.IsLinear() && a.logAllowed ? 1 : 0;
    c.grid = a.grid;
  }
}

bool CRSGraphAxisDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  ToControls();
  UpdateControls();
  return true;
}

void CRSGraphAxisDlg::ToControls() {
  for (int k = 0; k < 3; ++k) {
    const SColumn& c = columns[k];
    auto check = [&](int id, int on) {
      if (auto* b = dynamic_cast<plat::Button*>(GetDlgItem(id))) b->SetCheck(on ? 1 : 0);
    };
    check(IDC_AXES_AUTO_MAX + k, c.autoMax);
    check(IDC_AXES_AUTO_MIN + k, c.autoMin);
    check(IDC_AXES_REVERSED + k, c.reversed);
    check(IDC_AXES_GRID + k, c.grid);
    CheckRadioButton(IDC_AXES_SCALE + 2 * k, IDC_AXES_SCALE + 2 * k + 1, IDC_AXES_SCALE + 2 * k + c.scale);
    if (auto* w = GetDlgItem(IDC_AXES_MAX + k)) w->SetWindowText(Number(c.max));
    if (auto* w = GetDlgItem(IDC_AXES_MIN + k)) w->SetWindowText(Number(c.min));
  }
}

bool CRSGraphAxisDlg::FromControls() {
  for (int k = 0; k < 3; ++k) {
    SColumn& c = columns[k];
    auto checked = [&](int id) {
      auto* b = dynamic_cast<plat::Button*>(GetDlgItem(id));
      return b && b->GetCheck() == 1 ? 1 : 0;
    };
    c.autoMax = checked(IDC_AXES_AUTO_MAX + k);
    c.autoMin = checked(IDC_AXES_AUTO_MIN + k);
    c.reversed = checked(IDC_AXES_REVERSED + k);
    c.grid = checked(IDC_AXES_GRID + k);
    c.scale = GetCheckedRadioButton(IDC_AXES_SCALE + 2 * k, IDC_AXES_SCALE + 2 * k + 1) == IDC_AXES_SCALE + 2 * k + 1;
    auto number = [&](int id, double& v) {
      plat::Window* w = GetDlgItem(id);
      if (!w) return true;
      // Blanks around the number are no typo; anything else that is not
      // part of it is, and keeps the dialog open.
      double d = 0;
      if (!ParseUserNumber(CStr(w->GetWindowText()).Trim(), nullptr, d)) return false;
      v = d;
      return true;
    };
    if (!number(IDC_AXES_MAX + k, c.max)) {
      badControl_ = IDC_AXES_MAX + k;
      return false;
    }
    if (!number(IDC_AXES_MIN + k, c.min)) {
      badControl_ = IDC_AXES_MIN + k;
      return false;
    }
  }
  return true;
}

void CRSGraphAxisDlg::Refuse(unsigned messageId, int control) {
  // OK stays unanswered only with a word why, and the cursor where to mend it.
  LogMessageBoxId(messageId, this, 2);
  if (plat::Window* w = GetDlgItem(control)) GotoDlgCtrl(w);
}

void CRSGraphAxisDlg::UpdateControls() {
  for (int k = 0; k < 3; ++k) {
    const SColumn& c = columns[k];
    if (!c.axis) {
      const int ids[] = {IDC_AXES_SCALE + 2 * k, IDC_AXES_SCALE + 2 * k + 1, IDC_AXES_GRID + k, IDC_AXES_REVERSED + k,
                         IDC_AXES_AUTO_MAX + k, IDC_AXES_MAX + k, IDC_AXES_AUTO_MIN + k, IDC_AXES_MIN + k,
                         IDC_AXES_TITLE + k};
      for (int id : ids)
        if (auto* w = GetDlgItem(id)) w->ShowWindow(false);
      continue;
    }
    if (auto* w = GetDlgItem(IDC_AXES_MAX + k)) w->EnableWindow(!c.autoMax);
    if (auto* w = GetDlgItem(IDC_AXES_MIN + k)) w->EnableWindow(!c.autoMin);
    if (auto* w = GetDlgItem(IDC_AXES_TITLE + k)) w->SetWindowText(c.axis->GetAxis()->FormatTitle(true).Std());
    const bool log = c.axis->GetAxis()->logAllowed;
    for (int b = 0; b < 2; ++b)
      if (auto* w = GetDlgItem(IDC_AXES_SCALE + 2 * k + b)) w->ShowWindow(log);
  }
}

bool CRSGraphAxisDlg::OnCommand(int id, int code) {
  const bool autoBox = (id >= IDC_AXES_AUTO_MAX && id <= IDC_AXES_AUTO_MAX + 2) ||
                       (id >= IDC_AXES_AUTO_MIN && id <= IDC_AXES_AUTO_MIN + 2);
  if (autoBox && code == 0) {
    FromControls();
    UpdateControls();
    return true;
  }
  return plat::Dialog::OnCommand(id, code);
}

void CRSGraphAxisDlg::OnOK() {
  if (!FromControls()) {
    Refuse(IDS_AXIS_NOT_A_NUMBER, badControl_);
    return;
  }
  // A fixed range must run upward, or the axis would map backwards.
  for (int k = 0; k < 3; ++k) {
    const SColumn& c = columns[k];
    if (c.axis && (!c.autoMax || !c.autoMin) && !(c.max > c.min)) {
      Refuse(IDS_AXIS_RANGE_ORDER, c.autoMin ? IDC_AXES_MAX + k : IDC_AXES_MIN + k);
      return;
    }
  }
  for (const SColumn& c : columns) {
    if (!c.axis) continue;
    CReportGraphAxis& a = *c.axis->GetAxis();
    a.SetAutoScale(c.autoMin != 0, c.autoMax != 0);
    a.SetRangeFromDisplay(c.min, c.max);
    a.reversed = c.reversed != 0;
    a.SetLinear(!(c.scale == 1 && a.logAllowed));
    a.grid = c.grid != 0;
  }
  EndDialog(plat::IDOK);
}
