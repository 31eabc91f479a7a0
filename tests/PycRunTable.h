// The run table of a pycnometry report as its text reads (on screen, in
// the text file or the PDF): whether a run's row carries the exclusion mark
// "*" in the narrow column after its number.
#pragma once

#include <sstream>
#include <string>

namespace zadtest {

inline bool MarksRun(const std::string& text, int run) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string number, mark;
    if (words >> number >> mark && number == std::to_string(run) && mark == "*") return true;
  }
  return false;
}

}  // namespace zadtest
