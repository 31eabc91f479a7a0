#include "porosimetry/reports/JaxtilReport.h"

#include "porosimetry/reports/HgReportCopy.h"

CJaxtilReport::CJaxtilReport() { CJaxtilReport::Reset(); SetEnabled(1); }

void CJaxtilReport::Reset() {
  SetEnabled(0);
  pressureLow_ = DJaxtilPressure(NHgPoro::JaxtilPressureFmt().minimum);
  pressureHigh_ = DJaxtilPressure(NHgPoro::JaxtilPressureFmt().maximum);
  poreLow_ = DHGPoreSize(NHgPoro::HGPoreSizeFmt().minimum);
  poreHigh_ = DHGPoreSize(NHgPoro::HGPoreSizeFmt().maximum);
  particleLow_ = DJaxtilParticleSize(NHgPoro::JaxtilParticleSizeFmt().minimum);
  particleHigh_ = DJaxtilParticleSize(NHgPoro::JaxtilParticleSizeFmt().maximum);
  rangeKind_ = kHgRangePressure;
}

void CJaxtilReport::SetPressureRange(const DJaxtilPressure& low, const DJaxtilPressure& high) {
  pressureLow_ = DJaxtilPressure(low.GetValue());
  pressureHigh_ = DJaxtilPressure(high.GetValue());
}

void CJaxtilReport::SetPoreSizeRange(const DHGPoreSize& low, const DHGPoreSize& high) {
  poreLow_ = DHGPoreSize(low.GetValue());
  poreHigh_ = DHGPoreSize(high.GetValue());
}

void CJaxtilReport::SetSecondPoreSizeRange(const DJaxtilParticleSize& low, const DJaxtilParticleSize& high) {
  particleLow_ = DJaxtilParticleSize(low.GetValue());
  particleHigh_ = DJaxtilParticleSize(high.GetValue());
}

bool CJaxtilReport::EditPressureRange(CQdEditorBase* editor) {
  // Reports that take the primary graph's data are limited by its ranges.
  if (UsesPrimaryGraphData()) return false;
  return NHgPoro::RunPressureRangeDialog(*this, editor);
}

bool CJaxtilReport::EditOptionsModal(CQdEditor* view, int context) {
  return NHgPoro::RunOptionsDialog(*this, view, context);
}
