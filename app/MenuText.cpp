// "menu.txt": the user's extra entries of the last menu (normally Help).
// Each line is an entry "label, path" (the path relative to the file's
// folder, backslashes as stored), a submenu title (no comma), a blank line
// that ends the submenu, an empty line or a "#" comment. The entries whose
// files exist get the commands 1400 and up in file order. Submenus and the
// entries outside them go before the menu's last item, between two
// separators, so that the last item (About) stays last.
#include "app/MenuText.h"

#include <algorithm>
#include <fstream>
#include <string>

#include "app/MainFrameBase.h"
#include "forms/EventServer.h"
#include "forms/QdMenu.h"

namespace {

CStr Trimmed(CStr s) {
  s.Trim();
  return s;
}

// Where the last menu takes its additions: before its last item.
int BeforeLastItem(const plat::Menu& menu, const plat::PopupPath& last) {
  return std::max(0, menu.GetItemCount(last) - 1);
}

// The file an entry's path names, relative to the folder of "menu.txt". A
// backslash after the first character splits off a sub-folder path; a
// leading one alone belongs to the file name.
CFileSpec EntryFile(const CFileSpec& menuFile, const CStr& path) {
  CFileSpec file;
  const int slash = path.ReverseFind(u'\\');
  if (slash > 0) {
    file.SetFolder(menuFile.GetFolder() + path.Left(slash) + u"\\");
    file.SetFileName(path.Mid(slash + 1));
  } else {
    file.SetFolder(menuFile.GetFolder());
    file.SetFileName(path);
  }
  return file;
}

}  // namespace

namespace NMenuText {

std::vector<SLine> Parse(std::istream& in, const CFileSpec& menuFile) {
  std::vector<SLine> out;
  std::string raw;
  while (std::getline(in, raw)) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (raw.size() > kMaxLineLength) break;
    if (raw.empty() || raw[0] == '#') continue;
    const CStr line = Trimmed(CStr(raw.c_str()));  // the ANSI code page
    const int comma = line.Find(u',');
    SLine item;
    if (comma < 0) {
      // A title opens a submenu; a blank line only closes the current one.
      item.kind = line.IsEmpty() ? SLine::kEnd : SLine::kTitle;
      item.text = line;
    } else {
      item.kind = SLine::kEntry;
      item.text = Trimmed(line.Left(comma));
      item.file = EntryFile(menuFile, Trimmed(line.Mid(comma + 1)));
    }
    out.push_back(std::move(item));
  }
  return out;
}

}  // namespace NMenuText

void CMainFrameBase::ReadMenuText(const CFileSpec& menuFile) {
  if (!menuFile.FileExists()) return;
  std::ifstream in(menuFile.NativePath(), std::ios::binary);
  if (!in) return;
  // The menu is edited as the lines are read; without one the entries are
  // still collected.
  const bool hasMenu = menu_ && menu_->GetPopupCount() > 0;
  const plat::PopupPath last{hasMenu ? menu_->GetPopupCount() - 1 : 0};
  if (hasMenu) menu_->InsertItem(last, BeforeLastItem(*menu_, last), 0, u"");
  plat::PopupPath submenu;  // empty: entries go directly into the last menu
  uint32_t added = 0;
  for (const NMenuText::SLine& line : NMenuText::Parse(in, menuFile)) {
    if (line.kind != NMenuText::SLine::kEntry) {
      submenu.clear();
      if (line.kind == NMenuText::SLine::kTitle && hasMenu) {
        const int at = BeforeLastItem(*menu_, last);
        if (menu_->InsertPopup(last, at, line.text.Std())) submenu = {last[0], at};
      }
      continue;
    }
    if (!line.file.FileExists()) continue;
    const int id = static_cast<int>(ID_EXTRA_FIRST + added);
    if (hasMenu) {
      if (!submenu.empty()) menu_->AppendItem(submenu, id, line.text.Std());
      else menu_->InsertItem(last, BeforeLastItem(*menu_, last), id, line.text.Std());
    }
    extraEntries_.push_back(line.file);
    ++added;
  }
  if (hasMenu) menu_->InsertItem(last, BeforeLastItem(*menu_, last), 0, u"");
  if (menu_) menu_->AddCommand(this, &CMainFrameBase::OnExtraEntry, ID_EXTRA_FIRST, ID_EXTRA_FIRST + added);
}
