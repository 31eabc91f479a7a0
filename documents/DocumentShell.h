// CDocumentShell: what the sample classes and the file subsystem need from the
// layers above the document layer (application flags, the profile file, the
// main window, report building and output, dialogs, the embedded
// interpreter). The application installs one at start-up; without one every
// question gets the answer of a program with no window, no flags set and an
// in-memory profile file, which is also what the logic tests run against.
// UI thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"

class CCoordSubset;
class CReportModel;
class CReportItem;
class CReportDest;
template <class T>
class TFormattedNumeric;

// A table of a report page under construction (the report layer's
// three-column table): what the sample log fills.
class CReportTableSink {
 public:
  virtual ~CReportTableSink() = default;
  virtual void SetColumnTitle(int column, const CStr& title) = 0;
  // width in page units; align 0 left, 1 centre, 2 right
  virtual void SetColumnLayout(int column, int width, int align) = 0;
  virtual void ClearColumn(int column) = 0;
  virtual void AppendText(int column, const CStr& text) = 0;
  virtual CReportItem* GetItem() = 0;
};

// A two-column table of parameter labels and values.
class CReportOptionsSink {
 public:
  virtual ~CReportOptionsSink() = default;
  virtual void AddTextRow(const CStr& label, const CStr& value) = 0;
  virtual void AddIdRow(unsigned labelId, const CStr& value) = 0;
  virtual void AddIdIdRow(unsigned labelId, unsigned valueId) = 0;
  // A quantity shown with its display format and the user's unit.
  virtual void AddValueRow(unsigned labelId, const TFormattedNumeric<double>& value) = 0;
  virtual CReportItem* GetItem() = 0;
  // The table keeps its title (a name for exports and scripts) unprinted.
  virtual void HideTitle() = 0;
};

// Check and enable state of menu items while a menu opens.
class CMenuState {
 public:
  virtual ~CMenuState() = default;
  virtual void Check(int commandId, bool checked) = 0;
  virtual void Enable(int commandId, bool enabled) = 0;
};

class CDocumentShell {
 public:
  virtual ~CDocumentShell() = default;

  // Application flags (0-15).
  virtual bool GetAppFlag(int index);
  virtual void SetAppFlag(int index);
  virtual void ClearAppFlag(int index);
  // Whether the program runs in service mode (switched on from the menu or
  // started so by the settings file); off outside the program.
  virtual bool IsServiceMode() { return false; }

  // The profile file: text values by section name and key.
  virtual CStr ReadProfileString(const CStr& section, const CStr& key, const CStr& def);
  virtual void WriteProfileString(const CStr& section, const CStr& key, const CStr& value);
  // Several keys of one section (key, text); the profile file is written once.
  virtual void WriteProfileStrings(const CStr& section, const std::vector<std::pair<CStr, CStr>>& entries);
  // The documents root folder.
  virtual CFileSpec GetDataDir() { return CFileSpec(); }
  // The folder of the custom repository of the user log-on mode (empty when
  // none is set).
  virtual CStr GetCustomRepositoryDir() { return CStr(); }

  // The main window.
  virtual bool IsFileOpenInWindow(const CFileSpec& path) { return false; }
  virtual CCoordSubset* FindOpenDocument(const CFileSpec& path) { return nullptr; }
  // The root record of the document in the active window (its top-level
  // container), or null.
  virtual CCoordSubset* GetActiveRootDocument() { return nullptr; }
  virtual bool IsOpenDocumentModified(const CFileSpec& path) { return false; }
  // The document open in a window on the file was changed outside its
  // window: the window counts it as an edit to save.
  virtual void MarkOpenDocumentModified(const CFileSpec& path) {}
  virtual uint16_t GetFileTypeFlags() { return 0; }
  // The status flags the main window gives the files of one document type;
  // 0 without a main window or when it names none for the type.
  virtual uint16_t GetFileTypeFlagsOf(uint16_t typeId) { return 0; }
  virtual void SetRestrictedMenus(bool restricted) {}
  // Binds a menu command (event code 7) or, with command id 0, the
  // menu-opened event (code 6) of the main window's menu.
  virtual void BindMenuCommand(int commandId, std::function<void(CMenuState*)> handler) {}

  // Dialogs. Password: mode 1 checks the options password, 0 sets a new one;
  // true when accepted.
  virtual bool RunOptionsPassword(int mode) { return false; }
  virtual void RunBalanceEditor() {}
  virtual bool IsAnalystAccount() { return false; }
  // An analyst account whose role lets it preview files not yet analysed.
  virtual bool AnalystMayPreviewPreAnalysisFiles() { return false; }
  // The current account: type (1 administrator) and the name shown for it.
  virtual int GetAccountType() { return 0; }
  virtual CStr GetUserDisplayName() { return CStr(); }
  // The sample log's comment dialog: true when accepted, the typed text in text.
  virtual bool RunCommentDialog(void* parentWindow, CStr& text) { return false; }
  virtual bool IsPythonInitialized() { return false; }

  // Report building and output.
  virtual std::unique_ptr<CReportTableSink> CreateStdTable(CReportItem* after, const CStr& title, int columns) {
    return nullptr;
  }
  virtual std::unique_ptr<CReportOptionsSink> CreateOptionsTable(bool labels, CReportItem* parent, const CStr& title,
                                                                 int layout1, int layout2) {
    return nullptr;
  }
  virtual std::shared_ptr<CReportModel> CreateReportModel(const CStr& title, bool preliminary) { return nullptr; }
  virtual bool ReportHasPages(const CReportModel& model) { return false; }
  virtual int GetDestinationKind(const CReportDest& dest) { return 0; }
  virtual void OutputReportModel(unsigned resourceId, std::shared_ptr<CReportModel> model, CReportDest& dest,
                                 const CFileSpec& outputPath) {}
  // A text item on a report page: style, rectangle (left, top, right,
  // height), placed below the anchor (placement 6) or at the default place.
  virtual CReportItem* AddReportText(CReportItem* page, const CStr& text, int style, int left, int top, int right,
                                     int height, CReportItem* anchor) {
    return nullptr;
  }
  virtual void BeginWaitCursor() {}
  virtual void EndWaitCursor() {}

 private:
  std::map<std::tuple<std::u16string, std::u16string>, CStr> profile_;
  uint32_t flags_ = 0;
};

void InstallDocumentShell(std::shared_ptr<CDocumentShell> shell);
// The installed shell, or a process-wide default one.
CDocumentShell& GetDocumentShell();

// The profile file's integers: the leading decimal number of the text
// (sign allowed), def when the key is absent.
int ReadProfileInt(const CStr& section, const CStr& key, int def);
void WriteProfileInt(const CStr& section, const CStr& key, int value);
bool GetDocAppFlag(int index);
