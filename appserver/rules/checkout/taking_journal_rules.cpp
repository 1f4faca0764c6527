// The takings journal: the checked-out bills of a period with one row per
// bill and payment.
#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/frontdesk/check_out_rule.h"

using namespace report_rows;

// One row per bill and payment (a bill without payment rows once), the rows
// of a bill adjacent; aUserID limits the bills to one operator's. As the
// takings report counts them: aSkipNum N > 0 leaves every N-th bill of a
// shop out (by checkout time and id), aIsFilteredBankBusinessData the bills
// paid by bank card.
Variant srv::TCheckOutRule::GetCheckOutByDateForShow(const QString& aStartDate, const QString& aEndDate,
                                                     const QString& aShopID, const QString& aUserID,
                                                     const QString& aSkipNum, bool aIsFilteredBankBusinessData) {
  // Each entry gives a result column's name, its kind, a width and the SQL that fills it. Columns
  // read from c repeat on each payment row of a bill, while F_PRACTICESUM and F_PAYMONEY both hold
  // that row's own payment. A bill whose F_GATHERING is 100, paid as 60 and 40, gives two rows
  // with 100 in F_GATHERING, so adding that column up over the rows counts the bill twice.
  static const std::vector<TColumn> columns = {
      {"F_ID", 'T', 30, "c.F_ID"},
      {"F_ROOMID", 'T', 50, "c.F_ROOMID"},
      {"F_HANDBRANDID", 'T', 50, "c.F_HANDBRANDID"},
      {"F_CLIENTCANCOSTMONEY", 'M', 0, "c.F_CLIENTCANCOSTMONEY"},
      {"F_GATHERINGSUM", 'M', 0, "c.F_GATHERINGSUM"},
      {"F_SUPPLEMENTMONEY", 'M', 0, "c.F_SupplementMoney"},
      {"F_RECEIVEID", 'T', 500, "c.F_RECEIVEID"},
      {"F_DATETIME", 'D', 0, "c.F_CHECKOUTDATETIME"},
      {"F_CONSUME", 'M', 0, "c.F_CONSUME"},
      {"F_EARNEST", 'M', 0, "c.F_EARNEST"},
      {"F_REBATE", 'M', 0, "c.F_REBATE"},
      {"F_CLIENTREBATE", 'M', 0, "c.F_CLIENTREBATE"},
      {"F_REBATEMONEY", 'M', 0, "c.F_REBATEMONEY"},
      {"F_ODDMENT", 'M', 0, "c.F_ODDMENT"},
      {"F_TICKET", 'M', 0, "c.F_TICKET"},
      {"F_GATHERING", 'M', 0, "c.F_GATHERING"},
      {"F_CLIENTID", 'T', 50, "c.F_CLIENTID"},
      {"F_TYPE", 'T', 200, "c.F_TYPE"},
      {"F_INTEGRAL", 'M', 0, "c.F_INTEGRAL"},
      {"F_INTRODUCERID", 'T', 20, "c.F_INTRODUCERID"},
      {"F_INTRODUCERINTEGRAL", 'M', 0, "c.F_INTRODUCERINTEGRAL"},
      {"F_EFFECT", 'T', 50, "c.F_EFFECT"},
      {"F_REMARK", 'T', 250, "c.F_REMARK"},
      {"F_OTHERINFO", 'T', 50, "NULL"},
      {"F_SHOPID", 'T', 10, "c.F_SHOPID"},
      {"F_USERID", 'T', 20, "c.F_USERID"},
      {"F_SUPPLEMENTAUTOID", 'T', 30,
       "(SELECT MIN(s.F_ID) FROM T_SUPPLEMENT s WHERE s.F_CLIENTID = c.F_CLIENTID AND s.F_SUPPLEMENTTYPE = '补充' "
       "AND s.F_DATETIME = c.F_CHECKOUTDATETIME)"},
      {"F_HANDWORKID", 'T', 50, "c.F_HANDWORKID"},
      {"F_CLIENTSHOPID", 'T', 10, "cl.F_SHOPID"},
      {"F_PRACTICESUM", 'M', 0, "p.F_GATHERING"},
      {"F_ISSTROKECARD", 'I', 0, "c.F_ISSTROKECARD"},
      {"F_ISPACKAGE", 'I', 0, "c.F_ISPACKAGE"},
      {"F_RECEIVEDATETIME", 'D', 0, "(SELECT MIN(r.F_DATETIME) FROM T_RECEIVE r WHERE r.F_CHECKOUTID = c.F_ID)"},
      {"F_SHOPNAME", 'T', 50, "sh.F_NAME"},
      {"F_PAYTYPE", 'T', 50, "p.F_TYPE"},
      {"F_PAYMONEY", 'M', 0, "p.F_GATHERING"},
  };
  TDatabase& db = Db();
  const TPeriod period = PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), QString(), QString());
  // The bills of the period, shops and operator on table alias a.
  const auto bills = [&](const QString& a, QVariantList& values) {
    // Values are appended in the order of the question marks in the returned text: start, end,
    // shops, operator. The text of each call must therefore be joined to the statement in the
    // order of the calls.
    values << DbTime(db, period.start) << DbTime(db, period.end);
    QString where = a + QStringLiteral(".F_CHECKOUTDATETIME >= ? AND ") + a + QStringLiteral(".F_CHECKOUTDATETIME <= ? AND ") +
                    InIds(a + QStringLiteral(".F_SHOPID"), UnquotedList(NotNullText(aShopID)), values);
    // An empty operator id adds neither condition nor value, so the bills of every operator stay
    // in.
    if (!NotNullText(aUserID).isEmpty()) {
      where += QStringLiteral(" AND ") + a + QStringLiteral(".F_USERID = ?");
      values << aUserID;
    }
    return where;
  };
  QVariantList values;
  // The outer conditions are built first because their marks come first in the statement.
  QString where = bills(QStringLiteral("c"), values);
  // Text that is no number reads as 0 and skips nothing. The inner query numbers the same
  // selection under alias s, from 1 in each shop: a skip of 3 over seven bills of one shop drops
  // the 3rd and the 6th, a skip of 1 drops them all. Bills paid by bank card still take a number,
  // as the filter below is not part of the numbering.
  if (const int skip = NotNullText(aSkipNum).trimmed().toInt(); skip > 0) {
    where += QStringLiteral(" AND c.F_ID NOT IN (SELECT k.F_ID FROM (SELECT s.F_ID, ROW_NUMBER() OVER (PARTITION BY "
                            "s.F_SHOPID ORDER BY s.F_CHECKOUTDATETIME, s.F_ID) AS F_N FROM T_CHECKOUT s WHERE ") +
             bills(QStringLiteral("s"), values) + QStringLiteral(") k WHERE k.F_N % ? = 0)");
    // Bound after the inner selection's values, since its mark closes the subquery.
    values << skip;
  }
  // One bank card payment takes out the whole bill, its rows of other payment types included.
  if (aIsFilteredBankBusinessData) {
    where += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM T_CHECKOUTPAYMENT b WHERE b.F_CHECKOUTID = c.F_ID AND b.F_TYPE = ?)");
    values << QStringLiteral("银行卡");
  }
  // The left join keeps a bill without payments, its payment columns null. Ordering by bill id
  // before payment id keeps a bill's rows together when two bills share a checkout time.
  return ReadRows(db, columns,
                  QStringLiteral("FROM T_CHECKOUT c LEFT JOIN T_CHECKOUTPAYMENT p ON p.F_CHECKOUTID = c.F_ID "
                                 "LEFT JOIN T_CLIENT cl ON cl.F_ID = c.F_CLIENTID "
                                 "LEFT JOIN T_SHOP sh ON sh.F_ID = c.F_SHOPID WHERE ") +
                      where + QStringLiteral(" ORDER BY c.F_CHECKOUTDATETIME, c.F_ID, p.F_ID"),
                  values);
}
