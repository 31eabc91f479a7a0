// The two schematics of the instrument-settings step dialog: the first shows
// the settings in force before the edited step, the second the same state
// with the edited step over it, so that every value the step changes is
// drawn on yellow. They take the places of the dialog's frames 219 and 220
// and follow the step as its fields change.
#pragma once
#include <functional>
#include <memory>

#include "chemi/dynamic/schematic/ModelSchematics.h"

class CChemLibTaskList;

namespace NFlowTvor {

class CInstrumentSettingsStep;

class CStepSchematics {
 public:
  enum : int { IDC_BEFORE = 219, IDC_AFTER = 220 };
  // Without a program (list null) the step is its own before-state. A model
  // code without a schematic gives none, and every later call does nothing.
  CStepSchematics(const CInstrumentSettingsStep& step, const CChemLibTaskList* list, int index);
  ~CStepSchematics();
  CStepSchematics(const CStepSchematics&) = delete;
  CStepSchematics& operator=(const CStepSchematics&) = delete;

  // Settings the dialog still holds outside the step (check boxes stored
  // when it is accepted) written into the copy the schematic shows.
  void SetPendingValues(std::function<void(CInstrumentSettingsStep&)> f) { pending_ = std::move(f); }
  // Takes the dialog's frames and binds the before-state and the step.
  void Attach(plat::Window& dialog);
  // The edited step again on the second schematic.
  void Rebind();
  // The same, once the current notification has been handled (the fields
  // store their values after they report a change).
  void RebindLater();

  CModelSchematic* Before() const { return first_.get(); }
  CModelSchematic* After() const { return second_.get(); }

 private:
  const CInstrumentSettingsStep& step_;
  std::unique_ptr<CInstrumentSettingsStep> before_;
  std::unique_ptr<CModelSchematic> first_, second_;
  std::function<void(CInstrumentSettingsStep&)> pending_;
  std::shared_ptr<CStepSchematics*> self_;
  bool loading_ = true;
  bool rebindQueued_ = false;
};

}  // namespace NFlowTvor
