// TTvorStep: the family's steps made and copied as every family's are
// (TChemLibStep), over the family's base.
#pragma once
#include <memory>

#include "chemi/dynamic/program/TvorTask.h"

namespace NFlowTvor {

template <class D>
class TTvorStep : public TChemLibStep<D, CTvorTask> {
 public:
  using TChemLibStep<D, CTvorTask>::TChemLibStep;
};

}  // namespace NFlowTvor
