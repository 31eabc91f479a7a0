// The sedimentation liquid: its name, its density and viscosity as fixed
// values or as a table at three temperatures (a quadratic density and an
// ln-viscosity quadratic in 1/T through the three rows), and the X-ray
// intensity choice. Nested in the analysis conditions and the collected
// data, or the one record of a liquid file (*.LIQ).
#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>
#include <utility>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"
#include "documents/CoordSubset.h"
#include "particle/ParticleQuantities.h"

enum : unsigned {
  IDS_LIQUID_DEFAULT_NAME = 15012,
  IDS_LIQUID_SAVE_FAILED = 18214,
  IDS_LIQUID_SAVE_NEW_FAILED = 18215,
  IDS_LIQUID_DELETE_DENIED = 18216,
  IDS_LIQUID_DELETE_NOT_FOUND = 18217,
  IDS_LIQUID_DELETE_FAILED = 18218,
  IDS_LIQUID_NO_FREE_NAME = 18219,
};

inline constexpr EFMDataID SUBSET_PARTICLE_LIQUID = 652;

namespace NPartlib {

// One row of the temperature table; stored without a version byte.
class CLiquidItem : public CBaseDataContainer {
 public:
  CLiquidItem() = default;
  CLiquidItem(double t, double rho, double eta) : Temperature(t), Density(rho), Viscosity(eta) {}
  void Reset() override { *this = CLiquidItem(); }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  DVedezeCellTemperature Temperature;
  DVedezeLiquidDensity Density;
  DVedezeViscosity Viscosity;
};

class CLiquidProperties : public CCoordSubset {
 public:
  static constexpr uint8_t kVersion = 3;
  enum ELiquidPropType : uint16_t { kFixed = 0, kTable = 1 };

  // A liquid file.
  CLiquidProperties(const CFileSpec& path, EHrxState mode);
  // Nested in the analysis conditions or the collected data.
  explicit CLiquidProperties(CCoordSubset* parent);
  // In memory only.
  CLiquidProperties();
  CLiquidProperties& operator=(const CLiquidProperties& other);

  EFMDataID GetTypeId() const override { return SUBSET_PARTICLE_LIQUID; }
  const CStr& GetDescription() const override { return Name; }
  void SetDescription(const CStr& text) override { Name = text; }
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  int WriteToFile(CSubsetFile* file) override;
  CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor) override;

  // At the cell temperature (°C); outside the type's range, or with table
  // rows not in rising temperature, the type's default.
  DVedezeLiquidDensity GetDensityAt(double temperature) const;
  DVedezeViscosity GetViscosityAt(double temperature) const;
  DVedezeLiquidDensity GetFixedDensity() const { return FixedDensity; }
  DVedezeViscosity GetFixedViscosity() const { return FixedViscosity; }
  // Rows 0-2; any other index a row of the three types' defaults.
  const CLiquidItem& GetItem(unsigned n) const;
  bool IsXRayIntensityZero() const { return XRayIntensity == 0; }

  static const std::array<CLiquidItem, 3>& DefaultRows();

  CStr Name;
  uint16_t PropertyType = kFixed;
  DVedezeLiquidDensity FixedDensity;
  DVedezeViscosity FixedViscosity;
  std::array<CLiquidItem, 3> Table;
  uint16_t XRayIntensity = 0;

 private:
  void Construct();
};

// The liquid files of the liquid folder, by the names stored with them.
struct SLiquidFile {
  CStr name;
  CFileSpec path;
};

class CLiquidFileList {
 public:
  static CLiquidFileList& Get();
  // The list again from the folder, sorted by name.
  void Refill(const CFileSpec& folder);
  const std::vector<SLiquidFile>& Entries() const { return entries_; }
  // The first entry of that name; empty when none.
  CFileSpec FindLiquidFile(const CStr& name) const;
  // "LIQP%04d" in the folder, the first that does not exist within 400 tries
  // of the running counter; empty (and message 18219) when all exist.
  CFileSpec NewLiquidFileName(const CFileSpec& folder);
  // Into its file when the name has one, else into a new file; false with
  // the message shown when nothing was saved.
  bool Save(const CLiquidProperties& liquid, const CFileSpec& folder);
  // The liquid's file deleted; false with the message of the failure.
  bool Delete(const CStr& name);
  void ResetCounterForTests() { counter_ = 0; }

 private:
  std::vector<SLiquidFile> entries_;
  unsigned counter_ = 0;
};

// Message id of a failed delete by errno: access denied, not found, other.
unsigned DeleteErrorMessageId(int error);

}  // namespace NPartlib
