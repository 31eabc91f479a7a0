// CJaxtilPointAverage: the averaging of up to four porosimetry sample files
// into one new sample. Each chosen file is reduced; only the files whose
// reduction succeeds count: their sample masses, penetrometer assembly
// masses and volumes, and filled assembly masses are averaged, and the first of them is the grid
// source, whose pressures (segment by segment, within the range all counted
// inputs cover) carry the new points. A point's volume is the mean of the
// counted inputs' volumes interpolated there (cubic, held between the
// bracketing values), turned into a raw reading of the new sample; its time
// is the grid source's own. The new sample has as many segments as the
// input with the fewest; a segment the inputs do not share a range of is
// left out.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/FileSpec.h"

class CIntrusionData;
class CJaxtilSample;

class CJaxtilPointAverage {
 public:
  static constexpr size_t kSlots = 4;
  enum : unsigned { IDS_NOTHING_TO_AVERAGE = 20060, IDS_LEFT_OUT = 20061, IDS_DOC_NOT_CREATED = 1397 };

  std::array<CFileSpec, kSlots> Files;
  double VolumeFactor = 1.0;
  double MeanMass = 0;
  double MeanAssemblyMass = 0;  // the empty penetrometer's
  double MeanPenVolume = 0;
  // The sample information's assembly mass: penetrometer, sample and mercury.
  double MeanFilledAssemblyMass = 0;

  bool HasAnyFile() const;
  // The points into target (cleared first); false when no input reduces or
  // no segment came out. The means and the count are set.
  bool AveragePoints(CIntrusionData& target);
  size_t GetCountedInputs() const { return counted_; }
  // The chosen files that did not reduce, in slot order.
  const std::vector<CFileSpec>& GetLeftOut() const { return leftOut_; }

  // The whole run short of opening a window: the new sample at path, set up
  // from the first chosen file, with the averaged points, the means and
  // status 32. Null, with the message shown, when it cannot be made; a
  // chosen file left out of the average is named in one message.
  std::unique_ptr<CJaxtilSample> MakeAveragedSample(const CFileSpec& path);
  // Where the new sample goes: the next free name of the family's naming
  // template in libraryFolder (the first folder of the sample library), or
  // in the samples folder when that is empty.
  static CFileSpec NewSamplePath(const CFileSpec& libraryFolder);

 private:
  size_t counted_ = 0;
  std::vector<CFileSpec> leftOut_;
};
