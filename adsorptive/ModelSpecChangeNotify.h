// Observer of changes of the DFT model and regularisation choice: the DFT
// report editors and dialogs, the differential-hysteresis editors and the
// user-defined report's model control implement it; the event forms call the
// plain ones and answer 0 so that further handlers still run.
#pragma once

struct zEvent;

class CModelSpecChangeNotify {
 public:
  virtual ~CModelSpecChangeNotify() = default;
  virtual void OnModelChanged() {}
  int OnModelChanged(zEvent*) {
    OnModelChanged();
    return 0;
  }
  virtual void OnRegularizationValueChanged() {}
  int OnRegularizationValueChanged(zEvent*) {
    OnRegularizationValueChanged();
    return 0;
  }
  virtual void OnRegularizationChanged() {}
  int OnRegularizationChanged(zEvent*) {
    OnRegularizationChanged();
    return 0;
  }
};
