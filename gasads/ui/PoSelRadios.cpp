#include "gasads/ui/PoSelRadios.h"

#include "forms/EditorBase.h"
#include "forms/FieldData.h"
#include "forms/RadioField.h"

namespace NPoSel {

namespace {
constexpr uint16_t kOptionPo[] = {kPoMeasuredSeries5, kPoSingleValue, kPoAdjusted, kPoMeasuredSeries8,
                                  kPoFromPsatGas,     kPoFromTemperature, kPoEntered, kPoMeasured};
}

uint16_t PoToEPoOption(uint16_t po) {
  for (uint16_t i = 0; i < 8; ++i)
    if (kOptionPo[i] == po && po != kPoEntered) return i;
  return kOptEntered;
}

uint16_t EPoOptionToPo(uint16_t option) { return option < 8 ? kOptionPo[option] : static_cast<uint16_t>(kPoEntered); }

SOptions OptionsFromPoSel(EPoSel sel) {
  SOptions o;
  switch (sel) {
    case 0:
    case 10: o.po = kPoFromPsatGas; break;
    case 1:
    case 4: o.po = kPoMeasured; break;
    case 3: o.po = kPoFromTemperature; break;
    case 6: o.po = kPoSingleValue; break;
    case 7: o.po = kPoMeasuredSeries3; break;
    case 8: o.po = kPoMeasuredSeries5; break;
    case 9: o.po = kPoAdjusted; break;
    default: o.po = kPoEntered; break;
  }
  o.temp = sel <= 2 ? kTempFromPo : kTempEntered;
  return o;
}

CQdRadioField* AddChoiceRadioField(CQdEditorBase& container, uint16_t& member, int firstId, int lastId) {
  if (lastId < firstId) return nullptr;
  if (member >= lastId - firstId + 1) member = 0;
  auto* f = new CQdRadioField(firstId, lastId, MakeFieldData(&member));
  return static_cast<CQdRadioField*>(container.AddField(f));
}

}  // namespace NPoSel
