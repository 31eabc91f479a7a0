// The SPC variables of the gas-adsorption family: ids 100 to 157 (0 is the
// "none" entry), each a result value of a gas-adsorption sample (sample
// mass, free space, BET area, pore volumes, ...) with its four label texts
// and its number format; the family's variable list owned by its SPC
// options. The chooser dialogs that rebuild the list are the window
// layer's (gasads/ui/GasAdsSPCChooser.h), installed through
// SetSPCVariableChooser.
//
// Variable 104 carries the per-minute evacuation rate of the evacuation
// options, shown with the per-minute rate's format and labelled as a rate.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "reports/spc/SPCVarList.h"

class CGasAdsSmpInfo;
namespace plat {
class Window;
}

class CGasLibSPCVariable : public CBaseSPCVariable {
 public:
  static constexpr uint16_t kFirstId = 100;
  static constexpr uint16_t kLastId = 157;
  static constexpr int kCount = kLastId - kFirstId + 1;
  enum : unsigned { IDS_NO_VARIABLE = 2101 };

  CGasLibSPCVariable() = default;
  explicit CGasLibSPCVariable(uint16_t id, double first = 0, double second = 0) : CBaseSPCVariable(id, first, second) {}
  CGasLibSPCVariable(const CGasLibSPCVariable&) = default;

  TFormattedNumeric<double> GetQuantity() const override;
  std::shared_ptr<CBaseSPCVariable> Clone() const override { return std::make_shared<CGasLibSPCVariable>(*this); }
  // Kinds 1, 2, 3 take the second, third and fourth label; any other the first.
  CStr GetLabel(int kind) const;
  // The framework's forms are the label kinds (0 table column, 1 lists, 2
  // graph titles, 3 axis titles); forms outside 0 to 3 give "".
  CStr GetName(int form) const override { return form < 0 || form > 3 ? CStr() : GetLabel(form); }
  bool AcceptsId(uint16_t id) const override { return id == 0 || (id >= kFirstId && id <= kLastId); }

  // The catalogue: the four label string ids of an id (zeros outside it).
  static std::array<unsigned, 4> LabelIds(uint16_t id);
  static const CFmtNum& FormatOf(uint16_t id);
};

// The chooser's order: ids 100 to 133, 135, 134, 136 to 157 (the two free
// spaces swapped here only); entry i is check box 1800 + i.
uint16_t SPCChooserId(int entry);
int SPCChooserEntry(uint16_t id);

// The sample information of the current default gas-adsorption sample
// (the file subsystem's default for data id 0), null when there is none.
const CGasAdsSmpInfo* DefaultGasAdsSampleInfo();

class CGasLibSPCVarList : public CBaseSPCVarList {
 public:
  enum : unsigned { IDS_TITLE = 7828 };
  CGasLibSPCVarList() : CBaseSPCVarList(std::make_unique<CGasLibSPCVariable>(0, 0, 0)) {}
  // Runs the installed chooser over this list; true when it was accepted
  // (the list then holds exactly the checked variables).
  bool EditVariables(plat::Window* parent) override;
  CStr GetTitle() const override { return CStr(IDS_TITLE); }
  int32_t GetFamilyCode() const override { return 2; }
};

// The chooser the window layer installs (none: EditVariables answers false).
using SPCVariableChooser = std::function<bool(CGasLibSPCVarList& list, plat::Window* parent)>;
void SetSPCVariableChooser(SPCVariableChooser chooser);
