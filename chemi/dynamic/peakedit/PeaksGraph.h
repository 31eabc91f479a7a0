// CPeaksGraph: the base of the peak-analysis graph windows. A report graph
// window over the signal of the experiment in view with the baseline marks
// drawn on top (segments with their end circles, apexes with their peak
// numbers, drop lines to the signal); it owns the marks and the mouse
// handling (CPeakGraphController) and answers the controller's questions
// about the axes, the experiment and the editor. Derived windows commit
// the edited marks into peak records.
#pragma once
#include <memory>
#include <string>

#include "chemi/dynamic/peakedit/PeakGraphController.h"
#include "reports/output/ReportGraphWin.h"

class CPeakEditor;

class CPeaksGraph : public CReportGraphWin, public CPeakGraphHost {
 public:
  static constexpr plat::Color kSelected = 0x00C000;
  static constexpr plat::Color kDropLine = 0xA0A0A0;
  static constexpr plat::Color kSelectedDropLine = 0xA0C0A0;

  explicit CPeaksGraph(CPeakEditor& owner);
  ~CPeaksGraph() override;

  CPeakEditor& GetOwner() const { return owner_; }
  CPeakGraphController& GetController() { return *controller_; }
  CPeakMarkList& Marks() { return controller_->Marks(); }
  const CPeakMarkList& Marks() const { return controller_->Marks(); }

  virtual void RefreshPlateauPeaks() {}
  virtual CStr GetApexLabel(int markRow, int apex) const { return CStr::FromUtf8(std::to_string(markRow + 1)); }
  virtual void DeleteSelectedSet() {}
  virtual void FindAllPeaks() {}
  virtual void RecomputeAll() {}

  // Peaks need room above their apexes for their labels and marks.
  bool AddsHeadroom() const override { return true; }

  // CPeakGraphHost
  bool HasAxes() const override;
  bool PixelToData(plat::Point p, double& x, double& y) const override;
  bool DataToPixel(double x, double y, int& px, int& py) const override;
  int GetExperimentTypeCode() const override;
  int GetPreparedType() const override;
  bool IsTimeAxis() const override;
  bool UsesInvalidCalibration() const override;
  SPeakGraphSeries GetSeries() const override;
  void BaseButtonDown(unsigned flags, plat::Point p) override;
  void BaseRightButtonUp(unsigned flags, plat::Point p) override;
  void BaseMouseMove(unsigned flags, plat::Point p) override;
  void ShowCrosshair(int index, bool show, plat::Point p) override { SetCrosshair(index, show, p.x, p.y); }
  void RedrawMarks() override { InvalidateOverlay(); }
  void SetGraphCursor(plat::CursorShape shape) override { SetCursor(shape); }
  void ShowStatus(unsigned id) override;
  bool HasSubEditor() const override;
  void AfterGraphEdit() override;
  void RefreshEditor() override;
  void EnableSnapButton(bool on) override;
  void DisableControlsRemembering() override;
  void RestoreControls() override;
  bool IsEditingAllowed() const override;
  bool IsDeleteEnabled() const override;
  bool IsFitView() const override;
  void SetEditedMarkIndex(int index) override;
  int GetSelectedRow() const override;
  int GetRowCount() const override;
  int GetRecordCount() const override;
  void SelectRow(int row) override;
  void AutoscaleAll() override;
  void CopyDataAsText() override { CReportGraphWin::CopyDataAsText(); }
  void CopyAsPicture() override { CReportGraphWin::CopyAsPicture(); }
  void ToggleHidePeakMarks() override;
  void ToggleXAxis() override;
  uint32_t TickMs() const override;

  void ShowContextMenu(unsigned flags, int x, int y) override;

 protected:
  void OnPaint(plat::DrawContext& dc, const plat::Rect& dirty) override;
  void OnMouseDown(plat::MouseButton button, plat::Point p, unsigned keys) override;
  void OnMouseUp(plat::MouseButton button, plat::Point p, unsigned keys) override;
  void OnDoubleClick(plat::MouseButton button, plat::Point p, unsigned keys) override;
  void OnMouseMove(plat::Point p, unsigned keys) override;
  bool OnKey(int virtualKey, unsigned keys) override;

  // The marks, the selected row s, the mark left out (-1 none).
  void DrawMarks(plat::DrawContext& dc, int selectedRow, int excluded, bool allGreen, bool dropLines);
  void DrawSegment(plat::DrawContext& dc, SPeakPoint a, SPeakPoint b, plat::Color colour, bool circles);
  void DrawApex(plat::DrawContext& dc, SPeakPoint p, plat::Color colour, const CStr& label);

 private:
  CPeakEditor& owner_;
  std::unique_ptr<CPeakGraphController> controller_;
};
