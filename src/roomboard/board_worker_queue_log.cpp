/*
 * Collects log rows in an in-memory dataset and sends them to the server in one call. The
 * constructor builds the empty dataset, AppendWorkerQueueLogData adds rows that count as pending
 * changes, and Save hands that delta to the proxy. After a successful send the dataset is built
 * anew, so a sent row does not go out twice.
 */
#include "roomboard/board_worker_queue_log.h"

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "serverlink/proxy_base.h"

TBoardWorkerQueueLog::TBoardWorkerQueueLog() : FLog(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorkerQueueLog"))) {
  LoadWorkerQueueLogData();
}

TBoardWorkerQueueLog::~TBoardWorkerQueueLog() = default;

void TBoardWorkerQueueLog::LoadWorkerQueueLogData() {
  TClientDataSet& l = *FLog;
  // The old column list must go before the columns are added again. Rebuilding also drops rows not
  // yet sent.
  l.Close();
  l.FieldDefs().Clear();
  l.FieldDefs().Add(QStringLiteral("F_DATETIME"), ftDateTime, 0, true);
  l.FieldDefs().Add(QStringLiteral("F_OPERATION"), ftString, 50, true);
  l.FieldDefs().Add(QStringLiteral("F_USERNAME"), ftString, 50, true);
  l.FieldDefs().Add(QStringLiteral("F_SHOPID"), ftString, 10);
  l.FieldDefs().Add(QStringLiteral("F_REMARK"), ftString, 2000);
  l.FieldDefs().Add(QStringLiteral("F_WORKERID"), ftString, 10);
  l.FieldDefs().Add(QStringLiteral("F_CAUSATION"), ftString, 200);
  l.CreateDataSet();
}

void TBoardWorkerQueueLog::AppendWorkerQueueLogData(const QString& aWorkerId, const QString& aCausation,
                                                    const QString& aRemark, const QString& aOpertion,
                                                    const QString& aShopID) {
  TClientDataSet& l = *FLog;
  // Empty text goes in as null in every column set through here, not only in the number.
  auto set = [&l](const char* name, const QString& v) {
    TField* f = l.FieldByName(QString::fromLatin1(name));
    if (v.isEmpty())
      f->SetAsVariant(Variant::Null());
    else
      f->SetAsString(v);
  };
  l.Append();
  l.FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(RoutineNow());
  set("F_OPERATION", aOpertion.left(50));
  set("F_USERNAME", LoginUserName);
  set("F_SHOPID", aShopID);
  set("F_REMARK", aRemark);
  set("F_WORKERID", aWorkerId);
  set("F_CAUSATION", aCausation);
  l.Post();
}

bool TBoardWorkerQueueLog::Save() {
  if (FLog->ChangeCount() == 0) return true;
  int errors = 0;
  QString message;
  TWorkerQueueRuleClient().SaveLogData(FLog->Delta(), errors, message);
  if (errors != 0) {
    AppMessageBox(QStringLiteral("保存排班日志时有错误产生，") + message, AppCaption, MB::ICONERROR);
    // Leaving before the rebuild keeps the rows in the delta, so the next Save sends them again
    // with any newer ones.
    return false;
  }
  LoadWorkerQueueLogData();
  return true;
}
