// The isotherm grids and virial-order sub-editors of the IAST report editor,
// built in their own unit: the grid headers and the graph-window headers
// of the platform cannot share one.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "gasads/IsothermSet.h"

class CQdEditorBase;

namespace NIASTEditorParts {

struct SGrid;    // owned by the editor's field container
struct SOrders;  // likewise

// typed: a sample path typed into the grid's empty row (none: ignored).
SGrid* CreateIsothermGrid(CQdEditorBase* editor, int gridId, NGasNotebook::CIsothermSet::Isotherms* isotherms,
                          std::function<void(std::shared_ptr<NGasNotebook::CIso>)> picked,
                          std::function<void(const CStr&)> typed = {});
void RefillIsothermGrid(SGrid* grid);
void DeleteGridOwner(SGrid* grid);
void DeleteOrders(SOrders* orders);

SOrders* CreateOrderSubEditor(CQdEditorBase* editor, uint16_t* first, uint16_t* second, int firstCombo,
                              int firstLabel, int secondCombo, int secondLabel, int groupLabel,
                              std::function<void()> recalc);
void InitOrderSubEditor(SOrders* orders);
void ShowOrderSubEditor(SOrders* orders, bool show);

}  // namespace NIASTEditorParts
