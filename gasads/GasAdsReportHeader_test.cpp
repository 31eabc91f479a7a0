#include "gasads/GasAdsReportHeader.h"

#include <gtest/gtest.h>

TEST(GasAdsReportHeader, ModelTextOfEachDataCodeLetter) {
  const struct {
    char letter;
    const char16_t* text;
  } cases[] = {
      {'L', u"Purv"},  {'M', u"Nesk"},    {'N', u"Gulk"},    {'S', u"Lozv"},
      {'T', u"HozmC"}, {'U', u"Hozm"},    {'V', u"Fexo"},    {'a', u"Rozb a"},
      {'p', u"Rozb p"}, {'t', u"Rozb t"}, {'B', u"INTERNAL: Not Pavrune"}, {'b', u"INTERNAL: Not Pavrune"},
  };
  for (const auto& c : cases) EXPECT_EQ(CGasAdsReportHeader::ModelText(c.letter), CStr(c.text)) << c.letter;
}
