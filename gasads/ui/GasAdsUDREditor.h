// The report-options page of the gas-adsorption user-defined report (list
// id 124): the five script slots and the script list (CUDREditor on the
// page template 1351). The slots' pressure ranges are not edited here yet:
// the page hides their buttons.
#pragma once

void InstallGasAdsUDREditors();
