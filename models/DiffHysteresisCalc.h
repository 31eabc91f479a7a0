// Step differences between successive distributions: what each DFT pore-size
// distribution of a scanning series adds to the previous one per pore-width
// bin (differential hysteresis), and how much more each mercury intrusion
// curve segment rises than the previous one (Reverberi).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "models/DFTCalc.h"
#include "models/NumInterpTable.h"

struct SHysteresisBin {
  double previousLimit = 0.0;
  uint8_t hasPrevious = 0;
  double limit = 0.0;
  double width = 0.0;
  double lower = 0.0;
  double upper = 0.0;
  double volume = 0.0;
  double matchingVolume = 0.0;
  uint8_t hasMatching = 0;

  double GetGain() const { return hasMatching ? std::max(volume - matchingVolume, 0.0) : 0.0; }
  double GetGainDensity() const;
  double GetBinWidth() const { return upper - lower; }
  bool HasBothFlags() const { return hasPrevious && hasMatching; }
};

class CDiffHysteresisCalc {
 public:
  enum EStatus {
    TooFew = 1,
    ManyFailed = 2,
    LastFailed = 3,
    NotBeyondPrevious = 4,
    Done = 5,
  };

  explicit CDiffHysteresisCalc(const std::vector<std::shared_ptr<CDFTCalc>>& calculations);

  bool IsValid() const { return status_ == Done; }
  int32_t GetStatus() const { return status_; }
  double GetGroupLimit(size_t n) const;
  std::vector<SHysteresisBin> GetGroup(size_t n) const;
  double GetGroupGain(size_t n) const;
  size_t GetGroupCount() const { return groups_.size(); }
  double GetTotalGain() const { return totalGain_; }
  double GetLargestGain() const { return largestGain_; }
  double GetLargestGainDensity() const { return largestDensity_; }
  double GetTotalPoreVolume() const { return totalVolume_; }

  // Bin edges of a width on a grid (0 when no grid point lies within 0.1 %).
  static double UpperEdge(const CNumVector<double>& grid, double w);
  static double LowerEdge(const CNumVector<double>& grid, double w);

 private:
  int32_t status_ = 0;
  double totalGain_ = 0.0;
  double largestGain_ = 0.0;
  double largestDensity_ = 0.0;
  double totalVolume_ = 0.0;
  std::vector<std::vector<SHysteresisBin>> groups_;
};

// At least one of the two succeeded, both have widths and their largest
// widths are equal.
bool SameLargestWidth(const CDFTCalc* a, const CDFTCalc* b);

struct SReverberiPoint {
  double x = 0.0;
  double ratio = 0.0;
  double cumulativeGain = 0.0;
  double incrementalGain = 0.0;
  double gainPerUnit = 0.0;
  double gainPerDecade = 0.0;
};

class CReverberiCalc {
 public:
  enum EStatus { TooFew = 1, NotBeyondPrevious = 2, Done = 3 };
  struct SPair {
    double endX = 0.0;
    std::vector<SReverberiPoint> points;
  };

  explicit CReverberiCalc(const std::vector<std::shared_ptr<CNumInterpTable>>& curves);

  int32_t GetStatus() const { return status_; }
  bool IsValid() const { return status_ == Done; }
  const std::vector<SPair>& GetPairs() const { return pairs_; }

 private:
  static SPair Pair(CNumInterpTable& earlier, CNumInterpTable& later);

  int32_t status_ = 0;
  std::vector<SPair> pairs_;
};
