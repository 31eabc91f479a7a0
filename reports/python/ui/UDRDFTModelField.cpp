#include "reports/python/ui/UDRDFTModelField.h"

#include "adsorptive/DFTModelSpec.h"
#include "adsorptive/ModelSpecChangeNotify.h"
#include "adsorptive/ui/DFTModelSpecEdit.h"
#include "forms/EditorBase.h"
#include "forms/QdComboField.h"
#include "forms/SubEditor.h"
#include "models/DFTModel.h"
#include "reports/python/UDRControlSet.h"

namespace {

// Keeps the editor's own model description for as long as the form lives (the
// form owns it) and hands each choice to the control.
class CUDRDFTModelBinding : public CSubEditor, public CModelSpecChangeNotify {
 public:
  CUDRDFTModelBinding(CQdEditorBase* parent, CUDRDFTModel& control) : CSubEditor(parent), control_(control) {
    static_cast<CDFTModelSpecBase&>(spec) = control.spec;
  }
  void OnModelChanged() override {
    control_.spec = static_cast<const CDFTModelSpecBase&>(spec);
    control_.OnModelChanged();
  }
  CDFTModelSpec spec;

 private:
  CUDRDFTModel& control_;
};

CQdField* CreateModelField(CUDRDFTModel& control, CQdEditorBase& container) {
  auto* binding = new CUDRDFTModelBinding(&container, control);
  container.AddSubEditor(binding);
  CDFTModelSpecEdit* edit = CreateDFTModelSpecEdit(binding->spec, container, control.formIds, binding, false, 0);
  control.modelEditor = edit;
  return edit ? edit->GetModelCombo() : nullptr;
}

void SetConditions(CUDRDFTModel& control, double temperature, const CStr& gas) {
  if (auto* edit = static_cast<CDFTModelSpecEdit*>(control.modelEditor)) edit->SetModelSpec(1, temperature, gas);
}

bool LoadKernel(CUDRDFTModel& control) {
  const CDFTModelList& list = CDFTModelList::Instance();
  CDFTModelSpec probe;
  static_cast<CDFTModelSpecBase&>(probe) = control.spec;
  const int i = control.HasModel() ? list.Find(probe) : -1;
  if (i < 0) return true;  // no matching model: nothing to load
  const CDFTModelSpec& found = list[static_cast<size_t>(i)];
  control.spec = static_cast<const CDFTModelSpecBase&>(found);
  std::shared_ptr<const CDFTModel> model = CDFTModel::Load(found.path);
  if (!model || !model->IsValid()) return false;
  control.rhoMin = model->GetFillThreshold();
  control.pressures.assign(model->rowPressures.begin(), model->rowPressures.end());
  control.widths.assign(model->columnValues.begin(), model->columnValues.end());
  control.kernel.clear();
  for (uint32_t r = 0; r < model->kernel.GetRows(); ++r) {
    std::vector<double> row(model->kernel.GetColumns());
    for (uint32_t c = 0; c < model->kernel.GetColumns(); ++c) row[c] = model->kernel(r, c);
    control.kernel.push_back(std::move(row));
  }
  return true;
}

}  // namespace

void InstallUDRDFTModelField() {
  CUDRDFTModel::InstallField({CreateModelField, SetConditions, LoadKernel});
}
