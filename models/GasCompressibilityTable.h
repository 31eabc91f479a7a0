// Non-ideal behaviour of one adsorptive: the compressibility factor Z on a
// grid of pressures (mmHg) and temperatures (K), vapour- and
// sublimation-pressure curves, liquid molar volume and surface tension per
// grid temperature, and a few constants. CGasCompressibilityBase is the
// question interface of the data reduction (Z at P and T, saturation pressure
// and temperature, liquid molar volume); CGasCompressibilityTable answers it
// from the table, which is stored in a binary record and exchanged as JSON
// members of the adsorptive's property object.
#pragma once
#include <cstdint>
#include <iosfwd>

#include <rapidjson/fwd.h>

#include "core/Str.h"
#include "models/NumMatrix.h"
#include "models/NumVector.h"

class CGasCompressibilityBase {
 public:
  virtual ~CGasCompressibilityBase() = default;
  // Raw tabulated Z; 0 or negative where the table has no value.
  virtual double LookupZ(double pressure, double temperature) = 0;
  virtual bool GetSaturationPressure(double& pressure, double temperature, bool sublimation) = 0;
  virtual bool GetSaturationTemperature(double& temperature, double pressure, bool sublimation) = 0;
  virtual double GetLiquidMolarVolume(double temperature) = 0;
  virtual int GetNumberOfAtoms() const = 0;
  virtual double GetMolarMass() const = 0;
  virtual double GetCriticalTemperature() const = 0;
  virtual double GetCriticalPressure() const = 0;
  virtual double GetTriplePointTemperature() const = 0;
};

class CGasCompressibilityTable : public CGasCompressibilityBase {
 public:
  static constexpr uint8_t kRecordVersion = 7;
  // Bounds of a stored table: each vector as the vector reader's, and the
  // Z table as a whole (rows x columns) the same.
  static constexpr uint64_t kMaxValues = 10'000'000;

  CGasCompressibilityTable();
  CGasCompressibilityTable(const CGasCompressibilityTable&) = default;
  CGasCompressibilityTable& operator=(const CGasCompressibilityTable&) = default;

  void Reset();
  bool IsEmpty() const { return pressures_.IsEmpty() || temperatures_.IsEmpty(); }
  // True when the Z table has one row per grid pressure and one column per
  // grid temperature, and every property curve one entry per temperature:
  // the look-ups answer nothing from a table of another shape.
  bool IsShapeValid() const;

  double LookupZ(double pressure, double temperature) override;

  // A run of look-ups over one data set, during which nothing changes the
  // table (the quantities of a pressure table, point by point): each point
  // asks Z at the ambient and at the analysis temperature, so the walk along
  // the temperature grid goes back and forth between the same two places.
  // Within the run a walk's answer is kept for its temperature and starting
  // place, and a walk asked again with both gives it without walking: the
  // same interval the walk finds. One run per thread at a time, of one table.
  class CLookupRun {
   public:
    explicit CLookupRun(const CGasCompressibilityTable* table);
    ~CLookupRun();
    CLookupRun(const CLookupRun&) = delete;
    CLookupRun& operator=(const CLookupRun&) = delete;

   private:
    const CGasCompressibilityTable* previous_;
  };
  // Z with a point in the condensed region moved onto the phase boundary when
  // that lies within 5 K; tUsed gets the temperature looked up.
  double GetZ(double pressure, double temperature, double* tUsed = nullptr);
  bool GetSaturationPressure(double& pressure, double temperature, bool sublimation) override;
  bool GetSaturationTemperature(double& temperature, double pressure, bool sublimation) override;
  double GetLiquidMolarVolume(double temperature) override;
  int GetNumberOfAtoms() const override { return atoms_; }
  double GetMolarMass() const override { return molarMass_; }
  double GetCriticalTemperature() const override { return tCrit_; }
  double GetCriticalPressure() const override { return pCrit_; }
  double GetTriplePointTemperature() const override { return tTrip_; }

  // Binary record: always written as version 7; every older version is read.
  bool Read(std::istream& is);
  bool Write(std::ostream& os) const;
  // JSON members of the property object; ReadJson expects a validated object.
  void ReadJson(const rapidjson::Value& object);
  void WriteJson(rapidjson::Value& object, rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>& alloc) const;

  // Fields, for the adsorptive editors and the collected-data records.
  uint8_t flag = 1;
  int32_t atoms_ = 1;
  double molarMass_ = 0;
  double valueA_ = 1.0;
  int32_t usesKalrez_ = 0;
  double valueB_ = 0;
  double valueC_ = 0;
  double specificHeat_ = 1.0;
  double tCrit_ = 0;
  double pCrit_ = 0;
  double tTrip_ = 0;
  double pTrip_ = 0;
  CNumVector<double> pressures_;
  CNumVector<double> temperatures_;
  CNumVector<double> psat_;
  CNumVector<double> psub_;
  CNumVector<double> surfaceTension_;
  CNumVector<double> liquidVolume_;
  // Shared with the tables copied from this one until either changes it.
  CSharedNumMatrix<double> z_;
  int32_t pressureHint_ = 0;
  int32_t temperatureHint_ = 0;
  CStr name_;

 private:
  bool FitSegment(uint32_t i, const CNumVector<double>& curve, double& a, double& b) const;
};

// Interval i of an ascending grid with grid[i] <= x <= grid[i+1] inside it,
// the end interval outside; 0 for grids of fewer than two values.
uint32_t FindGridInterval(double x, const CNumVector<double>& grid, int32_t hint);
