#include "chemi/dynamic/FlowChemReportList.h"

namespace NFlowChem {

namespace {
AdsorptiveJsonSource g_adsorptiveJsonSource = nullptr;
GraphNumbering g_graphNumbering = nullptr;
}  // namespace

void SetAdsorptiveJsonSource(AdsorptiveJsonSource source) { g_adsorptiveJsonSource = source; }
AdsorptiveJsonSource GetAdsorptiveJsonSource() { return g_adsorptiveJsonSource; }
void SetGraphNumbering(GraphNumbering numbering) { g_graphNumbering = numbering; }
GraphNumbering GetGraphNumbering() { return g_graphNumbering; }

}  // namespace NFlowChem
