#include "chemi/static/ui/ChemStatPointsImport.h"

#include <sstream>
#include <string>

#include "chemi/static/CollectedData.h"
#include "platform/ui/Controls.h"

int ImportChemStatPointsFromClipboard(CollectedData& data) {
  const CStr source(CollectedData::IDS_CLIPBOARD);
  const std::u16string clip = plat::GetClipboardText();
  if (clip.empty()) {
    CollectedData::ReportImportResult(CollectedData::kImportNoText, source);
    return CollectedData::kImportNoText;
  }
  std::istringstream text(CollectedData::NarrowClipboardText(clip));
  return data.ImportPointsText(text, source);
}
