// The Help menu's "menu.txt", read as the main frame reads it: the input is
// the file, beside which one document exists. Every line that is read
// gives at most one item; an entry has a label and a file in the menu
// file's folder tree or named by its own path, and the document beside the
// file is found whenever a line names it.
#include <sstream>
#include <string>

#include "app/MenuText.h"
#include "core/FileSpec.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FileSystem.h"

ZAD_FUZZ_TARGET(menu_text) {
  const std::string folder = zadfuzz::ScratchDir() + "/menu";
  plat::MakeDirs(folder);
  plat::WriteFileAtomic(folder + "/guide.pdf", "%PDF-1.4\n");
  const CFileSpec menuFile = CFileSpec::FromNative(folder + "/menu.txt");
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  const std::vector<NMenuText::SLine> lines = NMenuText::Parse(in, menuFile);
  size_t newlines = 0;
  for (char c : text) newlines += c == '\n';
  ZAD_FUZZ_CHECK(lines.size() <= newlines + 1);
  for (const NMenuText::SLine& line : lines) {
    if (line.kind == NMenuText::SLine::kEntry) {
      if (line.file.GetFileName() == CStr(u"guide.pdf") && line.file.GetFolder() == menuFile.GetFolder())
        ZAD_FUZZ_CHECK(line.file.FileExists());
    } else if (line.kind == NMenuText::SLine::kTitle) {
      ZAD_FUZZ_CHECK(!line.text.IsEmpty());
    }
  }
  return 0;
}
