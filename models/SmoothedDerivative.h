// SmoothedDerivative: the derivative of a cumulative curve (pore volume
// against width), per unit width or per log10 width. The curve is resampled
// on 200 points uniform in log10 width through an Akima spline, given a
// nine-point least-squares derivative there, and read back at the requested
// widths through a second spline.
#pragma once
#include "models/NumVector.h"

// x: widths (rising when ascending, else falling); y: cumulative values;
// out gets one value per entry of xEval. Returns false, with every output
// 0, when the curve has fewer than two points or its end widths coincide in
// log10 (no grid can be laid), instead of dividing by a zero step.
bool SmoothedDerivative(const CNumVector<double>& x, const CNumVector<double>& y,
                        const CNumVector<double>& xEval, CNumVector<double>& out, bool ascending,
                        bool perLog);
