// The foreman reads: the lines a foreman (T_CONSUME.F_MINISTERID) handled
// in a period, as operations, as counts per foreman, and per foreman and
// technician, counted in the database.
#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/staff/minister_rule.h"

using namespace report_rows;

namespace {

// The foremen's lines of the period (by entry time) in the shops, of one
// foreman when given.
QString Lines(TDatabase& db, const QString& aStart, const QString& aEnd, const QString& aShopID, const QString& aMinister,
              QVariantList& values) {
  // The assignment replaces whatever the caller's list held, so the period comes first and
  // everything else is appended behind it, in the order of the placeholders below.
  values = BusinessPeriod(db, aStart, aEnd);
  // The text starts with a space before FROM, which the callers cut off with mid(1). The inner
  // join to T_RECEIVE supplies the shop, while the left joins keep a line whose foreman or
  // foreman's goods are not found, with empty names. Comparing with '' also drops lines whose
  // F_MINISTERID is NULL.
  QString where =
      QStringLiteral(" FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID LEFT JOIN T_WORKER m ON m.F_ARCHIVESID = "
                     "c.F_MINISTERID LEFT JOIN T_GOODS mg ON mg.F_ID = c.F_MINISTERGOODSID WHERE c.F_MINISTERID <> '' AND "
                     "c.F_ENTERDATETIME >= ? AND c.F_ENTERDATETIME <= ? AND ") +
      InIds(QStringLiteral("r.F_SHOPID"), UnquotedList(NotNullText(aShopID)), values);
  // The foreman is matched by archive id, the key that joins him to T_WORKER, and not by the shown
  // number m.F_ID. A blank id means all foremen.
  if (!NotNullText(aMinister).trimmed().isEmpty()) {
    where += QStringLiteral(" AND c.F_MINISTERID = ?");
    values << aMinister.trimmed();
  }
  return where;
}

// The same lines with their technicians.
QString WorkerLines(TDatabase& db, const QString& aStart, const QString& aEnd, const QString& aShopID,
                    const QString& aMinister, QVariantList& values) {
  // The joins are put in by replacing the start of the WHERE clause, so this text must stay
  // exactly as Lines writes it; otherwise nothing is replaced and the aliases cw, w, h, g, rm and
  // hb are unknown to the query. The later " AND c.F_MINISTERID = ?" does not match. The joins
  // bring no placeholders, so the values keep their order. T_CONSUMEWORKER is joined inner: a line
  // with two technicians gives two rows, a line with none gives no row.
  return Lines(db, aStart, aEnd, aShopID, aMinister, values)
      .replace(QStringLiteral(" WHERE c.F_MINISTERID"),
               QStringLiteral(" JOIN T_CONSUMEWORKER cw ON cw.F_CONSUMEID = c.F_ID LEFT JOIN T_WORKER w ON "
                              "w.F_ARCHIVESID = cw.F_WORKERID LEFT JOIN T_HEADSHIP h ON h.F_ID = w.F_HEADSHIPID LEFT JOIN "
                              "T_GOODS g ON g.F_ID = c.F_GOODSID LEFT JOIN T_ROOM rm ON rm.F_ID = r.F_ROOMID LEFT JOIN "
                              "T_HANDBRAND hb ON hb.F_ID = r.F_HANDBRANDID WHERE c.F_MINISTERID"));
}

// Each entry holds the result field's name, a type letter, a length (0 except for 'T') and the SQL
// expression. The expressions use aliases that only WorkerLines joins, so this list does not fit
// the text of Lines alone. F_STARTTIMES becomes 0 when the goods are not found.
const std::vector<TColumn> AnalysisColumns{
    {"F_RECEIVEID", 'T', 50, "c.F_RECEIVEID"},         {"F_USERID", 'T', 50, "c.F_USERID"},
    {"F_STARTDATETIME", 'D', 0, "c.F_STARTDATETIME"},  {"F_ENDDATETIME", 'D', 0, "c.F_ENDDATETIME"},
    {"F_ENTERDATETIME", 'D', 0, "c.F_ENTERDATETIME"},  {"F_ROOMAREA", 'T', 50, "c.F_ROOMAREA"},
    {"F_WORKERDEDUCT", 'T', 100, "c.F_WORKERDEDUCT"},  {"F_MINISTERSHOWID", 'T', 10, "m.F_ID"},
    {"F_MINISTERNAME", 'T', 30, "m.F_NAME"},           {"F_WORKERNAME", 'T', 30, "w.F_NAME"},
    {"F_WORKERSHOWID", 'T', 10, "w.F_ID"},             {"F_WORKERHEADSHIPNAME", 'T', 30, "h.F_NAME"},
    {"F_WORKERSEX", 'T', 4, "w.F_SEX"},                {"F_MINISTERSEX", 'T', 4, "m.F_SEX"},
    {"F_GOODSNAME", 'T', 100, "g.F_NAME"},             {"F_GOODSSHOWID", 'T', 30, "g.F_ShowID"},
    {"F_RECEIVEDATETIME", 'D', 0, "r.F_DATETIME"},     {"F_PRICE", 'M', 0, "c.F_PRICE"},
    {"F_AMOUNT", 'M', 0, "c.F_AMOUNT"},                {"F_OLDPRICE", 'M', 0, "c.F_OLDPRICE"},
    {"F_MINISTERGOODSSHOWID", 'T', 30, "mg.F_ShowID"}, {"F_MINISTERGOODSNAME", 'T', 100, "mg.F_NAME"},
    {"F_SHOPID", 'T', 10, "r.F_SHOPID"},               {"F_CLOCKINFO", 'T', 100, "c.F_CLOCKINFO"},
    {"F_ROOMSHOWID", 'T', 10, "rm.F_SHOWID"},          {"F_HANDBRANDSHOWID", 'T', 10, "hb.F_SHOWID"},
    {"F_WORKERHEADSHIPID", 'T', 10, "w.F_HEADSHIPID"}, {"F_STARTTIMES", 'M', 0, "COALESCE(g.F_STARTTIMES, 0)"}};

Variant Analysis(TDatabase& db, const QString& aStart, const QString& aEnd, const QString& aShopID, const QString& aMinister) {
  QVariantList values;
  // This call has to come before ReadRows, as it also fills the values that go with the text.
  const QString from = WorkerLines(db, aStart, aEnd, aShopID, aMinister, values);
  // There is one row per line and technician, each with the line's whole price and amount: a line
  // of 200 with two technicians shows 200 twice, so a plain sum over the rows gives 400.
  return ReadRows(db, AnalysisColumns, from.mid(1) + QStringLiteral(" ORDER BY m.F_ID, c.F_ENTERDATETIME, c.F_ID"), values);
}

// Per foreman and technician: named clocks, and with aAll added and chosen clocks too.
Variant NamedStatics(TDatabase& db, const QString& aStart, const QString& aEnd, const QString& aShopID,
                     const QString& aMinister, bool aAll) {
  QVariantList values;
  const QString from = WorkerLines(db, aStart, aEnd, aShopID, aMinister, values);
  // Rows are grouped by the two ids only, so the names, numbers and sex go through MAX to be
  // allowed beside the grouping.
  std::vector<TColumn> columns{{"F_MINISTERID", 'T', 10, "c.F_MINISTERID"}, {"F_MINISTERNAME", 'T', 30, "MAX(m.F_NAME)"},
                               {"F_MINISTERSHOWID", 'T', 10, "MAX(m.F_ID)"},  {"F_MINISTERSEX", 'T', 4, "MAX(m.F_SEX)"},
                               {"F_WORKERSHOWID", 'T', 10, "MAX(w.F_ID)"},    {"F_WORKERNAME", 'T', 30, "MAX(w.F_NAME)"}};
  // The two shapes differ in field names too: F_COUNT1 counts the same thing as F_COUNT. A NULL
  // flag falls to ELSE and adds 0, and a pair without any such clock still gets its row.
  if (aAll) {
    columns.push_back({"F_COUNT1", 'I', 0, "SUM(CASE WHEN cw.F_ISNAMED = 1 THEN 1 ELSE 0 END)"});
    columns.push_back({"F_COUNT2", 'I', 0, "SUM(CASE WHEN cw.F_ISADDCLOCK = 1 THEN 1 ELSE 0 END)"});
    columns.push_back({"F_COUNT3", 'I', 0, "SUM(CASE WHEN cw.F_SelClock = 1 THEN 1 ELSE 0 END)"});
  } else {
    columns.push_back({"F_COUNT", 'I', 0, "SUM(CASE WHEN cw.F_ISNAMED = 1 THEN 1 ELSE 0 END)"});
  }
  // The sort goes by column position: 3 is the foreman's shown number and 5 the technician's. The
  // counts are appended at the end so that both shapes keep these positions; a column put in
  // earlier would change the order.
  return ReadRows(db, columns,
                  from.mid(1) + QStringLiteral(" GROUP BY c.F_MINISTERID, cw.F_WORKERID ORDER BY 3, 5"), values);
}

}  // namespace

Variant srv::TMinisterRule::GetMinisterDetail(const QString& aStart, const QString& aEnd, const QString& aShopID,
                                              const QString& aWorkerID) {
  QVariantList values;
  // Lines is used without the technicians, so each consumption line comes once, even when no
  // technician is recorded for it. The parameter aWorkerID carries the foreman's archive id.
  const QString from = Lines(Db(), aStart, aEnd, aShopID, aWorkerID, values);
  return ReadRows(Db(),
                  {{"F_DATETIME", 'D', 0, "c.F_ENTERDATETIME"}, {"F_SHOPID", 'T', 10, "r.F_SHOPID"},
                   {"F_CLOCKINFO", 'T', 100, "c.F_CLOCKINFO"}, {"F_MINISTERGOODSNAME", 'T', 100, "mg.F_NAME"},
                   {"F_MINISTERID", 'T', 10, "c.F_MINISTERID"}, {"F_MINISTERNAME", 'T', 30, "m.F_NAME"},
                   {"F_SHOWMINISTERID", 'T', 10, "m.F_ID"}},
                  from.mid(1) + QStringLiteral(" ORDER BY c.F_ENTERDATETIME, c.F_ID"), values);
}

// Per foreman: his technicians' clocks by rotation, chosen and named.
Variant srv::TMinisterRule::GetMinisterStatistics(const QString& aStart, const QString& aEnd, const QString& aShopID,
                                                  const QString& aWorkerID) {
  QVariantList values;
  const QString from = WorkerLines(Db(), aStart, aEnd, aShopID, aWorkerID, values);
  // The counts are of technicians' rows, not of lines. Rotation means neither named nor chosen,
  // and COALESCE lets a NULL flag count as not set; without it such a row would be missing from
  // every count. Of five rows with two named, one other chosen and two unflagged, the result is 2,
  // 1 and 2. A row with both flags counts in both columns, and an added clock is not told apart.
  return ReadRows(Db(),
                  {{"F_SHOWMINISTERID", 'T', 10, "MAX(m.F_ID)"}, {"F_MINISTERNAME", 'T', 30, "MAX(m.F_NAME)"},
                   {"F_PLANCOUNT", 'I', 0,
                    "SUM(CASE WHEN COALESCE(cw.F_ISNAMED, 0) = 0 AND COALESCE(cw.F_SelClock, 0) = 0 THEN 1 ELSE 0 END)"},
                   {"F_SELECTCOUNT", 'I', 0, "SUM(CASE WHEN cw.F_SelClock = 1 THEN 1 ELSE 0 END)"},
                   {"F_NAMEDCOUNT", 'I', 0, "SUM(CASE WHEN cw.F_ISNAMED = 1 THEN 1 ELSE 0 END)"}},
                  from.mid(1) + QStringLiteral(" GROUP BY c.F_MINISTERID ORDER BY 1"), values);
}

Variant srv::TMinisterRule::GetMinisterAnalysis(const QString& aStart, const QString& aEnd, const QString& aShopID,
                                                const QString& aMinisterArchiveID) {
  return Analysis(Db(), aStart, aEnd, aShopID, aMinisterArchiveID);
}

Variant srv::TMinisterRule::GetMinisterAnalysisA(const QString& aStart, const QString& aEnd, const QString& aShopID,
                                                 const QString& aMinisterArchiveID) {
  // Gives the same rows and columns as GetMinisterAnalysis, so a change in Analysis reaches both.
  return Analysis(Db(), aStart, aEnd, aShopID, aMinisterArchiveID);
}

Variant srv::TMinisterRule::GetMinisterNamedStatics(const QString& aStart, const QString& aEnd, const QString& aShopID,
                                                    const QString& aMinisterArchiveID) {
  // With false the rows carry the single field F_COUNT.
  return NamedStatics(Db(), aStart, aEnd, aShopID, aMinisterArchiveID, false);
}

Variant srv::TMinisterRule::GetMinisterNamedStaticsA(const QString& aStart, const QString& aEnd, const QString& aShopID,
                                                     const QString& aMinisterArchiveID) {
  // With true the rows carry F_COUNT1 to F_COUNT3 in place of F_COUNT.
  return NamedStatics(Db(), aStart, aEnd, aShopID, aMinisterArchiveID, true);
}
