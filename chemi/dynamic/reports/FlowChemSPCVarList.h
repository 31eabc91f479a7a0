// The SPC variables of the flow-chemisorption family: ids 100 to 160 (0 is
// the "none" entry), each a result value of a flow-chemisorption sample with
// its name and its number format, and the family's variable list owned by
// its SPC options. Variable 110 carries a number of peaks N as its parameter
// (its name is a format that N fills). The dialog that rebuilds the list
// belongs to the window layer (chemi/dynamic/ui), which installs it through
// SetFlowChemSPCVariableEditor.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "reports/spc/SPCVarList.h"

namespace plat {
class Window;
}

// The number of peaks of variable 110: 1 to 99, default 10.
const CFmtNum& FirstNPeaksFmt();
class UFirstNPeaks : public TFormattedNumeric<uint16_t> {
 public:
  UFirstNPeaks() : TFormattedNumeric<uint16_t>(&FirstNPeaksFmt()) {}
  explicit UFirstNPeaks(uint16_t v) : TFormattedNumeric<uint16_t>(&FirstNPeaksFmt(), v) {}
};

class CFlowChemSPCVariable : public CBaseSPCVariable {
 public:
  static constexpr uint16_t kFirstId = 100;
  static constexpr uint16_t kLastId = 160;
  static constexpr int kCount = kLastId - kFirstId + 1;
  static constexpr uint16_t kFirstPeaksId = 110;
  enum : unsigned { IDS_NO_VARIABLE = 2101, IDS_NAME_WITH_UNIT = 0 };

  struct SEntry {
    uint16_t id;
    unsigned nameId;
  };
  // The table in the order of the options dialog (entry i is check box 508 + i).
  static const std::array<SEntry, kCount>& Table();

  CFlowChemSPCVariable() = default;
  explicit CFlowChemSPCVariable(uint16_t id, double parameter = 0, double second = 0)
      : CBaseSPCVariable(id, parameter, second) {}
  CFlowChemSPCVariable(const CFlowChemSPCVariable&) = default;

  TFormattedNumeric<double> GetQuantity() const override;
  std::shared_ptr<CBaseSPCVariable> Clone() const override { return std::make_shared<CFlowChemSPCVariable>(*this); }
  // Forms 0 and 3: the name with " (unit)" when the quantity has units;
  // forms 1 and 2: the name alone; other forms "".
  CStr GetName(int form) const override;
  bool AcceptsId(uint16_t id) const override { return IsValidId(id); }
  bool HasParameter() const override { return IsValidId(GetId()) && GetId() == kFirstPeaksId; }

  static bool IsValidId(uint16_t id) { return id == 0 || (id >= kFirstId && id <= kLastId); }
  static const CFmtNum& FormatOf(uint16_t id);
  // The name string id of an id of the table (0 otherwise).
  static unsigned NameIdOf(uint16_t id);
};

class CFlowChemSPCVarList : public CBaseSPCVarList {
 public:
  enum : unsigned { IDS_TITLE = 22900 };
  enum : uint32_t { kDialogId = 21123 };
  CFlowChemSPCVarList() : CBaseSPCVarList(std::make_unique<CFlowChemSPCVariable>(0, 0, 0)) {}
  ~CFlowChemSPCVarList() override;
  // Runs the installed editor over this list; true when the user accepted.
  bool EditVariables(plat::Window* parent) override;
  CStr GetTitle() const override { return CStr(static_cast<unsigned>(IDS_TITLE)); }
  int32_t GetFamilyCode() const override { return 5; }

  // What the editor shows of the list: one tick per table entry and the
  // number of peaks of variable 110 (its parameter, else the default 10).
  struct SChoice {
    std::array<bool, CFlowChemSPCVariable::kCount> ticked{};
    uint16_t peaks = 10;
  };
  SChoice GetChoice() const;
  // The list becomes exactly the ticked entries in table order, variable 110
  // with the number of peaks as its parameter, every other parameter 0.
  void ApplyChoice(const SChoice& choice);
};

// The editor the window layer installs; none: EditVariables names the
// missing dialog in the log and answers false.
using FlowChemSPCVariableEditor = std::function<bool(CFlowChemSPCVarList& list, plat::Window* parent)>;
void SetFlowChemSPCVariableEditor(FlowChemSPCVariableEditor editor);
