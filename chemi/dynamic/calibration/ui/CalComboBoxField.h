// CCalComboBoxField: a combo of the calibrations of one unit folder, listed
// by display name and bound to a calibration record the dialog owns. The
// filter picks the records listed (mass-spectrometer ones only, the others
// only, or all); the unit's default record may be offered at the end. A
// bound record that is not among those listed stays visible as an extra
// entry, so the current choice is never hidden.
#pragma once
#include "chemi/dynamic/NexilCalibrationData.h"
#include "forms/QdComboField.h"

class CNexilCalibrationDirectory;
class CQdEditorBase;

class CCalComboBoxField : public CQdComboBoxField {
 public:
  enum EFilter : int { kMassSpecOnly = 0, kWithoutMassSpec = 1, kAll = 2 };

  // Created and added to the container.
  CCalComboBoxField(CNexilCalibrationDirectory* directory, CQdEditorBase* container, int controlId,
                    CNexilCalibrationData* record, bool includeDefault, int filter);

  // The folder is scanned again and the list rebuilt; the bound record's
  // entry is selected.
  virtual void Fill();
  bool SetContainer(CQdEditorBase* container) override;
  bool Save() override;
  void Load() override;

  void SetDirectory(CNexilCalibrationDirectory* directory) { directory_ = directory; }
  CNexilCalibrationDirectory* GetDirectory() const { return directory_; }
  void SetRecord(CNexilCalibrationData* record) { record_ = record; }
  CNexilCalibrationData* GetRecord() const { return record_; }
  bool Passes(const CNexilCalibrationData& r) const;

 private:
  // The first listed record whose display name is the text; null for none.
  const CNexilCalibrationData* FindListed(const CStr& text) const;

  CNexilCalibrationDirectory* directory_;
  CNexilCalibrationData* record_;
  bool includeDefault_;
  int filter_;
};
