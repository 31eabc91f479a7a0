#include "chemi/dynamic/schematic/StepSchematics.h"

#include "chemi/dynamic/program/TvorInstrumentSettingsStep.h"
#include "chemi/dynamic/schematic/SchematicBinding.h"
#include "platform/ui/DeferredCall.h"

namespace NFlowTvor {

CStepSchematics::CStepSchematics(const CInstrumentSettingsStep& step, const CChemLibTaskList* list, int index)
    : step_(step), self_(std::make_shared<CStepSchematics*>(this)) {
  if (list && index >= 0) before_ = step.BuildStateBefore(*list, index);
  first_ = CreateSchematic(step.GetModel(), false);
  if (first_) second_ = CreateSchematic(step.GetModel(), true);
}

CStepSchematics::~CStepSchematics() {
  *self_ = nullptr;
  second_.reset();
  first_.reset();
}

void CStepSchematics::Attach(plat::Window& dialog) {
  if (first_) first_->ReplaceDlgItem(dialog, IDC_BEFORE);
  if (second_) second_->ReplaceDlgItem(dialog, IDC_AFTER);
  loading_ = false;
  const CInstrumentSettingsStep* before = before_ ? before_.get() : &step_;
  BindStepToSchematic(first_.get(), before);
  BindStepToSchematic(second_.get(), before);
  Rebind();
}

void CStepSchematics::Rebind() {
  if (loading_ || !second_) return;
  CInstrumentSettingsStep shown(nullptr, step_.IsClosing());
  shown.CopyFields(step_);
  shown.SetModel(step_.GetModel());
  if (pending_) pending_(shown);
  BindStepToSchematic(second_.get(), &shown);
}

void CStepSchematics::RebindLater() {
  if (loading_ || !second_ || rebindQueued_) return;
  rebindQueued_ = true;
  plat::CallLater([weak = std::weak_ptr<CStepSchematics*>(self_)] {
    auto self = weak.lock();
    if (!self || !*self) return;
    (*self)->rebindQueued_ = false;
    (*self)->Rebind();
  });
}

}  // namespace NFlowTvor
