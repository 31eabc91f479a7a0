// The pages of a static-chemisorption sample or method in its document
// window: the sample information, then the analysis conditions with their
// preparation, dosing and equilibration pages.
#pragma once

class CChemStatSample;
class CContainer;

bool CreateChemStatSamplePages(CChemStatSample& sample, CContainer* parent);
// Installs the page factory of the samples and their place in the document
// window's page provider.
void InstallChemStatSamplePages();
