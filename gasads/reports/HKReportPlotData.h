// Graph settings of the micropore reports (Horvath-Kawazoe and MP method):
// the axis and curve settings of CPlotData plus the overlay a graph draws
// and the quantity it plots. Both reports use the same layout over their own
// enumeration; the field values are plain 32-bit integers so that a stored
// value the program does not know survives a read and write unchanged.
//
// Body of OverlayPlotData (version 1): the CPlotData body, then the overlay
// as i16. HKPlotData and MPPlotData (version 2) add the plotted quantity as
// i32; a version-1 body ends after the overlay and leaves the quantity as it
// was.
#pragma once
#include <cstdint>
#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "reports/framework/PlotData.h"

template <class E>
class OverlayPlotData : public CPlotData {
 public:
  OverlayPlotData() = default;
  void Reset() override {
    CPlotData::Reset();
    overlay = 0;
  }
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override {
    if (!CPlotData::Read(is)) return false;
    int16_t v = 0;
    if (!zad::ReadLE(is, v)) return false;
    overlay = v;
    return static_cast<bool>(is);
  }
  bool Write(std::ostream& os) override {
    if (!CPlotData::Write(os)) return false;
    zad::WriteLE(os, static_cast<int16_t>(overlay & 0xFFFF));
    return os.good();
  }

  E GetOverlay() const { return static_cast<E>(overlay); }
  int32_t overlay = 0;
};

template <class E>
class TQuantityPlotData : public OverlayPlotData<E> {
 public:
  void Reset() override {
    OverlayPlotData<E>::Reset();
    quantity = 2;
  }
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override {
    const uint8_t v = this->GetStoredVersion() ? this->GetStoredVersion() : GetVersion();
    if (!OverlayPlotData<E>::Read(is)) return false;
    if (v >= 2) {
      int32_t q = 0;
      if (!zad::ReadLE(is, q)) return false;
      quantity = q;
    }
    return static_cast<bool>(is);
  }
  bool Write(std::ostream& os) override {
    if (!OverlayPlotData<E>::Write(os)) return false;
    zad::WriteLE(os, quantity);
    return os.good();
  }

  E GetQuantity() const { return static_cast<E>(quantity); }
  int32_t quantity = 2;
};

enum HKOverlayEnum : int32_t {
  HKOverlayNone = 0,
  HKOverlaySamples = 1,
  HKOverlayCumulative = 2,
  HKOverlayDifferential = 3,
  HKOverlaySlitModel = 4,
  HKOverlayCylinderModel = 5,
  HKOverlaySphereModel = 6,
  HKOverlayImportedData = 7,
};

enum MPOverlayEnum : int32_t {
  MPOverlayNone = 0,
  MPOverlaySamples = 1,
  MPOverlayCumVolume = 2,
  MPOverlayVolumeDeriv = 3,
  MPOverlayCumArea = 4,
  MPOverlayAreaDeriv = 5,
  MPOverlayImportedData = 6,
};

class HKPlotData : public TQuantityPlotData<HKOverlayEnum> {};
class MPPlotData : public TQuantityPlotData<MPOverlayEnum> {};
