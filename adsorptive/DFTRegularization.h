// CDFTRegularization: the regularisation of the DFT fit: sixteen values
// (choices 0..13 fixed half-decade steps, 14 the user's own, 15 the special
// 100 that is never stored), the chosen one and a flag, as one stored record.
#pragma once
#include <array>
#include <cstdint>

#include "core/DataContainer.h"
#include "core/FormattedNumeric.h"
#include "core/Str.h"

enum : unsigned {
  IDS_DFT_REG_LAST_CHOICE = 3339,
  IDS_DFT_REG_DESCRIPTION = 3346,
};

class CDFTRegularization : public CDataContainer {
 public:
  enum EType : uint16_t { kUserChoice = 14, kLastChoice = 15, kChoices = 16 };
  static constexpr uint8_t kVersion = 4;

  static const CFmtNum& ParamFmt();
  class DRegParam : public TFormattedNumeric<double> {
   public:
    DRegParam() : TFormattedNumeric<double>(&ParamFmt()) {}
    explicit DRegParam(double v) : TFormattedNumeric<double>(&ParamFmt(), v) {}
  };
  static double DefaultParam(uint16_t i);

  CDFTRegularization() { Reset(); }
  // The fixed choice whose value shows the same as x, else choice 14 = |x|.
  explicit CDFTRegularization(double x);

  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  void Serialize(SStreamRef& ref, uint8_t version) override;

  double GetParam(uint16_t n) const { return n < kChoices ? params[n].GetValue() : 0.0; }
  double GetSelectedParam() const { return GetParam(selection); }
  uint16_t GetSelection() const { return selection; }
  bool IsLastChoice() const { return selection == kLastChoice; }
  CStr GetDescription() const;
  // The reflection description: selection, the sixteen values, the flag
  // (registered at start-up).
  static void RegisterMeta();

  uint16_t flag = 1;
  uint16_t selection = 0;
  std::array<DRegParam, kChoices> params;
};
