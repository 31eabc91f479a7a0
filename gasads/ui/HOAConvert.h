// The conversion of a heat-of-adsorption state file (*.HOA) into a notebook
// (*.NBK) beside it whose heat-of-adsorption report is filled from the file.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/FileSpec.h"
#include "core/Str.h"

enum : unsigned {
  IDS_HOA_STATE_COPIED = 7194,
  IDS_HOA_CONVERT_HINT = 7195,
  IDS_HOA_NO_FILES = 7196,     // nothing to open in the notebooks folder
  IDS_HOA_STATE_HINT = 7197,   // %1% the state file that could be converted
  IDS_HOA_FILE_TYPES = 1393,   // the dialog's notebook and state-file filter
  IDS_HOA_REPLACE = 1502,      // %s the notebook that exists
  IDS_HOA_NOT_ACCESSED = 2719, // %s the file or folder
  ID_CMD_OPEN_HOA_FILE = 1179,
};

// Makes the notebook of the file's name with the extension ".NBK" for the
// notebook kind `reportListId` (115: the gas-adsorption layout; any other id
// reads the two set flags too) and stores it. A file that cannot be read, or
// is damaged, is not imported at all: the notebook keeps its report's
// defaults and `messages` says why; sample files that could not be added are
// named there too. A state file that does not exist gives a new notebook
// with nothing imported and no message. False when a notebook of that name exists and `replace`
// is off, or the notebook could not be made or written.
bool ConvertHOAFileToNotebook(const CFileSpec& hoaFile, uint16_t reportListId, bool replace,
                              CFileSpec* notebookFile = nullptr, CStr* messages = nullptr);

// The state file of the oldest form of the report ("hoastate" in the
// documents root) is copied once, byte for byte, to "hoastate.HOA" (in the
// root's "data" folder when there is one). True when it was copied; then
// `copied` is the new file and `message` the text to show. An old file that
// cannot be looked at is logged (information) and counts as absent.
bool MigrateLegacyHOAState(const std::string& documentsRoot, CFileSpec* copied = nullptr, CStr* message = nullptr);

// The menu command that opens a notebook or converts a state file into one:
// the oldest state file is copied once, the notebooks folder proposes what
// there is to open, and the program's file dialog lets the user pick a
// notebook (*.NBK) or a state file (*.HOA). A state file (or a new *.HOA
// name, which gives an empty notebook) becomes the
// notebook of its name, stored at once (an existing one is replaced only
// after the user says Yes); its damaged contents are not imported and the
// user is told why. `openNotebook` then opens the notebook's window. True
// when a notebook was opened.
bool OpenHOAFileAsNotebook(uint16_t reportListId, const std::function<bool(const CFileSpec&)>& openNotebook);
