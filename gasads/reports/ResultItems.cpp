#include "gasads/reports/ResultItems.h"

#include <array>

#include "gasads/GasAdsQuantities.h"
#include "gasads/reports/GasAdsReportFormats.h"

namespace NResultItems {
namespace {

enum : uint16_t {
  kSummary = 100, kBET = 103, kLangmuir = 104, kTPlot = 105, kBJHAd = 106, kBJHDes = 107, kHK = 108, kDubinin = 109,
  kMP = 110, kDHAd = 120, kDHDes = 121,
};

constexpr std::array<SItem, kCount> kItems = {{
    {0, kSummary, IDS_CATEGORY_AREA},          {1, kBET, IDS_CATEGORY_AREA},
    {2, kLangmuir, IDS_CATEGORY_AREA},         {3, kTPlot, IDS_CATEGORY_AREA},
    {4, kTPlot, IDS_CATEGORY_AREA},            {5, kBJHAd, IDS_CATEGORY_AREA},
    {6, kBJHDes, IDS_CATEGORY_AREA},           {7, kSummary, IDS_CATEGORY_VOLUME},
    {8, kSummary, IDS_CATEGORY_VOLUME},        {9, kTPlot, IDS_CATEGORY_VOLUME},
    {10, kBJHAd, IDS_CATEGORY_VOLUME},         {11, kBJHDes, IDS_CATEGORY_VOLUME},
    {12, kSummary, IDS_CATEGORY_WIDTH},        {13, kBJHAd, IDS_CATEGORY_WIDTH},
    {14, kBJHDes, IDS_CATEGORY_WIDTH},         {15, kSummary, IDS_CATEGORY_NANOPARTICLE},
    {16, kDubinin, IDS_CATEGORY_DUBININ_1},    {17, kDubinin, IDS_CATEGORY_DUBININ_1},
    {18, kDubinin, IDS_CATEGORY_DUBININ_2},    {19, kDubinin, IDS_CATEGORY_DUBININ_2},
    {20, kMP, IDS_CATEGORY_MP},                {21, kMP, IDS_CATEGORY_MP},
    {22, kMP, IDS_CATEGORY_MP},                {23, kHK, IDS_CATEGORY_HK},
    {24, kHK, IDS_CATEGORY_HK},                {25, kDHAd, IDS_CATEGORY_AREA},
    {26, kDHDes, IDS_CATEGORY_AREA},           {27, kDHAd, IDS_CATEGORY_VOLUME},
    {28, kDHDes, IDS_CATEGORY_VOLUME},         {29, kDHAd, IDS_CATEGORY_WIDTH},
    {30, kDHDes, IDS_CATEGORY_WIDTH},
}};

}  // namespace

const SItem* Find(uint16_t item) { return item < kCount ? &kItems[item] : nullptr; }

unsigned CategoryId(uint16_t item) {
  const SItem* row = Find(item);
  return row ? row->categoryId : IDS_CATEGORY_OTHER;
}

const CFmtNum& Format(uint16_t item) {
  switch (item) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 16: case 18: case 20: case 25: case 26:
      return SurfaceAreaFmt();
    case 7: case 8: case 9: case 10: case 11: case 17: case 21: case 23: case 27: case 28:
      return PoreVolumeFmt();
    case 12: case 13: case 14: case 22: case 24: case 29: case 30:
      return PoreWidth3Fmt();
    case 15:
      return NanoparticleSizeFmt();
    case 19:
      return MonolayerCapacityFmt();
    default:
      return GenericFmt();
  }
}

CStr Label(uint16_t item) { return CStr(CategoryId(item)) + CStr(NameId(item)); }

uint32_t ItemMaskOfSource(uint16_t listId) {
  uint32_t mask = 0;
  if (listId == kBET) mask |= 1u << 0;  // the single-point area is computed beside BET
  for (const SItem& row : kItems)
    if (row.sourceListId == listId && listId != kSummary) mask |= 1u << row.item;
  return mask;
}

}  // namespace NResultItems

NMeta::SMemberLabel GetOptionLabelFn(uint16_t item) {
  using NMeta::CommaLabel;
  using NMeta::ParenLabel;
  using L = NMeta::SMemberLabel;
  auto p2 = [](unsigned short a, unsigned short b, unsigned short c) { return ParenLabel(L(a), CommaLabel(L(b), L(c))); };
  auto p3 = [](unsigned short a, unsigned short b, unsigned short c, unsigned short d) {
    return ParenLabel(L(a), CommaLabel(L(b), L(c), L(d)));
  };
  // A two-part head: "a, b" before the parentheses.
  auto h2 = [](unsigned short a, unsigned short b, unsigned short c, unsigned short d) {
    return ParenLabel(CommaLabel(L(a), L(b)), CommaLabel(L(c), L(d)));
  };
  auto h3 = [](unsigned short a, unsigned short b, unsigned short c, unsigned short d, unsigned short e) {
    return ParenLabel(CommaLabel(L(a), L(b)), CommaLabel(L(c), L(d), L(e)));
  };
  switch (item) {
    case 0: return p2(3627, 8785, 8794);
    case 1: return p2(3627, 8785, 8795);
    case 2: return ParenLabel(L(3627), L(8787));
    case 3: return p2(3627, 8788, 8798);
    case 4: return p2(3627, 8788, 3603);
    case 5: return p3(3627, 8786, 8765, 3584);
    case 6: return p3(3627, 8786, 8784, 3584);
    case 7: return h3(3525, 3581, 8786, 8765, 3604);
    case 8: return h3(3525, 3581, 8786, 8784, 3604);
    case 9: return h2(3525, 3581, 8788, 8798);
    case 10: return h3(3525, 3581, 8786, 8765, 3584);
    case 11: return h3(3525, 3581, 8786, 8784, 3584);
    case 12: return ParenLabel(CommaLabel(L(3644), L(3581)), L(3591));
    case 13: return h3(3644, 3581, 8786, 8765, 3591);
    case 14: return h3(3644, 3581, 8786, 8784, 3591);
    case 15: return L(8796);
    case 16: return p2(3627, 8789, 8798);
    case 17: return h2(3525, 3581, 8789, 8798);
    case 18: return p2(3627, 8790, 8798);
    case 19: return ParenLabel(L(8797), L(8789));
    case 20: return p2(3627, 8792, 3584);
    case 21: return h2(3525, 3581, 8792, 3584);
    case 22: return ParenLabel(CommaLabel(L(3605), L(3581)), L(8792));
    case 23: return h2(3525, 3581, 8793, 3550);
    case 24: return h2(3557, 3581, 8793, 3606);
    case 25: return p3(3627, 8791, 8765, 3584);
    case 26: return p3(3627, 8791, 8784, 3584);
    case 27: return h3(3525, 3581, 8791, 8765, 3584);
    case 28: return h3(3525, 3581, 8791, 8784, 3584);
    case 29: return h3(3644, 3581, 8791, 8765, 3591);
    case 30: return h3(3644, 3581, 8791, 8784, 3591);
    default: return L(uint16_t{NResultItems::IDS_LABEL_OTHER});
  }
}
