// AddRawNumericField: a numeric edit field on a bare double of a form, with
// its own format made from the units, the edit width and the decimals. The
// editors of the gas-adsorption family use it for settings that are plain
// doubles (evacuation rates and times, report-option values).
#pragma once
#include "core/Units.h"
#include "forms/QdNumericEditField.h"

class CQdFieldContainerBase;

// Null when the container discards the field (its control is missing).
CQdNumericEditField<double>* AddRawNumericField(CQdFieldContainerBase& container, int controlId, double* value,
                                                int width, int decimals, int labelId, int unitId, const CUnits& units);
