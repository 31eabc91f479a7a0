// The DFT-model control of a script shown on the DFT model editor: the
// program's model list offers the models, the user's choice loads the
// model's kernel into the control and re-runs the script.
#pragma once

// Installs the DFT-model control's field maker; the start-up calls it once
// before a multi-type report's editor opens.
void InstallUDRDFTModelField();
