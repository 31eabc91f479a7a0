#include "adsorptive/ui/AdsorptiveEditorPages.h"

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/ui/AdsorptiveDataEditor.h"
#include "documents/ui/DocumentContainer.h"

namespace {
// The simple and the full view of a record.
constexpr int kSimplePages = 23, kFullPages = 21;
}  // namespace

void InstallAdsorptiveEditorPages() {
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        auto* ads = dynamic_cast<CAdsorptiveDataSubset*>(&record);
        if (!ads || ads->GetTypeId() != SUBSET_ADSORPTIVE_FILE || (operation != kSimplePages && operation != kFullPages))
          return previous ? previous(container, record, operation, extra) : false;
        auto* page = new CAdsorptiveDataEditor(&container, *ads, ads->GetFileSpec(), ads->GetSubsetOptions());
        return page->Exists();
      });
}
