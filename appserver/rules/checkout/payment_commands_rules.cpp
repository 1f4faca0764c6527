// The server's side of the cashier's checkout commands: whether a bill's
// consumption card must be settled through the card before the cashier may
// check the bill out.
#include "appserver/database.h"
#include "appserver/rules/open_bill.h"
#include "srv/members/expense_card_rule.h"

// True when the card is a consumption card (not a member's card row) that
// an open bill carries.
bool srv::TExpenseCardCheckoutRule::CheckIsExpenseCardByCardId(const QString& pvCardId) {
  const QString card = pvCardId.trimmed();
  if (card.isEmpty()) return false;
  const QString sql = QStringLiteral(
                          "SELECT COUNT(*) FROM T_ExpenseCard c JOIN T_RECEIVE r ON (r.F_ExpenseCardID = c.F_ID OR r.F_ExpenseCardID = c.F_CARDID) "
                          "WHERE (c.F_ID = ? OR c.F_CARDID = ?) AND COALESCE(c.F_TYPE, '') <> ? AND ") +
                      QString::fromUtf16(WEXO_OPEN_BILL);
  return Db().Scalar(sql, {card, card, QStringLiteral(u"会员")}).toInt() > 0;
}
