#include <cstdio>

#include "faultgrab/Faultgrab.h"

int main(int argc, char** argv) {
  int rc = NFaultgrab::Run(argc, argv);
  std::fflush(stdout);
  return rc;
}
