// CSampleMass: the mass and density of a sample. The net mass is either
// entered directly (mass type 0) or the difference of the gross mass and the
// tare mass of the empty container (mass type 1); every writer keeps
// gross = sample + tare. DSampleMass and DSampleDensity are the typed
// quantities (grams, g/cm3) the families use for masses and densities.
#pragma once
#include <cstdint>

#include "core/DataContainer.h"
#include "core/FormattedNumeric.h"

const CFmtNum& SampleMassFmt();
const CFmtNum& SampleDensityFmt();

class DSampleMass : public TFormattedNumeric<double> {
 public:
  DSampleMass() : TFormattedNumeric<double>(&SampleMassFmt()) {}
  explicit DSampleMass(double v) : TFormattedNumeric<double>(&SampleMassFmt(), v) {}
};

class DSampleDensity : public TFormattedNumeric<double> {
 public:
  DSampleDensity() : TFormattedNumeric<double>(&SampleDensityFmt()) {}
  explicit DSampleDensity(double v) : TFormattedNumeric<double>(&SampleDensityFmt(), v) {}
};

class CSampleMass : public CDataContainer {
 public:
  enum EMassType : uint32_t { kDirect = 0, kGrossMinusTare = 1 };
  enum : unsigned { IDS_MASS_TYPE_DIRECT = 3093, IDS_MASS_TYPE_DIFFERENCE = 3094, IDS_UNKNOWN_VALUE = 10400 };

  CSampleMass();
  CSampleMass(EMassType type, double sampleMass, double tareMass, double density);

  void InitNew();
  void Reset() override { InitNew(); }
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  EMassType GetMassType() const { return massType_; }
  void SetMassType(EMassType t) { massType_ = t; }
  const DSampleMass& GetSampleMass() const { return sampleMass_; }
  const DSampleMass& GetTareMass() const { return tareMass_; }
  const DSampleMass& GetGrossMass() const { return grossMass_; }
  const DSampleDensity& GetDensity() const { return density_; }
  // Each setter keeps gross = sample + tare: a new net or tare mass moves the
  // gross mass, a new gross mass moves the net mass.
  void SetSampleMass(double v);
  void SetTareMass(double v);
  void SetGrossMass(double v);
  void SetDensity(double v) { density_.SetValue(v); }

  // The text of a mass type (3093, 3094, 10400 for anything else).
  static CStr MassTypeText(uint32_t type);
  static void RegisterMeta();

 private:
  EMassType massType_ = kDirect;
  DSampleMass sampleMass_;
  DSampleMass tareMass_;
  DSampleMass grossMass_;
  DSampleDensity density_;
};
