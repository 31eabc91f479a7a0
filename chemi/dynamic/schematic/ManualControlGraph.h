// CManualControlGraph: the control instances of one schematic, made from the
// layout rows by the prototypes whose key letters stand in them, owned here
// and given out by index in drawing order.
#pragma once
#include <string>
#include <vector>

class CMCControl;

class CManualControlGraph {
 public:
  CManualControlGraph() = default;
  virtual ~CManualControlGraph();
  CManualControlGraph(const CManualControlGraph&) = delete;
  CManualControlGraph& operator=(const CManualControlGraph&) = delete;

  // Rows end in one zero character; prototypes may hold nulls. Replaces the
  // instances made before.
  void Build(const std::vector<std::string>& rows, const std::vector<CMCControl*>& prototypes);
  unsigned GetCount() const { return static_cast<unsigned>(controls_.size()); }
  CMCControl* GetAt(int index) const;
  const std::vector<CMCControl*>& GetInteractive() const { return interactiveControls_; }

 private:
  void Clear();
  std::vector<CMCControl*> controls_;
  std::vector<CMCControl*> interactiveControls_;
};
