// Critical values of Student's t distribution for the confidence limits of
// repeated-measurement summaries: the t whose upper tail probability is p.
#pragma once

// t with P(T > t) = p for Student's t with nu degrees of freedom (nu need not
// be an integer); p is expected in (0, 0.5).
double StudentTQuantile(double p, double nu);

// The continued fraction of the regularised incomplete beta function I_x(a, b).
double BetaContinuedFraction(double a, double b, double x);
