// The editors of the sample tube: CSampleTubeEditor, the tube's own editor
// window (its form chosen by tube kind, with a combo of tube files);
// CSampleTubeDataEditor, the fields of the tube value on whichever form
// hosts them; CNoviceSampleTubeEditor, only the combo of tube files, which
// loads the chosen tube into the record.
//
// A tube file chosen in either combo is read into a scratch record first and
// copied into the tube only when it read completely: a damaged file shows its
// error and leaves the tube as it was.
#pragma once
#include <functional>

#include "forms/QdEditor.h"
#include "forms/SubEditor.h"

class CSampleTube;
class CSampleTubeData;
class CFileSelectComboField;
class CQdRadioField;
class CContainer;
struct zEvent;

class CSampleTubeDataEditor : public CSubEditor {
 public:
  enum : int {
    IDC_STEM_FIRST = 102,
    IDC_STEM_LAST = 104,
    IDC_TUBE_VOLUME = 105,
    IDC_OPTION1 = 106,
    IDC_OPTION2 = 107,
    IDC_WARM_FS = 110,
    IDC_COLD_FS = 111,
    IDC_NONIDEALITY = 112,
    IDC_SEAL_FIRST = 113,
    IDC_SEAL_FRIT = 114,
    IDC_SEAL_LAST = 115,
    IDC_COPY_FROM_SAMPLE = 116,
    IDC_WARM_FS_LABEL = 117,
    IDC_COLD_FS_LABEL = 118,
    IDC_NONIDEALITY_LABEL = 119,
    IDC_TUBE_VOLUME_LABEL = 120,
    IDC_TUBE_VOLUME_UNIT = 121,
    IDC_SYSTEM_FIRST = 200,
    IDC_SYSTEM_LAST = 225,
    IDC_WARM_STEM = 201,
    IDC_COLD_STEM = 204,
    IDC_WARM_EXTRA = 207,
    IDC_COLD_EXTRA = 210,
  };
  enum : unsigned { IDS_SEAL_FRIT = 7606 };
  // The sample-file kind and texts of the copy button's selector.
  enum : unsigned { IDS_OPEN_SAMPLE = 1613, IDS_TAKE = 2429 };

  CSampleTubeDataEditor(CSampleTubeData& data, CQdEditorBase* parent);
  ~CSampleTubeDataEditor() override;

  // Button 116: the free space and non-ideality factor of another sample's
  // collected data. Answers 1.
  int OnCopyFromSample(zEvent* event);
  // The same once a file is chosen; false when it is no valid sample.
  bool CopyFromSample(const CFileSpec& path);

  CQdRadioField* GetStemField() const { return stem_; }
  CQdRadioField* GetSealField() const { return seal_; }

  // Chooses the sample of the copy button (the program's file selector by
  // default); false when the user cancelled.
  using FileChooser = std::function<bool(CFileSpec& path)>;
  static void SetFileChooserForTests(FileChooser chooser);

 private:
  bool HasItem(int id) const;
  void HideItem(int id);
  CSampleTubeData& data_;
  CQdRadioField* stem_ = nullptr;
  CQdRadioField* seal_ = nullptr;
};

class CNoviceSampleTubeEditor : public CSubEditor {
 public:
  enum : int { kTubeFileType = 8 };
  CNoviceSampleTubeEditor(CQdEditorBase* parent, CSampleTube* tube, int controlId);
  ~CNoviceSampleTubeEditor() override;

  int OnTubeFileChosen(zEvent* event);
  CFileSelectComboField* GetCombo() const { return combo_; }
  // The combo's copy of the description, after the tube editor changed the tube.
  void SetDescriptionText(const CStr& text);

 private:
  CSampleTube* tube_;
  CStr description_;
  CFileSelectComboField* combo_ = nullptr;
};

class CSampleTubeEditor : public CQdEditor {
 public:
  enum : int { IDC_NOVICE = 101, IDC_TUBE_FILE = 10001 };
  CSampleTubeEditor(int templateId, CSampleTube* tube, CContainer* frame);
  ~CSampleTubeEditor() override;

  int OnTubeFileChosen(zEvent* event);
  CSampleTube* GetTube() const { return tube_; }
  CSampleTubeDataEditor* GetDataEditor() const { return data_; }
  CFileSelectComboField* GetFileCombo() const { return combo_; }
  // Told once when the window goes, however it is closed.
  void SetClosedCallback(std::function<void()> f) { closed_ = std::move(f); }

 private:
  std::function<void()> closed_;
  CSampleTube* tube_;
  CSampleTubeDataEditor* data_ = nullptr;
  CFileSelectComboField* combo_ = nullptr;
};

// Reads the tube file into a scratch record and, when it read, copies it into
// the tube. On failure the file error is logged with the path and the tube
// is unchanged. Answers whether the tube changed.
bool LoadTubeFile(CSampleTube& tube, const CFileSpec& path);

// Creates the novice sub-editor on the control and hands it to the parent;
// null when the parent's form has no such control.
CNoviceSampleTubeEditor* CreateNoviceSampleTubeEditor(CSampleTube* tube, CQdEditorBase* parent, int controlId);

// Installs the tube editor behind CSampleTube::Edit and the tube combo of the
// simple sample editor.
void InstallSampleTubeEditors();
