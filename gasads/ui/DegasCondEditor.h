// The editors of the degas conditions. CDegasCondEditor is the full form
// view: the settings that apply to the model's degas-unit type, the copy
// from a degas-conditions file or from a port of a combined degas unit, and
// the step grid. CNoviceDegasCondEditor is a single combo inside another
// editor that chooses a degas-conditions file for the record.
#pragma once
#include <array>
#include <memory>

#include "documents/HrxHub.h"
#include "forms/QdEditor.h"
#include "forms/SubEditor.h"
#include "gasads/DegasCond.h"
#include "services/InstrumentSystemBase.h"

class CContainer;
class CDegasTableEditor;
class CFileSelectComboField;
class CQdComboBoxField;
class CQdRadioField;
struct zEvent;

// A combined degas unit in a slot of the degas-unit start-up entry: it keeps
// a six-entry port table, laid out as a degas unit's port samples, holding
// the degas conditions stored for each port (empty where none is stored).
class CInstrumentSystemIxmolt : public CInstrumentSystemBase {
 public:
  static constexpr int kPorts = 6;
  const std::array<std::shared_ptr<CDegasCond>, kPorts>& GetPortTable() const { return portTable_; }

 protected:
  void SetPortTableEntry(int port, std::shared_ptr<CDegasCond> cond) {
    if (port >= 0 && port < kPorts) portTable_[static_cast<size_t>(port)] = std::move(cond);
  }

 private:
  std::array<std::shared_ptr<CDegasCond>, kPorts> portTable_{};
};

// The combined degas unit of entry `index` of the start-up entry of degas
// units; null when that entry is missing or a unit of another kind.
CInstrumentSystemIxmolt* GetIxmoltSystem(int index);
// The degas conditions of port 0 to 5 of a combined unit's port table (a new
// pointer sharing the entry, empty when none is stored); any other port gives
// an empty pointer and leaves the table alone.
std::shared_ptr<CDegasCond> GetPortEntry(const CInstrumentSystemIxmolt& holder, int port);
// How many slots the start-up entry of degas units has (at most six).
int CountDegasUnitSlots();

enum : int {
  IDC_DEGAS_FILE = 99,
  IDC_DEGAS_GRID = 102,
  IDC_DEGAS_HIDDEN = 155,
  IDC_DEGAS_EVAC_RAMP = 201,
  IDC_DEGAS_EVAC_TEMP = 204,
  IDC_DEGAS_EVAC_RATE = 207,
  IDC_DEGAS_UNRES_EVAC = 210,
  IDC_DEGAS_VAC_SET = 213,
  IDC_DEGAS_EVAC_TIME = 216,
  IDC_DEGAS_HEAT_RAMP = 219,
  IDC_DEGAS_HEAT_TEMP = 222,
  IDC_DEGAS_SOAK_TIME = 225,
  IDC_DEGAS_HOLD_PRESS = 228,
  IDC_DEGAS_BACKFILL = 230,
  IDC_DEGAS_GAS_FIRST = 231,
  IDC_DEGAS_GAS_LAST = 232,
  IDC_DEGAS_UNIT = 233,
  IDC_DEGAS_PORT = 234,
  IDC_DEGAS_UNIT_LABEL = 235,
  IDC_DEGAS_PORT_LABEL = 236,
  IDC_DEGAS_APPEND = 2160,
  IDC_DEGAS_INSERT = 2162,
  IDC_DEGAS_CLEAR = 2163,
  IDC_DEGAS_DELETE = 2164,
  IDC_NOVICE_DEGAS = 10003,
  IDC_NOVICE_DEGAS_LABEL = 10002,
};

enum : unsigned { IDS_DEGAS_NO_UNIT = 2841, IDS_DEGAS_TITLE = 8651 };
enum : uint16_t { kDegasFileMask = 3, kDegasFieldMask = 35 };

class CDegasCondEditor : public CQdEditor {
 public:
  CDegasCondEditor(unsigned templateId, CDegasCond* record, CContainer* frame);
  ~CDegasCondEditor() override;

  // The vacuum set point is shown in set-point units; it follows the record
  // whenever the fields are reloaded.
  void UpdateFields() override;

  int OnFileSelected(zEvent* e);
  int OnUnitPortSelected(zEvent* e);
  int OnVacuumSetPointChanged(zEvent* e);
  // Disables what the status forbids; the grid is read-only for statuses 1, 2 and 32.
  void ApplyStatus(SampleStatus status);

  // The degas-unit type the editor's layout follows (from the model's options).
  uint16_t GetLayoutType() const { return type_; }
  CDegasTableEditor* GetStepEditor() const { return steps_; }
  CFileSelectComboField* GetFileCombo() const { return fileCombo_; }
  CQdComboBoxField* GetUnitCombo() const { return unitCombo_; }
  CQdComboBoxField* GetPortCombo() const { return portCombo_; }
  int GetSelectedPort() const { return selectedPort_; }
  const DOvkVacSet& GetVacuumSetPointField() const { return vacSet_; }

 private:
  bool HasControl(int id) const;
  void AddNumeric(int id, TFormattedNumeric<double>& q);

  CDegasCond* record_;
  CDegasTableEditor* steps_ = nullptr;
  CFileSelectComboField* fileCombo_ = nullptr;
  CQdComboBoxField* unitCombo_ = nullptr;
  CQdComboBoxField* portCombo_ = nullptr;
  CQdRadioField* gasRadio_ = nullptr;
  int selectedPort_ = 0;
  DOvkVacSet vacSet_;
  uint16_t type_ = DegasUnitDravelt;
  CStr displayName_;
};

class CNoviceDegasCondEditor : public CSubEditor {
 public:
  CNoviceDegasCondEditor(CQdEditorBase* parent, CDegasCond* record, int comboId, int labelId);
  ~CNoviceDegasCondEditor() override;
  int OnFileSelected(zEvent* e);
  CFileSelectComboField* GetCombo() const { return combo_; }

 private:
  CDegasCond* record_;
  CFileSelectComboField* combo_ = nullptr;
  CStr displayName_;
};

CNoviceDegasCondEditor* CreateNoviceDegasCondEditor(CDegasCond* record, CQdEditorBase* parent, int comboId, int labelId);

// The record's editor page in a document container, and the degas area of
// the gas-adsorption sample's simple editor.
void InstallDegasCondEditors();
