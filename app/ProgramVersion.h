// The program's own version data, built into it from the project's version.
#pragma once
#include "app/FileVersionInfo.h"

VersionModule ProgramVersionModule();
