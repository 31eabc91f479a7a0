// The gas-adsorption family in the program: its record creators, report
// list and default sample in the family services, and its editor pages in
// the document containers.
#pragma once

// Fills the family's entries of FamilyServices (before the start-up runs).
void InstallGasAdsFamily();
// Once the main frame made its document containers' pages: the family's
// simple and full editors for its records (nothing when the family was not
// installed).
void InstallGasAdsPages();
// The interactive DFT editors' idle steps are still queued (a scan is under
// way); the scripted mode waits for them as a person waits for the editor.
bool DFTEditorStepsPending();
