// CNexilCalibrationFile: the root record (type 713, version 5) of a *.TCD
// file — one detector calibration with the points it was fitted to, the
// sample files the points came from, the instrument's serial number, the
// calibration date and the R² of the last fit. The folders of
// CalibrationDirectory open and create these files, the legacy converter
// builds them, the calibration editor and its calculators add points.
//
// Stored body after the version byte: u16 calibration type; f64 fit
// quality; serial number (CStr record); the calibration (version byte and
// body); the 18-byte date; u32 point count and the points; u32 source-file
// count and the CFileSpec records.
//
// A point: marker byte 0x80; two CStr records; f64 x, y; 56 reserved bytes;
// f64 vapour temperature, loop volume, loop temperature (the volume is
// stored before the loop temperature).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "chemi/dynamic/NexilCalibrationData.h"
#include "core/DataContainer.h"
#include "core/FileSpec.h"
#include "core/Str.h"
#include "documents/CoordSubset.h"
#include "reports/framework/ReportDateTime.h"

class CNexilNewPeakInfo : public CBaseDataContainer {
 public:
  static constexpr uint8_t kMarker = 0x80;
  static constexpr double kNotRecorded = -277.0;
  // The least a stored point takes: marker, two empty texts, the values.
  static constexpr int64_t kMinStoredSize = 1 + 7 + 7 + 16 + 56 + 24;

  CNexilNewPeakInfo() = default;
  CNexilNewPeakInfo(const CNexilNewPeakInfo&) = default;
  CNexilNewPeakInfo& operator=(const CNexilNewPeakInfo&) = default;
  ~CNexilNewPeakInfo() override = default;

  void Reset() override { *this = CNexilNewPeakInfo(); }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  // The values after the marker, shared with the legacy reader.
  bool ReadValues(std::istream& is);

  CStr label1;  // stem of the source sample file
  CStr label2;  // "n: name" of the experiment
  double x = 0;
  double y = 0;
  double vaporTemperature = kNotRecorded;
  double loopTemperature = kNotRecorded;
  double loopVolume = 1.0;
};

// The curve fit of the points into the calibration's coefficients: the
// points scaled by their largest magnitudes, fitted by least squares of the
// calibration's degree (reduced to what the points allow) with or without
// a free constant, the scale undone. Answers the R² over the scaled points.
double FitCalibrationCurve(const std::vector<CNexilNewPeakInfo>& points, CNexilCalibrationData& calibration);

class CNexilCalibrationFile : public CCoordSubset {
 public:
  static constexpr uint16_t kTypeId = 713;
  static constexpr uint8_t kVersion = 5;
  // Calibration types: 0 gas, 1 vapour pulse, 2 user, 3 vapour flow.
  static constexpr uint16_t kTypeCount = 4;

  // In memory, without a file.
  CNexilCalibrationFile();
  // Opens the file at path (a file that does not exist reads as reset).
  CNexilCalibrationFile(const CFileSpec& path, EHrxState mode);
  // Opens and sets up a new calibration of the type for the serial number;
  // modelFlag is the creator's (a sample's peak-analysis option is on).
  CNexilCalibrationFile(const CFileSpec& path, EHrxState mode, uint16_t calibrationType, bool modelFlag,
                        const CStr& serial);
  ~CNexilCalibrationFile() override;

  // The create form, then the given calibration, date, quality, points and
  // source files copied in.
  static std::shared_ptr<CNexilCalibrationFile> Build(const CFileSpec& path, EHrxState mode, uint16_t calibrationType,
                                                      bool modelFlag, const CStr& serial, double fitQuality,
                                                      const CNexilCalibrationData& calibration,
                                                      const CReportDateTime& date,
                                                      const std::vector<CNexilNewPeakInfo>& points,
                                                      const std::vector<CFileSpec>& sourceFiles);

  EFMDataID GetTypeId() const override { return static_cast<EFMDataID>(kTypeId); }
  uint8_t GetVersion() const override { return kVersion; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // Whether the file was opened and read as a calibration.
  bool IsReadOk() const { return readOk_; }
  // Whether this object set the calibration up as a new one (the create
  // form) rather than opening a file that was there before.
  bool IsCreatedHere() const { return createdHere_; }

  uint16_t GetCalibrationType() const { return calType_; }
  void SetCalibrationType(uint16_t t) { calType_ = t; }
  double GetFitQuality() const { return fitQuality_; }
  const CStr& GetSerial() const { return serial_; }
  void SetSerial(const CStr& s) { serial_ = s; }
  CNexilCalibrationData& GetCalibration() { return calibration_; }
  const CNexilCalibrationData& GetCalibration() const { return calibration_; }
  CReportDateTime& GetDate() { return date_; }
  const CReportDateTime& GetDate() const { return date_; }
  std::vector<CNexilNewPeakInfo>& GetPoints() { return points_; }
  const std::vector<CNexilNewPeakInfo>& GetPoints() const { return points_; }
  const std::vector<CFileSpec>& GetSourceFiles() const { return sources_; }

  // Refits the coefficients and the fit quality from the points.
  void FitCurve();
  // Each refits the curve.
  bool RemovePeak(size_t index);
  void SetOrder(uint16_t order);
  void SetForceZero(bool on);
  void AddSourceFile(const CFileSpec& path);
  // Removes the first source file of that stem (case counts, as in the
  // paths) and works out again whether
  // a remaining one holds mass-spectrometer data.
  void RemoveSourceFile(const CStr& stem);

  // Writes the record to its own file, with the title as attribute 4.
  bool SaveToOwnFile();

  static void RegisterMeta();

 private:
  void SetUp(uint16_t calibrationType, bool modelFlag, const CStr& serial);

  uint16_t calType_ = 0;
  double fitQuality_ = 0;
  CStr serial_;
  CNexilCalibrationData calibration_;
  CReportDateTime date_;
  std::vector<CNexilNewPeakInfo> points_;
  std::vector<CFileSpec> sources_;
  bool readOk_ = false;
  bool createdHere_ = false;
};

// Whether a sample file holds a mass-spectrometer experiment (opened only
// to read; an unreadable file holds none).
bool SampleFileHoldsMassSpecData(const CFileSpec& path);
