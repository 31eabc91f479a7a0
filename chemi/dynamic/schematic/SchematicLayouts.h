// The plumbing of each instrument model as rows of layout characters (one
// character per cell, all rows of a model equally long).
#pragma once
#include <string>
#include <vector>

namespace NFlowTvor {
const std::vector<std::u16string>& NovkLayoutRows();
const std::vector<std::u16string>& RuvkLayoutRows();
const std::vector<std::u16string>& TvorLayoutRows();
}  // namespace NFlowTvor
