// The sample-information pages of flow-chemisorption documents:
// CSampleInfoEditor for a sample (template 21003) and CDefSampleInfoEditor
// for a default sample (21004) or method (21005). Both carry the sample
// sub-editor's three buttons: the metal table (its own page, on models other
// than the breakthrough one), taking over the definition of another sample
// file, and a sample-log entry.
#pragma once
#include <functional>

#include "documents/ui/SampleIDEditor.h"
#include "documents/ui/SmpInfoEditorBase.h"
#include "forms/SubEditor.h"

class CSampleBase;
class CQdRadioField;
class MetalTableEditor;
class CDocumentContainer;
class CQdEditor;
struct zEvent;

namespace NFlowChem {

class CSampleInfo;

class CSampleSubEditor : public CSubEditor {
 public:
  enum : int { IDC_IMPORT_SAMPLE = 500, IDC_LOG_ENTRY = 501, IDC_METAL_TABLE = 502 };
  // Sample status bits that lock the import, and that make the metal table
  // read-only.
  static constexpr uint16_t kImportStatusMask = 7;
  static constexpr uint16_t kMetalReadOnlyMask = 0x87;

  CSampleSubEditor(CQdEditor* owner, CCoordSubset* sample, CSampleInfo* info);

  int OnMetalTable(zEvent* event);
  int OnImportSampleFile(zEvent* event);
  int OnAddLogEntry(zEvent* event);
  // The metal-table page opened last (null before the button was used).
  MetalTableEditor* GetMetalPage() const { return metalPage_; }

  // The sample file of the import button (the program's file selector by
  // default); false when the user cancelled.
  using FileChooser = std::function<bool(CFileSpec& path)>;
  static void SetFileChooserForTests(FileChooser chooser);

 private:
  CQdEditor* owner_;
  CCoordSubset* sample_;
  CSampleInfo* info_;
  MetalTableEditor* metalPage_ = nullptr;
};

class CSampleInfoEditor : public SmpInfoEditorBase {
 public:
  enum : int { IDC_KIND_FIRST = 1074, IDC_KIND_LAST = 1075, IDC_KIND_GROUP = 1076 };
  CSampleInfoEditor(int templateId, CSampleInfo* info, CContainer* parent, CCoordSubset* sample);
  CSampleSubEditor* GetSampleSubEditor() const { return sub_; }

 private:
  CSampleSubEditor* sub_ = nullptr;
};

class CDefSampleInfoEditor : public SampleIDEditor {
 public:
  CDefSampleInfoEditor(int templateId, CSampleInfo* info, CContainer* parent, CSampleBase* owner);
  CSampleSubEditor* GetSampleSubEditor() const { return sub_; }

 private:
  CSampleSubEditor* sub_ = nullptr;
};

// The metal table of a sample information as a child window of the
// sample's container (the one already open is brought up instead, and no
// page is returned).
MetalTableEditor* OpenMetalTablePage(CDocumentContainer& container, CQdEditor* owner, CSampleInfo& info,
                                     bool readOnly);

}  // namespace NFlowChem

// Installs the pages with the sample-information record.
void InstallFlowChemSampleInfoEditors();
// Every window of the family's records: the metal library and metal pages,
// the stoichiometry dialog, the sample-information pages and the
// integration settings' dialog.
void InstallFlowChemEditors();
