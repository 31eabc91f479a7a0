// plat::FileDialog: the program's own file dialog (a dialog of ours over the
// file system, not the platform's): the current folder, the list of its
// files with the program's columns, and filters made of the
// file types as (description, pattern) pairs with a 1-based type index,
// option bits (FOS_*), a default extension, an event sink told of folder,
// type and selection changes and asked on accept and overwrite, and a typed
// wildcard that filters the view instead of being accepted.
//
// Paths are in the stored (Windows) form of the program ("Z:\\..."); the
// dialog maps them to native paths only to list and test the file system.
// RunFileDialog below is the plain request form for callers that only need
// native paths. Save and folder dialogs have a "New Folder" button; any
// dialog may carry a note that explains what is asked for.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/Dialog.h"

namespace plat {

enum : uint32_t {
  FOS_OVERWRITEPROMPT = 0x2,
  FOS_PICKFOLDERS = 0x20,
  FOS_FORCEFILESYSTEM = 0x40,
  FOS_ALLOWMULTISELECT = 0x200,
  FOS_PATHMUSTEXIST = 0x800,
  FOS_FILEMUSTEXIST = 0x1000,
  FOS_NOTESTFILECREATE = 0x10000,
  FOS_HIDEPINNEDPLACES = 0x2000000,
};

// Control ids of the dialog (those of the classic file dialog where it has one).
enum : int {
  IDC_FD_TYPE_LABEL = 1089,
  IDC_FD_NAME_LABEL = 1090,
  IDC_FD_LIST = 1120,
  IDC_FD_TYPE = 1136,
  IDC_FD_FOLDER = 1137,
  IDC_FD_NAME = 1152,
  IDC_FD_PLACES = 1160,
  IDC_FD_UP = 1161,
  IDC_FD_FOLDER_LABEL = 1162,
  IDC_FD_NEW_FOLDER_NAME = 1165,  // the name asked for by the new-folder button
};
// Made at run time, not by the template: the "New Folder" button (save and
// folder dialogs) and the note (when one is set).
enum : int { ID_FD_NEW_FOLDER = 1163, ID_FD_NOTE = 1164 };

struct FileDialogItem {
  std::u16string path;  // stored form
  bool folder = false;
};

class FileDialog;

// The event sink: answers true to allow, false to refuse.
class FileDialogEvents {
 public:
  virtual ~FileDialogEvents() = default;
  virtual bool OnFileOk(FileDialog& dialog) { return true; }
  virtual bool OnFolderChanging(FileDialog& dialog, const std::u16string& folder) { return true; }
  virtual void OnFolderChange(FileDialog& dialog) {}
  virtual void OnSelectionChange(FileDialog& dialog) {}
  virtual void OnTypeChange(FileDialog& dialog) {}
  // Save dialog, existing file: false refuses (the sink tells the user why);
  // true lets the dialog ask its own question.
  virtual bool OnOverwrite(FileDialog& dialog, const std::u16string& path) { return true; }
};

// A column of the file list: a key (a property name such as
// "System.DateModified") and its title.
struct FileDialogColumn {
  std::u16string key;
  std::u16string title;
  int width = 100;  // pixels
};

class FileDialog : public Dialog {
 public:
  enum Kind { Open, Save };
  explicit FileDialog(Kind kind, Window* parent = nullptr);
  ~FileDialog() override;

  Kind GetKind() const { return kind_; }
  void SetTitle(std::u16string_view title) { title_ = title; }
  void SetOkButtonLabel(std::u16string_view label) { okLabel_ = label; }
  // A few lines above the folder that tell the user what is asked for and
  // why; the dialog grows to hold them.
  void SetNote(std::u16string_view note) { note_ = note; }
  // Without the dot; added to a typed name without extension in save dialogs.
  void SetDefaultExtension(std::u16string_view ext) { defaultExt_ = ext; }
  void SetFileTypes(std::vector<std::pair<std::u16string, std::u16string>> types);
  const std::vector<std::pair<std::u16string, std::u16string>>& GetFileTypes() const { return types_; }
  void SetFileTypeIndex(int index);  // 1-based
  int GetFileTypeIndex() const { return typeIndex_; }
  void SetOptions(uint32_t options) { options_ = options; }
  uint32_t GetOptions() const { return options_; }
  // The folder shown; before Show it is where the dialog opens.
  void SetFolder(std::u16string_view folder);
  std::u16string GetFolder() const { return folder_; }
  void SetFileName(std::u16string_view name);
  std::u16string GetFileName() const;
  void AddPlace(std::u16string_view name, std::u16string_view folder);
  const std::vector<std::pair<std::u16string, std::u16string>>& GetPlaces() const { return places_; }
  // During a folder change made by choosing a place: its index; else -1.
  int GetChosenPlace() const { return placeChosen_; }
  // Decides for every listed file and folder whether it is shown.
  void SetItemFilter(std::function<bool(const FileDialogItem&)> include) { filter_ = std::move(include); }
  void SetEvents(FileDialogEvents* events) { events_ = events; }

  // Columns: all the dialog may show, the text of a cell, the ones shown.
  // Keys the dialog knows itself: "System.ItemNameDisplay",
  // "System.DateModified", "System.Size"; others ask the provider.
  void SetAvailableColumns(std::vector<FileDialogColumn> columns) { available_ = std::move(columns); }
  void SetColumnProvider(std::function<std::u16string(const std::u16string& path, const std::u16string& key)> p) {
    provider_ = std::move(p);
  }
  void SetVisibleColumns(std::vector<std::u16string> keys);
  std::vector<std::u16string> GetVisibleColumns() const { return visible_; }

  // Runs the dialog modally; true when accepted.
  bool Show();
  std::vector<std::u16string> GetResults() const { return results_; }
  std::u16string GetResult() const { return results_.empty() ? std::u16string() : results_.front(); }
  // During OnFileOk: the item being accepted; otherwise the selected item.
  FileDialogItem GetCurrentSelection() const;
  // Accepts as the OK button does (a wildcard in the name filters the view).
  void Accept();
  void PostAccept();
  // Lists the folder again.
  void Refresh();
  // Goes to the folder typed into "Look in" (Enter there does the same);
  // a folder that does not exist is said so and the shown one stays.
  bool GoToTypedFolder();
  // Creates the folder `name` in the folder shown and opens it, as the
  // "New Folder" button does after asking for the name. False, after telling
  // the user why, when the name is not a folder name or the folder cannot be
  // made (or exists).
  bool CreateNewFolder(std::u16string_view name);
  // The wildcard the view is filtered by (empty: the file type's pattern).
  const std::u16string& GetViewPattern() const { return viewPattern_; }
  // The names listed now, in order (folders first).
  std::vector<std::u16string> GetListedNames() const;
  // Selects every file listed, as Ctrl+A in the list does (one file only
  // unless several may be chosen); answers how many are selected.
  int SelectAllFiles();

  // Wildcard match of a name against a pattern ('*', '?'), ignoring case.
  static bool MatchName(std::u16string_view name, std::u16string_view pattern);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id, int code) override;
  void OnDestroy() override;

 private:
  struct Entry {
    std::u16string name;
    bool folder = false;
    int64_t mtime = 0;
    int64_t size = 0;
  };
  bool Navigate(const std::u16string& folder, bool notify);
  // Lists the folder (entries_) and shows it; ShowList alone shows the
  // entries listed last, as a change of columns needs.
  void FillList();
  void ListFolder();
  void ShowList();
  void FillColumns();
  void OnListSelection();
  void OnListDoubleClick();
  std::vector<std::u16string> PatternsNow() const;
  std::vector<std::u16string> TypedNames() const;
  std::u16string Resolve(const std::u16string& name) const;
  bool AcceptNow();
  void PlaceNote();
  void AddNewFolderButton();
  void OnNewFolder();
  std::u16string CellText(const Entry& e, const std::u16string& key) const;

  Kind kind_;
  std::u16string title_, okLabel_, defaultExt_, note_;
  std::vector<std::pair<std::u16string, std::u16string>> types_;
  int typeIndex_ = 1;
  uint32_t options_ = 0;
  std::u16string folder_, fileName_;
  std::u16string proposedName_;  // the name set before the dialog opened
  // The names of a selection of several list entries, and the name field's
  // text they were shown as: while the field still reads so, the names are
  // taken from the selection, however long the list (the field's text may
  // have been cut at its length limit).
  std::vector<std::u16string> selectionNames_;
  std::u16string selectionText_;
  std::vector<std::pair<std::u16string, std::u16string>> places_;
  std::function<bool(const FileDialogItem&)> filter_;
  FileDialogEvents* events_ = nullptr;
  std::vector<FileDialogColumn> available_;
  std::vector<std::u16string> visible_;
  std::function<std::u16string(const std::u16string&, const std::u16string&)> provider_;
  std::vector<Entry> entries_;
  std::vector<std::u16string> results_;
  std::u16string viewPattern_;
  bool accepting_ = false;
  bool filling_ = false;
  bool open_ = false;
  int placeChosen_ = -1;
  // Save dialogs: a folder picked in the list (and no name typed since) is
  // opened by OK, as the name it stands for would be.
  bool folderPicked_ = false;
  std::unique_ptr<Window> noteText_, newFolderButton_;
};

// The plain request form: open (one or more existing files) or save (one
// name, which may not exist yet) with filters given as "Samples (*.SMP)" or
// plain patterns "*.SMP". The answer is the native paths chosen, in
// selection order; empty when cancelled.
struct FileDialogRequest {
  bool save = false;
  bool multiple = false;
  std::u16string title;
  std::string initialPath;              // native; a folder or a file in it
  std::vector<std::u16string> filters;
  std::u16string note;                  // shown above the folder when not empty
  bool overwritePrompt = true;          // save: ask before an existing file is chosen
};

std::vector<std::string> RunFileDialog(Window* parent, const FileDialogRequest& request);

}  // namespace plat
