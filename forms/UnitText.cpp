#include "forms/UnitText.h"

CUnitText::CUnitText(int controlId, std::shared_ptr<CUnitSelection> selection, const std::array<SChoiceText, 3>& pairs,
                     const CStr& prefix, const CStr& suffix)
    : CQdStaticField(controlId), selection_(std::move(selection)), pairs_(pairs), prefix_(prefix), suffix_(suffix) {}

CUnitText::CUnitText(int controlId, const CUnits& units, const CStr& prefix, const CStr& suffix)
    : CQdStaticField(controlId), units_(units), prefix_(prefix), suffix_(suffix) {}

bool CUnitText::SetContainer(CQdEditorBase* container) {
  bool attached = CQdStaticField::SetContainer(container);
  Compose();
  return attached;
}

void CUnitText::Compose() {
  if (!GetContainer()) return;
  CStr unit;
  if (selection_) {
    for (const SChoiceText& p : pairs_) {
      if (p.choiceId == selection_->GetCurrent()) {
        unit = CStr(p.stringId);
        break;
      }
    }
  } else {
    unit = units_.GetLabel();
  }
  SetText(prefix_ + unit + suffix_);
}
