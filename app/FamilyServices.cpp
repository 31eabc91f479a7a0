#include "app/FamilyServices.h"

SFamilyServices& FamilyServices() {
  static SFamilyServices services;
  return services;
}

void ResetFamilyServicesForTests() { FamilyServices() = SFamilyServices(); }
