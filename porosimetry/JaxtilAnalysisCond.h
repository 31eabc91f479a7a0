// The analysis conditions of a porosimetry sample, method or conditions file
// (*.ANC): mercury, low-pressure evacuation, two equilibration settings, the
// pressure table and the Reverberi pore-size range; and the Washburn factor
// the data reduction turns pressures into pore sizes with.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "core/Str.h"
#include "documents/CoordSubset.h"
#include "porosimetry/EquilOptions.h"
#include "porosimetry/JaxtilPressureTable.h"
#include "porosimetry/LPEvacuation.h"
#include "porosimetry/MercuryProperties.h"

enum : int { kOptionMercuryDensityTable = 5120 };
enum : unsigned { IDS_HGPORO_NEW_CONDITIONS = 2628 };

// Whether a record's file may take the mercury density from the table: its
// root's instrument model has option 5120 and the file is not of the one
// older model (attribute 0 or 8 "SulvekXX") that never recorded the
// temperature reliably.
bool IsDensityTableModel(const CCoordSubset* record);

class CReportDataItemBase;
class CReportPageData;

class CReverberiOptions : public CDataContainer {
 public:
  CReverberiOptions() { Reset(); }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  DReverberiPoreSize FirstPoreSize;
  DReverberiPoreSize SecondPoreSize;
  UReverberiSizes FirstSizeCount;
  UReverberiSizes SecondSizeCount;
};

class CQdEditor;
class CSubEditor;

class CJaxtilAnalysisCond : public CCoordSubset {
 public:
  // The conditions panel of the basic sample page for this record, owned
  // by the page; made by the window layer.
  CSubEditor* AddNoviceSubEditor(CQdEditor* editor);
  static constexpr uint8_t kVersion = 5;

  // The root record of a conditions file.
  CJaxtilAnalysisCond(const CFileSpec& spec, EHrxState mode);
  // Nested in a sample or method.
  explicit CJaxtilAnalysisCond(CCoordSubset* parent);
  ~CJaxtilAnalysisCond() override;
  static CJaxtilAnalysisCond* Create(const CFileSpec& spec, EHrxState mode) {
    return new CJaxtilAnalysisCond(spec, mode);
  }

  EFMDataID GetTypeId() const override { return SUBSET_HGPORO_ANALYSIS_CONDITIONS; }
  int WriteToFile(CSubsetFile* file) override;
  const CStr& GetDescription() const override { return Description; }
  void SetDescription(const CStr& text) override { Description = text; }

  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // cos(θ·r)·γ·(−5801.52), θ the advancing (flag set) or receding contact
  // angle: pore size = factor / pressure.
  double GetWashburnFactor(bool advancing) const;
  DJaxtilPressure GetPressureForPoreSize(const DHGPoreSize& size, bool advancing) const;

  // The conditions' options tables after anchor: name, mercury (with the
  // density table where the density comes from it), evacuation, low and
  // high pressure, Reverberi, and the pressure table when asked; the last
  // item.
  CReportDataItemBase* AddExportTables(CReportPageData& page, bool labels, bool withPressureTable,
                                       CReportDataItemBase* anchor) const;
  // A conditions file exported alone: those tables, flag 0 the labels, flag 5
  // the pressure table.
  CReportItem* AddExportReportTable(CReportModel* model, CReportItem* anchor, const CExportOptions& options) override;

  CStr Description;
  std::unique_ptr<CMercuryProperties> MercuryProperties;
  CLPEvacuation LPEvacuation;
  CEquilOptions LowPressureEquil;
  CEquilOptions HighPressureEquil;
  CJaxtilPressureTable PressureTable;
  std::unique_ptr<CReverberiOptions> ReverberiOptions;
  bool UseEquilInterval = false;
  UEquilInterval EquilInterval;
  bool UseReverberi = false;

 private:
  void Construct();
};
