#include "documents/ui/ReportDest.h"

#include "documents/DocumentShell.h"
#include "documents/FileSubsystem.h"
#include "forms/DirSelectEditField.h"
#include "forms/EditorBase.h"
#include "forms/QdComboField.h"
#include "forms/QdSpinButtonField.h"
#include "forms/RadioField.h"

namespace {
const CStr kPrivate(u"private");
}

CReportDest::CReportDest() { SetDefaults(); }
CReportDest::~CReportDest() = default;

void CReportDest::SetDefaults() {
  outputFlag_ = 0;
  exportFlag_ = 0;
  const int kind = ReadProfileInt(kPrivate, CStr(u"ReportDestination"), 0);
  destination_ = kind >= 0 && kind <= 3 ? static_cast<uint16_t>(kind) : 0;
  copies_ = 1;
  const int type = ReadProfileInt(kPrivate, CStr(u"ReportFileType"), 3);
  exportType_ = type >= 1 && type <= 4 ? static_cast<uint16_t>(type) : 3;
  exportOption_ = 0;
  file_ = CFileSpec();
  file_.SetFileName(GetTypeExtension(exportType_));
}

void CReportDest::Assign(const CReportDest& other) {
  outputFlag_ = other.outputFlag_;
  exportFlag_ = other.exportFlag_;
  destination_ = other.destination_;
  exportType_ = other.exportType_;
  file_ = other.file_;
}

CStr CReportDest::GetTypeExtension(uint16_t type) {
  switch (type) {
    case 1: return CStr(u"*.XLS");
    case 2: return CStr(u"*.XML");
    case 3: return CStr(u"*.PDF");
    case 4: return CStr(u"*.TXT");
    default: return CStr();
  }
}

unsigned CReportDest::GetTypeTextId(uint16_t type) {
  switch (type) {
    case 1: return CReportDestSubEditor::IDS_TYPE_SPREADSHEET;
    case 2: return CReportDestSubEditor::IDS_TYPE_XML;
    case 3: return CReportDestSubEditor::IDS_TYPE_PDF;
    case 4: return CReportDestSubEditor::IDS_TYPE_TEXT;
    default: return 1805;
  }
}

CSubEditor* CReportDest::CreateSubEditor(CQdEditorBase* parent) { return CReportDestSubEditor::Create(*this, parent); }

CReportDestSubEditor* CReportDestSubEditor::Create(CReportDest& destination, CQdEditorBase* parent) {
  auto* sub = new CReportDestSubEditor(destination, parent);
  if (parent && !parent->AddSubEditor(sub)) return nullptr;
  return sub;
}

CReportDestSubEditor::CReportDestSubEditor(CReportDest& destination, CQdEditorBase* parent)
    : CSubEditor(parent), dest_(destination) {
  // A destination without a folder starts in the export folder.
  if (dest_.GetFolder().IsEmpty() && g_pFileSubsystem) dest_.SetFolder(g_pFileSubsystem->GetFileTypeDirectory(1));
  folder_ = dest_.GetFolder();
  auto* folder = AddDirSelectEditField(IDC_FOLDER, folder_);

  auto* copies = new CQdSpinButtonField<unsigned short>(IDC_COPIES_SPIN, IDC_COPIES, dest_.CopiesMember());
  copies->SetLimits(CReportDest::kMinCopies, CReportDest::kMaxCopies);
  CQdField* copiesField = AddField(copies);

  auto* type = new CQdComboBoxTypedField<uint16_t>(IDC_TYPE, &dest_.ExportTypeMember());
  for (uint16_t t : {3, 1, 2, 4}) type->AddItem(CStr(CReportDest::GetTypeTextId(t)), t, false);
  CQdField* typeField = AddField(type);

  // The other kinds are not offered on this form; they come back as they were.
  kind_ = dest_.GetDestination() < 3 ? static_cast<short>(dest_.GetDestination()) : 0;
  radio_ = AddRadioField(kind_, IDC_SCREEN, IDC_FILE);
  if (radio_) {
    if (copiesField) radio_->EnableWhenSelected(copiesField, IDC_PRINTER, true);
    if (folder) radio_->EnableWhenSelected(folder, IDC_FILE, true);
    if (typeField) radio_->EnableWhenSelected(typeField, IDC_FILE, true);
  }
}

void CReportDestSubEditor::Refresh() {
  folder_ = dest_.GetFolder();
  if (CQdField* f = FindField(IDC_FOLDER)) f->Load();
}

void CReportDestSubEditor::Store() {
  if (CQdField* f = FindField(IDC_COPIES_SPIN)) {
    if (auto* spin = dynamic_cast<CQdSpinButtonField<unsigned short>*>(f)) spin->StoreNow();
  }
  if (CQdField* f = FindField(IDC_FOLDER)) f->Save();
  if (radio_ && radio_->GetWnd()) radio_->Save();
  if (dest_.GetDestination() < 3 || kind_ != 0) dest_.SetDestination(static_cast<uint16_t>(kind_));
  if (!folder_.IsEmpty()) dest_.SetFolder(folder_);
  if (dest_.GetCopies() < CReportDest::kMinCopies) dest_.SetCopies(CReportDest::kMinCopies);
  if (dest_.GetCopies() > CReportDest::kMaxCopies) dest_.SetCopies(CReportDest::kMaxCopies);
}
