// Which statistics the summary shows, each as its value, its spread across
// the tests or its confidence interval, with the two n-sigma multipliers
// and the confidence level of the intervals.
//
// Construction gives the multipliers their quantity's default (3); a reset
// sets them to 0 (every n-sigma size is then the mean until the user sets
// them) and the level to 95.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "core/DataContainer.h"
#include "particle/ParticleQuantities.h"
#include "particle/ReportVariables.h"

namespace NPartlib {

class CStatVariableTable : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 5;

  CStatVariableTable() {
    Reset();
    nSigma1_.SetValue(nSigma1_.GetFmt().defaultValue);
    nSigma2_.SetValue(nSigma2_.GetFmt().defaultValue);
  }
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // Types 1, 3, 2, 4, 5, 6, 7, 8, 9, 11, 12, each with options 0, 1, 2; the
  // mode and the median selected with their values and spreads.
  void SetDefaultList();
  // The first statistic of that type and option; a shared unselected entry
  // of type 0 when there is none.
  const CStatVariable& Find(int32_t type, uint16_t option) const;
  CStatVariable* FindEditable(int32_t type, uint16_t option);

  std::vector<CStatVariable>& Statistics() { return statistics_; }
  const std::vector<CStatVariable>& Statistics() const { return statistics_; }
  double GetNSigma1() const { return nSigma1_.GetValue(); }
  double GetNSigma2() const { return nSigma2_.GetValue(); }
  double GetConfidenceLevel() const { return confidence_.GetValue(); }
  void SetNSigma1(double v) { nSigma1_.SetValue(v); }
  void SetNSigma2(double v) { nSigma2_.SetValue(v); }
  void SetConfidenceLevel(double v) { confidence_.SetValue(v); }
  // Bound by the summary's editors.
  DPartNSigma& NSigma1Ref() { return nSigma1_; }
  DPartNSigma& NSigma2Ref() { return nSigma2_; }
  DConfidenceLevel& ConfidenceRef() { return confidence_; }

 private:
  void Append(std::initializer_list<std::pair<int32_t, uint16_t>> entries);

  DPartNSigma nSigma1_;
  DPartNSigma nSigma2_;
  DConfidenceLevel confidence_;
  std::vector<CStatVariable> statistics_;
};

// Half the width of the confidence interval of the mean of n tests whose
// values spread by s, at the level in percent: t·s/√n with Student's t for
// n − 1 degrees of freedom; 0 for fewer than two tests.
double ConfidenceHalfWidth(double levelPercent, unsigned n, double s);

}  // namespace NPartlib
