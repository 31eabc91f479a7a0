#include "particle/ui/OverlayFileChooser.h"

#include <algorithm>

#include "core/FormatText.h"
#include "particle/PartReportOptions.h"
#include "platform/ui/MessageBox.h"
#include "reports/framework/OverlayList.h"

namespace NPartlib {

bool COverlayFileChooser::Choose(COverlayFileList& list, plat::Window* parent) {
  const unsigned kept = list.GetCount();
  OverlayList chooser;
  chooser.SetChooserMode(kChooserMode, kChooserFlags);
  chooser.AddPattern(CStr(u"*.SMP"));
  const unsigned offered = std::min<unsigned>(kept, OverlayList::kMaxFiles);
  for (unsigned i = 0; i < offered; ++i)
    chooser.SetFile(static_cast<int>(i), list.GetAt(i).File.GetFullPath());
  const bool confirmed = chooser.ChooseFiles();
  const unsigned chosen = chooser.GetCount();
  if (confirmed && chosen > kept) {
    const CStr text = FormatTextWith(CStr(static_cast<unsigned>(IDS_OVERLAYS_LEFT_OUT)), kept, chosen - kept);
    plat::MessageBox(parent, text.View(), CStr(list.GetTitleId()).View(), plat::MB_OK | plat::MB_ICONWARNING);
  }
  for (unsigned i = 0; i < kept; ++i) {
    CRefFile* entry = list.GetEditable(i);
    const CStr& path = chooser.GetFile(static_cast<int>(i));
    if (entry->File.GetFullPath() == path) continue;
    entry->Clear();
    if (!path.IsEmpty()) entry->File = CFileSpec(path);
  }
  return confirmed;
}

}  // namespace NPartlib
