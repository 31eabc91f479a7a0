// The windows the report framework reaches through its seams, installed
// once at start-up: the report selection dialog of report options and the
// chooser of overlay files.
#pragma once

void InstallReportFrameworkUi();
