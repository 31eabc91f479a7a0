#include "gasads/ui/GasAdsMethodWizardPages.h"

#include "adsorptive/AdsorptiveFileCatalog.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SampleBase.h"
#include "forms/Container.h"
#include "forms/FieldData.h"
#include "forms/QdListField.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/StaticField.h"
#include "platform/FileSystem.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MainFrame.h"
#include "adsorptive/AdsorptiveDataSubset.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsMethod.h"

using namespace NGasAdsMethodWizard;

namespace {

const SAdsorptiveFileEntry* CatalogEntry(const CFileSpec& file) {
  if (file.IsEmpty()) return nullptr;
  for (const SAdsorptiveFileEntry& e : AdsorptiveFileCatalog::Get())
    if (e.file.GetFullPath().CollateNoCase(file.GetFullPath()) == 0) return &e;
  return nullptr;
}

CStr Text(unsigned id) {
  CStr s;
  s.LoadString(id);
  return s;
}

}  // namespace

bool CMethodAdsorptiveCombo::AcceptFile(const CFileSpec& file) {
  if (!filter_) return true;
  // Mnemonics compare with their letter case: "KR" is not krypton.
  const SAdsorptiveFileEntry* e = CatalogEntry(file);
  return e && (e->mnemonic == CStr(u"N2") || e->mnemonic == CStr(u"Kr"));
}

CGasMethodWizard::CGasMethodWizard() = default;
CGasMethodWizard::~CGasMethodWizard() = default;

bool CGasMethodWizard::FindDefaultNitrogenFile(CFileSpec& path, CStr& name) {
  const CFileSpec pattern(CStr(u"x.ADP"));
  for (const SAdsorptiveFileEntry& e : AdsorptiveFileCatalog::Get()) {
    if (!e.file.SameExtension(pattern) || e.mnemonic != CStr(u"N2")) continue;
    path = e.file;
    name = e.name;
    return true;
  }
  LogMessageBoxId(NoNitrogenMessage());
  return false;
}

bool CGasMethodWizard::NewPath(CFileSpec& path) {
  if (!NewMethodFileName(kSampleDataId, path)) return false;
  // Without a name sequence the pattern stays: never write a file called "*".
  if (path.GetFileName().Find(CStr(u"*")) >= 0 || path.GetFileName().Find(CStr(u"?")) >= 0) {
    LogMessageBox(CStr(FormatFromStringId(IDS_DOC_NOT_CREATED) % path.GetDisplayPath().ToWide()), nullptr, 2);
    return false;
  }
  return true;
}

bool CGasMethodWizard::Open(plat::MainFrame* main) {
  // Nothing is shown before the method can have a file and a reference gas.
  CFileSpec path;
  if (!NewPath(path)) return false;
  CFileSpec nitrogen;
  CStr name;
  if (!FindDefaultNitrogenFile(nitrogen, name)) return false;
  if (!Create(main)) return false;
  SetWindowText(Text(IDS_TITLE).View());
  if (!BuildPages()) {
    DestroyWindow();
    return false;
  }
  ShowFrame(true);
  if (!GetMethodPages().empty()) SizeLike(*GetMethodPages().front());
  return true;
}

bool CGasMethodWizard::BuildPages() {
  if (!plat::FindDialogTemplate(IDD_KIND_PAGE) || !plat::FindDialogTemplate(IDD_RESULTS_PAGE)) return false;
  auto* first = new CMethodView(this, IDD_KIND_PAGE);
  first->AddField(new CQdRadioField(IDC_MORPHOLOGY_FIRST, IDC_MORPHOLOGY_LAST, MakeFieldData(&morphology_)));
  kinds_ = static_cast<CQdListBoxField*>(first->AddField(new CQdListBoxField(IDC_KIND)));
  first->InitFields();
  if (kinds_) {
    for (int k = 0; k < kKindCount; ++k) kinds_->AddString(Text(IDS_KIND_FIRST + static_cast<unsigned>(k)));
    kinds_->setNotifySelChanged([this] { OnMaterialKindChanged(); });
  }
  first->UpdateFields();
  AddMethodPage(first);

  auto* second = new CMethodView(this, IDD_RESULTS_PAGE);
  soakField_ = static_cast<CQdNumericEditField<double>*>(
      second->AddField(new CQdNumericEditField<double>(IDC_SOAK, soak_, IDC_SOAK_LABEL, IDC_SOAK_UNIT)));
  description_ = static_cast<CQdStaticField*>(second->AddField(new CQdStaticField(IDC_DESCRIPTION, CStr())));
  combo_ = static_cast<CMethodAdsorptiveCombo*>(
      second->AddField(new CMethodAdsorptiveCombo(IDC_ADSORPTIVE, &adsorptiveText_)));
  if (combo_) {
    combo_->ShowBrowseEntry(false);
    combo_->setNotifySelChanged([this] { RebuildResultList(); });
  }
  results_ = static_cast<CQdCheckListBoxField*>(second->AddField(new CQdCheckListBoxField(IDC_RESULTS)));
  second->InitFields();
  second->UpdateFields();
  AddMethodPage(second);

  if (kinds_) kinds_->SetCurSel(0, true);
  OnMaterialKindChanged();
  return true;
}

int CGasMethodWizard::GetMaterialKind() {
  if (!kinds_) return kNoKind;
  const int k = kinds_->GetCurSel();
  return k >= 0 && k < kKindCount ? k : kNoKind;
}

EAdsorptiveClass CGasMethodWizard::GetAdsorptiveClass() {
  if (!combo_) return kOtherGas;
  const SAdsorptiveFileEntry* e = CatalogEntry(combo_->SelectedFile());
  if (!e) return kOtherGas;
  if (e->mnemonic == CStr(u"N2")) return kNitrogen;
  if (e->mnemonic == CStr(u"Kr")) return kKrypton;
  return kOtherGas;
}

void CGasMethodWizard::OnMaterialKindChanged() {
  if (!description_ || !combo_ || !soakField_) return;
  const int kind = GetMaterialKind();
  description_->SetText(kind < kKindCount ? Text(IDS_DESCRIPTION_FIRST + static_cast<unsigned>(kind)) : CStr());
  combo_->SetNitrogenKryptonOnly(kind == 0 || kind == 6);
  combo_->Refill(true);
  if (kind < kKindCount) {
    soak_.SetValue(KindSoakTemperature(kind));
    soakField_->SetValue(soak_.GetValue());
  }
  CStr name;
  if (FindDefaultNitrogenFile(nitrogenFile_, name)) {
    combo_->SelectText(name);
    if (combo_->SelectedFile().IsEmpty() && combo_->GetCount() > 0) combo_->SetCurSel(0, true);
  }
  RebuildResultList();
}

void CGasMethodWizard::RebuildResultList() {
  if (!results_) return;
  // The ticks survive the rebuild, also for choices the new kind hides.
  for (int i = 0; i < results_->GetCount(); ++i) {
    const int choice = results_->GetItemData(i);
    if (choice >= 0 && choice < 6) resultStates_[static_cast<size_t>(choice)] = results_->IsItemChecked(i);
  }
  results_->ResetContent();
  const int kind = GetMaterialKind();
  for (int choice : OfferedResults(kind, GetAdsorptiveClass()))
    results_->AddItem(Text(IDS_RESULT_FIRST + static_cast<unsigned>(choice)), choice, false);
  for (int i = 0; i < results_->GetCount(); ++i) {
    const int choice = results_->GetItemData(i);
    if (choice >= 0 && choice < 6) results_->SetCheckNotify(i, resultStates_[static_cast<size_t>(choice)]);
  }
}

bool CGasMethodWizard::IsResultChecked(int choice) {
  if (!results_) return false;
  for (int i = 0; i < results_->GetCount(); ++i)
    if (results_->GetItemData(i) == choice) return results_->IsItemChecked(i);
  return false;
}

SAnswers CGasMethodWizard::GetAnswers() {
  for (CMethodView* page : GetMethodPages()) page->SaveFields();
  SAnswers a;
  a.morphology = morphology_;
  a.kind = GetMaterialKind();
  a.soakTemperature = soak_.GetValue();
  a.adsorptive = GetAdsorptiveClass();
  for (int c = 0; c < 6; ++c) a.results[static_cast<size_t>(c)] = IsResultChecked(c);
  return a;
}

namespace {

// Opening a record may already have made its file; one the user never saved
// is taken away again, a file that was there before is left alone.
void RemoveUnsavedFile(const CFileSpec& path, bool existed) {
  if (existed || path.IsEmpty() || !path.FileExists()) return;
  plat::RemoveFile(path.NativePath());
}

}  // namespace

bool CGasMethodWizard::SaveMethod() {
  const SAnswers answers = GetAnswers();
  if (!NGasAdsMethodWizard::CanFinish(answers)) {
    LogMessageBoxId(IDS_NOTHING_TICKED);
    return false;
  }
  CFileSpec path;
  if (!NewPath(path)) return false;
  CStr name;
  CFileSpec nitrogen;
  if (!FindDefaultNitrogenFile(nitrogen, name)) return false;
  // The chosen adsorptive is read before anything is written: a missing or
  // unreadable file stops here, and no method names a gas it does not hold.
  // No entry chosen in the combo: the method analyses with the nitrogen
  // found above, as the wizard proposes it.
  CFileSpec chosenFile = combo_ ? combo_->SelectedFile() : CFileSpec();
  if (combo_ && chosenFile.IsEmpty()) chosenFile = nitrogen;
  std::unique_ptr<CAdsorptiveDataSubset> chosen;
  if (!chosenFile.IsEmpty() && chosenFile.FileExists()) chosen = std::make_unique<CAdsorptiveDataSubset>(chosenFile, HRX_READER);
  if (!chosen || !chosen->IsValid()) {
    LogMessageBoxId(NoChosenAdsorptiveMessage());
    return false;
  }
  // The name is taken: the default sample's sequence moves on (and saves
  // it), so the next method or sample made from it gets the next number
  // even while this one is still unsaved or is closed without saving.
  if (CSampleBase* defaults = GetDefaultSample(kSampleDataId)) {
    CStr unused;
    defaults->RenameWithTemplate(unused, true, CStr());
  }
  // New records take their defaults from the default sample's file, which
  // has just been written: read it again.
  if (CFileManager* files = CFileManager::Get()) files->ReloadSampleType(kSampleDataId);
  const bool existed = path.FileExists();
  std::unique_ptr<CGasAdsMethod> method = CreateMethod(answers, path, nitrogen, chosen.get());
  if (!method) {
    RemoveUnsavedFile(path, existed);
    return false;
  }
  created_ = method->GetFileSpec();
  CGasAdsMethod* raw = method.release();
  if (auto* c = dynamic_cast<CContainer*>(raw->OpenEditor())) {
    c->SetNewFile(true);
    editor_ = c;
  } else {
    // Without its window the method can be neither seen nor saved: nothing
    // of it is left behind.
    delete raw;
    RemoveUnsavedFile(created_, existed);
    LogMessageBox(CStr(FormatFromStringId(IDS_DOC_NOT_CREATED) % created_.GetDisplayPath().ToWide()), nullptr, 2);
    created_ = CFileSpec();
  }
  return true;
}

CGasMethodWizard* OpenGasMethodWizard(plat::MainFrame* main) {
  // One wizard at a time: the window's object lives until the next command
  // finds its window gone.
  static std::unique_ptr<CGasMethodWizard> current;
  if (current && current->Exists()) {
    current->ShowFrame(true);
    return current.get();
  }
  current = std::make_unique<CGasMethodWizard>();
  if (!current->Open(main)) {
    if (current->Exists()) current->DestroyWindow();
    current.reset();
    return nullptr;
  }
  return current.get();
}
