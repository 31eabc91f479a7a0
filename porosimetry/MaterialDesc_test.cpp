// The material description of the older sample-file layout, from hand-built
// bodies of its three versions: the 21-byte name of versions 1 and 2, the
// text record of version 3, the pressure and formation-factor switch that
// version 1 lacks; written back as version 3.
#include <gtest/gtest.h>

#include <sstream>

#include "porosimetry/JaxtilSampleInfo.h"
#include "tests/RecordBytes.h"

TEST(MaterialDesc, VersionsOneToThreeReadAndWrittenAsThree) {
  using zadtest::CRecordBytes;
  auto body = [](uint8_t v) {
    CRecordBytes b;
    b.U8(v);
    if (v <= 2) b.Ansi("Alumina", 21);
    else b.Str(u"Alumina");
    b.U16(1).U16(1).F64(1.2).F64(3.9).F64(150).F64(0.05);
    if (v >= 2) b.U16(1).F64(250);
    return b.Get();
  };
  for (uint8_t v = 1; v <= 3; ++v) {
    CMaterialDesc d;
    std::istringstream is(body(v));
    ASSERT_TRUE(d.Load(is)) << int(v);
    EXPECT_EQ(d.Name, CStr(u"Alumina")) << int(v);
    EXPECT_TRUE(d.SurfaceAreaEntered);
    EXPECT_TRUE(d.DensitiesEntered);
    EXPECT_EQ(d.FirstDensity.GetValue(), 1.2);
    EXPECT_EQ(d.SecondDensity.GetValue(), 3.9);
    EXPECT_EQ(d.BetSurfaceArea.GetValue(), 150);
    EXPECT_EQ(d.FormationFactor.GetValue(), 0.05);
    EXPECT_EQ(d.FormationFactorEntered, v >= 2) << int(v);
    EXPECT_EQ(d.Pressure.GetValue(), v >= 2 ? 250 : DJaxtilPressure().GetValue()) << int(v);
    std::ostringstream os;
    ASSERT_TRUE(d.Save(os));
    if (v >= 2) {
      EXPECT_EQ(os.str(), body(3)) << int(v);
    }
  }
  CMaterialDesc d;
  d.Name = CStr(u"x");
  std::istringstream cut(body(3).substr(0, 30));
  EXPECT_FALSE(d.Load(cut));
  EXPECT_EQ(d.Name, CStr(u"Garnet")) << "reset after the cut body";
}
