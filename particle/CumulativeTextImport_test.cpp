#include "particle/CumulativeTextImport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// The header as the program's own export writes it (English resource texts).
const std::u16string kHeader =
    u"Particle Size Data\nMass Distribution Volume Basis\n"
    u"Diameter (\u00b5m), Cumulative finer (Percent)\n";

struct SCase {
  const char* what;
  std::u16string text;
  bool ok;
  std::vector<double> sizes;
  std::vector<double> values;
};

}  // namespace

TEST(CumulativeTextImport, HeadersAndDataTable) {
  const SCase cases[] = {
      {"percent and finer sense converted", kHeader + u"10 95\n20, 80\n", true, {10, 20}, {0.05, 0.2}},
      {"falling sizes reversed", kHeader + u"  30 10\n20 50\n10 90\n", true, {10, 20, 30}, {0.1, 0.5, 0.9}},
      {"equal sizes in falling order", kHeader + u"3 0\n2 0\n2 0\n1 0\n", true, {1, 2, 2, 3}, {1, 1, 1, 1}},
      {"equal sizes in rising order", kHeader + u"1 0\n2 0\n2 0\n3 0\n", false, {}, {}},
      {"rise and fall", kHeader + u"1 0\n3 0\n2 0\n", false, {}, {}},
      {"byte above 127 ends the data", kHeader + u"10 95\n20 8\u00e90\n30 10\n", true, {10}, {0.05}},
      {"blank lines skipped, trailing text ignored", kHeader + u"\n10um 95%\r\n\n20 80\n", true, {10, 20}, {0.05, 0.2}},
      {"value column first, radius doubled, fraction kept",
       u"Particle Size Data\nArea Basis\nCumulative coarser (Fraction), Radius (\u00b5m)\n0.5 5\n0.25 10\n", true,
       {10, 20}, {0.5, 0.25}},
      // Fraction is named, so percent figures are out of range: refused.
      {"percent under the fraction label refused",
       u"Particle Size Data\nNumber Basis\nDiameter (\u00b5m) Cumulative coarser (Fraction)\n10 0.5\n20 95\n", false,
       {}, {}},
      {"decimal commas refused", kHeader + u"60,00;100,00\n120,00;100,00\n", false, {}, {}},
      {"size 0 refused", kHeader + u"0 100\n10 50\n", false, {}, {}},
      {"negative percent refused", kHeader + u"10 95\n20 -5\n", false, {}, {}},
      {"no data", kHeader, false, {}, {}},
      {"no signature", u"Area Basis\nDiameter (\u00b5m) Cumulative coarser (Fraction)\n1 1\n", false, {}, {}},
      {"header never ends", u"Particle Size Data\nArea Basis Diameter Cumulative coarser Fraction\n", false, {}, {}},
  };
  for (const auto& c : cases) {
    const CCumulativeTextImport in(c.text);
    EXPECT_EQ(in.IsOk(), c.ok) << c.what;
    EXPECT_EQ(in.GetSizes(), c.sizes) << c.what;
    ASSERT_EQ(in.GetValues().size(), c.values.size()) << c.what;
    for (size_t i = 0; i < c.values.size(); ++i) EXPECT_NEAR(in.GetValues()[i], c.values[i], 1e-12) << c.what;
    if (!c.ok) {
      EXPECT_FALSE(in.GetMessages().IsEmpty()) << c.what;
    }
  }
}

TEST(CumulativeTextImport, KindAndMessagesOfTheHeader) {
  const CCumulativeTextImport number(u"Particle Size Data\nNumber Basis\nDiameter (um) Cumulative coarser (Fraction)\n1 1\n");
  EXPECT_TRUE(number.IsNumberKind());
  const CCumulativeTextImport bare(u"just text\n");
  EXPECT_FALSE(bare.IsOk());
  // Every missing part of the header is named, in order.
  const CStr expected = CStr(18439u) + CStr(18433u) + CStr(18434u) + CStr(18435u) + CStr(18436u);
  EXPECT_EQ(bare.GetMessages(), expected);
}

TEST(CumulativeTextImport, RefusalsNameTheirCause) {
  // The refused line is named by its number in the text and its own text.
  const CCumulativeTextImport commas(kHeader + u"10 95\n0,60;100,00\n");
  EXPECT_FALSE(commas.IsOk());
  EXPECT_TRUE(commas.GetSizes().empty());
  EXPECT_TRUE(commas.GetValues().empty());
  const std::u16string text = commas.GetMessages().GetString();
  EXPECT_NE(text.find(u"Line 5 "), std::u16string::npos) << CStr(text).ToUtf8();
  EXPECT_NE(text.find(u"0,60;100,00"), std::u16string::npos);

  // Decimal commas between tabs or blanks, every size at least 1: read as
  // separators they would give whole numbers that look like data. Refused
  // with the first such line, nothing kept; a comma between the two columns
  // alone still separates them.
  for (const std::u16string& data : {std::u16string(u"12,5\t45,3\n20,0\t60,1\n"),
                                     std::u16string(u"12,5 45,3\n20,0 60,1\n"),
                                     std::u16string(u"10 95\n12,5\t45,3\n")}) {
    const CCumulativeTextImport decimal(kHeader + data);
    EXPECT_FALSE(decimal.IsOk()) << CStr(data).ToUtf8();
    EXPECT_TRUE(decimal.GetSizes().empty());
    const std::u16string said = decimal.GetMessages().GetString();
    EXPECT_NE(said.find(u"12,5"), std::u16string::npos) << CStr(said).ToUtf8();
    EXPECT_NE(said.find(data.find(u"10 95") == 0 ? u"Line 5 " : u"Line 4 "), std::u16string::npos) << CStr(said).ToUtf8();
  }
  const CCumulativeTextImport columns(kHeader + u"10,95\n20,80\n");
  EXPECT_TRUE(columns.IsOk());
  EXPECT_EQ(columns.GetSizes(), (std::vector<double>{10, 20}));
  // Commas alone between more columns than two: the comma separates them.
  const CCumulativeTextImport csv(kHeader + u"10.5,95.3,2.1\n20,80,3\n");
  EXPECT_TRUE(csv.IsOk()) << CStr(csv.GetMessages().GetString()).ToUtf8();
  EXPECT_EQ(csv.GetSizes(), (std::vector<double>{10.5, 20}));
}

// The header ends at its first line with units in parentheses (a "(" after
// the line's first character, before any ")"): that line names the columns
// and everything after it is data. A header line further down is not read.
TEST(CumulativeTextImport, TheFirstParenthesisLineEndsTheHeader) {
  const struct {
    const char* what;
    std::u16string text;
    std::vector<unsigned> messages;  // empty: imported
    std::vector<double> sizes;
  } cases[] = {
      {"column line as the very first line",
       u"Particle Size Data, Area Basis, Diameter (um) Cumulative coarser (Fraction)\n10 0.5\n20 0.25\n", {}, {10, 20}},
      {"column line as the only line", u"Particle Size Data Area Basis Diameter (um) Cumulative coarser (Fraction)",
       {18438}, {}},
      {"a \"(\" at the start of a line does not end the header",
       u"Particle Size Data\n(Area Basis)\nDiameter (um) Cumulative coarser (Fraction)\n10 0.5\n", {}, {10}},
      // The remark is the column line: the words below it are never read.
      {"remark in parentheses above the columns",
       u"Particle Size Data\nBatch 7 (lot A)\nMass Basis\nDiameter (um), Cumulative finer (Percent)\n10 95\n",
       {18433, 18434, 18435, 18436}, {}},
      {"units line without the column names",
       u"Particle Size Data\nArea Basis Diameter Cumulative coarser Fraction\nUnits (um)\n"
       u"Diameter (um) Cumulative coarser (Fraction)\n10 0.5\n",
       {18437}, {}},
      {"value column named only on the line after",
       u"Particle Size Data\nArea Basis\nDiameter (um)\nCumulative coarser (Fraction)\n10 0.5\n", {18433, 18434}, {}},
      // The second "(" line is the first data line: it does not parse, so
      // the data end before they began.
      {"a later \"(\" line is data",
       u"Particle Size Data\nArea Basis\nDiameter (um) Cumulative coarser (Fraction)\nRadius (um) Cumulative finer (Percent)\n"
       u"10 0.5\n",
       {18438}, {}},
      {"no \"(\" line", u"Particle Size Data\nArea Basis Diameter Cumulative coarser Fraction\n10 0.5\n", {18437}, {}},
      {"\")\" before the \"(\"", u"Particle Size Data\nArea Basis\nDiameter um) Cumulative coarser (Fraction\n10 0.5\n",
       {18437}, {}},
      {"empty text", u"", {18439, 18433, 18434, 18435, 18436}, {}},
  };
  for (const auto& c : cases) {
    const CCumulativeTextImport in(c.text);
    CStr expected;
    for (unsigned id : c.messages) expected += CStr(id);
    EXPECT_EQ(in.IsOk(), c.messages.empty()) << c.what;
    EXPECT_EQ(in.GetMessages(), expected) << c.what << ": " << in.GetMessages().ToUtf8();
    EXPECT_EQ(in.GetSizes(), c.sizes) << c.what;
    EXPECT_EQ(in.GetValues().size(), c.sizes.size()) << c.what;
  }
}

// The program calls the mass basis "Mass": a header saying so imports as
// mass, like the analyzer's "Volume". A refusal says which words work, and
// a value out of range is named in the header's own terms.
TEST(CumulativeTextImport, MassBasisHeadersAndTheWordsARefusalOffers) {
  for (const char16_t* basis : {u"Mass Basis", u"Mass Distribution", u"mass basis"}) {
    const CCumulativeTextImport mass(u"Particle Size Data\n" + std::u16string(basis) +
                                     u"\nDiameter (um), Cumulative finer (Percent)\n10 95\n20 80\n");
    EXPECT_TRUE(mass.IsOk()) << CStr(basis).ToUtf8() << " " << mass.GetMessages().ToUtf8();
    EXPECT_FALSE(mass.IsAreaKind());
    EXPECT_FALSE(mass.IsNumberKind());
    EXPECT_EQ(mass.GetSizes(), (std::vector<double>{10, 20}));
  }
  const CCumulativeTextImport none(u"Particle Size Data\nWeight Basis\nDiameter (um), Cumulative finer (Percent)\n10 95\n");
  EXPECT_FALSE(none.IsOk());
  EXPECT_NE(std::u16string(none.GetMessages().GetString()).find(u"Mass Basis"), std::u16string::npos) << none.GetMessages().ToUtf8();
  EXPECT_NE(std::u16string(none.GetMessages().GetString()).find(u"Number Basis"), std::u16string::npos);
  // 150 % finer: the message asks for a percentage, as the header says.
  const CCumulativeTextImport percent(u"Particle Size Data\nMass Basis\nDiameter (um), Cumulative finer (Percent)\n10 150\n");
  EXPECT_FALSE(percent.IsOk());
  const std::u16string said = percent.GetMessages().GetString();
  EXPECT_NE(said.find(u"percentage from 0 to 100"), std::u16string::npos) << CStr(said).ToUtf8();
  EXPECT_EQ(said.find(u"fraction from 0 to 1"), std::u16string::npos) << CStr(said).ToUtf8();
  const CCumulativeTextImport fraction(u"Particle Size Data\nMass Basis\nDiameter (um), Cumulative finer (Fraction)\n10 1.5\n");
  EXPECT_NE(std::u16string(fraction.GetMessages().GetString()).find(u"fraction from 0 to 1"), std::u16string::npos);
}

TEST(CumulativeTextImport, EncodingsByByteOrderMark) {
  const std::string ascii = "Particle Size Data\nArea Basis\nDiameter (um), Cumulative coarser (Fraction)\n10 0.5\n";
  std::string le = "\xFF\xFE", be = "\xFE\xFF";
  for (char c : ascii) {
    le.push_back(c);
    le.push_back('\0');
    be.push_back('\0');
    be.push_back(c);
  }
  for (const std::string& bytes : {ascii, le, be}) {
    CStr message;
    const auto text = NPartlib::DecodeImportText(bytes, message);
    ASSERT_TRUE(text.has_value());
    const CCumulativeTextImport in(*text);
    EXPECT_TRUE(in.IsOk());
    EXPECT_EQ(in.GetSizes(), std::vector<double>{10});
    EXPECT_TRUE(in.IsAreaKind());
  }
  for (const std::string& refused : {std::string(), std::string("\xEF\xBB\xBF") + ascii, std::string("\xFF\xFE")}) {
    CStr message;
    EXPECT_FALSE(NPartlib::DecodeImportText(refused, message).has_value());
    EXPECT_FALSE(message.IsEmpty());
  }
}

namespace {

// The numbers of a distribution are read the same under the user's decimal
// comma as in the C locale: a point is the mark, a comma a separator.
TEST(CumulativeTextImport, DataReadAlikeUnderADecimalCommaLocale) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  const CCumulativeTextImport import(kHeader + u"10.5 95.25\n20.75, 80.5\n");
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_TRUE(import.IsOk()) << CStr(import.GetMessages().GetString()).ToUtf8();
  EXPECT_EQ(import.GetSizes(), (std::vector<double>{10.5, 20.75}));
  ASSERT_EQ(import.GetValues().size(), 2u);
  EXPECT_DOUBLE_EQ(import.GetValues()[0], 1 - 0.9525);
  EXPECT_DOUBLE_EQ(import.GetValues()[1], 1 - 0.805);
}

}  // namespace
