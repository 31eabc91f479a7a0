#include "gasads/OldReportConverter.h"

#include "gasads/SummaryReport.h"

void COldSummaryReportConverter::ConvertLayout1(void*, std::span<const uint8_t> block) {
  if (!summary_) return;
  auto set = [&](std::initializer_list<uint16_t> items, bool on) {
    for (uint16_t n : items) summary_->SetItem(n, on);
  };
  const bool bjh = OldBlockByte(block, kBJHSelected) != 0;
  const uint8_t branches = OldBlockByte(block, kBJHBranches);
  const uint8_t volume = OldBlockByte(block, kSinglePointVolume);
  set({0}, OldBlockByte(block, kSinglePointArea) != 0);
  set({1}, OldBlockByte(block, kBETSelected) != 0);
  set({2}, OldBlockByte(block, kLangmuirSelected) != 0);
  set({3, 4, 9}, OldBlockByte(block, kTPlotSelected) != 0);
  set({5, 10, 13}, bjh && (branches & 1) != 0);
  set({6, 11, 14}, bjh && (branches & 2) != 0);
  set({7}, volume == 1);
  set({8}, volume == 2);
}
