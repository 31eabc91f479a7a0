// CUnitText: a label that names a unit and follows the user's unit choice.
// Bound to a unit selection it shows the text of the choice pair whose
// choice is current (nothing between prefix and suffix when none is);
// given fixed units it shows their label.
#pragma once
#include <array>
#include <memory>

#include "core/UnitSelection.h"
#include "core/UnitSelectionChangeNotify.h"
#include "core/Units.h"
#include "forms/StaticField.h"

class CUnitText : public CQdStaticField, public CUnitSelectionChangeNotify {
 public:
  // A choice id and the string shown while it is current; an empty pair is {-1, 0}.
  struct SChoiceText {
    int choiceId = -1;
    unsigned stringId = 0;
  };

  CUnitText(int controlId, std::shared_ptr<CUnitSelection> selection, const std::array<SChoiceText, 3>& pairs,
            const CStr& prefix = CStr(), const CStr& suffix = CStr());
  CUnitText(int controlId, const CUnits& units, const CStr& prefix = CStr(), const CStr& suffix = CStr());

  bool SetContainer(CQdEditorBase* container) override;
  void Load() override { Compose(); }
  void OnUnitSelectionChange() override { Compose(); }

  // Builds the shown text (prefix, unit text, suffix) once a container is set.
  void Compose();

 private:
  std::shared_ptr<CUnitSelection> selection_;
  std::array<SChoiceText, 3> pairs_{};
  CUnits units_;
  CStr prefix_, suffix_;
};
