// The analysis conditions of a pycnometer analysis: the gas, the purges, the
// fill-and-expand cycles, when a pressure counts as settled, early stop by
// run precision, which equilibration curves are recorded and, for the foam
// analyses, the resin density and pressure ranges. The values are a plain
// structure declared once to the data-context registry (prompts, defaults,
// relevance, status masks); the record nests in a sample or method or is the
// root record of a conditions file (*.ANC).
#pragma once
#include <functional>
#include <cstdint>
#include <memory>

#include "core/Str.h"
#include "documents/CoordSubset.h"
#include "pycnometry/PycQuantities.h"

class CReportPageData;
class CReportDataItemBase;

class CContainer;

namespace NPyc {

enum EEquilType : uint16_t { kEquilByRate = 0, kEquilByTime = 1 };

struct SAnalCondZiriData {
  enum EFillDirection : uint16_t { kFillDefault = 0, kFillForward = 1, kFillReverse = 2 };

  CStr name;
  CStr gas;
  EFillDirection fillDirection = kFillDefault;
  uint16_t numPurges = 0;
  bool useVacuumPrep = false;
  double purgeFillPressure = 0;  // psig
  uint16_t numCycles = 0;
  double cycleFillPressure = 0;  // psig
  EEquilType endBy = kEquilByRate;
  double equilibrationRate = 0;  // psi/min
  double intervalTime = 0;       // s
  bool useRunPrecision = false;
  double runPrecisionTolerance = 0;  // %
  bool p1RecordEquilibration = false;
  uint16_t p1EquilibrationCycles = 0;
  uint16_t p1EquilibrationPoints = 0;
  bool p2RecordEquilibration = false;
  uint16_t p2EquilibrationCycles = 0;
  uint16_t p2EquilibrationPoints = 0;
  EAnalType technique = kStandardAnalysis;
  double resinDensity = 0;  // g/cm³
  double initialPressure = 0;
  double pressureIncrement = 0;
  double finalPressure = 0;
  double lowPressure = 0;
  double fracturePressure = 0;
  bool doPrePurges = false;
};

// The structure as a new record starts it, before the declared defaults.
SAnalCondZiriData MakeAnalCondData();

CStr EquilTypeText(const EEquilType& v);
CStr FillDirectionText(const SAnalCondZiriData::EFillDirection& v);

// Declares the structure's members (once; the records call it).
void DeclareAnalCondDataContext();

class CAnalysisCondZiri : public CCoordSubset {
 public:
  static constexpr uint8_t kVersion = 6;
  static constexpr int kOptionVacuumPrep = 7171;
  static constexpr int kOptionFillDirection = 7170;

  // Nested in a sample, method or default sample.
  explicit CAnalysisCondZiri(CCoordSubset* owner);
  // The root record of a conditions file.
  CAnalysisCondZiri(const CFileSpec& path, EHrxState mode);
  ~CAnalysisCondZiri() override;

  EFMDataID GetTypeId() const override { return SUBSET_PYC_ANALYSIS_CONDITIONS; }
  int WriteToFile(CSubsetFile* file) override;
  const CStr& GetDescription() const override { return data_->name; }
  void SetDescription(const CStr& text) override { data_->name = text; }
  CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor) override;
  // The conditions table below the anchor (headings shown or not); the table's item.
  CReportDataItemBase* AddConditionsTable(CReportPageData& page, CReportDataItemBase* anchor, bool headings);
  // The conditions' editor page in the document frame parent (made by the
  // window layer's installed factory); false when none was made.
  bool CreateEditorPages(CContainer* parent);
  using PageFactory = std::function<bool(CAnalysisCondZiri& record, CContainer* parent)>;
  static void SetPageFactory(PageFactory factory);

  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  void Serialize(SStreamRef& ref, uint8_t version) override;

  void SetData(const SAnalCondZiriData& other) { *data_ = other; }
  SAnalCondZiriData& Data() { return *data_; }
  const SAnalCondZiriData& Data() const { return *data_; }

 private:
  void Construct();
  std::unique_ptr<SAnalCondZiriData> data_;
};

// The factory of the conditions file type; null only when allocation fails.
CCoordSubset* CreatePycAnalysisCond(const CFileSpec& path, EHrxState mode);

}  // namespace NPyc
