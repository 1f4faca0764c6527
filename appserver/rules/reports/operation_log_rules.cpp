// The operation logs' reads: logins, temporary grants (and their deletion
// by period), the reprints of documents with each print, and the moves of
// consumption lines between reception bills.
#include <QString>
#include <QStringList>

#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"
#include "srv/frontdesk/consume_rule.h"
#include "srv/members/login_log_rule.h"
#include "srv/members/report_print_rule.h"
#include "srv/staff/temp_accredit_rule.h"

using namespace report_rows;

namespace {

// The shops as the log windows show them ("01;02") or as a quoted list.
QStringList ShownShops(const QString& aText) {
  // Semicolons become commas first, so "01;02" and "01,02" are split alike.
  return UnquotedList(NotNullText(aText).replace(u';', u','));
}

// The print types' document columns.
const char* const PrintMaster =
    "SELECT p.F_ID, p.F_CONSUMEID, CASE WHEN p.F_PRINTTYPE = 'ReceiveID' THEN p.F_KEYID END AS F_ReceiveID, "
    "CASE WHEN p.F_PRINTTYPE = 'ConsumeWorkerID' THEN p.F_KEYID END AS F_ConsumeWorkerID, "
    "CASE WHEN p.F_PRINTTYPE = 'CheckOutID' THEN p.F_KEYID END AS F_CheckOutID, "
    "CASE WHEN p.F_PRINTTYPE = 'SupplentID' THEN p.F_KEYID END AS F_SupplentID, p.F_COUNT AS F_Count, "
    "p.F_SHOPID AS F_ShopID, p.F_DATE FROM T_PRINTLOG p";

// The documents of the shops whose number (or line) is aAnyID, printed in
// the period (the end excluded: the window sends the day after its last).
QString PrintWhere(TDatabase& db, const QString& aShopID, const QString& aAnyID, const QString& aStart,
                   const QString& aEnd, QVariantList& values) {
  // EXISTS rather than a join keeps a document to one row however often it was printed in the
  // period. The text relies on T_PRINTLOG having the alias p in the query it is added to.
  QString where = QStringLiteral(" WHERE EXISTS (SELECT 1 FROM T_PRINTLOGDETAIL x WHERE x.F_PRINTLOGID = p.F_ID AND "
                                 "x.F_DATETIME >= ? AND x.F_DATETIME < ?) AND ");
  // The values are appended and not assigned, so that a caller may already have put in those of
  // placeholders standing before this condition.
  values << LogTime(db, aStart, false) << LogTime(db, aEnd, true);
  where += InIds(QStringLiteral("p.F_SHOPID"), ShownShops(aShopID), values);
  const QString any = NotNullText(aAnyID).trimmed();
  // Without an id every document of the shops and the period is listed. With one, the same text is
  // compared with the document's key, whatever its print type, and with the consumption line,
  // hence two values.
  if (!any.isEmpty()) {
    where += QStringLiteral(" AND (p.F_KEYID = ? OR p.F_CONSUMEID = ?)");
    values << any << any;
  }
  return where;
}

}  // namespace

Variant srv::TLoginLogRule::GetAllByTime(const QString& aStartDateTime, const QString& aEndDateTime,
                                         const QString& aShopID) {
  // Both ends of the period are included here, unlike in the print reads above.
  QVariantList values{LogTime(Db(), aStartDateTime, false), LogTime(Db(), aEndDateTime, true)};
  QString sql = QStringLiteral("SELECT F_USERNAME, F_OPERATION, F_DATETIME, F_SHOPID, F_REMARK FROM T_LOGINLOG "
                               "WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ");
  sql += InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values);
  return Packets().Query(sql + QStringLiteral(" ORDER BY F_DATETIME, F_AUTOID"), LogParams(values));
}

Variant srv::TTempAccreditRule::GetDataByBetweenDate(const QString& aStartDate, const QString& aEndDate,
                                                     const QString& aShopID) {
  QVariantList values{LogTime(Db(), aStartDate, false), LogTime(Db(), aEndDate, true)};
  QString sql = QStringLiteral("SELECT F_ID, F_DATETIME, F_SHOPID, F_USERID, F_USERNAME, F_POPEDOMNAME, F_FORM, F_SUMMARY, "
                               "F_ACCREDITTYPE, F_WORKERID, F_REMARK FROM T_TEMPACCREDIT "
                               "WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ");
  // DelDataByDate sets the same conditions on period and shops; they should be changed together,
  // so that a deletion goes on covering the grants that this read lists.
  sql += InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values);
  return Packets().Query(sql + QStringLiteral(" ORDER BY F_DATETIME, F_ID"), LogParams(values));
}

// The grants of the period and the shops, in one transaction; true when done.
bool srv::TTempAccreditRule::DelDataByDate(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  QVariantList values{LogTime(Db(), aStartDate, false), LogTime(Db(), aEndDate, true)};
  // The period and shop list alone decide what goes. An empty shop list does not mean that nothing
  // is deleted: as in the reads, it stands for all shops.
  const QString sql = QStringLiteral("DELETE FROM T_TEMPACCREDIT WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ") +
                      InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values);
  TSaveSteps steps;
  // The statement is only stored here and runs inside SaveInTransaction. It captures sql and
  // values by reference, so both must live until that call returns.
  steps.statements = [&] { Db().Exec(sql, values); };
  // The result reports errors, not the number of deleted grants.
  return SaveInTransaction(steps).errorCount == 0;
}

Variant srv::TReportPrintRule::GetDataByAnyID(const QString& aShopID, const QString& aAnyID, const QString& aStartDate,
                                              const QString& aEndDate) {
  QVariantList values;
  const QString where = PrintWhere(Db(), aShopID, aAnyID, aStartDate, aEndDate, values);
  // PrintMaster has no placeholders, so the values of PrintWhere are the whole list. In each row
  // F_KEYID appears in the one column that fits its print type and the other three are NULL; a
  // type outside those four leaves all of them NULL.
  return Packets().Query(QString::fromLatin1(PrintMaster) + where + QStringLiteral(" ORDER BY p.F_DATE, p.F_ID"),
                         LogParams(values));
}

// The prints in the period of the documents the master lists.
Variant srv::TReportPrintRule::GetDetailDataByAnyID(const QString& aShopID, const QString& aAnyID,
                                                    const QString& aStartDate, const QString& aEndDate) {
  // The first two values belong to the outer condition on d, and PrintWhere adds its own behind
  // them: start, end, start, end, the shops, then the id twice if given.
  QVariantList values{LogTime(Db(), aStartDate, false), LogTime(Db(), aEndDate, true)};
  const QString where = PrintWhere(Db(), aShopID, aAnyID, aStartDate, aEndDate, values);
  // The period is tested twice on purpose. The inner select picks documents with at least one
  // print in the period, and would alone bring all their prints; the outer bounds keep just those
  // inside it. A document printed on the 3rd and the 20th, asked for around the 20th, shows one
  // print.
  return Packets().Query(QStringLiteral("SELECT d.F_ID, d.F_PRINTLOGID AS F_PrintLogID, d.F_DATETIME AS F_DateTime, "
                                        "d.F_USERID AS F_UserID, d.F_SHOPID AS F_ShopID FROM T_PRINTLOGDETAIL d "
                                        "WHERE d.F_DATETIME >= ? AND d.F_DATETIME < ? AND d.F_PRINTLOGID IN "
                                        "(SELECT p.F_ID FROM T_PRINTLOG p") +
                             where + QStringLiteral(") ORDER BY d.F_DATETIME, d.F_ID"),
                         LogParams(values));
}

// The moves of the days from the start to the end date, both included.
Variant srv::TConsumeRule::GetConsumeChangeLog(const QString& aShopID, const QString& aStartDate, const QString& aEndDate) {
  // An empty end date is replaced by a day far in the future, which leaves the period open at the
  // end.
  const TPeriod p = PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate).isEmpty() ? QStringLiteral("3000-01-01")
                                                                                      : NotNullText(aEndDate),
                             QString(), QString());
  // The bounds come from PeriodOf, which has already turned the dates into the period's first and
  // last moments, so both comparisons can include their end.
  QVariantList values{DbTime(Db(), p.start), DbTime(Db(), p.end)};
  QString sql = QStringLiteral("SELECT F_ID, F_SHOPID, F_DATETIME, F_CONSUMEID, F_OLDRECEIVEID, F_NEWRECEIVEID, F_TYPE, "
                               "F_USERNAME, F_REMARK FROM T_CONSUMECHANGELOG WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ");
  // The shops may be separated by semicolons or commas here.
  sql += InIds(QStringLiteral("F_SHOPID"), ShownShops(aShopID), values);
  return Packets().Query(sql + QStringLiteral(" ORDER BY F_DATETIME, F_ID"), LogParams(values));
}
