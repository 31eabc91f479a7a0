// NRestImport::CUpdateDlg: the modeless dialog of the result import. The
// user keeps the destination folder and the instrument addresses (the
// settings sub-editor), starts a run, follows it in the status lines, can
// stop it, and afterwards reads its warnings. The dialog writes each result
// the worker hands it as a sample file. It never waits on the worker: Stop
// raises the stop flag and greys itself until the run's end arrives, which
// it does within the time limits of the requests.
#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/FileSpec.h"
#include "forms/QdFormDialog.h"
#include "forms/SubEditor.h"
#include "pycnometry/netimport/ResultSample.h"
#include "pycnometry/netimport/StatusData.h"
#include "pycnometry/netimport/UpdateManager.h"

class CQdButtonField;
class CQdListBoxField;
class CQdTextEditField;

namespace NRestImport {

enum : int {
  IDD_RESULT_IMPORT = 23040,
  IDD_RESULT_IMPORT_WARNINGS = 23041,
  IDC_IMPORT_STATUS = 100,
  IDC_IMPORT_FILE = 101,
  IDC_IMPORT_STOP = 102,
  IDC_IMPORT_FOLDER = 103,
  IDC_IMPORT_ADDRESS = 104,
  IDC_IMPORT_ADD = 105,
  IDC_IMPORT_LIST = 106,
  IDC_IMPORT_REMOVE = 107,
  IDC_IMPORT_START = 108,
};
enum : unsigned {
  IDS_IMPORT_REQUEST_FAILED = 24140,
  IDS_IMPORT_FINISHED = 24141,
  IDS_IMPORT_STOPPED = 24142,
  IDS_IMPORT_RESULT_REFUSED = 24143,
  IDS_IMPORT_SETTINGS_NOT_SAVED = 24144,
  IDS_IMPORT_NOT_STARTED = 24145,
  IDS_IMPORT_MENU_TEXT = 24146,
  IDS_IMPORT_RESULT_SAME_NAME = 24147,
  IDS_IMPORT_NOTHING_NEW = 24149,
};

class CUpdateDlg;
class CWarningsDlg;

class CStatusDataSubeditor : public CSubEditor {
 public:
  CStatusDataSubeditor(CUpdateDlg* dialog, CStatusData& data);
  // The list shown afresh from the settings, the selection kept where it
  // can be, and the buttons enabled to match.
  void RefreshList();
  void AddAddress();
  void RemoveAddress();
  void OnListSelChanged();

 private:
  CUpdateDlg* dialog_;
  CStatusData& data_;
  CStr typed_;
  CQdListBoxField* list_ = nullptr;
  CQdTextEditField* address_ = nullptr;
};

class CUpdateDlg : public CMessageFormDlg {
 public:
  static constexpr size_t kMaxKeptWarnings = 200;

  CUpdateDlg(plat::Window* mainWindow, const CFileSpec& settingsFile, std::vector<SModelDownloadData> models);
  ~CUpdateDlg() override;

  void StartImport();
  void StopImport();
  bool IsRunning() const { return running_; }
  const CStatusData& GetSettings() const { return settings_; }
  int GetWarningCount() const { return warningCount_; }
  // The warnings dialog of the last run, while it is open.
  CWarningsDlg* GetWarningsDialog() const;
  // Start is offered while there are addresses and no field holds an error.
  void UpdateStartButton();
  void EnableControl(int id, bool enable);

  // The worker's messages (UI thread).
  void OnInstrumentMessage(int kind, const CStr& text);
  void OnCreateSample(const SResultPayload& payload);
  void OnImportDone(bool stopped);

 protected:
  bool OnInitDialog() override;
  bool InitFields() override;
  bool CanAccept() override;
  bool CanCancel() override;
  void OnDestroying() override;
  void OnFieldError(CQdField* field) override;
  void OnFieldErrorCleared(CQdField* field) override;

 private:
  class CReceiver;
  void SaveStatusData();
  void AddWarning(const CStr& text);

  plat::Window* mainWindow_;
  CFileSpec settingsFile_;
  std::vector<SModelDownloadData> models_;
  bool running_ = false;
  StopFlag stop_;
  std::shared_ptr<CReceiver> receiver_;
  int warningCount_ = 0;
  CStatusData settings_;
  std::vector<CStr> kept_;
  // The sample files written by the run in progress.
  std::set<std::u16string> writtenThisRun_;
  bool saveFailureShown_ = false;
  std::unique_ptr<CModelessOwner> warningsOwner_;
  CStatusDataSubeditor* subeditor_ = nullptr;
  CQdButtonField* start_ = nullptr;
  CQdButtonField* stopButton_ = nullptr;
};

}  // namespace NRestImport
