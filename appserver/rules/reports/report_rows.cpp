#include "appserver/rules/reports/report_rows.h"

#include <QDate>
#include <cmath>

#include "appserver/rules/row_reader.h"

namespace report_rows {

namespace {

TDateTime Bound(const QString& aText, const QString& aTime, bool aEnd, bool aCrossing) {
  TDateTime t;
  if (!TDateTime::TryStrToDateTime(aText, &t)) return aEnd ? TDateTime(2958465.0) : TDateTime(0.0);
  const bool dateOnly = aText.trimmed().size() <= 10;
  if (!dateOnly) return t;
  TDateTime time;
  if (!aTime.isEmpty() && TDateTime::TryStrToTime(aTime, &time)) t = TDateTime(std::floor(t.value()) + time.value());
  else if (aEnd)
    t = TDateTime(std::floor(t.value()) + 1.0 - 1.0 / 86400.0);
  if (aEnd && aCrossing && !aTime.isEmpty()) t = t.IncDay(1);
  return t;
}

bool Crossing(const QString& aStartTime, const QString& aEndTime) {
  TDateTime s, e;
  if (!TDateTime::TryStrToTime(aStartTime, &s) || !TDateTime::TryStrToTime(aEndTime, &e)) return false;
  return !(s < e);
}

}  // namespace

TPeriod PeriodOf(const QString& aStart, const QString& aEnd, const QString& aStartTime, const QString& aEndTime) {
  const bool crossing = Crossing(aStartTime, aEndTime);
  return {Bound(aStart, aStartTime, false, crossing), Bound(aEnd, aEndTime, true, crossing)};
}

TBusinessDay::TBusinessDay(const QString& aStartTime, const QString& aEndTime)
    : FCrossing(Crossing(aStartTime, aEndTime)) {
  TDateTime e;
  if (TDateTime::TryStrToTime(aEndTime, &e)) FEnd = e.value();
}

QString TBusinessDay::Of(TDateTime aMoment) const {
  const double day = std::floor(aMoment.value());
  if (FCrossing && aMoment.value() - day <= FEnd) return TDateTime(day - 1).toDateString();
  return TDateTime(day).toDateString();
}

QString TBusinessDay::GroupColumns(TDatabase& db, const QString& aColumn, QVariantList& aValues) const {
  const bool sqlite = db.Dialect().DialectKind() == TSqlDialect::Kind::SQLite;
  // SQLite keeps moments as "yyyy-mm-dd hh:nn:ss.zzz".
  const QString date = sqlite ? QStringLiteral("SUBSTR(%1, 1, 10)").arg(aColumn)
                              : QStringLiteral("TO_CHAR(%1, 'YYYY-MM-DD')").arg(aColumn);
  if (!FCrossing) return date + QStringLiteral(", 0");
  const QString time = sqlite ? QStringLiteral("SUBSTR(%1, 12)").arg(aColumn)
                              : QStringLiteral("TO_CHAR(%1, 'HH24:MI:SS.MS')").arg(aColumn);
  aValues << TDateTime(FEnd).FormatDateTime(QStringLiteral("hh:nn:ss.zzz"));
  return date + QStringLiteral(", CASE WHEN ") + time + QStringLiteral(" <= ? THEN 1 ELSE 0 END");
}

QString TBusinessDay::Of(const QString& aDate, bool aBeforeEnd) const {
  if (!FCrossing || !aBeforeEnd) return aDate;
  const QDate d = QDate::fromString(aDate, QStringLiteral("yyyy-MM-dd"));
  return d.isValid() ? d.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) : aDate;
}

QString MoneySum(const QString& aExpression) {
  return QStringLiteral("SUM(ROUND(%1 * 10000))").arg(aExpression);
}

Currency MoneySumAt(const QSqlQuery& q, int i) {
  const QVariant v = q.value(i);
  if (v.isNull()) return Currency();
  return Currency::fromRaw(std::llround(v.toDouble()));
}

TPacketBuilder& TPacketBuilder::Field(const QString& aName, TFieldType aType, int aSize) {
  TPacketField f;
  f.Name = aName;
  f.DataType = aType;
  f.Size = aSize;
  FPacket.Fields.push_back(f);
  return *this;
}
void TPacketBuilder::Row(std::vector<Variant> aValues) {
  TPacketRow r;
  r.Values = std::move(aValues);
  r.Values.resize(FPacket.Fields.size());
  for (Variant& v : r.Values)
    if (v.isUnassigned()) v = Variant::Null();
  FPacket.Rows.push_back(std::move(r));
}
Variant TPacketBuilder::Packet() const { return Variant(FPacket.ToJson()); }

QString TextAt(const QSqlQuery& q, int i) { return TextOf(q.value(i)); }
Currency MoneyAt(TDatabase& db, const QSqlQuery& q, int i) {
  const QVariant v = q.value(i);
  if (v.isNull()) return Currency();
  return db.FromDb(v, TColumnKind::Money).toCurrency(true);
}
Variant DateAt(TDatabase& db, const QSqlQuery& q, int i) {
  const QVariant v = q.value(i);
  if (v.isNull() || v.toString().isEmpty()) return Variant::Null();
  return db.FromDb(v, TColumnKind::DateTime);
}

Variant ReadRows(TDatabase& db, const std::vector<TColumn>& aColumns, const QString& aFromWhere, const QVariantList& aValues) {
  TPacketBuilder b;
  QStringList select;
  for (const TColumn& c : aColumns) {
    const QString name = QString::fromLatin1(c.name);
    switch (c.kind) {
      case 'T': b.Text(name, c.size); break;
      case 'D': b.DateTime(name); break;
      case 'I': b.Integer(name); break;
      default: b.Money(name); break;
    }
    select << QString::fromLatin1(c.expression);
  }
  QSqlQuery q = db.Exec(QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + u' ' + aFromWhere, aValues);
  while (q.next()) {
    std::vector<Variant> row;
    row.reserve(aColumns.size());
    for (int i = 0; i < int(aColumns.size()); ++i) {
      const QVariant v = q.value(i);
      switch (aColumns[size_t(i)].kind) {
        case 'T': row.push_back(Variant(TextAt(q, i))); break;
        case 'D': row.push_back(DateAt(db, q, i)); break;
        case 'I': row.push_back(v.isNull() ? Variant::Null() : Variant(int32_t(v.toInt()))); break;
        default: row.push_back(v.isNull() ? Variant::Null() : Variant(MoneyAt(db, q, i))); break;
      }
    }
    b.Row(std::move(row));
  }
  return b.Packet();
}

QString InIds(const QString& aColumn, const QStringList& aIds, QVariantList& aValues) {
  if (aIds.isEmpty()) return QStringLiteral("1 = 1");
  QStringList marks;
  for (const QString& id : aIds) {
    marks << QStringLiteral("?");
    aValues << id;
  }
  return aColumn + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + u')';
}

}  // namespace report_rows
