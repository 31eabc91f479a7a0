// The program's settings file as the interactive editors of every family use
// it (sections "public" and "private"): where they keep the sizes of their
// frames, beside every other private setting.
#pragma once
#include "services/SettingsAccess.h"

ISettingsAccess* ProgramSettingsAccess();
