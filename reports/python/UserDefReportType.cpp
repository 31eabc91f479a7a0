#include "reports/python/UserDefReportType.h"

#include <boost/format.hpp>
#include <sstream>

#include "core/FormatText.h"
#include "core/Log.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "forms/QdFormDialog.h"
#include "platform/ui/Application.h"
#include "reports/framework/Report.h"
#include "reports/framework/ReportMeta.h"
#include "reports/framework/Stopwatch.h"
#include "reports/python/PyManager.h"
#include "reports/python/ScriptApproval.h"

// ---------------------------------------------------------------------------
// Configurations and state

SUDRConfigBase::SUDRConfigBase() : title(CStr(IDS_UDR_DEFAULT_SCRIPT)) {}

void SUDRConfigBase::SerializeBase(SStreamRef& ref) {
  ref.Value(hasScript);
  ref.Value(useAllDataSets);
  ref.Value(scriptId);
  Serialize(ref, title);
}

void SUDRConfigBase::ResetBase(unsigned titleId) {
  hasScript = 0;
  useAllDataSets = 0;
  scriptId = 0;
  inInteractiveEdit = false;
  title = CStr(titleId);
}

SUDRStateBase::SUDRStateBase(int32_t maximumScripts) : scripts(std::make_shared<CUDRScripts>(maximumScripts)) {}

CStr GetUDRScriptSlotName(const SUDRStateBase& state, int slot) {
  if (slot < 0 || slot > 4) return CStr(IDS_UDR_DEFAULT_SCRIPT);
  auto configs = state.GetConfigs();
  return configs[static_cast<size_t>(slot)] ? configs[static_cast<size_t>(slot)]->title : CStr(IDS_UDR_DEFAULT_SCRIPT);
}

// ---------------------------------------------------------------------------
// The script list

void CUDRScripts::Reset() {
  entries_.clear();
  nextId_ = 1;
}

namespace {
bool ReadU32(std::istream& is, uint32_t& v) {
  is.read(reinterpret_cast<char*>(&v), 4);
  return static_cast<bool>(is);
}
void WriteU32(std::ostream& os, uint32_t v) { os.write(reinterpret_cast<const char*>(&v), 4); }
}  // namespace

bool CUDRScripts::Load(std::istream& is) {
  const bool ok = CDataContainer::Load(is);
  if (!ok) Reset();
  return ok;
}

bool CUDRScripts::Read(std::istream& is) {
  Reset();
  const uint8_t version = GetStoredVersion() == 0 ? 2 : GetStoredVersion();
  uint32_t count = 0, next = 0;
  if (!ReadU32(is, count) || !ReadU32(is, next)) return false;
  // The count comes from the file: a list never holds more than ten scripts.
  if (count > kMaxStoredCount) return false;
  std::vector<SEntry> read;
  for (uint32_t i = 0; i < count; ++i) {
    SEntry e;
    uint32_t id = 0;
    if (!ReadU32(is, id)) return false;
    e.id = static_cast<int32_t>(id);
    if (!IsStrRecordNext(is)) return false;
    e.name.Read(is);
    if (!is || !IsStrRecordNext(is)) return false;
    e.text.Read(is);
    if (!is) return false;
    if (version >= 2) {
      uint32_t enabled = 0;
      if (!ReadU32(is, enabled)) return false;
      e.enabled = static_cast<int32_t>(enabled);
    }
    read.push_back(std::move(e));
  }
  entries_ = std::move(read);
  nextId_ = static_cast<int32_t>(next);
  return true;
}

bool CUDRScripts::Write(std::ostream& os) {
  WriteU32(os, static_cast<uint32_t>(entries_.size()));
  WriteU32(os, static_cast<uint32_t>(nextId_));
  for (const SEntry& e : entries_) {
    WriteU32(os, static_cast<uint32_t>(e.id));
    e.name.Write(os);
    e.text.Write(os);
    WriteU32(os, static_cast<uint32_t>(e.enabled));
  }
  return static_cast<bool>(os);
}

int32_t CUDRScripts::Add(const CStr& name, const CStr& text) {
  if (GetCount() >= maximum_) return 0;
  SEntry e;
  e.id = nextId_++;
  e.name = name;
  e.text = text;
  e.enabled = 1;
  entries_.push_back(std::move(e));
  return entries_.back().id;
}

bool CUDRScripts::Update(int32_t id, const CStr& name, const CStr& text) {
  if (id == 0) return false;
  for (SEntry& e : entries_)
    if (e.id == id) {
      e.name = name;
      e.text = text;
      return true;
    }
  return false;
}

bool CUDRScripts::Remove(int32_t id) {
  if (id == 0) return false;
  const size_t before = entries_.size();
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [id](const SEntry& e) { return e.id == id; }),
                 entries_.end());
  return entries_.size() < before;
}

const CUDRScripts::SEntry* CUDRScripts::Find(int32_t id) const {
  if (id == 0) return nullptr;
  for (const SEntry& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}

CStr CUDRScripts::GetScriptName(int32_t id) const {
  const SEntry* e = Find(id);
  return e ? e->name : CStr();
}
CStr CUDRScripts::GetScriptText(int32_t id) const {
  const SEntry* e = Find(id);
  return e ? e->text : CStr();
}
bool CUDRScripts::HasScript(int32_t id) const { return Find(id) != nullptr; }

bool CUDRScripts::MentionsWord(int32_t id, const CStr& word) const {
  const SEntry* e = Find(id);
  if (!e) return false;
  const CStr d(IDS_UDR_WORD_DELIMITER);
  return e->text.Std().find((d + word + d).Std()) != std::u16string::npos;
}

uint16_t UDRScriptTextCrc(const CStr& text) {
  std::ostringstream os;
  text.Write(os);
  const std::string bytes = os.str();
  return CCrc16().Update(bytes.data(), bytes.size(), 0);
}

std::vector<CStr> CUDRScripts::GetReflectionTexts() const {
  std::vector<CStr> out;
  int n = 0;
  for (const SEntry& e : entries_)
    out.push_back(CStr(boost::wformat(L"[%d] %s (%X)") % ++n % e.name.ToWide() % UDRScriptTextCrc(e.text)));
  return out;
}

namespace {

// The report type's state and its script list, for the record views, the
// exports and the scripts: the list is one text per script, numbered from 1,
// with its name and the check sum of its text.
void RegisterUDRMeta() {
  using namespace NMeta;
  Register<CUserDefReportType>({GetMetaDataFuncsContainerMember<CUserDefReportType, SUDRStateBase>(
      SMemberLabel(uint16_t{IDS_UDR_META_STATE}),
      [](const CUserDefReportType& t) { return t.GetState().get(); })});
  Register<SUDRStateBase>({GetMetaDataFuncsContainerMember<SUDRStateBase, CUDRScripts>(
      SMemberLabel(uint16_t{IDS_UDR_META_SCRIPTS}), [](const SUDRStateBase& s) { return s.scripts.get(); })});
  SMemberDesc root;
  root.accessor = [](const SMemberRef& ref, STypeValue& target) -> STypeValue& {
    if (!ref.address) {
      detail::AddAbsent(ref, target);
      return target;
    }
    int i = 0;
    for (const CStr& text : static_cast<const CUDRScripts*>(ref.address)->GetReflectionTexts()) {
      target.AddMember(SMeta(text, text, [i] { return NReportMeta::PositionLabel(i); }));
      ++i;
    }
    return target;
  };
  GetRegistry()[std::type_index(typeid(CUDRScripts))] = std::move(root);
}

[[maybe_unused]] const bool g_udrMeta = (RegisterUDRMeta(), true);

}  // namespace

// ---------------------------------------------------------------------------
// The report type

namespace {
CUserDefReportType::ErrorDialogHook& ErrorHook() {
  static CUserDefReportType::ErrorDialogHook h;
  return h;
}

void ShowJoinedErrors(const CStr& text) {
  // The errors are in the event log (and so the audit trail) however they
  // are shown; the window below is their one display.
  {
    CLogQuietScope quiet;
    LogError(text);
  }
  if (ErrorHook()) {
    ErrorHook()(text);
    return;
  }
  if (!plat::HasGuiApplication()) return;
  plat::Window* main = plat::GetMainWindow();
  auto* dlg = new CQdPostErrorDlg(main, text, true, false);
  if (!dlg->CreateModeless(main)) {
    delete dlg;
    LogMessageBox(text, nullptr, 2);
  }
}
}  // namespace

void CUserDefReportType::SetErrorDialogHook(ErrorDialogHook hook) { ErrorHook() = std::move(hook); }

CUserDefReportType::CUserDefReportType(std::shared_ptr<SUDRStateBase> state) : state_(std::move(state)) {
  if (state_)
    for (CUDRSubReport::Ptr& s : state_->subReports) s = std::make_shared<CUDRSubReport>();
}

int CUserDefReportType::GetOutputCount() const { return state_ ? GetUDROutputCount(state_->subReports) : 0; }

CStr CUserDefReportType::GetOutputTitle(int n) const {
  return state_ ? GetUDROutputTitle(state_->subReports, n) : CStr();
}

bool CUserDefReportType::RunScripts(CReport* report, bool onlyMarkedSlots,
                                    const std::shared_ptr<SCreateScript>& factory) {
  if (!IsPythonUsable()) {
    if (report) report->AddMessageId(IDS_PY_UNAVAILABLE);
    return false;
  }
  if (!state_ || !factory) return false;
  if (GetPyManager().IsBusy()) {
    if (report) report->AddMessageId(IDS_PY_BUSY);
    return false;
  }
  factory->Prepare();
  const auto configs = state_->GetConfigs();
  const std::shared_ptr<CUDRScripts>& scripts = state_->scripts;

  // The slots that run, their sub-reports cleared.
  std::vector<int> slots;
  for (int n = 0; n < 5; ++n) {
    const std::shared_ptr<SUDRConfigBase>& config = configs[static_cast<size_t>(n)];
    CUDRSubReport::Ptr& sub = state_->subReports[static_cast<size_t>(n)];
    if (!config) continue;
    if (onlyMarkedSlots && !config->inInteractiveEdit) continue;
    if (!sub) sub = std::make_shared<CUDRSubReport>();
    sub->Clear();
    if (config->hasScript == 0 || !scripts || !scripts->HasScript(config->scriptId)) continue;
    slots.push_back(n);
  }

  // Scripts that came with a file: approved, asked about, or not run.
  if (!scriptSource_.IsEmpty() && !slots.empty()) {
    std::vector<SScriptApprovalItem> ask;
    for (int n : slots) {
      const int32_t id = configs[static_cast<size_t>(n)]->scriptId;
      SScriptApprovalItem item =
          NScriptApproval::MakeItem(scripts->GetScriptName(id), scripts->GetScriptText(id), scriptSource_);
      if (NScriptApproval::IsAllowedFor(item.digest, scriptSource_)) continue;
      bool listed = false;
      for (const SScriptApprovalItem& a : ask) listed = listed || a.digest.Std() == item.digest.Std();
      if (!listed) ask.push_back(std::move(item));
    }
    if (!ask.empty()) {
      EScriptApproval answer = EScriptApproval::kDontRun;
      if (!NScriptApproval::AreScriptsFromFilesEnabled()) {
        if (report) report->AddMessageId(IDS_APPROVAL_DISABLED);
      } else {
        answer = NScriptApproval::Ask(ask);
        if (answer == EScriptApproval::kDontRun && report) report->AddMessageId(IDS_APPROVAL_NOT_RUN);
      }
      if (answer == EScriptApproval::kAlwaysAllow)
        for (const SScriptApprovalItem& a : ask) NScriptApproval::Allow(a.digest);
      if (answer == EScriptApproval::kDontRun) {
        // Only the scripts on the allow-list run; the others' slots stay empty.
        std::vector<int> allowed;
        for (int n : slots) {
          const int32_t id = configs[static_cast<size_t>(n)]->scriptId;
          if (NScriptApproval::IsAllowedFor(NScriptApproval::DigestOf(scripts->GetScriptText(id)), scriptSource_))
            allowed.push_back(n);
        }
        slots = std::move(allowed);
      }
    }
  }

  CStr errors;
  bool busyNoted = false;
  for (int n : slots) {
    CUDRSubReport::Ptr sub = state_->subReports[static_cast<size_t>(n)];
    std::shared_ptr<CUDRScriptBase> task = factory->Create(sub, scripts, n);
    if (!task) continue;
    const int32_t id = configs[static_cast<size_t>(n)]->scriptId;
    task->SetTaskName(scripts->GetScriptName(id));  // what the progress dialog names
    CPyManager& m = GetPyManager();
    if (m.IsBusy()) {
      if (!busyNoted) errors += CStr(IDS_PY_BUSY) + CStr(u"\r\n");
      busyNoted = true;
      continue;
    }
    m.RunTask(task);
    // The message names the sample and the script: in a batch over many
    // samples it is the only way to know which one failed.
    if (const CStr error = task->GetErrorText(); !error.IsEmpty()) {
      const std::wstring script = scripts->GetScriptName(id).ToWide();
      const CStr named = scriptSource_.GetFileName().IsEmpty()
                             ? FormatTextWith(CStr(IDS_UDR_ERROR_OF_SCRIPT), script)
                             : FormatTextWith(CStr(IDS_UDR_ERROR_OF), scriptSource_.GetFileName().ToWide(), script);
      errors += named + CStr(u"\r\n") + error;
    }
    if (m.IsBusy() && !busyNoted) {
      errors += CStr(IDS_PY_BUSY) + CStr(u"\r\n");
      busyNoted = true;
    }
  }
  if (!errors.IsEmpty()) ShowJoinedErrors(errors);
  return true;
}
