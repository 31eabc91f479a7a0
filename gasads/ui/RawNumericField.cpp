#include "gasads/ui/RawNumericField.h"

#include "forms/FieldContainer.h"

CQdNumericEditField<double>* AddRawNumericField(CQdFieldContainerBase& container, int controlId, double* value,
                                                int width, int decimals, int labelId, int unitId, const CUnits& units) {
  if (!value) return nullptr;
  auto* field = new CQdNumericEditField<double>(controlId, *value, width, decimals, labelId, unitId, units);
  return static_cast<CQdNumericEditField<double>*>(container.AddField(field));
}
