// Follow-up visits (TClientVisitRule), member photos (TMemberImageRule) and
// the card stock (TCardMangerRule).
#include <QDate>
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/plain_read.h"
#include "appserver/save_skeleton.h"
#include "platform/date_time.h"
#include "srv/members/card_manger_rule.h"
#include "srv/members/client_visit_rule.h"
#include "srv/members/member_image_rule.h"

namespace {

// Both joins are LEFT, so a visit whose client or worker has no row is still listed, with a null
// name. Callers append WHERE or ORDER BY straight after the closing space and reach the visit's
// columns through the alias v.
const QString VisitView = QStringLiteral(
    "SELECT v.*, c.F_NAME AS F_CLIENTNAME, w.F_NAME AS F_WORKERNAME FROM T_CLIENTVISIT v "
    "LEFT JOIN T_CLIENT c ON c.F_ID = v.F_CLIENTID LEFT JOIN T_WORKER w ON w.F_ARCHIVESID = v.F_WORKERID ");

// The start of the day of a "YYYY-MM-DD" text, and of the day after.
Variant DayStart(const QString& aDate, int aDaysAfter = 0) {
  // Only the first ten characters count, so "2024-03-05 18:30:00" is taken as 2024-03-05.
  const QDate day = QDate::fromString(NotNullText(aDate).left(10), QStringLiteral("yyyy-MM-dd"));
  // Text that is no date gives Null, and since a comparison with NULL is never true in SQL, a bad
  // bound finds no visits rather than all of them. The days are added on the QDate, so month ends
  // carry over: 2024-02-29 plus 1 is 2024-03-01.
  return day.isValid() ? Variant(TDateTime::fromQDate(day.addDays(aDaysAfter))) : Variant::Null();
}

}  // namespace

// The visits of a period ("YYYY-MM-DD" to "YYYY-MM-DD", both included).
Variant srv::TClientVisitRule::GetVByShopID(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  // For "2024-03-01" to "2024-03-31" the bounds are 1 March and 1 April at midnight, the latter
  // excluded, so a visit at 23:59 on the 31st is still found. F_AUTOID settles the order of visits
  // with the same date.
  return PlainRead(Packets(),
                   VisitView + QStringLiteral("WHERE v.F_DATE >= ? AND v.F_DATE < ? AND {shop:v.F_SHOPID} "
                                              "ORDER BY v.F_DATE DESC, v.F_AUTOID DESC"),
                   QStringLiteral("T_CLIENTVISIT"), NotNullText(aShopID),
                   {DayStart(aStartDate), DayStart(aEndDate, 1)});
}

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields ClientVisitOperatorFields(u"T_CLIENTVISIT", {u"F_USERNAME"});
const TDeltaTables ClientVisitRuleSaveDeltaTables({u"TClientVisitRule.Save"}, {u"T_CLIENTVISIT"});

void srv::TClientVisitRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_CLIENTVISIT"), aDelta, oErrorCount, oMessage);
}

bool srv::TClientVisitRule::DeleteByID(int aAutoID, QString& oMessage) {
  TSaveSteps steps;
  steps.statements = [&] {
    // The affected row count tells whether the visit existed: when two operators delete the same
    // one, the second gets this refusal instead of a silent success.
    if (Db().Exec(QStringLiteral("DELETE FROM T_CLIENTVISIT WHERE F_AUTOID = ?"), {aAutoID}).numRowsAffected() < 1)
      throw ESaveRefusal(1, QStringLiteral(u"回访记录[%1]不存在!").arg(aAutoID));
  };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

Variant srv::TClientVisitRule::GetByAutoID(int aID) {
  // Reads the table alone, so the row lacks the F_CLIENTNAME and F_WORKERNAME that VisitView adds.
  return Packets().Query(QStringLiteral("SELECT * FROM T_CLIENTVISIT WHERE F_AUTOID = ?"), {Variant(int32_t(aID))},
                         {QStringLiteral("T_CLIENTVISIT")});
}

Variant srv::TClientVisitRule::GetVByClientID(const QString& aClientID) {
  // No shop condition here: the client's visits in every shop are listed, newest first.
  return Packets().Query(VisitView + QStringLiteral("WHERE v.F_CLIENTID = ? ORDER BY v.F_DATE DESC, v.F_AUTOID DESC"),
                         {Variant(NotNullText(aClientID).trimmed())}, {QStringLiteral("T_CLIENTVISIT")});
}

// The visits whose next contact falls on the day.
Variant srv::TClientVisitRule::GetVByNextDateShopID(const QString& aDate, const QString& aShopID) {
  // The same text gives both bounds: "2024-03-05" runs from the 5th at midnight up to, but
  // without, the 6th. Visits with no next contact date drop out of the comparison.
  return PlainRead(Packets(),
                   VisitView + QStringLiteral("WHERE v.F_NEXTCONTECTDATE >= ? AND v.F_NEXTCONTECTDATE < ? AND {shop:v.F_SHOPID} "
                                              "ORDER BY v.F_NEXTCONTECTDATE, v.F_AUTOID"),
                   QStringLiteral("T_CLIENTVISIT"), NotNullText(aShopID),
                   {DayStart(aDate), DayStart(aDate, 1)});
}

Variant srv::TClientVisitRule::GetAll() {
  return Packets().Query(VisitView + QStringLiteral("ORDER BY v.F_DATE DESC, v.F_AUTOID DESC"), {},
                         {QStringLiteral("T_CLIENTVISIT")});
}

Variant srv::TMemberImageRule::GetByMemberID(const QString& aMemberID) {
  return Packets().Query(QStringLiteral("SELECT F_MEMBERID, F_IMAGE FROM T_MEMBERIMAGE WHERE F_MEMBERID = ?"),
                         {Variant(NotNullText(aMemberID).trimmed())}, {QStringLiteral("T_MEMBERIMAGE")});
}

const TDeltaTables MemberImageRuleSaveDeltaTables({u"TMemberImageRule.Save"}, {u"T_MEMBERIMAGE"});

void srv::TMemberImageRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_MEMBERIMAGE"), aDelta, oErrorCount, oMessage);
}

// The stock card swiped: found by its inner card id, or by its number.
Variant srv::TCardMangerRule::GetCardDataByID(const QString& aID) {
  const Variant id(NotNullText(aID).trimmed());
  // The first mark guards against a blank swipe, which would otherwise match stock cards with an
  // empty inner id. The CASE puts a match on the inner id first: if "1001" is card A's inner id
  // and card B's number, both rows return with A on top. The one value is bound once for each of
  // the four marks.
  return Packets().Query(
      QStringLiteral("SELECT * FROM T_CARDMANGER WHERE ? <> '' AND (F_INTERNALCARDID = ? OR F_ID = ?) "
                     "ORDER BY CASE WHEN F_INTERNALCARDID = ? THEN 0 ELSE 1 END, F_ID"),
      {id, id, id, id}, {QStringLiteral("T_CARDMANGER")});
}

Variant srv::TCardMangerRule::GetByShop(const QString& aShopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_CARDMANGER WHERE {shop:F_SHOPID} ORDER BY F_ID", u"T_CARDMANGER",
                   aShopID);
}

// True when a stock row already holds the text as its serial or its number.
bool srv::TCardMangerRule::CheckInternalCardID(const QString& aID) {
  const QString id = NotNullText(aID).trimmed();
  // A blank text is answered without a query, as it would otherwise count stock rows whose inner
  // id is empty.
  if (id.isEmpty()) return false;
  // Counts over the whole stock, whatever the shop. The card's own stored row counts too, so
  // asking about a card already in stock gives true.
  return Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CARDMANGER WHERE F_INTERNALCARDID = ? OR F_ID = ?"),
                     {id, id})
             .toInt() > 0;
}

const TDeltaTables CardMangerRuleSaveDeltaTables({u"TCardMangerRule.Save"}, {u"T_CARDMANGER"});

void srv::TCardMangerRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_CARDMANGER"), aDelta, oErrorCount, oMessage);
}
