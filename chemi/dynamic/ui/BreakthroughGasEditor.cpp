#include "chemi/dynamic/ui/BreakthroughGasEditor.h"

#include "adsorptive/ui/AdsorptiveDataEditor.h"
#include "chemi/dynamic/SelectiveAdsData.h"
#include "forms/QdFormView.h"

namespace NFlowChem {

void InstallBreakthroughGasEditor() {
  CSelectiveAdsData::SetFormMaker([](CSelectiveAdsData& record, CContainer* parent) -> plat::Window* {
    // A form that cannot be made is logged by the measuring.
    if (!GetDialogTemplateSize(record.GetEditorTemplateId()).created) return nullptr;
    SAdsEditorContext context;
    context.hasParentContainer = true;
    return new CAdsorptiveDataEditor(parent, record, record.GetFileSpec(), record.GetSubsetOptions(), context);
  });
}

}  // namespace NFlowChem
