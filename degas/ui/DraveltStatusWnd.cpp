#include "degas/ui/DraveltStatusWnd.h"

#include <algorithm>
#include <cmath>

#include "core/FmtNum.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "forms/ButtonField.h"
#include "forms/QdNumericEditField.h"
#include "forms/StaticField.h"
#include "platform/ui/DeferredCall.h"
#include "services/ui/AutoReposition.h"
#include "services/ui/CommBalance.h"
#include "services/IniSettings.h"

namespace {

size_t Ix(int port) { return static_cast<size_t>(port); }

CStr TemperatureText(uint16_t degrees) {
  const CFmtNum& fmt = OvkTempTargetFmt();
  return fmt.Format(degrees) + CStr(u" ") + fmt.units.GetLabel();
}

}  // namespace

// The setpoint dialog.

CDraveltTempDlg::CDraveltTempDlg(plat::Window* parent, int port, double degrees)
    : CMessageFormDlg(parent, IDD_DRAVELT_TEMP), port_(port) {
  const CFmtNum& fmt = value_.GetFmt();
  value_.SetValue(std::clamp(degrees, fmt.minimum, fmt.maximum));
  AddField(new CQdNumericEditField<double>(IDC_DRAVELT_TEMP_EDIT, value_, 0, IDC_DRAVELT_TEMP_UNIT));
}

bool CDraveltTempDlg::InitFields() {
  const bool ok = CMessageFormDlg::InitFields();
  // The label's own text is the format of the port's number.
  if (plat::Window* label = GetDlgItem(IDC_DRAVELT_TEMP_LABEL)) {
    const std::u16string text = label->GetWindowText();
    label->SetWindowText(FormatTextWith(CStr(text.c_str()), port_ + 1).View());
  }
  return ok;
}

// The view.

CShowDraveltStatusDlg::CShowDraveltStatusDlg(CShowDraveltStatusFrame* frame, CDravelt* unit)
    : CQdFormView(frame, IDD_DRAVELT_STATUS, {}), unit_(unit) {
  for (int i = 0; i < 6; ++i) {
    valve_[Ix(i)] = static_cast<CQdButtonField*>(AddField(new CQdButtonField(IDC_DRAVELT_VALVE + i, [this, i] { OnValve(i); })));
    setpoint_[Ix(i)] =
        static_cast<CQdButtonField*>(AddField(new CQdButtonField(IDC_DRAVELT_SETPOINT + i, [this, i] { OnSetpoint(i); })));
    skip_[Ix(i)] = static_cast<CQdButtonField*>(AddField(new CQdButtonField(IDC_DRAVELT_SKIP + i, [this, i] { OnSkip(i); })));
    cancel_[Ix(i)] =
        static_cast<CQdButtonField*>(AddField(new CQdButtonField(IDC_DRAVELT_CANCEL + i, [this, i] { OnCancel(i); })));
    sample_[Ix(i)] = static_cast<CQdStaticField*>(AddField(new CQdStaticField(IDC_DRAVELT_SAMPLE + i)));
    status_[Ix(i)] = static_cast<CQdStaticField*>(AddField(new CQdStaticField(IDC_DRAVELT_STATUS + i)));
    temperature_[Ix(i)] = static_cast<CQdStaticField*>(AddField(new CQdStaticField(IDC_DRAVELT_TEMPERATURE + i)));
    valveState_[Ix(i)] = static_cast<CQdStaticField*>(AddField(new CQdStaticField(IDC_DRAVELT_VALVE_STATE + i)));
  }
}

CStr CShowDraveltStatusDlg::GetTitle() const {
  if (!unit_) return CStr();
  return FormatTextWith(CStr(IDS_DRAVELT_STATUS_TITLE), unit_->GetComPort(), unit_->GetSerialNumber().ToWide());
}

bool CShowDraveltStatusDlg::InitFields() {
  const bool ok = CQdFormView::InitFields();
  stale_ = unit_ && unit_->IsLineLost();
  for (int i = 0; i < 6 && unit_; ++i) {
    const CDravelt::SPortInfo info = unit_->GetPortInfo(i);
    SetSamplePath(i, info.samplePath);
    SetStatusText(i, info.statusText);
    ShowTemperature(i, info.temperature);
    KeepSetpoint(i, info.setpoint);
    ShowValve(i, info.valve != 0);
  }
  return ok;
}

void CShowDraveltStatusDlg::SetSamplePath(int port, const CStr& path) {
  if (port < 0 || port > 5) return;
  sample_[Ix(port)]->SetText(path);
  skip_[Ix(port)]->Enable(!path.IsEmpty());
  cancel_[Ix(port)]->Enable(!path.IsEmpty());
}

void CShowDraveltStatusDlg::SetStatusText(int port, const CStr& text) {
  if (port >= 0 && port <= 5) status_[Ix(port)]->SetText(text);
}

void CShowDraveltStatusDlg::ShowTemperature(int port, uint16_t temperature) {
  if (port < 0 || port > 5) return;
  temperatures_[Ix(port)] = temperature;
  const CStr text = TemperatureText(temperature);
  temperature_[Ix(port)]->SetText(stale_ ? FormatTextWith(CStr(IDS_DRAVELT_LAST_READ), text.ToWide()) : text);
}

void CShowDraveltStatusDlg::MarkStale(bool stale) {
  if (stale_ == stale) return;
  stale_ = stale;
  for (int i = 0; i < 6; ++i) {
    ShowTemperature(i, temperatures_[Ix(i)]);
    ShowValve(i, valves_[Ix(i)]);
  }
}

void CShowDraveltStatusDlg::ShowAllTemperatures() {
  for (int i = 0; i < 6; ++i) ShowTemperature(i, temperatures_[Ix(i)]);
}

void CShowDraveltStatusDlg::ShowValve(int port, bool open) {
  if (port < 0 || port > 5) return;
  valves_[Ix(port)] = open;
  const CStr state(open ? IDS_DRAVELT_VALVE_OPEN : IDS_DRAVELT_VALVE_CLOSED);
  valveState_[Ix(port)]->SetText(stale_ ? FormatTextWith(CStr(IDS_DRAVELT_LAST_READ), state.ToWide()) : state);
  valve_[Ix(port)]->SetText(CStr(open ? IDS_DRAVELT_CLOSE_VALVE : IDS_DRAVELT_OPEN_VALVE));
}

// Nothing can reach a unit on a lost line: the user is told before being
// asked anything, and nothing is sent or logged as sent.
bool CShowDraveltStatusDlg::RefusedWhileLineLost() {
  if (!unit_->IsLineLost()) return false;
  WhileBusy([&] { LogMessageBox(unit_->LineLostText(), this, 2); });
  return true;
}

void CShowDraveltStatusDlg::OnValve(int port) {
  if (!unit_ || RefusedWhileLineLost()) return;
  // The log tells what reached the unit.
  if (valves_[Ix(port)]) {
    if (unit_->SetValve(port, false))
      unit_->LogPortEvent(port, FormatTextWith(CStr(IDS_DRAVELT_LOG_VALVE_CLOSED), port + 1));
  } else if (unit_->SetValve(port, true)) {
    unit_->LogPortEvent(port, FormatTextWith(CStr(IDS_DRAVELT_LOG_VALVE_OPENED), port + 1));
  }
}

bool CShowDraveltStatusDlg::WhileBusy(const std::function<void()>& step) {
  ++busy_;
  step();
  --busy_;
  if (busy_ == 0 && closeWhenDone_) {
    auto close = std::move(closeWhenDone_);
    closeWhenDone_ = nullptr;
    plat::CallLater(close);
    return false;
  }
  return unit_ != nullptr;
}

void CShowDraveltStatusDlg::OnSetpoint(int port) {
  if (!unit_ || RefusedWhileLineLost()) return;
  bool accepted = false;
  double value = 0;
  if (!WhileBusy([&] {
        CDraveltTempDlg dlg(this, port, setpoints_[Ix(port)]);
        accepted = dlg.RunModal();
        value = dlg.GetValue();
      }) ||
      !accepted)
    return;
  // The unit takes whole degrees Celsius: the nearest one, so that a value
  // typed in kelvin (474 K is 200.85 degrees) heats where it was meant to.
  if (unit_->SetTemperature(port, static_cast<int>(std::lround(value)))) {
    const CFmtNum& fmt = OvkTempTargetFmt();
    unit_->LogPortEvent(port, FormatTextWith(CStr(IDS_DRAVELT_LOG_SETPOINT), fmt.Format(value).ToWide(),
                                             fmt.units.GetLabel().ToWide(), port + 1));
  }
}

void CShowDraveltStatusDlg::OnSkip(int port) {
  if (!unit_ || RefusedWhileLineLost()) return;
  bool yes = false;
  if (WhileBusy([&] { yes = LogYesNo(FormatTextWith(CStr(IDS_DRAVELT_SKIP_QUESTION), port + 1), this, 2).IsYes(); }) &&
      yes)
    unit_->Skip(port);
}

void CShowDraveltStatusDlg::OnCancel(int port) {
  if (!unit_ || RefusedWhileLineLost()) return;
  bool yes = false;
  if (WhileBusy([&] { yes = LogYesNo(FormatTextWith(CStr(IDS_DRAVELT_CANCEL_QUESTION), port + 1), this, 2).IsYes(); }) &&
      yes)
    unit_->Cancel(port);
}

// The frame.

const plat::Rect CShowDraveltStatusFrame::kCreationRect{20, 5, 783, 600};

CShowDraveltStatusFrame::CShowDraveltStatusFrame(CDravelt* unit, bool toFront) : unit_(unit), toFront_(toFront) {}

CShowDraveltStatusFrame::~CShowDraveltStatusFrame() {
  if (Exists()) DestroyWindow();
  delete view_;
}

bool CShowDraveltStatusFrame::CreateContents() {
  if (!GetDialogTemplateSize(IDD_DRAVELT_STATUS).created) return false;
  view_ = new CShowDraveltStatusDlg(this, unit_);
  SetView(view_);
  view_->InitFields();
  SetWindowText(view_->GetTitle().View());
  const plat::Rect client = GetClientRect();
  OnSizeHook(0, client.Width(), client.Height());
  if (CIniSettings* settings = CCommBalance::InstalledSettings()) {
    placement_ = std::make_unique<CAutoReposition>(settings->GetFile(), CStr(u"DraveltWnd"), CStr(u"DraveltStatusWndLoc"), 1);
    // Placed where it was; shown by its maker, in front or beneath.
    placement_->Attach(this, toFront_);
  }
  return true;
}

void CShowDraveltStatusFrame::OnSizeHook(int, int cx, int cy) {
  if (!view_ || !view_->Exists()) return;
  view_->MoveWindow({0, 0, std::max(cx, kCreationRect.Width()), std::max(cy, kCreationRect.Height())});
}

void CShowDraveltStatusFrame::OnDestroying() {
  if (placement_) placement_->Detach(false);
  placement_.reset();
  if (view_) view_->ForgetUnit();
  if (CDravelt* unit = unit_) {
    unit_ = nullptr;
    unit->ForgetStatusWindow(this);
  }
  if (view_ && view_->Exists()) view_->DestroyWindow();
  delete view_;
  view_ = nullptr;
  // The frame goes once the message that destroyed it is handled.
  plat::CallLater([this] { delete this; });
}

void CShowDraveltStatusFrame::SetSamplePath(int port, const CStr& path) {
  if (view_) view_->SetSamplePath(port, path);
}
void CShowDraveltStatusFrame::SetStatusText(int port, const CStr& text) {
  if (view_) view_->SetStatusText(port, text);
}
void CShowDraveltStatusFrame::ShowTemperature(int port, uint16_t temperature) {
  if (view_) view_->ShowTemperature(port, temperature);
}
void CShowDraveltStatusFrame::KeepSetpoint(int port, uint16_t setpoint) {
  if (view_) view_->KeepSetpoint(port, setpoint);
}
void CShowDraveltStatusFrame::ShowValve(int port, bool open) {
  if (view_) view_->ShowValve(port, open);
}

void CShowDraveltStatusFrame::MarkStale(bool stale) {
  if (view_) view_->MarkStale(stale);
}

void CShowDraveltStatusFrame::Raise() {
  ShowFrame(true);
  ActivateFrame();
}

void CShowDraveltStatusFrame::Close() {
  if (CDravelt* unit = unit_) {
    unit_ = nullptr;
    unit->ForgetStatusWindow(this);
  }
  if (view_) view_->ForgetUnit();
  // A question of the window still waits for the user: the window goes
  // once it is answered, not under it.
  if (view_ && view_->IsBusy()) {
    view_->CloseWhenDone([this] {
      if (Exists()) DestroyWindow();
    });
    return;
  }
  if (Exists()) {
    DestroyWindow();
    return;
  }
  // The window went with the program's main window, without its own
  // destruction: nothing else frees the view and the frame.
  delete view_;
  view_ = nullptr;
  delete this;
}

CDraveltStatusView* CreateDraveltStatusWindow(CDravelt& unit, bool toFront) {
  auto* frame = new CShowDraveltStatusFrame(&unit, toFront);
  if (!frame->CreateFrame(CShowDraveltStatusFrame::kCreationRect)) {
    // A frame that could not be built destroyed its window (and is deleted
    // by its destruction); nothing is kept.
    return nullptr;
  }
  if (toFront) frame->ShowFrame(true);
  else frame->ShowFrameBehind();
  return frame;
}
