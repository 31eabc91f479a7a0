// Writes the program's own DFT model file from a kernel tabulated as text
// (the nitrogen/carbon slit-pore kernel of the public reference data): the
// kernel converted to the program's form with its header, at the path given.
#include <cstdio>

#include "models/DFTKernelTable.h"
#include "models/DFTModel.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zad_dftgen KERNEL.csv MODEL.DF3\n");
    return 2;
  }
  SDFTKernelTable table;
  if (!ReadDFTKernelTable(argv[1], DFTSlit, table)) {
    std::fprintf(stderr, "zad_dftgen: %s is no kernel table\n", argv[1]);
    return 1;
  }
  CDFTModelSpecBase header;
  header.Set(DFTPoreSize, 1, DFTSlit, 77.35, CStr(u"N2"), CStr(u"N2 at 77 K on carbon, slit pores"));
  header.text3 = CStr(u"NLDFT kernel, public data");
  header.text4 = CStr(u"Nitrogen/carbon slit-pore kernel of the open-source pyGAPS project's data: "
                      u"0.4 to 9.2 nm, 177 pressures.");
  // A pore counts as filled at half the liquid density (about 29.5 mmol/cm3).
  if (!CDFTModel::WriteFile(argv[2], header, 0.0148, table.pressures, table.widths, table.kernel)) {
    std::fprintf(stderr, "zad_dftgen: cannot write %s\n", argv[2]);
    return 1;
  }
  CDFTModel check(CStr::FromUtf8(argv[2]));
  if (!check.IsValid()) {
    std::fprintf(stderr, "zad_dftgen: %s does not read back: %s\n", argv[2], check.GetErrorText().ToUtf8().c_str());
    return 1;
  }
  return 0;
}
