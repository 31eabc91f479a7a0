// CPeakEditorPanel: what the peak editor and its graphs ask of the panel
// beside the graph, whichever editor it serves: the peak editor's control
// panel or the breakthrough editor's.
#pragma once
#include "forms/SubEditor.h"

class CPeakTableListCtrl;

class CPeakEditorPanel : public CSubEditor {
 public:
  using CSubEditor::CSubEditor;

  virtual void InitPanel() = 0;
  virtual void ShowCurrentExperiment() = 0;
  virtual CPeakTableListCtrl* GetListControl() const = 0;
  virtual void EnableDeleteButtons(bool on) = 0;
  virtual bool IsDeleteEnabled() const = 0;
  virtual bool IsEditingAllowed() const { return true; }
  virtual void EnableSnapButton(bool) {}
  virtual void AfterGraphEdit() = 0;
  virtual void DisableAllRemembering() = 0;
  virtual void RestoreEnabled() = 0;
  // The switches only the peak editor's panel offers.
  virtual void SetXAxis(int) {}
  // The user's units changed: texts that name a unit follow.
  virtual void OnUnitsChanged() {}
  virtual void SetHidePeakMarks(bool) {}
  virtual int GetCurveModel() const { return 0; }
  virtual void SetCurveModel(int) {}
};
