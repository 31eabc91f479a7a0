#include "chemi/dynamic/schematic/ManualControlGraph.h"

#include <algorithm>

#include "chemi/dynamic/schematic/SchematicControl.h"

CManualControlGraph::~CManualControlGraph() { Clear(); }

void CManualControlGraph::Clear() {
  for (CMCControl* c : controls_) delete c;
  controls_.clear();
  interactiveControls_.clear();
}

CMCControl* CManualControlGraph::GetAt(int index) const {
  if (index < 0 || index >= static_cast<int>(controls_.size())) return nullptr;
  return controls_[static_cast<size_t>(index)];
}

void CManualControlGraph::Build(const std::vector<std::string>& rows, const std::vector<CMCControl*>& prototypes) {
  Clear();
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string& row = rows[i];
    for (size_t j = 0; j < row.size() && row[j] != '\0'; ++j) {
      const char ch = row[j];
      if (ch == ' ' || ch == '-') continue;
      CMCControl* proto = nullptr;
      for (CMCControl* p : prototypes) {
        if (p && p->GetKeyLetter() == ch) {
          proto = p;
          break;
        }
      }
      if (!proto) continue;
      char subKey = 0;
      if (proto->TakesSubKey() && j + 1 < row.size() && row[j + 1] != '\0') subKey = row[++j];
      const plat::Point cell{static_cast<uint16_t>(8 * (subKey ? j - 1 : j)), static_cast<uint16_t>(8 * i)};
      if (CMCControl* made = proto->CreateInstance(cell, subKey)) controls_.push_back(made);
    }
  }
  std::stable_sort(controls_.begin(), controls_.end(),
                   [](CMCControl* a, CMCControl* b) { return a->GetDrawOrder() < b->GetDrawOrder(); });
  for (CMCControl* c : controls_) {
    if (c->IsInteractive()) interactiveControls_.push_back(c);
  }
  std::stable_sort(interactiveControls_.begin(), interactiveControls_.end(),
                   [](CMCControl* a, CMCControl* b) { return a->GetHitOrder() < b->GetHitOrder(); });
}
