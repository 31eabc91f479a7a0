// A DFT kernel table as text, read for either pore geometry.
#include "fuzz/FuzzTarget.h"
#include "models/DFTKernelTable.h"

ZAD_FUZZ_TARGET(dft_kernel) {
  if (size < 1) return 0;
  const std::string path = zadfuzz::PutScratchFile("kernel.txt", data + 1, size - 1);
  SDFTKernelTable t;
  if (ReadDFTKernelTable(path, 1 + data[0] % 2, t)) {
    ZAD_FUZZ_CHECK(t.kernel.GetRows() == t.pressures.GetCount() || t.kernel.GetRows() == 0);
  }
  return 0;
}
