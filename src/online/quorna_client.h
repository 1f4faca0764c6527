// TQuornaClient: the client of the cloud member service. Each operation
// reads the token (raising "Quorna服务未登录" before anything is sent without
// one), makes one request on OnlineMemberServiceURI and reads the reply:
// after a 401 it logs in once more (errors of that swallowed) and the call
// is not repeated; an empty body gives the operation's default whatever the
// status; another status than 200 raises EQuornaException from the error
// body; a 200 that is not JSON gives nothing, one of the other JSON kind
// raises EJsonTypeError. Arguments put into paths and queries are
// percent-encoded. A member read answering exactly one member copies it
// into the shop server's local member table.
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "online/clients_query.h"
#include "online/cloud_http.h"
#include "foundation/json_value.h"
#include "online/quorna_base.h"
#include "platform/currency.h"

using TJsonResult = std::optional<TJsonValue>;

struct GenerateAutoIdDTO : TJsonMappable {
  QString tableName, shopId;
  int id = 0;
  std::vector<TMappedField> MappedFields() const override;
};

struct DelBackArrearageDTO : TJsonMappable {
  QString arrearageId, id, clientId;
  Currency money;
  std::vector<TMappedField> MappedFields() const override;
};

class TQuornaClient : public TQuornaBase {
 public:
  // Members.
  TJsonResult GetClientByTelephone(const QString& pvTelephone);
  TJsonResult GetClientByName(const QString& pvName);
  TJsonResult GetClientByID(const QString& pvClientID);
  TJsonResult GetVClientByID(const QString& pvClientID);
  TJsonResult GetClientByTimeByID(const QString& pvClientID);
  TJsonResult GetClientByTimeByIDs(const QString& pvClientIDs);
  TJsonResult GetClientFingerPrintHash(const QString& pvClientID);
  TJsonResult GetClientFuzzy(const QString& pvValue);
  TJsonResult GetClientFuzzyByShopId(const QString& pvValue, const QString& pvShopId);
  TJsonResult GetClient(const QString& pvValue, bool pvFuzzy);  // nothing
  Currency GetClientNotCostMoney(const QString& pvClientID);
  QString SaveAllCheckOut(const TJsonValue& json);
  bool SaveClientToLocal(const TJsonValue& client);
  TJsonResult GetVBirthDayAwoke(const QString& aStartMmDd, const QString& aEndMmDd, const QString& aLunaryStartMmDd,
                                const QString& aLunaryEndMmDd, const QString& aShopID);
  TJsonResult GetVVisitCountByID(const QString& pvClientID);
  TJsonResult GetVSupplementCount(const QString& pvClientID);
  int GetClientUseCount(const QString& pvClientID, const QString& pvStartDate, const QString& pvEndDate);
  void GetByPage(const ClientsQuery& clientsQuery, std::optional<PageableDTO>& oResult);
  void Get(const ClientsQuery& clientsQuery, TJsonResult& oResult);
  TJsonResult ChangePassword(const TJsonValue& client);
  TJsonResult ChangeInternalCardId(const TJsonValue& client);
  TJsonResult ChangeCardState(const TJsonValue* client, const TJsonValue* clientStateChange,
                              const QString& pvPrefix);
  TJsonResult EditClient(const TJsonValue* client, const TJsonValue* clientStateChange,
                         const TJsonValue* dataUploadLog, const TJsonValue* cardManage);
  TJsonResult GetMemberAmply(const ClientsQuery& clientsQuery);
  TJsonResult GetCardChage(const ClientsQuery& clientsQuery);
  // Recharges, credit and arrears.
  TJsonResult GetSupplements(const ClientsQuery& clientsQuery);
  TJsonResult GetSupplementByTime(const ClientsQuery& clientsQuery);
  TJsonResult GetCreditById(const QString& id);
  bool SaveCredit(const QString& client, const QString& credit, const QString& moneyLog);
  TJsonResult GetCredits(const ClientsQuery& clientsQuery);
  TJsonResult GetCreditsByClient(const ClientsQuery& clientsQuery);
  TJsonResult GetConsumes(const ClientsQuery& clientsQuery);
  bool ClearCredit(const QString& pvId, const QString& pvType, const QString& pvClientId, const Currency& pvMoney);
  TJsonResult GetArrearages(const ClientsQuery& clientsQuery);
  TJsonResult GetArrearage(const QString& Id);
  TJsonResult GetBackArrearages(const ClientsQuery& clientsQuery);
  TJsonResult DelArrearage(const QString& Id, const QString& ClientId, const Currency& Money);
  TJsonResult DelBackArrearage(const QString& ArrearageId, const QString& Id, const QString& ClientId,
                               const Currency& Money);
  Currency GetAlreadyBackMoney(const QString& Id);
  bool SaveArrearage(const QString& oldArrearage, const QString& arrearage, const QString& client);
  // Cards.
  bool SaveChangeCard(const QString& client, const QString& memberByTime, const QString& cardManager,
                      const QString& cardChangeLog, const QString& moneyLog, const QString& clientStateChangeLog,
                      const QString& clientId, const QString& newClientId);
  bool ChangeSupplementType(const QString& AutoId, const QString& NewType);
  TJsonResult GetSupplementById(const QString& Id);
  TJsonResult GetSupplementByTimeById(const QString& Id);
  TJsonResult GetSupplementWorkerById(const QString& Id);
  TJsonResult GetSupplementPaymentById(const QString& Id);
  TJsonResult GetTotalData(const ClientsQuery& clientsQuery);
  TJsonResult GetByTime(const ClientsQuery& clientsQuery);
  TJsonResult CheckInternalCardId(const QString& internalCardId);
  int GetNewAutoId(const QString& pvTableName, const QString& pvShopId);
  TJsonResult GetCardManagerData(const QString& pvId);

  // The checkout document from its eleven texts (empty ones left out).
  static TJsonValue SaveCheckout(const QStringList& deltas);

 private:
  enum class TRead { Array, Object };
  TJsonResult Read(const THTTPResult& r, TRead kind);
  TJsonResult GetRead(const QString& path, TRead kind);
  TJsonResult PostRead(const QString& path, const TJsonValue* body, TRead kind);
  TJsonResult PostObjectRead(const QString& path, const TJsonMappable* obj, TRead kind);
  // The array after a member read: the one-row copy.
  TJsonResult Members(TJsonResult array);
};

