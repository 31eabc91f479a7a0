// The unit types of the system (UT_...) and the unit selections they follow.
// Each accessor makes its process-wide object on first use; a unit type's
// first use also makes its selection. Families define further types of their
// own the same way in their own files.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Units.h"

class CUnitSelection;
struct SUnitSelectionLink;
struct SUnitSelDlgEntry;

// Selections.
std::shared_ptr<CUnitSelection> UnitSelection_AbsAnlTemp();
std::shared_ptr<CUnitSelection> UnitSelection_AbsTemp();
std::shared_ptr<CUnitSelection> UnitSelection_Area_cm();
std::shared_ptr<CUnitSelection> UnitSelection_BJHPoreDim();
std::shared_ptr<CUnitSelection> UnitSelection_Poresize();
std::shared_ptr<CUnitSelection> UnitSelection_Cumulative();
std::shared_ptr<CUnitSelection> UnitSelection_GasAdsorbed();
std::shared_ptr<CUnitSelection> UnitSelection_GasPressure();
std::shared_ptr<CUnitSelection> UnitSelection_GasPressureFlowChem();
std::shared_ptr<CUnitSelection> UnitSelection_GasPressureSym();
std::shared_ptr<CUnitSelection> UnitSelection_GaugePressure();
std::shared_ptr<CUnitSelection> UnitSelection_Intrusion();
std::shared_ptr<CUnitSelection> UnitSelection_LengthVolume();
std::shared_ptr<CUnitSelection> UnitSelection_Length_cm();
std::shared_ptr<CUnitSelection> UnitSelection_Pressure();
std::shared_ptr<CUnitSelection> UnitSelection_Relation();
std::shared_ptr<CUnitSelection> UnitSelection_Length();
std::shared_ptr<CUnitSelection> UnitSelection_Viscosity();
std::shared_ptr<CUnitSelection> UnitSelection_VolumeAbsolute();
std::shared_ptr<CUnitSelection> UnitSelection_VolumeSpecific();
std::shared_ptr<CUnitSelection> UnitSelection_Volume_cm();
// The particle-sizing family's circle-area selection (diameter or radius).
std::shared_ptr<CUnitSelection> GetParticleCircleAreaUnitType();

// Selectable unit types.
const CUnits& UT_AbsAnlTemp();
const CUnits& UT_AbsTemp();
const CUnits& UT_AbsTempInternalC();
const CUnits& UT_AbsTempRate();
const CUnits& UT_RelTemp();
const CUnits& UT_Area_cm();
const CUnits& UT_BJHPoreDim();
const CUnits& UT_BJHPoreDim_Inv();
const CUnits& UT_CircleArea();
const CUnits& UT_CircleArea_Inv();
const CUnits& UT_Cumulative();
const CUnits& UT_Cumulative_Sieve();
const CUnits& UT_Cumulative_Std();
const CUnits& UT_DifferentialArea();
const CUnits& UT_DifferentialVolume();
const CUnits& UT_SmallLength();
const CUnits& UT_SmallLength_Inv();
const CUnits& UT_GasAmountAdsorbed();
const CUnits& UT_GasAmountAdsorbedAbs();
const CUnits& UT_GasAmountAdsorbedInv();
const CUnits& UT_GasAmountPerMin();
const CUnits& UT_GasLogAmountAdsorbed();
const CUnits& UT_GasPressure();
const CUnits& UT_GasLnPressure();
const CUnits& UT_GasLogPressure();
const CUnits& UT_GasSqrtPressure();
const CUnits& UT_GasPressureInv();
const CUnits& UT_GasPressureRate();
const CUnits& UT_GasPressureRateMin();
const CUnits& UT_GasVacLevel();
const CUnits& UT_GasPressureFlowChem();
const CUnits& UT_GasPo();
const CUnits& UT_GasPressureSym();
const CUnits& UT_RelativePressure();
const CUnits& UT_InvRelativePressure();
const CUnits& UT_GaugePressure();
const CUnits& UT_GaugePressureRate();
const CUnits& UT_Intrusion();
const CUnits& UT_IntrusionEquil();
const CUnits& UT_IntrusionSpecific();
const CUnits& UT_Length_cm();
const CUnits& UT_Pressure();
const CUnits& UT_Pressure_Inv();
const CUnits& UT_Pressure_Inv_Sqr();
const CUnits& UT_PressureRate();
const CUnits& UT_RelationValue();
const CUnits& UT_Viscosity();
const CUnits& UT_VolumeAbsolute();
const CUnits& UT_VolumeSpecific();
const CUnits& UT_Volume_cm();

// Fixed unit types.
const CUnits& UT_Area();
const CUnits& UT_AtomicArea();
const CUnits& UT_Current();
const CUnits& UT_Density();
const CUnits& UT_Energy();
const CUnits& UT_GasFlowRate();
const CUnits& UT_freeSpaceVolume();
const CUnits& UT_Volume_STP();
const CUnits& UT_GraphicSize();
const CUnits& UT_InvalidUnits();
const CUnits& UT_Mass();
const CUnits& UT_MolarEnergy();
const CUnits& UT_PercentFullScale();
const CUnits& UT_PercentPerMin();
const CUnits& UT_PercentPerMinSquared();
const CUnits& UT_Percentage();
const CUnits& UT_SurfaceArea();
const CUnits& UT_Temperature();
const CUnits& UT_Time_Hours();
const CUnits& UT_Time_Minutes();
const CUnits& UT_Time_Seconds();
const CUnits& UT_TubeDiameter();
const CUnits& UT_Volume();
const CUnits& UT_Weight();

// 273.15 as single precision, widened: the offset of every Celsius choice.
inline constexpr double kCelsiusOffset = static_cast<double>(273.15f);

// The start-up data the application hands on: the two selection links, and the
// rows of the unit selection dialog (template kUnitSelDlgTemplate).
inline constexpr uint16_t kUnitSelDlgTemplate = 30000;
std::vector<SUnitSelectionLink> UnitSelectionLinkTable();
std::vector<SUnitSelDlgEntry> UnitSelDlgRows();

// Makes every selection of this table (including those that no unit type
// follows, such as LengthVolume, and PressureRate), so that stored choices can
// be applied to all of them before anything else runs.
void CreateAllUnitSelections();
