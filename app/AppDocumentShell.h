// CAppDocumentShell: what the document layer asks of the program around it,
// answered by the application: the application flags, the settings file of
// the defaults (its "public" and "private" sections), the documents root,
// the open document windows of the main frame and the main menu's commands.
// Report building goes to the report document (CReportDocumentShell).
#pragma once
#include "reports/framework/ReportDocumentShell.h"

class CAppDocumentShell : public CReportDocumentShell {
 public:
  // Hands the report styles their file and the default logo, and gives the
  // report framework's tick timers their 100 ms UI-thread timer; registers
  // the program's file-selection combo with the form layer.
  CAppDocumentShell();
  bool GetAppFlag(int index) override;
  void SetAppFlag(int index) override;
  void ClearAppFlag(int index) override;
  bool IsServiceMode() override;
  CStr ReadProfileString(const CStr& section, const CStr& key, const CStr& def) override;
  void WriteProfileString(const CStr& section, const CStr& key, const CStr& value) override;
  void WriteProfileStrings(const CStr& section, const std::vector<std::pair<CStr, CStr>>& entries) override;
  CFileSpec GetDataDir() override;
  // The log-on's custom repository folder (empty without log-on mode).
  CStr GetCustomRepositoryDir() override;
  bool IsFileOpenInWindow(const CFileSpec& path) override;
  CCoordSubset* FindOpenDocument(const CFileSpec& path) override;
  CCoordSubset* GetActiveRootDocument() override;
  // Whether the document of that file is open in a window with unsaved changes.
  bool IsOpenDocumentModified(const CFileSpec& path) override;
  void MarkOpenDocumentModified(const CFileSpec& path) override;
  uint16_t GetFileTypeFlags() override;
  uint16_t GetFileTypeFlagsOf(uint16_t typeId) override;
  void BindMenuCommand(int commandId, std::function<void(CMenuState*)> handler) override;
  void RunBalanceEditor() override;
  bool RunCommentDialog(void* parentWindow, CStr& text) override;
  // The options password (1 checks it, 0 sets a new one) on the main window.
  bool RunOptionsPassword(int mode) override;
  // The account's role from the platform account (its groups).
  bool IsAnalystAccount() override;
  bool AnalystMayPreviewPreAnalysisFiles() override;
  // The log-on session's account: its type (1 administrator) and its name
  // with its role; what log-on mode did not assign gives no administrator.
  int GetAccountType() override;
  CStr GetUserDisplayName() override;
  // The embedded interpreter's state; asking never starts it.
  bool IsPythonInitialized() override;
  // The restriction reaches the main frame's enabling rules when its menu next opens.
  void SetRestrictedMenus(bool restricted) override;
  // No report window is part of this version: says so instead of acting as
  // if the report had been shown, printed or written.
  void OutputReportModel(unsigned resourceId, std::shared_ptr<CReportModel> model, CReportDest& dest,
                         const CFileSpec& outputPath) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
};
