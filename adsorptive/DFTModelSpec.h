// CDFTModelSpec: the stored choice of a DFT kernel model (its identification,
// texts and temperature), kept by the DFT report options and the user-defined
// report's model control. CDFTModelList: the one program-wide list of the
// kernel models installed in the data folder's "models" folder, filled once
// at start-up from the files' headers and only read afterwards.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/DataContainer.h"
#include "core/FileSpec.h"
#include "core/Str.h"
#include "models/DFTModelSpecBase.h"

enum : unsigned {
  IDS_DFT_CATEGORY_PORE_SIZE = 3340,
  IDS_DFT_CATEGORY_OTHER = 3341,
  IDS_DFT_MODELS_MISSING = 3351,  // %1% the folder
  IDS_DFT_NO_MODEL = 3352,
  IDS_DFT_FOLDER_EMPTY = 3354,  // %1% the folder
  IDS_DFT_MODELS_UNREADABLE = 3835,
};

class CDFTModelSpec : public CDFTModelSpecBase, public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 2;
  CDFTModelSpec() = default;
  CDFTModelSpec(const CDFTModelSpec& o) : CDFTModelSpecBase(o), CDataContainer(o) {}
  CDFTModelSpec& operator=(const CDFTModelSpec& o) {
    CDFTModelSpecBase::operator=(o);
    return *this;
  }
  void CopyFrom(const CDFTModelSpec& o) { CDFTModelSpecBase::operator=(o); }

  // Numbers 0, texts empty, not valid; the file path is kept.
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  CStr GetCategoryText() const;
  // The reflection description: the three codes, the four texts and the
  // temperature (registered at start-up).
  static void RegisterMeta();
};

class CDFTModelList {
 public:
  virtual ~CDFTModelList() = default;
  static CDFTModelList& Instance();

  // Adds every readable model file (extension .DF2 or .DF3, any case, longer
  // extensions so beginning too) of the folder in directory order. False when
  // a model file was left out or the folder could not be listed.
  bool ScanFolder(const CStr& folder);
  // The first entry naming the same model, or -1.
  int Find(const CDFTModelSpec& spec) const;

  size_t Size() const { return entries_.size(); }
  bool IsEmpty() const { return entries_.empty(); }
  const CDFTModelSpec& operator[](size_t i) const { return *entries_[i]; }
  void Clear() { entries_.clear(); }

  // The models folder the start-up looked in (empty before), shown by the
  // messages that say a model is missing.
  const CFileSpec& GetFolder() const { return folder_; }
  void SetFolder(const CFileSpec& folder) { folder_ = folder; }
  CStr GetFolderText() const { return folder_.GetDisplayPath(); }
  // The message for an empty list: the folder missing or holding no model,
  // named.
  CStr EmptyListText() const;

 private:
  std::vector<std::unique_ptr<CDFTModelSpec>> entries_;
  CFileSpec folder_;
};

// The start-up's fill of the list from the data directory's "models" folder:
// a missing folder gives message 3351, an unreadable one is logged; neither
// stops the start-up.
void LoadDFTModelList(const CFileSpec& dataDir);
// The same from the models folder itself (the start-up entry).
void LoadDFTModelFolder(const CFileSpec& modelsFolder);
// Copies each model file of the shipped folder (the program's own models)
// into the models folder where no model file there names the same model
// (codes, temperature, adsorptive and name); a file of that name holding
// another model keeps its place. Returns the number of files copied.
int InstallShippedDFTModels(const CFileSpec& shippedFolder, const CFileSpec& modelsFolder);
// 1 for a DF2 file, 2 for a DF3 file, 0 for anything else.
int DFTModelFileKind(const CFileSpec& file);
