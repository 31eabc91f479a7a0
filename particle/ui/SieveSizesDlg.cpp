#include "particle/ui/SieveSizesDlg.h"

#include <cmath>

#include "core/FormatText.h"
#include "core/UnitTypes.h"
#include "core/UnitSelection.h"
#include "forms/EventServer.h"
#include "forms/QdListField.h"
#include "particle/ParticleQuantities.h"

CStr SieveItemText(unsigned standardIndex) {
  const CStdSieveTable* table = CSelectedSieves::GetStdSieveTable();
  if (!table || standardIndex >= table->GetCount()) return CStr();
  const double size = table->GetValue(standardIndex);
  const double shown = std::floor(NPartlib::ParticleSizeUnits().ToDisplay(size));
  const CStr sizeText = FormatTextWith(CStr(u"%.0f"), shown);
  return FormatTextWith(CStr(u"   %-8s           %s"), sizeText.ToWide(), table->GetName(size).ToWide());
}

CSieveSizesDlg::CSieveSizesDlg(plat::Window* parent, CSelectedSieves& selection)
    : CQdFormDialog(parent, IDD), selection_(selection) {
  list_ = new CQdCheckListBoxField(IDC_SIEVES);
  if (!AddField(list_)) list_ = nullptr;
  // A double-click on a sieve ticks it, or clears it, at once.
  if (list_)
    list_->GetClickedServer().AddHandler(SEventRegistration{0, 0, [this](zEvent*) {
      const int at = list_->GetCurSel();
      if (at < 0 || at >= list_->GetCount()) return 1;
      list_->SetCheckNotify(at, !list_->IsItemChecked(at));
      list_->Save();
      return 1;
    }, kEventDoubleClick, this});
}

bool CSieveSizesDlg::InitFields() {
  const bool ok = CQdFormDialog::InitFields();
  auto circle = GetParticleCircleAreaUnitType();
  const bool radius = circle && circle->GetCurrent() == 3;
  if (plat::Window* w = GetDlgItem(IDC_UNIT_TEXT))
    w->SetWindowText(CStr(static_cast<unsigned>(radius ? IDS_SIEVE_SIZES_RADIUS : IDS_SIEVE_SIZES_DIAMETER)).View());
  Fill();
  return ok;
}

void CSieveSizesDlg::Fill() {
  const CStdSieveTable* table = CSelectedSieves::GetStdSieveTable();
  if (!list_ || !list_->GetWnd() || !table) return;
  list_->ResetContent();
  for (unsigned i = 0; i < table->GetCount(); ++i)
    list_->AddItem(SieveItemText(i), static_cast<int>(i), selection_.IndexOf(table->GetValue(i)) >= 0);
}

bool CSieveSizesDlg::CanAccept() {
  const CStdSieveTable* table = CSelectedSieves::GetStdSieveTable();
  if (!list_ || !list_->GetWnd() || !table) return true;
  for (int line = 0; line < list_->GetCount(); ++line) {
    const auto at = static_cast<unsigned>(list_->GetItemData(line));
    if (at >= table->GetCount()) continue;
    const int inSelection = selection_.IndexOf(table->GetValue(at));
    if (list_->IsItemChecked(line) && inSelection < 0) selection_.AddStdSieve(at);
    else if (!list_->IsItemChecked(line) && inSelection >= 0) selection_.RemoveAt(static_cast<unsigned>(inSelection));
  }
  return true;
}

bool EditSelectedSievesInDialog(CSelectedSieves& selection, plat::Window* parent) {
  CSelectedSieves edited(selection);
  CSieveSizesDlg dlg(parent, edited);
  if (!dlg.RunModal()) return false;
  selection = edited;
  return true;
}
