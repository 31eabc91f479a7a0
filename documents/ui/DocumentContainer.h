// CDocumentContainer: the window in which one open record (a whole sample,
// method or option file) is shown and edited. It holds the pages the record
// puts into it (under tabs when there are several), a bar with the Save,
// Close and Report buttons and, for samples, the view chooser (overview,
// edit view, the record's extra views). It answers the document hub for its
// record and runs the save and close dialogues: unsaved changes, files made
// by another application, folder and write access, the log-on mode's
// rights, the recording of changed values in the sample log, and the
// update of the file's application-name attributes.
//
// The pages come from the family through a page provider; saving under a
// new name is the main frame's save-as, installed as a handler.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/FileSpec.h"
#include "documents/HrxHub.h"
#include "documents/RecordDescription.h"
#include "forms/Container.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ListControls.h"

class CCoordSubset;
namespace plat {
class MainFrame;
}

// The event-log entry of a document written to its file (%s the path).
enum : unsigned { IDS_LOG_FILE_SAVED = 27411 };

enum : int {
  IDC_CONTAINER_VIEW = 1474,
  ID_CONTAINER_SAVE = 1422,
  ID_CONTAINER_CLOSE = 2,
  ID_CONTAINER_REPORT = 1428,
};

class CDocumentContainer : public CContainer, public CBaseHrx {
 public:
  // Views: operation 23 the overview (view 0), 21 the edit view (view 1),
  // 26 extra view n (with its index). True when the pages were added.
  using PageProvider = std::function<bool(CDocumentContainer& container, CCoordSubset& record, int operation, int extra)>;
  static void SetPageProvider(PageProvider provider);
  // The provider installed now (a family's provider hands other records on to it).
  static const PageProvider& GetPageProvider();
  // The main frame's save-as for the container (flag 1 for a new file);
  // true when it saved.
  using SaveAsHandler = std::function<bool(CDocumentContainer& container, int flag)>;
  static void SetSaveAsHandler(SaveAsHandler handler);
  // The report of the record (Report button); the report layer installs it.
  static void SetReportRunner(std::function<void(CDocumentContainer& container)> runner);
  // The question about saving a file another application made: true to save
  // under a new name. The default shows the form dialog 1258.
  static void SetForeignFileQuestion(std::function<bool(CDocumentContainer& container, const CStr& appName)> q);

  CDocumentContainer(CCoordSubset* record, bool ownsRecord);
  ~CDocumentContainer() override;

  bool Create(const plat::Rect& rect, plat::MainFrame* main = nullptr);
  // A child container for a page of this one (owner): showing the record,
  // or with none a part of this container's record. Index, or -1.
  int AddChild(CQdEditor* owner, CCoordSubset* record);
  enum : int { kModeNormal = 0, kModeRestricted = 1, kModeChild = 2 };
  // 0 top container, 1 child with a record of its own, 2 child with a part of the parent's.
  int GetOpenKind() const { return openKind_; }
  CCoordSubset* GetRecord() const { return record_; }
  int GetMode() const { return mode_; }
  int GetView() const { return view_; }
  bool SelectView(int view);
  bool ShowView(bool relayout);
  // Sizes the window to what the view asks: the size provider's preferred
  // size, or 80 % of the child area for an extra view; else as it is.
  void FitWindow();
  // The chooser's entries in order: (text, view).
  std::vector<std::pair<CStr, int>> GetViewEntries();
  // Fills the chooser again, for a page that renamed what an entry names
  // (an experiment's editor after the experiment got a new name).
  void RefreshChooser();
  bool HasReports();
  // The Report button: reports to run, or a preview the account may make.
  bool MayReport();

  void SetTitle(const CStr& title) override;
  CStr GetPathTitle();
  // The title again when it changed (after an edit of the sample's id).
  void RefreshTitle();
  void SetNewFile(bool on) override;
  bool IsNewFile() const override { return newFile_; }
  bool IsModified() const override;
  void SetModified(bool modified) override;
  // A page's change (here or in a child window) enables Save at once.
  void UpdateButtons(CQdEditor* page) override;
  void OnSaveStateChanged() override { UpdateSaveButton(); }
  void RequestCloseAfterSave() { closeAfterSave_ = true; }
  void SetOwnsRecord(bool owns) { ownsRecord_ = owns; }
  void SetOwnsDocument(bool owns) override { ownsRecord_ = owns; }
  bool HasForeignAppName() const override;
  void OnSaved() override;
  // The container deletes itself once its window is gone.
  void SetDeleteOnDestroy(bool on) { deleteOnDestroy_ = on; }

  // flag 1: the Save button or command; 0: save-all and the close question.
  bool Save(int flag) override;
  bool SaveAndCheck(bool close = false) override;
  bool CanClose() override;
  bool Close(bool now);
  // The page that opened this child window is destroyed: question 1710
  // (yes/no) keeps or drops the changes before the window closes.
  void CloseAsOwnerGoes() override;

  plat::Button& GetSaveButton() { return save_; }
  plat::Button& GetCloseButton() { return close_; }
  plat::Button* GetReportButton() { return report_.Exists() ? &report_ : nullptr; }
  plat::ComboBox* GetViewChooser() { return chooser_.Exists() ? &chooser_ : nullptr; }
  // The record as it was when opened or last saved with changes; null when
  // its changes are not recorded in the sample log.
  const CRecordDescription* GetSnapshot() const { return snapshot_.get(); }

  EHrxResponse OnHubRegister(const CHrxKey& key, EHrxState state) override;
  EHrxResponse OnSetStatusRequest(const CHrxKey& key, SampleStatus status) override;
  void OnEditDisableNotify(const CHrxKey& key, SampleStatus status) override;
  // The window's icon: the family of the application that wrote the file.
  unsigned FrameIconId() const;

 protected:
  bool CreateContents() override;
  bool OnCommand(int id, int code) override;
  void OnSizeHook(int type, int cx, int cy) override;
  void OnDestroying() override;
  void OnPageActivated(CQdEditor* page) override;

 private:
  // The file the window holds for the hub: its record's, or for a child
  // showing a part of its parent's record the parent's; empty with none.
  CFileSpec HeldFile() const;
  bool IsOwnKey(const CHrxKey& key) const;
  // The Report button and the chooser after a change of the sample status.
  void FollowStatus(SampleStatus status);
  void CreateBars();
  void CreateReportButton();
  void LayoutBar();
  void DropEdits();
  bool SaveChild();
  // Says why a command is refused while a field (of WHERE, else of this
  // window) holds an error, naming the field.
  void RefuseForFieldInError(unsigned textId, const CContainer* where = nullptr);
  // Marks the parent's active page (or the parent) modified.
  void HandChangesToParent();
  bool IsForeignFile(CStr& appName) const;
  bool RunSaveAs(int flag, bool reopen = false);
  // The window and its pages hold the record's file after a save under a
  // new name that kept the window.
  void HoldSavedFile();
  void UpdateSaveButton();

  CCoordSubset* record_;
  bool ownsRecord_;
  int mode_ = kModeNormal;
  int openKind_ = 0;
  plat::MainFrame* main_ = nullptr;
  int view_ = -1;
  int previousView_ = -1;
  bool newFile_ = false;
  bool closeAfterSave_ = false;
  bool ownModified_ = false;
  CHrxKey key_;
  plat::Button save_, close_, report_;
  plat::ComboBox chooser_;
  int barHeight_ = 30;
  bool deleteOnDestroy_ = false;
  std::unique_ptr<CRecordDescription> snapshot_;
};

// Makes every editable record open in a document container of the main
// frame. The start-up calls it once the main frame exists.
void InstallDocumentContainerFactory(plat::MainFrame* main);
