// The instrument models of the static-chemisorption family and what each of
// their four groups has: the option table every record of the family asks
// through its file's option set.
#pragma once
#include "core/Str.h"

// The six model names with their group's options (an existing set of that
// name keeps its ids and gains the ones it lacks), then the given model's
// set becomes the current one.
void RegisterChemStatModels(const CStr& currentModel);
