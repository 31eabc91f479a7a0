// The option editors of the gas-adsorption report types (options form,
// interactive editor, modal dialog), installed per report-list id so that
// the report types open them. Start-up calls it once the family's pages are
// installed.
#pragma once

void InstallGasAdsReportEditors();
