// The SPC variables of particle sizing. A variable is one number of a
// sample that SPC follows across samples; its 16-bit id (what the SPC data
// files store) follows from what it measures: a kind (the quantity), the
// amount basis of the distribution (0 volume, 1 area, 2 number, 3 mass),
// the scale on which the statistic is taken (0 arithmetic/diameter, 1
// quadratic/area, 2 cubic/volume, 3 geometric/phi, 4 harmonic/settling
// velocity) and a variant (1 for the three number-distribution forms).
//
// Ids: 0 none; 1-3 the user parameters; 4 specific area; 5 specific
// number; 17 the largest class difference from the limit files; 200-209
// analysis conditions and test values; 300-442 statistics of the whole
// distribution (eleven positions); 443-482 the size at a cumulative value
// and 483-522 the cumulative value at a size (ten entries, four bases
// each); 523-2022 ten peak groups of 150 ids.
//
// Stored variable: u16 id, f64 parameter, u16 basis, u16 axis, u16 variant.
// Stored list (version 2; version 1 has no fields after the cumulative
// bases): the variable table, a byte (1), the selections, then the
// analysis-condition and sample flags as u32 count and u16 entries.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/FormattedNumeric.h"
#include "particle/ParticleQuantities.h"
#include "reports/spc/SPCVarList.h"

class CSPCData;
class CUserParameterList;

namespace NPartlib {

class CPreparedData;
class CVedezeSample;

// One record of the variable-id table.
struct SSPCIdRecord {
  uint16_t id, kind, basis, axis, variant;
};

// The table built once from the layout rules; both directions.
class CSPCIdTable {
 public:
  static const CSPCIdTable& Get();
  // The id of a combination; the kind itself when the table has none.
  uint16_t IdOf(uint16_t kind, uint16_t basis, uint16_t axis, uint16_t variant) const;
  // The kind of an id; the id itself for a fixed variable.
  uint16_t KindOf(uint16_t id) const;
  const SSPCIdRecord* Find(uint16_t id) const;
  // The position 0..10 of an id of a statistic (whole or peak group);
  // -1 for any other id.
  static int PositionOf(uint16_t id);
  // 1..10 for an id of a peak group, else 0.
  static int GroupOf(uint16_t id);
  // The first seven ids of a peak group (its lead variables).
  static bool IsLeadId(uint16_t id);
  static bool IsLeadKind(uint16_t kind) { return kind >= 20 && kind <= 128 && (kind - 8) % 12 == 0; }
  // Bit 0 parameter, bit 1 basis, bit 2 axis; 0 beyond kind 139.
  static uint16_t KindFlags(uint16_t kind);
  const std::vector<SSPCIdRecord>& Main() const { return main_; }
  const std::vector<SSPCIdRecord>& Slots() const { return slots_; }

 private:
  CSPCIdTable();
  std::vector<SSPCIdRecord> main_;
  std::vector<SSPCIdRecord> slots_;
};

class CPartlibSPCVariable : public CBaseSPCVariable {
 public:
  static constexpr uint16_t kMaxId = 2025;
  // The blank variable.
  CPartlibSPCVariable();
  // The making constructor: the id from the table.
  CPartlibSPCVariable(uint16_t kind, double parameter, uint16_t basis, uint16_t axis, uint16_t variant);
  CPartlibSPCVariable(const CPartlibSPCVariable&) = default;

  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  int GetStoredSize() const override { return 16; }

  TFormattedNumeric<double> GetQuantity() const override;
  std::shared_ptr<CBaseSPCVariable> Clone() const override { return std::make_shared<CPartlibSPCVariable>(*this); }
  CStr GetName(int form) const override;
  bool AcceptsId(uint16_t id) const override { return id < kMaxId; }
  bool HasParameter() const override;
  bool UsesBasis() const;
  bool UsesAxis() const;
  CStr GetQualifier() const;
  // The statistic code of the engine for this variable.
  int GetStatCode() const;

  uint16_t GetBasis() const { return basis_; }
  uint16_t GetAxis() const { return axis_; }
  uint16_t GetVariant() const { return variant_; }

 protected:
  // -1 with flag set: the override decides; 0: the kind decides.
  virtual int HasParameterOverride(bool&) const { return 0; }
  virtual int UsesBasisOverride(bool&) const { return 0; }
  virtual int UsesAxisOverride(bool&) const { return 0; }
  virtual CStr GetCustomName(int) const { return CStr(); }

 private:
  uint16_t basis_ = 3;
  uint16_t axis_ = 2;
  uint16_t variant_ = 0;
};

class CVedezeSPCVariable : public CPartlibSPCVariable {
 public:
  enum : unsigned { IDS_CONDITION_NAME_0 = 18378, IDS_CONDITION_NAME_1 = 18388, IDS_CONDITION_NAME_2 = 18398,
                    IDS_CONDITION_NAME_3 = 18408 };
  using CPartlibSPCVariable::CPartlibSPCVariable;
  TFormattedNumeric<double> GetQuantity() const override;
  std::shared_ptr<CBaseSPCVariable> Clone() const override { return std::make_shared<CVedezeSPCVariable>(*this); }
  static bool IsAnalysisConditionId(uint16_t id) { return id >= 200 && id < 210; }

 protected:
  int HasParameterOverride(bool& flag) const override;
  int UsesBasisOverride(bool& flag) const override;
  int UsesAxisOverride(bool& flag) const override;
  CStr GetCustomName(int form) const override;
};

class CPartlibSPCVarList : public CBaseSPCVarList {
 public:
  enum : unsigned { IDS_LIST_NAME = 18377 };
  explicit CPartlibSPCVarList(std::unique_ptr<CPartlibSPCVariable> prototype);
  ~CPartlibSPCVarList() override;

  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  CStr GetTitle() const override { return CStr(static_cast<unsigned>(IDS_LIST_NAME)); }
  int32_t GetFamilyCode() const override { return 6; }

  // The variables made from the selections (when the editor accepts).
  void RebuildVariables();

  uint16_t testSelector = 9;
  uint16_t unnamed1 = 3, unnamed2 = 0;
  std::array<short, 3> axisChoices{};     // axis 0, 3, 4
  std::array<short, 4> basisChoices{};    // basis 0..3
  std::array<short, 4> basisEnables{1, 1, 1, 1};
  std::array<short, 3> variantChoices{};  // variants with axis 0, 1, 2
  std::array<short, 11> kindChoices{};    // positions 0..10
  double firstParameter = 3.0;            // position 9
  double secondParameter = 3.0;           // position 8
  std::array<short, 10> groupChoices{};
  DPartPercentMinimum minimumPercent;
  std::array<short, 10> sizeChoices{};
  std::array<DParticleSize, 10> sizes;
  std::array<short, 4> sizeBases{};
  std::array<short, 10> cumulativeChoices{};
  std::array<DCumulativeValue, 10> cumulatives;
  std::array<short, 4> cumulativeBases{};

 protected:
  void ResetSelections();
  bool ReadSelections(std::istream& is);
  bool WriteSelections(std::ostream& os) const;

 private:
  void AddKindVariables(uint16_t kind, double parameter);
  void AddVariable(uint16_t kind, double parameter, uint16_t basis, uint16_t axis, uint16_t variant);
};

class CVedezeSPCVarList : public CPartlibSPCVarList {
 public:
  CVedezeSPCVarList();
  ~CVedezeSPCVarList() override;
  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool CanReadVersion(uint8_t version) const override { return version == 1 || version == 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  // The variable-list dialog of the window layer; true when accepted.
  bool EditVariables(plat::Window* parent) override;
  using Editor = std::function<bool(CVedezeSPCVarList& list, plat::Window* parent)>;
  static void SetEditor(Editor editor);

  // Ids 200 + i.
  std::vector<short> conditionFlags = std::vector<short>(10, 0);
  // Ids 4, 5, 17, 1, 2, 3.
  std::vector<short> sampleFlags = std::vector<short>(6, 0);
  static constexpr uint16_t kSampleFlagIds[6] = {4, 5, 17, 1, 2, 3};
};

// The SPC record of one sample from its prepared distributions.
std::shared_ptr<CSPCData> ComputeSPCData(CVedezeSample& sample, CPreparedData& data,
                                         const std::vector<std::shared_ptr<CBaseSPCVariable>>& variables,
                                         const CPartlibSPCVarList& list, uint16_t testSelector);

}  // namespace NPartlib
