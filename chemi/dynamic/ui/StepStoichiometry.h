// The stoichiometry button of the experiment steps' dialogs, shared by the
// three step families: the sample's current metals, carrying what this
// experiment chose for each of them, open in the stoichiometry editor; on
// OK the step's own metal table becomes that edited copy.
#pragma once
#include <functional>
#include <memory>

class CQdEditorBase;
class MetalTable;
class StoParamEditor;

// shared: the sample's metal table the step was made from (null once it is
// gone: the step's own table is edited then). False when the user cancels
// or there is no metal to edit; the step's table is then unchanged. prepare,
// when given, sets up the editor before it opens (its gas lists' filters).
bool EditStepStoichiometry(CQdEditorBase* parent, MetalTable& stepTable, const std::shared_ptr<MetalTable>& shared,
                           bool editable, const std::function<void(StoParamEditor&)>& prepare = {});
