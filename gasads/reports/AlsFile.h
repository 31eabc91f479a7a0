// The alpha-s reference file (*.ALS): plain 8-bit text, "." as the decimal
// point whatever the user's locale. An optional first line "Area=" gives the
// reference's surface area (m²/g); every further line a relative pressure,
// a separator (blank, comma or TAB) and the alpha-s value.
//
// The second column may also hold the reference's amounts adsorbed
// (cm³ STP/g): the alpha-s report divides them by their value at p/p0 0.4,
// which the reader interpolates from the points (amountAt04). A positive
// second number on the "Area=" line is the amount alpha-s values were
// divided by: it is read as amountAt04 and the points are kept as given.
//
// Reading is bounded: at most kMaxFileBytes of the file, kMaxLine
// characters of a line (a longer line is read up to there and ends the
// file), kMaxPoints points. A point is taken when 0 < p/p0 < 1 and
// 0 < alpha-s < 1000; a line that gives no point ends the reading while no
// point has been taken (the file is then refused) and is skipped after.
#pragma once
#include <string>
#include <vector>

#include "core/QdPoint.h"
#include "core/Str.h"

namespace NAlsFile {

constexpr size_t kMaxLine = 999;
constexpr size_t kMaxPoints = 10000;
constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;
constexpr double kMaxPressure = 1.0;
constexpr double kMaxAlphaS = 1000;
constexpr double kMaxArea = 9999.9999;

enum : unsigned { IDS_CANNOT_OPEN = 5593, IDS_CANNOT_WRITE = 5594, IDS_NO_POINTS = 7297, IDS_TOO_MANY = 7298 };

struct SReference {
  double area = 0;        // m²/g; 0 when the file gives none
  // The Area= line's second number, else the points' value at p/p0 0.4
  // when they are amounts; 0 when unknown (alpha-s points without it).
  double amountAt04 = 0;
  std::vector<CQdPoint> points;  // (p/p0, alpha-s)
};

enum class EResult { kOk, kCannotOpen, kCannotWrite, kNoPoints, kTooMany };

// The file's text: "Area=" line (with n(0.4) after the area when it is known), then one "p<TAB>alpha-s" line per point, CR LF line ends, numbers in the
// general notation with 6 significant digits.
std::string Format(const SReference& reference);
// The reference of a file's text. kNoPoints: no point was taken (out keeps
// the area of the text and no points); kTooMany: the first kMaxPoints were
// taken and more valid lines followed.
EResult Parse(const std::string& text, SReference& out);

// Written through a temporary renamed over the file: a failed write leaves
// an existing file as it was.
EResult Write(const std::string& path, const SReference& reference);
// kCannotOpen leaves out untouched; otherwise out holds what was read, also
// with kNoPoints and kTooMany.
EResult Read(const std::string& path, SReference& out);

// The message for a result about the file at path (empty for kOk).
CStr Message(EResult result, const std::string& path);

}  // namespace NAlsFile
