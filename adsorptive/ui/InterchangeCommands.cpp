#include "adsorptive/ui/InterchangeCommands.h"

#include "adsorptive/AdsorptiveDataSubset.h"
#include "forms/QdFormDialog.h"

CQdPostErrorDlg* ShowInterchangeMessage(plat::Window* parent, const SFpiMessage& m) {
  if (m.Ok()) return nullptr;
  auto* dlg = new CQdPostErrorDlg(parent, m.Text(), true, false);
  if (!dlg->CreateModeless(parent)) {
    delete dlg;
    return nullptr;
  }
  return dlg;
}

bool ImportInterchange(plat::Window* parent, CAdsorptiveDataSubset& record, const CFileSpec& file, std::string_view salt,
                       bool readBlends, CQdPostErrorDlg** shown) {
  const SFpiMessage m = ImportInterchangeFile(file, record, salt, readBlends);
  CQdPostErrorDlg* dlg = ShowInterchangeMessage(parent, m);
  if (shown) *shown = dlg;
  return m.Ok();
}

bool ExportInterchange(plat::Window* parent, const CAdsorptiveDataSubset& record, const CFileSpec& file,
                       CQdPostErrorDlg** shown) {
  bool wrote = false;
  const SFpiMessage m = ExportInterchangeFile(file, record, &wrote);
  CQdPostErrorDlg* dlg = ShowInterchangeMessage(parent, m);
  if (shown) *shown = dlg;
  return wrote;
}
