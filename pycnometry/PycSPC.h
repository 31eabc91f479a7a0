// Statistical process control over pycnometer samples: the family's SPC
// variables (ids 100 to 179, each with the kinds of list it belongs to, its
// number format and its names), the variable list of an SPC document with
// its type (standard or foam series), the SPC document itself (type 596,
// family code 7) and the values of one sample file.
//
// Stored list: the variable list's record, a byte (written 1, ignored on
// reading), then the type as u16.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/FormattedNumeric.h"
#include "pycnometry/PycQuantities.h"
#include "reports/spc/SPCReportOpt.h"
#include "reports/spc/SPCVarList.h"

class CFileSubsystem;
namespace plat {
class Window;
}

namespace NPyc {


struct SSPCVarDef {
  uint16_t appliesTo = 2;  // 0 standard lists, 1 foam lists, 2 both
  const CFmtNum* format = nullptr;
  int32_t nameIds[4] = {0, 0, 0, 0};
};

class CSPCVariable : public CBaseSPCVariable {
 public:
  static constexpr uint16_t kFirstId = 100;
  static constexpr uint16_t kLastId = 179;
  static constexpr uint16_t kLastComputedId = 170;
  enum : unsigned { IDS_NO_VARIABLE = 2101 };

  CSPCVariable() = default;
  explicit CSPCVariable(uint16_t id) : CBaseSPCVariable(id, 0, 0) {}
  CSPCVariable(const CSPCVariable&) = default;

  TFormattedNumeric<double> GetQuantity() const override;
  std::shared_ptr<CBaseSPCVariable> Clone() const override { return std::make_shared<CSPCVariable>(*this); }
  CStr GetName(int kind) const override;
  bool AcceptsId(uint16_t id) const override { return id == 0 || Find(id) != nullptr; }

  // The definition of an id, or null.
  static const SSPCVarDef* Find(uint16_t id);
};

class CSPCVarList : public CBaseSPCVarList {
 public:
  enum : unsigned { IDS_STANDARD = 23680, IDS_FOAM = 23681, IDS_REMOVE_QUESTION = 23682 };
  CSPCVarList() : CBaseSPCVarList(std::make_unique<CSPCVariable>(0)) {}
  ~CSPCVarList() override;

  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool EditVariables(plat::Window* parent) override;
  CStr GetTitle() const override;
  int32_t GetFamilyCode() const override { return 7; }

  ESPCTypeOpt GetSPCType() const { return static_cast<ESPCTypeOpt>(spcType_); }
  void SetSPCType(ESPCTypeOpt t) { spcType_ = t; }
  // The stored type, as the editor's radio group edits it.
  uint16_t& SPCTypeMember() { return spcType_; }
  bool IsFoam() const { return spcType_ == kSPCFoam; }
  // After the user changed the type: the variables of the other kind go,
  // after one question; declined, the type goes back and nothing changes.
  void RemoveIncompatibleVariables();

  // The variables dialog, installed by the window layer.
  using Editor = std::function<bool(CSPCVarList& list, plat::Window* parent)>;
  static void SetEditor(Editor editor);

 private:
  uint16_t spcType_ = kSPCStandard;
};

// The values of the variables for one sample file; a record without values
// (and without text and time) when the file is missing, does not read, has
// no data or is of the other kind of series.
std::shared_ptr<CSPCData> ComputePycSPCData(const CFileSpec& sample,
                                            const std::vector<std::shared_ptr<CBaseSPCVariable>>& vars, bool foam);

class CSPCOpt : public CSPCReportOpt {
 public:
  static constexpr uint16_t kTypeId = 596;
  static constexpr uint16_t kReportListId = 596;
  static constexpr int32_t kFamily = 7;

  CSPCOpt(const CFileSpec& path, const CReportListBase* prototypes, EHrxState mode);
  ~CSPCOpt() override;
  int32_t GetFamilyCode() const override { return kFamily; }
  // The sample's values: a foam series takes the foam values.
  void ComputeSampleData(std::shared_ptr<CSPCData>& result, const CFileSpec& file,
                         const std::vector<std::shared_ptr<CBaseSPCVariable>>& vars) override;
  std::shared_ptr<CSPCData> MakeSampleRecord(const CFileSpec& file,
                                             const std::vector<std::shared_ptr<CBaseSPCVariable>>& vars) override;
  bool ImportLegacyPart(int) override { return false; }
  CSPCVarList* GetPycVarList() const { return dynamic_cast<CSPCVarList*>(GetVarList()); }

  // The family's page (installed by the window layer); false without one.
  bool CreateEditorPages(plat::Window* parent);
  using OptionsEditorOpener = std::function<bool(CSPCOpt& options, plat::Window* parent)>;
  static void SetOptionsEditorOpener(OptionsEditorOpener opener);
};

CCoordSubset* CreatePycSPCOptions(const CFileSpec& path, EHrxState mode);
void RegisterPycSPCOptions();
bool CreatePycSPCPrototypes(CFileSubsystem* files);

}  // namespace NPyc
