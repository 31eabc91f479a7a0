#include "platform/ui/FileDialog.h"

#include <QLabel>
#include <algorithm>
#include <ctime>

#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ExtraControls.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Styles.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/ui/detail/Bridge.h"

namespace plat {
namespace {

constexpr int64_t kTemplateId = 1536;

// The dialog's template is in the resource module (selector.rc); this copy
// stands in when a module without it is loaded, so the dialog always opens.
const char kTemplate[] = R"(
1536 DIALOGEX 0, 0, 420, 232
STYLE 0x40 | 0x80 | 0x80000000 | 0xC00000 | 0x80000
CAPTION "Open"
FONT 8, "MS Shell Dlg", 400, 0, 0x1
BEGIN
    LTEXT           "Look &in:", 1162, 7, 9, 40, 8
    EDITTEXT        1137, 50, 7, 300, 14, 0x80
    PUSHBUTTON      "&Up", 1161, 356, 7, 30, 14
    LISTBOX         1160, 7, 26, 80, 160, 0x1 | 0x200000 | 0x10000
    CONTROL         "", 1120, "SysListView32", 0x10000 | 0x800000, 92, 26, 321, 160
    LTEXT           "File &name:", 1090, 92, 194, 50, 8
    EDITTEXT        1152, 145, 192, 200, 14, 0x80
    LTEXT           "Files of &type:", 1089, 92, 212, 50, 8
    COMBOBOX        1136, 145, 210, 200, 100, 0x3 | 0x200000 | 0x10000
    DEFPUSHBUTTON   "&Open", 1, 355, 192, 58, 14
    PUSHBUTTON      "Cancel", 2, 355, 210, 58, 14
END
)";

// The name of a new folder (resources/session.rc; this copy stands in as above).
constexpr int64_t kNewFolderTemplateId = 1538;
const char kNewFolderTemplate[] = R"(
1538 DIALOGEX 0, 0, 220, 62
STYLE 0x40 | 0x80 | 0x80000000 | 0xC00000 | 0x80000
CAPTION "New Folder"
FONT 8, "MS Shell Dlg", 400, 0, 0x1
BEGIN
    LTEXT           "&Name of the new folder:", -1, 7, 7, 206, 8
    EDITTEXT        1165, 7, 18, 206, 14, 0x80
    DEFPUSHBUTTON   "OK", 1, 102, 41, 53, 14
    PUSHBUTTON      "Cancel", 2, 160, 41, 53, 14
END
)";

void EnsureTemplate() {
  EnsureUiResourceKinds();
  EnsureExtraControlClasses();
  if (!FindDialogTemplate(kTemplateId)) Resources().LoadText(kTemplate, "FileDialog");
  if (!FindDialogTemplate(kNewFolderTemplateId)) Resources().LoadText(kNewFolderTemplate, "FileDialog");
}

// Asks for the name of a new folder; the answer is the trimmed name typed.
class NewFolderNameDialog : public Dialog {
 public:
  explicit NewFolderNameDialog(Window* parent) : Dialog(kNewFolderTemplateId, parent) {}
  std::u16string name = u"New Folder";

 protected:
  bool OnInitDialog() override {
    if (Window* e = GetDlgItem(IDC_FD_NEW_FOLDER_NAME)) {
      e->SetWindowText(name);
      GotoDlgCtrl(e);
    }
    return false;
  }
  void OnOK() override {
    if (Window* e = GetDlgItem(IDC_FD_NEW_FOLDER_NAME)) name = e->GetWindowText();
    EndDialog(IDOK);
  }
};

struct AcceptRequest {};

bool HasWildcard(std::u16string_view s) { return s.find_first_of(u"*?") != std::u16string_view::npos; }

bool MatchFrom(std::u16string_view n, size_t i, std::u16string_view p, size_t j) {
  while (j < p.size()) {
    if (p[j] == u'*') {
      while (j < p.size() && p[j] == u'*') ++j;
      if (j == p.size()) return true;
      for (size_t k = i; k <= n.size(); ++k)
        if (MatchFrom(n, k, p, j)) return true;
      return false;
    }
    if (i >= n.size()) return false;
    if (p[j] != u'?' && ToUpper(p[j]) != ToUpper(n[i])) return false;
    ++i;
    ++j;
  }
  return i == n.size();
}

std::u16string Trimmed(std::u16string s) {
  while (!s.empty() && IsSpace(s.front())) s.erase(s.begin());
  while (!s.empty() && IsSpace(s.back())) s.pop_back();
  return s;
}

std::u16string WithSlash(std::u16string f) {
  if (!f.empty() && f.back() != u'\\') f += u'\\';
  return f;
}

// A stored path as the user reads it: as the system names it.
std::u16string Shown(const std::u16string& stored) {
  const std::string native = NativePath(stored);
  return native.empty() ? stored : Utf8ToUtf16(native);
}

FileStat StatOf(const std::u16string& stored) {
  FileStat st;
  std::string native = NativePath(stored);
  if (!native.empty()) Stat(native, st);
  return st;
}

std::u16string ParentOf(const std::u16string& folder) {
  std::u16string f = folder;
  while (f.size() > 3 && f.back() == u'\\') f.pop_back();
  size_t slash = f.find_last_of(u'\\');
  if (slash == std::u16string::npos) return folder;
  if (slash < 3) return WithSlash(f.substr(0, slash + 1));
  return WithSlash(f.substr(0, slash));
}

std::u16string FolderOf(const std::u16string& path) {
  size_t slash = path.find_last_of(u'\\');
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

bool HasExtension(const std::u16string& path) {
  size_t slash = path.find_last_of(u'\\');
  size_t dot = path.find_last_of(u'.');
  return dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash);
}

std::u16string TimeText(int64_t t) {
  time_t tt = static_cast<time_t>(t);
  struct tm tmv {};
  localtime_r(&tt, &tmv);
  char buf[64];
  strftime(buf, sizeof buf, (FullYearDatePattern() + " %H:%M").c_str(), &tmv);
  return Utf8ToUtf16(buf);
}

}  // namespace

FileDialog::FileDialog(Kind kind, Window* parent) : Dialog(kTemplateId, parent), kind_(kind) {
  available_ = {{u"System.ItemNameDisplay", u"Name", 180},
                {u"System.DateModified", u"Date modified", 120},
                {u"System.Size", u"Size", 70}};
  visible_ = {u"System.ItemNameDisplay", u"System.DateModified"};
}

FileDialog::~FileDialog() = default;

bool FileDialog::MatchName(std::u16string_view name, std::u16string_view pattern) {
  // "*.*" matches names without a dot too, as the classic dialogs do.
  if (pattern == u"*.*" || pattern == u"*") return true;
  return MatchFrom(name, 0, pattern, 0);
}

void FileDialog::SetFileTypes(std::vector<std::pair<std::u16string, std::u16string>> types) {
  types_ = std::move(types);
  if (typeIndex_ > static_cast<int>(types_.size())) typeIndex_ = 1;
  if (open_) {
    if (auto* c = dynamic_cast<ComboBox*>(GetDlgItem(IDC_FD_TYPE))) {
      c->ResetContent();
      for (const auto& t : types_) c->AddString(t.first);
      c->SetCurSel(typeIndex_ - 1);
    }
    FillList();
  }
}

void FileDialog::SetFileTypeIndex(int index) {
  if (index < 1 || index > static_cast<int>(types_.size())) return;
  typeIndex_ = index;
  if (open_) {
    if (auto* c = dynamic_cast<ComboBox*>(GetDlgItem(IDC_FD_TYPE))) c->SetCurSel(index - 1);
    viewPattern_.clear();
    FillList();
  }
}

void FileDialog::SetFolder(std::u16string_view folder) {
  if (open_) Navigate(WithSlash(std::u16string(folder)), false);
  else folder_ = WithSlash(std::u16string(folder));
}

void FileDialog::SetFileName(std::u16string_view name) {
  fileName_ = name;
  if (open_)
    if (Window* e = GetDlgItem(IDC_FD_NAME)) e->SetWindowText(name);
}

std::u16string FileDialog::GetFileName() const {
  if (open_)
    if (Window* e = GetDlgItem(IDC_FD_NAME)) return e->GetWindowText();
  return fileName_;
}

void FileDialog::AddPlace(std::u16string_view name, std::u16string_view folder) {
  places_.emplace_back(std::u16string(name), WithSlash(std::u16string(folder)));
}

void FileDialog::SetVisibleColumns(std::vector<std::u16string> keys) {
  visible_.clear();
  for (auto& k : keys)
    if (std::find(visible_.begin(), visible_.end(), k) == visible_.end()) visible_.push_back(std::move(k));
  if (visible_.empty()) visible_.push_back(u"System.ItemNameDisplay");
  if (open_) {
    // The folder as listed a moment ago, shown with the new columns: a
    // folder of thousands of files is not walked and filtered again.
    FillColumns();
    ShowList();
  }
}

bool FileDialog::Show() {
  EnsureTemplate();
  results_.clear();
  int r = DoModal();
  open_ = false;
  return r == IDOK;
}

bool FileDialog::OnInitDialog() {
  open_ = true;
  OnPosted<AcceptRequest>([this](const AcceptRequest&) { Accept(); });
  if (!title_.empty()) SetWindowText(title_);
  else SetWindowText(kind_ == Save ? u"Save As" : (options_ & FOS_PICKFOLDERS) ? u"Select Folder" : u"Open");
  if (Window* ok = GetDlgItem(IDOK)) ok->SetWindowText(!okLabel_.empty() ? okLabel_ : kind_ == Save ? u"&Save" : u"&Open");
  if (auto* pl = dynamic_cast<ListBox*>(GetDlgItem(IDC_FD_PLACES)))
    for (const auto& p : places_) pl->AddString(p.first);
  if (auto* c = dynamic_cast<ComboBox*>(GetDlgItem(IDC_FD_TYPE))) {
    for (const auto& t : types_) c->AddString(t.first);
    c->SetCurSel(types_.empty() ? -1 : typeIndex_ - 1);
  }
  if (auto* lv = dynamic_cast<ListView*>(GetDlgItem(IDC_FD_LIST)))
    lv->SetSingleSelection(!(options_ & FOS_ALLOWMULTISELECT));
  FillColumns();
  if (kind_ == Save || (options_ & FOS_PICKFOLDERS)) AddNewFolderButton();
  PlaceNote();
  if (Window* e = GetDlgItem(IDC_FD_NAME)) e->SetWindowText(fileName_);
  proposedName_ = fileName_;
  // Without a folder of its own the dialog opens at home, as the desktop's do.
  std::u16string start = folder_;
  if (start.empty() || !StatOf(start).isDir) start = StoredPath(HomeDir());
  folder_.clear();
  Navigate(WithSlash(start), true);
  if (events_) events_->OnTypeChange(*this);
  if (Window* e = GetDlgItem(IDC_FD_NAME)) GotoDlgCtrl(e);
  return false;
}

// The button goes beside "Up"; the folder line gives it the room.
void FileDialog::AddNewFolderButton() {
  Window* up = GetDlgItem(IDC_FD_UP);
  Window* folder = GetDlgItem(IDC_FD_FOLDER);
  Window* ok = GetDlgItem(IDOK);
  if (!up || !folder || !ok || GetDlgItem(ID_FD_NEW_FOLDER)) return;
  const Rect u = up->GetWindowRect(), f = folder->GetWindowRect(), o = ok->GetWindowRect();
  const int gap = MapDialogRect({0, 0, 4, 0}).Width();
  const Rect button{o.left, u.top, o.right, u.bottom};
  const Rect upNow{button.left - gap - u.Width(), u.top, button.left - gap, u.bottom};
  up->MoveWindow(upNow);
  folder->MoveWindow({f.left, f.top, std::max(f.left + 40, upNow.left - gap), f.bottom});
  auto b = std::make_unique<Button>();
  if (!b->Create(*this, ID_FD_NEW_FOLDER, u"Ne&w Folder", button, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE)) return;
  b->SetFont(GetFont());
  b->SetZOrderAfter(up);
  newFolderButton_ = std::move(b);
}

// The note goes above everything else: the controls move down by its height
// and the dialog grows by as much.
void FileDialog::PlaceNote() {
  if (note_.empty() || noteText_) return;
  const Rect client = GetClientRect();
  const Rect margin = MapDialogRect({0, 0, 7, 6});
  const int width = client.Width() - 2 * margin.Width();
  auto text = std::make_unique<Static>();
  if (!text->Create(*this, ID_FD_NOTE, note_, {margin.Width(), margin.Height(), margin.Width() + width, margin.Height() + 20},
                    SS_LEFT))
    return;
  text->SetFont(GetFont());
  int height = 3 * MapDialogRect({0, 0, 0, 8}).Height();
  if (auto* label = qobject_cast<QLabel*>(detail::WidgetOf(text.get()))) {
    label->setWordWrap(true);
    const int exact = label->heightForWidth(width);
    if (exact > 0) height = exact;
  }
  text->MoveWindow({margin.Width(), margin.Height(), margin.Width() + width, margin.Height() + height});
  const int shift = height + margin.Height();
  for (Window* child : GetChildren()) {
    if (child == text.get()) continue;
    Rect r = child->GetWindowRect();
    child->MoveWindow({r.left, r.top + shift, r.right, r.bottom + shift});
  }
  SetWindowSize(*this, {client.Width(), client.Height() + shift});
  noteText_ = std::move(text);
}

bool FileDialog::CreateNewFolder(std::u16string_view typed) {
  std::u16string name = Trimmed(std::u16string(typed));
  const std::u16string caption = u"New Folder";
  if (name.empty() || name == u"." || name == u".." || name.find_first_of(u"\\/:*?\"<>|") != std::u16string::npos) {
    MessageBox(this, u"\"" + name + u"\" cannot be the name of a folder. A folder name has no \\ / : * ? \" < > or |.",
               caption, MB_OK | MB_ICONWARNING);
    return false;
  }
  const std::u16string path = WithSlash(folder_ + name);
  if (StatOf(path).exists) {
    MessageBox(this, u"The folder " + Shown(folder_ + name) + u" already exists.", caption, MB_OK | MB_ICONWARNING);
    return false;
  }
  const std::string native = NativePath(path);
  const int err = native.empty() ? ENOENT : MakeDir(native);
  if (err != 0) {
    MessageBox(this, u"The folder " + Shown(folder_ + name) + u" could not be created: " + ErrorText(err) + u".", caption,
               MB_OK | MB_ICONWARNING);
    return false;
  }
  if (open_) Navigate(path, true);
  return true;
}

void FileDialog::OnNewFolder() {
  NewFolderNameDialog ask(this);
  for (;;) {
    if (ask.DoModal() != IDOK) return;
    if (CreateNewFolder(ask.name)) return;
  }
}

void FileDialog::OnDestroy() {
  fileName_ = GetFileName();
  open_ = false;
}

bool FileDialog::Navigate(const std::u16string& folder, bool notify) {
  if (!StatOf(folder).isDir) return false;
  folderPicked_ = false;
  if (events_ && !events_->OnFolderChanging(*this, WithSlash(folder))) return false;
  folder_ = WithSlash(folder);
  // The user reads the folder as the system names it; the stored form stays inside.
  if (Window* f = GetDlgItem(IDC_FD_FOLDER)) f->SetWindowText(Shown(folder_));
  // A folder name picked in the old folder means nothing in the new one.
  if (options_ & FOS_PICKFOLDERS) SetFileName(u"");
  FillList();
  if (events_) events_->OnFolderChange(*this);
  return true;
}

void FileDialog::Refresh() {
  if (open_) FillList();
}

std::vector<std::u16string> FileDialog::PatternsNow() const {
  std::vector<std::u16string> out;
  std::u16string p = !viewPattern_.empty() ? viewPattern_
                     : (typeIndex_ >= 1 && typeIndex_ <= static_cast<int>(types_.size()))
                         ? types_[typeIndex_ - 1].second
                         : u"*";
  size_t start = 0;
  for (;;) {
    size_t semi = p.find(u';', start);
    std::u16string part = Trimmed(p.substr(start, semi == std::u16string::npos ? std::u16string::npos : semi - start));
    if (!part.empty()) out.push_back(part);
    if (semi == std::u16string::npos) break;
    start = semi + 1;
  }
  if (out.empty()) out.push_back(u"*");
  return out;
}

void FileDialog::FillColumns() {
  auto* lv = dynamic_cast<ListView*>(GetDlgItem(IDC_FD_LIST));
  if (!lv) return;
  lv->DeleteAllItems();
  // Columns cannot be removed: surplus ones are kept at width 0.
  int have = lv->GetColumnCount();
  for (size_t i = 0; i < visible_.size(); ++i) {
    std::u16string title = visible_[i];
    int width = 100;
    for (const auto& c : available_)
      if (c.key == visible_[i]) {
        title = c.title;
        width = c.width;
      }
    // A column kept from the previous set takes its new title too.
    if (static_cast<int>(i) < have) {
      lv->SetColumnWidth(static_cast<int>(i), width);
      lv->SetColumnTitle(static_cast<int>(i), title);
    } else {
      lv->InsertColumn(static_cast<int>(i), title, width);
    }
  }
  for (int i = static_cast<int>(visible_.size()); i < have; ++i) lv->SetColumnWidth(i, 0);
}

std::u16string FileDialog::CellText(const Entry& e, const std::u16string& key) const {
  if (key == u"System.ItemNameDisplay") return e.name;
  if (key == u"System.DateModified") return TimeText(e.mtime);
  if (key == u"System.Size")
    return e.folder ? std::u16string() : Utf8ToUtf16(std::to_string((e.size + 1023) / 1024) + " KB");
  if (provider_ && !e.folder) return provider_(folder_ + e.name, key);
  return std::u16string();
}

void FileDialog::FillList() {
  ListFolder();
  ShowList();
}

void FileDialog::ListFolder() {
  entries_.clear();
  std::vector<std::string> names;
  std::string native = NativePath(folder_);
  if (!native.empty()) ListDir(native, names);
  std::vector<std::u16string> patterns = PatternsNow();
  bool foldersOnly = (options_ & FOS_PICKFOLDERS) != 0;
  for (const auto& n : names) {
    if (n.empty() || n[0] == '.') continue;
    FileStat st;
    if (StatWithoutAccess(JoinPath(native, n), st) != 0 || !st.exists) continue;
    Entry e;
    e.name = Utf8ToUtf16(n);
    e.folder = st.isDir;
    e.mtime = st.mtime;
    e.size = st.size;
    if (!e.folder) {
      if (foldersOnly) continue;
      bool match = false;
      for (const auto& p : patterns) match = match || MatchName(e.name, p);
      if (!match) continue;
    }
    if (filter_ && !filter_(FileDialogItem{folder_ + e.name, e.folder})) continue;
    entries_.push_back(std::move(e));
  }
  std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    if (a.folder != b.folder) return a.folder;
    return CollateNoCase(a.name, b.name) < 0;
  });
}

void FileDialog::ShowList() {
  auto* lv = dynamic_cast<ListView*>(GetDlgItem(IDC_FD_LIST));
  if (!lv) return;
  filling_ = true;
  lv->SetRedraw(false);
  lv->DeleteAllItems();
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    int item = lv->InsertItem(-1, e.folder ? u"[" + e.name + u"]" : e.name);
    for (size_t c = 1; c < visible_.size(); ++c) lv->SetItemText(item, static_cast<int>(c), CellText(e, visible_[c]));
    lv->SetItemData(item, static_cast<int64_t>(i));
  }
  lv->SetRedraw(true);
  filling_ = false;
}

std::vector<std::u16string> FileDialog::GetListedNames() const {
  std::vector<std::u16string> out;
  for (const auto& e : entries_) out.push_back(e.name);
  return out;
}

int FileDialog::SelectAllFiles() {
  auto* lv = dynamic_cast<ListView*>(GetDlgItem(IDC_FD_LIST));
  if (!lv) return 0;
  const bool several = (options_ & FOS_ALLOWMULTISELECT) != 0;
  int selected = 0;
  for (int item = 0; item < lv->GetItemCount(); ++item) {
    auto i = static_cast<size_t>(lv->GetItemData(item));
    const bool file = i < entries_.size() && !entries_[i].folder;
    const bool take = file && (several || selected == 0);
    lv->SetItemSelected(item, take);
    selected += take ? 1 : 0;
  }
  OnListSelection();
  return selected;
}

void FileDialog::OnListSelection() {
  auto* lv = dynamic_cast<ListView*>(GetDlgItem(IDC_FD_LIST));
  if (!lv || filling_) return;
  std::vector<std::u16string> files;
  for (int item : lv->GetSelectedItems()) {
    auto i = static_cast<size_t>(lv->GetItemData(item));
    if (i < entries_.size() && entries_[i].folder == ((options_ & FOS_PICKFOLDERS) != 0))
      files.push_back(entries_[i].name);
  }
  if (kind_ == Save && !(options_ & FOS_PICKFOLDERS)) {
    auto sel = lv->GetSelectedItems();
    folderPicked_ = sel.size() == 1 && static_cast<size_t>(lv->GetItemData(sel.front())) < entries_.size() &&
                    entries_[static_cast<size_t>(lv->GetItemData(sel.front()))].folder;
  }
  if (!files.empty()) {
    std::u16string text;
    if (files.size() == 1) text = files.front();
    else
      for (const auto& f : files) text += (text.empty() ? u"\"" : u" \"") + f + u"\"";
    if (Window* e = GetDlgItem(IDC_FD_NAME)) {
      e->SetWindowText(text);
      selectionText_ = e->GetWindowText();
      selectionNames_ = files.size() > 1 ? files : std::vector<std::u16string>();
    }
  }
  if (events_) events_->OnSelectionChange(*this);
}

void FileDialog::OnListDoubleClick() {
  auto* lv = dynamic_cast<ListView*>(GetDlgItem(IDC_FD_LIST));
  if (!lv) return;
  auto sel = lv->GetSelectedItems();
  if (sel.empty()) return;
  auto i = static_cast<size_t>(lv->GetItemData(sel.front()));
  if (i >= entries_.size()) return;
  if (entries_[i].folder) {
    Navigate(folder_ + entries_[i].name, true);
    return;
  }
  Accept();
}

FileDialogItem FileDialog::GetCurrentSelection() const {
  if (accepting_ && !results_.empty()) return {results_.front(), StatOf(results_.front()).isDir};
  if (open_) {
    if (auto* lv = dynamic_cast<ListView*>(GetDlgItem(IDC_FD_LIST))) {
      auto sel = lv->GetSelectedItems();
      if (!sel.empty()) {
        auto i = static_cast<size_t>(lv->GetItemData(sel.front()));
        if (i < entries_.size()) return {folder_ + entries_[i].name, entries_[i].folder};
      }
    }
  }
  return {folder_, true};
}

std::vector<std::u16string> FileDialog::TypedNames() const {
  if (!selectionNames_.empty() && GetFileName() == selectionText_) return selectionNames_;
  std::u16string text = Trimmed(GetFileName());
  std::vector<std::u16string> out;
  if (text.empty()) return out;
  if (text.front() != u'"') {
    out.push_back(text);
    return out;
  }
  size_t i = 0;
  while (i < text.size()) {
    size_t open = text.find(u'"', i);
    if (open == std::u16string::npos) break;
    size_t close = text.find(u'"', open + 1);
    if (close == std::u16string::npos) close = text.size();
    std::u16string n = Trimmed(text.substr(open + 1, close - open - 1));
    if (!n.empty()) out.push_back(n);
    i = close + 1;
  }
  return out;
}

std::u16string FileDialog::Resolve(const std::u16string& typed) const {
  std::u16string n = typed;
  // "~" is the home folder, as a shell reads it.
  if (n == u"~" || n.rfind(u"~/", 0) == 0) n = Utf8ToUtf16(HomeDir()) + n.substr(1);
  if (!n.empty() && n.front() == u'/') return StoredPath(Utf16ToUtf8(n));
  std::replace(n.begin(), n.end(), u'/', u'\\');
  if (n.size() >= 2 && n[1] == u':') return n;
  if (n.size() >= 2 && n[0] == u'\\' && n[1] == u'\\') return n;
  if (!n.empty() && n[0] == u'\\') return folder_.substr(0, 2) + n;
  return folder_ + n;
}

void FileDialog::Accept() {
  if (!open_ || accepting_) return;
  if (AcceptNow()) EndDialog(IDOK);
}

void FileDialog::PostAccept() { Post(AcceptRequest{}); }

void FileDialog::OnOK() {
  // Enter in "Look in" goes to the folder typed there; it accepts nothing.
  Window* look = GetDlgItem(IDC_FD_FOLDER);
  if (look && look->HasKeyboardFocus()) {
    GoToTypedFolder();
    return;
  }
  Accept();
}

bool FileDialog::GoToTypedFolder() {
  Window* look = GetDlgItem(IDC_FD_FOLDER);
  if (!look) return false;
  const std::u16string typed = Trimmed(look->GetWindowText());
  const std::u16string folder = typed.empty() ? folder_ : Resolve(typed);
  if (!StatOf(folder).isDir) {
    MessageBox(this, u"The folder " + typed + u" does not exist.", GetWindowText(), MB_OK | MB_ICONWARNING);
    // The folder shown stays, and says so again.
    look->SetWindowText(Shown(folder_));
    return false;
  }
  if (!Navigate(folder, true)) return false;
  if (Window* e = GetDlgItem(IDC_FD_NAME)) GotoDlgCtrl(e);
  return true;
}

bool FileDialog::AcceptNow() {
  if (folderPicked_) {
    // The folder picked in the list is where the name goes: it opens.
    folderPicked_ = false;
    FileDialogItem sel = GetCurrentSelection();
    if (sel.folder && sel.path != folder_ && Navigate(sel.path, true)) return false;
  }
  std::vector<std::u16string> names = TypedNames();
  std::vector<std::u16string> chosen;
  if (options_ & FOS_PICKFOLDERS) {
    std::u16string f = names.empty() ? GetCurrentSelection().path : Resolve(names.front());
    if (!StatOf(f).isDir) {
      MessageBox(this, u"The folder " + Shown(f) + u" does not exist.", GetWindowText(), MB_OK | MB_ICONWARNING);
      return false;
    }
    chosen.push_back(WithSlash(f));
  } else {
    if (names.empty()) {
      FileDialogItem sel = GetCurrentSelection();
      if (sel.folder && sel.path != folder_) Navigate(sel.path, true);
      return false;
    }
    if (names.size() == 1 && HasWildcard(names.front())) {
      // A typed wildcard filters the view; the name stays for the next try.
      viewPattern_ = names.front();
      size_t slash = viewPattern_.find_last_of(u"\\/");
      if (slash != std::u16string::npos) {
        std::u16string dir = Resolve(viewPattern_.substr(0, slash + 1));
        viewPattern_ = viewPattern_.substr(slash + 1);
        if (StatOf(dir).isDir) Navigate(dir, true);
      }
      FillList();
      // The view shown anew has no selection: the sink hears of it, as it
      // does when the list's selection changes (it may put back the name it
      // set aside before filtering).
      if (events_) events_->OnSelectionChange(*this);
      return false;
    }
    if (names.size() == 1) {
      std::u16string r = Resolve(names.front());
      if (StatOf(r).isDir) {
        // A folder typed as the name opens; a save dialog offers the name it
        // proposed there again, so that the next Enter saves into it.
        if (Navigate(r, true)) SetFileName(kind_ == Save ? std::u16string_view(proposedName_) : std::u16string_view());
        return false;
      }
    }
    for (const auto& n : names) {
      std::u16string r = Resolve(n);
      if (kind_ == Save && !defaultExt_.empty() && !HasExtension(r)) r += u"." + defaultExt_;
      chosen.push_back(r);
    }
    if (!(options_ & FOS_ALLOWMULTISELECT) && chosen.size() > 1) chosen.resize(1);
    for (const auto& r : chosen) {
      FileStat st = StatOf(r);
      if ((options_ & (FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST)) && !StatOf(FolderOf(r)).isDir) {
        MessageBox(this, u"The folder of " + Shown(r) + u" does not exist.", GetWindowText(), MB_OK | MB_ICONWARNING);
        return false;
      }
      if ((options_ & FOS_FILEMUSTEXIST) && !st.exists) {
        MessageBox(this, Shown(r) + u"\nThe file does not exist.", GetWindowText(), MB_OK | MB_ICONWARNING);
        return false;
      }
      if (kind_ == Save && st.exists && (options_ & FOS_OVERWRITEPROMPT)) {
        if (events_ && !events_->OnOverwrite(*this, r)) return false;
        if (MessageBox(this, Shown(r) + u" already exists.\nReplace it?", GetWindowText(), MB_YESNO | MB_ICONWARNING) != IDYES)
          return false;
      }
    }
  }
  results_ = chosen;
  if (events_) {
    accepting_ = true;
    bool ok = events_->OnFileOk(*this);
    accepting_ = false;
    if (!ok) {
      results_.clear();
      return false;
    }
  }
  return true;
}

bool FileDialog::OnCommand(int id, int code) {
  switch (id) {
    case IDC_FD_UP:
      if (code == BN_CLICKED) Navigate(ParentOf(folder_), true);
      return true;
    case ID_FD_NEW_FOLDER:
      if (code == BN_CLICKED) OnNewFolder();
      return true;
    case IDC_FD_PLACES:
      if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
        if (auto* pl = dynamic_cast<ListBox*>(GetDlgItem(IDC_FD_PLACES))) {
          int i = pl->GetCurSel();
          if (i >= 0 && i < static_cast<int>(places_.size())) {
            // The sink may ask which place the user went through.
            placeChosen_ = i;
            Navigate(places_[i].second, true);
            placeChosen_ = -1;
          }
        }
      }
      return true;
    case IDC_FD_TYPE:
      if (code == CBN_SELCHANGE) {
        if (auto* c = dynamic_cast<ComboBox*>(GetDlgItem(IDC_FD_TYPE))) {
          int i = c->GetCurSel();
          if (i >= 0) {
            typeIndex_ = i + 1;
            viewPattern_.clear();
            FillList();
            if (events_) events_->OnTypeChange(*this);
          }
        }
      }
      return true;
    case IDC_FD_NAME:
      if (code == EN_CHANGE && !filling_) folderPicked_ = false;
      return Dialog::OnCommand(id, code);
    case IDC_FD_LIST:
      if (code == LVN_ITEMCHANGED || code == NM_CLICK) OnListSelection();
      else if (code == NM_DBLCLK) OnListDoubleClick();
      return true;
    default:
      return Dialog::OnCommand(id, code);
  }
}

std::vector<std::string> RunFileDialog(Window* parent, const FileDialogRequest& r) {
  FileDialog d(r.save ? FileDialog::Save : FileDialog::Open, parent);
  if (!r.title.empty()) d.SetTitle(r.title);
  std::vector<std::pair<std::u16string, std::u16string>> types;
  for (const auto& f : r.filters) {
    size_t open = f.find(u'('), close = f.rfind(u')');
    if (open != std::u16string::npos && close != std::u16string::npos && close > open)
      types.emplace_back(f, f.substr(open + 1, close - open - 1));
    else
      types.emplace_back(f, f);
  }
  d.SetFileTypes(types);
  if (!types.empty()) {
    std::u16string p = types.front().second;
    size_t dot = p.find(u'.');
    if (r.save && dot != std::u16string::npos && p.find_first_of(u"*?", dot) == std::u16string::npos)
      d.SetDefaultExtension(p.substr(dot + 1, p.find(u';') == std::u16string::npos ? std::u16string::npos
                                                                                    : p.find(u';') - dot - 1));
  }
  if (!r.initialPath.empty()) {
    FileStat st;
    Stat(r.initialPath, st);
    std::u16string stored = StoredPath(r.initialPath);
    if (st.isDir) {
      d.SetFolder(stored);
    } else {
      d.SetFolder(FolderOf(stored));
      d.SetFileName(stored.substr(FolderOf(stored).size()));
    }
  }
  if (!r.note.empty()) d.SetNote(r.note);
  uint32_t options = r.save ? (r.overwritePrompt ? FOS_OVERWRITEPROMPT : 0u) | FOS_PATHMUSTEXIST
                            : FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST;
  if (r.multiple && !r.save) options |= FOS_ALLOWMULTISELECT;
  d.SetOptions(options);
  std::vector<std::string> out;
  if (!d.Show()) return out;
  for (const auto& p : d.GetResults()) out.push_back(NativePath(p));
  return out;
}

}  // namespace plat
