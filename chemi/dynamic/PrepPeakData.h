// CPrepPeakData: the drawable series of the peak-analysis graph editors, one
// set of shared columns per prepared experiment (displayed signal, times,
// temperatures in the user's unit, channels 5 and 6 when recorded), and the
// graph curves of fitted sets, fit residuals and peak marks. The signal is
// shown as (value - c) x s: s = -1 for an inverted signal, c the first
// value when the start-value flag is set; an uncalibrated calibration
// first converts it to the flow-rate display unit.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "chemi/dynamic/PeakEditorData.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphCurve.h"

class CPrepPeakData {
 public:
  using Column = CDataSetColumn::Ptr;
  using Curves = std::vector<std::shared_ptr<CReportGraphCurve>>;
  using SViewState = CPeakEditorData::SViewState;
  // The colours of fitted curves (0x00BBGGRR), by curve index + 2.
  static const COLORREF_t kFitColours[19];
  static constexpr COLORREF_t kHighlight = 0x00FC80;
  static constexpr COLORREF_t kResidualColour = 0x808080;

  explicit CPrepPeakData(CPeakEditorData& editorData);
  virtual ~CPrepPeakData() = default;

  // Adds the entries of another editor data (an overlay sample).
  void Append(CPeakEditorData& editorData);
  void Build(CPeakEditorData& editorData);
  void RefreshSeries(CExperiment& x, const SViewState& view, bool calibrationInverted);
  void RefreshTemperatures(const CExperiment& x, size_t i);

  Column GetSignalColumn(size_t i) const { return At(signal_, i); }
  Column GetTimeColumn(size_t i) const { return At(time_, i); }
  Column GetTemperatureColumn(size_t i) const { return At(temperature_, i); }
  Column GetChannelFiveColumn(size_t i) const { return At(channel5_, i); }
  Column GetChannelSixColumn(size_t i) const { return At(channel6_, i); }
  const std::vector<uint32_t>& GetSegmentEnds(size_t i) const;
  double GetStartValue(size_t i) const { return i < startValues_.size() ? startValues_[i] : 0.0; }
  uint16_t GetExperimentType(size_t i) const { return Entry(i).GetExperimentType(); }
  CStr GetLabel(size_t i) const { return Entry(i).GetLabel(); }
  const CNexilCalibrationData& GetCalibration(size_t i) const { return Entry(i).GetCalibration(); }
  bool UsesInvalidCalibration(size_t i) const { return Entry(i).UsesInvalidCalibration(); }
  bool IsMassSpecSignal(size_t i) const { return Entry(i).IsMassSpecSignal(); }
  size_t GetEntryCount() const { return prepared_ ? prepared_->GetCount() : 0; }
  size_t GetMassSpecEntryCount() const;
  bool IsPlottable(size_t i) const;
  NFlowChem::CPreparedData::SChannelSeries GetFitSeries(bool invalidCalibration, size_t i) const;
  void ReloadChannelSix(CExperiment& x, size_t i);
  // The experiment's signal as the peaks are integrated and fitted on it
  // (channel 1, and channel 6 where an uncalibrated calibration converts
  // it), made again after a change of how the signal is corrected.
  void ReloadSignal(CExperiment& x, size_t i);

  void TransformSeries(std::vector<double>& values, const SViewState& view, size_t i, bool calibrationInverted) const;
  double TransformValue(double value, const SViewState& view, bool calibrationInverted) const;
  // kind 0 start, 1 stop, 2 centre: the time, or off the time axis the
  // temperature in the display unit of DCelsius2.
  static double GetRecordX(const SPeakRecord& r, int kind, bool timeAxis);

  Curves BuildFitCurves(const std::vector<CPeakSet>& sets, int selectedSet, int selectedCurve, int highlightedSet);
  Curves BuildPeakMarkCurves(const std::vector<SPeakRecord>& records, const SViewState& view, bool timeAxis,
                             int yAxis, bool baselineOnly);
  void ClearKeptColumns() { kept_.clear(); }
  size_t GetKeptColumnCount() const { return kept_.size(); }

 private:
  const NFlowChem::CPreparedData& Entry(size_t i) const {
    static const NFlowChem::CPreparedDataList none;
    return prepared_ ? static_cast<const NFlowChem::CPreparedDataList&>(*prepared_).GetAt(i) : none.GetAt(i);
  }
  static Column At(const std::vector<Column>& v, size_t i) { return i < v.size() ? v[i] : nullptr; }
  Column Keep(Column c) {
    kept_.push_back(c);
    return c;
  }
  std::shared_ptr<CReportGraphCurve> NewCurve(const std::vector<double>& x, const std::vector<double>& y, int yAxis,
                                              COLORREF_t colour, int drawMode);

  std::shared_ptr<NFlowChem::CPreparedDataList> prepared_;
  std::vector<Column> signal_, time_, temperature_, channel5_, channel6_;
  std::vector<std::vector<uint32_t>> segmentEnds_;
  std::vector<double> startValues_;
  std::vector<Column> kept_;
};
