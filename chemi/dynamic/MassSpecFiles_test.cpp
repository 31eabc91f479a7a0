#include "chemi/dynamic/MassSpecFiles.h"
#include "chemi/dynamic/SignalFormats.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <locale>
#include <string>
#include <utility>

#include "core/ProgramLocale.h"

namespace {

using namespace NFlowChem;

// A binary MDC file of one group: header, channel records, rows.
std::string Mdc(const std::vector<std::string>& names, uint32_t announcedRows,
                const std::vector<std::pair<std::pair<int32_t, int16_t>, std::vector<float>>>& rows) {
  std::string b(200, '\0');
  auto put = [&b](size_t at, const void* p, size_t n) {
    if (b.size() < at + n) b.resize(at + n, '\0');
    std::memcpy(&b[at], p, n);
  };
  const int16_t id = 700, groups = 1;
  put(0, &id, 2);
  put(100, &announcedRows, 4);
  put(112, &groups, 2);
  const uint16_t n = static_cast<uint16_t>(names.size());
  std::string group(117, '\0');
  std::memcpy(&group[3], &n, 2);
  std::memcpy(&group[5], "Group 1", 7);
  b += group;
  for (const std::string& name : names) {
    std::string record(33, '\0');
    std::memcpy(&record[0], name.data(), std::min<size_t>(12, name.size()));
    b += record;
  }
  for (const auto& [time, values] : rows) {
    const size_t at = b.size();
    put(at, &time.first, 4);
    put(at + 4, &time.second, 2);
    for (size_t c = 0; c < values.size(); ++c) put(at + 6 + 4 * c, &values[c], 4);
  }
  return b;
}

TEST(MassSpecFiles, EachFormatGivesItsTimesAndChannels) {
  struct SCase {
    const char* name;
    const char16_t* extension;
    std::string bytes;
    std::vector<std::string> names;
    std::vector<double> times;
    std::vector<double> firstChannel;
    bool warning;
  } const cases[] = {
      {"MDC", u".MDC", Mdc({"Mass 28", "Mass 44"}, 2, {{{1, 5000}, {1.5f, 2}}, {{2, 0}, {2.5f, 3}}}),
       {"Mass 28", "Mass 44"}, {1.5, 2.0}, {1.5, 2.5}, false},
      {"MDC announcing more rows than it holds", u".mdc", Mdc({"Mass 28"}, 100000, {{{0, 0}, {1.0f}}}),
       {"Mass 28"}, {0.0}, {1.0}, true},
      {"ASC, last line without its end", u".ASC",
       "Sourcefile x\n2\n3\n4\n5\n6\nMass 28\tMass 44\nheads\nx\t0.0\t1,5\tx\t0.0\t2\nx\t1\t2.5\tx\t1\t3",
       {"Mass 28", "Mass 44"}, {0, 1}, {1.5, 2.5}, false},
      {"ASC cut inside its last row", u".asc",
       "Sourcefile x\n2\n3\n4\n5\n6\nMass 28\tMass 44\nheads\nx\t0.0\t1\tx\t0.0\t2\nx\t1\t2\tx", {"Mass 28", "Mass 44"},
       {0}, {1}, true},
      {"XLS in days", u".XLS", "timestamp\tMass 18\r\n45000.5\t1.0\r\n45000.50001157407\t2.0\r\n", {"Mass 18"},
       {0, 1.0}, {1, 2}, false},
      {"CSV A with semicolons and decimal commas", u".csv",
       "DataLength;2\n\"Data\"\n\"Time\";\"ms\";\"Mass 28\"\nc;2000;1,5\nc;1000;0,5\nc;1000;9,9\n",
       {"Mass 28"}, {1, 2}, {0.5, 1.5}, false},
      {"CSV B with commas", u".CSV", "x\nElapsed Time,Mass 32,Mass 44\n0.5,1.25,3\n1.0,1.5,4\n",
       {"Mass 32", "Mass 44"}, {0.5, 1.0}, {1.25, 1.5}, false},
      {"DAT with an empty field", u".DAT", "Time Relative (sec)\tStep\tMass 28\tMass 44\n0\t1\t\t2.0\n1\t1\t3.0\t4.0\n",
       {"Mass 28", "Mass 44"}, {0, 1}, {0, 3}, true},
      {"TXT over midnight", u".TXT",
       "\"Spectra International Data File\"\nScan Data (Pressures in mbar)\n\"Scan\"\t\"Time\"\t\"Mass 28\"\n"
       "1\t01/02/2024 11:59:58 PM\t1.5\n2\t01/03/2024 12:00:01 AM\t2.5\n",
       {"Mass 28"}, {0, 3}, {1.5, 2.5}, false},
  };
  const char* previous = std::setlocale(LC_ALL, nullptr);
  const std::string saved = previous ? previous : "C";
  for (const char* locale : {"C", "de_DE.UTF-8"}) {
    if (!std::setlocale(LC_ALL, locale)) continue;
    for (const SCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " under " + locale);
      const CNexilMassSpecInfo f = ReadMassSpecFile(c.bytes, CStr(c.extension));
      ASSERT_TRUE(f.valid);
      ASSERT_EQ(f.names.size(), c.names.size());
      for (size_t k = 0; k < c.names.size(); ++k) EXPECT_EQ(f.names[k].ToUtf8(), c.names[k]);
      ASSERT_EQ(f.times.size(), c.times.size());
      for (size_t k = 0; k < c.times.size(); ++k) EXPECT_NEAR(f.times[k], c.times[k], 1e-3) << k;
      ASSERT_EQ(f.values.size(), c.names.size());
      for (const std::vector<double>& v : f.values) EXPECT_EQ(v.size(), f.times.size());
      for (size_t k = 0; k < c.firstChannel.size(); ++k) EXPECT_NEAR(f.values[0][k], c.firstChannel[k], 1e-6) << k;
      EXPECT_EQ(f.warning, c.warning);
      // The extension is a key of the one kind table; the file read as that
      // kind is the same file.
      const auto kind = MassSpecFileKinds().find(CStr(c.extension));
      ASSERT_NE(kind, MassSpecFileKinds().end());
      const CNexilMassSpecInfo byKind = ReadMassSpecFileOfKind(c.bytes, kind->second);
      EXPECT_TRUE(byKind.valid);
      EXPECT_EQ(byKind.times, f.times);
      EXPECT_EQ(byKind.values, f.values);
    }
  }
  // No reader for a kind outside the table, nor for an extension it lacks.
  EXPECT_FALSE(ReadMassSpecFileOfKind(cases[7].bytes, 63).valid);
  EXPECT_FALSE(ReadMassSpecFile(cases[6].bytes, CStr(u".XLSX")).valid);
  std::setlocale(LC_ALL, saved.c_str());
  // The DAT row with its empty field keeps the later value in its column.
  const CNexilMassSpecInfo dat = ReadMassSpecFile(cases[7].bytes, CStr(u".dat"));
  EXPECT_DOUBLE_EQ(dat.values[1][0], 2.0);
}

// Lines of any length: a channel name of 5000 characters and a row of 200
// numbers read whole, in a tab-separated and a comma-separated file.
TEST(MassSpecFiles, LongLinesReadWhole) {
  const std::string longName = "Mass 28 " + std::string(4992, 'x');
  std::string dat = "Time Relative (sec)\tStep\t" + longName, csv = "x\nElapsed Time," + longName;
  for (int c = 1; c < 100; ++c) {
    dat += "\tMass " + std::to_string(c);
    csv += ",Mass " + std::to_string(c);
  }
  dat += "\n";
  csv += "\n";
  for (int r = 0; r < 2; ++r) {
    dat += std::to_string(r) + ".0\t1";
    csv += std::to_string(r) + ".0";
    for (int c = 0; c < 100; ++c) {
      dat += "\t" + std::to_string(c + r) + ".25";
      csv += "," + std::to_string(c + r) + ".25";
    }
    dat += "\n";
    csv += "\n";
  }
  for (const auto& [bytes, ext] : {std::pair{dat, u".DAT"}, std::pair{csv, u".CSV"}}) {
    const CNexilMassSpecInfo f = ReadMassSpecFile(bytes, CStr(ext));
    ASSERT_TRUE(f.valid) << CStr(ext).ToUtf8();
    ASSERT_EQ(f.names.size(), 100u);
    EXPECT_EQ(f.names[0].ToUtf8(), longName);
    ASSERT_EQ(f.times.size(), 2u);
    ASSERT_EQ(f.values[99].size(), 2u);
    EXPECT_DOUBLE_EQ(f.values[99][1], 100.25);
    EXPECT_FALSE(f.warning);
  }
}

// The two CSV layouts as a spectrometer's export writes them: the layout is
// the first line that names it, the separator ";" when the header has one,
// and the data end at the first row that does not fit the header.
TEST(MassSpecFiles, CsvLayoutsReadTheirRowsUpToTheFirstThatDoesNotFit) {
  struct SCase {
    const char* name;
    std::string bytes;
    bool valid;
    std::vector<std::string> names;
    std::vector<double> times, firstChannel;
  } const cases[] = {
      // Decimal commas inside a ";" file; an empty first field is the one
      // the layout ignores.
      {"DataLength, decimal commas", "DataLength;3\n\"Data\"\n\"Time\";\"ms\";\"Ar\";\"CO2\"\n;0;0,25;1\n;500;0,5;2\n;1500;1,75;3\n",
       true, {"Ar", "CO2"}, {0, 0.5, 1.5}, {0.25, 0.5, 1.75}},
      // The data marker before the DataLength line still opens the data.
      {"Data before DataLength", "\"Data\"\nDataLength,2\n\"Time\",\"ms\",\"Ar\"\nx,1000,2.5\n", true, {"Ar"}, {1}, {2.5}},
      // A short row ends the data; what came before it is kept.
      {"short row", "Elapsed Time,Ar,CO2\n0,1.5,2\n1,2.5\n2,3.5,4\n", true, {"Ar", "CO2"}, {0}, {1.5}},
      // A row that starts with a blank is a footer.
      {"footer", "Elapsed Time;\"Ar\"\n0;1,5\n1;2,5\n Total;4\n", true, {"\"Ar\""}, {0, 1}, {1.5, 2.5}},
      // Headers without a row, or cut before the header line.
      {"header only", "Elapsed Time,Ar\n", false, {"Ar"}, {}, {}},
      {"no Time/ms line", "DataLength;2\n\"Data\"\n1;2\n", false, {}, {}, {}},
      // A file that names no time column at all.
      {"no elapsed-time column", "Seconds,Ar\n0,1\n1,2\n", false, {}, {}, {}},
      {"empty", "", false, {}, {}, {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CNexilMassSpecInfo f = ReadMassSpecFile(c.bytes, CStr(u".CSV"));
    ASSERT_EQ(f.valid, c.valid);
    if (!c.valid) continue;
    ASSERT_EQ(f.names.size(), c.names.size());
    for (size_t k = 0; k < c.names.size(); ++k) EXPECT_EQ(f.names[k].ToUtf8(), c.names[k]);
    ASSERT_EQ(f.times.size(), c.times.size());
    for (size_t k = 0; k < c.times.size(); ++k) {
      EXPECT_NEAR(f.times[k], c.times[k], 1e-9) << k;
      EXPECT_NEAR(f.values[0][k], c.firstChannel[k], 1e-9) << k;
    }
  }
}

TEST(MassSpecFiles, EitherDecimalSeparatorBecomesTheUsersOwn) {
  const std::string mark(1, std::use_facet<std::numpunct<char>>(ProgramLocale()).decimal_point());
  const std::string other = mark == "." ? "," : ".";
  std::string text = "1" + other + "5;2" + mark + "25";
  EXPECT_EQ(FixDecimalSeparator(text), "1" + mark + "5;2" + mark + "25");
  EXPECT_EQ(text, "1" + mark + "5;2" + mark + "25");
}

TEST(MassSpecFiles, RefusedFiles) {
  // The formats that begin with an identification say when it is missing:
  // such a file is not a file of its kind at all.
  struct SCase {
    const char16_t* ext;
    std::string bytes;
    bool unidentified;
  };
  const SCase cases[] = {
      {u".CSV", "Time,Mass 28\n1,2\n", false},               // neither layout
      {u".ASC", "Not a source file\n", true},
      {u".ASC", "Sourcefile x\n", false},                     // identified, but too short
      {u".TXT", "\"Other\"\n", true},
      {u".MDC", std::string(300, '\0'), true},                // no identifier
      {u".XLS", "time\tMass\n1\t2\n", true},
      {u".XLS", "timestamp\n", false},                        // identified, no channel
      {u".DAT", "", false},
      {u".PDF", "Time Relative (sec)\tMass\n1\t2\n", false},  // no such format
  };
  for (const SCase& c : cases) {
    const CNexilMassSpecInfo f = ReadMassSpecFile(c.bytes, CStr(c.ext));
    EXPECT_FALSE(f.valid) << CStr(c.ext).ToUtf8() << " " << c.bytes;
    EXPECT_EQ(f.unidentified, c.unidentified) << CStr(c.ext).ToUtf8() << " " << c.bytes;
  }
  // A group announcing more channels than the program takes.
  std::vector<std::string> many(129, "m");
  EXPECT_FALSE(ReadMassSpecFile(Mdc(many, 0, {}), CStr(u".MDC")).valid);
  EXPECT_TRUE(ReadMassSpecFile(Mdc({"m"}, 0, {}), CStr(u".MDC")).valid) << "no rows is a file all the same";
}

TEST(MassSpecFiles, ClockTimesAndTemperatureSmoothing) {
  EXPECT_DOUBLE_EQ(ParseMassSpecClock("12:30:00 PM"), 45000);
  EXPECT_DOUBLE_EQ(ParseMassSpecClock("12:00:05 AM"), 5);
  EXPECT_DOUBLE_EQ(ParseMassSpecClock("01/02/2024 09:15:30.5"), 33330.5);
  EXPECT_DOUBLE_EQ(ParseMassSpecClock("09:15"), -1);
  EXPECT_EQ(TemperatureSmoothingWidth(1000, 1.0), 15);
  EXPECT_EQ(TemperatureSmoothingWidth(1000, 0.1), 69);
  EXPECT_EQ(TemperatureSmoothingWidth(3, 1.0), 1);

  // A "T inC" column is smoothed with a window of 15: a step of 15 K in the
  // middle becomes a ramp over 15 points; the channel beside it stays.
  CNexilMassSpecInfo f;
  f.names = {CStr(u"Time"), CStr(u"T inC"), CStr(u"TCD")};
  f.values.assign(3, {});
  for (int i = 0; i < 1000; ++i) {
    f.times.push_back(i);
    f.values[0].push_back(i);
    f.values[1].push_back(i < 500 ? 20.0 : 35.0);
    f.values[2].push_back(i < 500 ? 20.0 : 35.0);
  }
  EXPECT_EQ(FindTemperatureChannel(f), 1);
  EXPECT_EQ(FindDetectorChannel(f), 2);
  SmoothTemperature(f);
  EXPECT_DOUBLE_EQ(f.values[1][0], 20.0);
  EXPECT_DOUBLE_EQ(f.values[1][492], 20.0);
  EXPECT_NEAR(f.values[1][500], 20.0 + 15.0 * 8 / 15, 1e-9);
  EXPECT_DOUBLE_EQ(f.values[1][507], 35.0);
  EXPECT_DOUBLE_EQ(f.values[2][500], 35.0);
}

}  // namespace
