#include "appserver/packet_service.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"

namespace {

bool IsTableName(const QString& s) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
  return re.match(s).hasMatch();
}

TColumnKind KindOfVariant(const Variant& v) {
  switch (v.type()) {
    case TVarType::Integer:
    case TVarType::Int64: return TColumnKind::Integer;
    case TVarType::Boolean: return TColumnKind::Boolean;
    case TVarType::Currency: return TColumnKind::Money;
    case TVarType::Double: return TColumnKind::Double;
    case TVarType::DateTime: return TColumnKind::DateTime;
    case TVarType::Bytes: return TColumnKind::Blob;
    default: return TColumnKind::Text;
  }
}

TColumnKind KindOfMetaType(int typeId) {
  switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return TColumnKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float: return TColumnKind::Double;
    case QMetaType::Bool: return TColumnKind::Boolean;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime: return TColumnKind::DateTime;
    case QMetaType::QByteArray: return TColumnKind::Blob;
    default: return TColumnKind::Text;
  }
}

TFieldType FieldTypeOf(TColumnKind kind) {
  switch (kind) {
    case TColumnKind::Text: return ftWideString;
    case TColumnKind::Integer: return ftInteger;
    case TColumnKind::Boolean: return ftBoolean;
    case TColumnKind::Money: return ftCurrency;
    case TColumnKind::DateTime: return ftDateTime;
    case TColumnKind::Double: return ftFloat;
    case TColumnKind::Blob: return ftBlob;
  }
  return ftWideString;
}

// The value in the column's own kind, so that values of another field type
// compare by what they mean; raises EVariantError when it does not convert.
Variant Normalize(const Variant& v, TColumnKind kind) {
  if (v.isEmptyOrNull()) return Variant::Null();
  switch (kind) {
    case TColumnKind::Text: return Variant(v.toString());
    case TColumnKind::Integer: return Variant(v.toInt64());
    case TColumnKind::Boolean: return Variant(v.toBool());
    case TColumnKind::Money: return Variant(v.toCurrency());
    case TColumnKind::DateTime: return Variant(v.toDateTime());
    case TColumnKind::Double: return Variant(v.toDouble());
    case TColumnKind::Blob: return Variant(v.toBytes());
  }
  return v;
}

bool Same(const Variant& a, const Variant& b, TColumnKind kind) {
  try {
    return Normalize(a, kind) == Normalize(b, kind);
  } catch (const std::exception&) {
    return false;
  }
}

// Whether a stored text reads as a value of the kind without loss of meaning.
bool FitsKind(const QVariant& v, TColumnKind kind) {
  if (v.isNull() || !v.isValid() || v.typeId() != QMetaType::QString) return true;
  const QString s = v.toString().trimmed();
  if (s.isEmpty()) return true;
  bool ok = false;
  switch (kind) {
    case TColumnKind::Integer:
      s.toLongLong(&ok);
      return ok;
    case TColumnKind::Double:
    case TColumnKind::Money:
      s.toDouble(&ok);
      return ok;
    case TColumnKind::Boolean: {
      const QString l = s.toLower();
      return l == u"0" || l == u"1" || l == u"true" || l == u"false" || l == u"t" || l == u"f";
    }
    default:
      return true;
  }
}

struct TMappedColumn {
  int field;  // position in the delta
  const TColumnInfo* column;
};

// A value bound as Qt's SQLite driver binds it; texts and bytes are not
// copied, so the value must outlive the statement's run.
void BindAsQtDoes(sqlite3_stmt* st, int i, const QVariant& v) {
  if (v.isNull()) {
    sqlite3_bind_null(st, i);
    return;
  }
  switch (v.typeId()) {
    case QMetaType::QString: {
      const QString& s = *static_cast<const QString*>(v.constData());
      if (s.isNull())
        sqlite3_bind_null(st, i);
      else
        sqlite3_bind_text16(st, i, s.unicode(), int(s.size() * 2), SQLITE_STATIC);
      return;
    }
    case QMetaType::QByteArray: {
      const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
      if (b.isNull())
        sqlite3_bind_null(st, i);
      else
        sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_STATIC);
      return;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Bool: sqlite3_bind_int64(st, i, v.toLongLong()); return;
    case QMetaType::Double: sqlite3_bind_double(st, i, v.toDouble()); return;
    default: {
      const QString s = v.toString();
      sqlite3_bind_text16(st, i, s.unicode(), int(s.size() * 2), SQLITE_TRANSIENT);
    }
  }
}

// A write statement of one shape (table and column set) of a delta, or
// its read of a row. On SQLite it is kept for the life of the connection and
// run through SQLite's own API, its values bound and read as Qt's driver
// binds and reads them and its failure told in the database's words as Qt's
// driver tells it; elsewhere it is Qt's.
class TShapeStatement {
 public:
  // aTable: the written table, upper case; empty for a read.
  TShapeStatement(TDatabase& db, const QString& sql, const QString& table) : FTable(table) {
    if (db.Dialect().DialectKind() == TSqlDialect::Kind::SQLite) {
      FQuery = db.KeptStatement(sql);
      FSt = TDatabase::SqliteStatement(*FQuery, sql);
    } else {
      FQuery = std::make_shared<QSqlQuery>(db.Prepare(sql));
    }
  }
  // The next parameter's value.
  void Bind(QVariant v) {
    if (FSt)
      FValues.push_back(std::move(v));
    else
      FQuery->addBindValue(v);
  }
  // Raises EStorageError with the database's text.
  void Run() {
    if (!FSt) {
      TDatabase::Exec(*FQuery);
      return;
    }
    const int rc = Step();
    FChanges = sqlite3_changes(sqlite3_db_handle(FSt));
    Reset();
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw EStorageError(FError);
  }
  // A read's first row, whose columns Value() then gives until Done().
  // Raises EStorageError with the database's text.
  bool Fetch() {
    if (!FSt) {
      TDatabase::Exec(*FQuery);
      return FQuery->next();
    }
    const int rc = Step();
    if (rc == SQLITE_ROW) return true;
    Reset();
    if (rc != SQLITE_DONE) throw EStorageError(FError);
    return false;
  }
  QVariant Value(int i) const { return FSt ? TDatabase::SqliteColumn(FSt, i) : FQuery->value(i); }
  void Done() {
    if (FSt)
      Reset();
    else
      FQuery->finish();
  }
  int RowsAffected() const { return FSt ? FChanges : FQuery->numRowsAffected(); }
  // The runs counted as writes once for all (nothing reads the counts
  // before the delta is through).
  ~TShapeStatement() {
    if (!FTable.isEmpty()) TDatabase::CountWrites(FTable, FRuns);
  }
  TShapeStatement(const TShapeStatement&) = delete;
  TShapeStatement& operator=(const TShapeStatement&) = delete;

 private:
  int Step() {
    for (size_t i = 0; i < FValues.size(); ++i) BindAsQtDoes(FSt, int(i) + 1, FValues[i]);
    const int rc = sqlite3_step(FSt);
    ++FRuns;
    FError.clear();
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
      if (rc == SQLITE_ERROR) sqlite3_reset(FSt);  // the specific message
      FError = QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(sqlite3_db_handle(FSt)))).trimmed();
      if (FError.isEmpty()) FError = QStringLiteral("Unable to fetch row");
    }
    return rc;
  }
  void Reset() {
    sqlite3_reset(FSt);
    sqlite3_clear_bindings(FSt);
    FValues.clear();
  }

  std::shared_ptr<QSqlQuery> FQuery;
  sqlite3_stmt* FSt = nullptr;
  QString FTable;  // upper case
  std::vector<QVariant> FValues;
  QString FError;
  int FChanges = 0;
  uint64_t FRuns = 0;
};

// Ends a read when it goes out of scope, so that a kept statement never
// stays open.
struct TFetched {
  TShapeStatement& q;
  ~TFetched() { q.Done(); }
};

}  // namespace

QSqlQuery TPacketService::Rows(const QString& sql, const std::vector<Variant>& params) {
  QSqlQuery q = FDb.Prepare(sql);
  for (const Variant& p : params) q.addBindValue(FDb.ToDb(p, KindOfVariant(p)));
  TDatabase::Exec(q);
  return q;
}

QByteArray TPacketService::QueryPacket(const QString& sql, const std::vector<Variant>& params,
                                       const TQueryOptions& options) {
  QSqlQuery q = Rows(sql, params);
  const TSchemaCatalog& catalog = FDb.Catalog();
  const TTableInfo* keyTable = options.keyTable.isEmpty() ? nullptr : catalog.Table(options.keyTable);
  const QSqlRecord rec = q.record();
  TDataPacket packet;
  std::vector<TColumnKind> kinds;
  std::vector<bool> byName;  // kind taken from the column's name elsewhere in the schema
  for (int i = 0; i < rec.count(); ++i) {
    TPacketField f;
    f.Name = rec.fieldName(i).toUpper();
    TColumnKind kind;
    const TColumnInfo* col = keyTable ? keyTable->Column(f.Name) : nullptr;
    const bool named = !col && catalog.KindOfColumnName(f.Name, &kind);
    if (col)
      kind = col->kind;
    else if (!named)
      kind = KindOfMetaType(rec.field(i).metaType().id());
    if (col) {
      f.InKey = col->keyIndex >= 0;
      if (kind == TColumnKind::Text) f.Size = col->size;
    }
    packet.Fields.push_back(f);
    kinds.push_back(kind);
    byName.push_back(named);
  }
  std::vector<std::vector<QVariant>> raw;
  while (q.next()) {
    std::vector<QVariant>& row = raw.emplace_back();
    row.reserve(kinds.size());
    for (int i = 0; i < int(kinds.size()); ++i) row.push_back(q.value(i));
  }
  // A column named like a number column elsewhere may hold other text here
  // (an expression, another table's column): it stays text, never 0.
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (!byName[i]) continue;
    for (const std::vector<QVariant>& row : raw)
      if (!FitsKind(row[i], kinds[i])) {
        kinds[i] = TColumnKind::Text;
        break;
      }
  }
  for (size_t i = 0; i < kinds.size(); ++i) packet.Fields[i].DataType = FieldTypeOf(kinds[i]);
  packet.Rows.reserve(raw.size());
  for (const std::vector<QVariant>& values : raw) {
    TPacketRow row;
    row.Values.reserve(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) row.Values.push_back(FDb.FromDb(values[i], kinds[i]));
    packet.Rows.push_back(std::move(row));
  }
  return packet.ToJson();
}

void TPacketService::ApplyDelta(const QString& tableName, const TDataPacket& delta) {
  if (!IsTableName(tableName)) throw EApplyError(QStringLiteral("'%1' is not a table name").arg(tableName.left(64)));
  const TTableInfo* table = FDb.Catalog().Table(tableName);
  if (!table) throw EApplyError(QStringLiteral("Table %1 does not exist").arg(tableName));
  // Statements name the table as the catalog has it, messages as the caller did.
  const QString& sqlName = table->name;
  const QString& t = tableName;
  if (table->primaryKey.isEmpty()) throw EApplyError(QStringLiteral("Table %1 has no primary key").arg(t));

  std::vector<TMappedColumn> cols;
  for (int i = 0; i < int(delta.Fields.size()); ++i)
    if (const TColumnInfo* c = table->Column(delta.Fields[size_t(i)].Name)) cols.push_back({i, c});
  std::vector<TMappedColumn> keys;
  for (const QString& k : table->primaryKey) {
    auto it = std::find_if(cols.begin(), cols.end(), [&](const TMappedColumn& m) { return m.column->name == k; });
    if (it == cols.end()) throw EApplyError(QStringLiteral("%1: the delta has no key column %2").arg(t, k.toUpper()));
    keys.push_back(*it);
  }
  const TSqlDialect& dialect = FDb.Dialect();
  QStringList where;
  for (const TMappedColumn& k : keys) where << k.column->name + QStringLiteral(" = ?");
  const QString whereSql = where.join(QStringLiteral(" AND "));

  auto value = [&](const Variant& v, const TColumnInfo& c) {
    try {
      if (c.kind == TColumnKind::Text && c.size > 0 && !v.isEmptyOrNull() && v.toString().size() > c.size)
        throw EApplyError(QStringLiteral("%1: the value of %2 is longer than %3 characters").arg(t, c.name.toUpper()).arg(c.size));
      return FDb.ToDb(v, c.kind);
    } catch (const EVariantError& e) {
      throw EApplyError(QStringLiteral("%1: the value of %2 does not fit the column: %3")
                            .arg(t, c.name.toUpper(), QString::fromUtf8(e.what())));
    }
  };
  // The database's failure told as the table's.
  auto told = [&](auto&& run) {
    try {
      return run();
    } catch (const EStorageError& e) {
      throw EApplyError(QStringLiteral("%1: %2").arg(t, e.Message()));
    }
  };
  auto exec = [&](TShapeStatement& q) { told([&] { q.Run(); }); };
  // One statement per shape (the columns it names), its values bound anew
  // per row; the row's shape is found without writing its statement's text.
  const QString upperName = sqlName.toUpper();
  std::map<std::string, TShapeStatement> inserts, updates;
  std::optional<TShapeStatement> deleteRow, readRow;
  std::string shape;
  auto statement = [&](std::map<std::string, TShapeStatement>& shapes, auto sql) -> TShapeStatement& {
    auto it = shapes.find(shape);
    if (it == shapes.end()) it = shapes.try_emplace(shape, FDb, sql(), upperName).first;
    return it->second;
  };
  auto keyText = [&](const std::vector<Variant>& values) {
    QStringList parts;
    for (const TMappedColumn& k : keys)
      parts << delta.Fields[size_t(k.field)].Name + QLatin1Char('=') + values[size_t(k.field)].toString();
    return parts.join(QStringLiteral(", "));
  };

  for (const TPacketRow& row : delta.Rows) {
    if (row.State == TPacketRowState::Unmodified) continue;
    if (row.State == TPacketRowState::Inserted) {
      shape.assign(cols.size(), '0');
      bool any = false;
      for (size_t i = 0; i < cols.size(); ++i)
        if (!row.Values[size_t(cols[i].field)].isEmptyOrNull()) {  // else the column's default applies
          shape[i] = '1';
          any = true;
        }
      if (!any) throw EApplyError(QStringLiteral("%1: an inserted row has no values").arg(t));
      TShapeStatement& q = statement(inserts, [&] {
        QStringList names, marks;
        for (size_t i = 0; i < cols.size(); ++i)
          if (shape[i] == '1') {
            names << cols[i].column->name;
            marks << QStringLiteral("?");
          }
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(sqlName, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
      });
      for (size_t i = 0; i < cols.size(); ++i)
        if (shape[i] == '1') q.Bind(value(row.Values[size_t(cols[i].field)], *cols[i].column));
      exec(q);
      continue;
    }
    // Modified or deleted: the row as it is now, locked until commit.
    for (const TMappedColumn& k : keys)
      if (row.Original[size_t(k.field)].isEmptyOrNull())
        throw EApplyError(QStringLiteral("%1: a changed row has no original value of its key %2").arg(t, k.column->name.toUpper()));
    {
      if (!readRow) {
        QStringList names;
        for (const TMappedColumn& m : cols) names << m.column->name;
        readRow.emplace(FDb,
                        QStringLiteral("SELECT %1 FROM %2 WHERE %3%4")
                            .arg(names.join(QStringLiteral(", ")), sqlName, whereSql, dialect.LockRowSuffix()),
                        QString());
      }
      TShapeStatement& q = *readRow;
      for (const TMappedColumn& k : keys) q.Bind(value(row.Original[size_t(k.field)], *k.column));
      const TFetched fetched{q};
      bool same = told([&] { return q.Fetch(); });
      for (int i = 0; same && i < int(cols.size()); ++i) {
        const TMappedColumn& m = cols[size_t(i)];
        const Variant& original = row.Original[size_t(m.field)];
        if (original.isUnassigned()) continue;
        same = Same(FDb.FromDb(q.Value(i), m.column->kind), original, m.column->kind);
      }
      if (!same)
        throw EApplyError(
            QStringLiteral("%1: %2 (%3)").arg(t, QString::fromUtf16(RecordChangedText), keyText(row.Original)));
    }
    TShapeStatement* pq = nullptr;
    if (row.State == TPacketRowState::Modified) {
      shape.assign(cols.size(), '0');
      bool any = false;
      for (size_t i = 0; i < cols.size(); ++i) {
        const TMappedColumn& m = cols[i];
        if (Same(row.Values[size_t(m.field)], row.Original[size_t(m.field)], m.column->kind)) continue;
        shape[i] = '1';
        any = true;
      }
      if (!any) continue;
      pq = &statement(updates, [&] {
        QStringList sets;
        for (size_t i = 0; i < cols.size(); ++i)
          if (shape[i] == '1') sets << cols[i].column->name + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(sqlName, sets.join(QStringLiteral(", ")), whereSql);
      });
      for (size_t i = 0; i < cols.size(); ++i)
        if (shape[i] == '1') pq->Bind(value(row.Values[size_t(cols[i].field)], *cols[i].column));
    } else {
      if (!deleteRow) deleteRow.emplace(FDb, QStringLiteral("DELETE FROM %1 WHERE %2").arg(sqlName, whereSql), upperName);
      pq = &*deleteRow;
    }
    TShapeStatement& q = *pq;
    for (const TMappedColumn& k : keys) q.Bind(value(row.Original[size_t(k.field)], *k.column));
    exec(q);
    if (q.RowsAffected() != 1)
      throw EApplyError(QStringLiteral("%1: %2 (%3)").arg(t, QString::fromUtf16(RecordChangedText), keyText(row.Original)));
  }
}

TApplyResult TPacketService::SaveDelta(const QString& table, const Variant& delta) {
  if (delta.isEmptyOrNull()) return {};
  TDataPacket packet;
  TSaveSteps steps;
  steps.before = [&] { packet = TDataPacket::Parse(delta.toBytes()); };
  steps.statements = [&] { ApplyDelta(table, packet); };
  return RunSave(FDb, steps);
}

TDataPacket TSaveAllRow::Parse() const {
  if (delta.isEmptyOrNull()) throw EApplyError(QStringLiteral("%1: the row has no delta").arg(table));
  try {
    return TDataPacket::Parse(delta.toBytes());
  } catch (const EDataPacketError& e) {
    throw EApplyError(QStringLiteral("%1: %2").arg(table, QString::fromUtf8(e.what())));
  }
}

std::vector<TSaveAllRow> SaveAllRows(const TDataPacket& all) {
  const int ft = all.FieldIndex(QStringLiteral("F_Table"));
  const int fd = all.FieldIndex(QStringLiteral("F_Delta"));
  if (ft < 0 || fd < 0) throw EApplyError(QStringLiteral("The save-all packet has no F_Table and F_Delta fields"));
  std::vector<TSaveAllRow> rows;
  rows.reserve(all.Rows.size());
  for (const TPacketRow& row : all.Rows) {
    const std::vector<Variant>& v = row.Values.empty() ? row.Original : row.Values;
    rows.push_back({v[size_t(ft)].toString(), v[size_t(fd)]});
  }
  return rows;
}

TApplyResult TPacketService::SaveAll(const Variant& allData, const TDeltaTables& allowed) {
  if (allData.isEmptyOrNull()) return {};
  std::vector<TSaveAllRow> rows;
  // Parsed before the write lock is taken; a row that does not parse fails
  // when its turn comes, as if parsed then.
  std::vector<TDataPacket> deltas;
  std::vector<std::exception_ptr> broken;
  TSaveSteps steps;
  steps.before = [&] {
    const TDataPacket all = TDataPacket::Parse(allData.toBytes());
    rows = SaveAllRows(all);
    allowed.CheckSaveAll(all);
    deltas.resize(rows.size());
    broken.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      try {
        deltas[i] = rows[i].Parse();
      } catch (...) {
        broken[i] = std::current_exception();
        break;
      }
    }
  };
  steps.statements = [&] {
    for (size_t i = 0; i < rows.size(); ++i) {
      if (broken[i]) std::rethrow_exception(broken[i]);
      ApplyDelta(rows[i].table, deltas[i]);
    }
  };
  return RunSave(FDb, steps);
}
