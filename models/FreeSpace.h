// Free space of one analysis in cm3 STP (the gas the space holds at
// 760 mmHg): warm (manifold at ambient temperature) and cold (sample tube in
// the bath), with the factor and correction the gas-law formulas read.
// Entered, measured or calculated from the empty tube and the sample volume.
#pragma once

class CPoAndT;

class CFreeSpace {
 public:
  CFreeSpace() = default;
  CFreeSpace(double warm, double cold, double factor, double correction)
      : warm_(warm), cold_(cold), factor_(factor), correction_(correction) {}
  virtual ~CFreeSpace() = default;

  double GetWarm(bool corrected) const { return corrected ? warm_ + correction_ : warm_; }
  double GetCold(bool corrected) const { return corrected ? cold_ + correction_ : cold_; }
  double GetFactor() const { return factor_; }
  double GetCorrection() const { return correction_; }
  // False when a calculated free space lacked a positive temperature for a
  // zone: that zone's value is then 0, not a division by zero.
  bool IsValid() const { return valid_; }

 protected:
  double warm_ = 0;
  double cold_ = 0;
  double factor_ = 0;
  double correction_ = 0;
  bool valid_ = true;
};

class CEnteredFreeSpace : public CFreeSpace {
 public:
  using CFreeSpace::CFreeSpace;
};

class CMeasuredFreeSpace : public CFreeSpace {
 public:
  using CFreeSpace::CFreeSpace;
};

class CCalculatedFreeSpace : public CFreeSpace {
 public:
  // The sample's volume, taken to STP at each zone's temperature, comes off
  // the empty tube's free space.
  CCalculatedFreeSpace(const CPoAndT& temperatures, double emptyWarm, double emptyCold,
                       double sampleMass, double sampleDensity, double factor, double correction);
};
