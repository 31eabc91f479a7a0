// The SPC variables of mercury porosimetry (ids 100 to 134): one result of a
// porosimetry sample that an SPC document records per sample and follows
// over the series: masses, the analysis settings, the penetrometer, the
// reduced totals and medians, densities, porosity and the summary's
// compressibility, pore-structure and fractal results, and the three user
// parameters. Each id has four names (table column, choice list, graph
// title, axis title) and the number format of its quantity.
//
// Only id 118 (apparent density at a pressure) uses the parameter: the
// pressure in psia. Stored form: the framework's (u16 id, f64, f64).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/FormattedNumeric.h"
#include "reports/spc/SPCVarList.h"

class CFmtNum;
class CUserParameter;

namespace NHgPoroSPC {

constexpr uint16_t kFirstId = 100;
constexpr uint16_t kLastId = 134;
constexpr uint16_t kDensityAtPressureId = 118;
constexpr size_t kVariableCount = 35;

// When a computed value is kept in the record.
enum EStoreRule : uint8_t { kAlways = 0, kNonZero = 1, kOpenPercent = 2 };

struct SVariableDef {
  uint16_t id = 0;
  std::array<unsigned, 4> nameIds{};  // kinds 0 to 3; 0 for user parameters
  EStoreRule rule = kAlways;
};

// The definition of an id in 100..134, or null.
const SVariableDef* FindVariableDef(uint16_t id);
// The variables in the order of the dialog's boxes (controls 101 to 135).
const std::array<uint16_t, kVariableCount>& DialogOrder();
// The number format of an id (a generic one outside the table).
const CFmtNum& VariableFormat(uint16_t id);
// Whether a computed value of the id is kept.
bool PassesStoreRule(uint16_t id, double value);
// User parameter k (0 to 2) of the porosimetry default sample: its template
// row when the table is shorter; null without a default sample.
const CUserParameter* DefaultSampleUserParameter(size_t k);

}  // namespace NHgPoroSPC

class CSulvekSPCVariable : public CBaseSPCVariable {
 public:
  enum : unsigned { IDS_NO_VARIABLE = 2101 };
  CSulvekSPCVariable() = default;
  CSulvekSPCVariable(uint16_t id, double parameter, double second) : CBaseSPCVariable(id, parameter, second) {}
  CSulvekSPCVariable(const CSulvekSPCVariable&) = default;

  TFormattedNumeric<double> GetQuantity() const override;
  std::shared_ptr<CBaseSPCVariable> Clone() const override { return std::make_shared<CSulvekSPCVariable>(*this); }
  CStr GetName(int kind) const override;
  bool AcceptsId(uint16_t id) const override {
    return id == 0 || (id >= NHgPoroSPC::kFirstId && id <= NHgPoroSPC::kLastId);
  }
  bool HasParameter() const override { return GetId() == NHgPoroSPC::kDensityAtPressureId; }
};

class CSulvekSPCVarList : public CBaseSPCVarList {
 public:
  enum : unsigned { IDS_TITLE = 19850 };
  CSulvekSPCVarList() : CBaseSPCVarList(std::make_unique<CSulvekSPCVariable>(0, 0, 0)) {}
  ~CSulvekSPCVarList() override;

  bool EditVariables(plat::Window* parent) override;
  CStr GetTitle() const override { return CStr(static_cast<unsigned>(IDS_TITLE)); }
  int32_t GetFamilyCode() const override { return 4; }

  // The variables dialog, installed by the window layer.
  using Editor = std::function<bool(CSulvekSPCVarList& list, plat::Window* parent)>;
  static void SetEditor(Editor editor);
};
