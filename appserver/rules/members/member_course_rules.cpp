// The member follow-up reads: the consumption lines of members' checkouts
// of a period, and what members hold on their timed cards.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/members/client_rule.h"

using namespace report_rows;

// The lines of the period's member checkouts, of one card when aID is given.
// The view's join leaves out checkouts without a card; saying so here lets
// either database read the members' checkouts alone, by their own index.
namespace {

QString CourseFrom(TDatabase& aDb, const QString& aStartDate, const QString& aEndDate, const QString& aID,
                   QVariantList& oValues) {
  oValues = {LogTime(aDb, aStartDate, false), LogTime(aDb, aEndDate, true)};
  QString from = QStringLiteral(
      "FROM V_ClientCourse WHERE F_CHECKOUTDATETIME >= ? AND F_CHECKOUTDATETIME <= ? AND F_CLIENTID IS NOT NULL");
  if (!NotNullText(aID).trimmed().isEmpty()) {
    from += QStringLiteral(" AND F_CLIENTID = ?");
    oValues << aID.trimmed();
  }
  return from;
}

}  // namespace

Variant srv::TClientRule::GetVCourseByCheckDate(const QString& aStartDate, const QString& aEndDate, const QString& aID) {
  QVariantList values;
  const QString from = CourseFrom(Db(), aStartDate, aEndDate, aID, values);
  return ReadRows(Db(),
                  {{"F_RECEIVEID", 'T', 50, "F_RECEIVEID"}, {"F_RECEIVEDATETIME", 'D', 0, "F_RECEIVEDATETIME"},
                   {"F_CHECKOUTID", 'T', 50, "F_CHECKOUTID"}, {"F_CHECKOUTDATETIME", 'D', 0, "F_CHECKOUTDATETIME"},
                   {"F_CLIENTID", 'T', 20, "F_CLIENTID"}, {"F_CLIENTNAME", 'T', 50, "F_CLIENTNAME"},
                   {"F_CARDTYPEID", 'T', 10, "F_CARDTYPEID"}, {"F_CARDTYPENAME", 'T', 50, "F_CARDTYPENAME"},
                   {"F_CLIENTMOVETEL", 'T', 50, "F_CLIENTMOVETEL"}, {"F_CLIENTTELEPHONE", 'T', 30, "F_CLIENTTELEPHONE"},
                   {"F_GOODSID", 'T', 30, "F_GOODSID"}, {"F_NAME", 'T', 100, "F_NAME"},
                   {"F_GOODSTYPENAME", 'T', 50, "F_GOODSTYPENAME"}, {"F_PRICE", 'M', 0, "F_PRICE"},
                   {"F_AMOUNT", 'M', 0, "F_AMOUNT"}, {"F_SUM", 'M', 0, "F_SUM"},
                   {"F_ISPRESENT", 'I', 0, "COALESCE(F_ISPRESENT, 0)"}, {"F_STATE", 'T', 10, "F_STATE"},
                   {"F_EFFECT", 'T', 50, "F_EFFECT"}, {"F_REMARK", 'T', 250, "F_REMARK"}, {"F_SHOPID", 'T', 10, "F_SHOPID"}},
                  from + QStringLiteral(" ORDER BY F_CHECKOUTDATETIME, F_CHECKOUTID, F_ID"), values);
}

// The course window's footer over the lines GetVCourseByCheckDate answers,
// read beside the first day's lines of a longer period: one row of F_COUNT
// and the sum of F_SUM.
Variant srv::TClientRule::GetVCourseByCheckDateSums(const QString& aStartDate, const QString& aEndDate,
                                                    const QString& aID) {
  QVariantList values;
  const QString from = CourseFrom(Db(), aStartDate, aEndDate, aID, values);
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT COUNT(*), ") + MoneySum(QStringLiteral("F_SUM")) + u' ' + from, values);
  return FooterSums(q, {"F_SUM"});
}

// The timed-card holdings of the shops' members; without IsAll only the
// items with at least one use left.
Variant srv::TClientRule::GetVMenberByTimeDataByShopID(const QString& aShopID, bool IsAll) {
  QVariantList values;
  QString from = QStringLiteral("FROM V_MenberByTime WHERE ") +
                 InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values);
  if (!IsAll) from += QStringLiteral(" AND F_AMOUNT >= 1");
  return ReadRows(Db(),
                  {{"F_MEMBERID", 'T', 20, "F_MEMBERID"}, {"F_GOODSID", 'T', 30, "F_GOODSID"},
                   {"F_GOODSNAME", 'T', 100, "F_GOODSNAME"}, {"F_STATE", 'T', 10, "F_STATE"}, {"F_PRICE", 'M', 0, "F_PRICE"},
                   {"F_AMOUNT", 'M', 0, "F_AMOUNT"}, {"F_COSTTYPE", 'T', 10, "F_COSTTYPE"},
                   {"F_CANREBATE", 'I', 0, "F_CANREBATE"}, {"F_GOODSTYPENAME", 'T', 50, "F_GOODSTYPENAME"},
                   {"F_COST", 'M', 0, "F_COST"}, {"F_CLIENTAUTOID", 'I', 0, "F_CLIENTAUTOID"},
                   {"F_CLIENTID", 'T', 20, "F_CLIENTID"}, {"F_CLIENTNAME", 'T', 50, "F_CLIENTNAME"},
                   {"F_SHOPID", 'T', 10, "F_SHOPID"}, {"F_TELEPHONE", 'T', 30, "F_TELEPHONE"},
                   {"F_MOVETEL", 'T', 50, "F_MOVETEL"}, {"F_CARDTYPENAME", 'T', 50, "F_CARDTYPENAME"}},
                  from + QStringLiteral(" ORDER BY F_SHOPID, F_CLIENTID, F_GOODSID"), values);
}

Variant srv::TClientRule::GetVMemberAmount() {
  return ReadRows(Db(),
                  {{"F_MEMBERID", 'T', 20, "F_MEMBERID"}, {"F_NAME", 'T', 50, "F_NAME"}, {"F_GOODSID", 'T', 30, "F_GOODSID"},
                   {"F_GOODSNAME", 'T', 100, "F_GOODSNAME"}, {"F_AMOUNT", 'M', 0, "F_AMOUNT"},
                   {"F_WORKERID", 'T', 10, "F_WORKERID"}, {"F_WORKERNAME", 'T', 30, "F_WORKERNAME"}},
                  QStringLiteral("FROM V_MemberAmount ORDER BY F_MEMBERID, F_GOODSID"), {});
}
