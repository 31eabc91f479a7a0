// The conversion of a heat-of-adsorption state file (*.HOA) into a notebook
// (*.NBK) beside it whose heat-of-adsorption report is filled from the file.
#pragma once
#include <cstdint>
#include <string>

#include "core/FileSpec.h"
#include "core/Str.h"

enum : unsigned { IDS_HOA_STATE_COPIED = 7194, IDS_HOA_CONVERT_HINT = 7195 };

// Makes the notebook of the file's name with the extension ".NBK" for the
// notebook kind `reportListId` (115: the gas-adsorption layout; any other id
// reads the two set flags too) and stores it. A file that cannot be read, or
// is damaged, is not imported at all: the notebook keeps its report's
// defaults and `messages` says why; sample files that could not be added are
// named there too. False when a notebook of that name exists and `replace`
// is off, or the notebook could not be made or written.
bool ConvertHOAFileToNotebook(const CFileSpec& hoaFile, uint16_t reportListId, bool replace,
                              CFileSpec* notebookFile = nullptr, CStr* messages = nullptr);

// The state file of the oldest form of the report ("hoastate" in the
// documents root) is copied once, byte for byte, to "hoastate.HOA" (in the
// root's "data" folder when there is one). True when it was copied; then
// `copied` is the new file and `message` the text to show.
bool MigrateLegacyHOAState(const std::string& documentsRoot, CFileSpec* copied = nullptr, CStr* message = nullptr);
