// The reflection data of the Temkin, Freundlich and f-ratio report types
// (ModelReportsMeta.cpp).
#pragma once

void RegisterModelReportsMeta();
