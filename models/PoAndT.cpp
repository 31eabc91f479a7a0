#include "models/PoAndT.h"

#include "models/GasCompressibilityTable.h"
#include "models/PsatVsT.h"

double SaturationTemperatureOf(CGasCompressibilityTable* table, double p) {
  double t = 0;
  if (!table || !table->GetSaturationTemperature(t, p, true)) return 0;
  return t;
}

double SaturationPressureOf(CGasCompressibilityTable* table, double t) {
  double p = 0;
  if (!table) return 0;
  if (table->GetSaturationPressure(p, t, false)) return p;
  if (table->GetSaturationPressure(p, t, true)) return p;
  return 0;
}

namespace {
double TableTemperature(const CPsatVsT* table, double p) {
  double t = 0;
  if (table) table->PsatTableTemperatureAt(t, p);  // end values are used as they are
  return t;
}
double TablePressure(const CPsatVsT* table, double t) {
  double p = 0;
  if (table) table->PsatTablePressureAt(p, t);
  return p;
}
}  // namespace

CEnteredPo::CEnteredPo(double po, CGasCompressibilityTable* table, double ambient)
    : po_(po), ambient_(ambient), analysis_(SaturationTemperatureOf(table, po)) {}
CEnteredPo::CEnteredPo(double po, const CPsatVsT* table, double ambient)
    : po_(po), ambient_(ambient), analysis_(TableTemperature(table, po)) {}
CEnteredPo::CEnteredPo(double po, double analysisTemperature, double ambient)
    : po_(po), ambient_(ambient), analysis_(analysisTemperature) {}

CPoFromT::CPoFromT(double t, CGasCompressibilityTable* table, double ambient)
    : po_(SaturationPressureOf(table, t)), ambient_(ambient), analysis_(t) {}
CPoFromT::CPoFromT(double t, const CPsatVsT* table, double ambient)
    : po_(TablePressure(table, t)), ambient_(ambient), analysis_(t) {}

CMeasuredPo::CMeasuredPo(const CNumVector<double>& readings, const CNumVector<uint32_t>& times,
                         CGasCompressibilityTable* table, double ambient)
    : readings_(readings), times_(times), ambient_(ambient) {
  if (HasReadings()) analysis_ = SaturationTemperatureOf(table, MeanReading());
}
CMeasuredPo::CMeasuredPo(const CNumVector<double>& readings, const CNumVector<uint32_t>& times,
                         const CPsatVsT* table, double ambient)
    : readings_(readings), times_(times), ambient_(ambient) {
  if (HasReadings()) analysis_ = TableTemperature(table, MeanReading());
}
CMeasuredPo::CMeasuredPo(const CNumVector<double>& readings, const CNumVector<uint32_t>& times,
                         double analysisTemperature, double ambient)
    : readings_(readings), times_(times), ambient_(ambient), analysis_(analysisTemperature) {}

double CMeasuredPo::InterpolateAt(uint32_t t) const {
  // Only readings with a time can be placed on the time axis.
  const uint32_t n = std::min(readings_.GetCount(), times_.GetCount());
  if (n == 0) return readings_.GetCount() ? readings_[0] : 0;
  if (t < times_[0]) return readings_[0];
  uint32_t i = 1;
  while (i < n && !(times_[i] > t)) ++i;
  if (i >= n) return readings_[n - 1];
  const double tm = t / 60000, m0 = times_[i - 1] / 60000, m1 = times_[i] / 60000;
  if (m0 == m1) return readings_[i - 1];
  return readings_[i] + (tm - m1) * (readings_[i] - readings_[i - 1]) / (m1 - m0);
}

double CMeasuredPo::MeanReading() const {
  const uint32_t n = readings_.GetCount();
  if (n == 0) return 0;
  double s = 0;
  for (double r : readings_) s += r;
  return s / n;
}

CAdjustedPo::CAdjustedPo(const CNumVector<double>& readings, const CNumVector<uint32_t>& times,
                         double enteredPo, uint32_t at, CGasCompressibilityTable* table,
                         double ambient)
    : CMeasuredPo(readings, times, table, ambient) {
  Shift(enteredPo, at);
  analysis_ = HasReadings() ? SaturationTemperatureOf(table, MeanReading()) : 0;
}
CAdjustedPo::CAdjustedPo(const CNumVector<double>& readings, const CNumVector<uint32_t>& times,
                         double enteredPo, uint32_t at, const CPsatVsT* table, double ambient)
    : CMeasuredPo(readings, times, table, ambient) {
  Shift(enteredPo, at);
  analysis_ = HasReadings() ? TableTemperature(table, MeanReading()) : 0;
}
CAdjustedPo::CAdjustedPo(const CNumVector<double>& readings, const CNumVector<uint32_t>& times,
                         double enteredPo, uint32_t at, double analysisTemperature,
                         double ambient)
    : CMeasuredPo(readings, times, analysisTemperature, ambient) {
  Shift(enteredPo, at);
}

void CAdjustedPo::Shift(double enteredPo, uint32_t at) {
  if (!HasReadings()) return;
  const double d = enteredPo - InterpolateAt(at);
  for (double& r : readings_) r += d;
}

CPoFromPsat::CPoFromPsat(const CNumVector<double>& readings, const CNumVector<uint32_t>& times,
                         CGasCompressibilityTable* psatGas, CGasCompressibilityTable* analysisGas,
                         double ambient)
    : CMeasuredPo(readings, times, 0.0, ambient), psatComp_(psatGas), analysisComp_(analysisGas) {
  if (HasReadings()) analysis_ = SaturationTemperatureOf(psatGas, MeanReading());
}
CPoFromPsat::CPoFromPsat(const CNumVector<double>& readings, const CNumVector<uint32_t>& times,
                         const CPsatVsT* psatGas, const CPsatVsT* analysisGas, double ambient)
    : CMeasuredPo(readings, times, 0.0, ambient), psatTable_(psatGas), analysisTable_(analysisGas) {
  if (HasReadings()) analysis_ = TableTemperature(psatGas, MeanReading());
}
CPoFromPsat::CPoFromPsat(const CNumVector<double>& readings, const CNumVector<uint32_t>& times,
                         double analysisTemperature, CGasCompressibilityTable* psatGas,
                         CGasCompressibilityTable* analysisGas, double ambient)
    : CMeasuredPo(readings, times, analysisTemperature, ambient),
      psatComp_(psatGas),
      analysisComp_(analysisGas) {}
CPoFromPsat::CPoFromPsat(const CNumVector<double>& readings, const CNumVector<uint32_t>& times,
                         double analysisTemperature, const CPsatVsT* psatGas,
                         const CPsatVsT* analysisGas, double ambient)
    : CMeasuredPo(readings, times, analysisTemperature, ambient),
      psatTable_(psatGas),
      analysisTable_(analysisGas) {}

double CPoFromPsat::PsatGasTemperature(double p) const {
  if (psatTable_) return TableTemperature(psatTable_, p);
  if (psatComp_) return SaturationTemperatureOf(psatComp_, p);
  return 0;
}

double CPoFromPsat::PoAtTemperature(double t) const {
  if (analysisTable_) return TablePressure(analysisTable_, t);
  if (analysisComp_) return SaturationPressureOf(analysisComp_, t);
  return 0;
}

double CPoFromPsat::GetAnalysisTemperatureAt(uint32_t t) const {
  return HasReadings() ? PsatGasTemperature(InterpolateAt(t)) : 0;
}

double CPoFromPsat::GetPoAt(const uint32_t& t) const {
  return HasReadings() ? PoAtTemperature(PsatGasTemperature(InterpolateAt(t))) : 0;
}

double CPoFromPsat::GetAveragePo() const {
  return HasReadings() ? PoAtTemperature(PsatGasTemperature(MeanReading())) : 0;
}
