// CPeakGraphController and its mouse states: how the mouse and the keys edit
// the baseline marks of a peaks graph. The situation decides what an event
// does — idle, the pointer resting on an end point, an existing end point
// following the pointer, or the end of a newly drawn segment following it —
// and each situation is a state object; a fixed table names each state's
// two successors. The graph window forwards its events here; whatever needs
// the window, its editor or the experiment goes through CPeakGraphHost,
// which the peaks graph window provides.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "chemi/dynamic/peakedit/PeakMarkList.h"
#include "platform/ui/PaintWindow.h"

// The series of the experiment in view as the graph shows it.
struct SPeakGraphSeries {
  const std::vector<double>* x = nullptr;  // times, or temperatures off the time axis
  const std::vector<double>* times = nullptr;
  const std::vector<double>* signal = nullptr;
  const std::vector<uint32_t>* segmentEnds = nullptr;
};

class CPeakGraphHost {
 public:
  enum : unsigned {
    IDS_STATUS_IDLE = 22790,
    IDS_STATUS_DRAGGING = 22791,
    IDS_STATUS_INSIDE_PEAK = 22792,
    IDS_STATUS_ON_APEX = 22793,
    IDS_STATUS_ON_LIMIT = 22794
  };
  virtual ~CPeakGraphHost() = default;

  // The graph's x axis (first of kind 0) and y axis (first of kind 2).
  virtual bool HasAxes() const = 0;
  virtual bool PixelToData(plat::Point p, double& x, double& y) const = 0;
  virtual bool DataToPixel(double x, double y, int& px, int& py) const = 0;

  virtual int GetExperimentTypeCode() const = 0;
  virtual int GetPreparedType() const = 0;
  virtual bool IsTimeAxis() const = 0;
  virtual bool UsesInvalidCalibration() const = 0;
  virtual SPeakGraphSeries GetSeries() const = 0;

  virtual bool CommitEditedMark() = 0;
  virtual bool CommitNewMark() = 0;
  virtual void OnDoubleClickInPeak() {}
  virtual void DeleteSelectedPeak() {}

  // The report graph's own behaviours (zoom rectangle, cross-hairs).
  virtual void BaseButtonDown(unsigned flags, plat::Point p) {}
  virtual void BaseRightButtonUp(unsigned flags, plat::Point p) {}
  virtual void BaseMouseMove(unsigned flags, plat::Point p) {}
  virtual void DefaultDoubleClick(unsigned flags, plat::Point p) {}
  virtual void ShowCrosshair(int index, bool show, plat::Point p) {}
  virtual void RedrawMarks() = 0;
  virtual void SetGraphCursor(plat::CursorShape shape) {}
  virtual void ShowStatus(unsigned id) {}

  // The editor and its control panel.
  virtual bool HasSubEditor() const { return true; }
  virtual void AfterGraphEdit() {}
  virtual void RefreshEditor() = 0;
  virtual void EnableSnapButton(bool on) {}
  virtual bool IsEditingAllowed() const { return true; }
  virtual bool IsDeleteEnabled() const { return true; }
  virtual bool IsFitView() const { return false; }
  virtual void SetEditedMarkIndex(int index) {}
  // The panel's controls while the axes are hidden, and back.
  virtual void DisableControlsRemembering() {}
  virtual void RestoreControls() {}

  // The active list: its selected row (-1 none), its rows, and how many
  // peak records stand behind them.
  virtual int GetSelectedRow() const = 0;
  virtual int GetRowCount() const = 0;
  virtual int GetRecordCount() const = 0;
  virtual void SelectRow(int row) = 0;
  // The row the selection keys step from and to, where the list has rows
  // that stand for no record (the interval table's "All").
  virtual int GetListRow() const { return GetSelectedRow(); }
  virtual void SelectListRow(int row) { SelectRow(row); }

  // Key commands of the graph.
  virtual void AutoscaleAll() {}
  virtual void CopyDataAsText() {}
  virtual void CopyAsPicture() {}
  virtual void ToggleHidePeakMarks() {}
  virtual void ToggleXAxis() {}

  // The system's millisecond tick counter.
  virtual uint32_t TickMs() const = 0;
};

class CPeakGraphController;

class CPeakStopwatch {
 public:
  explicit CPeakStopwatch(const CPeakGraphHost& host) : host_(host) {
    Start();
    Stop();
  }
  void Start() {
    start_ = host_.TickMs();
    stopped_ = false;
  }
  void Stop() {
    if (stopped_) return;
    stop_ = host_.TickMs();
    stopped_ = true;
  }
  bool IsStopped() const { return stopped_; }
  uint32_t Elapsed() const { return (stopped_ ? stop_ : host_.TickMs()) - start_; }

 private:
  const CPeakGraphHost& host_;
  uint32_t start_ = 0, stop_ = 0;
  bool stopped_ = true;
};

class CMouseState {
 public:
  explicit CMouseState(CPeakGraphController& c) : c_(c) {}
  virtual ~CMouseState() = default;
  virtual void OnButtonDown(unsigned flags, plat::Point p);
  virtual bool OnRightButtonUp(unsigned flags, plat::Point p);
  virtual bool OnDoubleClick(unsigned flags, plat::Point p);
  virtual void OnMouseMove(unsigned flags, plat::Point p);
  virtual int GetId() const { return 4; }

 protected:
  CPeakGraphController& c_;
};

class CNormalState : public CMouseState {
 public:
  using CMouseState::CMouseState;
  void OnButtonDown(unsigned flags, plat::Point p) override;
  bool OnDoubleClick(unsigned flags, plat::Point p) override;
  void OnMouseMove(unsigned flags, plat::Point p) override;
  int GetId() const override { return 0; }
};

class CEditState : public CMouseState {
 public:
  using CMouseState::CMouseState;
  void OnButtonDown(unsigned flags, plat::Point p) override;
  bool OnDoubleClick(unsigned flags, plat::Point p) override;
  void OnMouseMove(unsigned flags, plat::Point p) override;
  int GetId() const override { return 1; }
};

class CBLEditState : public CMouseState {
 public:
  explicit CBLEditState(CPeakGraphController& c);
  void OnButtonDown(unsigned flags, plat::Point p) override;
  void OnMouseMove(unsigned flags, plat::Point p) override;
  int GetId() const override { return 2; }

 protected:
  // The dragged point follows the pointer, 10 ms after the first move.
  void FollowPointer(plat::Point p);
  CPeakStopwatch watch_;
};

class CBLMoveState : public CBLEditState {
 public:
  using CBLEditState::CBLEditState;
  void OnButtonDown(unsigned flags, plat::Point p) override;
  bool OnRightButtonUp(unsigned flags, plat::Point p) override;
  bool OnDoubleClick(unsigned flags, plat::Point p) override { return CMouseState::OnDoubleClick(flags, p); }
  int GetId() const override { return 3; }
};

class CPeakGraphController {
 public:
  static constexpr int kHitRadius = 5;      // pixels, strictly below
  static constexpr uint32_t kMoveDelayMs = 10;

  explicit CPeakGraphController(CPeakGraphHost& host, bool convertToFlowUnit = false);

  CPeakGraphHost& Host() const { return host_; }
  CPeakMarkList& Marks() { return marks_; }
  const CPeakMarkList& Marks() const { return marks_; }
  CMouseState& State() const { return *current_; }
  int StateId() const { return current_->GetId(); }
  bool IsParked() const { return parked_ != nullptr; }

  // Window events, as the peaks graph receives them.
  void LButtonDown(unsigned flags, plat::Point p);
  void LButtonDblClk(unsigned flags, plat::Point p);
  void MouseMove(unsigned flags, plat::Point p);
  void RButtonUp(unsigned flags, plat::Point p, bool seriesReady);
  // A key (its character, or the virtual key without one); true: handled.
  bool KeyDown(int code);
  bool IsDoubleClickMode() const { return doubleClick_; }
  // The context menu hid (axesNow false) or restored the axes.
  void AfterContextCommand(bool axesBefore, bool axesNow);

  void SetPressPoint(plat::Point p);
  SPeakPoint GetPressPoint() const { return press_; }
  void ResetState();
  void ResetMarks();
  void SnapPressPointToSignal();

  std::shared_ptr<SPeakPoint> HitLimitPoint(plat::Point p) const;
  // (mark, apex within the mark), or (-1, -1).
  std::pair<int, int> HitApex(plat::Point p) const;
  bool IsInsidePeak(plat::Point p) const;
  void SnapActiveMark();

  void Transition(bool second);
  void SetStatus(unsigned id) { host_.ShowStatus(id); }

 private:
  void EndDoubleClickMode();

  CPeakGraphHost& host_;
  SPeakPoint press_;
  CPeakMarkList marks_;
  std::shared_ptr<CMouseState> current_;
  std::shared_ptr<CMouseState> parked_;
  std::array<std::array<std::shared_ptr<CMouseState>, 2>, 5> table_;
  bool doubleClick_ = false;
};
