// Reading exported workbooks back in tests, with the readers a lab's own
// tools use: python3-xlrd and python3-olefile (tests/data/export/
// dump_workbook.py) and LibreOffice headless converting every sheet to CSV.
// Header-only; test code only.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Locale.h"
#include "platform/Text.h"
#include "platform/testing/TestSupport.h"

namespace plat::testing {

// Runs a shell command and answers its standard output; status gets the
// exit status (-1 when it could not run).
inline std::string RunCommand(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) {
    if (status) *status = -1;
    return out;
  }
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int rc = ::pclose(p);
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

struct SReadCell {
  int row = 0, column = 0;
  bool number = false;
  double value = 0;
  std::u16string text;
};

struct SReadSheet {
  std::u16string name;
  int rows = 0, columns = 0;
  std::vector<SReadCell> cells;
  const SReadCell* Find(int row, int column) const {
    for (const auto& c : cells)
      if (c.row == row && c.column == column) return &c;
    return nullptr;
  }
};

struct SReadBook {
  bool ok = false;
  std::string error;
  int codepage = 0;
  std::vector<std::string> streams;
  std::vector<SReadSheet> sheets;
};

// The numbers a text cell shows, in order ("358.73 ± 0.91 m²/g" gives 358.73
// and 0.91), each with the number of decimals it is shown with (1.25E-05
// has 7), so that a test can ask whether a text shows a value rounded as
// the page rounds it. A digit run glued to a letter ("N2") is no number.
struct SShownNumber {
  double value = 0;
  int decimals = 0;
};

inline std::vector<SShownNumber> ShownNumbers(const std::u16string& text) {
  std::vector<SShownNumber> out;
  auto digit = [&](size_t i) { return i < text.size() && text[i] >= u'0' && text[i] <= u'9'; };
  auto letter = [&](size_t i) {
    const char16_t c = text[i];
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
  };
  size_t i = 0;
  while (i < text.size()) {
    const bool startsHere = digit(i) || (text[i] == u'.' && digit(i + 1)) ||
                            ((text[i] == u'-' || text[i] == u'+') && (digit(i + 1) || (text[i + 1] == u'.' && digit(i + 2))));
    if (!startsHere || (i > 0 && (letter(i - 1) || digit(i - 1) || text[i - 1] == u'.'))) {
      ++i;
      continue;
    }
    std::string number;
    size_t j = i;
    if (text[j] == u'-' || text[j] == u'+') number += static_cast<char>(text[j++]);
    int decimals = 0;
    while (digit(j)) number += static_cast<char>(text[j++]);
    if (j < text.size() && text[j] == u'.') {
      number += '.';
      ++j;
      while (digit(j)) {
        number += static_cast<char>(text[j++]);
        ++decimals;
      }
    }
    if (j + 1 < text.size() && (text[j] == u'e' || text[j] == u'E') &&
        (digit(j + 1) || ((text[j + 1] == u'-' || text[j + 1] == u'+') && digit(j + 2)))) {
      std::string exponent;
      ++j;
      if (text[j] == u'-' || text[j] == u'+') exponent += static_cast<char>(text[j++]);
      while (digit(j)) exponent += static_cast<char>(text[j++]);
      number += 'e' + exponent;
      decimals -= std::stoi(exponent);
    }
    if (j < text.size() && letter(j)) {  // "2x", "3rd": not a value
      i = j;
      continue;
    }
    out.push_back({strtod_l(number.c_str(), nullptr, ClassicLocale()), decimals});
    i = j;
  }
  return out;
}

// Whether a shown number is the value as rounded to its shown decimals, or
// within tolerance of it where the tolerance is the wider.
inline bool ShowsValue(const SShownNumber& shown, double value, double tolerance = 0) {
  const double half = 0.5 * std::pow(10.0, -shown.decimals);
  return std::fabs(shown.value - value) <= std::max(tolerance, half * (1 + 1e-9)) + 1e-12 * std::fabs(value);
}

// The workbook as xlrd reads it, and its compound file's streams.
inline SReadBook ReadWorkbookBack(const std::string& path) {
  SReadBook book;
  int status = 0;
  const std::string script = SourceDir() + "/tests/data/export/dump_workbook.py";
  const std::string out = RunCommand("/usr/bin/python3 " + ShellQuote(script) + " " + ShellQuote(path), &status);
  if (status != 0) {
    book.error = "the reader failed (status " + std::to_string(status) + ")";
    return book;
  }
  auto unhex = [](const std::string& h) {
    std::string bytes;
    if (h == "-") return bytes;
    for (size_t i = 0; i + 1 < h.size(); i += 2) bytes.push_back(static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16)));
    return bytes;
  };
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string kind;
    ls >> kind;
    if (kind == "stream") {
      std::string h;
      ls >> h;
      book.streams.push_back(unhex(h));
    } else if (kind == "codepage") {
      ls >> book.codepage;
    } else if (kind == "sheet") {
      SReadSheet sheet;
      std::string h;
      ls >> h >> sheet.rows >> sheet.columns;
      sheet.name = Utf8ToUtf16(unhex(h));
      book.sheets.push_back(std::move(sheet));
    } else if ((kind == "n" || kind == "s") && !book.sheets.empty()) {
      SReadCell cell;
      std::string v;
      ls >> cell.row >> cell.column >> v;
      cell.number = kind == "n";
      if (cell.number) cell.value = strtod_l(v.c_str(), nullptr, ClassicLocale());
      else cell.text = Utf8ToUtf16(unhex(v));
      book.sheets.back().cells.push_back(std::move(cell));
    }
  }
  book.ok = true;
  return book;
}

// LibreOffice headless converts every sheet of the workbook to a UTF-8 CSV
// file in outDir (named <file>-<sheet>.csv); answers the files' names.
inline std::vector<std::string> ConvertWithLibreOffice(const std::string& path, const std::string& outDir,
                                                       const std::string& profileDir, int* status = nullptr) {
  const std::string cmd = "soffice --headless -env:UserInstallation=file://" + profileDir +
                          " --convert-to " +
                          ShellQuote("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1") +
                          " --outdir " + ShellQuote(outDir) + " " + ShellQuote(path) + " >/dev/null 2>&1";
  RunCommand(cmd, status);
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(outDir))
    if (e.path().extension() == ".csv") files.push_back(e.path().filename().string());
  return files;
}

// A CSV file's rows and fields (fields quoted with " may hold commas).
inline std::vector<std::vector<std::string>> ReadCsv(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string s = ss.str();
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (quoted) {
      if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(field);
      field.clear();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      row.push_back(field);
      field.clear();
      rows.push_back(row);
      row.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty() || !row.empty()) {
    row.push_back(field);
    rows.push_back(row);
  }
  return rows;
}

}  // namespace plat::testing
