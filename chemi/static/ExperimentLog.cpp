#include "chemi/static/ExperimentLog.h"

#include <algorithm>
#include <limits>

using zad::ReadLE;
using zad::WriteLE;

void CLeakTestEntry::Reset() {
  minutes = 0;
  firstRate = 0;
  secondRate = 0;
  status = 2;
}

bool CLeakTestEntry::Read(std::istream& is) {
  if (!ReadLE(is, minutes)) return false;
  if (GetStoredVersion() < 2) {
    uint16_t a = 0, b = 0;
    if (!ReadLE(is, a) || !ReadLE(is, b)) return false;
    firstRate = a;
    secondRate = b;
  } else if (!ReadLE(is, firstRate) || !ReadLE(is, secondRate)) {
    return false;
  }
  return ReadLE(is, status);
}

bool CLeakTestEntry::Write(std::ostream& os) {
  WriteLE(os, minutes);
  WriteLE(os, firstRate);
  WriteLE(os, secondRate);
  WriteLE(os, status);
  return os.good();
}

CStr CLeakTestEntry::GetStatusText() const {
  return CStr(status == 0 ? IDS_STATUS_0 : status == 1 ? IDS_STATUS_1 : IDS_STATUS_OTHER);
}

void CExperimentEvent::Reset() {
  firstNumber = 0;
  kind = kResetKind;
  firstText.Empty();
  minutes = 0;
  secondText.Empty();
  firstTemperature = 0;
  secondTemperature = 0;
  secondNumber = 0;
  pressure = 0;
}

bool CExperimentEvent::Read(std::istream& is) {
  const bool old = GetStoredVersion() < 2;
  if (!ReadLE(is, firstNumber) || !ReadLE(is, kind)) return false;
  if (old) firstText.ReadAnsi(is, 5);
  else firstText.Read(is);
  if (!is || !ReadLE(is, minutes)) return false;
  if (old) secondText.ReadAnsi(is, 4);
  else secondText.Read(is);
  return is && ReadLE(is, firstTemperature) && ReadLE(is, secondTemperature) && ReadLE(is, secondNumber) &&
         ReadLE(is, pressure);
}

bool CExperimentEvent::Write(std::ostream& os) {
  WriteLE(os, firstNumber);
  WriteLE(os, kind);
  firstText.Write(os);
  WriteLE(os, minutes);
  secondText.Write(os);
  WriteLE(os, firstTemperature);
  WriteLE(os, secondTemperature);
  WriteLE(os, secondNumber);
  WriteLE(os, pressure);
  return os.good();
}

double CExperimentEvent::GetPressure() const {
  return HasPressure() ? pressure : std::numeric_limits<double>::quiet_NaN();
}

void CExperimentEvent::ConvertTemperaturesToCelsius() {
  if (firstTemperature > 0 && secondTemperature > 0) {
    firstTemperature -= kKelvinOffset;
    secondTemperature -= kKelvinOffset;
  }
}

void CExperimentLog::RemoveResetEvents() {
  auto& e = Entries();
  e.erase(std::remove_if(e.begin(), e.end(), [](const CExperimentEvent& x) { return x.kind == CExperimentEvent::kResetKind; }),
          e.end());
}
