#include "chemi/dynamic/Experiment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "adsorptive/GasDescription.h"
#include "chemi/dynamic/MetalTable.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/PeakRecords.h"
#include "tests/FlowChemRecordBytes.h"

namespace {

using zadtest::flowchem::SExperiment;

bool LoadInto(CExperiment& e, const std::string& bytes) {
  std::istringstream is(bytes, std::ios::binary);
  return e.Load(is);
}

std::string Saved(CExperiment& e) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(e.Save(os));
  return os.str();
}

std::string GuidText(const CExperiment::Guid& g) {
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
    s += hex[g[i] >> 4];
    s += hex[g[i] & 15];
  }
  return s;
}

// The reference identity from the Python standard library: the name-based
// UUID over the nil namespace of the text's Windows-1252 bytes.
std::string PythonUuid5(const std::string& utf8Text) {
  std::string hexText;
  static const char* hex = "0123456789abcdef";
  for (unsigned char c : utf8Text) {
    hexText += hex[c >> 4];
    hexText += hex[c & 15];
  }
  const std::string cmd = "/usr/bin/python3 -c \"import uuid,hashlib,sys; t=bytes.fromhex(sys.argv[1]).decode('utf-8');"
                          " b=t.encode('cp1252'); n=uuid.UUID(int=0);"
                          " u=uuid.uuid5(n,t) if t.isascii() else uuid.UUID(bytes=hashlib.sha1(n.bytes+b).digest()[:16],version=5);"
                          " print(u)\" " + hexText;
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[128];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

TEST(ExperimentDefaults, NewExperimentHasTheDocumentedDefaults) {
  CExperiment e;
  EXPECT_EQ(e.GetExperimentType(), 5);
  EXPECT_EQ(e.GetSmoothingWindow(), 11);
  EXPECT_EQ(e.GetSmoothingOrder(), 2);
  EXPECT_EQ(e.GetSmoothing(), 0);
  EXPECT_EQ(e.GetGridInterval(), 0xFFFFFFFFu);
  ASSERT_EQ(e.GetLoopVolumes().size(), 1u);
  EXPECT_DOUBLE_EQ(e.GetLoopVolumes()[0], 1.0);
  ASSERT_EQ(e.GetInjectionStatus().size(), 1u);
  EXPECT_EQ(e.GetInjectionStatus()[0], 0u);
  EXPECT_DOUBLE_EQ(e.GetInterpolationEnd(), 1.0);
  bool entered = true;
  EXPECT_DOUBLE_EQ(e.GetAmbientTemperature(&entered).GetValue(), 25);
  EXPECT_FALSE(entered);
  EXPECT_DOUBLE_EQ(e.GetAmbientPressure().GetValue(), 760);
  EXPECT_DOUBLE_EQ(e.GetSaturationPressure().GetValue(), 775);
  e.SetNumber(3);
  e.SetDescription(CStr(u"Run"));
  EXPECT_EQ(e.GetTypeId(), 803);
  EXPECT_EQ(e.GetDisplayName(), CStr(u"4: Run"));
  // Unknown channel ids reach an empty channel.
  EXPECT_TRUE(e.Recorded().Channel(99).values.empty());
  EXPECT_TRUE(e.Recorded().Channel(115).values.empty());
}

// One row per stored layout: what the reader must make of the fixture.
struct SLayoutCase {
  uint8_t version;
  uint32_t grid;          // the grid interval read (stored value x 10 below 18)
  bool fitPeaksKept;      // the fitted-peak sets survive (14 and later)
  bool guidStored;        // 18 and later hold the identity
  bool legacyBlock;       // 18 and older keep the acquisition block
  double ambientT;        // 24 and later read it; older keep the default
  double saturation;      // 22 and later read it
  size_t loopVolumes;     // 19 and later hold the list
  double flowRate;        // 20 and later
  uint16_t newGeneration; // 28
};

class ExperimentLayouts : public ::testing::TestWithParam<SLayoutCase> {};

TEST_P(ExperimentLayouts, ReadThenSavedAsCurrentLayout) {
  const SLayoutCase& c = GetParam();
  SExperiment fx;
  const std::string bytes = zadtest::flowchem::Experiment(fx, c.version);
  CExperiment e;
  ASSERT_TRUE(LoadInto(e, bytes)) << int(c.version);
  EXPECT_EQ(e.GetGridInterval(), c.grid);
  EXPECT_EQ(e.GetFitPeakSets().GetCount(), c.fitPeaksKept ? 1u : 0u);
  EXPECT_EQ(e.UsesFitPeaks(), c.fitPeaksKept ? 1 : 0);
  EXPECT_EQ(e.GetLegacyAcquisition() != nullptr, c.legacyBlock);
  EXPECT_DOUBLE_EQ(e.GetAmbientTemperature().GetValue(), c.ambientT);
  EXPECT_DOUBLE_EQ(e.GetSaturationPressure().GetValue(), c.saturation);
  EXPECT_EQ(e.GetLoopVolumes().size(), c.loopVolumes);
  EXPECT_EQ(e.GetInjectionStatus().size(), c.loopVolumes);
  EXPECT_DOUBLE_EQ(e.GetFlowRate().GetValue(), c.flowRate);
  EXPECT_EQ(e.GetNewGeneration(), c.newGeneration);
  EXPECT_EQ(e.GetChannelName(), CStr(u"TCD"));
  EXPECT_EQ(e.GetDescription(), CStr(u"Pulse 1"));
  EXPECT_EQ(e.GetPeakTable().GetCount(), 1u);
  EXPECT_EQ(e.GetMetalTable().GetCount(), 1u);
  EXPECT_EQ(e.GetMetalTable().At(0).name, CStr(u"Platinum"));
  const CExperiment::Guid stored{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  if (c.guidStored) EXPECT_EQ(e.GetGuid(), stored);
  else EXPECT_NE(e.GetGuid(), stored);

  // Saved, the record is a plain current one, and reads back the same.
  const std::string saved = Saved(e);
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(static_cast<uint8_t>(saved[0]), 28);
  CExperiment again;
  ASSERT_TRUE(LoadInto(again, saved));
  EXPECT_TRUE(Saved(again) == saved);
  EXPECT_EQ(again.GetGuid(), e.GetGuid());
  EXPECT_EQ(again.GetGridInterval(), c.grid);
}

INSTANTIATE_TEST_SUITE_P(
    AllListed, ExperimentLayouts,
    ::testing::Values(SLayoutCase{1, 500, false, false, true, 25, 775, 1, 10, 0},
                      SLayoutCase{12, 500, false, false, true, 25, 775, 1, 10, 0},
                      SLayoutCase{17, 500, true, false, true, 25, 775, 1, 10, 0},
                      SLayoutCase{18, 500, true, true, true, 25, 775, 1, 10, 0},
                      SLayoutCase{19, 500, true, true, false, 25, 775, 2, 10, 0},
                      SLayoutCase{22, 500, true, true, false, 25, 700, 2, 30, 0},
                      SLayoutCase{27, 500, true, true, false, 22.5, 700, 2, 30, 0},
                      SLayoutCase{28, 500, true, true, false, 22.5, 700, 2, 30, 1}),
    [](const auto& info) { return "v" + std::to_string(info.param.version); });

TEST(ExperimentLayouts, CurrentRecordKeepsEveryField) {
  SExperiment fx;
  const std::string bytes = zadtest::flowchem::Experiment(fx, 28);
  CExperiment e;
  ASSERT_TRUE(LoadInto(e, bytes));
  EXPECT_EQ(e.GetExperimentType(), 4);
  EXPECT_EQ(e.GetSmoothingWindow(), 15);
  EXPECT_EQ(e.GetLoopFlowInUse(), 1);
  EXPECT_EQ(e.GetInjectionPressures().size(), 1u);
  EXPECT_EQ(e.GetMassToCharge(), 44u);
  EXPECT_DOUBLE_EQ(e.GetComponentPercent()[5], 6.0);
  EXPECT_EQ(e.GetSignalCorrection(), 1);
  EXPECT_EQ(e.GetGas3().GetName(), CStr(u"Water"));
  EXPECT_EQ(e.GetGas1().GetName(), CStr(u"Helium"));
  EXPECT_EQ(e.GetGas2().GetName(), CStr(u"Argon"));
  EXPECT_DOUBLE_EQ(e.GetCalibration().GetCoefficient(1), 2.5);
  EXPECT_EQ(e.GetPeakTable().GetPeak(0).stopMs, 120000u);
}

TEST(ExperimentOlderLayouts, EdgeOutcomes) {
  // Names from the narrow blocks, read as Windows-1252.
  SExperiment fx;
  fx.nameNarrow = "D\xE9gaz\xE9 \x80";
  fx.channelNarrow = "MASS";
  fx.loopVolume = 0.0;
  CExperiment e;
  ASSERT_TRUE(LoadInto(e, zadtest::flowchem::Experiment(fx, 17)));
  EXPECT_EQ(e.GetDescription(), CStr(u"D\u00E9gaz\u00E9 \u20AC"));
  // A mass-spectrometer channel with no loop volume: its injection is the
  // mass-spectrometer kind.
  ASSERT_EQ(e.GetInjectionStatus().size(), 1u);
  EXPECT_EQ(e.GetInjectionStatus()[0], 2u);
  // Version 17 and older switch the calibration to inverted mode at A %.
  EXPECT_TRUE(e.GetCalibration().IsInverted());
  EXPECT_DOUBLE_EQ(e.GetCalibration().GetInvertedScale(), 0.8);
  EXPECT_DOUBLE_EQ(e.GetActiveGasConcentration().GetValue(), 10.0);

  // Version 18 keeps its calibration as stored.
  CExperiment e18;
  ASSERT_TRUE(LoadInto(e18, zadtest::flowchem::Experiment(SExperiment{}, 18)));
  EXPECT_FALSE(e18.GetCalibration().IsInverted());

  // Version 19 with an empty loop-volume list and more status words than volumes.
  SExperiment lists;
  lists.loopVolumes.clear();
  lists.injectionStatus = {0, 1, 2};
  CExperiment e19;
  ASSERT_TRUE(LoadInto(e19, zadtest::flowchem::Experiment(lists, 19)));
  ASSERT_EQ(e19.GetLoopVolumes().size(), 1u);
  EXPECT_DOUBLE_EQ(e19.GetLoopVolumes()[0], 1.0);
  EXPECT_EQ(e19.GetInjectionStatus(), std::vector<uint32_t>{0});
}

TEST(ExperimentOlderLayouts, PeakConversionToTheCurrentSign) {
  // Without calibration, an inverted signal with an offset: every baseline
  // and the area change sign about the offset.
  SExperiment fx;
  fx.useCalibration = 0;
  fx.offsetFlag = 1;
  fx.invertFlag = 1;
  fx.signalOffset = 0.5;
  CExperiment e;
  ASSERT_TRUE(LoadInto(e, zadtest::flowchem::Experiment(fx, 18)));
  const NFlowChem::CPeak& p = e.GetPeakTable().GetPeak(0);
  EXPECT_DOUBLE_EQ(p.startBaseline.GetValue(), 0.4);
  EXPECT_DOUBLE_EQ(p.endBaseline.GetValue(), 0.3);
  EXPECT_DOUBLE_EQ(p.area.GetValue(), -12.5);
  EXPECT_DOUBLE_EQ(p.peakHeight.GetValue(), -5.0);
  EXPECT_DOUBLE_EQ(p.maxHeight.GetValue(), -5.0);
  // The fitted window's baselines follow the same conversion.
  EXPECT_DOUBLE_EQ(e.GetFitPeakSets().GetAt(0).startBaseline.GetValue(), 0.4);

  // A type-6 experiment: max height is the converted peak height, and each
  // peak leaves its start and stop as events 4 and 5.
  fx.type = 6;
  CExperiment six;
  ASSERT_TRUE(LoadInto(six, zadtest::flowchem::Experiment(fx, 18)));
  EXPECT_DOUBLE_EQ(six.GetPeakTable().GetPeak(0).maxHeight.GetValue(), -5.0);
  ASSERT_EQ(six.GetStoredEvents().size(), 2u);
  EXPECT_EQ(six.GetStoredEvents()[0].code, 4u);
  EXPECT_DOUBLE_EQ(six.GetStoredEvents()[0].minutes, 1.0);
  EXPECT_EQ(six.GetStoredEvents()[1].code, 5u);
  EXPECT_DOUBLE_EQ(six.GetStoredEvents()[1].minutes, 2.0);
}

TEST(ExperimentIdentity, DerivedIdentityMatchesThePythonReference) {
  struct SCase {
    const char16_t* name;
    const char* utf8;
  } cases[] = {{u"Pulse 1", "Pulse 1"}, {u"D\u00E9gaz\u00E9 \u20AC", "D\xC3\xA9gaz\xC3\xA9 \xE2\x82\xAC"}};
  for (const SCase& c : cases) {
    const CExperiment::Guid g = CExperiment::DeriveGuid(CStr(), CStr(u"TCD"), CStr(u"C:\\DATA\\PT.SMP"), 0, CStr(c.name));
    const std::string text = std::string(" : TCD : C:\\DATA\\PT.SMP : 0 : ") + c.utf8;
    EXPECT_EQ(GuidText(g), PythonUuid5(text)) << c.utf8;
  }
  // A version-12 record derives the identity from the same text.
  SExperiment fx;
  CExperiment e;
  ASSERT_TRUE(LoadInto(e, zadtest::flowchem::Experiment(fx, 12)));
  EXPECT_EQ(GuidText(e.GetGuid()), PythonUuid5(" : TCD : C:\\DATA\\PT.SMP : 0 : Pulse 1"));
}

TEST(ExperimentListBody, OlderListBodyConvertsItsPeaks) {
  SExperiment fx;
  fx.offsetFlag = 1;
  fx.invertFlag = 1;
  fx.signalOffset = 0.5;
  CExperiment e;
  std::istringstream is(zadtest::flowchem::ExperimentListBody(fx, 12), std::ios::binary);
  ASSERT_TRUE(e.ReadLegacyBody(is));
  EXPECT_EQ(e.GetStoredVersion(), 12);
  EXPECT_EQ(e.GetDescription(), CStr(u"Pulse 1"));
  EXPECT_EQ(e.GetSmoothingWindow(), 15);
  EXPECT_DOUBLE_EQ(e.GetPeakTable().GetPeak(0).startBaseline.GetValue(), 0.4);
  // Heights are left as stored.
  EXPECT_DOUBLE_EQ(e.GetPeakTable().GetPeak(0).peakHeight.GetValue(), 5.5);
  EXPECT_EQ(e.GetMetalTable().GetCount(), 1u);
  // Early list bodies: default channel name, grid 1000 ms, no smoothing settings.
  CExperiment early;
  std::istringstream is2(zadtest::flowchem::ExperimentListBody(fx, 2), std::ios::binary);
  ASSERT_TRUE(early.ReadLegacyBody(is2));
  EXPECT_EQ(early.GetChannelName(), CStr(u"0000"));
  EXPECT_EQ(early.GetGridInterval(), 1000u);
  EXPECT_EQ(early.GetSmoothingWindow(), 11);
  // A list version above 12 is refused.
  std::string bad = zadtest::flowchem::ExperimentListBody(fx, 12);
  bad[0] = 13;
  std::istringstream is3(bad, std::ios::binary);
  CExperiment refused;
  EXPECT_FALSE(refused.ReadLegacyBody(is3));
}

TEST(ExperimentHandOver, ReceiverGetsTheBlockAndTheFieldsFilesGetPlainVersion) {
  CExperiment older;
  ASSERT_TRUE(LoadInto(older, zadtest::flowchem::Experiment(SExperiment{}, 18)));
  std::stringstream form(std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(older.WriteHandOver(form));
  EXPECT_EQ(static_cast<uint8_t>(form.str()[0]), 18 | 0x80);
  CExperiment receiver;
  form.seekg(0);
  ASSERT_TRUE(receiver.Load(form));
  ASSERT_NE(receiver.GetLegacyAcquisition(), nullptr);
  EXPECT_DOUBLE_EQ(receiver.GetLegacyAcquisition()->valueA, 80);
  EXPECT_EQ(receiver.GetVersion(), 18 | 0x80);
  EXPECT_EQ(receiver.GetGuid(), older.GetGuid());
  // Saved to a file, the receiver writes the plain current version.
  const std::string saved = Saved(receiver);
  EXPECT_EQ(static_cast<uint8_t>(saved[0]), 28);
  EXPECT_EQ(saved.substr(1), Saved(older).substr(1));
}

TEST(ExperimentDamage, CutRecordsAndImpossibleCountsFail) {
  const std::string whole = zadtest::flowchem::Experiment(SExperiment{}, 28);
  for (size_t cut : {size_t{1}, size_t{40}, whole.size() / 2, whole.size() - 1}) {
    CExperiment e;
    EXPECT_FALSE(LoadInto(e, whole.substr(0, cut))) << cut;
  }
  // A loop-volume count far past the bytes left is refused, not allocated.
  SExperiment fx;
  std::string bytes = zadtest::flowchem::Experiment(fx, 28);
  CExperiment probe;
  ASSERT_TRUE(LoadInto(probe, bytes));
  const std::string tail = Saved(probe);
  // The count sits 16 bytes behind the identity; find the identity bytes.
  const std::string guid(reinterpret_cast<const char*>(fx.guid.data()), 16);
  const size_t at = bytes.find(guid);
  ASSERT_NE(at, std::string::npos);
  bytes[at + 16] = '\xFF';
  bytes[at + 17] = '\xFF';
  bytes[at + 18] = '\xFF';
  bytes[at + 19] = '\x7F';
  CExperiment e;
  EXPECT_FALSE(LoadInto(e, bytes));
  // Version bytes 0 and 29 are refused.
  for (char v : {'\0', '\x1D'}) {
    std::string b = whole;
    b[0] = v;
    CExperiment r;
    EXPECT_FALSE(LoadInto(r, b));
  }
}

}  // namespace
