// The unified method: a document of its own (record type 251) whose one
// Python script, "report-unified-method.py" of the documents root, works
// across samples of any family. The script declares controls (buttons that
// choose sample files, numbers, check boxes, x-ranges on its graphs ...),
// draws graphs and a summary in an interactive editor, keeps its own state
// in a ".pyrpt" file beside the unified-method file, and makes a report of
// one page per output.
//
// Files: the user names a *.PYRPT file; the document's own record file is
// that path with ".PYRT" (a record of version 1 without a body), by which an
// open window is found again. The script is read each time a document is
// made, by the script-file rules (at most 1 MiB, ANSI, UTF-8 or UTF-16), and
// runs only when approved: its digest is asked about again whenever it
// changes (ScriptApproval.h).
//
// Runs: read state when the editor opens, write state on Save As, print
// when the report is made; every other rerun (a control changed, a range
// dragged, units changed) runs with no flag.
#pragma once
#include <ctime>
#include <functional>
#include <memory>

#include "core/FileSpec.h"
#include "documents/CoordSubset.h"
#include "reports/framework/Report.h"
#include "reports/python/UDRScriptBase.h"

class CQdMenu;
class CReportModel;

namespace NMultiType {

enum : EFMDataID { kTypeId = 251 };
enum : int { ID_CMD_UNIFIED_METHOD = 1182, IDD_UNIFIED_METHOD = 1353 };
enum : unsigned {
  IDS_UM_NO_PAGES = 1568,
  IDS_UM_REPORTED = 2209,
  IDS_UM_SELECT = 2432,
  IDS_UM_REPORT_PREFIX = 2656,
  IDS_UM_SCRIPT_MISSING = 3050,
  IDS_UM_NAME = 3057,
  IDS_UM_TOO_FEW_POINTS = 3058,
};
inline constexpr char16_t kScriptFileName[] = u"report-unified-method.py";
inline constexpr char16_t kMethodWildcard[] = u"*.PYRPT";

// The proposed stem of a new unified-method file: UnifiedMethod-YYYYMMDD-HHMM.
CStr MakeUnifiedMethodName();
CStr MakeUnifiedMethodName(const std::tm& local);

class CPyScript : public CUDRScriptBase {
 public:
  CPyScript(CUDRSubReport::Ptr outputs, const CStr& text, const CStr& name, const CFileSpec& file);
  CStr GetDataType() const override { return CStr(u"MultiType"); }
  bool FillParams(CPyDict params) override;

  bool doWriteState = false;
  bool doReadState = false;
  bool doPrint = false;
  CStr name;
  CFileSpec file;  // the *.PYRPT path
};

class CUDRType : public CCoordSubset, public CReport {
 public:
  enum class EMode { kNone, kReadState, kWriteState, kPrint };

  // path: the *.PYRPT the user chose; the record file is its ".PYRT".
  CUDRType(const CFileSpec& path, EHrxState mode);
  ~CUDRType() override;

  // CCoordSubset
  EFMDataID GetTypeId() const override { return kTypeId; }
  void Reset() override {}
  // Runs the script in write-state mode; the script writes its own state.
  int SaveAs(const CFileSpec& path) override;
  // The document window's one extra view: the interactive editor.
  int EditWithDialogs(plat::Window* parent) override;
  int CountSelectedReports() override { return script_ ? 1 : 0; }
  CStr GetName(int index) override;

  // CReport
  CStr GetClassName() const override { return CStr(u"NMultiType::CUDRType"); }
  CStr GetDisplayName() const override;
  bool HasOptions() const override { return false; }
  uint16_t GetSelectedOutputCount() override;

  CStr GetTitleText() const { return GetDisplayName(); }
  // Opens the interactive editor when template 1353 can be made.
  bool EditOptions(plat::Window* parent);
  // False for an index above 4; otherwise the editor on the parent frame.
  bool OpenInteractiveEditor(plat::Window* parent, int index);

  // Clears the outputs and runs the script in the mode; false when it did
  // not run (no script, Python unusable, or not approved).
  bool Run(EMode mode);
  // The report button: one page per output to the default destination.
  void GenerateReport();
  // The report model GenerateReport sends; null when nothing can be sent
  // (a page header could not be added).
  std::shared_ptr<CReportModel> BuildReportModel();
  CStr GetOutputPageTitle(int index) const;

  const CFileSpec& GetMethodFile() const { return methodFile_; }
  const std::shared_ptr<CPyScript>& GetScript() const { return script_; }
  const CUDRSubReport::Ptr& GetSubReport() const { return subReport_; }
  bool IsInteractive() const { return interactive_; }
  void SetInteractive(bool on) { interactive_ = on; }

  // The record file of a unified-method path (".PYRT").
  static CFileSpec RecordFileOf(const CFileSpec& path);
  // The script the document loads: the documents root's file.
  static CFileSpec ScriptFile();

 private:
  bool Approved();
  CUDRSubReport::Ptr subReport_;
  std::shared_ptr<CPyScript> script_;
  CFileSpec methodFile_;
  bool interactive_ = false;
  CStr approvedDigest_;
};

// The document factory of record type 251; null when the script could not
// be loaded (message 3050 shown).
CCoordSubset* NewUnifiedMethodDocument(const CFileSpec& path, EHrxState mode);
void RegisterUnifiedMethodDocument();

// Menu command 1182. activateOpen: activates the window showing a record
// file and answers true, or false when none shows it.
using ActivateOpenFn = std::function<bool(const CFileSpec& recordFile)>;
void SetupMenuProcessing(CQdMenu& menu, ActivateOpenFn activateOpen);
// The command itself: 1 when a document window opened.
int RunUnifiedMethodCommand(const ActivateOpenFn& activateOpen);

}  // namespace NMultiType
