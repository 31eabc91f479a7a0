#include "porosimetry/ui/NovicePenPropSubEditor.h"

#include "documents/ui/FileSelectCombo.h"
#include "forms/ButtonField.h"
#include "forms/FieldContainer.h"
#include "forms/FormatId.h"
#include "forms/QdEditor.h"
#include "forms/QdNumericEditField.h"
#include "forms/StaticField.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/ui/HgPoroEditors.h"

using namespace NHgPoroUi;

CNovicePenPropSubEditor::CNovicePenPropSubEditor(CQdEditor* host, CJaxtilPenetrometerProp* record, int fileId,
                                                 int massId)
    : CSubEditor(host), host_(host), record_(record) {
  if (!host_ || !record_) return;
  combo_ = AddPenetrometerCombo(*this, *host_, fileId, *record_, [this] { Refresh(); });
  // The penetrometer stays correctable whatever the sample status: the
  // volumes of entered data are computed from it.
  if (massId && PageHas(*host_, massId))
    mass_ = AddNumericEditField(massId, record_->AssemblyMass, massId + 1, massId + 2);
  else if (!massId && PageHas(*host_, IDC_MASS))
    mass_ = AddNumericEditField(IDC_MASS, record_->AssemblyMass, IDC_MASS_LABEL, IDC_MASS_UNIT);
  if (PageHas(*host_, IDC_EDIT)) AddField(new CQdButtonField(IDC_EDIT, [this] { OnEdit(); }));
  if (PageHas(*host_, IDC_CORRECTION)) AddField(new CQdStaticField(IDC_CORRECTION));
}

CStr CNovicePenPropSubEditor::CorrectionText(const CJaxtilPenetrometerProp& record) {
  const unsigned kind = record.CorrectionType == 0 ? IDS_BLANK_RUN : record.CorrectionType == 1 ? IDS_COMPUTED : IDS_NONE;
  return FormatStringId(IDS_CORRECTION, {CStr(kind)});
}

void CNovicePenPropSubEditor::Refresh() {
  if (!host_ || !record_) return;
  if (combo_) combo_->Load();
  if (mass_) mass_->Load();
  if (plat::Window* w = host_->GetDlgItem(IDC_CORRECTION)) w->SetWindowText(CorrectionText(*record_).View());
}

void CNovicePenPropSubEditor::OnEdit() {
  if (!host_ || !record_) return;
  OpenChildPage(*host_, IDD_PENETROMETER, [this](CContainer* child) -> CQdEditor* {
    auto* full = new CPenPropEditor(child, record_);
    if (!full->Exists()) return nullptr;
    // The penetrometer is edited on its page while that is open.
    for (CQdField* f : {static_cast<CQdField*>(combo_), mass_})
      if (f) f->Enable(false);
    full->SetClosingCallback([this] {
      for (CQdField* f : {static_cast<CQdField*>(combo_), mass_})
        if (f) f->Enable(true);
      Refresh();
    });
    return full;
  });
}

CNovicePenPropSubEditor* CreateNovicePenPropSubEditor(CJaxtilPenetrometerProp& record, CQdEditor& host, int fileId,
                                                      int massId) {
  return static_cast<CNovicePenPropSubEditor*>(
      host.AddSubEditor(new CNovicePenPropSubEditor(&host, &record, fileId, massId)));
}
