#include "reports/framework/ui/OverlayChooser.h"

#include <algorithm>
#include <iterator>

#include "documents/FileSubsystem.h"
#include "platform/ui/Dialog.h"
#include "services/ui/FileListSelector.h"

bool RunOverlayChooser(const OverlayList::SChooserRequest& request, std::vector<CStr>& chosen) {
  SFileSelectParams params = GetFileListSelectParams();
  params.title = request.title;
  params.actionText = CStr();
  params.extraTextField = 0;
  // The pattern of the sample files, whichever family's list this is.
  params.SetFilter(CStr(u"*.SMP"));
  CFileSelectorInfo* info = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE) : nullptr;
  CFileSpec start;
  if (info) start.SetFolder(GetDirectoryInfoPath(*info));
  start.SetFileName(CStr(u"*.SMP"));
  std::vector<CStr> files = request.initial;
  short several = 1;
  CFileListSelector selector(params, files, several, static_cast<uint32_t>(request.flags), start.GetFullPath(), info,
                             OverlayList::kMaxFiles);
  for (const CStr& p : request.patterns) selector.AddPattern(p);
  // Without patterns of its own the chooser lists the files of its family
  // (the applications registered under the chooser mode); an empty include
  // list would otherwise list nothing at all.
  if (request.patterns.empty() && g_pFileSubsystem && request.mode != 0)
    for (const SFileKind& k : g_pFileSubsystem->GetRegisteredFileKinds())
      if (k.key == request.mode) selector.AddPattern(k.text);
  for (const CStr& model : request.acceptedModels) selector.AddPattern(model);
  // A family's chooser hides the other families' sample files: their
  // categories go to the selector's exclusions, its own (the chooser mode)
  // does not. A list of no family hides none.
  constexpr int32_t kCategories[] = {2, 1, 5, 4, 7, 6};
  if (std::find(std::begin(kCategories), std::end(kCategories), request.mode) != std::end(kCategories))
    for (int32_t category : kCategories)
      if (category != request.mode) selector.AddKindsOfCategory(category);
  if (selector.DoModal() != plat::IDOK) return false;
  chosen = std::move(files);
  return true;
}

void InstallOverlayChooser() { OverlayList::SetChooser(RunOverlayChooser); }
