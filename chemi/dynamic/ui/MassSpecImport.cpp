#include "chemi/dynamic/ui/MassSpecImport.h"

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/MSExperiment.h"
#include "chemi/dynamic/MassSpecFiles.h"
#include "chemi/dynamic/SignalFormats.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "platform/FileSystem.h"
#include "platform/ui/Application.h"

namespace NFlowChem {

namespace {

enum : unsigned {
  IDS_NOT_IDENTIFIED = 21414,
  IDS_READ_WITH_WARNINGS = 21415,
  IDS_UNUSABLE = 21416,
  IDS_TOO_MANY = 21418,
  IDS_TIMES_TOO_LARGE = 21774,
  IDS_SELECT_TITLE = 22755,
  IDS_PARENT_NAME = 21114,
  IDS_MS_NAME = 2951,
  IDS_KEEP_TEMPERATURE = 22789,
};
enum : int { kDirMassSpec = 18, kSelectKind = 4 };
constexpr size_t kMaxExperiments = 100;
// A data file is megabytes; anything near this is no such file.
constexpr int64_t kMaxFileBytes = 512ll << 20;

}  // namespace

std::vector<CFileSpec> SelectMassSpecFiles(const CFileSpec& sampleFile) {
  SFileSelectParams params = GetFileSelectParams(kSelectKind);
  params.SetTitle(FormatTextWith(CStr(IDS_SELECT_TITLE), sampleFile.GetFileName().ToWide()));
  params.SetMultiSelect(true);
  params.SetMustExist(true);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(kDirMassSpec) : nullptr;
  CFileSpec initial = sampleFile;
  if (dir) initial.SetFolder(GetDirectoryInfoPath(*dir));
  // The dialog opens on the first kind it offers.
  const MassSpecFileKindMap& table = MassSpecFileKinds();
  initial.SetFileName(CStr(u"*") + table.begin()->first);
  CFileSelector selector(params, initial.GetFullPath(), dir, 0u, CStr(), plat::GetMainWindow());
  std::vector<int32_t> kinds;
  const bool csv = ReadProfileInt(CStr(u"Public"), CStr(u"ImportHiden"), 0) != 0;
  for (const auto& [extension, kind] : table)
    if (kind != kMassSpecCsvKind || csv) kinds.push_back(kind);
  selector.SetFileTypeFilter(kinds, CStr());
  std::vector<CFileSpec> chosen = selector.ChooseFiles();
  if (selector.IsCancelled()) return {};
  if (dir && !chosen.empty()) dir->SetDirectory(chosen.front().GetFolder());
  return chosen;
}

int CreateExperiments(const CNexilMassSpecInfo& f, CExperiment& parent, CFlowChemSample& sample) {
  CChemLibCollectedData* data = sample.GetChemCollectedData();
  if (!data) return 0;
  const int temperature = FindTemperatureChannel(f);
  const int detector = FindDetectorChannel(f);
  std::vector<double> temperatures;
  // A recorded experiment has a temperature of its own: the file's is
  // taken only when the user does not keep that one.
  if (temperature >= 0 &&
      (parent.GetPointCount() == 0 || !LogYesNo(CStr(IDS_KEEP_TEMPERATURE), nullptr, 2).IsYes()))
    temperatures = f.values[static_cast<size_t>(temperature)];
  const uint16_t before = data->GetLinkCount(parent.GetGuid());
  int made = 0;
  for (size_t c = 0; c < f.names.size(); ++c) {
    if (static_cast<int>(c) == temperature || static_cast<int>(c) == detector) continue;
    if (data->GetExperimentCount() + data->GetMassSpecExperimentCount() > kMaxExperiments) {
      LogError(CStr(IDS_TOO_MANY), 2);
      break;
    }
    CMSExperiment* ms = data->AddLinkedMassSpecExperiment(f.times, temperatures, f.values[c], &parent);
    if (!ms) break;
    ms->SetChannelName(CStr(u"MASS"));
    ms->SetDescription(CStr(FormatFromStringId(IDS_MS_NAME) % (parent.GetNumber() + 1u) %
                            static_cast<unsigned>(c + before + 1) % f.names[c].ToWide()));
    ++made;
  }
  return made;
}

namespace {

// Every file read before anything of the sample changes; false (with the
// message) at the first that cannot be used.
bool ReadMassSpecFiles(const std::vector<CFileSpec>& files, std::vector<CNexilMassSpecInfo>& read);

}  // namespace

namespace {

// The import in the sample's log, as every family's import of points: the
// files and how many points they gave. Its event-log entry names the file
// that holds the sample: the sample's own file once it has one, else the
// one a file import writes the new sample to (that road logs it there).
void LogImport(CFlowChemSample& sample, const std::vector<CFileSpec>& files, const std::vector<CNexilMassSpecInfo>& read) {
  CStr sources;
  for (const CFileSpec& f : files) sources += (sources.IsEmpty() ? CStr() : CStr(u", ")) + f.GetDisplayPath();
  size_t points = 0;
  for (const CNexilMassSpecInfo& f : read) points += f.times.size();
  sample.AddImportedPointsEntry(sources, points);
}

}  // namespace

bool ImportMassSpecFilesIntoExperiment(CFlowChemSample& sample, CExperiment& parent,
                                       const std::vector<CFileSpec>& files) {
  if (!sample.GetChemCollectedData() || files.empty()) return false;
  std::vector<CNexilMassSpecInfo> read;
  if (!ReadMassSpecFiles(files, read)) return false;
  int made = 0;
  for (const CNexilMassSpecInfo& f : read) made += CreateExperiments(f, parent, sample);
  if (made > 0) {
    sample.SetStatus(1);
    LogImport(sample, files, read);
  } else LogError(FormatTextWith(CStr(IDS_UNUSABLE), files.front().GetDisplayPath().ToWide()), 2);
  return true;
}

CExperiment* ImportMassSpecFiles(CFlowChemSample& sample, const std::vector<CFileSpec>& files) {
  CChemLibCollectedData* data = sample.GetChemCollectedData();
  if (!data || files.empty()) return nullptr;
  // Every file is read before anything of the sample changes.
  std::vector<CNexilMassSpecInfo> read;
  if (!ReadMassSpecFiles(files, read)) return nullptr;
  CExperimentList& list = data->GetExperimentList();
  CExperiment* parent = CreateExperiment(data, static_cast<uint16_t>(list.GetCount()), 0);
  parent->SetChannelName(data->GetOrigin());
  parent->SetStoredVersion(static_cast<uint8_t>(parent->GetStoredVersion() & 0x7F));
  parent->SetDescription(CStr(IDS_PARENT_NAME));
  list.Append(parent);
  int made = 0;
  for (const CNexilMassSpecInfo& f : read) made += CreateExperiments(f, *parent, sample);
  if (made == 0) {
    // A parent without a linked experiment is no import: it goes again and
    // the sample is not saved.
    LogError(FormatTextWith(CStr(IDS_UNUSABLE), files.front().GetDisplayPath().ToWide()), 2);
    data->RemoveExperiment(list.GetCount() - 1);
    return nullptr;
  }
  sample.SetStatus(1);
  LogImport(sample, files, read);
  if (!sample.SaveAs(CFileSpec())) return nullptr;
  return parent;
}

namespace {

bool ReadMassSpecFiles(const std::vector<CFileSpec>& files, std::vector<CNexilMassSpecInfo>& read) {
  const MassSpecFileKindMap& kinds = MassSpecFileKinds();
  for (const CFileSpec& file : files) {
    // A file of no kind of the table ends the import without a word.
    const auto kind = kinds.find(file.GetExtension());
    if (kind == kinds.end()) return false;
    std::string bytes;
    CNexilMassSpecInfo f;
    if (plat::ReadFile(file.NativePath(), bytes, kMaxFileBytes) == 0) f = ReadMassSpecFileOfKind(bytes, kind->second);
    if (!f.valid) {
      LogMessageBox(FormatTextWith(CStr(f.unidentified ? IDS_NOT_IDENTIFIED : IDS_UNUSABLE), file.GetDisplayPath().ToWide()),
                    nullptr, 2);
      return false;
    }
    if (!MassSpecTimesFit(f.times)) {
      LogMessageBox(FormatTextWith(CStr(IDS_TIMES_TOO_LARGE), file.GetDisplayPath().ToWide()), nullptr, 2);
      return false;
    }
    if (f.warning) LogMessageBox(FormatTextWith(CStr(IDS_READ_WITH_WARNINGS), file.GetDisplayPath().ToWide()), nullptr, 2);
    read.push_back(std::move(f));
  }
  return true;
}

}  // namespace

CExperiment* ImportMassSpecData(CFlowChemSample* sample) {
  if (!sample) return nullptr;
  const std::vector<CFileSpec> files = SelectMassSpecFiles(sample->GetFileSpec());
  if (files.empty()) return nullptr;
  CExperiment* parent = ImportMassSpecFiles(*sample, files);
  if (parent) sample->LogImportedPointsEvents(sample->GetFileSpec());
  return parent;
}

bool ImportMassSpecDataIntoExperiment(CFlowChemSample& sample, CExperiment& parent) {
  if (!sample.GetFileSpec().FileExists()) return false;
  const std::vector<CFileSpec> files = SelectMassSpecFiles(sample.GetFileSpec());
  if (files.empty() || !ImportMassSpecFilesIntoExperiment(sample, parent, files)) return false;
  sample.LogImportedPointsEvents(sample.GetFileSpec());
  return true;
}

}  // namespace NFlowChem
