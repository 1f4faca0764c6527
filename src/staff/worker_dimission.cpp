/*
 * Records that a worker leaves and changes his own record to match. Load opens or starts the
 * leaving record, SetWorker enters the worker, and Save makes its checks, prepares both records
 * and sends them in one call. For a new record the worker also gets a prefixed number. The checks
 * come before the records are changed, so a refusal by them leaves both as they were.
 */
#include "staff/worker_dimission.h"

#include "foundation/app_info.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/worker_dimission_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "proxies/staff/worker_rule_client.h"

namespace {

constexpr int DimissionAutoIDTable = 31;
constexpr int WorkerNumberWidth = 10;

}  // namespace

// Puts the prefix in front again until the number is free: with L and 88 it tries L88, then LL88.
// If L123456789 is taken, the next try has 11 characters and the answer is empty.
QString DimissionWorkerNumber(const QString& aPrefix, const QString& aNumber,
                              const std::function<bool(const QString&)>& aTaken) {
  // An empty prefix would not lengthen the number, and the loop would not end on a taken one.
  if (aPrefix.isEmpty()) return QString();
  QString number = aPrefix + aNumber;
  while (number.size() <= WorkerNumberWidth && aTaken(number)) number = aPrefix + number;
  return number.size() <= WorkerNumberWidth ? number : QString();
}

TWorkerDimissionEdit::TWorkerDimissionEdit()
    : FRecord(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorkerDimission"))),
      FWorker(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorker"))) {}

TWorkerDimissionEdit::~TWorkerDimissionEdit() = default;

void TWorkerDimissionEdit::Load(int aAutoID) {
  FAutoID = aAutoID;
  FNewNumber.clear();
  FRecord->SetData(TWorkerDimissionRuleClient().GetByAutoID(aAutoID));
  if (aAutoID >= 0) return;
  FRecord->Append();
  // A temporary key; Save replaces it with a drawn one.
  FRecord->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(-1000);
  FRecord->FieldByName(QStringLiteral("F_DATE"))->SetAsDateTime(RoutineNow().DatePart());
  FRecord->FieldByName(QStringLiteral("F_USERID"))->SetAsString(LoginUserName);
}

void TWorkerDimissionEdit::SetWorker(const QString& aArchivesID) {
  if (aArchivesID.isEmpty() || FRecord->IsEmpty()) return;
  // A record just appended is left in insert, which already accepts the value.
  if (FRecord->State() != dsEdit && FRecord->State() != dsInsert) FRecord->Edit();
  FRecord->FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(aArchivesID);
}

QString TWorkerDimissionEdit::Save(const QString& aWorkerNumber, const QString& aPrefix) {
  if (aWorkerNumber.trimmed().isEmpty()) return QStringLiteral(u"工号不能为空！");
  const QString prefix = aPrefix.isEmpty() ? QStringLiteral("L") : aPrefix;
  // Every shop's workers: the number check sees them all.
  TClientDataSet all(QStringLiteral("cdsSelectWorker"));
  all.SetData(TWorkerRuleClient().GetAll());
  // A new record finds its worker by the number given to Save, even if SetWorker was called; an
  // existing one keeps the worker it holds.
  QString archive = IsNew() ? QString() : FRecord->FieldByName(QStringLiteral("F_WORKERID"))->AsString();
  if (archive.isEmpty()) {
    const Variant found = all.Lookup(QStringLiteral("F_ID"), Variant(aWorkerNumber.trimmed()), QStringLiteral("F_ARCHIVESID"));
    if (found.isEmptyOrNull()) return QStringLiteral(u"工号不能为空！");
    archive = found.toString();
  }
  TClientDataSet queue(QStringLiteral("cdsWorkerQueue"));
  queue.SetData(TWorkerQueueRuleClient().GetWorkerQueueById(CurrentShopID, archive));
  // A worker still in the current shop's queue has to be removed there first.
  if (!queue.IsEmpty()) return QStringLiteral(u"请先在员工排钟界面删除该员工,然后再离职!");
  // Read afresh on each attempt, so edits left from a failed save are gone.
  FWorker->SetData(TWorkerRuleClient().GetByID(archive));
  if (FWorker->IsEmpty()) return QStringLiteral(u"工号不能为空！");
  if (IsNew()) {
    // The search runs over the full list loaded above, so the new number is also free in other
    // shops.
    FNewNumber = DimissionWorkerNumber(prefix, aWorkerNumber.trimmed(), [&all](const QString& n) {
      return all.Locate(QStringLiteral("F_ID"), Variant(n));
    });
    // A number longer than the worker number's 10 characters is refused
    // before anything is saved.
    if (FNewNumber.isEmpty())
      return QStringLiteral(u"离职后的工号[%1]超过%2位,请缩短前缀!").arg(prefix + aWorkerNumber.trimmed()).arg(WorkerNumberWidth);
    if (FRecord->State() != dsEdit && FRecord->State() != dsInsert) FRecord->Edit();
    // Drawn only after the checks have passed, so a refusal by them uses up no id.
    FRecord->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(TAutoIDRuleClient().GetNewAutoID(DimissionAutoIDTable, 1));
    FRecord->FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(archive);
  }
  // Posts the leaving record, so that its change count and delta include the latest edits.
  FRecord->CheckBrowseMode();
  FWorker->Edit();
  // Only a new record renames the worker; saving an existing one again would otherwise add another
  // prefix.
  if (IsNew()) FWorker->FieldByName(QStringLiteral("F_ID"))->SetAsString(FNewNumber);
  FWorker->FieldByName(QStringLiteral("F_STATE"))->SetAsString(QStringLiteral(u"离职"));
  FWorker->FieldByName(QStringLiteral("F_CARDID"))->Clear();
  FWorker->FieldByName(QStringLiteral("F_ATTID"))->Clear();
  FWorker->Post();
  // A record without changes is sent as an empty variant, and if both are empty the server is not
  // called.
  const Variant leave = FRecord->ChangeCount() > 0 ? FRecord->Delta() : Variant();
  const Variant worker = FWorker->ChangeCount() > 0 ? FWorker->Delta() : Variant();
  if (leave.isEmptyOrNull() && worker.isEmptyOrNull()) return QString();
  int errors = 0;
  QString message;
  TWorkerDimissionRuleClient().Save(leave, worker, errors, message);
  if (errors > 0 || errors == -1) return QStringLiteral(u"有错误产生，请检查！") + message;
  // Reached only after success: the saved changes leave the log and are not sent twice, while a
  // failed save keeps them for a retry.
  FRecord->MergeChangeLog();
  // Replaces the negative id that Load stored for a new record.
  FAutoID = FRecord->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger();
  return QString();
}
