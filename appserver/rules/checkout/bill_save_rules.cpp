// The bill saves of the checkout engine and the checks around them: the
// consumption packet and the reception rows at checkout (each in one
// transaction, as the plain saves), the reload of a bill's receptions, the
// prior checkouts turned into checkouts, the cleaning list, the started
// technician jobs, room-device messages, the voucher and manual bill-number
// checks and the members who have their birthday.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/reception/reception_rules.h"
#include "appserver/rules/roomboard/room_board_rules.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/check_out_rule.h"
#include "srv/frontdesk/depurate_rule.h"
#include "srv/frontdesk/destine_rule.h"
#include "srv/frontdesk/smart_message_rule.h"
#include "srv/members/ticket_rule.h"

using namespace Reception;

namespace {

QString S(const QString& v) { return NotNullText(v); }

}  // namespace

const TDeltaTables SmartMessageRuleSaveDeltaTables({u"TSmartMessageRule.Save"}, {u"T_SMARTMESSAGE"});

void srv::TSmartMessageRule::Save(const Variant& aSmartMessageDelta, int& oErrorCount, QString& oErrorMsg) {
  SaveDelta(QStringLiteral("T_SMARTMESSAGE"), aSmartMessageDelta, oErrorCount, oErrorMsg);
}

// True when no checkout carries the manual bill number yet.
bool srv::TCheckOutRule::CheckHandWorkId(const QString& aHandWorkId) {
  const QString id = S(aHandWorkId).trimmed();
  if (id.isEmpty()) return true;
  return Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_HANDWORKID = ?"), {id}).toInt() == 0;
}

// True when a voucher or e-coupon of that number is recorded.
bool srv::TTicketRule::CheckIDByID(const QString& aId) {
  const QString id = S(aId).trimmed();
  if (id.isEmpty()) return false;
  return Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_TICKET WHERE F_ID = ? OR F_SNID = ?"), {id, id}).toInt() > 0;
}

// The voucher of that number (F_SNID); an empty number gives the columns
// without rows.
Variant srv::TTicketRule::GetByID(const QString& aFID) {
  const QString id = S(aFID).trimmed();
  return Packets().Query(QStringLiteral("SELECT * FROM T_TICKET WHERE F_SNID = ? AND ? <> '' ORDER BY F_ID"),
                         {Variant(id), Variant(id)}, {QStringLiteral("T_TICKET")});
}

// False when the voucher is already entered on an open bill.
bool srv::TTicketRule::CheckReceiveIDBySNID(const QString& aid) {
  const QString id = S(aid).trimmed();
  if (id.isEmpty()) return true;
  return Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_TICKET t JOIN T_RECEIVE r ON r.F_ID = t.F_RECEIVEID "
                                    "WHERE (t.F_ID = ? OR t.F_SNID = ?) AND ") +
                         QString::fromUtf16(OpenBill),
                     {id, id})
             .toInt() == 0;
}

