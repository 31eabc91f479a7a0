// The road of a flow-chemisorption report through the real program, shared
// by the end-to-end tests: a sample made from File > New Sample (for an
// older instrument model with the step program that model writes), its
// report types ticked on the Report Options page, the Report button's
// window read on screen and taken out as PDF, XLS and XML; and the numbers
// read back from those outputs by their labels, to be compared with an
// oracle's.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "documents/FAttrGroup.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/FlowChemSampleFile.h"
#include "tests/ProgramSandbox.h"

namespace zadtest::flowchem {

inline std::string RunScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 180);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

// The command's standard output and error.
inline std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// A sample made by the program. For another instrument model the program
// also writes a step program of that model (File > New Analysis
// Conditions), which goes into the sample with the model's name, as that
// model's software leaves its samples.
inline std::string NewSample(CProgramSandbox& box, const std::string& name, const std::string& model = std::string()) {
  const std::string sample = box.Data() + "/" + name;
  const std::string out =
      RunScript(box, "family 901\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n", "new-" + name + ".out");
  EXPECT_FALSE(Slurp(sample).empty()) << out;
  if (model.empty()) return sample;
  const std::string anc = box.Data() + "/" + name + ".ANC";
  const std::string made = RunScript(box,
                                     "command 50002\nchoose 100 " + model +
                                         "\npress 1\nclick 102\nchoose 100 New experiment\npress 1\npress 1\nsaveas " +
                                         anc + "\nclose\n",
                                     "anc-" + name + ".out");
  EXPECT_FALSE(ReadRecord(anc, 903).empty()) << made;
  const CFileSpec spec = CFileSpec::FromNative(sample);
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
  for (uint16_t id : {903, 905}) {
    CRawSubset raw(id);
    raw.SetBytes(ReadRecord(anc, id));
    EXPECT_TRUE(f.WriteSubset(raw)) << id;
  }
  f.SetAttribute(FATTR_SECOND_NAME, CStr::FromUtf8(model));
  f.Flush();
  return sample;
}

// 1 % platinum on the sample's information record (its metal table is the
// record's last part, behind a marker byte, in place of the built-in ten).
inline bool LoadPlatinum(const std::string& sample) {
  std::string info = ReadRecord(sample, 902);
  const size_t at = info.rfind(std::string("\x01\x01\x0A\x00\x00\x00\x05", 7));
  if (at == std::string::npos) return false;
  SMetal pt;
  pt.percent = 1.0;
  info = info.substr(0, at) + "\x01" + MetalTable({pt});
  const CFileSpec spec = CFileSpec::FromNative(sample);
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
  CRawSubset raw(902);
  raw.SetBytes(info);
  return f.WriteSubset(raw) && (f.Flush() != 0 || f.GetLastError() == 0);
}

// The instruments record signals and temperatures in single precision; a
// cell holding such a value as its double (40.04 as 40.040000915527344)
// shows digits nobody measured. Every number cell that is exactly a float
// must be that float's shortest decimal.
inline void ExpectNoSinglePrecisionTails(const std::string& cells) {
  std::istringstream lines(cells);
  int tails = 0;
  std::string first;
  for (std::string line; std::getline(lines, line);) {
    char* end = nullptr;
    const double x = std::strtod(line.c_str(), &end);
    if (end == line.c_str() || *end != '\0' || x == 0) continue;
    const float f = static_cast<float>(x);
    if (static_cast<double>(f) != x) continue;
    char shortest[32];
    for (int digits = 1; digits <= 9; ++digits) {
      std::snprintf(shortest, sizeof shortest, "%.*g", digits, static_cast<double>(f));
      if (std::strtof(shortest, nullptr) == f) break;
    }
    if (std::strtod(shortest, nullptr) != x && ++tails == 1) first = line;
  }
  EXPECT_EQ(tails, 0) << "cells with a float's binary tail, first " << first;
}

struct SOutputs {
  // cells: a cell a line; rows: a row a line, its cells apart by tabs.
  std::string said, screen, pdf, cells, rows, xmlLint;
};

// Opens the sample, ticks the types on its Report Options page (after the
// steps in `before`, e.g. the units chosen in their window), and takes the
// report out of its window in every form. The spreadsheet's cells come as
// Python's repr of their values (numbers bare, texts quoted).
inline SOutputs Report(CProgramSandbox& box, const std::string& sample, const std::vector<std::string>& types,
                       const std::string& picture, const std::string& choices = std::string(),
                       const std::string& before = std::string()) {
  SOutputs o;
  // Files of their own for each report (the program asks before it
  // replaces one).
  const std::string screen = box.File(picture + ".txt"), pdf = box.File(picture + ".PDF"),
                    xls = box.File(picture + ".XLS"), xml = box.File(picture + ".XML");
  std::string script = before + "open " + sample + "\nview 1\ntab Report Options\n";
  for (const std::string& t : types) script += "check 1221 " + t + " on\n";
  // Steps on the types' own options pages, then back to the document's.
  script += choices;
  script += "read 1221\ncommand 1002\nclick 1428\nreportshown\nreporttext " + screen + "\n";
  script += "answer " + pdf + "\nreportbutton 100\nwait " + pdf + "\n";
  script += "answer " + xls + "\nreportbutton 101\nwait " + xls + "\n";
  script += "answer " + xml + "\nreportbutton 107\nwait " + xml + "\nclose\n";
  o.said = RunScript(box, script, "report.out");
  o.screen = Slurp(screen);
  o.pdf = Shell("pdftotext -layout '" + pdf + "' -");
  o.cells = Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                  "for s in b.sheets():\n  for r in range(s.nrows):\n    for c in s.row(r):\n"
                  "      print(repr(c.value))\" '" + xls + "'");
  o.rows = Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                 "for s in b.sheets():\n  for r in range(s.nrows):\n"
                 "    print(chr(9).join(repr(c.value) for c in s.row(r)))\" '" + xls + "'");
  ExpectNoSinglePrecisionTails(o.cells);
  o.xmlLint = Shell("xmllint --noout '" + xml + "' && echo well-formed");
  // A page as a picture, to be looked at.
  const std::string pictures = plat::JoinPath(plat::ProgramDir(), "test-output");
  plat::MakeDirs(pictures);
  Shell("pdftoppm -r 70 -png -f 2 -l 2 -singlefile '" + pdf + "' '" + plat::JoinPath(pictures, picture) + "'");
  return o;
}

// The numbers an oracle printed, by name: lines "name v1 v2 ...".
using OracleValues = std::map<std::string, std::vector<double>>;

// Runs tests/<script> on the input file; its answer by name.
inline OracleValues RunOracle(const std::string& script, const std::string& input) {
  OracleValues v;
  const std::string path = plat::JoinPath(plat::testing::SourceDir(), "tests/" + script);
  std::istringstream lines(Shell("/usr/bin/python3 '" + path + "' '" + input + "'"));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    for (double x; words >> x;) v[name].push_back(x);
  }
  return v;
}

// A printed number with its decimals.
struct SPrinted {
  double value = 0;
  int decimals = 0;
  bool found = false;
};

// The next number in text[i, stop), from i on; i then stands behind it.
inline bool NextNumber(const std::string& text, size_t& i, size_t stop, SPrinted& p) {
  auto digit = [&](size_t k) { return k < stop && std::isdigit(static_cast<unsigned char>(text[k])); };
  while (i < stop && !(digit(i) || ((text[i] == '-' || text[i] == '.') && digit(i + 1)))) ++i;
  if (i >= stop) return false;
  char* end = nullptr;
  const char* begin = text.c_str() + i;
  p.value = std::strtod(begin, &end);
  const char* dot = static_cast<const char*>(std::memchr(begin, '.', static_cast<size_t>(end - begin)));
  const char* exponent = static_cast<const char*>(std::memchr(begin, 'e', static_cast<size_t>(end - begin)));
  // 8.923e-03 is printed to the fifth decimal.
  p.decimals = dot ? static_cast<int>((exponent ? exponent : end) - dot - 1) : 0;
  if (exponent) p.decimals -= std::atoi(exponent + 1);
  p.found = true;
  i = static_cast<size_t>(end - text.c_str());
  return true;
}

inline size_t LineEnd(const std::string& text, size_t at) {
  const size_t eol = text.find('\n', at);
  return eol == std::string::npos ? text.size() : eol;
}

// The numbers printed on the lines (or spreadsheet rows) that hold `label`,
// in order: the first number behind the label on each.
inline std::vector<SPrinted> NumbersAfter(const std::string& text, const std::string& label) {
  std::vector<SPrinted> out;
  for (size_t at = text.find(label); at != std::string::npos; at = text.find(label, at + label.size())) {
    size_t i = at + label.size();
    SPrinted p;
    if (NextNumber(text, i, LineEnd(text, i), p)) out.push_back(p);
  }
  return out;
}

// Every number behind the first `label` on its line.
inline std::vector<SPrinted> LineNumbers(const std::string& text, const std::string& label) {
  std::vector<SPrinted> out;
  const size_t at = text.find(label);
  if (at == std::string::npos) return out;
  size_t i = at + label.size();
  const size_t stop = LineEnd(text, i);
  for (SPrinted p; NextNumber(text, i, stop, p);) out.push_back(p);
  return out;
}

// The printed number agrees with the oracle's to its last printed digit
// (half a unit of it, and a hair for the oracle's own rounding).
inline bool Agrees(const SPrinted& p, double want) {
  const double unit = std::pow(10.0, -p.decimals);
  return p.found && std::fabs(p.value - want) <= 0.5 * unit + 1e-9 * std::fabs(want) + 1e-12;
}

// The first number behind the label in `text` agrees with `want`.
inline void ExpectShown(const std::string& where, const std::string& text, const std::string& label, double want) {
  const std::vector<SPrinted> n = NumbersAfter(text, label);
  ASSERT_FALSE(n.empty()) << where << ": no \"" << label << "\"\n" << text.substr(0, 6000);
  EXPECT_TRUE(Agrees(n.front(), want)) << where << ": " << label << " shows " << n.front().value << " ("
                                       << n.front().decimals << " decimals), the oracle " << want;
}

}  // namespace zadtest::flowchem
