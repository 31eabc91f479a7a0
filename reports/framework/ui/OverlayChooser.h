// The chooser of overlay files: the program's file-list dialog on the
// samples folder, at most 25 files, the family's own sample kind left out of
// the other kinds offered. Installed as the overlay lists' chooser.
#pragma once
#include "reports/framework/OverlayList.h"

bool RunOverlayChooser(const OverlayList::SChooserRequest& request, std::vector<CStr>& chosen);
void InstallOverlayChooser();
