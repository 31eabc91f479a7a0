// The main frame's commands over many files: import (1017), export (1016)
// and the report run (1018), with their enabling rules.
//
// The import never removes a sample the user agreed to replace before its
// successor is complete: the new file is written beside it and renamed over
// it, so a failed import leaves the old file as it was.
#include "app/MainFrameBatch.h"

#include <algorithm>
#include <map>
#include <vector>

#include "app/MainFrameBase.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/CoordSubset.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/FileSelectorInfo.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleBase.h"
#include "documents/SampleInformation.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/StableFilesScope.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "documents/DocText.h"
#include "forms/QdMenu.h"
#include "platform/FileSystem.h"
#include "platform/ui/DeferredCall.h"
#include "platform/ui/ProgressDialog.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ui/ExportOptions.h"
#include "reports/framework/ui/ReportDestinationStep.h"
#include "services/ProfileFile.h"

namespace {

enum : unsigned { ID_IMPORT = 1017, ID_LIST_FILES = 1011, ID_AUDIT_TRAIL = 1295 };
enum : int { kDirImport = 15, kDirSamples = 1 };
enum : uint16_t { kTypeGasAds = 300, kTypeDynamicChemi = 901, kTypeBreakthrough = 907 };
// Data sets of one source beyond this many are not imported.
constexpr int kMaxDataSets = 10000;
constexpr int kCompact = 54;

std::map<uint16_t, DataSetImporter>& Importers() {
  static std::map<uint16_t, DataSetImporter> table;
  return table;
}

CStr Compact(const CFileSpec& f) { return f.GetCompactPath(kCompact); }

// "File 3 of 100: ...\SAMPLE.SMP", the line of a run's progress dialog.
CStr FileProgressText(size_t at, size_t count, const CFileSpec& f) {
  return FormatStringId(IDS_FILE_PROGRESS, {static_cast<int64_t>(at + 1), static_cast<int64_t>(count), Compact(f)});
}

CFileSpec FolderFile(int directoryKind, const CStr& name) {
  CFileSpec f;
  if (g_pFileSubsystem) f.SetFolder(GetDirectoryInfoDisplay(g_pFileSubsystem->GetDirectoryInfo(directoryKind)));
  f.SetFileName(name);
  return f;
}

bool FileThere(const CFileSpec& f) {
  plat::FileStat st;
  return plat::Stat(f.NativePath(), st) == 0 && st.exists;
}

// The file a replacing import writes first, beside the target.
CFileSpec BesideTarget(const CFileSpec& target) {
  CFileSpec f = target;
  f.SetStem(CStr(u"~import-") + target.GetStem());
  return f;
}

// Whether a user text of the sample still holds the "$" of its id template.
bool TakesSampleName(CSampleBase& sample) {
  const CSampleInformationBase* info = sample.GetSampleInfo();
  if (!info) return false;
  for (int n = 1; n <= 3; ++n)
    if (info->GetUserText(n).Find(u'$') >= 0) return true;
  return false;
}

}  // namespace

void RegisterDataSetImporter(uint16_t documentType, DataSetImporter importer) {
  if (importer) Importers()[documentType] = std::move(importer);
  else Importers().erase(documentType);
}

int ImportDataSet(uint16_t documentType, CSampleBase& sample, const CFileSpec& source, int index, CStr& detail,
                  CStr* notice) {
  auto it = Importers().find(documentType);
  if (it != Importers().end()) return it->second(sample, source, index, detail);
  if (documentType == kTypeGasAds) return ImportGasAdsDataSet(sample, source, index, detail, notice);
  // A family without a data-set importer reads the file as one data set.
  // Its importer answers 0 for every failure; texts beside a data set it
  // read are notices, and the sample is written with them.
  if (index != 0) return 0;
  CStr messages;
  if (sample.ImportForeignFile(messages, source, 0) == 0) {
    detail += messages;
    return 0;
  }
  if (notice) *notice += messages;
  else detail += messages;
  return 1;
}

uint16_t ImportTypeOfSource(const CFileSpec& source) {
  const CStr& ext = source.GetExtension();
  if (ext.CollateNoCase(u".MWelkar") == 0) return kTypeBreakthrough;
  if (ext.CollateNoCase(u".Zolt") == 0) return kTypeDynamicChemi;
  return kTypeGasAds;
}

CStr CMainFrameBase::FormatImportLine(const CFileSpec& source, const CFileSpec& target, const CStr& detail) {
  CStr line(FormatFromStringId(IDS_IMPORT_LINE) % Compact(source).ToWide() % Compact(target).ToWide());
  line += detail;
  line += u"\r\n";
  return line;
}

int CMainFrameBase::ImportSampleFile(const CFileSpec& source, int index, const CFileSpec& target, CStr& messages,
                                     bool& reported, uint16_t& type, bool replace) {
  if (!replace && FileThere(target)) {
    messages += FormatImportLine(source, target, CStr());
    return 0;
  }
  const uint16_t docType = ImportTypeOfSource(source);
  // The new document is bound to a file of its own beside the target: bound
  // to the target itself it would open the file it is to replace.
  const CFileSpec scratch = BesideTarget(target);
  plat::RemoveFile(scratch.NativePath());
  std::unique_ptr<CCoordSubset> document = CreateSampleForType(docType, scratch, HRX_EDIT, false);
  // Whatever happens, no scratch file is left behind.
  struct SScratchGuard {
    std::unique_ptr<CCoordSubset>& document;
    const CFileSpec& path;
    ~SScratchGuard() {
      document.reset();
      plat::RemoveFile(path.NativePath());
    }
  } guard{document, scratch};
  auto* sample = dynamic_cast<CSampleBase*>(document.get());
  if (!sample || !sample->IsValid()) {
    // A kind of source whose family is not installed says so rather than
    // vanishing from the report.
    reported = true;
    const bool known = GetSampleTypes().count(docType) != 0;
    messages += FormatImportLine(source, target,
                                 known ? CStr(FormatFromStringId(IDS_DOC_NOT_CREATED) % target.GetStem().ToWide())
                                       : CStr(FormatFromStringId(IDS_IMPORT_TYPE_MISSING) % docType));
    type = 0;
    return 0;
  }
  CStr detail, notice;
  int n = 0;
  {
    // The details go into the one report at the end, not into a box each.
    CLogQuietScope quiet;
    n = ImportDataSet(docType, *sample, source, index, detail, &notice);
  }
  // A first data set that is neither read nor refused with a reason is
  // still named in the report: the file must not vanish from it as if done.
  if (n <= 0 && detail.IsEmpty() && index == 0) detail = CStr(unsigned(IDS_IMPORT_NOTHING));
  if (n <= 0 && detail.IsEmpty()) return 0;
  // A data set that came with a failure text is reported, not written: an
  // empty sample under the source's name would pass for an imported one.
  const bool failed = !detail.IsEmpty();
  CFileSpec setTarget = target;
  bool replaceSet = replace;
  if (n >= 2) {
    setTarget.SetStem(target.GetStem() + CStr(u"-") + CStr::FromUtf8(std::to_string(index)));
    replaceSet = false;
  }
  if (n > 0 && !failed && FileThere(setTarget) && !replaceSet) {
    const SLogAnswer a =
        LogYesNoCancel(CStr(FormatFromStringId(IDS_IMPORT_REPLACE) % setTarget.GetDisplayPath().ToWide()), this, 2);
    if (!a.IsYes()) return 0;
    replaceSet = true;
  }
  bool written = !failed;
  if (n > 0 && !failed) {
    // The sample id is its template expanded, as a new sample's is: the
    // default sample's next number, which the import then uses up.
    if (TakesSampleName(*sample)) {
      sample->SetSampleId(CStr());
      if (CSampleBase* def = g_pFileSubsystem ? g_pFileSubsystem->GetDefaultSample(docType) : nullptr) {
        CStr unused;
        def->RenameWithTemplate(unused, true, CStr());
      }
    }
    if (CSampleInformationBase* info = sample->GetSampleInfo(); info && info->GetDescription().IsEmpty()) {
      std::u16string text = CStr(IDS_IMPORT_DESCRIPTION).Std();
      const std::u16string stem = setTarget.GetStem().Std();
      for (size_t at = text.find(u'$'); at != std::u16string::npos; at = text.find(u'$', at + stem.size()))
        text.replace(at, 1, stem);
      info->SetDescription(CStr(text));
    }
    const bool existing = replaceSet && FileThere(setTarget);
    const CFileSpec writeTo = existing ? BesideTarget(setTarget) : setTarget;
    written = sample->SaveAs(writeTo) != 0 && FileThere(writeTo);
    if (written && existing) {
      // Only a complete file takes the old one's place.
      written = plat::RenameFile(writeTo.NativePath(), setTarget.NativePath()) == 0;
    }
    if (!written) {
      if (existing) plat::RemoveFile(writeTo.NativePath());
      detail += CStr(IDS_IMPORT_NOT_WRITTEN);
    } else {
      sample->LogImportedPointsEvents(setTarget);
    }
  }
  if (!detail.IsEmpty()) {
    reported = true;
    messages += FormatImportLine(source, setTarget, detail);
  } else if (written && !notice.IsEmpty()) {
    // Imported, with something the user has to look at (an older file's
    // gas to choose, points that were dropped).
    reported = true;
    messages += FormatImportLine(source, setTarget, notice);
  } else if (docType == kTypeGasAds) {
    messages += CStr(FormatFromStringId(IDS_IMPORT_DONE_POINTS) % Compact(source).ToWide() %
                     Compact(setTarget).ToWide() % GasAdsImportedPointCount(*sample));
    messages += u"\r\n";
  }
  type = ((docType == kTypeDynamicChemi || docType == kTypeBreakthrough) && n != 0 && written) ? docType : 0;
  // The further data sets are still tried after one that failed.
  return failed && n > 0 ? n : (written ? n : 0);
}

int CMainFrameBase::OnImport(zEvent*) {
  if (!g_pFileSubsystem) return 1;
  SFileSelectParams params = GetFileSelectParams(10);
  const CFileSpec samples = FolderFile(kDirSamples, CStr(u"*.SMP"));
  params.SetDestinationPattern(samples.GetFullPath());
  // The sources are named as the first import type names them.
  const CStr firstPattern = GetFirstImportPattern().IsEmpty() ? CStr(u"*.*") : GetFirstImportPattern();
  const CFileSpec sourcePath = FolderFile(kDirImport, firstPattern);
  CFileSelectorInfo* sourceDir = &g_pFileSubsystem->GetDirectoryInfo(kDirImport);
  CFileSelector selector(params, sourcePath.GetFullPath(), sourceDir, 0u, CStr(IDS_IMPORT_DESCRIPTION), this);
  const std::vector<CFileSpec> chosen = selector.ChooseFiles();
  if (selector.IsCancelled() || chosen.empty()) return 1;
  sourceDir->SetDirectory(chosen.front().GetFolder());

  struct SPair {
    CFileSpec source, target;
    bool replace = false;
  };
  std::vector<SPair> pairs;
  CStr messages;
  for (const CFileSpec& source : chosen) {
    CFileSpec target = samples;
    target.SetStem(source.GetStem());
    target.SetExtension(u".SMP");
    if (CContainer* open = FindContainerByFile(target)) {
      if (!open->RequestClose(true)) continue;
    }
    if (FileThere(target)) {
      const SLogAnswer a =
          LogYesNoCancel(CStr(FormatFromStringId(IDS_IMPORT_REPLACE) % target.GetDisplayPath().ToWide()), this, 2);
      if (a.IsCancel()) break;
      if (a.IsNo()) {
        // Kept as it was: the summary still names the file, so that none of
        // the chosen files goes unmentioned.
        messages += FormatImportLine(source, target, CStr(unsigned(IDS_IMPORT_KEPT)));
        continue;
      }
      pairs.push_back({source, target, true});
      continue;
    }
    pairs.push_back({source, target, false});
  }

  bool reported = false;
  // Several sources show how far the import is; it may be stopped between
  // two sources (a source begun is imported whole).
  plat::ProgressDialog progress(this, CStr(unsigned(IDS_IMPORT_PROGRESS)).View(), static_cast<int>(pairs.size()));
  for (size_t p = 0; p < pairs.size(); ++p) {
    const SPair& pair = pairs[p];
    if (pairs.size() > 1 && !progress.Step(static_cast<int>(p), FileProgressText(p, pairs.size(), pair.source).View())) {
      // The sources not begun are named as not imported.
      for (size_t q = p; q < pairs.size(); ++q)
        messages += FormatImportLine(pairs[q].source, pairs[q].target, CStr(unsigned(IDS_IMPORT_CANCELLED)));
      break;
    }
    uint16_t type = 0;
    CFileSpec last = pair.target;
    if (!FileThere(pair.source)) {
      reported = true;
      messages += FormatImportLine(pair.source, pair.target, CStr(1794u));
      continue;
    }
    const int n = ImportSampleFile(pair.source, 0, pair.target, messages, reported, type, pair.replace);
    if (n >= 2) last.SetStem(pair.target.GetStem() + CStr(u"-0"));
    // A Yes for the source's own target holds for all its data sets, which
    // are written beside it under their own names.
    for (int i = 1; i < n && i < kMaxDataSets; ++i) {
      ImportSampleFile(pair.source, i, pair.target, messages, reported, type, pair.replace);
      last = pair.target;
      last.SetStem(pair.target.GetStem() + CStr(u"-") + CStr::FromUtf8(std::to_string(i)));
    }
    // The imported sample opens as the file it now is, as File > Open opens
    // it: a window over a new, untitled document would save it elsewhere.
    if (type != 0) OpenFiles({last});
  }
  progress.Finish();
  if (!messages.IsEmpty()) LogError(messages, reported ? 2 : 3);
  return 1;
}

int CMainFrameBase::OnExport(zEvent*) {
  if (exportFunctions_.empty()) return 1;
  CFileSpec initial = FolderFile(kDirSamples, CStr(u"*.SMP"));
  if (CContainer* active = GetActiveContainer(0, false))
    if (auto* sample = dynamic_cast<CSampleBase*>(active->GetDocument()); sample && sample->GetStatus() != 0)
      initial = sample->GetFileSpec();
  SFileSelectParams params = GetFileSelectParams(3);
  params.SetActionTextId(2427);
  params.SetTitleId(1602);
  params.SetShowColumn2(true);
  params.SetMustExist(true);
  // Existing files only, as in an open dialog.
  params.SetOverwriteAllowed(false);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(kDirSamples) : nullptr;
  std::unique_ptr<CFileSelector> selector = MakeFileSelector(params, initial, dir);
  std::vector<int32_t> kinds;
  for (const auto& [id, e] : fileTypes_) {
    const SFileKindRow& row = FindFileKindByPath(CFileSpec(e.wildcard));
    if (row.kind == 0 || row.fileType == FILETYPE_NONE) continue;
    kinds.push_back(row.kind);
  }
  if (!kinds.empty()) selector->SetFileTypeFilter(kinds, CStr(IDS_COMBINED_FILTER));
  selector->AddAllFilesFilter();
  const std::vector<CFileSpec> chosen = selector->ChooseFiles();
  if (selector->IsCancelled() || chosen.empty()) return 1;

  // The family of a file is the code of the instrument model row whose
  // name is the file's application name.
  std::map<CStr, int> familyOfName;
  if (g_pFileSubsystem)
    for (const SFileKind& row : g_pFileSubsystem->GetRegisteredFileKinds())
      if (row.id == 0 && !row.text.IsEmpty()) familyOfName.emplace(row.text, row.key);
  std::map<int, std::vector<CFileSpec>> groups;
  CStr dropped;
  for (const CFileSpec& f : chosen) {
    const CStr app = CFileManager::Get() ? CFileManager::Get()->GetCachedAttribute(f, 0) : CStr();
    auto fam = familyOfName.find(app);
    if (fam == familyOfName.end() || !exportFunctions_.count(fam->second)) {
      dropped += CStr(u"\r\n") + Compact(f);
      continue;
    }
    groups[fam->second].push_back(f);
  }
  CReportDest destination;
  // The exported files are written beside their records; until the user
  // chose an export folder, the folder offered is theirs, not an empty one
  // the dialog would refuse.
  if (!chosen.empty()) destination.FileSpec().SetFolder(chosen.front().GetFolder());
  CExportOptions options;
  for (const auto& [family, files] : groups) {
    // A family's export answers false when the user cancelled its options
    // dialog: that ends the export, and nothing went wrong to be told.
    if (!exportFunctions_.at(family)(files, &destination, &options)) break;
  }
  if (!dropped.IsEmpty())
    LogMessageBox(CStr(FormatFromStringId(IDS_EXPORT_NO_FUNCTION) % dropped.ToWide()), nullptr, 2);
  return 1;
}

int CMainFrameBase::OnReportRun(zEvent*) {
  if (commandFlags_.empty()) return 1;
  // The window the user worked in stays in front: the run's dialogs and
  // reports pass through windows of their own, whose going would bring
  // another forward.
  CContainer* front = GetActiveContainer(0, false);
  CFileSpec initial = FolderFile(kDirSamples, CStr(u"*.SMP"));
  if (CContainer* active = GetActiveContainer(0, false)) {
    auto flags = commandFlags_.find(active->GetDocumentType());
    auto* sample = dynamic_cast<CSampleBase*>(active->GetDocument());
    if (flags != commandFlags_.end() && sample && (uint32_t(sample->GetStatus()) & flags->second) != 0)
      initial = sample->GetFileSpec();
  }
  CFileSpec selectorPath = initial;
  selectorPath.SetFileName(u"*.RPT");
  SFileSelectParams params = GetFileSelectParams(5);
  // The destination starts as a report beside the initial file.
  params.SetDestinationPattern(selectorPath.GetFullPath());
  params.SetTitleId(1618);
  params.SetActionTextId(IDS_REPORT_RUN_ACTION);
  auto first = fileTypes_.find(commandFlags_.begin()->first);
  if (first != fileTypes_.end()) params.SetFilter(first->second.wildcard);
  params.SetShowColumn2(true);
  params.SetShowColumn3(true);
  params.SetMultiSelect(true);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(kDirSamples) : nullptr;
  CFileSelector selector(params, initial.GetFullPath(), dir, combinedCommandFlags, CStr(), this);
  selector.SkipStatusCheck();
  const std::vector<CFileSpec> chosen = selector.ChooseFiles();
  if (selector.IsCancelled() || chosen.empty()) return 1;
  CReportDest fallback;
  CReportDest* dest = GetSelectorReportDest(selector);
  if (!dest) dest = &fallback;
  // What the reports store as they go (folders, the last choices) is written
  // to the settings file once, when the run is over.
  NProfile::CWritesTogether settingsTogether;
  // Every sample of the run asks for the gas files of its fresh records and
  // the gas folder: within the run the first answers stand, as in an SPC
  // computation, and the next run asks again.
  const CStableFilesScope stableFiles;
  std::vector<CStr> folders;
  size_t done = 0;
  // A long run shows how far it is and may be stopped between two files.
  plat::ProgressDialog progress(this, CStr(unsigned(IDS_REPORT_RUN_PROGRESS)).View(), static_cast<int>(chosen.size()));
  for (size_t i = 0; i < chosen.size(); ++i) {
    if (!progress.Step(static_cast<int>(i), FileProgressText(i, chosen.size(), chosen[i]).View())) break;
    // Each run gets its own copy: a run may name its file in the destination.
    CReportDest one(*dest);
    if (one.kind == CReportDest::kFile) {
      CFileSpec out = one.GetFileSpec();
      out.SetStem(chosen[i].GetStem());
      if (out.GetFolder().IsEmpty()) out.SetFolder(chosen[i].GetFolder());
      const CStr pattern = CReportDest::GetExportFilePattern(one.exportType);
      if (!pattern.IsEmpty()) out.SetExtension(CFileSpec(pattern).GetExtension());
      one.SetFileSpec(out);
      const CStr folder = out.GetFolder();
      if (std::find_if(folders.begin(), folders.end(), [&](const CStr& f) { return f.Std() == folder.Std(); }) ==
          folders.end())
        folders.push_back(folder);
    }
    // A file open in a window with a field in error is reported from what
    // that window holds, whose member keeps the last valid value: the file
    // is left out, naming the field, as the window's Report refuses.
    if (CContainer* open = FindContainerByFile(chosen[i]); open && open->GetRootContainer()->HasFieldErrors()) {
      const CStr why = open->GetRootContainer()->DescribeFieldInError(IDS_REPORT_RUN_FIELD_WHY);
      LogError(CStr(FormatFromStringId(IDS_REPORT_RUN_FIELD_IN_ERROR) % chosen[i].GetDisplayPath().ToWide() %
                    (why.IsEmpty() ? CStr(IDS_SAVE_FIELD_ERROR) : why).ToWide()),
               2);
      continue;
    }
    GenerateReportForFile(chosen[i], one, false);
    ++done;
  }
  progress.Finish();
  // The run says that it ended and where its reports went (the folders of
  // the files written, the printer), in the status bar and the event log.
  CStr where;
  if (dest->kind == CReportDest::kFile) {
    for (const CStr& f : folders) where += (where.IsEmpty() ? CStr() : CStr(u"; ")) + CFileSpec(f).GetDisplayPath();
  }
  const unsigned id = dest->kind == CReportDest::kFile      ? IDS_REPORT_RUN_DONE_FILES
                      : dest->kind == CReportDest::kPrinter ? IDS_REPORT_RUN_DONE_PRINTER
                                                            : IDS_REPORT_RUN_DONE_SCREEN;
  const CStr said = id == IDS_REPORT_RUN_DONE_FILES
                        ? CStr(FormatFromStringId(id) % int(done) % int(chosen.size()) % where.ToWide())
                        : CStr(FormatFromStringId(id) % int(done) % int(chosen.size()));
  SetStatusText(said.View());
  LogInfo(said);
  if (front && dest->kind != CReportDest::kScreen) {
    // The report windows' closes are posted and each posts its deletion,
    // which hands the activation on to another window: the one the user
    // worked in is brought back after those.
    auto bringBack = [this, front] {
      if (std::find(containers_.begin(), containers_.end(), front) != containers_.end() && front->Exists())
        front->ActivateFrame();
    };
    bringBack();
    plat::CallLater([bringBack] { plat::CallLater(bringBack); });
  }
  return 1;
}

void CMainFrameBase::UpdateBatchCommandState() {
  if (!menu_) return;
  const bool restricted = g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser();
  menu_->EnableItem(ID_FILE_EXPORT, !exportFunctions_.empty());
  menu_->EnableItem(ID_IMPORT, !restricted && !fileTypes_.empty());
  menu_->EnableItem(ID_LIST_FILES, !fileTypes_.empty());
  menu_->EnableItem(ID_FILE_REPORT_RUN, !commandFlags_.empty());
}
