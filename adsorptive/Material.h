// CMaterial: the process-wide material record, the file "GASDATA.MDB" of the
// data folder holding the metal library (its MetalSubset). The start-up
// creates it once; the chemisorption tables look metals up in it.
#pragma once
#include <functional>
#include <memory>

#include "adsorptive/MetalTable.h"
#include "documents/CoordSubset.h"
#include "documents/FAttrGroup.h"

enum : uint16_t { SUBSET_MATERIAL = 505, ID_EDIT_METAL_TABLE = 1185 };

class CMaterial : public CCoordSubset {
 public:
  CMaterial(const CFileSpec& path, EHrxState mode);
  ~CMaterial() override;

  EFMDataID GetTypeId() const override { return SUBSET_MATERIAL; }
  void Reset() override {}
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;

  MetalSubset& Metals() { return *metals_; }
  // The one record, null until the start-up made it.
  static CMaterial* ProcessRecord();
  // The window of the metal library (command 1185) lives in the window
  // layer, which installs how it opens: true when it opened.
  using MetalTableEditorOpener = std::function<bool()>;
  static void SetMetalTableEditor(MetalTableEditorOpener opener);
  static bool CanEditMetalTable();
  static bool OpenMetalTableEditor();
  // Opens the editor of the metal library of this record.
  bool OpenMetalEditor();
  // Command 1185: a record whose file could not be read or created opens
  // nothing; handled (1) in every case.
  int OnEditMetalTable(void* event = nullptr);

 private:
  std::unique_ptr<MetalSubset> metals_;
};

// Creates the material record of the data folder (the file is written at once
// when it is missing, as the kind of data given) and makes it the process
// record; a second call keeps the first record.
CMaterial* CreateMaterialRecord(const CFileSpec& dataDir);
CMaterial* CreateMaterialRecord(const CFileSpec& dataDir, const SFileKind& kind);
// Test support: drops the process record.
void ResetMaterialRecordForTests();
