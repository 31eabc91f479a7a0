// The calibration flow points of a gas-calibration experiment: eleven pairs
// of flows (active-gas line, other line) from the experiment's opening step
// and the concentrations of its two gases.
#pragma once
#include <vector>

class CExperiment;
class CChemLibTaskList;

// The step that opened the experiment numbered n (the count when none).
int FindExperimentStep(const CExperiment& experiment, const CChemLibTaskList& list);
// Appends the pairs for the step's flow F and active-gas share P (%) and the
// gases' concentrations c1, c2 (%).
void BuildGasCalPointsFrom(double flow, double percent, double c1, double c2, std::vector<double>& x,
                           std::vector<double>& y);
// Nothing when the experiment was not opened by a gas calibration.
void BuildGasCalPoints(const CExperiment& experiment, std::vector<double>& x, std::vector<double>& y);
