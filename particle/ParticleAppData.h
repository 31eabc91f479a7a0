// The process-wide state of particle sizing that belongs to no sample: four
// switches kept in the "private" section of the settings file, the Reynolds
// number setting, and the material file "matrlVedeze.dat" of the data folder
// with the selected standard sieves and the library of sample materials.
#pragma once
#include <functional>
#include <memory>

#include "core/FileSpec.h"
#include "documents/CoordSubset.h"
#include "particle/ParticleQuantities.h"
#include "particle/SampleProperties.h"
#include "particle/StdSieveTable.h"

class CIniSettings;

enum : unsigned { IDS_MATERIAL_FILE_ERROR = 15704 };

inline constexpr EFMDataID SUBSET_PARTICLE_MATERIAL_FILE = 556;

// What a save of the material file came to.
enum class EMaterialStore {
  kStored,
  kHeldElsewhere,  // another user holds the file: nothing was written
  kFailed,         // the write failed: the file was read back and its error shown
};

class CParticleAppData {
 public:
  // The one record of the material file.
  class CSubset : public CCoordSubset {
   public:
    static constexpr uint8_t kVersion = 1;
    CSubset(const CFileSpec& path, EHrxState mode);
    static std::shared_ptr<CSubset> Create();

    EFMDataID GetTypeId() const override { return SUBSET_PARTICLE_MATERIAL_FILE; }
    void Reset() override;
    uint8_t GetVersion() const override { return kVersion; }
    bool Read(std::istream& is) override;
    bool Write(std::ostream& os) override;
    void ReportError() override;

    CSelectedSieves& GetSieves() { return sieves_; }
    NPartlib::CSamplePropList& GetMaterials() { return materials_; }
    // Saved in place; false (read back, error shown) when the write failed.
    bool SaveInPlaceOrReload();

   private:
    CSelectedSieves sieves_;
    NPartlib::CSamplePropList materials_;
  };

  // Made by the shell once its settings file and data folder are known; an
  // earlier object is replaced.
  static CParticleAppData& Install(const CFileSpec& settingsFile, const CFileSpec& dataDir);
  // Null before Install.
  static CParticleAppData* Get();
  static void UninstallForTests();

  bool IsVqxmosCompatable() const { return vqxmosCompatable_; }
  bool IsInvertSizeAxis() const { return invertSizeAxis_; }
  bool IsMeanBLFSMethod() const { return meanBLFSMethod_; }
  bool IsAdjustHighSpeed() const { return adjustHighSpeed_; }
  void SetInvertSizeAxis(bool on);
  void SetMeanBLFSMethod(bool on);
  void SetAdjustHighSpeed(bool on);
  void SetVqxmosCompatable(bool on);

  // Stored ×100 as a whole number, rounded half up.
  DVedezeReynoldsNumber GetReynoldsNumber() const;
  void SetReynoldsNumber(double value);

  CFileSpec GetMaterialFile() const;
  NPartlib::CSamplePropList GetSamplePropList() const;
  EMaterialStore StoreSamplePropList(const NPartlib::CSamplePropList& list);
  CSelectedSieves GetSelectedSieves() const;
  EMaterialStore StoreSelectedSieves(const CSelectedSieves& sieves);

 private:
  CParticleAppData(const CFileSpec& settingsFile, const CFileSpec& dataDir);
  void WriteSwitch(const char16_t* key, bool on);

  CFileSpec settingsFile_;
  CFileSpec dataDir_;
  bool vqxmosCompatable_ = false;
  bool invertSizeAxis_ = true;
  bool meanBLFSMethod_ = false;
  bool adjustHighSpeed_ = true;
  double reynolds_ = 0.1;
};

namespace NPartlib {

// The Reynolds number the user set; 0 (in its format) before the
// application data exist.
DVedezeReynoldsNumber MakeReynoldsNumber();

// A value 0 carrying the unit label of a report basis (1 area, 2 number,
// 3 mass); any other basis carries that of basis 0 (the area unit).
TFormattedNumeric<double> MakeAmountQuantity(int basis);

class CBaseline;

// A configured analyzer as the reports see it: its name and the baseline it
// holds now (null when it has none).
class IParticleAnalyzer {
 public:
  virtual ~IParticleAnalyzer() = default;
  virtual CStr GetName() const = 0;
  virtual const CBaseline* GetCurrentBaseline() const = 0;
  // The cell temperature (°C) and the detector period of the baseline.
  virtual double GetCellTemperature() const { return 35.0; }
  virtual double GetBaselinePeriod() const { return 0.0; }
};

// The configured analyzers. No code of this program provides one: the shell
// registers an accessor that answers none, and the count check stays.
using AnalyzerAccessor = std::function<const IParticleAnalyzer*(int index)>;
void SetAnalyzerAccessor(AnalyzerAccessor accessor, int count);
int GetAnalyzerCount();
const IParticleAnalyzer* GetAnalyzer(int index);

}  // namespace NPartlib
