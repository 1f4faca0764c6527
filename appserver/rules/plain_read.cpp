/*
 * Turns statements with {shop:}, {goods:} and {avail:} macros into SQL with bound parameters, runs
 * them, and converts texts into time bounds for them. ExpandPlainRead is the centre: the reads,
 * kept queries and counts pass through it, and it keeps the parameters in the order of their
 * marks. The time functions differ in what they do with unreadable text: some take an open bound,
 * some pass the text on, some throw.
 */
#include "appserver/rules/plain_read.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <stdexcept>

#include "appserver/database.h"
#include "appserver/rules/row_reader.h"
#include "appserver/server_rule.h"
#include "platform/date_time.h"

namespace {

// The values of the statement's own marks in [aFrom, aTo), taken in order.
void TakeMarks(const QString& aSql, qsizetype aFrom, qsizetype aTo, const std::vector<Variant>& aValues, size_t& aNext,
               std::vector<Variant>& aParams) {
  // Each question mark counts, even one inside a quoted literal, so the statements must not hold
  // any other than parameter marks.
  for (qsizetype i = aFrom; i < aTo; ++i)
    if (aSql[i] == u'?') {
      if (aNext >= aValues.size()) throw std::logic_error("a plain read has more marks than values");
      aParams.push_back(aValues[aNext++]);
    }
}

}  // namespace

// An empty shop list means no restriction; ListCondition treats an empty list the opposite way.
QString ShopCondition(const QString& aColumn, const QString& aShop, std::vector<Variant>& aParams) {
  const QStringList shops = UnquotedList(aShop);
  return shops.isEmpty() ? QStringLiteral("1 = 1") : InCondition(aColumn, shops, aParams);
}

// Values and shops are interleaved as their marks stand in the text: "a = ? AND {shop:x.F_SHOPID}
// AND b = ?" with the values 1 and 2 and the shops S1 and S2 binds 1, S1, S2, 2.
TPlainStatement ExpandPlainRead(const QString& aSql, const QString& aShop, const std::vector<Variant>& aValues,
                                bool aIfAll) {
  static const QRegularExpression macro(QStringLiteral("\\{(shop|goods|avail):([^}]*)\\}"));
  const QStringList shops = UnquotedList(aShop);
  TPlainStatement out;
  size_t next = 0;
  qsizetype pos = 0;
  auto it = macro.globalMatch(aSql);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    // The marks before a macro have to be taken before the macro adds its own parameters, or the
    // values would bind to the wrong marks. A macro's body is not searched for marks and must not
    // contain any.
    TakeMarks(aSql, pos, m.capturedStart(), aValues, next, out.Params);
    out.Sql += aSql.mid(pos, m.capturedStart() - pos);
    const QString kind = m.captured(1);
    const QString body = m.captured(2);
    // The body of avail is a whole condition, which aIfAll switches off; the bodies of shop and
    // goods are column expressions.
    if (kind == QLatin1String("avail"))
      out.Sql += aIfAll ? QStringLiteral("1 = 1") : QStringLiteral("(%1)").arg(body);
    else if (kind == QLatin1String("shop"))
      out.Sql += ShopCondition(body, aShop, out.Params);
    else if (shops.isEmpty())
      out.Sql += QStringLiteral("1 = 1");
    else
      out.Sql += QStringLiteral("EXISTS (SELECT 1 FROM T_SHOPGOODS sg WHERE sg.F_GOODSID = %1 AND %2)")
                     .arg(body, InCondition(QStringLiteral("sg.F_SHOPID"), shops, out.Params));
    pos = m.capturedEnd();
  }
  TakeMarks(aSql, pos, aSql.size(), aValues, next, out.Params);
  out.Sql += aSql.mid(pos);
  // Leftover values mean that statement and caller disagree, which is reported before anything
  // runs.
  if (next != aValues.size()) throw std::logic_error("a plain read has fewer marks than values");
  return out;
}

Variant PlainRead(TPacketService aPackets, const char16_t* aSql, const char16_t* aKeyTable, const QString& aShop,
                  bool aIfAll) {
  const TPlainStatement s = ExpandPlainRead(QString::fromUtf16(aSql), aShop, {}, aIfAll);
  TPacketService::TQueryOptions options;
  options.keyTable = QString::fromUtf16(aKeyTable);
  return aPackets.Query(s.Sql, s.Params, options);
}

Variant PlainRead(TPacketService aPackets, const QString& aSql, const QString& aKeyTable, const QString& aShop,
                  const std::vector<Variant>& aValues) {
  const TPlainStatement s = ExpandPlainRead(aSql, aShop, aValues);
  TPacketService::TQueryOptions options;
  options.keyTable = aKeyTable;
  return aPackets.Query(s.Sql, s.Params, options);
}

// aList.where follows the shop condition directly, so it is empty or starts with a blank and AND.
// No values are passed, so none of the list's parts may hold a mark.
Variant NamedShopRows(TPacketService aPackets, const TNamedShopList& aList, const QString& aShop) {
  const QString alias = QString::fromUtf16(aList.alias);
  const QString sql = QStringLiteral("SELECT %1.*, %2 FROM %3 %1 %4 WHERE {shop:%1.F_SHOPID}%5 ORDER BY %6")
                          .arg(alias, QString::fromUtf16(aList.names), QString::fromUtf16(aList.table),
                               QString::fromUtf16(aList.joins), QString::fromUtf16(aList.where),
                               QString::fromUtf16(aList.order));
  return PlainRead(aPackets, sql, QString::fromUtf16(aList.table), aShop, {});
}

QSqlQuery PlainRows(TPacketService aPackets, const QString& aSql, const QString& aShop,
                    const std::vector<Variant>& aValues) {
  const TPlainStatement s = ExpandPlainRead(aSql, aShop, aValues);
  return aPackets.Rows(s.Sql, s.Params);
}

namespace {
// Lets TKeptRows expand and run the statement within its initializer, as the base class needs the
// running query before the constructor's body starts.
std::shared_ptr<QSqlQuery> RunKept(TDatabase& aDb, const QString& aSql, const QString& aShop,
                                   const std::vector<Variant>& aValues) {
  const TPlainStatement s = ExpandPlainRead(aSql, aShop, aValues);
  return aDb.ExecKept(s.Sql, BoundValues(s.Params));
}
}  // namespace

TKeptRows::TKeptRows(TDatabase& aDb, const QString& aSql, const QString& aShop,
                     const std::vector<Variant>& aValues)
    : TKeptQuery(RunKept(aDb, aSql, aShop, aValues)) {}

int PlainCount(TPacketService aPackets, const QString& aSql, const QString& aShop, const std::vector<Variant>& aValues) {
  QSqlQuery q = PlainRows(aPackets, aSql, aShop, aValues);
  return q.next() ? q.value(0).toInt() : 0;
}

// Empty or unreadable text becomes an open bound instead of an error. Slashes are accepted, and a
// readable end is not moved to the end of its day: "2024/03/31" stays at 00:00.
Variant PeriodBound(const QString& aText, bool aEnd) {
  const QString text = NotNullText(aText).trimmed().replace(u'/', u'-');
  TDateTime t;
  if (text.isEmpty() || (!TDateTime::TryStrToDateTime(text, &t) && !TDateTime::TryStrToDate(text, &t)))
    t = aEnd ? TDateTime::EncodeDate(3000, 1, 1) : TDateTime::EncodeDate(1900, 1, 1);
  return Variant(t);
}

// Unreadable text is bound as it stands, without an error.
Variant TimeParam(const QString& text) {
  const QDateTime d = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  return d.isValid() ? Variant(TDateTime::fromQDateTime(d)) : Variant(text);
}

// Tries seconds, then minutes, then the bare day at 00:00; other text is bound trimmed.
Variant TimeBound(const QString& aText) {
  const QString t = aText.trimmed();
  QDateTime d = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!d.isValid()) d = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm"));
  if (!d.isValid()) {
    const QDate day = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (day.isValid()) d = QDateTime(day, QTime(0, 0));
  }
  return d.isValid() ? Variant(TDateTime::fromQDateTime(d)) : Variant(t);
}

Variant DestineTime(const QString& text) {
  for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy/MM/dd HH:mm:ss", "yyyy/MM/dd HH:mm"}) {
    const QDateTime d = QDateTime::fromString(text.trimmed(), QString::fromLatin1(f));
    if (d.isValid()) return Variant(TDateTime::fromQDateTime(d));
  }
  return Variant(text);
}

Variant DateParam(TDatabase& db, const QString& text) {
  TDateTime dt;
  if (!TDateTime::TryStrToDateTime(text, &dt) && !TDateTime::TryStrToDate(text, &dt))
    throw std::runtime_error(("日期格式错误: " + text).toStdString());
  return Variant::fromQVariant(db.ToDb(Variant(dt), TColumnKind::DateTime));
}

// A date text of up to ten characters has no time yet, so "2024-03-05" and "18:30" are joined to
// "2024-03-05 18:30". A longer one keeps its own time.
Variant DayTimeBound(TDatabase& db, const QString& date, const QString& time) {
  const QString d = date.trimmed();
  return DateParam(db, d.size() <= 10 && !time.trimmed().isEmpty() ? d + u' ' + time.trimmed() : d);
}

// An empty list matches no row, so that choosing nothing does not read everything.
QString ListCondition(const QString& column, const QString& list, std::vector<Variant>& params) {
  const QStringList values = UnquotedList(list);
  if (values.isEmpty()) return QStringLiteral("1 = 0");
  return InCondition(column, values, params);
}

// The condition is appended straight after the mark, so it starts with a blank and AND or is
// empty. Only the bill's id is bound; table, condition and order are pasted in and must be the
// caller's constants.
Variant OfBill(TPacketService packets, const QString& table, const QString& aReceiveID, const QString& condition,
               const QString& order) {
  TPacketService::TQueryOptions o;
  o.keyTable = table;
  return packets.Query(QStringLiteral("SELECT t.* FROM %1 t WHERE t.F_RECEIVEID = ?%2 ORDER BY %3").arg(table, condition, order),
                       {Variant(aReceiveID)}, o);
}

std::vector<Variant> Params(std::initializer_list<QString> values) {
  std::vector<Variant> out;
  for (const QString& v : values) out.push_back(Variant(NotNullText(v)));
  return out;
}

// An empty shop selects the rows without one, not the rows of all shops.
QString ShopOrUnassigned(const QString& column, const QString& shop, std::vector<Variant>& params) {
  if (shop.isEmpty()) return QStringLiteral("(%1 IS NULL OR %1 = '')").arg(column);
  params.push_back(Variant(shop));
  return column + QStringLiteral(" = ?");
}

Variant HistoryTime(const QString& aText, bool aEnd) {
  QString text = NotNullText(aText).trimmed().replace(u'/', u'-');
  if (text.isEmpty()) text = aEnd ? QStringLiteral("3000-01-01") : QStringLiteral("1900-01-01");
  TDateTime t;
  // Text longer than a date keeps its time; a bare day goes on to the lines below.
  if (text.size() > 10 && TDateTime::TryStrToDateTime(text, &t)) return Variant(t);
  if (!TDateTime::TryStrToDate(text.left(10), &t)) throw std::runtime_error(("日期格式错误: " + text).toStdString());
  // A TDateTime counts in days, so 86399/86400 is 23:59:59: the end "2024-03-31" covers that day
  // up to its last second, for statements that include their upper bound.
  return Variant(TDateTime(t.value() + (aEnd ? 86399.0 / 86400.0 : 0.0)));
}

std::vector<Variant> HistoryParams(const QString& aStart, const QString& aEnd, const QString& aID) {
  return {HistoryTime(aStart, false), HistoryTime(aEnd, true), Variant(NotNullText(aID).trimmed())};
}

// Any time in the text is ignored: both bounds widen to the whole day. Unreadable or empty text
// throws.
Variant HistoryDay(TDatabase& db, const QString& text, bool end) {
  TDateTime d;
  if (!TDateTime::TryStrToDate(text.trimmed(), &d) && !TDateTime::TryStrToDateTime(text.trimmed(), &d))
    throw std::runtime_error(("日期格式错误: " + text).toStdString());
  return Variant::fromQVariant(db.ToDb(Variant(end ? d.DatePart().EndOfTheDay() : d.DatePart()), TColumnKind::DateTime));
}

// The statement needs exactly three marks, in the order worker, start, end.
Variant HistoryRead(TPacketService packets, TDatabase& db, const QString& sql, const QString& worker,
                    const QString& start, const QString& end, const QString& keyTable) {
  return packets.Query(sql, {Variant(worker), HistoryDay(db, start, false), HistoryDay(db, end, true)}, {keyTable});
}

// Like HistoryTime, but empty text throws instead of opening the period.
Variant AwokeTime(const QString& aText, bool aEnd) {
  const QString text = NotNullText(aText).trimmed().replace(u'/', u'-');
  TDateTime t;
  if (TDateTime::TryStrToDateTime(text, &t) && text.size() > 10) return Variant(t);
  const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
  if (!day.isValid()) throw std::runtime_error(("日期格式错误: " + text).toStdString());
  return Variant(TDateTime(TDateTime::fromQDate(day).value() + (aEnd ? 86399.0 / 86400.0 : 0.0)));
}

// Returns the database's own form, for callers that bind a QVariant directly; unreadable text
// throws.
QVariant PromotionTime(TDatabase& db, const QString& aText) {
  TDateTime d;
  const QString t = aText.trimmed();
  if (!TDateTime::TryStrToDateTime(t, &d) && !TDateTime::TryStrToDate(t, &d))
    throw std::runtime_error(("日期格式错误: " + aText).toStdString());
  return db.ToDb(Variant(d), TColumnKind::DateTime);
}
