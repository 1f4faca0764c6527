#include "foundation/shared/system_parameter_loader.h"

#include <QStringList>
#include <exception>
#include <stdexcept>
#include <utility>

#include "foundation/app_info.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/members/system_parameters_rule_client.h"
#include "proxies/staff/worker_queue_parameter_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"

bool ParameterAsBoolean(const QString& value) {
  int n = 0;
  return TIniFile::ParseInteger(value, &n) && n == 1;
}

int ParameterAsInteger(const QString& value) {
  int n = 0;
  return TIniFile::ParseInteger(value, &n) ? n : 0;
}

Currency ParameterAsMoney(const QString& value) {
  Currency c;
  return Currency::tryParse(value, &c) ? c : Currency();
}

namespace {

// The value text of parameter id, or a null text when no row has it.
QString ValueText(TClientDataSet* ds, const QString& id) {
  if (!ds->Locate(QStringLiteral("F_ID"), Variant(id))) return QString();
  return ds->FieldByName(QStringLiteral("F_VALUE"))->AsString();
}

template <class Record>
void Fill(TParameterLookup& lookup, const TParameterField<Record>& f, Record& record, QStringList& errors) {
  const QString name = QString::fromUtf16(f.Name);
  void* place = f.Place(record);
  const char* operation = "";
  try {
    switch (f.Kind) {
      case TParameterKind::Boolean:
        operation = "GetBooleanByID";
        *static_cast<bool*>(place) = lookup.GetBooleanByID(name);
        return;
      case TParameterKind::Integer:
        operation = "GetIntegerByID";
        *static_cast<int32_t*>(place) = lookup.GetIntegerByID(name);
        return;
      case TParameterKind::Money:
        operation = "GetFloatByID";
        *static_cast<Currency*>(place) = lookup.GetFloatByID(name);
        return;
      case TParameterKind::Text:
        operation = "GetStringByID";
        *static_cast<QString*>(place) = lookup.GetStringByID(name);
        return;
    }
  } catch (const std::exception&) {
    errors << QString::fromLatin1(operation);
  }
  // The lookup failed: its result counts as an empty text, which only a
  // text field can take; the other fields keep their value and are listed
  // by name (followed by the value text, empty here).
  if (f.Kind == TParameterKind::Text) {
    *static_cast<QString*>(place) = QString();
  } else {
    errors << name;
  }
}

// Written only when something follows the heading.
void SaveErrorList(const QString& fileName, const QStringList& errors) {
  if (errors.size() > 1) WriteLocalDataLines(fileName, errors);
}

TClientDataSet* Module(TCdsDSSM* dssm, TClientDataSet* (TCdsDSSM::*ds)() const) {
  if (!dssm) throw std::logic_error("CdsDSSM is not created");
  return (dssm->*ds)();
}

}  // namespace

TClientDataSet* TParameterLookup::DataSet() const { return FRows ? FRows : Module(FCdsDSSM, FDataSet); }
bool TParameterLookup::GetBooleanByID(const QString& aID) { return ParameterAsBoolean(ValueText(DataSet(), aID)); }
int TParameterLookup::GetIntegerByID(const QString& aID) { return ParameterAsInteger(ValueText(DataSet(), aID)); }
Currency TParameterLookup::GetFloatByID(const QString& aID) { return ParameterAsMoney(ValueText(DataSet(), aID)); }
QString TParameterLookup::GetStringByID(const QString& aID) { return ValueText(DataSet(), aID); }

TGetSystemParameter::TGetSystemParameter(TCdsDSSM* aCdsDSSM) : TParameterLookup(aCdsDSSM, &TCdsDSSM::cdsSystem) {}
TGetShopParameter::TGetShopParameter(TCdsDSSM* aCdsDSSM)
    : TParameterLookup(aCdsDSSM, &TCdsDSSM::cdsWorkerQueueParameter) {}

void LoadSystemParameter() {
  QStringList errors{TDateTime::Now().toString() + QStringLiteral(" 系统参数错误列表:")};
  TClientDataSet* ds = Module(CdsDSSM, &TCdsDSSM::cdsSystem);
  {
    TSystemParametersRuleClient client;
    ds->Close();
    ds->SetData(client.GetAll(true));
  }
  TGetSystemParameter lookup(CdsDSSM);
  // Filled aside (a field that fails keeps its value) and put in place at once.
  TSystemParameter next = SystemParameter;
  for (const auto& f : SystemParameterFields()) Fill(lookup, f, next, errors);
  ReplaceSystemParameter(std::move(next));
  ClockNamedText = SystemParameter.ClockNamed;
  ClockRankText = SystemParameter.ClockRank;
  SaveErrorList(QStringLiteral("SystemParameterError.Log"), errors);
}

void LoadShopParameter(const QString& aShopID) {
  QStringList errors{TDateTime::Now().toString() + QStringLiteral(" 店内参数错误列表:")};
  TClientDataSet* ds = Module(CdsDSSM, &TCdsDSSM::cdsWorkerQueueParameter);
  {
    TWorkerQueueParameterRuleClient client;
    ds->Close();
    ds->SetData(client.GetByShopID(aShopID));
  }
  TGetShopParameter lookup(CdsDSSM);
  TShopWorkerQueueParameter next = ShopParameter;
  for (const auto& f : ShopParameterFields()) Fill(lookup, f, next, errors);
  ReplaceShopParameter(std::move(next));
  SaveErrorList(QStringLiteral("ShopParameterError.Log"), errors);
}

TShopWorkerQueueParameter ReadShopParameter(const QString& aShopID) {
  TClientDataSet rows;
  {
    TWorkerQueueParameterRuleClient client;
    rows.SetData(client.GetByShopID(aShopID));
  }
  TParameterLookup lookup(&rows);
  TShopWorkerQueueParameter shop;
  QStringList errors;
  for (const auto& f : ShopParameterFields()) Fill(lookup, f, shop, errors);
  return shop;
}
