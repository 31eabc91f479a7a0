// The fill of a pycnometer sample from a result document of a networked
// instrument: the sample information (texts, mass, specimen geometry), the
// complete analysis conditions and the collected data (cycle series,
// equilibration sets, calibration with cup and insert, identity of the
// instrument). The document must pass the full result schema and the limits
// a schema cannot state (array lengths, cycle indices); otherwise the
// sample is left exactly as it was.
#pragma once
#include <rapidjson/document.h>

class CSampleBase;

namespace NPyc {
class CSampleInfoZiri;
class CAnalysisCondZiri;
class CCollectedDataZiri;
struct SPycPartVolume;
}  // namespace NPyc

namespace NRestImport {

// The attribute-8 text and the model of the one supported instrument.
inline constexpr char16_t kPycModelText[] = u"Zeze";

bool FillPycSampleFromResult(CSampleBase* sample, const rapidjson::Value& doc);
// The counts and indices the document must respect beyond its schema: each
// array of a cycle series holds "num" elements or more, "num" fits the
// collected data, each equilibration set holds "num_points" pressures or
// more and belongs to a stored cycle.
bool ResultWithinLimits(const rapidjson::Value& doc);

// One record each, for a document that passed the schema and the limits.
void ReadPycSampleInfo(NPyc::CSampleInfoZiri& info, const rapidjson::Value& doc);
void ReadPycAnalysisConditions(NPyc::CAnalysisCondZiri& conditions, const rapidjson::Value& doc);
void ReadPycCollectedData(NPyc::CCollectedDataZiri& data, const rapidjson::Value& doc);
// A cup or insert object (or null): volume, reference temperature and the
// expansion coefficient (the material's when it is one of Al, SS and TC, an
// explicit "thermal_expansion" winning over both).
NPyc::SPycPartVolume ReadPycPartVolume(const rapidjson::Value* part);

}  // namespace NRestImport
