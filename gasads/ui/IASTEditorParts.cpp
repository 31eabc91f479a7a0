#include "gasads/ui/IASTEditorParts.h"

#include "gasads/ui/IsothermSetEditors.h"

namespace NIASTEditorParts {

// The grid's owner: hands the picked isotherm on.
struct SGrid : NGasNotebook::IIsothermPickOwner {
  std::function<void(std::shared_ptr<NGasNotebook::CIso>)> picked;
  NGasNotebook::CIsothermGrid* grid = nullptr;
  void OnIsothermPicked(std::shared_ptr<NGasNotebook::CIso> iso) override {
    if (picked) picked(std::move(iso));
  }
  std::function<void(const CStr&)> typed;
  void OnPathTyped(const CStr& path) override {
    if (typed) typed(path);
  }
};

struct SOrders {
  NGasNotebook::CVTTEOrderSubEditor* editor = nullptr;
};

SGrid* CreateIsothermGrid(CQdEditorBase* editor, int gridId, NGasNotebook::CIsothermSet::Isotherms* isotherms,
                          std::function<void(std::shared_ptr<NGasNotebook::CIso>)> picked,
                          std::function<void(const CStr&)> typed) {
  auto* g = new SGrid;
  g->picked = std::move(picked);
  g->typed = std::move(typed);
  g->grid = new NGasNotebook::CIsothermGrid(editor, gridId, g, isotherms);
  return g;
}

void RefillIsothermGrid(SGrid* g) {
  if (g && g->grid) g->grid->FillRows();
}

void DeleteGridOwner(SGrid* g) { delete g; }
void DeleteOrders(SOrders* o) { delete o; }

SOrders* CreateOrderSubEditor(CQdEditorBase* editor, uint16_t* first, uint16_t* second, int firstCombo,
                              int firstLabel, int secondCombo, int secondLabel, int groupLabel,
                              std::function<void()> recalc) {
  using Spec = NGasNotebook::CVTTEOrderSubEditor::SOrderSpec;
  auto* o = new SOrders;
  o->editor = new NGasNotebook::CVTTEOrderSubEditor(editor, first, second, Spec{0, 5, firstCombo, firstLabel},
                                                    Spec{0, 5, secondCombo, secondLabel}, groupLabel,
                                                    std::move(recalc));
  return o;
}

void InitOrderSubEditor(SOrders* o) {
  if (o && o->editor) o->editor->InitFields();
}

void ShowOrderSubEditor(SOrders* o, bool show) {
  if (o && o->editor) o->editor->ShowAll(show);
}

}  // namespace NIASTEditorParts
