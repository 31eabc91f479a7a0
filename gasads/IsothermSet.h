// Isotherm sets of the cross-sample reports (heat of adsorption, mixture
// adsorption, the chemisorption notebook): NGasNotebook::CIso is one
// adsorption isotherm taken from one sample file at its own bath
// temperature, with a pressure range and, once the owning report has fitted
// one, an isotherm model; CIsothermSet is the ordered list of them, shared
// with the editors and reports that show it.
//
// Stored forms (little-endian, each behind its version byte 1):
//   isotherm: CFileSpec record, name (CStr record), 16-byte identifier,
//             f64 bath temperature, u32 n + n f64 pressures, u32 n + n f64
//             quantities, u16 kind, f64 lower and f64 upper pressure
//   set:      u16 count, then count isotherm records
// A stored vector count above 10,000,000 fails the read and leaves the
// vector as it was.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/DataContainer.h"
#include "core/FileSpec.h"
#include "core/PressureQuantities.h"
#include "core/Str.h"
#include "gasads/GasAdsQuantities.h"
#include "models/NumVector.h"

class CPressureTableBase;
class CReportOptionsTable;
class CReportGraphData;
namespace NIsothermModel {
class CModel;
}

namespace NGasNotebook {

enum : unsigned {
  IDS_ISO_DOES_NOT_EXIST = 1504,  // %s the file
  IDS_ISO_MODEL_ROW = 5518,
  IDS_ISO_AXIS_QUANTITY = 6279,
  IDS_ISO_AXIS_PRESSURE = 6280,
  IDS_ISO_BATH_TEMP_ROW = 6286,
  IDS_ISO_GRAPH_TITLE = 6287,
  IDS_ISO_BAD_TEMPERATURE = 6288,
  IDS_ISO_NO_FILE = 6289,
  IDS_ISO_TOO_FEW_POINTS = 6290,
  IDS_ISO_CANNOT_OPEN = 6291,
  IDS_ISO_NAME_COLUMN = 7149,
  IDS_ISO_BATH_COLUMN = 7150,
  IDS_MODEL_VIRIAL = 8845,
  IDS_MODEL_VIRIAL_FORMULA = 8846,
  IDS_MODEL_SIPS = 8847,
  IDS_MODEL_SIPS_FORMULA = 8848,
  IDS_MODEL_LANGMUIR = 8849,
  IDS_MODEL_LANGMUIR_FORMULA = 8850,
  IDS_MODEL_DUAL_SITE = 8851,
  IDS_MODEL_DUAL_SITE_FORMULA = 8852,
  IDS_MODEL_TOTH = 8853,
  IDS_MODEL_TOTH_FORMULA = 8854,
  IDS_MODEL_REDLICH_PETERSON = 8855,
  IDS_MODEL_REDLICH_PETERSON_FORMULA = 8856,
  IDS_MODEL_CAPACITY = 8857,
  IDS_MODEL_CAPACITY_1 = 8858,
  IDS_MODEL_CAPACITY_2 = 8859,
  IDS_MODEL_AFFINITY = 8860,
  IDS_MODEL_AFFINITY_1 = 8861,
  IDS_MODEL_AFFINITY_2 = 8862,
  IDS_MODEL_EXPONENT = 8863,
  IDS_MODEL_RP_A = 8864,
  IDS_MODEL_RP_B = 8865,
  IDS_MODEL_RP_BETA = 8866,
  IDS_MODEL_VIRIAL_A = 8867,  // %d the index
  IDS_MODEL_VIRIAL_B = 8868,  // %d the index
};

using Guid = std::array<uint8_t, 16>;
using PointPairs = std::vector<std::pair<double, double>>;

class CIso : public CDataContainer {
 public:
  enum EStatus : int {
    kLoaded = 0,
    kRead = 1,
    kFillFailed = 2,
    kNotLoaded = 3,
    kFileMissing = 4,
    kOpenFailed = 5,
    kPrepareFailed = 6,
    kTooFewPoints = 7,
  };
  static constexpr uint32_t kMaxStoredPoints = 10000000;

  CIso();
  // A new isotherm for the file with a new identifier; kind 0 loads the
  // sample at once.
  CIso(const CFileSpec& sampleFile, uint16_t kind);
  ~CIso() override;

  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  void Serialize(SStreamRef& ref, uint8_t version) override;

  // Reads the gas-adsorption sample of the file (kind 0 only) and answers
  // the new status.
  int LoadFromSample();

  const CStr& GetName() const { return name_; }
  void SetName(const CStr& name) { name_ = name; }
  const CFileSpec& GetFileSpec() const { return file_; }
  const Guid& GetGuid() const { return guid_; }
  const DBathTemp& GetBathTemp() const { return bathTemp_; }
  void SetBathTemp(double kelvin) { bathTemp_.SetValue(kelvin); }
  const CNumVector<double>& GetPressures() const { return pressures_; }
  const CNumVector<double>& GetQuantities() const { return quantities_; }
  const DPressureAbsFull& GetLowerPressure() const { return lower_; }
  const DPressureAbsFull& GetUpperPressure() const { return upper_; }
  int GetStatus() const { return status_; }
  uint16_t GetKind() const { return kind_; }
  bool IsKind0() const { return kind_ == 0; }
  bool IsKind1() const { return kind_ == 1; }
  bool IsKind2() const { return kind_ == 2; }

  std::shared_ptr<NIsothermModel::CModel> GetData() const { return model_; }
  void SetData(std::shared_ptr<NIsothermModel::CModel> model) { model_ = std::move(model); }

  PointPairs GetPoints() const;
  // The points whose pressure lies in [lower, upper].
  PointPairs GetPointsInRange() const;
  void SetPressureRange(double a, double b);
  // Pressures from column 3 and quantities from column 4 of the first n
  // rows; nothing changes when the table is shorter.
  void SetPointsFromTable(const CPressureTableBase& table, uint16_t n);
  // For the loaders of other families and for tests.
  void SetPoints(const std::vector<double>& pressures, const std::vector<double>& quantities);
  void SetStatus(int status) { status_ = status; }

  void AddInfoRows(CReportOptionsTable& table) const;

 private:
  void SetFullRange();

  CFileSpec file_;
  CStr name_;
  Guid guid_{};
  DBathTemp bathTemp_;
  CNumVector<double> pressures_;
  CNumVector<double> quantities_;
  uint16_t kind_ = 0;
  DPressureAbsFull lower_;
  DPressureAbsFull upper_;
  int status_ = kNotLoaded;
  std::shared_ptr<NIsothermModel::CModel> model_;
};

class CIsothermSet : public CDataContainer {
 public:
  using Isotherms = std::vector<std::shared_ptr<CIso>>;

  CIsothermSet() = default;
  ~CIsothermSet() override = default;

  void Reset() override { isos_.clear(); }
  uint8_t GetVersion() const override { return 1; }
  void Serialize(SStreamRef& ref, uint8_t version) override;

  // Which file categories the sample-file chooser offers: gas adsorption
  // only; a set of another family that takes its own samples widens it.
  static bool IsSelectorOptionEnabled(int option) { return option == 2; }
  virtual bool OffersCategory(int category) const { return IsSelectorOptionEnabled(category); }

  // Adds the isotherm of a gas-adsorption sample file; a missing file gives
  // its own text, a file of another category or one already in the set is
  // refused without a text, a sample that cannot be used appends its reason.
  // Sets of other families add their own files as well.
  virtual bool AddFile(const CFileSpec& file, CStr& errors);
  // The isotherm kinds a set of another family takes besides gas adsorption.
  virtual bool AcceptsType(uint16_t kind) const { return kind == 0; }
  bool AddIso(const std::shared_ptr<CIso>& iso, CStr& errors);
  int RemoveAt(int index);
  void ClearModels();
  bool AreAllKind0() const;
  bool Contains(const CFileSpec& file) const;

  // The sample-file chooser over the set (in the window layer); 1 when the
  // user confirmed, 0 when cancelled.
  int ChooseIsothermSampleFiles();

  Isotherms& GetIsotherms() { return isos_; }
  const Isotherms& GetIsotherms() const { return isos_; }
  size_t GetCount() const { return isos_.size(); }

 private:
  Isotherms isos_;
};

// How the window layer lets the user choose the set's files: the paths
// given are the set's current ones; answers whether the user confirmed and
// then the chosen paths in order.
// offers answers whether the set takes files of a category.
using IsothermFileChooser = std::function<bool(const std::vector<CStr>& current, std::vector<CFileSpec>& chosen,
                                               const std::function<bool(int category)>& offers)>;
void SetIsothermFileChooser(IsothermFileChooser chooser);
// The confirmed choice applied to a set: emptied, then the files added in
// order up to the first refused one; the collected texts are shown when not
// blank. Used by ChooseIsothermSampleFiles.
void ApplyChosenIsothermFiles(CIsothermSet& set, const std::vector<CFileSpec>& chosen);

CStr GetIsothermModelName(const NIsothermModel::CModel* model);
void AddModelRows(CReportOptionsTable& table, const NIsothermModel::CModel* model);

void FillIsothermSetGraph(CReportGraphData& graph, const CIsothermSet::Isotherms& isos, bool setUp);
void AddIsothermSetCurves(const CIso& iso, CReportGraphData& graph, int series);
void SetPressureAxisLinear(CReportGraphData& graph);
void SetPressureAxisLogarithmic(CReportGraphData& graph);

}  // namespace NGasNotebook
