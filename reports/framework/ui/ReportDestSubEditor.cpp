#include "reports/framework/ui/ReportDestSubEditor.h"

#include <algorithm>

#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "forms/CheckField.h"
#include "forms/DirSelectEditField.h"
#include "forms/EditField.h"
#include "forms/EditorBase.h"
#include "forms/QdComboField.h"
#include "forms/QdSpinButtonField.h"
#include "forms/RadioField.h"
#include "forms/StaticField.h"
#include "platform/FileSystem.h"

namespace {

std::function<bool()>& PdfCheck() {
  static std::function<bool()> f;
  return f;
}

// The file the report windows' PDF output loads at run time.
constexpr const char* kPdfLibraryFile = "libzadpdf.so";

SEventRegistration On(int code, void* owner, std::function<void()> f) {
  return SEventRegistration{0, 0, [f = std::move(f)](zEvent*) {
                              f();
                              return 1;
                            },
                            code, owner};
}

}  // namespace

bool IsPdfLibraryPresent() {
  if (PdfCheck()) return PdfCheck()();
  plat::FileStat st;
  return plat::Stat(plat::JoinPath(plat::ProgramDir(), kPdfLibraryFile), st) == 0 && !st.isDir;
}

void SetPdfLibraryCheck(std::function<bool()> check) { PdfCheck() = std::move(check); }

const CReportDestSubEditor::SIds CReportDestSubEditor::kReportIds = {1360, 1361, 1362, 1443, 1452,
                                                                     2154, 1446, 1453, 1429, 1460};
const CReportDestSubEditor::SIds CReportDestSubEditor::kExportIds = {1470, 1471, 1472, 1463, 1465,
                                                                     1466, 1448, 1467, 1468, 1461};

CReportDestSubEditor* CReportDestSubEditor::Create(CReportDest& destination, CQdEditorBase* container) {
  auto* sub = new CReportDestSubEditor(destination, container, true);
  if (container && !container->AddSubEditor(sub)) return nullptr;
  return sub;
}

CReportDestSubEditor::CReportDestSubEditor(CReportDest& destination, CQdEditorBase* parent, bool reportVariant)
    : CSubEditor(parent), dest_(destination), ids_(reportVariant ? kReportIds : kExportIds),
      reportVariant_(reportVariant ? 1 : 0) {
  // A destination without a folder starts in the samples folder.
  CFileSpec spec = dest_.GetFileSpec();
  if (spec.GetFolder().IsEmpty() && g_pFileSubsystem) {
    spec.SetFolder(GetDirectoryInfoPath(g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE)));
    dest_.SetFileSpec(spec);
  }
  spec.SetExtension(CStr(u"*.XLS"));
  folder_ = spec.GetFolder();
  fileName_ = spec.GetStem();

  folderField_ = AddDirSelectEditField(ids_.folder, folder_);
  if (folderField_) {
    folderField_->GetChangedServer().AddHandler(On(kEventEditChanged, this, [this] { OnFileNameChanged(false); }));
    folderField_->GetChangedServer().AddHandler(On(kEventChanged, this, [this] { OnFileNameChanged(); }));
  }

  copies_ = new CQdSpinButtonField<unsigned short>(ids_.spin, ids_.buddy, dest_.copies);
  copies_->SetLimits(1, CReportDest::kMaxCopies);
  if (!AddField(copies_)) copies_ = nullptr;

  auto* type = new CQdComboBoxTypedField<uint16_t>(ids_.type, &dest_.exportType);
  type->SetStoreOnSelection(true);
  if (IsPdfLibraryPresent()) type->AddItem(CStr(CReportDest::GetExportTypeTextId(CReportDest::kPdf)), CReportDest::kPdf, false);
  for (uint16_t t : {CReportDest::kSpreadsheet, CReportDest::kXml, CReportDest::kText})
    type->AddItem(CStr(CReportDest::GetExportTypeTextId(t)), t, false);
  type_ = static_cast<CQdComboBoxField*>(AddField(type));
  if (type_) type_->GetSelChangedServer().AddHandler(On(kEventSelChanged, this, [this] { OnTypeChanged(); }));

  if (dest_.kind >= 3) dest_.kind = CReportDest::kScreen;
  kind_ = static_cast<short>(dest_.kind);
  radio_ = AddRadioField(kind_, ids_.screen, ids_.file);
  if (radio_) radio_->GetChangedServer().AddHandler(On(kEventChanged, this, [this] { OnDestinationChanged(kind_); }));
  printerLabel_ = AddStaticField(ids_.printerLabel, CStr());
  fileLabel_ = AddStaticField(ids_.fileLabel, CStr());
  if (radio_) {
    if (printerLabel_) radio_->EnableWhenSelected(printerLabel_, ids_.printer, true);
    if (copies_) radio_->EnableWhenSelected(copies_, ids_.printer, true);
    if (folderField_) radio_->EnableWhenSelected(folderField_, ids_.file, true);
    if (fileLabel_) radio_->EnableWhenSelected(fileLabel_, ids_.file, true);
    if (type_) radio_->EnableWhenSelected(type_, ids_.file, true);
  }
  OnTypeChanged();
}

CQdTextEditField* CReportDestSubEditor::AddFileNameField(bool fixedName) {
  fixedName_ = fixedName ? 1 : 0;
  fileName_ = dest_.GetFileSpec().GetStem();
  if (fixedName_ || fileName_.Find(u'*') >= 0) fileName_.Empty();
  name_ = AddTextEditField(fileName_, 260, 0x10100, IDC_FILE_NAME, IDC_FILE_NAME_2);
  if (!name_) return nullptr;
  if (fixedName_) {
    name_->Disable();
  } else if (radio_) {
    radio_->EnableWhenSelected(name_, ids_.file, true);
    name_->GetChangedServer().AddHandler(On(kEventChanged, this, [this] { OnFileNameChanged(); }));
  }
  return name_;
}

CQdCheckField* CReportDestSubEditor::AddCheck(uint16_t& flag) {
  checkTarget_ = &flag;
  check_ = flag ? 1 : 0;
  checkField_ = AddShortCheckField(check_, ids_.check);
  if (checkField_) checkField_->GetChangedServer().AddHandler(On(kEventChanged, this, [this] {
    if (checkTarget_) *checkTarget_ = check_ ? 1 : 0;
    ApplyRules();
    OnFileNameChanged();
  }));
  return checkField_;
}

void CReportDestSubEditor::OnDestinationChanged(int kind) {
  if (kind < CReportDest::kScreen || kind > CReportDest::kFile) return;
  if (kind_ != kind) {
    kind_ = static_cast<short>(kind);
    if (radio_ && radio_->GetWnd()) radio_->Load();
  }
  dest_.kind = static_cast<uint16_t>(kind);
  ApplyRules();
  OnFileNameChanged();
}

void CReportDestSubEditor::ApplyRules() {
  if (!checkField_) {
    if (radio_) radio_->ApplyRules();
    return;
  }
  // Two conditions: the check box on, and the radio group on the field's kind.
  const bool on = check_ != 0 && checkField_->IsEnabled();
  if (radio_) radio_->Enable(on);
  if (option_) option_->Enable(on);
  const bool printer = on && kind_ == CReportDest::kPrinter;
  const bool file = on && kind_ == CReportDest::kFile;
  if (copies_) copies_->Enable(printer);
  if (printerLabel_) printerLabel_->Enable(printer);
  for (CQdField* f : {static_cast<CQdField*>(folderField_), static_cast<CQdField*>(type_), fileLabel_})
    if (f) f->Enable(file);
  if (name_ && !fixedName_) name_->Enable(file);
}

void CReportDestSubEditor::EnableAll() {
  if (radio_) radio_->Enable(true);
  ApplyRules();
}

void CReportDestSubEditor::Refresh() {
  if (checkField_) {
    check_ = checkTarget_ && *checkTarget_ ? 1 : 0;
    checkField_->Load();
  }
  folder_ = dest_.GetFileSpec().GetFolder();
  if (folderField_) folderField_->Load();
  ApplyRules();
}

void CReportDestSubEditor::OnTypeChanged() {
  if (type_ && type_->GetWnd()) type_->Save();
  CFileSpec spec = dest_.GetFileSpec();
  spec.SetExtension(CReportDest::GetExportFilePattern(dest_.exportType));
  dest_.SetFileSpec(spec);
  OnFileNameChanged();
}

void CReportDestSubEditor::OnFileNameChanged(bool reloadFolder) {
  if (kind_ != CReportDest::kFile || (checkField_ && !check_)) {
    // No file is written: the name an emptied field left in error must not
    // refuse OK while the field is disabled and its error unseen. Going back
    // to a file checks the name again.
    if (name_ && name_->GetErrorCode() == kNameError) {
      name_->SetError(true);
      name_->Invalidate();
    }
    return;
  }
  CFileSpec spec = dest_.GetFileSpec();
  // While the folder is being typed its text is taken as it stands; the
  // normalised folder is shown once the field has its value.
  if (folderField_ && folderField_->GetWnd()) {
    if (reloadFolder) folderField_->Save();
    else folder_ = CStr(folderField_->GetWindowText());
  }
  spec.SetFolder(folder_);
  if (reloadFolder) {
    folder_ = spec.GetFolder();
    if (folderField_ && folderField_->GetWnd()) folderField_->Load();
  }
  if (name_) {
    if (name_->GetWnd()) name_->Save();
    CStr name = fileName_;
    const CStr ext = spec.GetExtension();
    if (name.GetLength() >= 4 && !ext.IsEmpty() && name.Right(4).CollateNoCase(ext) == 0)
      name = name.Left(name.GetLength() - 4);
    // The name is the stem whole, dots and all: the extension stays the type's.
    if (!name.IsEmpty()) spec.SetFileName(name + ext);
    fileName_ = name.IsEmpty() ? CStr() : spec.GetStem();
    if (name_->GetWnd()) name_->Load();
    const bool exists = spec.FolderExists();
    const bool wild = spec.GetFileName().Find(u'*') >= 0 || spec.GetFullPath().Find(u'?') >= 0;
    const int star = folder_.Find(u'*', 1);
    // A name field the user has emptied names no file: the destination's
    // previous name, which the field no longer shows, must not be used.
    if (!fixedName_ && name.IsEmpty()) name_->SetError(false, kNameError);
    else if (exists && !fixedName_ && wild) name_->SetError(false, kNameError);
    else if (exists && star < 0) name_->SetError(true);
    else name_->SetError(false, kNameError);
    name_->Invalidate();
  }
  dest_.SetFileSpec(spec);
}

CQdComboBoxField* CReportDestSubEditor::AddFileListCombo(const CStr& folderPath, std::vector<SFileKind> kinds) {
  listKinds_ = std::move(kinds);
  listFolder_ = CFileSpec();
  listFolder_.SetFolder(folderPath);
  auto* list = new CQdComboBoxField(IDC_FILE_LIST, true);
  fileList_ = static_cast<CQdComboBoxField*>(AddField(list));
  if (!fileList_) return nullptr;
  fileList_->GetClickedServer().AddHandler(On(kEventClicked, this, [this] { OnFileListClicked(); }));
  fileList_->GetSelChangedServer().AddHandler(On(kEventSelChanged, this, [this] {
    const int i = fileList_->GetCurSel();
    if (i >= 0 && i < static_cast<int>(listFiles_.size())) listIndex_ = i;
  }));
  return fileList_;
}

void CReportDestSubEditor::SetFileListFolder(const CStr& folderPath) {
  listFolder_ = CFileSpec();
  listFolder_.SetFolder(folderPath);
}

void CReportDestSubEditor::FillFileList(bool refresh, const CStr& preferredName) {
  if (!fileList_) return;
  if (refresh) {
    std::vector<SFileListEntry> rows;
    if (CFileManager* fm = CFileManager::Get()) fm->ListFiles(listFolder_, rows, listKinds_, {});
    fileList_->ResetContent();
    listFiles_.clear();
    listFiles_.reserve(rows.size());
    int select = rows.empty() ? -1 : 0;
    // Each entry: the folder, shortened, then the file's name.
    const CStr folder = CStr(u"[") + listFolder_.GetCompactPath(54) + u"] ";
    for (size_t i = 0; i < rows.size(); ++i) {
      listFiles_.push_back(rows[i].fileName);
      fileList_->AddItem(folder + rows[i].fileName, static_cast<int>(i), false);
      if (!preferredName.IsEmpty() && rows[i].fileName.CollateNoCase(preferredName) == 0) select = static_cast<int>(i);
    }
    if (select >= 0) fileList_->SetCurSel(select, true);
    listIndex_ = select;
  }
  // The combo's own selection once it has a window; the index chosen above
  // before.
  const int i = fileList_->GetWnd() ? fileList_->GetCurSel() : listIndex_;
  listIndex_ = i >= 0 && i < static_cast<int>(listFiles_.size()) ? i : 0;
}

CStr CReportDestSubEditor::GetSelectedListFile() const {
  return listIndex_ >= 0 && listIndex_ < static_cast<int>(listFiles_.size()) ? listFiles_[static_cast<size_t>(listIndex_)]
                                                                             : CStr();
}

void CReportDestSubEditor::OnFileListClicked() {
  // The time at the first opening of any file list of this run is the mark
  // a later change is measured against: the newest of the files' times (a
  // file saved again) and of the folder's own (a file added or removed).
  static uint64_t firstSeen = 0;
  static bool seen = false;
  const uint64_t now = std::max(listFolder_.GetLastWriteTime(), listFolder_.GetFolderWriteTime());
  if (!seen) {
    seen = true;
    firstSeen = now;
  }
  const bool refresh = listClicked_ && now > firstSeen;
  listClicked_ = true;
  FillFileList(refresh, dest_.GetFileSpec().GetFileName());
}

CExportDestSubEditor::CExportDestSubEditor(CReportDest& destination, CQdEditorBase* parent)
    : CReportDestSubEditor(destination, parent, false) {
  auto* option = new CQdComboBoxTypedField<uint16_t>(IDC_OPTION, &dest_.exportOption);
  option->SetStoreOnSelection(true);
  option->AddItem(CStr(2153u), 0, false);
  option_ = static_cast<CQdComboBoxField*>(AddField(option));
}

void InstallReportDestinationEditors() {
  CReportDest::SetSubEditorFactory([](CReportDest& dest, CQdFieldContainerBase& container) -> CSubEditor* {
    auto* editor = dynamic_cast<CQdEditorBase*>(&container);
    if (!editor) return nullptr;
    auto* sub = new CExportDestSubEditor(dest, editor);
    return editor->AddSubEditor(sub);
  });
}
