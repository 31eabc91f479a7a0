// A DFT kernel tabulated as text (first line: an empty cell, then the pore
// widths in nm; then per line a relative pressure and one amount per pore
// volume in mmol/cm3 for each width) converted to the kernel form of the
// program: widths in angstrom, amounts in cm3 STP per m2 of pore wall.
#pragma once
#include <string>

#include "models/NumMatrix.h"
#include "models/NumVector.h"

struct SDFTKernelTable {
  CNumVector<double> pressures;
  CNumVector<double> widths;  // angstrom
  CNumMatrix<double> kernel;  // cm3 STP per m2
};

// false when the file cannot be read or its lines disagree in length.
// geometry 1 (cylinders) has 4 m2 of wall per unit of volume and width, slits 2.
bool ReadDFTKernelTable(const std::string& path, int geometry, SDFTKernelTable& out);
