// The calibration commands of the main menu (Calibration: defaults, new,
// edit, report, list), their dialogs, and the two ways a new calibration
// starts: from sample files the user picks, or from one experiment that the
// peak editor hands over (NewCalibrationFromExperiment).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "chemi/dynamic/calibration/CalibrationDirectory.h"
#include "core/FileSpec.h"
#include "core/Str.h"

class CExperiment;
class CFlowChemSample;
class CQdMenu;
class CTCDCalibrationEditFrame;

enum : unsigned {
  IDS_CAL_SERIAL_MISMATCH = 22795,  // %s serial number
  IDS_CAL_CHOOSE_SAMPLES = 22796,
  IDS_CAL_EDIT_UNIT = 22797,        // %d unit, %s serial
  IDS_CAL_EDIT_MASS = 22798,
  IDS_CAL_NO_SAMPLE = 22800,
  IDS_CAL_EDIT = 22802,
};

// The serial number a sample calibrates under ("MASS" for one whose
// experiments with peaks are all mass-spectrometer experiments).
bool IsMassSpecSample(const CFlowChemSample* sample);
CStr GetCalibrationSerial(const CFlowChemSample* sample);

CTCDCalibrationEditFrame* OpenNewCalibrationEditor(CNexilCalibrationDirectory& directory, uint16_t calibrationType,
                                                   bool modelFlag);
void NewCalibrationFromSamples(const std::vector<CStr>& paths, int modelId, const CFileSpec& baseFolder,
                               const CStr& serialFilter);
// The peak editor's entry point: a new calibration of the type (0 gas, 1
// vapour pulse, 2 user, 3 vapour flow) from the one experiment, in the
// folder of the instrument that measured it (made when missing); the
// experiment's sample must be saved. The editor window, or null when none
// opened (a message said why).
CTCDCalibrationEditFrame* NewCalibrationFromExperiment(CExperiment* experiment, uint16_t calibrationType);

// Asks the concentrations (%) of the first and last level of a gas
// calibration; false when cancelled.
bool OpenConcentrationRangeDialog(double& first, double& last);

// Lets the user pick a calibration of the folders that hold some (the
// first of them chosen at the start); false when cancelled. The directory
// and record are the chosen ones.
bool ChooseCalibration(CNexilCalibrationDirectory*& directory, CNexilCalibrationData& record);

// The menu handler of the five commands.
class CAppMenuHandler : public CTCDCalMenuHandler {
 public:
  CAppMenuHandler(int commandBase, const CFileSpec& paramsFolder) : base_(commandBase), params_(paramsFolder) {}
  int UpdateMenu() override;
  int NewCalibration(const std::vector<CStr>& paths) override;
  int EditCalibration() override;
  int ReportCalibration() override;
  int SetDefaultCalibrations() override;
  int PrintCalibrationList() override;
  // The sample picker of the new-calibration command, then NewCalibration.
  int PickSamplesAndStart();
  void SetMenu(CQdMenu* menu) { menu_ = menu; }

 private:
  int base_;
  CFileSpec params_;
  CQdMenu* menu_ = nullptr;
};

// Start-up: the calibration folders below paramsFolder, the editor that
// opens calibration files, and the five commands on the menu. The manager
// lives until the program ends.
std::unique_ptr<CTCDCalDirMgr> InstallTcdCalibration(const CStr& productName, const CFileSpec& paramsFolder,
                                                     CQdMenu* menu);
