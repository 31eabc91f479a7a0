// Where a peak's limits may lie on a recording made of segments, and the
// values of a calibration plateau between two limits. Segments are the
// index ranges [e(k-1), e(k)) of the series, e(-1) = 0, the stored segment
// ends followed by the sample count. A limit in the gap before a segment
// moves to that segment's first time; a stop beyond the start's segment is
// held at its last time; limits that meet are kept a millisecond apart.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "models/PeakGenerator.h"

struct SPeakSegment {
  size_t first = 0;
  size_t count = 0;  // 0: the start lies in no segment
};

// Snaps r.startTime / r.endTime; with takeBaselines the moved limit takes
// the signal there as its baseline.
SPeakSegment SnapPeakToSegment(SPeakRecord& r, const std::vector<double>& signal, const std::vector<double>& times,
                               const std::vector<uint32_t>& segmentEnds, bool takeBaselines);

// A plateau between the record's limits: the mean of the signal over the
// bounding samples as both heights (and the baselines with takeBaselines),
// the centre half-way between them, the temperatures there. Needs at least
// two samples of equal-length series; false otherwise.
bool PlateauPeakValues(SPeakRecord& r, const std::vector<double>& signal, const std::vector<double>& times,
                       const std::vector<double>& temperatures, bool takeBaselines);

// One millisecond in minutes, the narrowest a mark may be.
inline constexpr double kOneMsInMinutes = 1.0 / 60000.0;
