// CPyManager: the embedded interpreter of user reports and scripts. The
// home folder is chosen before the interpreter first starts; an empty
// path stands for the interpreter's own default (the installed Python's).
#pragma once
#include "core/FileSpec.h"

class CPyManager {
 public:
  // The first call decides; later calls change nothing and answer false.
  static bool SetPythonHome(const CFileSpec& home);
  // Empty while the default is in force.
  static CFileSpec GetPythonHome();
  static bool IsPythonHomeSet();
  static void ResetForTests();
};
