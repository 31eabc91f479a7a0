#include "porosimetry/IntrusionTextImport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "porosimetry/IntrusionData.h"

namespace {

using Import = CIntrusionTextImport;

struct SHgImportRun {
  int result = -100;
  CStr message;
  CIntrusionData data;
};

SHgImportRun RunHgImport(const std::string& text, Import::EEncoding encoding = Import::EEncoding::Detect,
                         double constant = 10.0, double mass = 1.0) {
  SHgImportRun run;
  run.data.AddPoint(0, 7.0, -1.0, 0, false);  // an older point the import must keep or replace
  run.data.FindSegments(SPenConstants{});
  SPenConstants pen;
  pen.constant = constant;
  std::istringstream in(text);
  run.result = Import::ImportStream(in, encoding, run.data, pen, mass, run.message);
  return run;
}

}  // namespace

// The header's words pick the units, in the table's order and only where
// a word starts, and a volume word before the pressure word is no header.
TEST(IntrusionTextImport, HeaderWordsSelectTheUnitChoices) {
  struct SCase {
    std::string header;
    Import::EEncoding encoding;
    int pressure, volume;
    bool perGram;
  };
  const SCase cases[] = {
      {"Pressure (psia)\tIntrusion (mL/g)", Import::EEncoding::Detect, 12, 66, true},
      {"Pressure MPa\tVolume mm\xC2\xB3/g", Import::EEncoding::Detect, 13, 67, true},           // UTF-8
      {"Pressure MPa\tVolume mm\xB3/g", Import::EEncoding::Detect, 13, 67, true},               // Windows-1252
      {"\xEF\xBB\xBFP (kPa), V (cm\xC2\xB3/g)", Import::EEncoding::Detect, 21, 66, true},       // BOM
      {"Pressure (kpa) Volume (cm3 / g)", Import::EEncoding::Ansi, 21, 66, true},
      {"P mbar V ml", Import::EEncoding::Ansi, 16, 66, false},
      {"P (bar) V (mL/g)", Import::EEncoding::Ansi, 17, 66, true},
      {"P atm\tV cm3/g", Import::EEncoding::Ansi, 15, 66, true},
      {"P Pa\tV cm3/g", Import::EEncoding::Ansi, 22, 66, true},
      // Volumes of the whole sample.
      {"Pressure (psia)\tCumulative intrusion (mL)", Import::EEncoding::Ansi, 12, 66, false},
      {"Pressure (MPa)\tIntrusion (mm3)", Import::EEncoding::Ansi, 13, 67, false},
      {"Pressure (psia), Intrusion mL, Note: g-1 not used", Import::EEncoding::Ansi, 12, 66, false},
      {"Pressure (psia)\tVolume (mL.)", Import::EEncoding::Ansi, 12, 66, false},
      // The usual spellings of per gram.
      {"Pressure (psia)\tIntrusion (mL/gram)", Import::EEncoding::Ansi, 12, 66, true},
      {"Pressure (psia)\tIntrusion (mL/grams)", Import::EEncoding::Ansi, 12, 66, true},
      {"Pressure (psia)\tIntrusion (mL g-1)", Import::EEncoding::Ansi, 12, 66, true},
      {"Pressure (psia)\tIntrusion (mL g^-1)", Import::EEncoding::Ansi, 12, 66, true},
      {"Pressure (psia)\tIntrusion (mL g^(-1))", Import::EEncoding::Ansi, 12, 66, true},
      {"Pressure (psia)\tIntrusion (mL\xC2\xB7g\xE2\x81\xBB\xC2\xB9)", Import::EEncoding::Detect, 12, 66, true},
      {"Pressure (psia)\tIntrusion (mL.g-1)", Import::EEncoding::Ansi, 12, 66, true},
      {"Pressure (psia)\tIntrusion (cm3*g-1)", Import::EEncoding::Ansi, 12, 66, true},
      {"Pressure (MPa)\tIntrusion mm3 per g", Import::EEncoding::Ansi, 13, 67, true},
      {"Pressure (MPa)\tIntrusion, mL per gram", Import::EEncoding::Ansi, 13, 66, true},
      {"Pressure (MPa)\tIntrusion (mL / Gram)", Import::EEncoding::Ansi, 13, 66, true},
  };
  for (const SCase& c : cases) {
    std::istringstream in("\n\n" + c.header + "\n1 2\n");
    int p = 0, v = 0;
    bool perGram = !c.perGram;
    ASSERT_TRUE(Import::FindHeaderLine(in, c.encoding, p, v, perGram)) << c.header;
    EXPECT_EQ(p, c.pressure) << c.header;
    EXPECT_EQ(v, c.volume) << c.header;
    EXPECT_EQ(perGram, c.perGram) << c.header;
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "1 2") << c.header;
  }
  // "pa" after "k" is not a word start; "psi" inside "xpsi" neither.
  EXPECT_EQ(Import::FindUnitWord(u"pressure skpa", Import::EColumn::Pressure).code, Import::kNoUnit);
  EXPECT_EQ(Import::FindUnitWord(u"(kpa)", Import::EColumn::Pressure).code, 21);
  EXPECT_EQ(Import::FindUnitWord(u"(kpa)", Import::EColumn::Pressure).position, 1);
  for (const char* notHeader : {"Volume (mL/g)\tPressure (psia)", "Pressure (psia) only", "xpsi ml", "",
                                "Pressure (psia)\tVolume (mL/kg)"}) {
    std::istringstream in(notHeader);
    int p = 0, v = 0;
    EXPECT_FALSE(Import::FindHeaderLine(in, Import::EEncoding::Detect, p, v)) << notHeader;
  }
}

TEST(IntrusionTextImport, PairsAreConvertedAndStoredAsReadings) {
  // psia and mL/g are the internal units: readings are -1000/K x volume.
  SHgImportRun a = RunHgImport("Pressure (psia)\tIntrusion (mL/g)\n1.5\t0\n100, 0.25\nnote\n1000 0.5\n50 0.4\n");
  ASSERT_EQ(a.result, Import::kDone);
  EXPECT_TRUE(a.message.IsEmpty());
  ASSERT_EQ(a.data.GetPointCount(), 4);
  EXPECT_DOUBLE_EQ(a.data.Points[1].Pressure, 100.0);
  EXPECT_DOUBLE_EQ(a.data.Points[2].RawVolume, -1000.0 / 10.0 * 0.5);
  EXPECT_EQ(a.data.Points[3].Minutes, 0.0f);
  EXPECT_EQ(a.data.GetSegmentCount(), 2);  // the falling last point opens an extrusion
  // MPa and mm³/g: 1 MPa = 145.0377 psia, 1000 mm³/g = 1 mL/g.
  SHgImportRun b = RunHgImport("P (MPa)\tV (mm\xB3/g)\n1 500\n", Import::EEncoding::Ansi);
  ASSERT_EQ(b.result, Import::kDone);
  ASSERT_EQ(b.data.GetPointCount(), 1);
  EXPECT_NEAR(b.data.Points[0].Pressure, 145.0377, 1e-3);
  EXPECT_NEAR(b.data.Points[0].RawVolume, -100.0 * 0.5, 1e-9);
  // kPa: the unit table's 6.8947333 kPa a psia.
  SHgImportRun c = RunHgImport("P (kpa) V (ml/g)\n6.8947332607512255 1\n");
  ASSERT_EQ(c.result, Import::kDone);
  EXPECT_NEAR(c.data.Points[0].Pressure, 1.0, 1e-6);
  // A penetrometer constant of 0 divides by 1.
  SHgImportRun d = RunHgImport("psia ml\n10 0.2\n", Import::EEncoding::Detect, 0.0);
  ASSERT_EQ(d.result, Import::kDone);
  EXPECT_DOUBLE_EQ(d.data.Points[0].RawVolume, -1000.0 * 0.2);
}

// The reduction divides the stored volumes by the sample's mass: a table
// per gram is stored as the sample's volumes, one of the whole sample as it
// stands, so both give the same readings; per gram without a mass is refused.
TEST(IntrusionTextImport, VolumesPerGramAreStoredAsTheSamplesVolumes) {
  const double mass = 0.8123;
  SHgImportRun perGram = RunHgImport("Pressure (psia)\tCumulative intrusion (mL/g)\n10 0\n1000 0.75\n",
                                     Import::EEncoding::Ansi, 10.0, mass);
  ASSERT_EQ(perGram.result, Import::kDone);
  SPenConstants pen;
  pen.constant = 10.0;
  EXPECT_NEAR(perGram.data.GetVolume(1, pen), 0.75 * mass, 1e-12);
  SHgImportRun whole = RunHgImport("Pressure (psia)\tCumulative intrusion (mL)\n10 0\n1000 " +
                                       std::to_string(0.75 * mass) + "\n",
                                   Import::EEncoding::Ansi, 10.0, mass);
  ASSERT_EQ(whole.result, Import::kDone);
  EXPECT_NEAR(whole.data.GetVolume(1, pen), 0.75 * mass, 1e-6);
  // µL per gram into mL of the sample.
  SHgImportRun micro = RunHgImport("P (psia) V (mm3/g)\n5 750\n", Import::EEncoding::Ansi, 10.0, mass);
  ASSERT_EQ(micro.result, Import::kDone);
  EXPECT_NEAR(micro.data.GetVolume(0, pen), 0.75 * mass, 1e-12);
  // A sample of mass 0 takes whole-sample volumes, not volumes per gram.
  EXPECT_EQ(RunHgImport("P (psia) V (mL)\n5 0.3\n", Import::EEncoding::Ansi, 10.0, 0.0).result, Import::kDone);
  for (double none : {0.0, -1.0, std::nan("")}) {
    SHgImportRun refused = RunHgImport("P (psia) V (mL/g)\n5 0.3\n", Import::EEncoding::Ansi, 10.0, none);
    EXPECT_EQ(refused.result, Import::kNoSampleMass) << none;
    ASSERT_EQ(refused.data.GetPointCount(), 1);
    EXPECT_DOUBLE_EQ(refused.data.Points[0].Pressure, 7.0);
    EXPECT_EQ(refused.message, CStr(Import::IDS_NO_SAMPLE_MASS));
    EXPECT_FALSE(Import::FailureText(refused.result, CStr(u"x"), refused.message).IsEmpty());
  }
  // What came in is told with the counts.
  const CStr said = Import::SummaryText(perGram.data, CStr(u"alumina.TXT"));
  EXPECT_NE(said.Std().find(u"2"), std::u16string::npos) << said.ToUtf8();
  EXPECT_NE(said.Std().find(u"alumina.TXT"), std::u16string::npos) << said.ToUtf8();
}

// A volume unit per another unit than the gram is neither the sample's
// volume nor its volume per gram: refused with the unit as written and the
// forms that are taken, the old points kept.
TEST(IntrusionTextImport, AVolumeUnitPerAnotherUnitIsRefusedNamingTheAcceptedForms) {
  const std::pair<const char*, const char*> cases[] = {
      {"Pressure (psia)\tIntrusion (mL/kg)", "mL/kg"},
      {"Pressure (psia)\tIntrusion (mL/gas filled)", "mL/gas"},
      {"Pressure (psia)\tIntrusion (mL per kg)", "mL per kg"},
      {"Pressure (psia)\tIntrusion (mL kg-1)", "mL kg-1"},
      {"Pressure (MPa)\tIntrusion (MM3 / m2)", "MM3 / m2"},
      {"Pressure (psia)\tIntrusion (cm3*m-2)", "cm3*m-2"},
      // A gram without its -1, or with another power, is no per-gram form
      // and no whole-sample volume either.
      {"Pressure (psia)\tIntrusion (mL g)", "mL g"},
      {"Pressure (psia)\tIntrusion (mL g-2)", "mL g-2"},
      {"Pressure (psia)\tIntrusion (mL g-10)", "mL g-10"},
      {"Pressure (psia)\tIntrusion (mL.g-2)", "mL.g-2"},
      {"Pressure (psia)\tIntrusion (mL g^2)", "mL g^2"},
      {"Pressure (psia)\tIntrusion (mL m2)", "mL m2"},
  };
  for (const auto& [header, unit] : cases) {
    SHgImportRun run = RunHgImport(std::string(header) + "\n1 0\n10 0.1\n");
    EXPECT_EQ(run.result, Import::kUnknownVolumeUnit) << header;
    ASSERT_EQ(run.data.GetPointCount(), 1) << header;
    EXPECT_DOUBLE_EQ(run.data.Points[0].Pressure, 7.0);
    const std::string said = run.message.ToUtf8();
    EXPECT_NE(said.find(std::string("\"") + unit + "\""), std::string::npos) << said;
    for (const char* form : {"mL/g", "mm3/g", "/gram", "g-1", "g^-1", "per g", "mL, cm3 or mm3"})
      EXPECT_NE(said.find(form), std::string::npos) << form << ": " << said;
    EXPECT_FALSE(Import::FailureText(run.result, CStr(u"x"), run.message).IsEmpty());
  }
}

// A failed import keeps the older point and says why.
TEST(IntrusionTextImport, FailuresKeepTheOldPointsAndSayWhy) {
  struct SCase {
    std::string text;
    int result;
    unsigned words;
  };
  const SCase cases[] = {{"1 2\n3 4\n", Import::kNoHeader, Import::IDS_NO_HEADER},
                         {"", Import::kNoHeader, Import::IDS_NO_HEADER},
                         {"Pressure (psia) Intrusion (mL/g)\n", Import::kNoPairs, Import::IDS_NO_PAIRS},
                         {"Pressure (psia) Intrusion (mL/g)\nabc def\n", Import::kNoPairs, Import::IDS_NO_PAIRS},
                         // Readable, but past a double once in psia.
                         {"P (MPa) V (mL/g)\n1e307 0.1\n", Import::kNoPairs, Import::IDS_NO_PAIRS}};
  for (const SCase& c : cases) {
    SHgImportRun run = RunHgImport(c.text);
    EXPECT_EQ(run.result, c.result) << c.text;
    ASSERT_EQ(run.data.GetPointCount(), 1) << c.text;
    EXPECT_DOUBLE_EQ(run.data.Points[0].Pressure, 7.0);
    EXPECT_NE(run.message.Std().find(CStr(c.words).Std()), std::u16string::npos) << c.text;
    const CStr shown = Import::FailureText(run.result, CStr(u"pts.TXT"), run.message);
    EXPECT_EQ(shown.Std().find(CStr(Import::IDS_IMPORT_FAILED).Std() + u" pts.TXT"), 0u) << shown.ToUtf8();
  }
  EXPECT_TRUE(Import::FailureText(Import::kDone, CStr(u"x"), CStr()).IsEmpty());
}

// Pairs written with the decimal comma ("12,5<TAB>0,3") would be read as
// other numbers: the whole text is refused, the old points kept, and the
// message names the decimal comma; comma-separated pairs still read.
TEST(IntrusionTextImport, DecimalCommaPairsAreRefusedAsAWhole) {
  for (const char* text : {"Pressure (psia) Intrusion (mL/g)\n1,5\t0,1\n12,5\t0,3\n",
                           "Pressure (psia) Intrusion (mL/g)\n1.0 0.05\n12,5;0,3\n"}) {
    SHgImportRun run = RunHgImport(text);
    EXPECT_EQ(run.result, Import::kNoPairs) << text;
    ASSERT_EQ(run.data.GetPointCount(), 1) << text;
    EXPECT_DOUBLE_EQ(run.data.Points[0].Pressure, 7.0);
    EXPECT_NE(run.message.ToUtf8().find("decimal comma"), std::string::npos) << run.message.ToUtf8();
    EXPECT_FALSE(Import::FailureText(run.result, CStr(u"x"), run.message).IsEmpty());
  }
  SHgImportRun comma = RunHgImport("Pressure (psia) Intrusion (mL/g)\n1.5,0.1\n12.5,0.3\n");
  EXPECT_EQ(comma.result, Import::kDone) << comma.message.ToUtf8();
  ASSERT_EQ(comma.data.GetPointCount(), 2);
}

// The run counts its points in 16 bits: a longer text is cut at the limit
// with a warning naming it; exactly the limit is no warning.
TEST(IntrusionTextImport, StopsAtTheRunsLimitAndSaysSo) {
  auto table = [](size_t lines) {
    std::string t = "Pressure (psia)\tIntrusion (mL/g)\n";
    for (size_t i = 0; i < lines; ++i) t += std::to_string(1 + i) + "\t" + std::to_string(i * 1e-5) + "\n";
    return t;
  };
  SHgImportRun cut = RunHgImport(table(70000));
  EXPECT_EQ(cut.result, Import::kLimitReached);
  EXPECT_EQ(cut.data.Points.size(), Import::kMaxPairs);
  EXPECT_DOUBLE_EQ(cut.data.Points.back().Pressure, 65535.0);
  EXPECT_TRUE(cut.data.CanBeStored());
  EXPECT_NE(cut.message.Std().find(u"65535"), std::u16string::npos) << cut.message.ToUtf8();
  EXPECT_FALSE(Import::FailureText(cut.result, CStr(u"x"), cut.message).IsEmpty());
  SHgImportRun full = RunHgImport(table(Import::kMaxPairs));
  EXPECT_EQ(full.result, Import::kDone);
  EXPECT_EQ(full.data.Points.size(), Import::kMaxPairs);
}
