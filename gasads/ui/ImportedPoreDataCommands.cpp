#include "gasads/ui/ImportedPoreDataCommands.h"

#include <string>

#include "core/Log.h"
#include "gasads/ImportedPoreData.h"
#include "gasads/ReportOptionsSubset.h"

namespace {

// The stored list; a damaged record is reported and taken as empty, so the
// user can import again and replace it.
CImportedPoreDataSetList StoredList(const CReportOptionsSubset& options, plat::Window* parent) {
  CImportedPoreDataSetList list;
  CStr message;
  if (!ReadImportedPoreData(options, list, &message)) LogMessageBox(message, parent, 2);
  return list;
}

bool StoreIfChanged(CReportOptionsSubset& options, CImportedPoreDataSetList& list) {
  const std::string before = options.GetImportedPoreDataRecord();
  const uint32_t countBefore = options.GetImportedPoreDataCount();
  if (!WriteImportedPoreData(options, list)) return false;
  return options.GetImportedPoreDataRecord() != before || options.GetImportedPoreDataCount() != countBefore;
}

}  // namespace

bool PasteImportedPoreData(CReportOptionsSubset& options, plat::Window* parent) {
  CImportedPoreDataSetList list = StoredList(options, parent);
  if (!list.PasteFromClipboard(parent)) return false;
  return StoreIfChanged(options, list);
}

bool EditImportedPoreData(CReportOptionsSubset& options, plat::Window* parent) {
  CImportedPoreDataSetList list = StoredList(options, parent);
  if (!list.EditDialog(parent)) return false;
  return StoreIfChanged(options, list);
}
