// The windows the report framework reaches through its seams, installed
// once at start-up: the report selection dialog of report options, the
// chooser of overlay files, the file selector's report-destination step and
// the destinations' own sub-editor.
#pragma once

void InstallReportFrameworkUi();
