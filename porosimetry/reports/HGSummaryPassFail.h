// The small records the porosimetry summary holds by value: its four
// pass/fail tests (a result value against an optional lower and upper
// limit, with a text for each failing side), the percentile record (stored
// and read back only), and the row switches of its pore-structure and
// second physical-property tables.
#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>

#include "core/DataContainer.h"
#include "core/FormattedNumeric.h"
#include "core/Str.h"

class CHGSummaryPassFail : public CDataContainer {
 public:
  static constexpr uint32_t kVariableCount = 18;
  enum : unsigned { IDS_VARIABLE_FIRST = 19960 };

  CHGSummaryPassFail();
  CHGSummaryPassFail(const CHGSummaryPassFail& o);
  CHGSummaryPassFail& operator=(const CHGSummaryPassFail& o);

  void Reset() override;
  // The body: a leading byte 1 (any byte read), then the fields; the
  // summary writes it without the version byte of a nested record.
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The number format of the tested variable (its default as value); a
  // code past the last takes the plain generic format.
  static const CFmtNum& VariableFormat(uint32_t variable);
  TFormattedNumeric<double> GetVariableFormat() const;
  CStr GetVariableName() const { return CStr(static_cast<unsigned>(IDS_VARIABLE_FIRST + variable)); }
  // Gives both limits the current variable's format, keeping their values.
  void ApplyVariableFormat();

  bool enabled = false;
  uint32_t variable = 0;
  bool lowerOn = false;
  bool upperOn = false;
  TFormattedNumeric<double> upper;
  TFormattedNumeric<double> lower;
  CStr textBelow;
  CStr textAbove;
};

class CHGSummaryPercentiles : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 3;
  CHGSummaryPercentiles() { Reset(); }
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  std::array<double, 10> values{};
  std::array<uint8_t, 20> block{};
};

// Which optional rows of the pore-structure table the page shows.
class CPoreStructSummary : public CDataContainer {
 public:
  enum ESwitch : unsigned {
    kPermeability, kThresholdPressure, kThresholdPoreSize, kFormationFactor, kTortuosityFactor, kTortuosity,
    kFractal1, kFractal2, kCount
  };
  CPoreStructSummary() { Reset(); }
  void Reset() override { switches.fill(0); }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool IsOn(unsigned i) const { return i < kCount && switches[i] != 0; }
  std::array<uint16_t, kCount> switches{};
};

// Which rows of the second physical-property table the page shows.
class CPhyPropSummary : public CDataContainer {
 public:
  enum ESwitch : unsigned { kMayerStowePorosity, kBreakthroughRatio, kCompressibility, kStatedPorosity, kCount };
  CPhyPropSummary() { Reset(); }
  void Reset() override { switches.fill(0); }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool IsOn(unsigned i) const { return i < kCount && switches[i] != 0; }
  std::array<uint16_t, kCount> switches{};
};
