// Saturation pressure Po and the two temperatures of a gas-adsorption
// analysis behind one interface: entered, measured in a Po tube, measured and
// adjusted to an entered value, measured with a second (Psat) gas and
// converted, or computed from an entered bath temperature. Also the
// temperature-only object of static chemisorption.
#pragma once
#include <cstdint>

#include "models/NumVector.h"

class CGasCompressibilityTable;
class CPsatVsT;

class CPoInfo {
 public:
  virtual double GetPoAt(const uint32_t& timeMs) const = 0;
  virtual double GetAveragePo() const = 0;
  virtual ~CPoInfo() = default;
};

class CTemperatureInfo {
 public:
  virtual double GetAmbientTemperature() const = 0;
  virtual double GetAnalysisTemperature() const = 0;

 protected:
  ~CTemperatureInfo() = default;
};

class CPoAndT : public CPoInfo, public CTemperatureInfo {};

class CEnteredPo : public CPoAndT {
 public:
  CEnteredPo(double po, CGasCompressibilityTable* table, double ambient);
  CEnteredPo(double po, const CPsatVsT* table, double ambient);
  CEnteredPo(double po, double analysisTemperature, double ambient);
  double GetPoAt(const uint32_t&) const override { return po_; }
  double GetAveragePo() const override { return po_; }
  double GetAmbientTemperature() const override { return ambient_; }
  double GetAnalysisTemperature() const override { return analysis_; }

 private:
  double po_, ambient_, analysis_ = 0;
};

class CPoFromT : public CPoAndT {
 public:
  CPoFromT(double t, CGasCompressibilityTable* table, double ambient);
  CPoFromT(double t, const CPsatVsT* table, double ambient);
  double GetPoAt(const uint32_t&) const override { return po_; }
  double GetAveragePo() const override { return po_; }
  double GetAmbientTemperature() const override { return ambient_; }
  double GetAnalysisTemperature() const override { return analysis_; }

 private:
  double po_ = 0, ambient_, analysis_;
};

class CMeasuredPo : public CPoAndT {
 public:
  CMeasuredPo(const CNumVector<double>& readings, const CNumVector<uint32_t>& times,
              CGasCompressibilityTable* table, double ambient);
  CMeasuredPo(const CNumVector<double>& readings, const CNumVector<uint32_t>& times,
              const CPsatVsT* table, double ambient);
  CMeasuredPo(const CNumVector<double>& readings, const CNumVector<uint32_t>& times,
              double analysisTemperature, double ambient);

  double GetPoAt(const uint32_t& timeMs) const override { return InterpolateAt(timeMs); }
  // 0 without readings; HasReadings tells that case apart.
  double GetAveragePo() const override { return MeanReading(); }
  double GetAmbientTemperature() const override { return ambient_; }
  double GetAnalysisTemperature() const override { return analysis_; }

  // False when there is no reading to interpolate or average: Po and the
  // temperature derived from it are then 0 (not available), not 0 / 0.
  bool HasReadings() const { return readings_.GetCount() > 0; }
  double InterpolateAt(uint32_t timeMs) const;
  double MeanReading() const;
  const CNumVector<double>& GetReadings() const { return readings_; }
  const CNumVector<uint32_t>& GetTimes() const { return times_; }

 protected:
  CNumVector<double> readings_;
  CNumVector<uint32_t> times_;
  double ambient_;
  double analysis_ = 0;
};

class CAdjustedPo : public CMeasuredPo {
 public:
  CAdjustedPo(const CNumVector<double>& readings, const CNumVector<uint32_t>& times,
              double enteredPo, uint32_t adjustmentTimeMs, CGasCompressibilityTable* table,
              double ambient);
  CAdjustedPo(const CNumVector<double>& readings, const CNumVector<uint32_t>& times,
              double enteredPo, uint32_t adjustmentTimeMs, const CPsatVsT* table, double ambient);
  CAdjustedPo(const CNumVector<double>& readings, const CNumVector<uint32_t>& times,
              double enteredPo, uint32_t adjustmentTimeMs, double analysisTemperature,
              double ambient);

 private:
  void Shift(double enteredPo, uint32_t adjustmentTimeMs);
};

class CPoFromPsat : public CMeasuredPo {
 public:
  CPoFromPsat(const CNumVector<double>& readings, const CNumVector<uint32_t>& times,
              CGasCompressibilityTable* psatGas, CGasCompressibilityTable* analysisGas,
              double ambient);
  CPoFromPsat(const CNumVector<double>& readings, const CNumVector<uint32_t>& times,
              const CPsatVsT* psatGas, const CPsatVsT* analysisGas, double ambient);
  CPoFromPsat(const CNumVector<double>& readings, const CNumVector<uint32_t>& times,
              double analysisTemperature, CGasCompressibilityTable* psatGas,
              CGasCompressibilityTable* analysisGas, double ambient);
  CPoFromPsat(const CNumVector<double>& readings, const CNumVector<uint32_t>& times,
              double analysisTemperature, const CPsatVsT* psatGas, const CPsatVsT* analysisGas,
              double ambient);

  double GetPoAt(const uint32_t& timeMs) const override;
  double GetAveragePo() const override;
  double GetAnalysisTemperatureAt(uint32_t timeMs) const;
  double PoAtTemperature(double t) const;

 private:
  double PsatGasTemperature(double p) const;

  const CPsatVsT* psatTable_ = nullptr;
  const CPsatVsT* analysisTable_ = nullptr;
  CGasCompressibilityTable* psatComp_ = nullptr;
  CGasCompressibilityTable* analysisComp_ = nullptr;
};

class CChemiTemperatureInfo : public CTemperatureInfo {
 public:
  CChemiTemperatureInfo(double analysis, double ambient) : analysis_(analysis), ambient_(ambient) {}
  virtual ~CChemiTemperatureInfo() = default;
  double GetAmbientTemperature() const override { return ambient_; }
  double GetAnalysisTemperature() const override { return analysis_; }

 private:
  double analysis_, ambient_;
};

// Saturation temperature at p from a compressibility table (sublimation
// preferred where it has data); 0 when the table cannot answer.
double SaturationTemperatureOf(CGasCompressibilityTable* table, double p);
// Saturation pressure at t: the vapour-pressure curve, then the sublimation
// curve; 0 when neither answers.
double SaturationPressureOf(CGasCompressibilityTable* table, double t);
