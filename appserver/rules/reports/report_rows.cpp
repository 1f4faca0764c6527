/*
 * Builds the SQL pieces shared by the reports and turns their results into packets. The helpers
 * that write conditions append values to the caller's list in the order of their question marks,
 * so text and values have to be put together in the same order. ReadStatement and ReadJoinedRows
 * send a statement through WithRows, which picks a cell reader for the engine, and that reader
 * writes each cell into a packet writer. ReadJoinedRows reads its lookups whole beforehand, keeps
 * their cells as packet text and pastes them into the rows. TPacketBuilder serves results put
 * together from Variants, a row at a time.
 */
#include "appserver/rules/reports/report_rows.h"

#include <sqlite3.h>
#include <QDate>
#include <QSqlResult>
#include <QThread>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/server_rule.h"
#include "appserver/sql_dialect.h"
#include "platform/packet_codec.h"

namespace report_rows {

namespace {

// A text that cannot be read as a date, the empty one included, leaves that side of the period
// open. A text longer than ten characters is taken to carry its own time and is returned as it is,
// so aTime counts for a bare date alone.
TDateTime Bound(const QString& aText, const QString& aTime, bool aEnd, bool aCrossing) {
  TDateTime t;
  if (!TDateTime::TryStrToDateTime(aText, &t)) return aEnd ? TDateTime(2958465.0) : TDateTime(0.0);
  const bool dateOnly = aText.trimmed().size() <= 10;
  if (!dateOnly) return t;
  TDateTime time;
  // With the time 08:00 a bare 2024-05-01 becomes 08:00 of that day. An end without a usable time
  // becomes 23:59:59, one second (1/86400 of a day) before the next midnight.
  if (!aTime.isEmpty() && TDateTime::TryStrToTime(aTime, &time)) t = TDateTime(std::floor(t.value()) + time.value());
  else if (aEnd)
    t = TDateTime(std::floor(t.value()) + 1.0 - 1.0 / 86400.0);
  // A business day from 08:00 to 02:00 ends on the next calendar day, so the end date 2024-05-01
  // becomes 02:00 on 2024-05-02.
  if (aEnd && aCrossing && !aTime.isEmpty()) t = t.IncDay(1);
  return t;
}

bool Crossing(const QString& aStartTime, const QString& aEndTime) {
  TDateTime s, e;
  if (!TDateTime::TryStrToTime(aStartTime, &s) || !TDateTime::TryStrToTime(aEndTime, &e)) return false;
  // Equal times count as crossing: 08:00 to 08:00 runs to the next morning. If either time is
  // missing or unreadable, the day does not cross.
  return !(s < e);
}

}  // namespace

// The crossing is worked out from both times before either bound, since the end's shift by a day
// depends on the start time as well.
TPeriod PeriodOf(const QString& aStart, const QString& aEnd, const QString& aStartTime, const QString& aEndTime) {
  const bool crossing = Crossing(aStartTime, aEndTime);
  return {Bound(aStart, aStartTime, false, crossing), Bound(aEnd, aEndTime, true, crossing)};
}

// Cuts a period into one to four parts and returns their bounds, one more than there are parts.
// Neighbouring parts share a bound, so queries over them must leave it out on one side, or a
// moment exactly there counts twice.
std::vector<TDateTime> PeriodParts(const TPeriod& aPeriod) {
  const double span = aPeriod.end.value() - aPeriod.start.value();
  // One part for each full seven days, limited by the number of threads and by four: 20 days on
  // eight threads give 20 / 7 = 2.86, cut to 2, and 60 days give 4. A period shorter than a week
  // stays whole.
  const int parts = int(std::clamp<double>(std::min<double>(span / 7, QThread::idealThreadCount()), 1, 4));
  std::vector<TDateTime> bounds{aPeriod.start};
  // Inner bounds are rounded to whole seconds, because a fraction of the span would otherwise fall
  // at an arbitrary point inside a second.
  for (int i = 1; i < parts; ++i)
    bounds.emplace_back(std::round((aPeriod.start.value() + span * i / parts) * 86400) / 86400);
  bounds.push_back(aPeriod.end);
  return bounds;
}

TBusinessDay::TBusinessDay(const QString& aStartTime, const QString& aEndTime)
    : FCrossing(Crossing(aStartTime, aEndTime)) {
  TDateTime e;
  if (TDateTime::TryStrToTime(aEndTime, &e)) FEnd = e.value();
}

QString TBusinessDay::Of(TDateTime aMoment) const {
  const double day = std::floor(aMoment.value());
  // The end itself still belongs to the day before. With an end of 02:00, the moments 01:30 and
  // 02:00 on 2024-05-02 count for 2024-05-01, and 02:01 counts for 2024-05-02.
  if (FCrossing && aMoment.value() - day <= FEnd) return TDateTime(day - 1).toDateString();
  return TDateTime(day).toDateString();
}

// Gives two select expressions, the calendar date and a flag that is 1 up to the business day's
// end, so the database can group before the day is known. The overload of Of taking a date and a
// flag then turns each pair into the business day. A value is appended only for a crossing day,
// and it has to precede the values of marks further on in the statement.
QString TBusinessDay::GroupColumns(TDatabase& db, const QString& aColumn, QVariantList& aValues) const {
  const bool sqlite = db.Dialect().DialectKind() == TSqlDialect::Kind::SQLite;
  // SQLite keeps moments as "yyyy-mm-dd hh:nn:ss.zzz".
  const QString date = sqlite ? QStringLiteral("SUBSTR(%1, 1, 10)").arg(aColumn)
                              : QStringLiteral("TO_CHAR(%1, 'YYYY-MM-DD')").arg(aColumn);
  if (!FCrossing) return date + QStringLiteral(", 0");
  const QString time = sqlite ? QStringLiteral("SUBSTR(%1, 12)").arg(aColumn)
                              : QStringLiteral("TO_CHAR(%1, 'HH24:MI:SS.MS')").arg(aColumn);
  // The comparison is one of texts, so the end is written in the same fixed-width form as the
  // column's time, where text order equals time order.
  aValues << TDateTime(FEnd).FormatDateTime(QStringLiteral("hh:nn:ss.zzz"));
  return date + QStringLiteral(", CASE WHEN ") + time + QStringLiteral(" <= ? THEN 1 ELSE 0 END");
}

QString TBusinessDay::Of(const QString& aDate, bool aBeforeEnd) const {
  if (!FCrossing || !aBeforeEnd) return aDate;
  const QDate d = QDate::fromString(aDate, QStringLiteral("yyyy-MM-dd"));
  // A flagged 2024-05-01 becomes 2024-04-30. A text that is no valid date comes back unchanged, so
  // its group is kept rather than lost.
  return d.isValid() ? d.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) : aDate;
}

// Has the same format as the value GroupColumns binds; DayShares compares it as text with the end
// time the database holds.
QString TBusinessDay::EndText() const { return TDateTime(FEnd).FormatDateTime(QStringLiteral("hh:nn:ss.zzz")); }

// Each entry pairs a table of day sums with the view of single lines behind it. The column list is
// put into the selects on both, so both must have each name, and its order fixes the columns of
// the union in DayShares.
const TDaySums WorkerDaySums{"T_CONSUMEWORKERSUM", "V_CONSUMEWORKERSHARE",
                             "F_SHOPID, F_USERID, F_CARDPAY, F_WORKERID, F_SERVICE, F_SMALL, F_TYPE1ID, F_ISNAMED, "
                             "F_ISADDCLOCK, F_AMOUNT, F_MONEY, F_DEDUCT"};
const TDaySums GoodsDaySums{"T_CONSUMESUM", "V_CONSUMESHARE",
                            "F_SHOPID, F_BILLSHOPID, F_USERID, F_GOODSID, F_PRICE, F_AMOUNT, F_SUM, F_GATHERINGSUM, F_PROFIT"};
const TDaySums EntryDaySums{"T_CONSUMEENTRYSUM", "V_CONSUMEENTRYSHARE",
                            "F_BILLSHOPID, F_GOODSID, F_PRICE, F_AMOUNT, F_SUM, F_GATHERINGSUM, F_PROFIT"};

// Returns a derived table named s: stored day sums for the whole days of the period and single
// lines for what is left at its two edges. Every branch has the date, the before-end flag, the
// listed columns and F_ROWS. The values are appended in text order, so the caller has to place
// this piece where the list stands at the moment of the call. Without aDay the rows carry plain
// calendar dates.
QString DayShares(TDatabase& db, const TDaySums& aSums, const TPeriod& aPeriod, const TBusinessDay* aDay,
                  QVariantList& aValues) {
  const QString keys = QString::fromLatin1(aSums.columns), table = QString::fromLatin1(aSums.table),
                view = QString::fromLatin1(aSums.view);
  const QDateTime start = aPeriod.start.toQDateTime(), end = aPeriod.end.toQDateTime();
  // The whole calendar days of the period.
  const QDate first = start.time() == QTime(0, 0) ? start.date() : start.date().addDays(1);
  // The period includes its end, so the end's day is whole only if one millisecond more reaches
  // midnight. An end of 2024-05-03 23:59:59.999 gives last = 05-03; an end of 23:59:59 gives
  // 05-02, and the lines of 05-03 are read singly.
  const QDate last = end.addMSecs(1).date().addDays(-1);
  // A period inside a single day, or one touching two days without filling either, has first after
  // last and is read from its lines alone.
  bool sums = start.isValid() && end.isValid() && first <= last;
  // The sums of a crossing day are split by F_BEFORE at the end time the database holds. If aDay
  // ends at another time that split does not fit, and the whole period is read from the lines.
  if (sums && aDay && aDay->IsCrossing())
    sums = db.Scalar(QStringLiteral("SELECT F_TIME FROM V_BUSINESSENDTIME"), {}).toString() == aDay->EndText();
  // The lines of a part of the period: from aFrom to aTo, aTo itself
  // left out with aOpen.
  const auto lines = [&](const QVariant& aFrom, const QVariant& aTo, bool aOpen) {
    QString sql = QStringLiteral("SELECT ") +
                  (aDay ? aDay->GroupColumns(db, QStringLiteral("F_MOMENT"), aValues) : QStringLiteral("F_DATE, 0")) +
                  QStringLiteral(", ") + keys +
                  QStringLiteral(", 1 AS F_ROWS FROM ") + view + QStringLiteral(" WHERE F_MOMENT >= ? AND F_MOMENT ") +
                  (aOpen ? QStringLiteral("< ?") : QStringLiteral("<= ?"));
    // Appended only after the select list is built, because GroupColumns may have added the
    // business day's end, whose mark stands before these two.
    aValues << aFrom << aTo;
    return sql;
  };
  // The day sums first: their select list names the columns.
  QString sql = QStringLiteral("SELECT F_DATE, ") +
                (aDay && aDay->IsCrossing() ? QStringLiteral("F_BEFORE") : QStringLiteral("0 AS F_BEFORE")) +
                QStringLiteral(", ") + keys + QStringLiteral(", F_ROWS FROM ") + table +
                QStringLiteral(" WHERE F_DATE >= ? AND F_DATE <= ?");
  if (!sums) {
    // No date text is both at least "1" and at most "0", so this branch yields no rows. It stays
    // in the union because it names the columns.
    aValues << QStringLiteral("1") << QStringLiteral("0");  // none
    sql += QStringLiteral(" UNION ALL ") + lines(DbTime(db, aPeriod.start), DbTime(db, aPeriod.end), false);
    return u'(' + sql + QStringLiteral(") s");
  }
  aValues << first.toString(QStringLiteral("yyyy-MM-dd")) << last.toString(QStringLiteral("yyyy-MM-dd"));
  const auto midnight = [&](QDate d) { return DbTime(db, TDateTime::EncodeDate(d.year(), d.month(), d.day())); };
  // One at a time: each binds its values in turn.
  sql += QStringLiteral(" UNION ALL ") + lines(DbTime(db, aPeriod.start), midnight(first), true);
  // The first edge stops short of the midnight of first, the sums cover first to last, and this
  // edge begins at the midnight after last, so no moment is counted twice. When the period starts
  // at midnight, the first edge is empty.
  sql += QStringLiteral(" UNION ALL ") + lines(midnight(last.addDays(1)), DbTime(db, aPeriod.end), false);
  return u'(' + sql + QStringLiteral(") s");
}

// Both forms use the aliases co, r, c and sw, so a caller's condition works with either. The LIMIT
// inside the subquery ends the count at 20000, which therefore stands for that many or more.
QString SatisfactionLines(TDatabase& db) {
  // A year's lines walked for none marked cost more than every marked line
  // of the shop's history looked up while they are few.
  const bool few = db.Scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM T_CONSUME WHERE F_SATISFYCOMSUMEWORKERID "
                                            "IS NOT NULL LIMIT 20000) m"),
                             {})
                       .toInt() < 20000;
  if (!few)
    return QStringLiteral(" FROM T_CHECKOUT co JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID "
                          "JOIN T_CONSUMEWORKER sw ON sw.F_ID = c.F_SATISFYCOMSUMEWORKERID ");
  // SQLite joins a CROSS JOIN in the order written.
  const QString join = db.Dialect().DialectKind() == TSqlDialect::Kind::SQLite ? QStringLiteral(" CROSS JOIN ")
                                                                              : QStringLiteral(" JOIN ");
  return QStringLiteral(" FROM T_CONSUME c") + join + QStringLiteral("T_RECEIVE r ON r.F_ID = c.F_RECEIVEID") + join +
         QStringLiteral("T_CHECKOUT co ON co.F_ID = r.F_CHECKOUTID JOIN T_CONSUMEWORKER sw ON sw.F_ID = c.F_SATISFYCOMSUMEWORKERID ");
}

// Builds an expression for a member's balance after a record, taking the first value that is not
// NULL: the stored one, the log entry with the record's key, the last entry up to the time, the
// old balance of the first entry after it, and finally aNow. Entries of the same time are ordered
// by F_ID. The arguments are SQL expressions put into the text, not bound values.
QString BalanceAfter(const QString& aKey, const QString& aStored, const QString& aMember, const QString& aTime,
                     const QString& aNow) {
  return QStringLiteral("COALESCE(%2, (SELECT l.F_CURMONEY FROM T_MONEYLOG l WHERE l.F_MEMBERID = %3 AND l.F_KEYID = %1 "
                        "ORDER BY l.F_DATETIME DESC, l.F_ID DESC LIMIT 1), (SELECT l.F_CURMONEY FROM T_MONEYLOG l "
                        "WHERE l.F_MEMBERID = %3 AND l.F_DATETIME <= %4 ORDER BY l.F_DATETIME DESC, l.F_ID DESC LIMIT 1), "
                        "(SELECT l.F_OLDMONEY FROM T_MONEYLOG l WHERE l.F_MEMBERID = %3 AND l.F_DATETIME > %4 "
                        "ORDER BY l.F_DATETIME, l.F_ID LIMIT 1), %5)")
      .arg(aKey, aStored, aMember, aTime, aNow);
}

// Each row is rounded to whole ten-thousandths before it is added, so 1.25 is summed as 12500 and
// fractions cannot drift over many rows. The result has to be read with MoneySumAt, not with
// MoneyAt.
QString MoneySum(const QString& aExpression) {
  return QStringLiteral("SUM(ROUND(%1 * 10000))").arg(aExpression);
}

// Sums (price - cost) * amount over the rows of alias c, each product rounded to ten-thousandths
// with halves going to the even neighbour. The sum comes out in ten-thousandths, as MoneySumAt
// reads it.
QString GrossProfitSum(TDatabase& db) {
  // PostgreSQL in exact numbers (a product past BIGINT must not fail the
  // read); SQLite with the amount's whole units and its rest multiplied
  // apart (a product past 64 bits would turn REAL).
  const bool pg = db.Dialect().DialectKind() == TSqlDialect::Kind::PostgreSQL;
  const QString type = pg ? QStringLiteral("NUMERIC") : QStringLiteral("BIGINT");
  // NULL counts as zero, so a line without a cost contributes its full price times the amount.
  const auto raw = [&](const char* aColumn) {
    return QStringLiteral("CAST(ROUND(COALESCE(c.%1, 0) * 10000) AS %2)").arg(QLatin1String(aColumn), type);
  };
  const QString margin = QStringLiteral("(%1 - %2)").arg(raw("F_PRICE"), raw("F_COST")),
                amount = raw("F_AMOUNT");
  // x has the product's sign, q is the product in ten-thousandths cut
  // toward zero and r what is cut off.
  QString x, q, r;
  if (pg) {
    x = QStringLiteral("(%1 * %2)").arg(margin, amount);
    q = QStringLiteral("TRUNC(%1 / 10000)").arg(x);
    r = QStringLiteral("%1 - %2 * 10000").arg(x, q);
  } else {
    // With a margin of 12500 (1.25) and an amount of 25000 (2.5), x is 12500 * 5000 = 62500000, q
    // is 12500 * 2 + 6250 = 31250 and r is 0, which makes 3.1250.
    x = QStringLiteral("(%1 * (%2 % 10000))").arg(margin, amount);
    q = QStringLiteral("(%1 * (%2 / 10000) + %3 / 10000)").arg(margin, amount, x);
    r = x + QStringLiteral(" % 10000");
  }
  // Moves q one step away from zero when more than half was cut off, or exactly half with q odd. A
  // product of 15000 has q = 1 and r = 5000 and becomes 2; a product of 5000 has q = 0 and stays
  // 0.
  return QStringLiteral(
             "SUM(%2 + CASE WHEN ABS(%3) > 5000 OR (ABS(%3) = 5000 AND %2 % 2 <> 0) "
             "THEN CASE WHEN %1 < 0 THEN -1 ELSE 1 END ELSE 0 END)")
      .arg(x, q, r);
}

// Reads a sum already counted in ten-thousandths, such as those of MoneySum and GrossProfitSum. A
// sum over no rows is NULL in SQL and becomes zero here.
Currency MoneySumAt(const QSqlQuery& q, int i) {
  const QVariant v = q.value(i);
  if (v.isNull()) return Currency();
  // Whole ten-thousandths as they are: a double holds them only to 2^53.
  bool whole = false;
  const qlonglong n = v.toLongLong(&whole);
  if (whole) return Currency::fromRaw(n);
  return Currency::fromRaw(std::llround(v.toDouble()));
}

// The query must give the row count first and then the sums in the order of aSums, each in
// ten-thousandths. Only its first row is used; a query without a row gives a packet with fields
// alone.
Variant FooterSums(QSqlQuery& q, std::initializer_list<const char*> aSums) {
  TPacketBuilder b;
  b.Integer(QStringLiteral("F_COUNT"));
  for (const char* f : aSums) b.Money(QString::fromLatin1(f));
  if (q.next()) {
    std::vector<Variant> row{Variant(q.value(0).toInt())};
    for (int i = 1; i <= int(aSums.size()); ++i) row.emplace_back(MoneySumAt(q, i));
    b.Row(row);
  }
  return b.Packet();
}

TPacketBuilder::TPacketBuilder() = default;
TPacketBuilder::~TPacketBuilder() = default;

TPacketBuilder& TPacketBuilder::Field(const QString& aName, TFieldType aType, int aSize) {
  TPacketField f;
  f.Name = aName;
  f.DataType = aType;
  f.Size = aSize;
  FFields.push_back(f);
  return *this;
}

// The writer is made from the fields on first use, by Row or by Packet, and the fields are checked
// just before that. All fields therefore have to be added before the first row.
packet_codec::Writer& TPacketBuilder::Out() {
  if (!FWriter) {
    CheckPacketFields(FFields);
    FWriter = std::make_unique<packet_codec::Writer>(FFields);
  }
  return *FWriter;
}

// Values belong to fields by position. A value that is missing at the end or unassigned is written
// as an empty cell, and values beyond the last field are ignored.
void TPacketBuilder::Row(const std::vector<Variant>& aValues) {
  packet_codec::Writer& w = Out();
  w.BeginRow(TPacketRowState::Unmodified);
  w.BeginValues(false);
  for (size_t i = 0; i < FFields.size(); ++i) {
    if (i < aValues.size() && !aValues[i].isUnassigned())
      w.Value(packet_codec::CellFromVariant(FFields[i].DataType, aValues[i]));
    else
      w.Value(packet_codec::Cell());
  }
  w.EndValues();
  w.EndRow();
}

// Going through Out creates the writer even if no row was added, so an empty result still carries
// its fields. It finishes the writer and therefore comes last.
Variant TPacketBuilder::Packet() { return Variant(Out().Finish()); }

QString TextAt(const QSqlQuery& q, int i) { return TextOf(q.value(i)); }

// The conditions are appended with AND, so aWhere must not be empty, and an OR in it needs its own
// parentheses. The values are taken as a copy; the worker's id goes to its end, where its mark
// stands in the text. The initializer passed to aRow follows the order of the select list.
void ReadTechnicians(TDatabase& db, const QString& aWhere, QVariantList aValues, const QString& aWorker,
                     bool aNotDeparted, const std::function<void(const TTechnician&)>& aRow) {
  QString sql = QStringLiteral(
      "SELECT w.F_ARCHIVESID, w.F_ID, w.F_NAME, w.F_SEX, h.F_NAME, w.F_SHOPID, t.F_NAME, w.F_SALARY FROM T_WORKER w "
      "LEFT JOIN T_HEADSHIP h ON h.F_ID = w.F_HEADSHIPID LEFT JOIN T_TEAM t ON t.F_ID = w.F_TEAMID WHERE ") + aWhere;
  if (!aWorker.isEmpty()) {
    sql += QStringLiteral(" AND w.F_ID = ?");
    aValues << aWorker;
  }
  // COALESCE keeps workers without a state: NULL compared with <> gives NULL, and WHERE would drop
  // the row.
  if (aNotDeparted) sql += QStringLiteral(" AND COALESCE(w.F_STATE, '') <> '离职'");
  QSqlQuery q = db.Exec(sql, aValues);
  while (q.next())
    aRow({TextAt(q, 0), TextAt(q, 1), TextAt(q, 2), TextAt(q, 3), TextAt(q, 4), TextAt(q, 5), TextAt(q, 6),
          MoneyAt(db, q, 7)});
}
// For a column that holds an amount itself, where MoneySumAt reads sums counted in
// ten-thousandths. NULL becomes zero.
Currency MoneyAt(TDatabase& db, const QSqlQuery& q, int i) {
  const QVariant v = q.value(i);
  if (v.isNull()) return Currency();
  return db.FromDb(v, TColumnKind::Money).toCurrency(true);
}
Variant DateAt(TDatabase& db, const QSqlQuery& q, int i) {
  const QVariant v = q.value(i);
  // An empty text is treated like NULL, so it never reaches the conversion.
  if (v.isNull() || v.toString().isEmpty()) return Variant::Null();
  return db.FromDb(v, TColumnKind::DateTime);
}

// "yyyy-mm-dd hh:nn:ss[.zzz]" (or the date alone), as SQLite keeps moments,
// without the general parser; false for any other text.
namespace {
template <typename Char>
bool MomentOf(const Char* p, qsizetype n, double* out) {
  // The three lengths are the date alone, the date with seconds and the date with milliseconds.
  // Checking them first also keeps the fixed positions read below inside the text, which need not
  // end in a zero.
  if (n != 10 && n != 19 && n != 23) return false;
  auto digits = [&](int at, int count, int* v) {
    *v = 0;
    for (int i = at; i < at + count; ++i) {
      // Only plain digits pass, so a sign or a blank inside a number refuses the whole text.
      if (p[i] < '0' || p[i] > '9') return false;
      *v = *v * 10 + (p[i] - '0');
    }
    return true;
  };
  int y, mo, d, h = 0, mi = 0, sec = 0, ms = 0;
  if (p[4] != '-' || p[7] != '-' || !digits(0, 4, &y) || !digits(5, 2, &mo) || !digits(8, 2, &d)) return false;
  if (n > 10 && (p[10] != ' ' || p[13] != ':' || p[16] != ':' || !digits(11, 2, &h) || !digits(14, 2, &mi) ||
                 !digits(17, 2, &sec)))
    return false;
  if (n == 23 && (p[19] != '.' || !digits(20, 3, &ms))) return false;
  TDateTime t;
  // Catches texts of the right shape that name no real moment, such as 2024-02-30. The output is
  // set only on success.
  if (!TDateTime::TryEncodeDateTime(y, mo, d, h, mi, sec, ms, &t)) return false;
  *out = t.value();
  return true;
}
}  // namespace

bool SqliteMoment(const QString& s, double* out) {
  return MomentOf(reinterpret_cast<const char16_t*>(s.utf16()), s.size(), out);
}

bool SqliteMoment(const char* s, int n, double* out) { return MomentOf(s, n, out); }

namespace {
// A moment's text that SqliteMoment reads, written as the packet writes
// that moment: the date alone at midnight, no ".000"; false for another.
bool WriteMoment(const char* s, int n, packet_codec::Writer& w) {
  double value;
  // The value itself is not used; parsing only proves that the text is a real moment before its
  // characters are copied into the packet.
  if (!MomentOf(s, n, &value)) return false;
  if (n == 10) {
    char t[19];
    std::memcpy(t, s, 10);
    std::memcpy(t + 10, " 00:00:00", 9);
    w.DateTimeText(t, 19);
  } else {
    // "2024-05-01 08:30:00.000" is cut to its first 19 characters, while one ending in ".120" is
    // written with all 23.
    w.DateTimeText(s, n == 23 && std::memcmp(s + 20, "000", 3) == 0 ? 19 : size_t(n));
  }
  return true;
}
}  // namespace

QString SelectList(const std::vector<TColumn>& aColumns) {
  QString out;
  for (const TColumn& c : aColumns) {
    if (!out.isEmpty()) out += QStringLiteral(", ");
    out += QString::fromUtf8(c.expression);
  }
  return out;
}

// Every column needs an expression here, because cell i of the result is written as column i.
Variant ReadRows(TDatabase& db, const std::vector<TColumn>& aColumns, const QString& aFromWhere, const QVariantList& aValues) {
  return ReadStatement(db, aColumns, QStringLiteral("SELECT ") + SelectList(aColumns) + u' ' + aFromWhere, aValues);
}

namespace {

// A value bound as Qt's SQLite driver binds it.
void BindSqlite(sqlite3_stmt* st, int i, const QVariant& v) {
  if (v.isNull()) {
    sqlite3_bind_null(st, i);
    return;
  }
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Bool: sqlite3_bind_int64(st, i, v.toLongLong()); return;
    case QMetaType::Double: sqlite3_bind_double(st, i, v.toDouble()); return;
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      // SQLITE_TRANSIENT makes SQLite copy the bytes at once; the local array is gone before the
      // statement is stepped.
      sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
      return;
    }
    default: {
      const QString t = v.toString();
      // The length is given in bytes, two for each UTF-16 unit. Kinds without a case of their own
      // arrive here as their text.
      sqlite3_bind_text16(st, i, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
    }
  }
}

}  // namespace

TSqliteRows::TSqliteRows(TDatabase& db, const QString& aSql, const QVariantList& aValues) : FQuery(db.Prepare(aSql)) {
  FSt = TDatabase::SqliteStatement(FQuery, aSql);
  // SQLite numbers its parameters from 1, the list its values from 0.
  for (int i = 0; i < aValues.size(); ++i) BindSqlite(FSt, i + 1, aValues[i]);
}

// The reset ends a read that was left before its last row. Bindings outlive a reset, so they are
// cleared separately and do not stay with the statement.
TSqliteRows::~TSqliteRows() {
  sqlite3_reset(FSt);
  sqlite3_clear_bindings(FSt);
}

bool TSqliteRows::Next() {
  const int rc = sqlite3_step(FSt);
  if (rc == SQLITE_ROW) return true;
  // Anything but a row or the regular end is thrown; otherwise a read that failed midway would
  // look like a complete, shorter result.
  if (rc != SQLITE_DONE) throw EStorageError(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(FSt))));
  return false;
}

namespace {

// A statement's rows read cell by cell into a packet: each engine's rows
// give a column as the packet writes it, the UTF-8 text of a key column and
// the number of a column.

// SQLite: the statement stepped directly, its UTF-8 texts and moments read
// as SQLite keeps them, without a QVariant per cell.
class TSqliteCells {
 public:
  TSqliteCells(TDatabase& db, const QString& aSql, const QVariantList& aValues)
      : FDb(db), FRows(db, aSql, aValues), FSt(FRows.Statement()) {}
  bool Next() { return FRows.Next(); }
  // A cell's value read without the connection's lock a call: the
  // connection is this thread's alone.
  bool Key(int i, std::string_view* aOut) {
    sqlite3_value* v = sqlite3_column_value(FSt, i);
    if (sqlite3_value_type(v) == SQLITE_NULL) return false;
    // The text is asked for before its length: for a key that is not stored as text, this call
    // makes the conversion, and the length then belongs to the converted text. The view holds only
    // while the current row does.
    const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
    *aOut = std::string_view(s, size_t(sqlite3_value_bytes(v)));
    return true;
  }
  // NULL gives 0, which in ReadJoinedRows selects the cell the column names itself.
  int Integer(int i) { return int(sqlite3_column_int64(FSt, i)); }
  void Write(int i, char aKind, packet_codec::Writer& w) {
    sqlite3_value* v = sqlite3_column_value(FSt, i);
    const int type = sqlite3_value_type(v);
    packet_codec::Cell& cell = FCell;
    // The cell is reused for all columns, so it starts as Null each time, and the branches that
    // break early leave it so.
    cell.kind = packet_codec::Cell::Null;
    switch (aKind) {
      case 'T':
        if (type == SQLITE_TEXT) {
          const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
          const int bytes = sqlite3_value_bytes(v);
          if (packet_codec::PlainUtf8(s, size_t(bytes))) {
            w.Utf8Value(s, size_t(bytes));
            return;
          }
        }
        // Reached by NULL, by values not stored as text and by texts that PlainUtf8 turns down.
        // NULL is written as a text cell of length zero rather than a Null cell, as in the other
        // two readers. FText is a member because the cell only points at its characters.
        FText = type == SQLITE_NULL ? QString() : TDatabase::SqliteColumn(FSt, i).toString();
        cell.kind = packet_codec::Cell::Text;
        cell.text = reinterpret_cast<const char16_t*>(FText.utf16());
        cell.textLen = FText.size();
        break;
      case 'D': {
        if (type == SQLITE_NULL) break;
        if (type == SQLITE_TEXT) {
          const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
          const int bytes = sqlite3_value_bytes(v);
          if (bytes == 0) break;
          if (WriteMoment(s, bytes, w)) return;
        }
        cell = packet_codec::CellFromVariant(
            ftDateTime, FDb.FromDb(TDatabase::SqliteColumn(FSt, i), TColumnKind::DateTime));
        break;
      }
      case 'I':
        if (type == SQLITE_NULL) break;
        cell.kind = packet_codec::Cell::Int;
        cell.i =
            type == SQLITE_INTEGER ? int(sqlite3_value_int64(v)) : TDatabase::SqliteColumn(FSt, i).toInt();
        break;
      default:
        if (type == SQLITE_NULL) break;
        cell.kind = packet_codec::Cell::Money;
        // The storage class is that of the value, not of the column, so one money column may give
        // floats in some rows and integers in others. An integer is taken as an amount, not as
        // ten-thousandths.
        if (type == SQLITE_FLOAT)
          cell.i = Currency::fromDouble(sqlite3_value_double(v)).raw();
        else if (type == SQLITE_INTEGER)
          cell.i = Currency::fromInt64(sqlite3_value_int64(v)).raw();
        else
          cell.i = FDb.FromDb(TDatabase::SqliteColumn(FSt, i), TColumnKind::Money).toCurrency(true).raw();
        break;
    }
    w.Value(cell);
  }

 private:
  TDatabase& FDb;
  // Declared before FSt, which is initialized from it; members are initialized in the order of
  // their declaration.
  TSqliteRows FRows;
  sqlite3_stmt* FSt;
  packet_codec::Cell FCell;
  QString FText;
};

// PostgreSQL's types whose texts TPostgresCells reads as Qt's driver
// reads them (numeric in high precision, as the connection sets it).
enum : unsigned {
  // These are the type OIDs of PostgreSQL's built-in types, which a result reports for each
  // column.
  PgInt8 = 20,
  PgInt2 = 21,
  PgInt4 = 23,
  PgText = 25,
  PgName = 19,
  PgFloat8 = 701,
  PgBpchar = 1042,
  PgVarchar = 1043,
  PgDate = 1082,
  PgTimestamp = 1114,
  PgNumeric = 1700
};

bool PgInteger(unsigned t) { return t == PgInt2 || t == PgInt4 || t == PgInt8; }

// Whether a column of this kind is read from this type's text.
bool PgReads(char aKind, unsigned t) {
  // A type not listed for its kind, such as a float in a text column, sends the whole statement to
  // TQtCells. An unknown letter counts as money, as in the readers' Write.
  switch (aKind) {
    case 'T':
      return t == PgText || t == PgVarchar || t == PgBpchar || t == PgName || PgInteger(t) || t == PgNumeric;
    case 'D':
      return t == PgTimestamp || t == PgDate;
    case 'I':
      return PgInteger(t) || t == PgNumeric;
    default:
      return PgInteger(t) || t == PgNumeric || t == PgFloat8;
  }
}

// A short ASCII text as a QString over a block of its own, not allocated.
class TAsciiText {
 public:
  TAsciiText(const char* s, int n) {
    if (n > int(std::size(FBuffer))) {
      FText = QString::fromLatin1(s, n);
      return;
    }
    for (int i = 0; i < n; ++i) FBuffer[i] = char16_t(uchar(s[i]));
    // The string only points into FBuffer, so Text holds no longer than this object, and copying
    // the object would leave the copy pointing at the first one's buffer.
    FText = QString::fromRawData(reinterpret_cast<const QChar*>(FBuffer), n);
  }
  const QString& Text() const { return FText; }

 private:
  char16_t FBuffer[64];
  QString FText;
};

// The values bound as the writes bind them (a moment on the shop's clock);
// false when one is of a kind Qt's driver alone binds.
bool PostgresParams(const QVariantList& aValues, std::vector<TDatabase::TPostgresParam>* aOut) {
  aOut->resize(size_t(aValues.size()));
  for (qsizetype i = 0; i < aValues.size(); ++i) {
    const QVariant& v = aValues[i];
    TDatabase::TPostgresParam* out = &(*aOut)[size_t(i)];
    // The entry stays as resize made it, which stands for NULL.
    if (v.isNull()) continue;
    // A null text and an invalid moment are SQL's NULL, as Qt binds them.
    switch (v.typeId()) {
      case QMetaType::QString:
        if (!v.toString().isNull()) TDatabase::BindPostgres(Variant(v.toString()), TColumnKind::Text, out);
        break;
      case QMetaType::QDateTime:
        if (v.toDateTime().isValid())
          TDatabase::BindPostgres(Variant(TDateTime::fromQDateTime(v.toDateTime())), TColumnKind::DateTime,
                                  out);
        break;
      case QMetaType::Int:
      case QMetaType::LongLong:
        TDatabase::BindPostgres(Variant(int64_t(v.toLongLong())), TColumnKind::Integer, out);
        break;
      default:
        // The list is only partly filled by now and must not be used; WithRows then goes on to the
        // Qt reader.
        return false;
    }
  }
  return true;
}

// PostgreSQL: the rows of a statement's whole result, or of its copy as
// the server makes them (TPostgresStream), a cell at a time.
class TResultRows {
 public:
  TResultRows(TDatabase& db, const QString& aSql, const std::vector<TDatabase::TPostgresParam>& aParams)
      : FRows(db, aSql, aParams), FCount(FRows.Rows()) {}
  int Columns() const { return FRows.Columns(); }
  unsigned Type(int i) const { return FRows.Type(i); }
  bool Next() { return ++FRow < FCount; }
  bool IsNull(int i) const { return FRows.IsNull(FRow, i); }
  const char* Text(int i) const { return FRows.Text(FRow, i); }
  int Length(int i) const { return FRows.Length(FRow, i); }

 private:
  const TDatabase::TPostgresRows FRows;
  const int FCount;
  // Starts before the first row, so the first Next arrives at row 0, and an empty result ends at
  // once.
  int FRow = -1;
};
class TStreamRows : public TDatabase::TPostgresStream {
 public:
  using TPostgresStream::TPostgresStream;
  // Gives the stream the same set of calls as TResultRows, which lets TPostgresCells work over
  // either. An empty text has a pointer and a length of zero, while NULL has no pointer.
  bool IsNull(int i) const { return !Text(i); }
};

// PostgreSQL: the statement run through libpq, its rows read from their
// texts as Qt's driver reads them, without a QVariant per cell.
template <typename Rows>
class TPostgresCells {
 public:
  TPostgresCells(TDatabase& db, const QString& aSql, const std::vector<TDatabase::TPostgresParam>& aParams)
      : FDb(db), FRows(db, aSql, aParams) {}
  // Whether the columns are of the kinds' count and each of a type read
  // here (Qt reads the rows otherwise).
  bool Reads(const std::string& aKinds) {
    const int n = int(aKinds.size());
    if (FRows.Columns() != n) return false;
    // Write looks up a column's type here, so Reads must have succeeded before the first Write.
    FTypes.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
      FTypes[size_t(i)] = FRows.Type(i);
      if (!PgReads(aKinds[size_t(i)], FTypes[size_t(i)])) return false;
    }
    return true;
  }
  bool Next() { return FRows.Next(); }
  bool Key(int i, std::string_view* aOut) {
    if (FRows.IsNull(i)) return false;
    *aOut = std::string_view(FRows.Text(i), size_t(FRows.Length(i)));
    return true;
  }
  int Integer(int i) {
    const char* s = FRows.Text(i);
    long long v = 0;
    // Parsing stops at the first character that does not belong to a whole number, so "2.00" gives
    // 2; a text without digits leaves 0.
    std::from_chars(s, s + FRows.Length(i), v);
    return int(v);
  }
  void Write(int i, char aKind, packet_codec::Writer& w) {
    packet_codec::Cell& cell = FCell;
    cell.kind = packet_codec::Cell::Null;
    const bool null = FRows.IsNull(i);
    const char* s = FRows.Text(i);
    const int bytes = FRows.Length(i);
    const unsigned type = FTypes[size_t(i)];
    switch (aKind) {
      case 'T':
        if (!null && packet_codec::PlainUtf8(s, size_t(bytes))) {
          w.Utf8Value(s, size_t(bytes));
          return;
        }
        FText = null ? QString() : QString::fromUtf8(s, bytes);
        cell.kind = packet_codec::Cell::Text;
        cell.text = reinterpret_cast<const char16_t*>(FText.utf16());
        cell.textLen = FText.size();
        break;
      case 'D':
        if (null) break;
        // PostgreSQL drops the trailing zeros of a fraction, so "2024-05-01 08:30:00.5" has 21
        // characters, is refused by WriteMoment and takes the longer way below. The Z added there
        // makes Qt read the text as UTC, so no change of local clocks can shift it.
        if (WriteMoment(s, bytes, w)) return;
        // Qt's value of it: the date, or the moment of the ISO text.
        cell = packet_codec::CellFromVariant(
            ftDateTime, Variant(type == PgDate ? TDateTime::fromQDate(QDate::fromString(
                                                     QString::fromLatin1(s, bytes), Qt::ISODate))
                                               : TDateTime::fromQDateTime(QDateTime::fromString(
                                                     QString::fromLatin1(s, bytes) + u'Z', Qt::ISODate))));
        break;
      case 'I':
        if (null) break;
        cell.kind = packet_codec::Cell::Int;
        if (type == PgNumeric) {
          cell.i = TAsciiText(s, bytes).Text().toInt();
        } else {
          long long v = 0;
          std::from_chars(s, s + bytes, v);
          cell.i = int(v);
        }
        break;
      default: {
        if (null) break;
        cell.kind = packet_codec::Cell::Money;
        if (type == PgFloat8) {
          double d = 0;
          std::from_chars(s, s + bytes, d);
          cell.i = Currency::fromDouble(d).raw();
        } else if (type != PgNumeric) {
          long long v = 0;
          std::from_chars(s, s + bytes, v);
          cell.i = Currency::fromInt64(v).raw();
        } else if (!packet_codec::ParseMoney(s, bytes, &cell.i)) {
          // Reached when ParseMoney turns the text down. Currency's own parser is tried next, and
          // the general conversion of the database comes last.
          const TAsciiText t(s, bytes);
          Currency c;
          cell.i = Currency::tryParse(t.Text(), &c)
                       ? c.raw()
                       : FDb.FromDb(QVariant(t.Text()), TColumnKind::Money).toCurrency(true).raw();
        }
        break;
      }
    }
    w.Value(cell);
  }

 private:
  TDatabase& FDb;
  Rows FRows;
  std::vector<unsigned> FTypes;
  packet_codec::Cell FCell;
  QString FText;
};

// Any engine: through Qt's driver, a QVariant a cell.
class TQtCells {
 public:
  TQtCells(TDatabase& db, const QString& aSql, const QVariantList& aValues)
      : FDb(db), FQuery(db.Exec(aSql, aValues)) {}
  bool Next() { return FQuery.next(); }
  bool Key(int i, std::string_view* aOut) {
    const QVariant v = FQuery.value(i);
    if (v.isNull()) return false;
    // The view points into this member, so the next call of Key replaces what an earlier view
    // showed. A caller has to finish with one key, or copy it, before asking for another.
    FKey = v.toString().toUtf8();
    *aOut = std::string_view(FKey.constData(), size_t(FKey.size()));
    return true;
  }
  int Integer(int i) { return FQuery.value(i).toInt(); }
  void Write(int i, char aKind, packet_codec::Writer& w) {
    const QVariant v = FQuery.value(i);
    packet_codec::Cell& cell = FCell;
    cell.kind = packet_codec::Cell::Null;
    switch (aKind) {
      case 'T':
        FText = v.isNull() ? QString() : v.toString();
        cell.kind = packet_codec::Cell::Text;
        cell.text = reinterpret_cast<const char16_t*>(FText.utf16());
        cell.textLen = FText.size();
        break;
      case 'D': {
        if (v.isNull()) break;
        if (v.typeId() == QMetaType::QString) {
          FText = v.toString();
          if (FText.isEmpty()) break;
          // Fills the cell's number directly and spares the general conversion; texts in another
          // form fall through to FromDb.
          if (SqliteMoment(FText, &cell.d)) {
            cell.kind = packet_codec::Cell::Double;
            break;
          }
        }
        const Variant d = FDb.FromDb(v, TColumnKind::DateTime);
        cell = packet_codec::CellFromVariant(ftDateTime, d);
        break;
      }
      case 'I':
        if (v.isNull()) break;
        cell.kind = packet_codec::Cell::Int;
        cell.i = v.toInt();
        break;
      default:
        if (v.isNull()) break;
        cell.kind = packet_codec::Cell::Money;
        if (v.typeId() == QMetaType::Double)
          cell.i = Currency::fromDouble(v.toDouble()).raw();
        else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
          cell.i = Currency::fromInt64(v.toLongLong()).raw();
        else
          cell.i = MoneyAt(FDb, FQuery, i).raw();
        break;
    }
    w.Value(cell);
  }

 private:
  TDatabase& FDb;
  QSqlQuery FQuery;
  packet_codec::Cell FCell;
  QString FText;
  QByteArray FKey;
};

// Runs aRead with the rows of the statement, its columns of aKinds, on the
// reader of the database's engine; Streamed: PostgreSQL's rows as its
// server makes them, the first written before the last is made.
template <bool Streamed = false, typename F>
void WithRows(TDatabase& db, const QString& aSql, const QVariantList& aValues, const std::string& aKinds,
              F&& aRead) {
  // aRead is called once, with whichever reader fits, and so has to accept each reader type, as a
  // lambda with an auto parameter does.
  if (db.Dialect().DialectKind() == TSqlDialect::Kind::SQLite) {
    TSqliteCells rows(db, aSql, aValues);
    aRead(rows);
    return;
  }
  if (db.Dialect().DialectKind() == TSqlDialect::Kind::PostgreSQL) {
    std::vector<TDatabase::TPostgresParam> params;
    // False where the rows' kinds are not what libpq's text reads.
    const auto read = [&](auto&& rows) {
      // The check comes before aRead sees a row, so nothing has been written yet when the
      // statement falls back to the Qt reader.
      if (!rows.Reads(aKinds)) return false;
      aRead(rows);
      return true;
    };
    if (PostgresParams(aValues, &params) && (Streamed && TDatabase::TPostgresStream::Takes(params)
                                                 ? read(TPostgresCells<TStreamRows>(db, aSql, params))
                                                 : read(TPostgresCells<TResultRows>(db, aSql, params))))
      return;
  }
  // PostgreSQL arrives here when a value cannot be bound or a column's type is not read from its
  // text. In the second case the statement has already been run once, so it has to be a plain
  // read.
  TQtCells rows(db, aSql, aValues);
  aRead(rows);
}

std::vector<TPacketField> FieldsOf(const std::vector<TColumn>& aColumns) {
  std::vector<TPacketField> fields;
  fields.reserve(aColumns.size());
  for (const TColumn& c : aColumns) {
    TPacketField f;
    f.Name = QString::fromLatin1(c.name);
    switch (c.kind) {
      // Only text fields carry a size; the other kinds keep the default of the field.
      case 'T': f.DataType = ftWideString; f.Size = c.size; break;
      case 'D': f.DataType = ftDateTime; break;
      case 'I': f.DataType = ftInteger; break;
      default: f.DataType = ftCurrency; break;
    }
    fields.push_back(f);
  }
  return fields;
}

// A lookup's rows: the cells of each key as the packet writes them, and
// those of a key not found (none: its rows are left out).
struct TKeyHash {
  using is_transparent = void;
  // Together with the transparent std::equal_to<>, this lets a key be looked up by its string_view
  // without building a std::string for each row.
  size_t operator()(std::string_view aKey) const { return std::hash<std::string_view>()(aKey); }
};
struct TLookupRows {
  std::unordered_map<std::string, std::vector<std::string>, TKeyHash, std::equal_to<>> cells;
  std::optional<std::vector<std::string>> missing;
};

// The lookup's statement gives the key as its first column and then one column for each letter of
// kinds. The cells are written with a scratch writer and cut out of its buffer, so they have
// exactly the form a packet gives them.
TLookupRows ReadLookup(TDatabase& db, const TLookup& aLookup) {
  std::vector<TColumn> columns;
  for (const char* k = aLookup.kinds; *k; ++k) columns.push_back({"", *k, 0, ""});
  const std::vector<TPacketField> fields = FieldsOf(columns);
  packet_codec::Writer scratch(fields);
  TLookupRows out;
  WithRows(db, aLookup.sql, aLookup.values, 'T' + std::string(aLookup.kinds), [&](auto& rows) {
    while (rows.Next()) {
      std::vector<std::string> cells(columns.size());
      scratch.BeginValues(false);
      for (size_t i = 0; i < columns.size(); ++i) {
        // If the buffer holds 40 characters before the second cell, the comma takes position 40
        // and the cell's text begins at 41. The first cell of a row has no comma before it.
        const size_t from = scratch.Size() + (i ? 1 : 0);  // after the comma
        rows.Write(int(i) + 1, columns[i].kind, scratch);
        // The buffer's address is asked for after the write, since writing may have moved it.
        cells[i].assign(scratch.Data() + from, scratch.Size() - from);
      }
      std::string_view key;
      // A row with a NULL key supplies the cells for keys not found, and a later such row replaces
      // an earlier one. Of several rows with the same key, the first is kept.
      if (!rows.Key(0, &key))
        out.missing = std::move(cells);
      else
        out.cells.emplace(std::string(key), std::move(cells));
    }
  });
  return out;
}

}  // namespace

// The rows go straight from the query into the packet text, cell by cell;
// a lookup's cells from its rows read once.
Variant ReadJoinedRows(TDatabase& db, const std::vector<TColumn>& aColumns,
                       const std::vector<TLookup>& aLookups, const QString& aFromWhere,
                       const QVariantList& aValues) {
  return ReadJoinedRows(db, aColumns, aLookups, {{aFromWhere, aValues}});
}

// The parts after the first are read each on a thread and connection of
// its own while the calling thread reads the first, and written after it.
Variant ReadJoinedRows(TDatabase& db, const std::vector<TColumn>& aColumns,
                       const std::vector<TLookup>& aLookups, const std::vector<TRowsPart>& aParts) {
  std::vector<TLookupRows> lookups;
  lookups.reserve(aLookups.size());
  // Lookups are read before any thread starts, and after the runs are joined below they no longer
  // change, so the threads share them without a lock.
  for (const TLookup& l : aLookups) lookups.push_back(ReadLookup(db, l));
  // The statement: the columns of its own, the lookups' keys, then the
  // numbers that choose a lookup's cell.
  QString select;
  std::string kinds;
  // Holds each column's place in the statement; -1 marks a lookup column without an expression.
  std::vector<int> at(aColumns.size(), -1);
  const auto add = [&](const char* aExpression, char aKind) {
    if (!select.isEmpty()) select += QStringLiteral(", ");
    select += QString::fromUtf8(aExpression);
    kinds += aKind;
    return int(kinds.size()) - 1;
  };
  for (size_t i = 0; i < aColumns.size(); ++i)
    if (aColumns[i].lookup < 0) at[i] = add(aColumns[i].expression, aColumns[i].kind);
  std::vector<int> keys;
  for (const TLookup& l : aLookups) keys.push_back(add(l.key, 'T'));
  for (size_t i = 0; i < aColumns.size(); ++i)
    if (aColumns[i].lookup >= 0 && aColumns[i].expression) at[i] = add(aColumns[i].expression, 'I');
  // The cells of a row in order: a column of the statement, a lookup's
  // cell, or a run of a lookup's cells in order written as one text (kept
  // after its cells in each of the lookup's rows).
  struct TStep {
    char kind;
    int column;  // of the statement: the column, or the one that chooses the cell
    int lookup;
    size_t cell;
    int cells;
  };
  std::vector<TStep> steps;
  // The width is the number of a lookup's own cells, and runs counts the joined texts put behind
  // them.
  std::vector<size_t> width, runs(lookups.size());
  for (const TLookup& l : aLookups) width.push_back(strlen(l.kinds));
  for (size_t i = 0; i < aColumns.size();) {
    const TColumn& c = aColumns[i];
    if (c.lookup < 0) {
      steps.push_back({c.kind, at[i], -1, 0, 1});
      ++i;
      continue;
    }
    TLookupRows& rows = lookups[size_t(c.lookup)];
    const size_t own = width[size_t(c.lookup)];
    size_t k = 1;
    // A run grows while the next column takes the following cell of the same lookup and has no
    // expression. Columns on cells 2, 3 and 4 become one step of three cells. A chosen cell
    // differs from row to row and so cannot be part of a run.
    while (!c.expression && i + k < aColumns.size() && aColumns[i + k].lookup == c.lookup &&
           !aColumns[i + k].expression && aColumns[i + k].cell == c.cell + int(k) && size_t(c.cell) + k < own)
      ++k;
    if (k == 1) {
      steps.push_back({c.kind, at[i], c.lookup, size_t(c.cell), 1});
      ++i;
      continue;
    }
    // The commas are those the packet puts between values, so the run can be written in one call
    // that is told how many cells it holds.
    const auto join = [&](std::vector<std::string>& cells) {
      std::string run = cells[size_t(c.cell)];
      for (size_t j = 1; j < k; ++j) run.append(1, ',').append(cells[size_t(c.cell) + j]);
      cells.push_back(std::move(run));
    };
    for (auto& row : rows.cells) join(row.second);
    if (rows.missing) join(*rows.missing);
    // For a lookup of five cells the first run lies at index 5 and the second at 6, behind the
    // lookup's own cells in each of its rows.
    steps.push_back({c.kind, -1, c.lookup, own + runs[size_t(c.lookup)]++, int(k)});
    i += k;
  }
  const std::vector<TPacketField> fields = FieldsOf(aColumns);
  // Runs on several threads at once: the writer, found and last belong to the call, and everything
  // captured is only read.
  const auto read = [&](const TRowsPart& aPart, packet_codec::Writer& w) {
    const QString sql = QStringLiteral("SELECT ") + select + u' ' + aPart.fromWhere;
    WithRows<true>(db, sql, aPart.values, kinds, [&](auto& rows) {
      std::vector<const std::vector<std::string>*> found(lookups.size());
      // Each lookup's last key found (the rows of a line share its goods).
      std::vector<const std::string*> last(lookups.size());
      while (rows.Next()) {
        bool kept = true;
        for (size_t l = 0; l < lookups.size() && kept; ++l) {
          std::string_view key;
          if (!rows.Key(keys[l], &key)) {
            found[l] = lookups[l].missing ? &*lookups[l].missing : nullptr;
            last[l] = nullptr;
          } else if (!last[l] || *last[l] != key) {
            // Reached only when the key differs from the last one found.
            const auto it = lookups[l].cells.find(key);
            found[l] = it != lookups[l].cells.end() ? &it->second
                       : lookups[l].missing         ? &*lookups[l].missing
                                                    : nullptr;
            // Points at the map's own copy of the key, as the view from the reader ends with the
            // row. A key not found is not remembered, so it is looked up again next time.
            last[l] = it != lookups[l].cells.end() ? &it->first : nullptr;
          }
          // A lookup with neither the key nor cells for missing keys drops the row, as an inner
          // join would; with such cells it acts like a left join. The remaining lookups are then
          // not asked.
          kept = found[l] != nullptr;
        }
        if (!kept) continue;
        w.BeginRow(TPacketRowState::Unmodified);
        w.BeginValues(false);
        for (const TStep& step : steps) {
          if (step.lookup < 0) {
            rows.Write(step.column, step.kind, w);
            continue;
          }
          const std::vector<std::string>& cells = *found[size_t(step.lookup)];
          // A column on cell 3 whose expression gives 2 takes cell 5. A run has no expression, and
          // its index is used as it is.
          const size_t cell =
              step.cells > 1 ? step.cell
                             : size_t(int(step.cell) + (step.column >= 0 ? rows.Integer(step.column) : 0));
          // The limit is the lookup's own width, so a chosen number cannot reach the joined runs
          // behind it. A negative sum turns into a huge size_t and is refused as well.
          if (step.cells == 1 && cell >= width[size_t(step.lookup)])
            throw EStorageError(QStringLiteral("No cell %1 of a lookup").arg(cell));
          w.JsonValue(cells[cell], step.cells);
        }
        w.EndValues();
        w.EndRow();
      }
    });
  };
  packet_codec::Writer w(fields);
  std::vector<std::unique_ptr<packet_codec::Writer>> parts;
  // One slot for each part, so the threads store their errors without a lock.
  std::vector<std::exception_ptr> errors(aParts.size());
  std::vector<std::thread> threads;
  // If starting a thread fails midway, this joins those already running; destroying a std::thread
  // that can still be joined ends the program. Being declared last, it is destroyed first, while
  // the writers and error slots still exist.
  struct TJoin {
    std::vector<std::thread>& threads;
    ~TJoin() {
      for (std::thread& t : threads)
        if (t.joinable()) t.join();
    }
  } join{threads};
  for (size_t i = 1; i < aParts.size(); ++i) {
    parts.push_back(std::make_unique<packet_codec::Writer>(fields));
    // The index and the writer's pointer are copied into the thread, because both i and the parts
    // vector go on changing while the thread runs.
    threads.emplace_back([&, i, part = parts.back().get()] {
      // An exception leaving a thread's function would end the program, so it is carried over to
      // the calling thread.
      try {
        read(aParts[i], *part);
      } catch (...) {
        errors[i] = std::current_exception();
      }
      // Comes after the catch, so the thread's connection is given back when the read fails, too.
      db.ReleaseThreadConnection();
    });
  }
  try {
    if (!aParts.empty()) read(aParts[0], w);
  } catch (...) {
    // Kept rather than let through, so that the other parts are joined before any error is passed
    // on.
    errors[0] = std::current_exception();
  }
  for (std::thread& t : threads) t.join();
  // If several parts failed, the error of the earliest is the one thrown, whichever came first in
  // time.
  for (const std::exception_ptr& e : errors)
    if (e) std::rethrow_exception(e);
  // Appended in the order of the parts and not of their finishing, so rows keep the order in which
  // the caller gave the parts.
  for (const auto& part : parts) w.Rows(*part);
  return Variant(w.Finish());
}

// Columns are matched to the statement by position, so it has to select as many as aColumns has,
// in the same order.
Variant ReadStatement(TDatabase& db, const std::vector<TColumn>& aColumns, const QString& aSql,
                      const QVariantList& aValues) {
  std::string kinds;
  for (const TColumn& c : aColumns) kinds += c.kind;
  const std::vector<TPacketField> fields = FieldsOf(aColumns);
  packet_codec::Writer w(fields);
  WithRows(db, aSql, aValues, kinds, [&](auto& rows) {
    const int n = int(aColumns.size());
    while (rows.Next()) {
      w.BeginRow(TPacketRowState::Unmodified);
      w.BeginValues(false);
      for (int i = 0; i < n; ++i) rows.Write(i, aColumns[size_t(i)].kind, w);
      w.EndValues();
      w.EndRow();
    }
  });
  return Variant(w.Finish());
}

QString InIds(const QString& aColumn, const QStringList& aIds, QVariantList& aValues) {
  // An empty list means no restriction, not an empty result.
  if (aIds.isEmpty()) return QStringLiteral("1 = 1");
  QStringList marks;
  for (const QString& id : aIds) {
    marks << QStringLiteral("?");
    aValues << id;
  }
  return aColumn + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + u')';
}

QString WorkerIs(const QString& aColumn, const QString& aWorker, QVariantList& values) {
  const QString worker = NotNullText(aWorker).trimmed();
  if (worker.isEmpty()) return QString();
  // The text has two marks, so the id is bound twice: once against the column itself and once
  // against the worker's F_ID, which leads to F_ARCHIVESID. A blank worker adds neither text nor
  // values.
  values << worker << worker;
  return QStringLiteral(" AND (%1 = ? OR %1 IN (SELECT F_ARCHIVESID FROM T_WORKER WHERE F_ID = ?))").arg(aColumn);
}

// The statement must name T_WORKER's rows wk. The worker's value goes before the user's, as their
// marks do.
QString TechnicianAndUser(const QString& aWorker, const QString& aUserColumn, const QString& aUser,
                          QVariantList& values) {
  QString sql;
  if (!aWorker.isEmpty()) {
    sql += QStringLiteral(" AND wk.F_ID = ?");
    values << aWorker;
  }
  if (!aUser.isEmpty()) {
    sql += QStringLiteral(" AND ") + aUserColumn + QStringLiteral(" = ?");
    values << aUser;
  }
  return sql;
}

QString WorkerName(const char* aTable) {
  // MAX keeps the subquery to a single value when several workers share one F_ARCHIVESID.
  return QStringLiteral("(SELECT MAX(w.F_NAME) FROM T_WORKER w WHERE w.F_ARCHIVESID = %1.F_WORKERID)").arg(QString::fromLatin1(aTable));
}

// Dividing by 60.0 keeps the fraction, so 90 seconds give 1.5; a whole 60 would cut it to 1.
QString Minutes(const QString& aSeconds) { return QStringLiteral("(%1) / 60.0").arg(aSeconds); }

// The text may be a room's F_ID or its F_SHOWID. IN is used because a shown id may belong to more
// than one room.
QString RoomIs(const QString& aColumn, const QString& aRoom, QVariantList& values) {
  const QString room = NotNullText(aRoom).trimmed();
  if (room.isEmpty()) return QString();
  values << room << room;
  return QStringLiteral(" AND (%1 = ? OR %1 IN (SELECT F_ID FROM T_ROOM WHERE F_SHOWID = ?))").arg(aColumn);
}

// A period bound as the browsers type it ("yyyy-MM-dd", "yyyy/MM/dd", with
// or without a time); empty texts are the open ends.
QVariant LogTime(TDatabase& db, const QString& aText, bool aEnd) {
  QString text = NotNullText(aText).trimmed().replace(u'/', u'-');
  if (text.isEmpty()) text = aEnd ? QStringLiteral("3000-01-01 00:00:00") : QStringLiteral("1900-01-01 00:00:00");
  TDateTime t;
  // Unlike Bound, an unreadable text throws here instead of opening the period, and a bare date
  // given as the end gets no time added.
  if (!TDateTime::TryStrToDateTime(text, &t) && !TDateTime::TryStrToDate(text, &t))
    throw std::runtime_error(("日期格式错误: " + text).toStdString());
  return DbTime(db, t);
}

QVariantList BusinessPeriod(TDatabase& db, const QString& aStart, const QString& aEnd) {
  const TPeriod p = PeriodOf(NotNullText(aStart).trimmed(), NotNullText(aEnd).trimmed(),
                             SystemParameterValue(db, QStringLiteral("BusinessStartTime")).trimmed(),
                             SystemParameterValue(db, QStringLiteral("BusinessEndTime")).trimmed());
  // The start comes first and the end second, which is the order the caller's marks must have.
  return {DbTime(db, p.start), DbTime(db, p.end)};
}

QString SecondsBetween(TDatabase& db, const QString& aFrom, const QString& aTo) {
  if (db.Dialect().DialectKind() == TSqlDialect::Kind::SQLite)
    return QStringLiteral("CAST(ROUND((julianday(%2) - julianday(%1)) * 86400) AS INTEGER)").arg(aFrom, aTo);
  return QStringLiteral("CAST(ROUND(EXTRACT(EPOCH FROM (%2 - %1))) AS INTEGER)").arg(aFrom, aTo);
}

std::vector<Variant> LogParams(const QVariantList& aValues) {
  std::vector<Variant> params;
  for (const QVariant& v : aValues) params.push_back(Variant::fromQVariant(v));
  return params;
}

const QString Stored = QStringLiteral("储值卡");

// The LEFT JOIN keeps recharges without payment rows, and one paid in two ways gives two rows.
// RechargePayType and RechargePayMoney rely on the aliases s and p set here.
QString RechargePaysFrom() {
  return QStringLiteral("FROM T_SUPPLEMENT s LEFT JOIN T_SUPPLEMENTPAYMENT p ON p.F_SupplementID = s.F_ID");
}
// The payment row's type comes first, then the recharge's own if it is not empty, then F_PAYMENT.
QString RechargePayType() { return QStringLiteral("COALESCE(p.F_TYPE, NULLIF(s.F_TYPE, ''), s.F_PAYMENT)"); }
// Tests the payment row's id and not its money, so the recharge's amount is used only where no
// payment row exists.
QString RechargePayMoney() { return QStringLiteral("CASE WHEN p.F_ID IS NULL THEN s.F_MONEY ELSE p.F_Money END"); }

namespace {

QString UserCondition(const QString& aColumn, const QString& aUser, QVariantList& values) {
  // Always a complete condition, so ShopAndUser can put AND before it whether a user is given or
  // not.
  if (aUser.isEmpty()) return QStringLiteral("1 = 1");
  values << aUser;
  return aColumn + QStringLiteral(" = ?");
}

}  // namespace

// The shops' values are appended before the user's; statements with further marks have to follow
// that order.
QString ShopAndUser(const QString& aShopColumn, const QStringList& aShops, const QString& aUserColumn, const QString& aUser,
                    QVariantList& values) {
  QString sql = InIds(aShopColumn, aShops, values);
  sql += QStringLiteral(" AND ");
  sql += UserCondition(aUserColumn, aUser, values);
  return sql;
}

bool IsSqlite(TDatabase& db) { return db.Dialect().DialectKind() == TSqlDialect::Kind::SQLite; }

QString UnitOf(TDatabase& db, const QString& aPart, const QString& aColumn) {
  // SQLite keeps moments as "yyyy-mm-dd hh:nn:ss.zzz".
  const bool sqlite = IsSqlite(db);
  const struct {
    // SUBSTR counts from 1, so the hour of "2024-05-01 08:30:00" is at 12 and 13, and the cast
    // turns "08" into 8. Both engines number the weekdays from 0 for Sunday.
    const char *part, *sqlite, *postgres;
  } units[] = {{"Hour", "SUBSTR(%1, 12, 2)", "EXTRACT(HOUR FROM %1)"},
               {"WeekDay", "STRFTIME('%w', SUBSTR(%1, 1, 19))", "EXTRACT(DOW FROM %1)"},
               {"Day", "SUBSTR(%1, 9, 2)", "EXTRACT(DAY FROM %1)"},
               {"Month", "SUBSTR(%1, 6, 2)", "EXTRACT(MONTH FROM %1)"},
               {"Year", "SUBSTR(%1, 1, 4)", "EXTRACT(YEAR FROM %1)"}};
  for (const auto& u : units)
    if (aPart == QLatin1String(u.part))
      return QStringLiteral("CAST(") + QString::fromLatin1(sqlite ? u.sqlite : u.postgres).arg(aColumn) +
             QStringLiteral(" AS INTEGER)");
  // Part names are compared exactly, case included, and an unknown one is thrown before any SQL is
  // built from it.
  throw std::runtime_error(QStringLiteral("未知的分析类型: %1").arg(aPart).toStdString());
}

Variant GroupRows(TDatabase& db, const QString& aSql, const QVariantList& aValues, const QString& aValueName, bool aKeyNumber) {
  QSqlQuery q = db.Exec(aSql, aValues);
  TPacketBuilder b;
  if (aKeyNumber) b.Integer(QStringLiteral("F_NAME"));
  else b.Text(QStringLiteral("F_NAME"), 50);
  b.Integer(aValueName);
  while (q.next()) {
    const Variant key = aKeyNumber ? Variant(int32_t(q.value(0).toInt())) : Variant(q.value(0).toString());
    // The value is rounded to a whole number, halves away from zero: 12.5 becomes 13. NULL becomes
    // 0.
    b.Row({key, Variant(int32_t(std::llround(q.value(1).toDouble())))});
  }
  return b.Packet();
}

const QString PriceGoods = QStringLiteral("COALESCE(F_TIMEKEEPING, 0) > 0 AND F_PRICE IS NOT NULL");
QVariant CrossShopTime(TDatabase& db, const QString& aText) {
  TDateTime t;
  const QString text = NotNullText(aText).trimmed();
  // An empty text is refused here, where LogTime takes it as an open end.
  if (!TDateTime::TryStrToDateTime(text, &t) && !TDateTime::TryStrToDate(text, &t))
    throw std::runtime_error(QStringLiteral(u"日期格式错误: %1").arg(text).toStdString());
  return DbTime(db, t);
}

QString PeriodAndShops(TDatabase& db, const QString& aStart, const QString& aEnd, const QString& aColumn,
                       const QString& aShops, QVariantList& oValues) {
  // Replaces what the list held instead of appending to it. The statement therefore needs the
  // marks for start and end first, then the returned shop condition.
  oValues = {CrossShopTime(db, aStart), CrossShopTime(db, aEnd)};
  std::vector<Variant> shops;
  const QString condition = ShopCondition(aColumn, NotNullText(aShops), shops);
  for (const Variant& v : shops) oValues << v.toQVariant();
  return condition;
}

// The statement gives the two shop ids first and then one sum for each name in aSums, in that
// order and in ten-thousandths, since MoneySumAt reads them.
Variant ShopPairs(TDatabase& db, const QString& aSql, const QVariantList& aValues, const QStringList& aSums) {
  QSqlQuery q = db.Exec(aSql, aValues);
  TPacketBuilder b;
  b.Text(QStringLiteral("F_SHOPID"), 10).Text(QStringLiteral("F_ClientSHOPID"), 10);
  for (const QString& s : aSums) b.Money(s);
  while (q.next()) {
    std::vector<Variant> row{Variant(TextAt(q, 0)), Variant(TextAt(q, 1))};
    for (int i = 0; i < aSums.size(); ++i) row.emplace_back(MoneySumAt(q, 2 + i));
    b.Row(std::move(row));
  }
  return b.Packet();
}

}  // namespace report_rows
