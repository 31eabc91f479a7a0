// The options page of the particle-sizing user-defined report: the five
// script slots and the script list (the shared user-defined report page),
// opened from the Report Options page's Edit button in a child window of
// the document's window.
#pragma once

class CContainer;

namespace NPartlib {

class CUDRType;

// Shows the page when the document's window has it already, else opens it;
// false without a document window or template.
bool OpenParticleUDREditor(CUDRType& report, CContainer* container);

// Adds this page and the combined report's page to the family's editor
// opener; the opener before it keeps every other report type.
void InstallParticleUDREditor();

}  // namespace NPartlib
