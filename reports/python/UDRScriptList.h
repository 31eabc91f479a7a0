// The script list of a user-defined report type as the user manages it:
// reading script files (*.PY, *.PYW; at most 1 MiB; ANSI, UTF-8 with or
// without a byte-order mark, or UTF-16 little-endian), the list editor
// inside the options editor and the one-slot dialog (Add, Replace, Edit,
// Remove, and files dropped on the list), and the combo box with which a
// slot chooses its script.
//
// A script the user adds, replaces or edits here is approved for the file
// whose report options hold it by that act: it runs without the question
// about scripts that came inside a file. The same text arriving in another
// file is still asked about (ScriptApproval.h).
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"
#include "forms/QdComboField.h"
#include "forms/SubEditor.h"
#include "reports/python/UserDefReportType.h"

class CQdButtonField;
class CQdListBoxField;
class CQdEditorBase;

enum : int {
  IDC_UDR_TITLE = 2550,        // + slot
  IDC_UDR_COMBO = 2565,        // + slot
  IDC_UDR_PRESSURES = 2570,    // + slot
  IDC_UDR_ALL_DATA = 2580,     // + slot
  IDC_UDR_ADD = 2591,
  IDC_UDR_NAME = 2592,
  IDC_UDR_REPLACE = 2593,
  IDC_UDR_REMOVE = 2594,
  IDC_UDR_TEXT = 2595,
  IDC_UDR_EDIT = 2596,
  IDC_UDR_LIST = 2597,
};

enum : unsigned {
  IDS_UDR_SCRIPT_FILES = 1380,
  IDS_UDR_SELECT = 2432,
  IDS_UDR_NO_SCRIPT = 2841,
  IDS_UDR_READ_FAILED = 3050,
  IDS_UDR_ENCODING = 3052,
  IDS_UDR_TOO_LARGE = 3053,
  IDS_UDR_ADD_TITLE = 3055,
  IDS_UDR_REPLACE_TITLE = 3056,
};

// Results of LoadScriptFiles and ChooseScriptFiles.
enum EScriptFileCode : int {
  kScriptFileOk = 0,
  kScriptFileUnreadable = 1,
  kScriptFileEncoding = 3,
  kScriptFileTooLarge = 4,
  kScriptFileCancelled = 5,
};

struct SScriptFile {
  CStr text;
  CStr name;  // the file's stem
};

inline constexpr int64_t kMaxScriptFileBytes = 1048576;
inline constexpr size_t kMaxScriptFilesPerLoad = 5;

// Reads script files in order until five have loaded. The result is 0 when
// none failed, else the code of the last failing file; the files that
// loaded stay in the list.
int LoadScriptFiles(const std::vector<CFileSpec>& paths, std::vector<SScriptFile>& out);
// One file's text by the same rules (the unified-method script).
int LoadScriptFile(const CFileSpec& path, SScriptFile& out);
// The file dialog in the user script folder, then LoadScriptFiles; 5 when
// cancelled.
int ChooseScriptFiles(std::vector<SScriptFile>& out, const CStr& title, int maximumFiles, plat::Window* parent);
// The message of a load code; 0 for codes that show none.
unsigned ScriptFileMessageId(int code);

class CUDRScriptsChangeNotify {
 public:
  virtual ~CUDRScriptsChangeNotify() = default;
  virtual int OnScriptsChanged(int32_t scriptId) = 0;
};

// The combo box of one slot: item 0 "no script" (data 0), then every entry
// of the list with its id as item data.
class CUDRScriptsCombo : public CQdComboBoxField {
 public:
  CUDRScriptsCombo(int controlId, std::shared_ptr<CUDRScripts> scripts, std::shared_ptr<SUDRConfigBase> config);
  void Fill();
  // Takes the selection into the slot; true when its script id changed.
  bool OnSelChange();
  const std::shared_ptr<SUDRConfigBase>& GetConfig() const { return config_; }

 private:
  std::shared_ptr<CUDRScripts> scripts_;
  std::shared_ptr<SUDRConfigBase> config_;
};

class CUDRScriptListEdit {
 public:
  // source: the file whose report options hold the list; scripts the user
  // puts in here are approved for it.
  CUDRScriptListEdit(CQdEditorBase* owner, std::shared_ptr<CUDRScripts> scripts,
                     std::array<std::shared_ptr<SUDRConfigBase>, 5> configs, CUDRScriptsChangeNotify* listener,
                     const CFileSpec& source);
  // Creates the list box and the four buttons on the owner (or the group).
  void CreateFields(CQdFieldContainerBase& group);

  void FillList();
  int OnAdd();
  int OnReplace();
  int OnRemove();
  int OnEdit();
  int OnFilesDropped(const std::vector<CFileSpec>& files);
  // Chooses files and adds them (replacing one entry when asked); the new ids.
  std::vector<int32_t> AddFromFiles(const CStr& title, int32_t replaceId, bool replace);

  CQdListBoxField* GetListField() const { return list_; }
  const std::shared_ptr<CUDRScripts>& GetScripts() const { return scripts_; }
  const CFileSpec& GetSource() const { return source_; }

 private:
  int AfterChange(int32_t id);
  int32_t SelectedId();
  void SelectId(int32_t id);
  void Approve(const CStr& text);
  plat::Window* OwnerWindow() const;

  CQdEditorBase* owner_;
  CQdListBoxField* list_ = nullptr;
  CQdButtonField* add_ = nullptr;
  CQdButtonField* replace_ = nullptr;
  CQdButtonField* edit_ = nullptr;
  CQdButtonField* remove_ = nullptr;
  std::shared_ptr<CUDRScripts> scripts_;
  std::array<std::shared_ptr<SUDRConfigBase>, 5> configs_;
  CUDRScriptsChangeNotify* listener_;
  CFileSpec source_;
};

class CUDRScriptsSubEditor : public CSubEditor {
 public:
  CUDRScriptsSubEditor(CQdEditorBase* owner, std::shared_ptr<CUDRScripts> scripts,
                       std::array<std::shared_ptr<SUDRConfigBase>, 5> configs, CUDRScriptsChangeNotify* listener,
                       const CFileSpec& source);
  // Refills the list (once the owner's fields are bound).
  void UpdateFields() { edit_.FillList(); }
  CUDRScriptListEdit& GetListEdit() { return edit_; }

 private:
  CUDRScriptListEdit edit_;
};
