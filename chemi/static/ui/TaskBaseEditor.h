// The dialogs of the preparation tasks: CTaskBaseEditor holds what all of
// them share (gas, temperature, heating rate, the question on cancelling a
// changed dialog); the evacuation, leak-test, flow and soak dialogs add their
// fields and their acceptance rules from the neighbouring tasks.
#pragma once
#include "forms/SubEditor.h"
#include <cstdint>

#include "forms/QdFormDialog.h"

class CTaskBase;
class CEvacuationOptions;
class CGasDescriptionComboBox;
class GasDescription;
class CQdEditorBase;

enum : unsigned {
  IDS_TASK_CHANGED_QUESTION = 1710,
  IDS_LEAK_WITHOUT_EVACUATION = 13114,
  IDS_FLOW_GAS_DIFFERS = 13119,
  IDS_SOAK_HINT = 13148,
};

// Where the task stands in its list: the neighbours' type codes (5 when
// there is none) and gases (null when there is none).
struct STaskNeighbours {
  uint16_t previousType = 5;
  uint16_t nextType = 5;
  const GasDescription* previousGas = nullptr;
  const GasDescription* nextGas = nullptr;
};

class CTaskBaseEditor : public CMessageFormDlg {
 public:
  enum : int {
    IDC_GAS_LABEL = 101, IDC_GAS = 102, IDC_TEMPERATURE = 103, IDC_HEATING_RATE = 104, IDC_TEMPERATURE_LABEL = 105,
    IDC_TEMPERATURE_UNIT = 106, IDC_RATE_LABEL = 107, IDC_RATE_UNIT = 108,
  };
  // offerDefaultGas: the gas list also offers the default gas (the
  // evacuation dialog, whose gas is the one the evacuation leaves behind).
  CTaskBaseEditor(plat::Window* parent, int templateId, CTaskBase& task, bool editable, double maxTemperature,
                  bool offerDefaultGas, bool hideGas, const STaskNeighbours& neighbours);

  bool InitFields() override;
  bool CanCancel() override;
  int OnGasChanged();

 protected:
  CTaskBase& task_;
  bool editable_;
  double maxTemperature_;
  bool hideGas_;
  STaskNeighbours neighbours_;
  CGasDescriptionComboBox* gas_ = nullptr;
  CStr lastGas_;
};

// The time, vacuum, rate, flag and pressure of an evacuation inside a form
// (the evacuation dialog, the preparation page); each field registered with
// the status mask, and all of them read-only when not editable.
class CEvacuationSubEditor : public CSubEditor {
 public:
  CEvacuationSubEditor(CQdEditorBase* parent, CEvacuationOptions& evacuation, uint16_t statusMask, bool editable);
  CEvacuationOptions& GetEvacuation() const { return evacuation_; }
  CQdField* GetTimeField() const { return time_; }

 private:
  CEvacuationOptions& evacuation_;
  CQdField* time_ = nullptr;
};

// The evacuation's sub-editor made in the form and handed to it.
CEvacuationSubEditor* AddEvacuationFields(CQdEditorBase& form, CEvacuationOptions& evacuation, uint16_t statusMask,
                                          bool editable);

// Opens the task's dialog: 0 when it was accepted, 1 when it was cancelled
// (or the task has none, as the analysis of older lists).
int EditTask(CTaskBase& task, plat::Window* parent, bool editable, double maxTemperature,
             const STaskNeighbours& neighbours);
