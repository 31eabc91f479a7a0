#include "adsorptive/Material.h"

#include "documents/FileManager.h"

#include "documents/SubsetFile.h"

namespace {
std::unique_ptr<CMaterial>& Record() {
  static std::unique_ptr<CMaterial> record;
  return record;
}
CMaterial::MetalTableEditorOpener& EditorOpener() {
  static CMaterial::MetalTableEditorOpener opener;
  return opener;
}
}  // namespace

CMaterial::CMaterial(const CFileSpec& path, EHrxState mode) : CCoordSubset(path, mode, false) {
  metals_ = std::make_unique<MetalSubset>(this);
  Register();
  CSubsetFile* file = GetSubsetFile();
  if (file && file->GetSubsetLength(metals_->GetTypeId()) > 0) ReadFromFile(file);
  // The metal database completes old metal records with its densities.
  SetMetalDatabase(&metals_->table);
}

CMaterial::~CMaterial() {
  SetMetalDatabase(nullptr);
  metals_.reset();
}

uint16_t CMaterial::ReadFromFile(CSubsetFile* file) {
  const uint16_t a = CCoordSubset::ReadFromFile(file);
  const uint16_t b = metals_ ? metals_->ReadFromFile(file) : 0;
  return a && b ? 1 : 0;
}

int CMaterial::WriteToFile(CSubsetFile* file) {
  const int a = CCoordSubset::WriteToFile(file);
  const int b = metals_ ? metals_->WriteToFile(file) : 0;
  return a && b ? 1 : 0;
}

CMaterial* CMaterial::ProcessRecord() { return Record().get(); }

void CMaterial::SetMetalTableEditor(MetalTableEditorOpener opener) { EditorOpener() = std::move(opener); }
bool CMaterial::CanEditMetalTable() { return static_cast<bool>(EditorOpener()) && Record() != nullptr; }
bool CMaterial::OpenMetalTableEditor() { return CanEditMetalTable() && EditorOpener()(); }

bool CMaterial::OpenMetalEditor() { return EditorOpener() && EditorOpener()(); }

int CMaterial::OnEditMetalTable(void*) {
  if (IsValid()) OpenMetalEditor();
  return 1;
}

CMaterial* CreateMaterialRecord(const CFileSpec& dataDir) {
  return CreateMaterialRecord(dataDir, SFileKind(0, CStr(u"Zadoravo Chemi"), 1));
}

CMaterial* CreateMaterialRecord(const CFileSpec& dataDir, const SFileKind& kind) {
  if (Record()) return Record().get();
  CFileSpec path;
  path.SetFolder(dataDir.GetFolder());
  path.SetFileName(CStr(u"GASDATA.MDB"));
  const bool existed = path.FileExists();
  Record() = std::make_unique<CMaterial>(path, HRX_EDIT);
  // The kind of data (its id and name) among the file's attributes; a file
  // so marked is the program's own, so editing the library never asks to
  // save it under another name.
  if (CFileManager* fm = CFileManager::Get()) {
    fm->AddOwnFileName(SUBSET_MATERIAL, kind.text);
    fm->AddOwnFileName(Record()->Metals().GetTypeId(), kind.text);
  }
  if (CSubsetFile* file = Record()->GetSubsetFile()) file->SetFileKind(kind);
  if (!existed) Record()->SaveAs(CFileSpec());
  return Record().get();
}

void ResetMaterialRecordForTests() { Record().reset(); }
