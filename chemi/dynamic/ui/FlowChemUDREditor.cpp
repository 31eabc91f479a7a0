#include "chemi/dynamic/ui/FlowChemUDREditor.h"

#include "chemi/dynamic/reports/FlowChemUserRpt.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "reports/python/UDREditor.h"

namespace {

// The ordinary type's pressure table: this family has none to edit.
class CUDREditPressures : public NUserDefReport::CEditPressures {
 public:
  void Edit(int) override {}
};

}  // namespace

void InstallFlowChemUDREditors() {
  for (uint16_t listId : {static_cast<uint16_t>(NFlowChem::CUDRType::kListId),
                          static_cast<uint16_t>(NFlowChem::NSelectiveAds::CUDRType::kListId)})
    CNexilReport::SetOptionsEditor(listId, [](CNexilReport& report, plat::Window* parent) {
      auto* udr = dynamic_cast<NFlowChem::CUDRType*>(&report);
      auto* container = dynamic_cast<CContainer*>(parent);
      constexpr int kTemplate = NFlowChem::CUDRType::kOptionsDialog;
      if (!udr || !container || !GetDialogTemplateSize(kTemplate).created) return false;
      const bool selective = dynamic_cast<NFlowChem::NSelectiveAds::CUDRType*>(udr) != nullptr;
      // Scripts put in here are approved for the file whose options hold them.
      const CFileSpec source = udr->GetScriptSource().IsEmpty() ? udr->GetFileSpec() : udr->GetScriptSource();
      new CUDREditor(kTemplate, udr->GetState(), selective ? nullptr : new CUDREditPressures, udr, source, container);
      if (!container->GetPages().empty()) container->ShowPage(static_cast<int>(container->GetPages().size()) - 1, true);
      return true;
    });
}
