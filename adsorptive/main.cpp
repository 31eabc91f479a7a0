// Writes the program's own adsorptive property files, those of
// physisorption and those of chemisorption, into the folder given on the
// command line.
#include <cstdio>

#include "adsorptive/StandardAdsorptives.h"
#include "core/Str.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zad_adsgen FOLDER\n");
    return 2;
  }
  CStr error;
  if (!WriteStandardAdsorptiveFiles(argv[1], error) || !WriteChemisorptionAdsorptiveFiles(argv[1], error)) {
    std::fprintf(stderr, "zad_adsgen: %s\n", error.ToUtf8().c_str());
    return 1;
  }
  return 0;
}
