/*
 * Posts a journal row's open edit, numbers the row if it is new and sends its changes to the
 * server, merging them only once they are accepted.
 */
#include "pay/orders/micro_pay_journal.h"

#include "foundation/app_info.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "proxies/frontdesk/micro_pay_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"

TJournalSave SaveMicroPayJournal(TClientDataSet* aJournal, QString& oState) {
  TClientDataSet* p = aJournal;
  if (p->State() == dsInsert || p->State() == dsEdit) p->Post();
  if (FieldText(p, "F_ID") == u"-1") {
    // The number stays in the row after a refused save, so a retry no longer finds -1 and keeps
    // the same number.
    p->Edit();
    p->FieldByName(QStringLiteral("F_ID"))
        ->SetAsString(TAutoIDRuleClient().GetNewStringIDByShop(129, CurrentShopID));
    p->Post();
  }
  if (p->ChangeCount() == 0) return TJournalSave::Unchanged;
  int errors = 0;
  QString message;
  TMicroPayRuleClient().Save(p->Delta(), errors, message);
  if (errors > 0) {
    oState = QStringLiteral(u"保存支付信息失败：") + message;
    return TJournalSave::Refused;
  }
  p->MergeChangeLog();
  return TJournalSave::Saved;
}
