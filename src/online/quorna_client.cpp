#include "online/quorna_client.h"

#include "foundation/json_converter.h"
#include "online/quorna_auth.h"
#include "platform/client_data_set.h"
#include "proxies/members/client_rule_client.h"

namespace {

QString Seg(const QString& value) { return CloudPathSegment(value); }

QString Query(const ClientsQuery& q) { return q.EncodedInquiryStr(); }

// A text parsed as JSON; none when empty or not JSON.
std::optional<TJsonValue> Parsed(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  return TJsonValue::Parse(text.toUtf8());
}

// Adds the pair when the value is there; another kind than wanted raises.
void AddParsed(TJsonValue& body, const char* name, const QString& text, bool wantArray) {
  const auto v = Parsed(text);
  if (!v) return;
  if (wantArray ? !v->IsArray() : !v->IsObject())
    throw EJsonTypeError(QStringLiteral("Invalid class typecast: \"%1\" is no JSON %2")
                             .arg(QString::fromLatin1(name), wantArray ? QStringLiteral("array") : QStringLiteral("object")));
  body.Add(QString::fromLatin1(name), *v);
}

void AddObject(TJsonValue& body, const char* name, const TJsonValue* object) {
  if (object) body.Add(QString::fromLatin1(name), *object);
}

Currency NumberOf(const TJsonResult& object, const char* name) {
  if (!object) return Currency();
  const TJsonValue* v = object->Find(QString::fromLatin1(name));
  Currency c;
  if (v && v->IsNumber() && Currency::tryParse(v->AsString(), &c)) return c;
  return Currency();
}

bool BoolOf(const TJsonResult& object, const char* name) {
  if (!object) return false;
  const TJsonValue* v = object->Find(QString::fromLatin1(name));
  return v && v->IsBool() && v->AsBool();
}

}  // namespace

std::vector<TMappedField> GenerateAutoIdDTO::MappedFields() const {
  return {{QStringLiteral("FtableName"), tableName}, {QStringLiteral("FshopId"), shopId}, {QStringLiteral("Fid"), id}};
}

std::vector<TMappedField> DelBackArrearageDTO::MappedFields() const {
  return {{QStringLiteral("FarrearageId"), arrearageId},
          {QStringLiteral("Fid"), id},
          {QStringLiteral("FclientId"), clientId},
          {QStringLiteral("Fmoney"), TJsonValue::NumberText(money.toString())}};
}

// --- call pattern ------------------------------------------------------------

TJsonResult TQuornaClient::Read(const THTTPResult& r, TRead kind) {
  if (r.IfAuthIssue) {
    try {
      QuornaReLogin();
    } catch (...) {
      // The failed call reports below; the next one carries the new token.
    }
  }
  if (r.IfResponseEmpty) return std::nullopt;
  if (!r.IfOk) HandleError(r);
  auto v = TJsonValue::Parse(r.Response.toUtf8());
  if (!v) return std::nullopt;
  if (kind == TRead::Array && !v->IsArray())
    throw EJsonTypeError(QStringLiteral("Invalid class typecast: the reply is no JSON array"));
  if (kind == TRead::Object && !v->IsObject())
    throw EJsonTypeError(QStringLiteral("Invalid class typecast: the reply is no JSON object"));
  return v;
}

TJsonResult TQuornaClient::GetRead(const QString& path, TRead kind) {
  THTTP http(Quorna_URI);
  http.SetAuthToken(GetQuornaToken());
  THTTPResult r;
  http.GetSync(path, r);
  return Read(r, kind);
}

TJsonResult TQuornaClient::PostRead(const QString& path, const TJsonValue* body, TRead kind) {
  THTTP http(Quorna_URI);
  http.SetAuthToken(GetQuornaToken());
  THTTPResult r;
  http.PostSync(path, body, r);
  return Read(r, kind);
}

TJsonResult TQuornaClient::PostObjectRead(const QString& path, const TJsonMappable* obj, TRead kind) {
  THTTP http(Quorna_URI);
  http.SetAuthToken(GetQuornaToken());
  THTTPResult r;
  http.PostObjectSync(path, obj, r);
  return Read(r, kind);
}

TJsonResult TQuornaClient::Members(TJsonResult array) {
  if (array && array->Count() == 1) SaveClientToLocal(array->At(0));
  return array;
}

bool TQuornaClient::SaveClientToLocal(const TJsonValue& client) {
  const TJsonValue* id = client.Find(QStringLiteral("id"));
  const QString clientId = id && !id->IsNull() ? id->Text() : QString();
  TClientRuleClient rule;
  TClientDataSet local;
  local.SetData(rule.GetLocalByID(clientId));
  JSONObjectToRecord(&local, client);
  if (local.ChangeCount() > 0) rule.SaveClientToLocal(local.Delta());
  return false;
}

// --- members -----------------------------------------------------------------

TJsonResult TQuornaClient::GetClientByTelephone(const QString& pvTelephone) {
  return Members(GetRead(QStringLiteral("client/tel/") + Seg(pvTelephone), TRead::Array));
}

TJsonResult TQuornaClient::GetClientByName(const QString& pvName) {
  if (pvName.isEmpty()) throw EQuornaException(QStringLiteral("GetClientByName param [pvName] is empty "));
  return Members(GetRead(QStringLiteral("client/vname/") + Seg(pvName), TRead::Array));
}

TJsonResult TQuornaClient::GetClientByID(const QString& pvClientID) {
  if (pvClientID.isEmpty()) return TJsonValue::MakeArray();
  return Members(GetRead(QStringLiteral("client/id/") + Seg(pvClientID), TRead::Array));
}

TJsonResult TQuornaClient::GetVClientByID(const QString& pvClientID) {
  return Members(GetRead(QStringLiteral("client/vid/") + Seg(pvClientID), TRead::Array));
}

TJsonResult TQuornaClient::GetClientByTimeByID(const QString& pvClientID) {
  return GetRead(QStringLiteral("client/memberByTime/clientId/") + Seg(pvClientID), TRead::Array);
}

TJsonResult TQuornaClient::GetClientByTimeByIDs(const QString& pvClientIDs) {
  return GetRead(QStringLiteral("client/memberByTime/clientIds/") + Seg(pvClientIDs), TRead::Array);
}

TJsonResult TQuornaClient::GetClientFingerPrintHash(const QString& pvClientID) {
  return GetRead(QStringLiteral("client/finger/id/") + Seg(pvClientID), TRead::Array);
}

TJsonResult TQuornaClient::GetClientFuzzy(const QString& pvValue) {
  return Members(GetRead(QStringLiteral("client/search/") + Seg(pvValue), TRead::Array));
}

TJsonResult TQuornaClient::GetClientFuzzyByShopId(const QString& pvValue, const QString& pvShopId) {
  return Members(
      GetRead(QStringLiteral("client/search/") + Seg(pvValue) + QStringLiteral("/shopId/") + Seg(pvShopId),
              TRead::Array));
}

TJsonResult TQuornaClient::GetClient(const QString&, bool) { return std::nullopt; }

Currency TQuornaClient::GetClientNotCostMoney(const QString& pvClientID) {
  return NumberOf(GetRead(QStringLiteral("client/notCostMoney/clientId/") + Seg(pvClientID), TRead::Object),
                  "result");
}

TJsonResult TQuornaClient::GetVBirthDayAwoke(const QString& aStartMmDd, const QString& aEndMmDd,
                                             const QString& aLunaryStartMmDd, const QString& aLunaryEndMmDd,
                                             const QString& aShopID) {
  return GetRead(QStringLiteral("client/birthday/shop/%1/start/%2/end/%3/lunaryStart/%4/lunaryEnd/%5")
                     .arg(Seg(aShopID), Seg(aStartMmDd), Seg(aEndMmDd), Seg(aLunaryStartMmDd), Seg(aLunaryEndMmDd)),
                 TRead::Array);
}

TJsonResult TQuornaClient::GetVVisitCountByID(const QString& pvClientID) {
  return GetRead(QStringLiteral("client/visitCount/clientId/") + Seg(pvClientID), TRead::Array);
}

TJsonResult TQuornaClient::GetVSupplementCount(const QString& pvClientID) {
  return GetRead(QStringLiteral("client/supplementCount/clientId/") + Seg(pvClientID), TRead::Array);
}

int TQuornaClient::GetClientUseCount(const QString& pvClientID, const QString& pvStartDate, const QString& pvEndDate) {
  const TJsonResult r = GetRead(QStringLiteral("client/clientUseCount/clientId/%1/startDate/%2/endDate/%3")
                                    .arg(Seg(pvClientID), Seg(pvStartDate), Seg(pvEndDate)),
                                TRead::Object);
  qint64 n = 0;
  const TJsonValue* v = r ? r->Find(QStringLiteral("count")) : nullptr;
  return v && v->ToInt64(&n) ? int(n) : 0;
}

void TQuornaClient::GetByPage(const ClientsQuery& clientsQuery, std::optional<PageableDTO>& oResult) {
  oResult.reset();
  const TJsonResult r = GetRead(QStringLiteral("client/getByQuery") + Query(clientsQuery), TRead::Object);
  if (r) oResult = PageableDTO::FromJson(*r);
}

void TQuornaClient::Get(const ClientsQuery& clientsQuery, TJsonResult& oResult) {
  oResult = GetRead(QStringLiteral("client/get") + Query(clientsQuery), TRead::Array);
}

TJsonResult TQuornaClient::GetMemberAmply(const ClientsQuery& clientsQuery) {
  return GetRead(QStringLiteral("client/getMemberAmply") + Query(clientsQuery), TRead::Object);
}

TJsonResult TQuornaClient::GetTotalData(const ClientsQuery& clientsQuery) {
  return GetRead(QStringLiteral("client/getTotalData") + Query(clientsQuery), TRead::Object);
}

TJsonResult TQuornaClient::GetByTime(const ClientsQuery& clientsQuery) {
  return GetRead(QStringLiteral("client/getByTime") + Query(clientsQuery), TRead::Array);
}

TJsonResult TQuornaClient::GetCardChage(const ClientsQuery& clientsQuery) {
  return GetRead(QStringLiteral("client/getCardChange") + Query(clientsQuery), TRead::Array);
}

TJsonResult TQuornaClient::CheckInternalCardId(const QString& internalCardId) {
  return GetRead(QStringLiteral("client/internalCardId/") + Seg(internalCardId), TRead::Object);
}

TJsonResult TQuornaClient::GetCardManagerData(const QString& pvId) {
  if (pvId.isEmpty()) throw EQuornaException(QStringLiteral("GetCardManagerData param [pvId] is empty "));
  return GetRead(QStringLiteral("cardManager/id/") + Seg(pvId), TRead::Array);
}

TJsonResult TQuornaClient::ChangePassword(const TJsonValue& client) {
  return PostRead(QStringLiteral("client/changePassword"), &client, TRead::Object);
}

TJsonResult TQuornaClient::ChangeInternalCardId(const TJsonValue& client) {
  return PostRead(QStringLiteral("client/changeInternalCardId"), &client, TRead::Object);
}

TJsonResult TQuornaClient::ChangeCardState(const TJsonValue* client, const TJsonValue* clientStateChange,
                                           const QString& pvPrefix) {
  TJsonValue body = TJsonValue::MakeObject();
  AddObject(body, "clientDTO", client);
  AddObject(body, "clientStateChangeLogDTO", clientStateChange);
  if (!pvPrefix.isEmpty()) body.Add(QStringLiteral("prefix"), pvPrefix);
  return PostRead(QStringLiteral("client/changeCardState"), &body, TRead::Object);
}

TJsonResult TQuornaClient::EditClient(const TJsonValue* client, const TJsonValue* clientStateChange,
                                      const TJsonValue* dataUploadLog, const TJsonValue* cardManage) {
  TJsonValue body = TJsonValue::MakeObject();
  AddObject(body, "client", client);
  AddObject(body, "clientStateChangeLog", clientStateChange);
  AddObject(body, "dataUploadLog", dataUploadLog);
  AddObject(body, "cardManager", cardManage);
  return PostRead(QStringLiteral("client/editClient"), &body, TRead::Object);
}

bool TQuornaClient::SaveChangeCard(const QString& client, const QString& memberByTime, const QString& cardManager,
                                   const QString& cardChangeLog, const QString& moneyLog,
                                   const QString& clientStateChangeLog, const QString& clientId,
                                   const QString& newClientId) {
  TJsonValue body = TJsonValue::MakeObject();
  AddParsed(body, "client", client, true);
  AddParsed(body, "memberByTime", memberByTime, true);
  AddParsed(body, "cardManger", cardManager, false);
  AddParsed(body, "cardChangeLog", cardChangeLog, false);
  AddParsed(body, "moneyLog", moneyLog, false);
  AddParsed(body, "clientStateChangeLog", clientStateChangeLog, false);
  if (!clientId.isEmpty()) body.Add(QStringLiteral("clientId"), clientId);
  if (!newClientId.isEmpty()) body.Add(QStringLiteral("newClientId"), newClientId);
  return BoolOf(PostRead(QStringLiteral("client/saveCardChange"), &body, TRead::Object), "boolResult");
}

int TQuornaClient::GetNewAutoId(const QString& pvTableName, const QString&) {
  if (pvTableName.isEmpty()) throw EQuornaException(QStringLiteral("GetNewAutoId param [pvTableName] is empty "));
  GenerateAutoIdDTO dto;
  dto.tableName = pvTableName;
  const TJsonResult r = PostObjectRead(QStringLiteral("autoId/newAutoId"), &dto, TRead::Object);
  if (!r) return -1;
  const TJsonValue* table = r->Find(QStringLiteral("tableName"));
  if (!table || !table->IsString() || table->AsString() != pvTableName) return -1;
  const TJsonValue* id = r->Find(QStringLiteral("id"));
  qint64 n = 0;
  if (!id || !id->ToInt64(&n) || n < INT_MIN || n > INT_MAX) return -1;
  return int(n);
}

// --- recharges, credit and arrears -------------------------------------------

TJsonResult TQuornaClient::GetSupplements(const ClientsQuery& clientsQuery) {
  return GetRead(QStringLiteral("supplement/getSupplements") + Query(clientsQuery), TRead::Array);
}

TJsonResult TQuornaClient::GetSupplementByTime(const ClientsQuery& clientsQuery) {
  return GetRead(QStringLiteral("supplement/getSupplementByTime") + Query(clientsQuery), TRead::Array);
}

TJsonResult TQuornaClient::GetSupplementById(const QString& Id) {
  return GetRead(QStringLiteral("supplement/getSupplementById/") + Seg(Id), TRead::Object);
}

TJsonResult TQuornaClient::GetSupplementByTimeById(const QString& Id) {
  return GetRead(QStringLiteral("supplement/getSupplementByTimeById/") + Seg(Id), TRead::Array);
}

TJsonResult TQuornaClient::GetSupplementWorkerById(const QString& Id) {
  return GetRead(QStringLiteral("supplement/getSupplementWorkerById/") + Seg(Id), TRead::Array);
}

TJsonResult TQuornaClient::GetSupplementPaymentById(const QString& Id) {
  return GetRead(QStringLiteral("supplement/getSupplementPaymentById/") + Seg(Id), TRead::Array);
}

TJsonResult TQuornaClient::GetCreditById(const QString& id) {
  return GetRead(QStringLiteral("credit/id/") + Seg(id), TRead::Object);
}

TJsonResult TQuornaClient::GetCredits(const ClientsQuery& clientsQuery) {
  return GetRead(QStringLiteral("credit/getCredits") + Query(clientsQuery), TRead::Array);
}

TJsonResult TQuornaClient::GetCreditsByClient(const ClientsQuery& clientsQuery) {
  return GetRead(QStringLiteral("credit/getCreditsByClient") + Query(clientsQuery), TRead::Array);
}

TJsonResult TQuornaClient::GetConsumes(const ClientsQuery& clientsQuery) {
  return GetRead(QStringLiteral("consume/getConsumes") + Query(clientsQuery), TRead::Array);
}

TJsonResult TQuornaClient::GetArrearages(const ClientsQuery& clientsQuery) {
  return GetRead(QStringLiteral("arrearage/getArrearages") + Query(clientsQuery), TRead::Array);
}

TJsonResult TQuornaClient::GetBackArrearages(const ClientsQuery& clientsQuery) {
  return GetRead(QStringLiteral("arrearage/getArrearages") + Query(clientsQuery), TRead::Array);
}

TJsonResult TQuornaClient::GetArrearage(const QString& Id) {
  if (Id.isEmpty()) return TJsonValue::MakeArray();
  return GetRead(QStringLiteral("arrearage/getArrearage/id/%1").arg(Seg(Id)), TRead::Array);
}

Currency TQuornaClient::GetAlreadyBackMoney(const QString& Id) {
  return NumberOf(GetRead(QStringLiteral("arrearage/getAlreadyBackMoney/id/%1").arg(Seg(Id)), TRead::Object),
                  "decimalResult");
}

bool TQuornaClient::ChangeSupplementType(const QString& AutoId, const QString& NewType) {
  return BoolOf(PostRead(QStringLiteral("supplement/changeSupplementType/autoId/%1/newType/%2")
                             .arg(Seg(AutoId), Seg(NewType)),
                         nullptr, TRead::Object),
                "boolResult");
}

bool TQuornaClient::SaveCredit(const QString& client, const QString& credit, const QString& moneyLog) {
  TJsonValue body = TJsonValue::MakeObject();
  AddParsed(body, "clientDTO", client, false);
  AddParsed(body, "creditDTO", credit, false);
  AddParsed(body, "moneyLog", moneyLog, false);
  return PostRead(QStringLiteral("credit/save"), &body, TRead::Object).has_value();
}

bool TQuornaClient::ClearCredit(const QString& pvId, const QString& pvType, const QString& pvClientId,
                                const Currency& pvMoney) {
  if (pvMoney.isZero()) return false;
  const TJsonResult r = PostRead(QStringLiteral("credit/clearCredit/id/%1/type/%2/clientId/%3/money/%4")
                                     .arg(Seg(pvId), Seg(pvType), Seg(pvClientId), Seg(pvMoney.toString())),
                                 nullptr, TRead::Object);
  const TJsonValue* date = r ? r->Find(QStringLiteral("clearCreditDate")) : nullptr;
  return date && !date->IsNull();
}

TJsonResult TQuornaClient::DelArrearage(const QString& Id, const QString& ClientId, const Currency& Money) {
  DelBackArrearageDTO dto;
  dto.arrearageId = Id;
  dto.id = Id;
  dto.clientId = ClientId;
  dto.money = Money;
  return PostObjectRead(QStringLiteral("arrearage/delArrearage"), &dto, TRead::Object);
}

TJsonResult TQuornaClient::DelBackArrearage(const QString& ArrearageId, const QString& Id, const QString& ClientId,
                                            const Currency& Money) {
  DelBackArrearageDTO dto;
  dto.arrearageId = ArrearageId;
  dto.id = Id;
  dto.clientId = ClientId;
  dto.money = Money;
  return PostObjectRead(QStringLiteral("arrearage/delBackArrearage"), &dto, TRead::Object);
}

bool TQuornaClient::SaveArrearage(const QString& oldArrearage, const QString& arrearage, const QString& client) {
  TJsonValue body = TJsonValue::MakeObject();
  AddParsed(body, "client", client, false);
  AddParsed(body, "arrearage", arrearage, false);
  AddParsed(body, "oldArrearage", oldArrearage, false);
  return BoolOf(PostRead(QStringLiteral("arrearage/saveArrearage"), &body, TRead::Object), "boolResult");
}

// --- checkout ----------------------------------------------------------------

TJsonValue TQuornaClient::SaveCheckout(const QStringList& deltas) {
  static const struct {
    const char* name;
    bool array;
  } kPairs[] = {{"checkOutDTO", false},        {"receiveDTOs", true},         {"consumeDTOs", true},
                {"clientDTO", false},          {"memberByTimeDTOs", true},    {"ticketDTOs", true},
                {"weixinPayDTO", false},       {"creditDTO", false},          {"checkoutPayMentDTOs", true},
                {"synBusinessMDTO", false},    {"moneyLogDTO", false}};
  TJsonValue json = TJsonValue::MakeObject();
  for (int i = 0; i < 11 && i < deltas.size(); ++i) AddParsed(json, kPairs[i].name, deltas[i], kPairs[i].array);
  return json;
}

QString TQuornaClient::SaveAllCheckOut(const TJsonValue& json) {
  const TJsonResult r = PostRead(QStringLiteral("client/checkout/save"), &json, TRead::Object);
  const TJsonValue* result = r ? r->Find(QStringLiteral("result")) : nullptr;
  return result && !result->IsNull() ? result->Text() : QString();
}
