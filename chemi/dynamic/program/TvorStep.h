// TTvorStep: the common making and copying of the family's steps. A new step
// of the same class is linked to its owner and takes this step's fields
// (CopyFields of the derived class); a step of another class takes only the
// base part.
#pragma once
#include <memory>

#include "chemi/dynamic/program/TvorTask.h"

namespace NFlowTvor {

template <class D>
class TTvorStep : public CTvorTask {
 public:
  using CTvorTask::CTvorTask;
  std::unique_ptr<CChemLibTaskBase> CreateNew(CCoordSubset* owner) const override {
    auto s = static_cast<const D*>(this)->MakeSibling(owner);
    s->AssignFrom(*this);
    return s;
  }
  CChemLibTaskBase& AssignFrom(const CChemLibTaskBase& o) override {
    if (&o == this) return *this;
    CChemLibTaskBase::AssignFrom(o);
    if (auto* same = dynamic_cast<const D*>(&o)) static_cast<D*>(this)->CopyFields(*same);
    return *this;
  }
  std::unique_ptr<D> MakeSibling(CCoordSubset* owner) const { return std::make_unique<D>(owner); }
};

}  // namespace NFlowTvor
