// "menu.txt": the user's extra entries of the last menu (normally Help).
// Each line is an entry "label, path" (the path relative to the file's
// folder, backslashes as stored), a submenu title (no comma), an empty line
// or a "#" comment. The entries whose files exist get the commands 1400 and
// up in file order; they are placed before the menu's last item, between
// two separators. The menu layer has no nested popups, so the entries of a
// submenu show with its title in front of their label.
#include <fstream>

#include "app/MainFrameBase.h"
#include "forms/EventServer.h"
#include "forms/QdMenu.h"

namespace {

CStr Trimmed(CStr s) {
  s.Trim();
  return s;
}

}  // namespace

void CMainFrameBase::ReadMenuText(const CFileSpec& menuFile) {
  std::ifstream in(menuFile.NativePath(), std::ios::binary);
  if (!menuFile.FileExists() || !in) return;
  struct SEntry {
    CStr label;
    CFileSpec file;
  };
  std::vector<SEntry> entries;
  CStr submenu;
  std::string raw;
  while (std::getline(in, raw)) {
    if (raw.size() > 4094) break;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (raw.empty() || raw[0] == '#') continue;
    CStr line = Trimmed(CStr(raw.c_str()));  // the ANSI code page
    const int comma = line.Find(u',');
    if (comma < 0) {
      submenu = line;  // an all-blank line ends the submenu
      continue;
    }
    CStr label = Trimmed(line.Left(comma));
    CStr path = Trimmed(line.Mid(comma + 1));
    CFileSpec file;
    const int slash = path.ReverseFind(u'\\');
    if (slash > 0) {
      file.SetFolder(menuFile.GetFolder() + path.Left(slash) + u"\\");
      file.SetFileName(path.Mid(slash + 1));
    } else {
      file.SetFolder(menuFile.GetFolder());
      file.SetFileName(path);
    }
    if (!file.FileExists()) continue;
    entries.push_back({submenu.IsEmpty() ? label : submenu + u" \u203a " + label, file});
  }
  for (const SEntry& e : entries) extraEntries_.push_back(e.file);
  if (menu_ && menu_->GetPopupCount() > 0) {
    const int last = menu_->GetPopupCount() - 1;
    // The last item (About) moves behind the entries.
    const std::u16string aboutText = menu_->GetItemText(ID_APP_ABOUT);
    const bool hasAbout = menu_->HasItem(ID_APP_ABOUT);
    if (hasAbout) menu_->RemoveItem(ID_APP_ABOUT);
    menu_->AppendItem(last, 0, u"");
    for (size_t i = 0; i < entries.size(); ++i)
      menu_->AppendItem(last, static_cast<int>(ID_EXTRA_FIRST + i), entries[i].label.Std());
    menu_->AppendItem(last, 0, u"");
    if (hasAbout) menu_->AppendItem(last, ID_APP_ABOUT, aboutText);
  }
  if (menu_)
    menu_->AddCommand(this, &CMainFrameBase::OnExtraEntry, ID_EXTRA_FIRST,
                      static_cast<uint32_t>(ID_EXTRA_FIRST + entries.size()));
}
