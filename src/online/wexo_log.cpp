/*
 * Collects change-log rows in an in-memory dataset and hands them on as a server save, as a delta
 * for another save's packet, or as a JSON object. A record is appended and posted first; the
 * dataset's change log then keeps it pending until MergeChangeLog accepts it or EmptyDataSet drops
 * it. Commit and Delta look at pending changes, whereas Count counts the rows in the buffer,
 * accepted ones included. The platform text is shared by all instances and kept under a mutex.
 */
#include "online/wexo_log.h"

#include <QUuid>
#include <iterator>
#include <mutex>
#include <stdexcept>

#include "foundation/app_info.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/json_converter.h"
#include "platform/client_data_set.h"
#include "proxies/members/data_upload_log_rule_client.h"
#include "serverlink/proxy_base.h"

namespace {

// The order is a contract: CreateDataUploadLog writes aIdList by position, so moving an entry
// would put ids under the wrong field. A new name also needs an entry in the key table of Define.
const char* const kIdFields[] = {"F_CHECKOUTID", "F_RECEIVEID",       "F_CONSUMEID", "F_ROOMID",
                                 "F_HANDBRANDID", "F_CONSUMEWORKERID", "F_WORKERID"};
const char* const kOldIdFields[] = {"F_OLDRECEIVEID", "F_OLDROOMID"};

// Guards GPlatformType, since logs on different threads read it; the getter copies the text out
// under the lock.
std::mutex GPlatformMutex;
QString GPlatformType;

// The sizes fit what is written: F_DATETIME's 19 characters are exactly yyyy-MM-dd hh:mm:ss, and a
// UUID without braces takes 36 of F_ID's 40.
void Define(TClientDataSet& log) {
  auto& d = log.FieldDefs();
  d.Add(QStringLiteral("F_ID"), ftString, 40);
  d.Add(QStringLiteral("F_TABLENAME"), ftString, 50);
  d.Add(QStringLiteral("F_KEYID"), ftString, 50);
  d.Add(QStringLiteral("F_OPERATION"), ftString, 50);
  d.Add(QStringLiteral("F_DATETIME"), ftString, 19);
  d.Add(QStringLiteral("F_USERNAME"), ftString, 50);
  d.Add(QStringLiteral("F_TRANSMITGROUP"), ftString, 20);
  d.Add(QStringLiteral("F_SHOPID"), ftString, 10);
  for (const char* f : kIdFields) d.Add(QString::fromLatin1(f), ftString, 50);
  d.Add(QStringLiteral("F_REMARK"), ftString, 8000);
  d.Add(QStringLiteral("F_PLATFORMTYPE"), ftString, 20);
  for (const char* f : kOldIdFields) d.Add(QString::fromLatin1(f), ftString, 50);
  log.CreateDataSet();
  // The cloud's keys ("0": not sent).
  const std::pair<const char*, const char*> keys[] = {
      {"F_ID", "0"},
      {"F_TABLENAME", "tableName"},
      {"F_KEYID", "keyId"},
      {"F_OPERATION", "operation"},
      {"F_DATETIME", "dateTime"},
      {"F_USERNAME", "userName"},
      {"F_TRANSMITGROUP", "transmitGroup"},
      {"F_SHOPID", "shopId"},
      {"F_CHECKOUTID", "checkoutId"},
      {"F_RECEIVEID", "receiveId"},
      {"F_CONSUMEID", "consumeId"},
      {"F_ROOMID", "roomId"},
      {"F_HANDBRANDID", "handbrandId"},
      {"F_CONSUMEWORKERID", "consumeWorkerId"},
      {"F_WORKERID", "workerId"},
      {"F_REMARK", "remark"},
      {"F_PLATFORMTYPE", "platformType"},
      {"F_OLDRECEIVEID", "oldReceiveId"},
      {"F_OLDROOMID", "oldRoomId"}};
  // ConstraintErrorMessage is used here as the place for a field's JSON key, not for an error
  // text. The loop has to follow CreateDataSet, which makes the fields it looks up.
  for (const auto& [field, key] : keys)
    log.FieldByName(QString::fromLatin1(field))->ConstraintErrorMessage = QString::fromLatin1(key);
}

void Put(TClientDataSet& log, const char* name, const QString& value) {
  log.FieldByName(QString::fromLatin1(name))->SetAsString(value);
}

}  // namespace

TWexoLog::TWexoLog() : FBuffer(std::make_unique<TClientDataSet>(QStringLiteral("cdsDataUpLoadLog"))) {
  Define(*FBuffer);
}

TWexoLog::~TWexoLog() = default;

void TWexoLog::Start() { FBuffer->EmptyDataSet(); }

void TWexoLog::CreateDataUploadLog(const QString& aTableName, const QString& aKeyID, const QString& aOperation,
                                   const QString& aRemark, const QString& aUserName, const QString& aRemarkPrefix,
                                   const QStringList& aIdList, const QStringList& aOldIdList) {
  TClientDataSet& log = *FBuffer;
  log.Append();
  // A failing assignment or Post would leave the dataset in insert state with a half-filled row;
  // Cancel drops that row, and the error goes on to the caller.
  try {
    Put(log, "F_ID", QUuid::createUuid().toString(QUuid::WithoutBraces));
    Put(log, "F_TABLENAME", aTableName);
    Put(log, "F_KEYID", aKeyID);
    Put(log, "F_OPERATION", aOperation);
    Put(log, "F_DATETIME", RoutineNow().toQDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    Put(log, "F_USERNAME", aUserName.isEmpty() ? LoginUserName : aUserName);
    Put(log, "F_SHOPID", CurrentShopID);
    // Both bounds matter: a list of two fills F_CHECKOUTID and F_RECEIVEID and leaves the other
    // five unset, while entries past the seventh are ignored.
    for (int i = 0; i < aIdList.size() && i < int(std::size(kIdFields)); ++i) Put(log, kIdFields[i], aIdList[i]);
    for (int i = 0; i < aOldIdList.size() && i < int(std::size(kOldIdFields)); ++i)
      Put(log, kOldIdFields[i], aOldIdList[i]);
    Put(log, "F_REMARK", aRemarkPrefix + aRemark);
    Put(log, "F_PLATFORMTYPE", LogPlatformType());
    log.Post();
  } catch (...) {
    log.Cancel();
    throw;
  }
}

void TWexoLog::CreateDataUploadLog(const QString& aTableName, const QString& aKeyID, const QString& aOperation,
                                   const QString& aRemark, const QStringList& aIdList,
                                   const QStringList& aOldIdList) {
  CreateDataUploadLog(aTableName, aKeyID, aOperation, aRemark, QString(), QString(), aIdList, aOldIdList);
}

// The delta holds all pending rows, not only the new one. The merge runs when Delta raises as
// well, so a later Commit does not find the row in either case.
Variant TWexoLog::GetDataUploadLog(const QString& aTableName, const QString& aKeyID, const QString& aOperation,
                                   const QString& aRemark, const QStringList& aIdList,
                                   const QStringList& aOldIdList) {
  CreateDataUploadLog(aTableName, aKeyID, aOperation, aRemark, aIdList, aOldIdList);
  Variant delta;
  try {
    delta = FBuffer->Delta();
  } catch (...) {
    FBuffer->MergeChangeLog();
    throw;
  }
  FBuffer->MergeChangeLog();
  return delta;
}

TJsonValue TWexoLog::GetDataUploadLogOnline(const QString& aTableName, const QString& aKeyID,
                                            const QString& aOperation, const QString& aRemark,
                                            const QStringList& aIdList, const QStringList& aOldIdList) {
  CreateDataUploadLog(aTableName, aKeyID, aOperation, aRemark, aIdList, aOldIdList);
  std::optional<TJsonValue> row;
  try {
    row = DataSetToJSONObject(FBuffer.get());
  } catch (...) {
    FBuffer->MergeChangeLog();
    throw;
  }
  FBuffer->MergeChangeLog();
  // The time is kept as text; the cloud reads it as yyyy-mm-ddThh:nn:ss.
  TJsonValue object = TJsonValue::MakeObject();
  // A time of 2024-05-01 08:30:00 becomes 2024-05-01T08:30:00; the text has a single space, so
  // replacing all spaces is enough. Without a row the answer is an empty object.
  for (int i = 0; row && i < row->Count(); ++i) {
    if (row->NameAt(i) == QStringLiteral("dateTime"))
      object.Add(row->NameAt(i), QString(row->At(i).AsString()).replace(u' ', u'T'));
    else
      object.Add(row->NameAt(i), row->At(i));
  }
  return object;
}

int TWexoLog::Count() const { return FBuffer->RecordCount(); }

Variant TWexoLog::Delta() const { return FBuffer->ChangeCount() > 0 ? FBuffer->Delta() : Variant::Null(); }

// Rows leave the buffer only after the server reports no errors. If Save raises or errors is not
// 0, EmptyDataSet is not reached and the next Commit sends the same rows again. Rows already
// merged by the Get methods are not pending, so with only those in the buffer it returns without a
// call.
void TWexoLog::Commit() {
  if (FBuffer->ChangeCount() == 0) return;
  TDataUploadLogRuleClient client;  // any thread: the pool lends the connection
  int errors = 0;
  QString message;
  client.Save(FBuffer->Delta(), errors, message);
  if (errors != 0) throw std::runtime_error(message.toStdString());
  FBuffer->EmptyDataSet();
}

// Applies to records created from now on; an existing row keeps the text it was given.
void TWexoLog::SetLogPlatformType(const QString& aValue) {
  std::lock_guard lock(GPlatformMutex);
  GPlatformType = aValue;
}

QString TWexoLog::LogPlatformType() {
  std::lock_guard lock(GPlatformMutex);
  return GPlatformType;
}
