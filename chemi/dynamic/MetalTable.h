// The metal and stoichiometry tables of the chemisorption families live with
// the metal database they are looked up in; the flow-chemisorption records
// reach them here.
#pragma once
#include "adsorptive/MetalTable.h"
