// The adsorptive editor's import and export of interchange files, once the
// user chose the file: the work is the interchange module's; here its
// messages reach the user in the modeless error dialog over the editor.
#pragma once
#include <string_view>

#include "adsorptive/AdsorptiveInterchange.h"

class CAdsorptiveDataSubset;
class CQdPostErrorDlg;
namespace plat {
class Window;
}

// The message in a modeless error dialog over parent (it deletes itself when
// closed); null for an empty message or when the window cannot be made.
CQdPostErrorDlg* ShowInterchangeMessage(plat::Window* parent, const SFpiMessage& m);
// True when the record was updated from the file; a refusal is shown and the
// record left as it was.
bool ImportInterchange(plat::Window* parent, CAdsorptiveDataSubset& record, const CFileSpec& file, std::string_view salt,
                       bool readBlends, CQdPostErrorDlg** shown = nullptr);
// True when a file was written; the outcome (written unsigned, or why not) is
// shown. A record without compressibility table exports nothing, silently.
bool ExportInterchange(plat::Window* parent, const CAdsorptiveDataSubset& record, const CFileSpec& file,
                       CQdPostErrorDlg** shown = nullptr);
