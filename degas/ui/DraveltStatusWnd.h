// The status window of a degas unit: an MDI child that shows the six ports
// live (sample, run status, temperature, valve) and offers per port skip,
// cancel, a new setpoint and opening or closing the valve. Its place is
// kept in the settings file (section "DraveltWnd", key
// "DraveltStatusWndLoc"). CDraveltTempDlg asks for a port's setpoint.
#pragma once
#include <array>
#include <functional>
#include <memory>

#include "core/UnitSelectionChangeNotify.h"
#include "degas/Dravelt.h"
#include "forms/QdFormDialog.h"
#include "forms/QdFormView.h"
#include "forms/QdViewFrame.h"
#include "gasads/GasAdsQuantities.h"

class CAutoReposition;
class CQdButtonField;
class CQdStaticField;

enum : int {
  IDD_DRAVELT_STATUS = 5070,
  IDD_DRAVELT_TEMP = 5056,
  IDC_DRAVELT_VALVE = 100,
  IDC_DRAVELT_SETPOINT = 106,
  IDC_DRAVELT_SKIP = 113,
  IDC_DRAVELT_CANCEL = 119,
  IDC_DRAVELT_SAMPLE = 125,
  IDC_DRAVELT_STATUS = 131,
  IDC_DRAVELT_TEMPERATURE = 137,
  IDC_DRAVELT_VALVE_STATE = 143,
  IDC_DRAVELT_TEMP_EDIT = 200,
  IDC_DRAVELT_TEMP_LABEL = 201,
  IDC_DRAVELT_TEMP_UNIT = 202,
};

enum : unsigned {
  IDS_DRAVELT_VALVE_OPEN = 8365,
  IDS_DRAVELT_LAST_READ = 8435,
  IDS_DRAVELT_VALVE_CLOSED = 8366,
  IDS_DRAVELT_OPEN_VALVE = 8367,
  IDS_DRAVELT_CLOSE_VALVE = 8368,
  IDS_DRAVELT_SKIP_QUESTION = 8369,
  IDS_DRAVELT_CANCEL_QUESTION = 8370,
  IDS_DRAVELT_STATUS_TITLE = 8371,
  IDS_DRAVELT_LOG_VALVE_OPENED = 8396,
  IDS_DRAVELT_LOG_VALVE_CLOSED = 8397,
  IDS_DRAVELT_LOG_SETPOINT = 8398,
};

class CDraveltTempDlg : public CMessageFormDlg {
 public:
  CDraveltTempDlg(plat::Window* parent, int port, double degrees);
  bool InitFields() override;
  double GetValue() const { return value_.GetValue(); }

 private:
  int port_;
  DOvkTempTarget value_;
};

class CShowDraveltStatusFrame;

class CShowDraveltStatusDlg : public CQdFormView, public CUnitSelectionChangeNotify {
 public:
  CShowDraveltStatusDlg(CShowDraveltStatusFrame* frame, CDravelt* unit);
  bool InitFields() override;
  CStr GetTitle() const;

  void SetSamplePath(int port, const CStr& path);
  void SetStatusText(int port, const CStr& text);
  void ShowTemperature(int port, uint16_t temperature);
  void KeepSetpoint(int port, uint16_t setpoint) { setpoints_[static_cast<size_t>(port)] = setpoint; }
  void ShowValve(int port, bool open);
  void ShowAllTemperatures();
  // The line is lost: each reading shown says it is the last one read.
  void MarkStale(bool stale);
  void ForgetUnit() { unit_ = nullptr; }
  // The temperatures again in the unit the user has chosen now.
  void OnUnitSelectionChange() override { ShowAllTemperatures(); }

  // A handler waits for the user (a question, the setpoint dialog): the
  // window is closed only after it.
  bool IsBusy() const { return busy_ > 0; }
  void CloseWhenDone(std::function<void()> close) { closeWhenDone_ = std::move(close); }

  void OnValve(int port);
  void OnSetpoint(int port);
  void OnSkip(int port);
  void OnCancel(int port);

 private:
  // Runs a modal step; false when the window was closed meanwhile.
  bool WhileBusy(const std::function<void()>& step);
  bool RefusedWhileLineLost();

  CDravelt* unit_;
  int busy_ = 0;
  bool stale_ = false;
  std::function<void()> closeWhenDone_;
  std::array<uint16_t, 6> temperatures_{};
  std::array<uint16_t, 6> setpoints_{};
  std::array<bool, 6> valves_{};
  std::array<CQdButtonField*, 6> valve_{}, setpoint_{}, skip_{}, cancel_{};
  std::array<CQdStaticField*, 6> sample_{}, status_{}, temperature_{}, valveState_{};
};

class CShowDraveltStatusFrame : public CQdViewFrame, public CDraveltStatusView {
 public:
  // toFront: shown in front (the user's command); otherwise beneath the
  // window being worked on.
  CShowDraveltStatusFrame(CDravelt* unit, bool toFront);
  ~CShowDraveltStatusFrame() override;
  bool CreateContents() override;
  void OnDestroying() override;
  void OnSizeHook(int type, int cx, int cy) override;
  CShowDraveltStatusDlg* GetView() const { return view_; }

  // CDraveltStatusView
  void SetSamplePath(int port, const CStr& path) override;
  void SetStatusText(int port, const CStr& text) override;
  using CQdViewFrame::SetStatusText;  // the frame's own status line stays reachable
  void ShowTemperature(int port, uint16_t temperature) override;
  void KeepSetpoint(int port, uint16_t setpoint) override;
  void ShowValve(int port, bool open) override;
  void MarkStale(bool stale) override;
  void Raise() override;
  void Close() override;

  static const plat::Rect kCreationRect;

 private:
  CDravelt* unit_;
  bool toFront_;
  CShowDraveltStatusDlg* view_ = nullptr;
  std::unique_ptr<CAutoReposition> placement_;
};

// Makes the window of the unit; null when it could not be made. Only with
// toFront does it take the front (and the keyboard focus).
CDraveltStatusView* CreateDraveltStatusWindow(CDravelt& unit, bool toFront);
