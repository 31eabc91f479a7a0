// CFileSelector: the one way in which any part of the program asks the user
// for files or a folder. The caller fills an SFileSelectParams (usually from
// the table of selection kinds), creates the selector with an initial path,
// the directory information of the folder kind concerned and the statuses
// it allows, narrows the file types, runs it (DoModal) and reads the chosen
// paths. Most kinds drive the program's file dialog (plat::FileDialog with
// the program's places, columns, item filter and checks); kind 11 shows the
// program's own list of the folder's documents, built from the attribute
// cache, with a status filter and sorting by any column.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/FileSpec.h"
#include "documents/FAttrGroup.h"
#include "documents/FileSelectorInfo.h"
#include "documents/ui/FileFilterList.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelectorList.h"
#include "forms/QdFormDialog.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/ListView.h"

struct zEvent;
class CFileSelector;
int RunShellDialog(CFileSelector& selector, const CStr& title);
class CQdTextEditField;
class CQdDirSelectEditField;
class CDialogEventHandler;
class CQdFileFilter;

// Control ids of the own dialog.
enum : int {
  IDC_FSEL_NAME = 1430,
  IDC_FSEL_STATUS = 1433,
  IDC_FSEL_LIST = 1435,
  IDC_FSEL_FOLDER = 1437,
  IDC_FSEL_OPTION = 1449,
  IDC_FSEL_OPTION_LABEL = 1455,
  IDC_FSEL_TEXT = 1456,
  IDC_FSEL_TEXT_LABEL = 1458,
  IDC_FSEL_OPTION_LABEL2 = 1152,
};

class CFileSelector : public CQdFormDialog {
 public:
  // The parameters must outlive the selector (they are not copied).
  CFileSelector(SFileSelectParams& params, const CStr& initialPath, CFileSelectorInfo* info, uint32_t allowedStatus,
                const CStr& extraText = CStr(), plat::Window* parent = nullptr);
  ~CFileSelector() override;

  // File types offered: the first call replaces the initial filter.
  void SetFileType(int32_t fileKind);
  void SetFileTypeFilter(const std::vector<int32_t>& fileKinds, const CStr& combinedName);
  void AddCombinedFilter(const CStr& name);
  void AddAllFilesFilter();
  // Files of another application accepted by name; file kinds hidden.
  void AddPattern(const CStr& appName);
  void AddKindsOfCategory(int32_t categoryKey);
  void AddKinds(const std::vector<SFileKind>& kinds);
  void AddKinds1() { AddKindsOfCategory(1); }
  void AddKinds2() { AddKindsOfCategory(2); }
  void AddKinds4() { AddKindsOfCategory(4); }
  void AddKinds5() { AddKindsOfCategory(5); }
  void AddKinds6() { AddKindsOfCategory(6); }
  void AddKinds7() { AddKindsOfCategory(7); }
  void SelectAllOnOpen();
  // The dialog starts with an empty name field (its filter shows the kinds
  // of files): for a dialog that opens what is there.
  void ProposeNoName() {
    fileName_.Empty();
    initialName_.Empty();
  }
  void SkipStatusCheck() { skipStatusCheck_ = true; }

  // Shell kinds: 1 accepted, else 0. Own dialog: IDOK or IDCANCEL.
  int DoModal();
  // Runs the selector: the chosen files in selection order, none when cancelled.
  std::vector<CFileSpec> ChooseFiles();
  CStr GetSelectedPath() const;
  std::vector<CFileSpec> GetSelectedFiles() const;
  bool IsCancelled() const { return cancelled_ != 0; }

  // Own dialog.
  bool InitFields() override;
  bool CanAccept() override;
  bool CanCancel() override;
  virtual int OnStatusFilterChanged(zEvent* e);
  virtual int OnDirectoryChanged(zEvent* e);
  virtual int OnListSelectionChanged(zEvent* e);
  virtual int OnListDoubleClick(zEvent* e);
  virtual int OnFileNameChanged(zEvent* e);
  virtual void FillList();
  virtual void AddListItem(SFileSelectorEntry& entry, int index);
  virtual void UpdateAcceptButton();
  void RefreshFileList();
  int ChangeDirectory(const CFileSpec& path);
  void AddSelectedItem(int listIndex);
  // The full path of a listed entry (its folder and file name, as accepting
  // takes it), and of the entry of a row of the own list (empty for a row
  // that is not there).
  CStr GetEntryPath(const SFileSelectorEntry& entry) const;
  CStr GetRowPath(int listIndex);
  // Picks the directory information of the filter whose extension the path has.
  void SelectDirectoryInfoForFilter(const CFileSpec& path);

  // State read by the file dialog's handlers and by tests.
  const SFileSelectParams& GetParams() const { return params_; }
  CFileFilterList& GetFilters() { return filters_; }
  const CStr& GetCurrentFolder() const { return folder_; }
  const CStr& GetFileName() const { return fileName_; }
  // The identification text field's text (control 1456) as accepted.
  const CStr& GetIdentificationText() const { return extraText_; }
  const CStr& GetCurrentFilter() const { return currentFilter_; }
  const CStr& GetFilterPattern() const { return filterPattern_; }
  const CFileSpec& GetInitialPath() const { return initial_; }
  CFileSelectorInfo* GetDirectoryInfo() const { return info_; }
  uint32_t GetAllowedStatus() const { return allowedStatus_; }
  int32_t GetStatusFilterValue() const { return statusValue_; }
  const std::vector<SFileKind>& GetInclusions() const { return include_; }
  const std::vector<SFileKind>& GetExclusions() const { return exclude_; }
  const std::vector<SFileSelectorEntry>& GetEntries() const { return entries_; }
  plat::ListView& GetList() { return list_; }
  plat::Window* GetParentWindow() const { return parentWnd_; }
  bool IsInLibrary() const { return inLibrary_; }
  void SetInLibrary(bool on) { inLibrary_ = on; }
  void SetCurrentFilter(const CStr& f) { currentFilter_ = f; }
  // Whether a file's application name belongs to this program or was let in.
  bool IsAcceptedAppName(const CStr& appName) const;

  // The report-destination step of the report-output kinds, which the report
  // layer installs: it completes the selector's report destination for the
  // path it is handed (several: more than one file was chosen) and answers
  // false when the user cancelled it.
  class CDestinationStep {
   public:
    virtual ~CDestinationStep() = default;
    virtual bool Run(CFileSelector& selector, const CFileSpec& path, bool severalFiles) = 0;
  };
  using DestinationStepFactory = std::function<std::unique_ptr<CDestinationStep>(const SFileSelectParams&)>;
  static void SetDestinationStepFactory(DestinationStepFactory factory);
  CDestinationStep* GetDestinationStep() const { return destinationStep_.get(); }

 protected:
  bool OnCommand(int id, int code) override;

 private:
  friend class CDialogEventHandler;
  friend class CQdFileFilter;
  friend int RunShellDialog(CFileSelector& selector, const CStr& title);
  int SortKey() const;
  void ApplySort(int column);
  CFileSpec TypedPath() const;
  bool HasStatusFilter() const { return params_.statusFilter != 0; }

  SFileSelectParams& params_;
  std::unique_ptr<CDestinationStep> destinationStep_;
  CFileSelectorInfo* info_;
  uint32_t allowedStatus_;
  CStr folder_, fileName_, extraText_, filterPattern_, currentFilter_;
  CStr initialName_, initialExtra_, initialFilter_;
  CFileSpec initial_;
  plat::Window* parentWnd_;
  CFileFilterList filters_;
  std::vector<SFileKind> include_, exclude_;
  std::vector<SFileSelectorEntry> entries_;
  std::vector<CStr> selected_;
  int32_t statusValue_ = 0;
  int32_t optionValue_ = -1;
  CStr dirText_;
  bool takeAll_ = false;
  bool skipStatusCheck_ = false;
  bool inLibrary_ = false;
  bool initialFilter_flag_ = true;
  int sortColumn_ = 0;
  bool sortAscending_ = true;
  CQdTextEditField* nameField_ = nullptr;
  CQdTextEditField* textField_ = nullptr;
  CQdDirSelectEditField* dirField_ = nullptr;
  plat::ComboBox status_;
  plat::ListView list_;
  std::vector<SFileColumn> columns_;
};

// The file dialog run for the shell kinds: 1 accepted, 2 cancelled or not
// possible. Fills the selector's chosen paths.
int RunShellDialog(CFileSelector& selector, const CStr& title);

// The first file of the file type's folder whose cached attribute has the value.
CFileSpec FindFileByAttribute(int32_t fileType, uint16_t attribute, const CStr& value);
// A picture file for export: the chosen path, or an empty one.
CFileSpec SelectEmfExportPath();

// Installs the file selector where lower layers ask for it (the browse
// button of directory fields). The start-up calls it once.
void InstallFileSelector();
