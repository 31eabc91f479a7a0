// The family-independent core of the user-defined report types: five script
// slots, each with its configuration (SUDRConfigBase) and its outputs
// (CUDRSubReport); the script list kept with the report options
// (CUDRScripts, every script with its whole source text); and RunScripts,
// which runs the slots' scripts on the interpreter and shows one dialog with
// the joined error texts of the scripts that failed.
//
// Scripts travel inside sample, method and options files, so a script that
// came with a file runs only after the user approved its text (see
// ScriptApproval.h); the program's own scripts are not asked about.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/DataContainer.h"
#include "core/FileSpec.h"
#include "core/Str.h"
#include "reports/python/UDRScriptBase.h"
#include "reports/python/UDRSubReport.h"

class CReport;

enum : unsigned {
  IDS_UDR_WORD_DELIMITER = 39,
  IDS_UDR_SCRIPTS_LABEL = 3641,
  IDS_UDR_ERROR_OF = 27009,         // "%1%, script %2%:"
  IDS_UDR_ERROR_OF_SCRIPT = 27011,  // "Script %1%:"
};

struct SUDRConfigBase {
  SUDRConfigBase();
  virtual ~SUDRConfigBase() = default;
  int32_t hasScript = 0;
  int16_t useAllDataSets = 0;
  int32_t scriptId = 0;
  CStr title;
  bool inInteractiveEdit = false;  // never stored
  // The four leading fields of every family's configuration record.
  void SerializeBase(SStreamRef& ref);
  // A new slot's fields: no script, the given title.
  void ResetBase(unsigned titleId = IDS_UDR_DEFAULT_SCRIPT);
};

class CUDRScripts : public CDataContainer {
 public:
  struct SEntry {
    int32_t id = 0;
    CStr name;
    CStr text;
    int32_t enabled = 1;
  };
  // Entries a stored list may hold at most, whatever its own maximum.
  static constexpr uint32_t kMaxStoredCount = 10;

  explicit CUDRScripts(int32_t maximumCount = 10) : maximum_(maximumCount) {}

  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  // A refused version leaves the list empty as any other failed read does.
  bool Load(std::istream& is) override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  int32_t Add(const CStr& name, const CStr& text);
  bool Remove(int32_t id);
  // New name and text of an entry (the script list editor); false for an
  // id no entry has.
  bool Update(int32_t id, const CStr& name, const CStr& text);
  CStr GetScriptName(int32_t id) const;
  CStr GetScriptText(int32_t id) const;
  bool HasScript(int32_t id) const;
  bool MentionsWord(int32_t id, const CStr& word) const;
  int32_t GetCount() const { return static_cast<int32_t>(entries_.size()); }
  int32_t GetMaximumCount() const { return maximum_; }
  int32_t GetNextId() const { return nextId_; }
  const std::vector<SEntry>& GetEntries() const { return entries_; }
  // The reflection value: "[%d] %s (%X)" per entry, with the CRC of its stored text.
  std::vector<CStr> GetReflectionTexts() const;

 private:
  const SEntry* Find(int32_t id) const;
  int32_t maximum_;
  int32_t nextId_ = 1;
  std::vector<SEntry> entries_;
};

// CRC-16/XMODEM of a text's stored CStr record (marker, version, length,
// UTF-16 text with terminator).
uint16_t UDRScriptTextCrc(const CStr& text);

struct SUDRStateBase {
  explicit SUDRStateBase(int32_t maximumScripts);
  virtual ~SUDRStateBase() = default;
  virtual std::array<std::shared_ptr<SUDRConfigBase>, 5> GetConfigs() const = 0;
  UDRSubReportSet subReports;
  std::shared_ptr<CUDRScripts> scripts;
};

class CUserDefReportType {
 public:
  struct SCreateScript {
    virtual ~SCreateScript() = default;
    virtual std::shared_ptr<CUDRScriptBase> Create(const CUDRSubReport::Ptr& subReport,
                                                   const std::shared_ptr<CUDRScripts>& scripts, int slot) = 0;
    virtual void Prepare() {}
  };

  explicit CUserDefReportType(std::shared_ptr<SUDRStateBase> state);
  virtual ~CUserDefReportType() = default;

  std::shared_ptr<SUDRStateBase> GetState() const { return state_; }
  int GetOutputCount() const;
  CStr GetOutputTitle(int n) const;

  // The file the report options (and so the scripts) were read from; empty
  // for the program's own prototypes, whose scripts are not asked about.
  void SetScriptSource(const CFileSpec& file) { scriptSource_ = file; }
  const CFileSpec& GetScriptSource() const { return scriptSource_; }

  bool RunScripts(CReport* report, bool onlyMarkedSlots, const std::shared_ptr<SCreateScript>& factory);

  // Where the joined error text goes; the default shows CQdPostErrorDlg
  // (template 1259) modeless over the main window, or logs it without one.
  using ErrorDialogHook = std::function<void(const CStr& text)>;
  static void SetErrorDialogHook(ErrorDialogHook hook);

 private:
  std::shared_ptr<SUDRStateBase> state_;
  CFileSpec scriptSource_;
};

CStr GetUDRScriptSlotName(const SUDRStateBase& state, int slot);
