// A small SPC family of the tests' own: ids 0 and 100 to 157 (the ranges of
// the gas-adsorption family), names "Var <id>", id 120 takes a parameter.
#pragma once
#include <memory>

#include "core/FormatText.h"
#include "core/GenericQuantities.h"
#include "reports/output/GraphAxisOptions.h"
#include "reports/spc/SPCVarList.h"

namespace spctest {

class CTestVariable : public CBaseSPCVariable {
 public:
  using CBaseSPCVariable::CBaseSPCVariable;
  TFormattedNumeric<double> GetQuantity() const override { return TFormattedNumeric<double>(&GenericFmt(), 0.0); }
  std::shared_ptr<CBaseSPCVariable> Clone() const override { return std::make_shared<CTestVariable>(*this); }
  CStr GetName(int form) const override {
    if (form < 0 || form > 3) return CStr();
    if (GetId() == 0) return CStr(u"None");
    if (!AcceptsId(GetId())) return CStr();
    CStr s = CStr(u"Var ") + CStr(std::to_wstring(GetId()).c_str());
    if (HasParameter()) s += CStr(std::to_wstring(static_cast<int>(GetParameter())).c_str());
    return s;
  }
  bool AcceptsId(uint16_t id) const override { return id == 0 || (id >= 100 && id <= 157); }
  bool HasParameter() const override { return GetId() == 120; }
};

class CTestVarList : public CBaseSPCVarList {
 public:
  CTestVarList() : CBaseSPCVarList(std::make_unique<CTestVariable>()) {}
  int32_t GetFamilyCode() const override { return 2; }
  CStr GetTitle() const override { return CStr(u"Test variables"); }
};

}  // namespace spctest
