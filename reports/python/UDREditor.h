// The editors of a user-defined report type's five script slots:
// CUDREditor, the report-options page of every slot (per slot a script
// combo, a title, the option check box and the pressure-range button where
// the family's template has them, and the script list), and CUDRDlg, the
// one-slot dialog of the families' interactive editors. Every change goes
// into the report type's shared state at once and marks the editor
// modified.
#pragma once
#include <array>
#include <memory>

#include "forms/QdEditor.h"
#include "reports/output/InteractiveModalDialog.h"
#include "reports/python/UDRScriptList.h"

class CQdButtonField;
class CQdCheckField;
class CQdTextEditField;
class CReportType;

namespace NUserDefReport {

// The family's editor of one slot's pressure range.
class CEditPressures {
 public:
  virtual ~CEditPressures() = default;
  virtual void Edit(int slot) = 0;
  // The form the family's dialog opens over; set before Edit.
  CQdEditorBase* editor = nullptr;
};

}  // namespace NUserDefReport

class CUDREditor : public CQdEditor, public CUDRScriptsChangeNotify {
 public:
  CUDREditor(int templateId, std::shared_ptr<SUDRStateBase> state, NUserDefReport::CEditPressures* pressures,
             CDataContainer* record, const CFileSpec& file, CContainer* frame);
  ~CUDREditor() override;

  int OnScriptsChanged(int32_t scriptId) override;
  void RevertData() override;

  CUDRScriptsCombo* GetCombo(int slot) const;
  CUDRScriptsSubEditor* GetScriptsEditor() const { return sub_; }
  // The title field, pressure button and option box follow the script choice.
  void UpdateEnabling(int slot);

 private:
  int OnComboChanged(zEvent* e);
  void RefillCombos();

  std::shared_ptr<SUDRStateBase> state_;
  std::array<std::shared_ptr<SUDRConfigBase>, 5> configs_;
  std::array<CUDRScriptsCombo*, 5> combos_{};
  std::array<CQdButtonField*, 5> pressureButtons_{};
  std::array<CQdCheckField*, 5> optionBoxes_{};
  std::array<CQdTextEditField*, 5> titles_{};
  std::unique_ptr<NUserDefReport::CEditPressures> pressures_;
  CUDRScriptsSubEditor* sub_ = nullptr;
  bool filling_ = false;
};

class CUDRDlg : public CInteractiveModalDialog, public CUDRScriptsChangeNotify {
 public:
  // withOption adds the check box 2580 (the gas-adsorption family's).
  CUDRDlg(CQdEditorBase* parent, int templateId, int slot, std::shared_ptr<SUDRStateBase> state, CReportType* report,
          bool withOption = false);
  CUDRDlg(CQdEditorBase* parent, int templateId, int slot, std::shared_ptr<SUDRStateBase> state, CReportType* report,
          NUserDefReport::CEditPressures* pressures, bool withOption = false);
  // For a family whose report entry is no report type: the entry is the
  // record Cancel restores, scriptSource the file its kept scripts came from;
  // with pressures (owned) the slot's Pressures button is offered.
  CUDRDlg(CQdEditorBase* parent, int templateId, int slot, std::shared_ptr<SUDRStateBase> state,
          CDataContainer* entry, const CFileSpec& scriptSource, NUserDefReport::CEditPressures* pressures = nullptr);
  ~CUDRDlg() override;

  bool InitFields() override;
  int OnScriptsChanged(int32_t scriptId) override;
  void UpdateEnabling();
  CUDRScriptsCombo* GetCombo() const { return combo_; }
  CUDRScriptsSubEditor* GetScriptsEditor() const { return sub_; }

 private:
  void Init(bool withOption);
  void FillCombo();
  bool filling_ = false;
  int slot_;
  std::shared_ptr<SUDRStateBase> state_;
  CReportType* report_;
  CFileSpec scriptSource_;
  std::shared_ptr<SUDRConfigBase> config_;
  std::unique_ptr<NUserDefReport::CEditPressures> pressures_;
  bool withOption_ = false;
  CQdTextEditField* title_ = nullptr;
  CUDRScriptsCombo* combo_ = nullptr;
  CUDRScriptsSubEditor* sub_ = nullptr;
  CQdButtonField* pressureButton_ = nullptr;
  CQdCheckField* optionBox_ = nullptr;
};
