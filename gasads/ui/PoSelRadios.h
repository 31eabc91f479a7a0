// The radio logic both families of Po and temperature editors share: the
// index of the separate editor's Po group and its mapping to Po options, the
// mapping of a combined (EPoSel) choice back to the two options, and the
// builder of a radio group bound to a 16-bit choice member.
#pragma once
#include <cstdint>

#include "gasads/PoAndTDC.h"

class CQdEditorBase;
class CQdRadioField;

namespace NPoSel {

// Index of the Po group of a separate Po/temperature editor (0..7).
enum EPoOption : uint16_t {
  kOptMeasuredSeries5 = 0,  // Po option 5
  kOptSingleValue = 1,      // 4
  kOptAdjusted = 2,         // 6
  kOptMeasuredSeries8 = 3,  // 8
  kOptPsatGas = 4,          // 2
  kOptFromTemperature = 5,  // 7
  kOptEntered = 6,          // 0
  kOptMeasured = 7,         // 1 (only on models with a measured-Po button)
};

// Po options 0 and 3 and any unknown value give kOptEntered.
uint16_t PoToEPoOption(uint16_t po);
// An index past 7 gives Po option 0.
uint16_t EPoOptionToPo(uint16_t option);

struct SOptions {
  uint16_t po = kPoEntered;
  uint16_t temp = kTempEntered;
  bool operator==(const SOptions&) const = default;
};
// The options a combined choice stands for. Every index not in the table
// (including 2 and 5) means Po option 0; 0, 1 and 2 derive the temperature.
SOptions OptionsFromPoSel(EPoSel sel);

// A radio group over buttons first..last bound to a 16-bit member; a value
// not below the number of buttons is set to 0 first. Null when the
// container discards the field (no such buttons).
CQdRadioField* AddChoiceRadioField(CQdEditorBase& container, uint16_t& member, int firstId, int lastId);

}  // namespace NPoSel
