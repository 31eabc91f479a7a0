// The report-options page of the gas-adsorption user-defined report (list
// id 124): the five script slots and the script list (CUDREditor on the
// page template 5550), whose pressure buttons edit each slot's range, and
// each slot's interactive editor with the one-slot options dialog.
#pragma once

void InstallGasAdsUDREditors();
