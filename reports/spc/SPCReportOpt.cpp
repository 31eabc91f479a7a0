#include "reports/spc/SPCReportOpt.h"

#include <istream>
#include <memory>
#include <new>
#include <set>
#include <ostream>

#include "core/FormatText.h"
#include "core/Log.h"
#include "core/StreamUtil.h"
#include "documents/FAttrGroup.h"
#include "documents/FileSelectorInfo.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "forms/QdFormDialog.h"
#include "forms/QdMenu.h"
#include "platform/FileSystem.h"
#include "platform/ui/Application.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportTables.h"
#include "reports/spc/SPCGraphSet.h"
#include "reports/spc/SPCLegacyImport.h"
#include "reports/spc/SPCTabularReport.h"
#include "reports/framework/ReportListBase.h"
#include "services/IniSettings.h"

namespace {

constexpr char16_t kPublicSection[] = u"public";
constexpr int kSPCDirectoryKind = 21;

CSPCReportOpt::SettingsFileSource& SettingsSource() {
  static CSPCReportOpt::SettingsFileSource source;
  return source;
}

CFileSpec& ProgramFile() {
  static CFileSpec program;
  return program;
}

// The save question: dialog 1260 with its "do not ask again" box.
class CSPCSaveMessageBox : public CQdFormDialog {
 public:
  explicit CSPCSaveMessageBox(plat::Window* parent) : CQdFormDialog(parent, IDD_SPC_SAVE_DATA) {
    AddShortCheckField(dontAsk_, IDC_SPC_DONT_ASK);
  }
  bool DontAskAgain() const { return dontAsk_ != 0; }

 private:
  short dontAsk_ = 0;
};

bool RunSaveDialog(bool* dontAskAgain) {
  CSPCSaveMessageBox box(plat::GetMainWindow());
  const bool accepted = box.RunModal();
  *dontAskAgain = box.DontAskAgain();
  return accepted;
}

bool RunLoadDialog() {
  CQdFormDialog dlg(plat::GetMainWindow(), IDD_SPC_LOAD_SETTINGS);
  return dlg.RunModal();
}

CSPCReportOpt::SaveQuestion& SaveQuestionRef() {
  static CSPCReportOpt::SaveQuestion q = RunSaveDialog;
  return q;
}

CSPCReportOpt::LoadQuestion& LoadQuestionRef() {
  static CSPCReportOpt::LoadQuestion q = RunLoadDialog;
  return q;
}

}  // namespace

CSPCReportOpt::CSPCReportOpt(const CFileSpec& path, const CReportListBase* prototypes, EHrxState mode,
                             std::unique_ptr<CBaseSPCVarList> variables, uint16_t typeId)
    : CSPCReportOpt(path, prototypes, mode, std::move(variables), typeId, !path.IsEmpty() && path.FileExists()) {}

CSPCReportOpt::CSPCReportOpt(const CFileSpec& path, const CReportListBase* prototypes, EHrxState mode,
                             std::unique_ptr<CBaseSPCVarList> variables, uint16_t typeId, bool existed)
    : CReportOptionsBase(path, mode, false),
      variables_(std::move(variables)),
      dest_(std::make_unique<CReportDest>()),
      data_(this),
      typeId_(typeId) {
  if (variables_) samples_.SetFamily(variables_->GetFamilyCode());
  if (prototypes) CreateReports(*prototypes, this);
  SetDescription(CStr(IDS_DEFAULT_TITLE));
  // A new file carries its kind from the start, so the file lists know it.
  if (!existed)
    if (CSubsetFile* f = GetSubsetFile()) {
      f->SetAttribute(FATTR_KIND, CStr(kSPCKindText));
      CFileManager* fm = CFileManager::Get();
      f->SetAttribute(FATTR_APP_NAME, fm ? fm->GetAppName(typeId_) : CStr());
    }
}

CSPCReportOpt::~CSPCReportOpt() {
  data_.Reset();
  dest_.reset();
}

std::vector<std::shared_ptr<CSPCData>> CSPCReportOpt::MakeSampleRecords(
    const CFileSpec& file, const std::vector<std::shared_ptr<CBaseSPCVariable>>& vars) {
  std::shared_ptr<CSPCData> record;
  ComputeSampleData(record, file, vars);
  return {record};
}

CReportDest& CSPCReportOpt::GetDefaultDestination() {
  if (dest_) return *dest_;
  static CReportDest fallback;
  return fallback;
}

// Record.

void CSPCReportOpt::SetDefaults() {
  CReportOptionsBase::Reset();
  recalcAlways_ = 1;
  labelPoints_ = 0;
  samples_.Reset();
  if (variables_) variables_->Reset();
  if (dest_) dest_->Reset();
  GiveDestinationAFolder();
  data_.Reset();
}

void CSPCReportOpt::GiveDestinationAFolder() {
  // A destination taken from the settings (a batch of reports sent to files
  // leaves "file" there) has no folder of its own: the report goes beside the
  // document, not to an empty folder the page refuses and no save gets past.
  if (!dest_ || !dest_->GetFileSpec().GetFolder().IsEmpty()) return;
  const CStr folder = GetFileSpec().GetFolder();
  if (!folder.IsEmpty()) dest_->FileSpec().SetFolder(folder);
}

bool CSPCReportOpt::Read(std::istream& is) {
  // The options body carries its own inner version word, which the base
  // reads only for records of version 3 and above; ours always writes it.
  const uint8_t stored = GetStoredVersion();
  SetStoredVersion(3);
  bool ok = CReportOptionsBase::Read(is);
  SetStoredVersion(stored);
  // Each sub-record is read even when one before it failed, as far as the
  // stream allows; the result is the state of the stream.
  int16_t recalc = 1, labels = 0;
  if (zad::ReadLE(is, recalc)) recalcAlways_ = recalc;
  if (zad::ReadLE(is, labels)) labelPoints_ = labels;
  if (!samples_.Load(is)) ok = false;
  if (!variables_ || !variables_->Load(is)) ok = false;
  if (!dest_ || !dest_->Load(is)) ok = false;
  GiveDestinationAFolder();
  if (!data_.Load(is)) ok = false;
  return ok && static_cast<bool>(is);
}

bool CSPCReportOpt::Write(std::ostream& os) {
  if (!variables_ || !dest_) return false;
  if (!CReportOptionsBase::Write(os)) return false;
  zad::WriteLE<int16_t>(os, recalcAlways_);
  zad::WriteLE<int16_t>(os, labelPoints_);
  if (!samples_.Save(os) || !variables_->Save(os) || !dest_->Save(os)) return false;
  return data_.Save(os) && static_cast<bool>(os);
}

uint16_t CSPCReportOpt::ReadFromFile(CSubsetFile* file) {
  if (!CReportOptionsBase::ReadFromFile(file)) return 0;
  return IsValid() ? 1 : 0;
}

bool CSPCReportOpt::CheckLimitsBeforeWrite() {
  if (!samples_.CanStore()) {
    LogMessageBox(CStr(FormatFromStringId(IDS_SPC_TOO_MANY_FILES) %
                       static_cast<unsigned>(samples_.GetStoredFiles().size()) %
                       static_cast<unsigned>(CSPCSampleList::kMaxFiles)),
                  nullptr, 2);
    return false;
  }
  if (!data_.CanStore()) {
    // The records can be rebuilt from the sample files; the settings cannot.
    LogMessageBox(CStr(FormatFromStringId(IDS_SPC_TOO_MANY_RECORDS) % static_cast<unsigned>(data_.GetCount()) %
                       static_cast<unsigned>(CSPCAllData::kMaxRecords)),
                  nullptr, 1);
    data_.Reset();
  }
  return true;
}

int CSPCReportOpt::WriteToFile(CSubsetFile* file) {
  if (!CheckLimitsBeforeWrite()) return 0;
  const int r = CReportOptionsBase::WriteToFile(file);
  if (r && file) WriteRootAttributes(*file, CStr(kSPCKindText));
  return r;
}

// Save policy.

void CSPCReportOpt::SetSettingsFileSource(SettingsFileSource source) { SettingsSource() = std::move(source); }

CFileSpec CSPCReportOpt::GetSettingsFile() { return SettingsSource() ? SettingsSource()() : CFileSpec(); }

void CSPCReportOpt::SetSaveQuestion(SaveQuestion q) { SaveQuestionRef() = q ? std::move(q) : RunSaveDialog; }

void CSPCReportOpt::SetLoadQuestion(LoadQuestion q) { LoadQuestionRef() = q ? std::move(q) : RunLoadDialog; }

bool CSPCReportOpt::KeepDataOnSave() {
  bool keep = recalcAlways_ == 0;
  if (data_.GetCount() == 0 || !keep) return keep;
  const CFileSpec ini = GetSettingsFile();
  CIniSettings settings(ini);
  int ask = 1, write = 1;
  settings.ReadInt(CStr(kPublicSection), CStr(kAskAboutSPCWriteKey), ask, 1);
  settings.ReadInt(CStr(kPublicSection), CStr(kWriteSPCRecalcKey), write, 1);
  if (ask == 1) {
    bool dontAsk = false;
    const bool accepted = SaveQuestionRef()(&dontAsk);
    if (!ini.IsEmpty()) {
      settings.WriteInt(CStr(kPublicSection), CStr(kAskAboutSPCWriteKey), dontAsk ? 0 : 1);
      settings.WriteInt(CStr(kPublicSection), CStr(kWriteSPCRecalcKey), accepted ? 1 : 0);
    }
    return accepted;
  }
  return write == 1;
}

int CSPCReportOpt::SaveAs(const CFileSpec& path) {
  // Refused before the question, so nothing is asked, dropped or written.
  if (!samples_.CanStore()) {
    CheckLimitsBeforeWrite();
    return 0;
  }
  if (!KeepDataOnSave()) data_.Reset();
  return CReportOptionsBase::SaveAs(path);
}

bool CSPCReportOpt::LoadSettingsFrom(const CFileSpec& path) {
  if (data_.GetCount() > 0 && !LoadQuestionRef()()) return true;
  const bool r = Load(path, HRX_READER) != 0;
  data_.Reset();
  return r;
}

// Duplicate graph sets.

void CSPCReportOpt::NumberDuplicateGraphSets() {
  std::vector<CSPCGraphSet*> sets;
  CReportListBase* list = GetReportList();
  for (uint16_t i = 0; list && i < list->GetCount(); ++i)
    if (auto* g = dynamic_cast<CSPCGraphSet*>(list->GetAt(i))) sets.push_back(g);
  for (size_t i = 0; i < sets.size(); ++i) {
    unsigned equal = 0, upTo = 0;
    for (size_t j = 0; j < sets.size(); ++j)
      if (sets[i]->IsSameAs(sets[j])) {
        ++equal;
        if (j <= i) ++upTo;
      }
    sets[i]->SetDuplicateNumber(equal == 1 ? 0 : upTo);
  }
}

void CSPCReportOpt::DescribeSettings(CReportOptionsTable& table) {
  table.AddBlankRow();
  table.AddIdRow(IDS_SPC_SETTINGS_FILES, CStr());
  std::vector<CFileSpec> listed;
  for (const CFileSpec& f : samples_.Files(listed)) table.AddTextRow(CStr(), f.GetFullPath());
  table.AddBlankRow();
  table.AddIdRow(IDS_SPC_SETTINGS_VARIABLES, CStr());
  if (variables_)
    for (const auto& v : variables_->GetVariables())
      if (v->GetId() != 0) table.AddTextRow(CStr(), v->GetName(1));
  table.AddBlankRow();
  table.AddBoolRow(IDS_SPC_SETTINGS_RECALC, recalcAlways_ != 0);
  table.AddBoolRow(IDS_SPC_SETTINGS_LABELS, labelPoints_ != 0);
}

// Default file.

void SetSPCProgramFile(const CFileSpec& program) { ProgramFile() = program; }

CFileSpec MakeSPCFileSpec(int32_t family) {
  CStr name(u"SPC");
  unsigned suffix = 0;
  if (family == 4) suffix = IDS_SPC_HG_NAME;
  else if (family == 7) suffix = IDS_SPC_PYC_NAME;
  else if (family == 6) suffix = IDS_SPC_PARTICLE_NAME;
  if (suffix) name += CStr(u"_") + CStr(suffix);
  CFileSpec spec;
  if (g_pFileSubsystem) spec.SetFolder(GetDirectoryInfoPath(g_pFileSubsystem->GetDirectoryInfo(kSPCDirectoryKind)));
  CFileSpec program = ProgramFile();
  if (program.IsEmpty()) program = CFileSpec::FromNative(plat::ProgramPath());
  spec.SetStem(program.GetStem() + name);
  spec.SetExtension(u".SPC");
  return spec;
}

bool RegisterSPCPrototypeList(CFileSubsystem* files, uint16_t listId, int32_t family) {
  if (!files) return false;
  CRegisteredReportList* registered = files->GetReportList(listId);
  if (!registered) registered = files->AddReportList(listId, new CReportListBase);
  auto* list = dynamic_cast<CReportListBase*>(registered);
  if (!list) return false;
  const CFileSpec spec = MakeSPCFileSpec(family);
  list->SetListId(1);
  list->Reset();
  list->SetOwnsItems(1);
  for (uint16_t type = CSPCTabularReport::kTypeId; type <= CSPCGraphSet::kLastTypeId; ++type) {
    std::unique_ptr<CReportTypeBase> report;
    unsigned name = 0;
    if (type == CSPCTabularReport::kTypeId) {
      report.reset(new (std::nothrow) CSPCTabularReport(spec, HRX_NONE));
      name = IDS_SPC_TABULAR_NAME;
    } else {
      report.reset(new (std::nothrow) CSPCGraphSet(spec, HRX_NONE, type));
      name = IDS_SPC_GRAPH_SET_NAME;
    }
    if (!report) {
      LogMessageBox(FormatTextWith(CStr(IDS_SPC_CANNOT_CREATE_REPORT), CStr(name).ToWide()), nullptr, 2);
      return false;
    }
    list->Add(report.release());
  }
  return true;
}

// The open-SPC-files command.

bool CSPCHandler::OnOpenSPCFiles() {
  std::set<int32_t> present;
  if (g_pFileSubsystem)
    for (const SFileKind& k : g_pFileSubsystem->GetRegisteredFileKinds()) present.insert(k.key);
  auto has = [&present](int32_t k) { return present.count(k) != 0; };

  if (has(2))
    for (int part : {0, 1}) ConvertLegacySPCFile(580, part);
  if (has(4))
    for (int part : {0, 1, 2}) ConvertLegacySPCFile(581, part);
  if (has(6))
    for (int part : {0, 1, 2}) ConvertLegacySPCFile(598, part);

  SFileSelectParams params = GetFileSelectParams(1);
  params.SetTitleId(IDS_SPC_OPEN_TITLE);
  params.SetFilter(CStr(kSPCWildcard));
  params.SetMultiSelect(false);
  params.SetMustExist(false);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(kSPCDirectoryKind) : nullptr;
  CFileSpec initial;
  if (dir) initial.SetFolder(GetDirectoryInfoDisplay(*dir));
  initial.SetFileName(kSPCWildcard);
  CFileSelector selector(params, initial.GetFullPath(), dir, 0u, CStr(), plat::GetMainWindow());
  for (int32_t k : {2, 4, 5, 7})
    if (!has(k)) selector.AddKindsOfCategory(k);
  if (!has(2) && !has(6)) selector.AddKindsOfCategory(6);
  std::vector<CFileSpec> files = selector.ChooseFiles();
  if (files.empty()) return false;
  for (CFileSpec& f : files)
    if (f.GetExtension().IsEmpty()) f.SetExtension(u".SPC");
  if (openFiles_) openFiles_(files);
  return true;
}

int CSPCHandler::OnMenuInit(CQdMenu& menu) {
  menu.EnableItem(ID_CMD_OPEN_SPC, !(g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser()));
  return 0;
}

void CSPCReportOpt::SetupMenuProcessing(CQdMenu& menu, OpenFilesFn openFiles) {
  // One handler for the life of the process; each menu made (one per
  // program start, several in tests) is bound to it once.
  static CSPCHandler handler;
  handler.SetOpenFiles(std::move(openFiles));
  menu.AddCommand([](zEvent*) { return handler.OnOpenSPCFiles() ? 1 : 0; }, &handler, ID_CMD_OPEN_SPC);
  CQdMenu* m = &menu;
  menu.GetServer().AddHandler(
      SEventRegistration{0, 0, [m](zEvent*) { return handler.OnMenuInit(*m); }, kEventMenuOpened, &handler});
}
