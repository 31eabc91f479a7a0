// The 31 results of the gas-adsorption report types that the summary report
// knows, numbered 0 to 30: each has a flag in the summary's options, a name
// (string 6091 + item), a category heading, the report type it comes from
// (by report-list id; 100 is the summary's own single-point results) and
// the quantity format of its value and of the limits of a pass/fail test
// on it. The numbering is stored in files: it never changes.
#pragma once
#include <cstdint>

#include "core/FmtNum.h"
#include "core/Meta.h"

enum EPassFailType : uint16_t {
  PF_SINGLE_POINT_AREA = 0, PF_BET_AREA = 1, PF_LANGMUIR_AREA = 2, PF_TPLOT_MICROPORE_AREA = 3,
  PF_TPLOT_EXTERNAL_AREA = 4, PF_BJH_AD_AREA = 5, PF_BJH_DES_AREA = 6, PF_SINGLE_POINT_VOLUME_AD = 7,
  PF_SINGLE_POINT_VOLUME_DES = 8, PF_TPLOT_MICROPORE_VOLUME = 9, PF_BJH_AD_VOLUME = 10, PF_BJH_DES_VOLUME = 11,
  PF_AVERAGE_WIDTH_4VA = 12, PF_BJH_AD_WIDTH = 13, PF_BJH_DES_WIDTH = 14, PF_NANOPARTICLE_SIZE = 15,
  PF_DUBININ_AREA_1 = 16, PF_DUBININ_VOLUME_1 = 17, PF_DUBININ_AREA_2 = 18, PF_DUBININ_VOLUME_2 = 19,
  PF_MP_AREA = 20, PF_MP_VOLUME = 21, PF_MP_LENGTH = 22, PF_HK_VOLUME = 23, PF_HK_WIDTH = 24,
  PF_DH_AD_AREA = 25, PF_DH_DES_AREA = 26, PF_DH_AD_VOLUME = 27, PF_DH_DES_VOLUME = 28, PF_DH_AD_WIDTH = 29,
  PF_DH_DES_WIDTH = 30,
};

namespace NResultItems {

constexpr uint16_t kCount = 31;
enum : unsigned {
  IDS_ITEM_NAME_BASE = 6091, IDS_CATEGORY_AREA = 6151, IDS_CATEGORY_VOLUME = 6152, IDS_CATEGORY_WIDTH = 6153,
  IDS_CATEGORY_DUBININ_1 = 6154, IDS_CATEGORY_DUBININ_2 = 6155, IDS_CATEGORY_MP = 6156, IDS_CATEGORY_HK = 6157,
  IDS_CATEGORY_NANOPARTICLE = 10347, IDS_CATEGORY_OTHER = 3140, IDS_LABEL_OTHER = 10400,
};

struct SItem {
  uint16_t item;
  uint16_t sourceListId;  // 100: the summary's own calculation
  unsigned categoryId;
};

// The row of an item; null above 30.
const SItem* Find(uint16_t item);
// The string id of an item's name.
inline unsigned NameId(uint16_t item) { return IDS_ITEM_NAME_BASE + item; }
// The category string (3140 above 30).
unsigned CategoryId(uint16_t item);
// The quantity format of the item's value (the generic number format above 30).
const CFmtNum& Format(uint16_t item);
// The category text followed directly by the name text.
CStr Label(uint16_t item);
// The items (bit n: item n) that the summary switches on for a report type
// of the given list id: those whose source it is, and for BET also the
// single-point area computed beside it; none for another id.
uint32_t ItemMaskOfSource(uint16_t listId);

}  // namespace NResultItems

// The reflection label of an item's flag and of a pass/fail test's item.
NMeta::SMemberLabel GetOptionLabelFn(uint16_t item);
