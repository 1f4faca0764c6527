// The checkout types editor: every type, and the save of its changes with
// the names kept unique and never blank.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/check_out_type_rule.h"

namespace {
const TDeltaTables CheckOutTypeSaveDeltaTables({u"TCheckOutTypeRule.Save"}, {u"T_CHECKOUTTYPE"});
}  // namespace

Variant srv::TCheckOutTypeRule::GetAll() {
  return PlainRead(Packets(), u"SELECT F_ID, F_NAME, F_OrderID, F_IsStop, F_IsCheckout AS F_IsCheckOut, F_IsSupplent, "
                              u"F_IsNeedAuthorize FROM T_CHECKOUTTYPE ORDER BY F_OrderID, F_ID",
                   u"T_CHECKOUTTYPE");
}

void srv::TCheckOutTypeRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  TDataPacket types;
  TSaveSteps steps;
  // Parsing fills a packet that the statements step then reads; both steps capture it by
  // reference, so it has to live until SaveInTransaction returns.
  steps.before = [&] {
    if (!aDelta.isEmptyOrNull()) types = TDataPacket::Parse(aDelta.toBytes());
  };
  steps.statements = [&] {
    // Without a delta the table checks are skipped too, so names already stored cannot fail an
    // empty save.
    if (aDelta.isEmptyOrNull()) return;
    Packets().ApplyDelta(QStringLiteral("T_CHECKOUTTYPE"), types);
    // The checks read the whole table after the delta is applied, so two types may swap names in
    // one save; a throw here has to undo rows already written.
    if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CHECKOUTTYPE WHERE TRIM(COALESCE(F_NAME, '')) = ''")).toInt() > 0)
      throw EApplyError(QStringLiteral(u"名称不能为空!!!!!"));
    // Blank names were refused above, so an empty result here can only mean that no name repeats.
    const QString twice = Db().Scalar(QStringLiteral("SELECT F_NAME FROM T_CHECKOUTTYPE GROUP BY F_NAME "
                                                     "HAVING COUNT(*) > 1 ORDER BY F_NAME LIMIT 1"))
                              .toString();
    if (!twice.isEmpty()) throw EApplyError(QStringLiteral(u"重复的结账方式[") + twice + QStringLiteral("]"));
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}
