// A cumulative size distribution taken into a sample from a text file or
// the clipboard: into the entered data of an entered sample, into the
// merge data of any other. The text may be 8-bit, or UTF-16 either way
// round with its byte-order mark. What does not import changes nothing and
// is said once: the file that cannot be opened, the encoding that is not
// read, or the source and what its text lacks.
#pragma once

class CFileSpec;
namespace plat {
class Window;
}

namespace NPartlib {

class CVedezeSample;

enum : unsigned {
  IDS_IMPORT_NOT_DISTRIBUTION = 18431,
  IDS_IMPORT_CLIPBOARD = 18432,
  IDS_IMPORT_CANNOT_OPEN = 18444,
  IDS_IMPORT_NO_CLIPBOARD_TEXT = 3132,
  // Not the open dialog's "Open Sample": the data go into the sample in front.
  IDS_IMPORT_TITLE = 18445,
};

// Asks for a "*.TXT" file in the sample folder and imports it; false when
// cancelled or nothing was imported.
bool ImportCumulativeFile(CVedezeSample& sample, plat::Window* parent);
bool ImportCumulativeFromFile(CVedezeSample& sample, const CFileSpec& file, plat::Window* parent);
bool ImportCumulativeClipboard(CVedezeSample& sample, plat::Window* parent);

}  // namespace NPartlib
