#include "chemi/dynamic/FlowChemReportList.h"

namespace NFlowChem {

namespace {
AdsorptiveJsonSource g_adsorptiveJsonSource = nullptr;
}  // namespace

void SetAdsorptiveJsonSource(AdsorptiveJsonSource source) { g_adsorptiveJsonSource = source; }
AdsorptiveJsonSource GetAdsorptiveJsonSource() { return g_adsorptiveJsonSource; }

}  // namespace NFlowChem
