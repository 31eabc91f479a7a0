#include "pycnometry/PycSampleInfo.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/SubsetFile.h"
#include "pycnometry/PycDataContext.h"
#include "reports/framework/MemberOptionsTable.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace NPyc {

CSampleInfoZiri::CSampleInfoZiri(CCoordSubset* sample) : CSampleInformationBase(sample) {
  EnsureRegistered();
  cup_ = std::make_unique<CCupProperties>(this);
  CSampleInfoZiri::InitNew();
  // The initial values of a record about to be read; a reset gives the
  // declared defaults, which leave fewer faces out.
  Material = SMaterialProperties();
  Geometry = SSampleGeometry();
  RegisterKey();
  ReadFromFile(GetSubsetFile());
}

CSampleInfoZiri::~CSampleInfoZiri() = default;

void CSampleInfoZiri::InitNew() {
  CSampleInformationBase::InitNew();
  UserParameters.Reset();
  if (cup_) cup_->Reset();
  ApplyDeclaredDefaults(Material);
  ApplyDeclaredDefaults(Geometry);
}

void CSampleInfoZiri::SetSampleMass(double grams) { GetMass().SetSampleMass(grams); }

bool CSampleInfoZiri::Read(std::istream& is) {
  if (!CSampleInformationBase::Read(is)) return false;
  uint8_t extension = 0;
  if (!zad::ReadLE(is, extension) || !UserParameters.Load(is)) return false;
  if (extension >= 2) {
    if (!cup_->Load(is)) return false;
  } else {
    cup_->Reset();
  }
  return Material.ReadBlock(is) && Geometry.ReadBlock(is);
}

bool CSampleInfoZiri::Write(std::ostream& os) {
  if (!CSampleInformationBase::Write(os)) return false;
  zad::WriteLE<uint8_t>(os, kExtensionVersion);
  return UserParameters.Save(os) && cup_->Save(os) && Material.WriteBlock(os) && Geometry.WriteBlock(os);
}

uint16_t CSampleInfoZiri::ReadFromFile(CSubsetFile* file) {
  if (!file) return 0;
  uint16_t own = 1;
  if (!GetParent() || FileHasSubset(file, GetTypeId())) own = CSampleInformationBase::ReadFromFile(file);
  else InitNew();
  // The cup's own record, where the file has one, is the cup in force.
  uint16_t cup = 1;
  if (FileHasSubset(file, cup_->GetTypeId())) cup = cup_->ReadFromFile(file);
  return own && cup ? 1 : 0;
}

int CSampleInfoZiri::WriteToFile(CSubsetFile* file) {
  const int own = CSampleInformationBase::WriteToFile(file);
  const int cup = own ? cup_->WriteToFile(file) : 0;
  return own && cup ? 1 : 0;
}

namespace {

enum : unsigned {
  IDS_INFO_TABLE = 1821,
  IDS_MATERIAL_TITLE = 23151,
  IDS_GEOMETRY_TITLE = 23156,
  IDS_GEOMETRY_END = 23178,
};

CStr ParameterLabel(const CStr& name) {
  const std::u16string& n = name.Std();
  return !n.empty() && n.back() == u':' ? name : name + u":";
}

}  // namespace

CReportItem* CSampleInfoZiri::AddReportTable(CReportItem* parent, bool full, CReportItem* anchor) {
  auto* after = dynamic_cast<CReportDataItemBase*>(anchor);
  CReportPageData* page = after ? dynamic_cast<CReportPageData*>(after->GetPage()) : nullptr;
  if (!page) page = dynamic_cast<CReportPageData*>(anchor);
  if (!page) page = dynamic_cast<CReportPageData*>(parent);
  if (!page) return anchor;
  // The instrument model's options decide which declared members are listed.
  CMemberOptionsTable members(*page, after, IDS_INFO_TABLE, full, &GetSubsetOptions());
  CReportOptionsTable* table = &members.Table();
  CReportDataItemBase* item = members.GetItem();
  auto userTexts = [&] {
    for (int n = 1; n <= 4; ++n)
      if (GetUserTextOption(n) == 0) table->AddTextRow(GetUserTextLabel(n), GetUserText(n));
  };
  if (!full) {
    userTexts();
    AddReportValueRowById(*table, IDS_ROW_SAMPLE_MASS, GetMass().GetSampleMass(), nullptr);
    table->AddIdRow(IDS_ROW_DATA_KIND, CStr::FromUtf8(std::to_string(GetDataKind())));
    return item;
  }
  if (!GetMethodName().IsEmpty()) table->AddIdRow(IDS_ROW_METHOD, GetMethodName());
  userTexts();
  for (size_t i = 0; i < UserParameters.GetCount(); ++i) {
    const CUserParameter& p = UserParameters[i];
    // A set display flag hides the parameter, as everywhere a parameter is
    // offered (the SPC variables list those shown).
    if (p.DisplayFlag != 0) continue;
    table->AddNumberTextRow(ParameterLabel(p.Name), 3, p.Value, nullptr);
  }
  const CSampleMass& mass = GetMass();
  table->AddIdRow(IDS_ROW_MASS_TYPE, CSampleMass::MassTypeText(mass.GetMassType()));
  if (mass.GetMassType() == CSampleMass::kGrossMinusTare) {
    AddReportValueRowById(*table, IDS_ROW_TARE_MASS, mass.GetTareMass(), nullptr);
    AddReportValueRowById(*table, IDS_ROW_GROSS_MASS, mass.GetGrossMass(), nullptr);
  }
  AddReportValueRowById(*table, IDS_ROW_SAMPLE_MASS, mass.GetSampleMass(), nullptr);
  table->AddIdIdRow(IDS_ROW_DATA_KIND, GetDataKind() != 0 ? IDS_DATA_KIND_1 : IDS_DATA_KIND_0);
  CSubsetFile* file = GetSubsetFile();
  table->AddIdRow(IDS_ROW_APP_NAME, file ? file->GetAttribute(FATTR_APP_NAME) : CStr());
  const CStr second = file ? file->GetAttribute(FATTR_SECOND_NAME) : CStr();
  if (!second.IsEmpty()) table->AddIdRow(IDS_ROW_SECOND_NAME, second);
  table->AddIdRow(IDS_ROW_COMMENT, GetComment());
  members.AddHeadingRow(IDS_MATERIAL_TITLE);
  AddDeclaredRows(members, typeid(SMaterialProperties), &Material);
  if (GetSubsetOptions().IsOn(kOptionGeometry)) {
    table->AddBlankRow();
    members.AddHeadingRow(IDS_GEOMETRY_TITLE);
    AddDeclaredRows(members, typeid(SSampleGeometry), &Geometry);
    table->AddBlankRow();
    members.AddHeadingRow(IDS_GEOMETRY_END);
  }
  return item;
}

}  // namespace NPyc
