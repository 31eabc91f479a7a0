#include "gasads/ui/CondSubPages.h"

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/AdsorptiveFileCatalog.h"
#include "adsorptive/AdsorptiveQuantities.h"
#include "adsorptive/PsatVsTDC.h"
#include "adsorptive/ui/AdsorptiveCombos.h"
#include "adsorptive/ui/AdsorptiveDataEditor.h"
#include "adsorptive/ui/PSatTableEditor.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "core/UnitTypes.h"
#include "documents/CoordSubset.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleBase.h"
#include "documents/SubsetFile.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/Container.h"
#include "forms/QdEditor.h"
#include "forms/QdFormView.h"
#include "forms/UnitText.h"
#include "gasads/GasAdsAdsorptiveData.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/PoAndTDC.h"
#include "platform/ui/DialogTemplate.h"

namespace NCondPages {

namespace {

// The factor the sample's reduction uses for the gas it holds: at the
// analysis temperature, from the collected data's compressibility source.
std::function<double()> DensityFactorInUse(CAdsorptiveDataSubset& record) {
  return [&record]() -> double {
    auto* sample = dynamic_cast<CGasAdsSample*>(record.GetRootRecord());
    auto* data = sample ? dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData()) : nullptr;
    if (!data || !(data->GetAnalysisTemperature() > 0)) return 0.0;
    return record.GetDensityConversionFactor(data->GetAnalysisTemperature(), data->GetCompressibilityTable());
  };
}

}  // namespace

void InstallGasPropertyPages() {
  CGasAdsAdsorptiveData::SetEditorFactory(
      [](uint16_t templateId, CGasAdsAdsorptiveData& record, plat::Window* parent) -> plat::Window* {
        auto* frame = dynamic_cast<CContainer*>(parent);
        if (!frame || !GetDialogTemplateSize(templateId).created) return nullptr;
        // Opened from the record that holds the gas: the page of a nested gas.
        SAdsEditorContext context;
        context.hasParentContainer = true;
        context.densityFactorInUse = DensityFactorInUse(record);
        const CCoordSubset* root = record.GetRootRecord();
        return new CAdsorptiveDataEditor(frame, record, root ? root->GetFileSpec() : record.GetFileSpec(),
                                         record.GetSubsetOptions(), context, CStr());
      });
}

bool IsSeparatePoForm(int templateId) {
  // The first button of the Po group (Po measured in the sample tube).
  auto t = plat::FindDialogTemplate(templateId);
  return t && t->FindControl(12600);
}

int FindChildShowing(const CContainer& doc, const CQdEditor* page) {
  if (!page) return -1;
  for (int i = 0; i < doc.GetChildCount(); ++i)
    if (CContainer* c = doc.GetChild(i))
      for (CQdEditor* p : c->GetPages())
        if (p == page) return i;
  return -1;
}

int OpenPsatTablePage(CQdEditor& owner, CPsatVsTDC& table, const CStr& title, const CFileSpec& file) {
  auto* doc = dynamic_cast<CDocumentContainer*>(owner.GetDocumentFrame());
  if (!doc) return -1;
  if (const int open = doc->FindChildWithPage(IDD_PSAT_TABLE_PAGE); open >= 0) {
    doc->ShowChild(open, true);
    return open;
  }
  const int index = doc->AddChild(&owner, nullptr);
  if (index < 0) return -1;
  CContainer* child = doc->GetChild(index);
  auto* page = new PSatTableEditor(&table, child, title.IsEmpty() ? CStr(IDS_NO_GAS) : title, file);
  if (!child->GetPages().empty()) child->ShowPage(static_cast<int>(child->GetPages().size()) - 1, true);
  (void)page;
  doc->ActivateChild(index);
  return index;
}

int OpenConditionsSubEditor(CQdEditor& owner, const CFileSpec& file, int templateId,
                            const std::function<CQdEditor*(CContainer*, const CFileSpec&)>& make,
                            CQdEditor** tracked) {
  auto* doc = dynamic_cast<CDocumentContainer*>(owner.GetDocumentFrame());
  if (!doc) return -1;
  // A second request shows the window that is open.
  if (const int open = doc->FindChildWithPage(templateId); open >= 0) {
    doc->ShowChild(open, true);
    return open;
  }
  const int index = doc->AddChild(&owner, nullptr);
  if (index < 0) return -1;
  if (!GetDialogTemplateSize(templateId).created) return index;
  CContainer* child = doc->GetChild(index);
  CQdEditor* page = make(child, file);
  if (page) child->ShowPage(static_cast<int>(child->GetPages().size()) - 1, true);
  if (tracked && page) {
    *tracked = page;
    page->SetClosingCallback([tracked, page] {
      if (*tracked == page) *tracked = nullptr;
    });
  }
  doc->ActivateChild(index);
  return index;
}

bool TemplateHasControl(int templateId, int controlId) {
  auto t = plat::FindDialogTemplate(templateId);
  return t && t->FindControl(controlId);
}

void ShowPoButtonCaption(CQdEditor& page, int buttonId, unsigned captionId) {
  if (plat::Window* w = page.GetDlgItem(buttonId))
    w->SetWindowText(FormatTextWith(CStr(captionId), UT_GasPo().GetLabel().ToWide()).Std());
}

int OpenAdsorptivePage(CQdEditor& owner, CAdsorptiveDataSubset& record, const CSubsetOptions& options,
                       const CStr& title, const CFileSpec& file, CQdEditor*& tracked,
                       std::function<void()> onClosed) {
  auto* doc = dynamic_cast<CDocumentContainer*>(owner.GetDocumentFrame());
  if (!doc) return -1;
  if (const int open = FindChildShowing(*doc, tracked); open >= 0) {
    doc->ShowChild(open, true);
    return open;
  }
  const int index = doc->AddChild(&owner, nullptr);
  if (index < 0) return -1;
  CContainer* child = doc->GetChild(index);
  // A gas of this family makes its page itself, on the form of its model.
  CAdsorptiveDataEditor* page = nullptr;
  if (auto* gas = dynamic_cast<CGasAdsAdsorptiveData*>(&record))
    page = dynamic_cast<CAdsorptiveDataEditor*>(gas->CreateEditor(child));
  if (!page) {
    SAdsEditorContext context;
    context.hasParentContainer = true;
    context.densityFactorInUse = DensityFactorInUse(record);
    page = new CAdsorptiveDataEditor(child, record, file, options, context, title);
  }
  if (page->Exists()) {
    page->SetTitle(title);
    child->ShowPage(static_cast<int>(child->GetPages().size()) - 1, true);
    tracked = page;
    IContainerRegistry* registry = GetContainerRegistry();
    if (registry) registry->AddModelessOwner(child);
    CQdEditor** slot = &tracked;
    CQdEditor* opener = &owner;
    page->SetClosingCallback([slot, page, child, opener, onClosed = std::move(onClosed)] {
      if (IContainerRegistry* r = GetContainerRegistry()) r->RemoveModelessOwner(child);
      if (*slot == page) *slot = nullptr;
      if (!onClosed) return;
      // The opener gives its gas list back; a status that arrived while the
      // gas page was open (points imported) still locks it.
      onClosed();
      opener->ReapplySampleStatus();
    });
  }
  doc->ActivateChild(index);
  return index;
}

void FollowPoSymbol(CQdEditor& page, int templateId) {
  page.SetTitle(FormatTextWith(CStr(IDS_PO_TITLE), UT_GasPo().GetLabel().ToWide()));
  const CStr label = UT_GasPo().GetLabel();
  const CStr lower(IDS_PO_LOWER), upper(IDS_PO_UPPER);
  const std::u16string from = (label == lower ? upper : lower).Std(), to = label.Std();
  if (from.empty() || from == to) return;
  auto t = plat::FindDialogTemplate(templateId);
  if (!t) return;
  for (const plat::ControlTemplate& c : t->controls) {
    plat::Window* w = c.id > 0 ? page.GetDlgItem(c.id) : nullptr;
    if (!w) continue;
    std::u16string text = w->GetWindowText();
    bool replaced = false;
    for (size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
      replaced = true;
    }
    if (replaced) w->SetWindowText(text);
  }
}

void ShowPsatSpans(CQdEditor& page, const CPsatVsTDC& t, int pressuresId, int temperaturesId) {
  const size_t n = t.PsatTableSize();
  if (plat::Window* w = page.GetDlgItem(pressuresId)) {
    const DPoPress lo(n ? t.PsatTablePressure(0) : 0), hi(n ? t.PsatTablePressure(n - 1) : 0);
    w->SetWindowText(FormatTextWith(CStr(IDS_PSAT_PRESSURES), lo.Format().ToWide(), hi.Format().ToWide(),
                                    lo.GetUnits().GetLabel().ToWide())
                         .Std());
  }
  if (plat::Window* w = page.GetDlgItem(temperaturesId)) {
    const DBathTemp lo(n ? t.PsatTableTemperature(0) : 0), hi(n ? t.PsatTableTemperature(n - 1) : 0);
    w->SetWindowText(FormatTextWith(CStr(IDS_PSAT_TEMPERATURES), lo.Format().ToWide(), hi.Format().ToWide(),
                                    lo.GetUnits().GetLabel().ToWide())
                         .Std());
  }
}

SPsatGasBackup SPsatGasBackup::Of(const PoAndTDC& record) {
  return {record.PsatGasFormula, record.PsatGasName, record.PsatVsT, record.MaxManifoldPressure};
}

bool ApplyPsatGasChoice(PoAndTDC& record, CAdsorptiveFileCombo& combo, const SPsatGasBackup& backup,
                        CStr& boundName) {
  const CFileSpec file = combo.SelectedFile();
  if (file.IsEmpty()) {
    // The entry of the name the record had: back to the page-opening gas.
    record.PsatGasFormula = backup.formula;
    record.PsatGasName = backup.name;
    record.PsatVsT = backup.table;
    record.MaxManifoldPressure = backup.maxPressure;
    return true;
  }
  // Read into a scratch record first, so a damaged file leaves the
  // conditions' Psat gas untouched.
  CAdsorptiveDataSubset gas;
  CStr error;
  if (!LoadChosenAdsorptive(file, gas, error)) {
    ReportAdsorptiveChoiceError(combo.GetWnd(), error);
    boundName = record.PsatGasName;
    combo.Refill(true);
    combo.SelectText(record.PsatGasName);
    return false;
  }
  record.PsatGasFormula = gas.GetMnemonic();
  record.PsatGasName = gas.GetName();
  record.PsatVsT = gas.GetPsatVsT();
  record.MaxManifoldPressure = static_cast<double>(gas.GetMaxManifoldPressure(0));
  return true;
}

CLocalAdsorptiveCombo* AddLocalAdsorptiveCombo(CQdEditorBase& editor, int controlId, CAdsorptiveDataSubset* record) {
  if (!record) return nullptr;
  return static_cast<CLocalAdsorptiveCombo*>(editor.AddField(new CLocalAdsorptiveCombo(controlId, record)));
}

bool RefusePoAndTForModel(plat::Window* parent, const CCoordSubset& conditions) {
  if (!g_pFileSubsystem) return false;
  const CSampleBase* def = g_pFileSubsystem->GetDefaultSample(300);
  const CSubsetFile* defFile = def ? def->GetSubsetFile() : nullptr;
  const CSubsetFile* ownFile = conditions.GetSubsetFile();
  if (!defFile || !ownFile) return false;
  const CStr current = defFile->GetAttribute(0);
  const CStr own = ownFile->GetAttribute(0);
  const bool newModel = current == CStr(u"Hilp") || current == CStr(u"Rozb");
  const bool oldConditions = own == CStr(u"Drux") || own == CStr(u"Vorb");
  if (!newModel || !oldConditions) return false;
  LogMessageBox(FormatTextWith(CStr(IDS_OTHER_MODEL), current.ToWide()), parent, 2);
  return true;
}

}  // namespace NCondPages
