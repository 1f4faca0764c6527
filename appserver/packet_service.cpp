#include "appserver/packet_service.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <sqlite3.h>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/helper_threads.h"
#include "appserver/save_skeleton.h"
#include "appserver/stored_value_guard.h"
#include "platform/data_packet.h"
#include "platform/identifier.h"
#include "platform/packet_codec.h"

namespace {

// A save-all packet of this size or more has its deltas read side by side.
constexpr qsizetype SpreadSaveAllBytes = 32 * 1024;

// An identifier of at most 63 characters.
bool IsTableName(const QString& s) { return s.size() <= 63 && IsIdentifier(s); }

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

// The kind of a PostgreSQL result column by its type's OID.
TColumnKind KindOfPostgresType(int oid) {
  switch (oid) {
    case 20:  // int8
    case 21:  // int2
    case 23:  // int4
    case 26: return TColumnKind::Integer;  // oid
    case 700:  // float4
    case 701: return TColumnKind::Double;  // float8
    case 790:  // money
    case 1700: return TColumnKind::Money;  // numeric
    case 1082:  // date
    case 1083:  // time
    case 1114:  // timestamp
    case 1184:  // timestamptz
    case 1266: return TColumnKind::DateTime;  // timetz
    case 16: return TColumnKind::Boolean;
    case 17: return TColumnKind::Blob;  // bytea
    default: return TColumnKind::Text;
  }
}

// A moment as the server writes it into SQLite, with or without its
// milliseconds.
bool IsSqliteMomentText(const QString& s) {
  static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d(\\.\\d{1,3})?$"));
  return re.match(s).hasMatch();
}

// The kind an SQLite expression's values have (it declares none): whole
// numbers, numbers, moments or texts; a column without a value is text.
class TSqliteValueKind {
 public:
  void Add(int storageClass, const QVariant& value) {
    switch (storageClass) {
      case SQLITE_NULL: return;
      case SQLITE_INTEGER: FIntegers = true; return;
      case SQLITE_FLOAT: FDoubles = true; return;
      case SQLITE_BLOB: FBlobs = true; return;
      default:
        FTexts = true;
        if (FMoments) FMoments = IsSqliteMomentText(value.toString());
    }
  }
  TColumnKind Kind() const {
    if (FBlobs) return FIntegers || FDoubles || FTexts ? TColumnKind::Text : TColumnKind::Blob;
    if (FTexts) return FMoments && !FIntegers && !FDoubles ? TColumnKind::DateTime : TColumnKind::Text;
    if (FDoubles) return TColumnKind::Double;
    if (FIntegers) return TColumnKind::Integer;
    return TColumnKind::Text;
  }

 private:
  bool FIntegers = false, FDoubles = false, FTexts = false, FBlobs = false, FMoments = true;
};

// The kinds SQLite's expressions of a statement's select list have, worked
// out as PostgreSQL types them (SQLite declares none): literals, casts, the
// columns read (through the tables of the statement's own FROM), and the
// functions, CASEs and sums over them. Without a way to tell, none.
class TSqliteExpressionKinds {
 public:
  TSqliteExpressionKinds(const QString& sql, const TSchemaCatalog& catalog) : FCatalog(catalog) {
    // The statement with its texts and the insides of its brackets blanked,
    // so that only its top level shows.
    FSql = sql;
    FTop = Blanked(sql);
    static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s+(DISTINCT\\s+)?"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = select.match(FTop);
    if (!m.hasMatch()) return;
    static const QRegularExpression from(QStringLiteral("\\bFROM\\b"), QRegularExpression::CaseInsensitiveOption);
    const auto f = from.match(FTop, m.capturedEnd());
    const qsizetype listEnd = f.hasMatch() ? f.capturedStart() : FTop.size();
    for (const auto& [start, end] : Split(m.capturedEnd(), listEnd, u',')) {
      const QString item = FSql.mid(start, end - start).trimmed();
      static const QRegularExpression alias(QStringLiteral("^(.*\\S)\\s+AS\\s+\"?(\\w+)\"?$"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
      const auto a = alias.match(item);
      if (a.hasMatch())
        FItems[a.captured(2).toUpper()] = a.captured(1);
      else
        FItems[item.toUpper()] = item;
    }
    if (!f.hasMatch()) return;
    static const QRegularExpression table(QStringLiteral("\\b(?:FROM|JOIN)\\s+(\\w+)(?:\\s+(?:AS\\s+)?(\\w+))?"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QStringList keywords =
        QStringLiteral("LEFT RIGHT INNER OUTER CROSS FULL NATURAL JOIN ON USING WHERE GROUP ORDER HAVING LIMIT UNION "
                       "EXCEPT INTERSECT")
            .split(u' ');
    // Subqueries read in FROM or JOIN, by their aliases.
    static const QRegularExpression subquery(QStringLiteral("\\b(?:FROM|JOIN)\\s*\\("),
                                             QRegularExpression::CaseInsensitiveOption);
    for (auto it = subquery.globalMatch(FTop, f.capturedStart()); it.hasNext();) {
      const auto q = it.next();
      const qsizetype open = q.capturedEnd() - 1, close = FTop.indexOf(u')', open);
      if (close < 0) break;
      static const QRegularExpression alias(QStringLiteral("^\\s*(?:AS\\s+)?(\\w+)"),
                                            QRegularExpression::CaseInsensitiveOption);
      const auto a = alias.match(FTop.mid(close + 1));
      if (!a.hasMatch()) continue;
      FSubqueries[a.captured(1).toUpper()] =
          std::make_shared<TSqliteExpressionKinds>(FSql.mid(open + 1, close - open - 1), FCatalog);
    }
    for (auto it = table.globalMatch(FTop, f.capturedStart()); it.hasNext();) {
      const auto t = it.next();
      const TTableInfo* info = FCatalog.Table(t.captured(1));
      if (!info) continue;
      FTables.push_back(info);
      const QString alias = t.captured(2).toUpper();
      FAliases[alias.isEmpty() || keywords.contains(alias) ? t.captured(1).toUpper() : alias] = info;
    }
  }

  bool KindOf(const QString& column, TColumnKind* kind) const {
    const auto it = FItems.find(column.toUpper());
    if (it != FItems.end()) return Expression(it->second, kind, 0);
    // A column of a subquery's that the statement takes whole (x.*, *).
    for (const auto& [alias, sub] : FSubqueries)
      if (FItems.count(alias + QStringLiteral(".*")) || FItems.count(QStringLiteral("*")))
        if (sub->KindOf(column, kind)) return true;
    return false;
  }

 private:
  static QString Blanked(const QString& sql) {
    QString out = sql;
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < out.size(); ++i) {
      const QChar c = out[i];
      if (quoted) {
        if (c == u'\'') quoted = false;
        out[i] = u' ';
      } else if (c == u'\'') {
        quoted = true;
        if (depth > 0) out[i] = u' ';
      } else if (c == u'(') {
        if (depth++ > 0) out[i] = u' ';
      } else if (c == u')') {
        if (--depth > 0) out[i] = u' ';
      } else if (depth > 0) {
        out[i] = u' ';
      }
    }
    return out;
  }
  // The spans of [start, end) of the text separated by sep at its own level.
  std::vector<std::pair<qsizetype, qsizetype>> Split(qsizetype start, qsizetype end, QChar sep) const {
    return SplitText(FTop, start, end, sep);
  }
  static std::vector<std::pair<qsizetype, qsizetype>> SplitText(const QString& top, qsizetype start, qsizetype end,
                                                                QChar sep) {
    std::vector<std::pair<qsizetype, qsizetype>> parts;
    qsizetype from = start;
    for (qsizetype i = start; i < end; ++i)
      if (top[i] == sep) {
        parts.emplace_back(from, i);
        from = i + 1;
      }
    parts.emplace_back(from, end);
    return parts;
  }
  // The kind PostgreSQL gives a result of several kinds: a text or moment
  // only among its own kind, otherwise the widest number.
  static TColumnKind Joined(const std::vector<TColumnKind>& kinds) {
    bool money = false, dbl = false, text = false, moment = false, whole = false;
    for (TColumnKind k : kinds) {
      money |= k == TColumnKind::Money;
      dbl |= k == TColumnKind::Double;
      whole |= k == TColumnKind::Integer;
      text |= k == TColumnKind::Text || k == TColumnKind::Blob || k == TColumnKind::Boolean;
      moment |= k == TColumnKind::DateTime;
    }
    if (text || (moment && (money || dbl || whole))) return TColumnKind::Text;
    if (moment) return TColumnKind::DateTime;
    if (dbl) return TColumnKind::Double;
    if (money) return TColumnKind::Money;
    return TColumnKind::Integer;
  }
  // The kinds of expressions that are none of the NULLs; false when one
  // cannot be told.
  bool Operands(const QStringList& parts, TColumnKind* kind, int depth) const {
    std::vector<TColumnKind> kinds;
    for (const QString& p : parts) {
      if (p.trimmed().compare(u"NULL", Qt::CaseInsensitive) == 0) continue;
      TColumnKind k;
      if (!Expression(p, &k, depth + 1)) return false;
      kinds.push_back(k);
    }
    if (kinds.empty()) return false;
    *kind = Joined(kinds);
    return true;
  }
  bool Expression(QString e, TColumnKind* kind, int depth) const {
    if (depth > 12) return false;
    e = e.trimmed();
    QString top = Blanked(e);
    while (e.startsWith(u'(') && top.indexOf(u')') == e.size() - 1) {
      e = e.mid(1, e.size() - 2).trimmed();
      top = Blanked(e);
    }
    static const QRegularExpression text(QStringLiteral("^'([^']|'')*'$"));
    static const QRegularExpression whole(QStringLiteral("^-?\\d+$"));
    static const QRegularExpression decimal(QStringLiteral("^-?\\d*\\.\\d+$|^-?\\d+\\.\\d*$"));
    static const QRegularExpression column(QStringLiteral("^(?:(\\w+)\\.)?(\\w+)$"));
    static const QRegularExpression call(QStringLiteral("^(\\w+)\\s*\\((.*)\\)$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression caseRe(QStringLiteral("^CASE\\b.*\\bEND$"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    if (text.match(e).hasMatch()) return *kind = TColumnKind::Text, true;
    if (whole.match(e).hasMatch()) return *kind = TColumnKind::Integer, true;
    if (decimal.match(e).hasMatch()) return *kind = TColumnKind::Money, true;
    if (top.contains(QLatin1String("||"))) return *kind = TColumnKind::Text, true;
    // Sums, differences, products and quotients at the top level.
    for (const QChar op : {u'+', u'-', u'*', u'/'}) {
      const auto parts = SplitText(top, 0, top.size(), op);
      if (parts.size() < 2 || parts.front().second == parts.front().first) continue;
      QStringList operands;
      for (const auto& [a, b] : parts) operands << e.mid(a, b - a);
      if (std::any_of(operands.begin(), operands.end(), [](const QString& o) { return o.trimmed().isEmpty(); }))
        return false;
      return Operands(operands, kind, depth);
    }
    if (caseRe.match(top).hasMatch()) {
      static const QRegularExpression branch(QStringLiteral("\\b(THEN|ELSE|WHEN|END)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
      QStringList results;
      qsizetype from = -1;
      for (auto it = branch.globalMatch(top); it.hasNext();) {
        const auto b = it.next();
        if (from >= 0) results << e.mid(from, b.capturedStart() - from);
        const QString word = b.captured(1).toUpper();
        from = word == u"THEN" || word == u"ELSE" ? b.capturedEnd() : -1;
      }
      return Operands(results, kind, depth);
    }
    if (const auto c = call.match(e); c.hasMatch() && Blanked(e).indexOf(u'(') == c.capturedStart(2) - 1) {
      const QString name = c.captured(1).toUpper();
      const QString inner = c.captured(2);
      const QString innerTop = Blanked(inner);
      if (name == u"CAST") {
        static const QRegularExpression as(QStringLiteral("\\bAS\\s+(.+)$"), QRegularExpression::CaseInsensitiveOption);
        const auto t = as.match(innerTop);
        if (!t.hasMatch()) return false;
        int size = 0;
        *kind = KindOfDeclaredType(inner.mid(t.capturedStart(1)), &size);
        return true;
      }
      if (name == u"COUNT" || name == u"LENGTH" || name == u"INSTR") return *kind = TColumnKind::Integer, true;
      if (name == u"TOTAL" || name == u"AVG") return *kind = TColumnKind::Double, true;
      static const QStringList texts =
          QStringLiteral("SUBSTR SUBSTRING TRIM LTRIM RTRIM UPPER LOWER REPLACE PRINTF GROUP_CONCAT").split(u' ');
      if (texts.contains(name)) return *kind = TColumnKind::Text, true;
      static const QStringList same = QStringLiteral("COALESCE IFNULL MAX MIN SUM ABS NULLIF").split(u' ');
      QStringList args;
      for (const auto& [a, b] : SplitText(innerTop, 0, innerTop.size(), u',')) args << inner.mid(a, b - a);
      if (same.contains(name)) {
        if (name == u"NULLIF") args = args.mid(0, 1);
        if (args.size() == 1) args[0].remove(QRegularExpression(QStringLiteral("^\\s*DISTINCT\\s+"),
                                                                QRegularExpression::CaseInsensitiveOption));
        return Operands(args, kind, depth);
      }
      if (name == u"ROUND") {
        TColumnKind k;
        if (!Expression(args.value(0), &k, depth + 1)) return false;
        *kind = k == TColumnKind::Money ? TColumnKind::Money : TColumnKind::Double;
        return true;
      }
      return false;
    }
    if (const auto c = column.match(e); c.hasMatch()) {
      const QString name = c.captured(2);
      if (name.compare(u"NULL", Qt::CaseInsensitive) == 0) return *kind = TColumnKind::Text, true;
      if (!c.captured(1).isEmpty()) {
        if (const auto q = FSubqueries.find(c.captured(1).toUpper()); q != FSubqueries.end())
          return q->second->KindOf(name, kind);
        const auto t = FAliases.find(c.captured(1).toUpper());
        const TColumnInfo* col = t == FAliases.end() ? nullptr : t->second->Column(name);
        if (!col) return false;
        *kind = col->kind;
        return true;
      }
      const TColumnInfo* found = nullptr;
      for (const TTableInfo* t : FTables)
        if (const TColumnInfo* col = t->Column(name)) {
          if (found && found->kind != col->kind) return false;
          found = col;
        }
      if (!found) return false;
      *kind = found->kind;
      return true;
    }
    return false;
  }

  const TSchemaCatalog& FCatalog;
  QString FSql, FTop;
  std::map<QString, QString> FItems;  // upper-case column name -> its expression
  std::map<QString, const TTableInfo*> FAliases;
  std::vector<const TTableInfo*> FTables;
  std::map<QString, std::shared_ptr<TSqliteExpressionKinds>> FSubqueries;
};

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
    case TColumnKind::DateTime: {
      TDateTime dt;
      return ReadMomentText(s, &dt);
    }
    default:
      return true;
  }
}

struct TMappedColumn {
  int field;  // position in the delta
  const TColumnInfo* column;
};

// A write statement of one shape (table and column set) of a delta, or
// its read of a row, kept prepared for the life of the connection. On SQLite
// it is run through SQLite's own API, its values bound and read as Qt's
// driver binds and reads them and its failure told in the database's words
// as Qt's driver tells it; on PostgreSQL a write is run through libpq, each
// value bound once as a parameter, a read through Qt.
class TShapeStatement {
 public:
  // aTable: the written table, upper case; empty for a read.
  TShapeStatement(TDatabase& db, const QString& sql, const QString& table) : FTable(table) {
    if (db.Dialect().DialectKind() == TSqlDialect::Kind::PostgreSQL && !table.isEmpty()) {
      FPgName = db.PostgresStatement(sql, int(sql.count(u'?')), &FPg);
      return;
    }
    FQuery = db.KeptStatement(sql);
    if (db.Dialect().DialectKind() == TSqlDialect::Kind::SQLite) FSt = TDatabase::SqliteStatement(*FQuery, sql);
  }
  // The next parameter's value, for a column of this kind: on SQLite bound
  // at once, elsewhere as Qt's value of it. Raises EVariantError.
  void Bind(TDatabase& db, const Variant& v, TColumnKind kind) {
    if (FPg) {
      if (FBound == FPgParams.size()) FPgParams.emplace_back();
      TDatabase::BindPostgres(v, kind, &FPgParams[FBound]);
      ++FBound;
      return;
    }
    if (!FSt) {
      FQuery->addBindValue(db.ToDb(v, kind));
      return;
    }
    const int i = NextSqlite();
    TDatabase::BindSqlite(FSt, i, v, kind, &FKept[size_t(i - 1)]);
  }
  // The next parameter's value, a text of a text column as UTF-8 that
  // stays in place until the statement has run; false where the value is
  // bound as Qt's (Bind then binds it).
  bool BindUtf8(const char* s, size_t n) {
    if (FPg) {
      if (FBound == FPgParams.size()) FPgParams.emplace_back();
      TDatabase::TPostgresParam& p = FPgParams[FBound++];
      p.binary = p.null = false;
      p.value.resize(qsizetype(n));
      std::memcpy(p.value.data(), s, n);
      return true;
    }
    if (!FSt) return false;
    sqlite3_bind_text(FSt, NextSqlite(), s, int(n), SQLITE_STATIC);
    return true;
  }
  // The next parameter's value, a number bound at once on SQLite; false
  // elsewhere (Bind then binds it).
  bool BindInt64(int64_t v) {
    if (!FSt) return false;
    sqlite3_bind_int64(FSt, NextSqlite(), v);
    return true;
  }
  bool BindMoney(Currency v) {
    if (!FSt) return false;
    TDatabase::BindSqliteMoney(FSt, NextSqlite(), v);
    return true;
  }
  bool BindMoment(const TDateTime& v) {
    if (!FSt) return false;
    const int i = NextSqlite();
    TDatabase::BindSqliteMoment(FSt, i, v, &FKept[size_t(i - 1)]);
    return true;
  }
  // PostgreSQL's write sent through the pipeline, its answer read later
  // (Run's failure raised then). Raises EStorageError.
  bool CanSend() const { return FPg != nullptr; }
  void Send(TDatabase::TPostgresPipeline& pipeline, const QString& label = QString()) {
    FBound = 0;
    ++FRuns;
    pipeline.Send(FPg, FPgName, FPgParams, label);
  }
  pg_conn* PostgresConnection() const { return FPg; }
  // Raises EStorageError with the database's text.
  void Run() {
    if (FPg) {
      FBound = 0;
      ++FRuns;
      FChanges = TDatabase::RunPostgres(FPg, FPgName, FPgParams);
      return;
    }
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
  // Its values bound by the statement itself (SQLite's or libpq's), so
  // that Unbind can drop them.
  bool Direct() const { return FSt || FPg; }
  // The values bound so far dropped, the statement not run.
  void Unbind() {
    if (FSt) Reset();
    FBound = 0;
  }
  int RowsAffected() const { return FSt || FPg ? FChanges : FQuery->numRowsAffected(); }
  // The runs counted as writes once for all (nothing reads the counts
  // before the delta is through).
  ~TShapeStatement() {
    if (!FTable.isEmpty()) TDatabase::CountWrites(FTable, FRuns);
  }
  TShapeStatement(const TShapeStatement&) = delete;
  TShapeStatement& operator=(const TShapeStatement&) = delete;

 private:
  // The SQLite statement's next parameter, its kept block made.
  int NextSqlite() {
    if (FBound == FKept.size()) FKept.emplace_back();
    return int(++FBound);
  }
  int Step() {
    const int rc = sqlite3_step(FSt);
    ++FRuns;
    FError.clear();
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) FError = TDatabase::SqliteError(FSt, rc);
    return rc;
  }
  void Reset() {
    sqlite3_reset(FSt);
    sqlite3_clear_bindings(FSt);
    FBound = 0;
  }

  std::shared_ptr<QSqlQuery> FQuery;
  sqlite3_stmt* FSt = nullptr;
  pg_conn* FPg = nullptr;
  std::string FPgName;
  std::vector<TDatabase::TPostgresParam> FPgParams;
  QString FTable;  // upper case
  // The texts and bytes bound to the statement's parameters (a deque: they
  // stay in place as it grows).
  std::deque<TDatabase::TBoundText> FKept;
  size_t FBound = 0;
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

// A delta as read for a save: the packet's cells kept as they were read,
// a text without escapes as a view into the delta's bytes, so that a value
// is bound without being boxed; a rule's Variant of a value is made when it
// is read (as TDataPacket::Parse makes it). Stays where it was read.
class TCellDelta {
 public:
  struct TValue {
    packet_codec::Cell::Kind kind = packet_codec::Cell::Null;
    bool utf16 = false;  // a text in FTexts16 (it had escapes), else in FBytes
    uint32_t units = 0;  // a text's length in UTF-16 units
    int64_t i = 0;
    double d = 0;
    // A text's offset and length (bytes or units), a blob's index; a
    // request's body is far below 4 GiB.
    uint32_t at = 0, len = 0;
  };
  class TValues {
   public:
    TValues(const TCellDelta& d, size_t first) : FDelta(&d), FFirst(first) {}
    Variant operator[](size_t i) const { return FDelta->VariantAt(FFirst + i, i); }
    const TValue& Cell(size_t i) const { return FDelta->FValues[FFirst + i]; }
    // Whether field i holds a text of the same code units here and in other.
    bool SameText(size_t i, const TValues& other) const {
      const TValue& a = Cell(i);
      const TValue& b = other.Cell(i);
      if (a.utf16 != b.utf16 || a.len != b.len) return false;
      if (a.utf16)
        return std::equal(FDelta->FTexts16.begin() + a.at, FDelta->FTexts16.begin() + a.at + a.len,
                          other.FDelta->FTexts16.begin() + b.at);
      return std::memcmp(FDelta->FBytes.constData() + a.at, other.FDelta->FBytes.constData() + b.at, a.len) == 0;
    }
    // A non-empty text of the document's bytes, as they are.
    const char* PlainText(size_t i) const {
      const TValue& v = Cell(i);
      return v.kind == packet_codec::Cell::Text && !v.utf16 && v.len > 0 ? FDelta->FBytes.constData() + v.at
                                                                         : nullptr;
    }

   private:
    const TCellDelta* FDelta;
    size_t FFirst;
  };
  struct TRow {
    TPacketRowState State;
    TValues Values, Original;
  };

  TCellDelta() = default;
  TCellDelta(const TCellDelta&) = delete;
  TCellDelta& operator=(const TCellDelta&) = delete;
  // Raises EDataPacketError.
  void Read(const QByteArray& json) {
    FBytes = json;
    TSink sink(*this);
    packet_codec::Read(FBytes, sink);
  }

  std::vector<TPacketField> Fields;
  std::vector<TRow> Rows;

 private:
  class TSink : public packet_codec::Sink {
   public:
    explicit TSink(TCellDelta& d) : FD(d) { utf8Texts = true; }
    void Fields(std::vector<TPacketField> fields) override { FD.Fields = std::move(fields); }
    void BeginValues(bool original) override { (original ? FOriginal : FValues) = FD.FValues.size(); }
    void Value(int, const packet_codec::Cell& c) override {
      TValue& v = FD.FValues.emplace_back();
      v.kind = c.kind;
      v.i = c.i;
      v.d = c.d;
      if (c.kind == packet_codec::Cell::Text) {
        v.units = uint32_t(c.textLen);
        if (c.utf8) {
          v.at = uint32_t(c.utf8 - FD.FBytes.constData());
          v.len = uint32_t(c.utf8Len);
        } else {
          v.utf16 = true;
          v.at = uint32_t(FD.FTexts16.size());
          v.len = uint32_t(c.textLen);
          FD.FTexts16.append(c.text, size_t(c.textLen));
        }
      } else if (c.kind == packet_codec::Cell::Bytes) {
        v.at = uint32_t(FD.FBlobs.size());
        FD.FBlobs.push_back(c.bytes);
      }
    }
    void EndRow(TPacketRowState state) override {
      FD.Rows.push_back({state, TValues(FD, FValues), TValues(FD, FOriginal)});
      FValues = FOriginal = 0;
    }

   private:
    TCellDelta& FD;
    size_t FValues = 0, FOriginal = 0;
  };

  Variant VariantAt(size_t at, size_t field) const {
    const TValue& v = FValues[at];
    packet_codec::Cell c;
    c.kind = v.kind;
    c.i = v.i;
    c.d = v.d;
    switch (v.kind) {
      case packet_codec::Cell::Text:
        if (!v.utf16 && v.len > 0)
          return Variant(QString::fromUtf8(FBytes.constData() + v.at, qsizetype(v.len)));
        c.text = v.utf16 ? FTexts16.data() + v.at : u"";
        c.textLen = v.units;
        break;
      case packet_codec::Cell::Bytes:
        c.bytes = FBlobs[v.at];
        break;
      default:
        break;
    }
    return packet_codec::VariantFromCell(Fields[field].DataType, c);
  }

  QByteArray FBytes;
  std::vector<TValue> FValues;
  std::u16string FTexts16;
  std::vector<QByteArray> FBlobs;
};

TDeltaCells::TDeltaCells(const QByteArray& delta) : FCells(std::make_unique<TCellDelta>()) { FCells->Read(delta); }
TDeltaCells::~TDeltaCells() = default;

int TDeltaCells::FieldIndex(const QString& name) const { return PacketFieldIndex(FCells->Fields, name); }

QStringList TDeltaCells::Texts(int field) const {
  QStringList texts;
  const size_t at = size_t(field);
  const auto add = [&](const TCellDelta::TValues& values) {
    if (values.Cell(at).kind == packet_codec::Cell::Null) return;
    if (const QString text = values[at].toString(); !text.isEmpty()) texts << text;
  };
  for (const TCellDelta::TRow& row : FCells->Rows) {
    if (row.State != TPacketRowState::Deleted) add(row.Values);
    if (row.State != TPacketRowState::Inserted) add(row.Original);
  }
  return texts;
}

namespace {

// A value of a delta's row: whether it is none (the column's default then
// applies to an inserted row), and its text as the delta's bytes have it.
bool IsClear(const std::vector<Variant>& values, size_t i) { return values[i].isEmptyOrNull(); }
bool IsClear(const TCellDelta::TValues& values, size_t i) {
  return values.Cell(i).kind == packet_codec::Cell::Null;
}
const char* PlainText(const std::vector<Variant>&, size_t, size_t*, qsizetype*) { return nullptr; }
// The packet's cell of a value, where the row keeps its cells.
const TCellDelta::TValue* CellAt(const std::vector<Variant>&, size_t) { return nullptr; }
const TCellDelta::TValue* CellAt(const TCellDelta::TValues& values, size_t i) { return &values.Cell(i); }
const char* PlainText(const TCellDelta::TValues& values, size_t i, size_t* bytes, qsizetype* units) {
  const char* s = values.PlainText(i);
  if (s) {
    *bytes = values.Cell(i).len;
    *units = values.Cell(i).units;
  }
  return s;
}
// Whether a row has no value of the field (a packet's rows always have one).
bool IsUnassigned(const std::vector<Variant>& values, size_t i) { return values[i].isUnassigned(); }
bool IsUnassigned(const TCellDelta::TValues&, size_t) { return false; }
// A value and its original written alike in the delta: the same value,
// found without making either (false says nothing).
bool SameCells(const std::vector<Variant>&, const std::vector<Variant>&, size_t) { return false; }
bool SameCells(const TCellDelta::TValues& values, const TCellDelta::TValues& original, size_t i) {
  const TCellDelta::TValue& a = values.Cell(i);
  const TCellDelta::TValue& b = original.Cell(i);
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case packet_codec::Cell::Null:
      return true;
    case packet_codec::Cell::Int:
    case packet_codec::Cell::Money:
      return a.i == b.i;
    case packet_codec::Cell::Text:
      return values.SameText(i, original);
    default:
      return false;
  }
}

}  // namespace

QSqlQuery TPacketService::Rows(const QString& sql, const std::vector<Variant>& params) {
  QSqlQuery q = FDb.Prepare(sql);
  for (const Variant& p : params) q.addBindValue(FDb.ToDb(p, KindOfVariant(p)));
  TDatabase::Exec(q);
  return q;
}

namespace {

// The fields of a statement's packet and each column's kind as far as the
// statement tells it: on PostgreSQL its result type; on SQLite the declared
// type of the column it reads, or for an expression (not declared) the kind
// of its values, settled once they are read.
struct TPacketKinds {
  std::vector<TPacketField> fields;
  std::vector<TColumnKind> kinds;
  std::vector<bool> declared;
  std::optional<TSqliteExpressionKinds> expressions;
};

void ReadStatementKinds(TDatabase& db, QSqlQuery& q, sqlite3_stmt* st, const QString& sql,
                        const TPacketService::TQueryOptions& options, TPacketKinds& k) {
  const TTableInfo* keyTable = options.keyTable.isEmpty() ? nullptr : db.Catalog().Table(options.keyTable);
  const QSqlRecord rec = q.record();
  const int count = rec.count();
  k.kinds.assign(size_t(count), TColumnKind::Text);
  k.declared.assign(size_t(count), true);
  for (int i = 0; i < count; ++i) {
    TPacketField f;
    f.Name = rec.fieldName(i).toUpper();
    if (st) {
      const char* decl = sqlite3_column_decltype(st, i);
      int size = 0;
      if (decl)
        k.kinds[size_t(i)] = KindOfDeclaredType(QString::fromUtf8(decl), &size);
      else
        k.declared[size_t(i)] = false;
    } else {
      k.kinds[size_t(i)] = KindOfPostgresType(rec.field(i).typeID());
    }
    if (const TColumnInfo* col = keyTable ? keyTable->Column(f.Name) : nullptr) {
      f.InKey = col->keyIndex >= 0;
      if (col->kind == TColumnKind::Text) f.Size = col->size;
    }
    k.fields.push_back(f);
  }
  if (st && std::find(k.declared.begin(), k.declared.end(), false) != k.declared.end())
    k.expressions.emplace(sql, db.Catalog());
}

// The kinds of a kept read as its first run found them, by its statement,
// kept while the statement is (one made anew after a schema change reads
// them anew).
struct TKeptKinds {
  std::weak_ptr<QSqlQuery> statement;
  QString keyTable;
  TPacketKinds kinds;
};
thread_local std::unordered_map<const QSqlQuery*, TKeptKinds> tKeptKinds;
constexpr size_t MostKeptKinds = 512;

// kept: the statement when TDatabase keeps it, else nullptr.
void ReadKinds(TDatabase& db, QSqlQuery& q, sqlite3_stmt* st, const QString& sql,
               const TPacketService::TQueryOptions& options, TPacketKinds& k,
               const std::shared_ptr<QSqlQuery>* kept) {
  if (!kept) return ReadStatementKinds(db, q, st, sql, options, k);
  auto it = tKeptKinds.find(kept->get());
  if (it != tKeptKinds.end() && it->second.statement.lock() == *kept &&
      it->second.keyTable == options.keyTable) {
    const TPacketKinds& known = it->second.kinds;
    k.fields = known.fields;
    k.kinds = known.kinds;
    k.declared = known.declared;
    k.expressions.reset();
    if (known.expressions) k.expressions.emplace(*known.expressions);
    return;
  }
  ReadStatementKinds(db, q, st, sql, options, k);
  if (it != tKeptKinds.end()) tKeptKinds.erase(it);
  if (tKeptKinds.size() >= MostKeptKinds) tKeptKinds.clear();
  tKeptKinds.emplace(kept->get(), TKeptKinds{*kept, options.keyTable, k});
}

// The rows of the executed statement with every value held until the
// column kinds are settled.
TDataPacket DecodedRows(TDatabase& db, QSqlQuery& q, const QString& sql,
                        const TPacketService::TQueryOptions& options,
                        const std::shared_ptr<QSqlQuery>* kept = nullptr) {
  const bool sqlite = db.Dialect().DialectKind() == TSqlDialect::Kind::SQLite;
  sqlite3_stmt* st = sqlite ? TDatabase::SqliteStatement(q, sql) : nullptr;
  TPacketKinds k;
  ReadKinds(db, q, st, sql, options, k, kept);
  const int count = int(k.fields.size());
  std::vector<TColumnKind>& kinds = k.kinds;
  const std::vector<bool>& declared = k.declared;
  TDataPacket packet;
  packet.Fields = std::move(k.fields);
  std::vector<TSqliteValueKind> valueKinds(st ? size_t(count) : 0);
  std::vector<std::vector<QVariant>> raw;
  const auto take = [&](const auto& value) {
    std::vector<QVariant>& row = raw.emplace_back();
    row.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
      row.push_back(value(i));
      // The statement stands on the row taken.
      if (st && !declared[size_t(i)]) valueKinds[size_t(i)].Add(sqlite3_column_type(st, i), row.back());
    }
  };
  const auto queryValue = [&q](int i) { return q.value(i); };
  if (!st) {
    while (q.next()) take(queryValue);
  } else if (q.next()) {
    // SQLite: the query read the first row when it ran; the others are
    // stepped here, each cell as the driver gives it, without its cache.
    take(queryValue);
    for (;;) {
      const int rc = sqlite3_step(st);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) throw EStorageError(TDatabase::SqliteError(st, rc));
      take([st](int i) { return TDatabase::SqliteColumn(st, i); });
    }
  }
  for (size_t i = 0; st && i < size_t(count); ++i) {
    if (!declared[i]) {
      TColumnKind stated;
      const TColumnKind held = valueKinds[i].Kind();
      if (!k.expressions->KindOf(packet.Fields[i].Name, &stated))
        kinds[i] = held;
      else if (stated == TColumnKind::Integer && held == TColumnKind::Double)
        kinds[i] = TColumnKind::Double;  // never a fraction cut off
      else
        kinds[i] = stated;
    }
    if (kinds[i] == TColumnKind::Text) continue;
    // SQLite keeps any value in any column: text that is no value of the
    // column's kind keeps the column text, never 0; an empty text is none.
    bool fits = true;
    for (const std::vector<QVariant>& row : raw)
      if (!FitsKind(row[i], kinds[i])) {
        fits = false;
        break;
      }
    if (!fits) {
      kinds[i] = TColumnKind::Text;
      continue;
    }
    for (std::vector<QVariant>& row : raw)
      if (row[i].typeId() == QMetaType::QString && row[i].toString().trimmed().isEmpty()) row[i] = QVariant();
  }
  for (size_t i = 0; i < kinds.size(); ++i) {
    packet.Fields[i].DataType = FieldTypeOf(kinds[i]);
    if (kinds[i] != TColumnKind::Text) packet.Fields[i].Size = 0;
  }
  packet.Rows.reserve(raw.size());
  for (const std::vector<QVariant>& values : raw) {
    TPacketRow row;
    row.Values.reserve(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) row.Values.push_back(db.FromDb(values[i], kinds[i]));
    packet.Rows.push_back(std::move(row));
  }
  return packet;
}

// A value of a column whose kind is settled, as DecodedRows and the packet
// writer turn it: the database's value in the column's kind as a cell.
// The cell is the caller's, one for all of a statement's values: clearing
// a new one took longer than writing a null.
void WriteSqliteCell(TDatabase& db, sqlite3_stmt* st, int i, int storage, TColumnKind kind, TFieldType type,
                     packet_codec::Writer& w, packet_codec::Cell& cell) {
  cell.kind = packet_codec::Cell::Null;
  switch (storage) {
    case SQLITE_NULL:
      w.Value(cell);
      return;
    case SQLITE_INTEGER: {
      const int64_t n = sqlite3_column_int64(st, i);
      if (kind == TColumnKind::Integer && n >= INT32_MIN && n <= INT32_MAX) {
        cell.kind = packet_codec::Cell::Int;
        cell.i = n;
      } else if (kind == TColumnKind::Money) {
        cell.kind = packet_codec::Cell::Money;
        cell.i = Currency::fromInt64(n).raw();
      } else if (kind == TColumnKind::Boolean) {
        cell.kind = packet_codec::Cell::Int;
        cell.i = n != 0 ? 1 : 0;
      } else {
        break;
      }
      w.Value(cell);
      return;
    }
    case SQLITE_FLOAT:
      if (kind == TColumnKind::Money) {
        cell.kind = packet_codec::Cell::Money;
        cell.i = Currency::fromDouble(sqlite3_column_double(st, i)).raw();
      } else if (kind == TColumnKind::Double) {
        cell.kind = packet_codec::Cell::Double;
        cell.d = sqlite3_column_double(st, i);
      } else {
        break;
      }
      w.Value(cell);
      return;
    case SQLITE_TEXT:
      if (kind == TColumnKind::Text) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        const size_t bytes = size_t(sqlite3_column_bytes(st, i));
        if (packet_codec::PlainUtf8(text, bytes)) {
          w.Utf8Value(text, bytes);
          return;
        }
      }
      break;
    default:
      break;
  }
  w.Value(packet_codec::CellFromVariant(type, db.FromDb(TDatabase::SqliteColumn(st, i), kind)));
}

// Whether a value of an expression's column keeps the kind its first value
// gave it, as TSqliteValueKind settles it after the last.
bool KeepsKind(TColumnKind kind, int storage, sqlite3_stmt* st, int i) {
  switch (kind) {
    case TColumnKind::Text:
      return true;
    case TColumnKind::Double:
      return storage == SQLITE_FLOAT || storage == SQLITE_INTEGER;
    case TColumnKind::Integer:
      return storage == SQLITE_INTEGER;
    case TColumnKind::Blob:
      return storage == SQLITE_BLOB;
    case TColumnKind::DateTime:
      return storage == SQLITE_TEXT && IsSqliteMomentText(TDatabase::SqliteColumn(st, i).toString());
    default:
      return false;
  }
}

TColumnKind KindOfFirst(int storage, sqlite3_stmt* st, int i) {
  switch (storage) {
    case SQLITE_INTEGER:
      return TColumnKind::Integer;
    case SQLITE_FLOAT:
      return TColumnKind::Double;
    case SQLITE_BLOB:
      return TColumnKind::Blob;
    default:
      return IsSqliteMomentText(TDatabase::SqliteColumn(st, i).toString()) ? TColumnKind::DateTime
                                                                           : TColumnKind::Text;
  }
}

// SQLite: the rows of the executed statement written into the packet as
// they are stepped, each column in the kind the statement tells, an
// expression's that it does not tell in the kind of its first value (its
// field named once the rows are through). False (nothing kept) when a value
// would have settled a column as another kind (a fraction in a
// whole-number expression, a text that is no value of the column's kind,
// an expression's values of several kinds): DecodedRows then reads the
// statement again.
bool StreamedRows(TDatabase& db, QSqlQuery& q, sqlite3_stmt* st, const QString& sql,
                  const TPacketService::TQueryOptions& options, QByteArray* packet,
                  const std::shared_ptr<QSqlQuery>* kept = nullptr) {
  TPacketKinds k;
  ReadKinds(db, q, st, sql, options, k, kept);
  const size_t count = k.fields.size();
  enum TGuess : uint8_t { Told, WholeExpression, Unknown, ByFirst };
  std::vector<TGuess> guess(count, Told);
  for (size_t i = 0; i < count; ++i) {
    if (!k.declared[i]) {
      if (!k.expressions->KindOf(k.fields[i].Name, &k.kinds[i]))
        guess[i] = Unknown, k.kinds[i] = TColumnKind::Text;
      else if (k.kinds[i] == TColumnKind::Integer)
        guess[i] = WholeExpression;
    }
    k.fields[i].DataType = FieldTypeOf(k.kinds[i]);
    if (k.kinds[i] != TColumnKind::Text) k.fields[i].Size = 0;
  }
  const std::vector<TPacketField> told = k.fields;
  CheckPacketFields(k.fields);
  packet_codec::Writer w(k.fields);
  packet_codec::Cell cell;
  if (q.next()) {
    for (;;) {
      w.BeginRow(TPacketRowState::Unmodified);
      w.BeginValues(false);
      for (size_t c = 0; c < count; ++c) {
        const int i = int(c);
        const int storage = sqlite3_column_type(st, i);
        if (storage != SQLITE_NULL && guess[c] >= Unknown) {
          if (guess[c] == Unknown) {
            guess[c] = ByFirst;
            k.kinds[c] = KindOfFirst(storage, st, i);
            k.fields[c].DataType = FieldTypeOf(k.kinds[c]);
            if (k.kinds[c] != TColumnKind::Text) k.fields[c].Size = 0;
          } else if (!KeepsKind(k.kinds[c], storage, st, i)) {
            return false;
          }
        }
        const TColumnKind kind = k.kinds[c];
        if (guess[c] == WholeExpression && storage == SQLITE_FLOAT) return false;
        if (storage == SQLITE_TEXT && kind != TColumnKind::Text) {
          const QVariant v = TDatabase::SqliteColumn(st, i);
          if (!FitsKind(v, kind)) return false;
          if (v.toString().trimmed().isEmpty()) {
            cell.kind = packet_codec::Cell::Null;
            w.Value(cell);
            continue;
          }
        }
        WriteSqliteCell(db, st, i, storage, kind, k.fields[c].DataType, w, cell);
      }
      w.EndValues();
      w.EndRow();
      const int rc = sqlite3_step(st);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) throw EStorageError(TDatabase::SqliteError(st, rc));
    }
  }
  *packet = w.Finish();
  if (std::find(guess.begin(), guess.end(), ByFirst) != guess.end()) {
    // The fields as the rows settled them in place of those first written.
    const qsizetype written = packet_codec::Writer(told).Finish().size() - 2;
    QByteArray fields = packet_codec::Writer(k.fields).Finish();
    fields.chop(2);
    *packet = fields + packet->mid(written);
  }
  return true;
}

}  // namespace

namespace {

// A read kept prepared on the thread's connection: a statement that begins
// with SELECT (its rows all read before the next statement of the thread).
bool KeptRead(const QString& sql) {
  qsizetype i = 0;
  while (i < sql.size() && sql[i].isSpace()) ++i;
  return QStringView(sql).mid(i, 6).compare(u"SELECT", Qt::CaseInsensitive) == 0 &&
         (i + 6 == sql.size() || sql[i + 6].isSpace());
}

// The kept statement run with params bound in order (as Rows binds them),
// again where a read needs its rows twice.
class TKeptRun {
 public:
  TKeptRun(TDatabase& db, const QString& sql, const std::vector<Variant>& params)
      : FDb(db), FParams(params), FQuery(db.KeptStatement(sql)) {
    Run();
  }
  void Run() {
    FQuery->finish();
    for (const Variant& p : FParams) FQuery->addBindValue(FDb.ToDb(p, KindOfVariant(p)));
    TDatabase::Exec(*FQuery);
  }
  QSqlQuery& Query() { return *FQuery; }
  const std::shared_ptr<QSqlQuery>* Kept() const { return &FQuery.Statement(); }

 private:
  TDatabase& FDb;
  const std::vector<Variant>& FParams;
  TDatabase::TKeptQuery FQuery;
};

}  // namespace

QByteArray TPacketService::QueryPacket(const QString& sql, const std::vector<Variant>& params,
                                       const TQueryOptions& options) {
  std::optional<TKeptRun> run;
  std::optional<QSqlQuery> fresh;
  if (KeptRead(sql))
    run.emplace(FDb, sql, params);
  else
    fresh.emplace(Rows(sql, params));
  QSqlQuery& q = run ? run->Query() : *fresh;
  const std::shared_ptr<QSqlQuery>* kept = run ? run->Kept() : nullptr;
  if (FDb.Dialect().DialectKind() == TSqlDialect::Kind::SQLite) {
    sqlite3_stmt* st = TDatabase::SqliteStatement(q, sql);
    QByteArray packet;
    if (sqlite3_stmt_readonly(st)) {
      if (StreamedRows(FDb, q, st, sql, options, &packet, kept)) return packet;
      if (run) {
        run->Run();
      } else {
        q.finish();
        q = Rows(sql, params);
      }
    }
  }
  return DecodedRows(FDb, q, sql, options, kept).ToJson();
}

TDataPacket TPacketService::QueryDecoded(const QString& sql, const std::vector<Variant>& params,
                                         const TQueryOptions& options) {
  if (KeptRead(sql)) {
    TKeptRun run(FDb, sql, params);
    return DecodedRows(FDb, run.Query(), sql, options, run.Kept());
  }
  QSqlQuery q = Rows(sql, params);
  return DecodedRows(FDb, q, sql, options);
}

void TPacketService::ApplyDelta(const QString& tableName, const TDataPacket& delta) {
  Apply(tableName, delta);
}

void TPacketService::ApplyDelta(const QString& tableName, const TDeltaCells& delta) {
  Apply(tableName, *delta.FCells);
}

template <class TDelta>
void TPacketService::Apply(const QString& tableName, const TDelta& delta) {
  if (!StoredValueGuard::Watches(tableName)) {
    ApplyDeltaRows(tableName, delta, false);
    return;
  }
  // Alone (outside a save) the delta is checked by itself.
  StoredValueGuard::TScope guard(FDb);
  ApplyDeltaRows(tableName, delta, true);
  guard.Close();
}

template <class TDelta>
void TPacketService::ApplyDeltaRows(const QString& tableName, const TDelta& delta, bool noted) {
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
  // The columns that name the row's operator (TOperatorFields): a name the
  // row writes there is the call's operator's, cut to the column's width.
  // Empty when the call has no operator or the table declares none.
  std::vector<Variant> stamps;
  std::vector<char> stamped;
  if (!FOperator.isEmpty())
    if (const QStringList* fields = TOperatorFields::Of(sqlName)) {
      stamps.resize(cols.size());
      stamped.assign(cols.size(), 0);
      for (size_t i = 0; i < cols.size(); ++i) {
        const TColumnInfo& c = *cols[i].column;
        if (c.kind != TColumnKind::Text || !fields->contains(c.name.toUpper())) continue;
        stamped[i] = 1;
        stamps[i] = Variant(c.size > 0 ? FOperator.left(c.size) : FOperator);
      }
    }
  const TSqlDialect& dialect = FDb.Dialect();
  QStringList where;
  for (const TMappedColumn& k : keys) where << k.column->name + QStringLiteral(" = ?");
  const QString whereSql = where.join(QStringLiteral(" AND "));

  // A value for the column: checked, then converted (value) or bound to the
  // statement's next parameter (bind).
  auto checkLength = [&](qsizetype units, const TColumnInfo& c) {
    if (c.kind == TColumnKind::Text && c.size > 0 && units > c.size)
      throw EApplyError(QStringLiteral("%1: the value of %2 is longer than %3 characters").arg(t, c.name.toUpper()).arg(c.size));
  };
  auto fitting = [&](const Variant& v, const TColumnInfo& c, auto&& convert) {
    try {
      if (c.kind == TColumnKind::Text && c.size > 0 && !v.isEmptyOrNull()) checkLength(v.toString().size(), c);
      return convert();
    } catch (const EVariantError& e) {
      throw EApplyError(QStringLiteral("%1: the value of %2 does not fit the column: %3")
                            .arg(t, c.name.toUpper(), QString::fromUtf8(e.what())));
    }
  };
  auto value = [&](const Variant& v, const TColumnInfo& c) { return fitting(v, c, [&] { return FDb.ToDb(v, c.kind); }); };
  auto bind = [&](TShapeStatement& q, const Variant& v, const TColumnInfo& c) {
    fitting(v, c, [&] { q.Bind(FDb, v, c.kind); });
  };
  // The row's value of a field: a text of the delta's bytes bound as it is.
  auto bindAt = [&](TShapeStatement& q, const auto& values, size_t field, const TColumnInfo& c) {
    size_t bytes = 0;
    qsizetype units = 0;
    if (c.kind == TColumnKind::Text)
      if (const char* text = PlainText(values, field, &bytes, &units)) {
        checkLength(units, c);
        if (q.BindUtf8(text, bytes)) return;
      }
    // A whole number, money or moment of a cell bound as its Variant binds,
    // without one.
    if (const auto* cell = CellAt(values, field)) {
      const TFieldType type = delta.Fields[field].DataType;
      if (c.kind == TColumnKind::Integer && cell->kind == packet_codec::Cell::Int &&
          (type == ftSmallint || type == ftInteger || type == ftAutoInc || type == ftLargeint)) {
        if (q.BindInt64(type == ftLargeint ? cell->i : int64_t(int32_t(cell->i)))) return;
      } else if (c.kind == TColumnKind::Money && cell->kind == packet_codec::Cell::Money) {
        if (q.BindMoney(Currency::fromRaw(cell->i))) return;
      } else if (c.kind == TColumnKind::DateTime && cell->kind == packet_codec::Cell::Double &&
                 (type == ftDateTime || type == ftDate || type == ftTime)) {
        if (q.BindMoment(TDateTime(cell->d))) return;
      }
    }
    bind(q, values[field], c);
  };
  // The row's value of column i as it is written: a name in an operator
  // column is the call's operator's.
  auto stampsAt = [&](const auto& values, size_t i) {
    return !stamped.empty() && stamped[i] && !IsClear(values, size_t(cols[i].field));
  };
  auto bindColumn = [&](TShapeStatement& q, const auto& values, size_t i) {
    if (stampsAt(values, i)) return bind(q, stamps[i], *cols[i].column);
    bindAt(q, values, size_t(cols[i].field), *cols[i].column);
  };
  auto written = [&](const auto& values, size_t i) {
    return stampsAt(values, i) ? stamps[i] : Variant(values[size_t(cols[i].field)]);
  };
  // The database's failure told as the table's.
  auto told = [&](auto&& run) {
    try {
      return run();
    } catch (const EStorageError& e) {
      throw EApplyError(QStringLiteral("%1: %2").arg(t, e.Message()));
    }
  };
  // On PostgreSQL the inserted rows of a delta that the money guard does not
  // watch go through a pipeline, whose answers are read before anything else
  // runs on the connection; a failure is the first row's that failed. In a
  // save whose transaction has a pipeline of its own (the save's), they join
  // it and are answered with its commit, each failure told as its table's.
  TDatabase::TPostgresPipeline* const savePipeline = FDb.SavePipeline();
  auto toldSaved = [&](auto&& run) {
    try {
      return run();
    } catch (const EStorageError& e) {
      throw EApplyError(e.Message());
    }
  };
  std::optional<TDatabase::TPostgresPipeline> pipeline;
  bool pipelineChecked = false;
  auto flush = [&] {
    if (savePipeline && savePipeline->Pending()) toldSaved([&] { savePipeline->Flush(); });
    if (pipeline && pipeline->Pending()) told([&] { pipeline->Flush(); });
  };
  auto exec = [&](TShapeStatement& q) {
    flush();
    told([&] { q.Run(); });
  };
  auto insert = [&](TShapeStatement& q) {
    if (!noted && q.CanSend()) {
      if (savePipeline) return toldSaved([&] { q.Send(*savePipeline, t); });
      if (!pipelineChecked) {
        pipelineChecked = true;
        if (TDatabase::TPostgresPipeline::Usable(q.PostgresConnection())) pipeline.emplace();
      }
      if (pipeline) return told([&] { q.Send(*pipeline); });
    }
    exec(q);
  };
  // One statement per shape (the columns it names), its values bound anew
  // per row; the row's shape is found without writing its statement's text.
  const QString upperName = sqlName.toUpper();
  std::map<std::string, TShapeStatement> inserts, updates, guardedWrites;
  std::optional<TShapeStatement> deleteRow, readRow;
  std::string shape, guardShape;
  auto statementOf = [&](std::map<std::string, TShapeStatement>& shapes, const std::string& key,
                         auto sql) -> TShapeStatement& {
    auto it = shapes.find(key);
    if (it == shapes.end()) {
      // A statement is prepared outside the pipeline; the save's waits
      // only for one not yet prepared.
      if (!savePipeline) flush();
      it = shapes.try_emplace(key, FDb, sql(), upperName).first;
    }
    return it->second;
  };
  auto statement = [&](std::map<std::string, TShapeStatement>& shapes, auto sql) -> TShapeStatement& {
    return statementOf(shapes, shape, sql);
  };
  auto keyText = [&](const auto& values) {
    QStringList parts;
    for (const TMappedColumn& k : keys)
      parts << delta.Fields[size_t(k.field)].Name + QLatin1Char('=') + values[size_t(k.field)].toString();
    return parts.join(QStringLiteral(", "));
  };

  // A modified or deleted row written only where it still holds the
  // delta's original values, compared in the statement's own WHERE: one
  // statement where the row's read and its write were two. False when no
  // row matched (changed, gone, or stored in another spelling of the same
  // values) or an original does not bind: the row is then read and
  // compared as the rule for every changed row has it.
  const QString sameValue = dialect.DialectKind() == TSqlDialect::Kind::PostgreSQL
                                ? QStringLiteral(" IS NOT DISTINCT FROM ?")
                                : QStringLiteral(" IS ?");
  auto guardedWrite = [&](const auto& row) -> bool {
    // Per column: '1' compared with its original, '0' not (a key, or no
    // original).
    guardShape.assign(1, row.State == TPacketRowState::Deleted ? 'D' : 'U');
    if (row.State == TPacketRowState::Modified) guardShape += shape;
    for (size_t i = 0; i < cols.size(); ++i) {
      const TMappedColumn& m = cols[i];
      const bool key =
          std::any_of(keys.begin(), keys.end(), [&](const TMappedColumn& k) { return k.field == m.field; });
      guardShape += key || IsUnassigned(row.Original, size_t(m.field)) ? '0' : '1';
    }
    const size_t compared = guardShape.size() - cols.size();
    TShapeStatement& q = statementOf(guardedWrites, guardShape, [&] {
      QStringList sets, same;
      for (size_t i = 0; i < cols.size(); ++i) {
        const QString& name = cols[i].column->name;
        if (row.State == TPacketRowState::Modified && shape[i] == '1') sets << name + QStringLiteral(" = ?");
        if (guardShape[compared + i] == '1') same << name + sameValue;
      }
      const QString where =
          whereSql +
          (same.isEmpty() ? QString() : QStringLiteral(" AND ") + same.join(QStringLiteral(" AND ")));
      return row.State == TPacketRowState::Modified
                 ? QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                       .arg(sqlName, sets.join(QStringLiteral(", ")), where)
                 : QStringLiteral("DELETE FROM %1 WHERE %2").arg(sqlName, where);
    });
    if (!q.Direct()) return false;
    try {
      if (row.State == TPacketRowState::Modified)
        for (size_t i = 0; i < cols.size(); ++i)
          if (shape[i] == '1') bindColumn(q, row.Values, i);
      for (const TMappedColumn& k : keys) bind(q, row.Original[size_t(k.field)], *k.column);
      for (size_t i = 0; i < cols.size(); ++i) {
        const TMappedColumn& m = cols[i];
        if (guardShape[compared + i] != '1') continue;
        size_t bytes = 0;
        qsizetype units = 0;
        const char* text = m.column->kind == TColumnKind::Text
                               ? PlainText(row.Original, size_t(m.field), &bytes, &units)
                               : nullptr;
        if (!text || !q.BindUtf8(text, bytes)) q.Bind(FDb, row.Original[size_t(m.field)], m.column->kind);
      }
    } catch (const std::exception&) {
      q.Unbind();
      return false;
    }
    exec(q);
    return q.RowsAffected() == 1;
  };

  auto apply = [&] {
    for (const auto& row : delta.Rows) {
      if (row.State == TPacketRowState::Unmodified) continue;
      if (row.State == TPacketRowState::Inserted) {
        shape.assign(cols.size(), '0');
        bool any = false;
        for (size_t i = 0; i < cols.size(); ++i)
          if (!IsClear(row.Values, size_t(cols[i].field))) {  // else the column's default applies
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
          if (shape[i] == '1') bindColumn(q, row.Values, i);
        insert(q);
        if (noted) {
          std::map<QString, Variant> values;
          for (size_t i = 0; i < cols.size(); ++i)
            if (shape[i] == '1') values[cols[i].column->name.toUpper()] = written(row.Values, i);
          StoredValueGuard::NoteInserted(FDb, *table, std::move(values));
        }
        continue;
      }
      for (const TMappedColumn& k : keys)
        if (row.Original[size_t(k.field)].isEmptyOrNull())
          throw EApplyError(QStringLiteral("%1: a changed row has no original value of its key %2").arg(t, k.column->name.toUpper()));
      bool any = false;
      if (row.State == TPacketRowState::Modified) {
        shape.assign(cols.size(), '0');
        for (size_t i = 0; i < cols.size(); ++i) {
          const TMappedColumn& m = cols[i];
          if (SameCells(row.Values, row.Original, size_t(m.field)) ||
              Same(row.Values[size_t(m.field)], row.Original[size_t(m.field)], m.column->kind))
            continue;
          shape[i] = '1';
          any = true;
        }
      }
      if (!noted && (any || row.State == TPacketRowState::Deleted) && guardedWrite(row)) continue;
      // Modified or deleted: the row as it is now, locked until commit.
      {
        flush();
        if (!readRow) {
          QStringList names;
          for (const TMappedColumn& m : cols) names << m.column->name;
          readRow.emplace(FDb,
                          QStringLiteral("SELECT %1 FROM %2 WHERE %3%4")
                              .arg(names.join(QStringLiteral(", ")), sqlName, whereSql, dialect.LockRowSuffix()),
                          QString());
        }
        TShapeStatement& q = *readRow;
        for (const TMappedColumn& k : keys) bind(q, row.Original[size_t(k.field)], *k.column);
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
        if (!any) continue;
        pq = &statement(updates, [&] {
          QStringList sets;
          for (size_t i = 0; i < cols.size(); ++i)
            if (shape[i] == '1') sets << cols[i].column->name + QStringLiteral(" = ?");
          return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(sqlName, sets.join(QStringLiteral(", ")), whereSql);
        });
        for (size_t i = 0; i < cols.size(); ++i)
          if (shape[i] == '1') bindColumn(*pq, row.Values, i);
      } else {
        if (!deleteRow) deleteRow.emplace(FDb, QStringLiteral("DELETE FROM %1 WHERE %2").arg(sqlName, whereSql), upperName);
        pq = &*deleteRow;
      }
      if (noted) {
        QVariantList keyValues;
        for (const TMappedColumn& k : keys) keyValues << value(row.Original[size_t(k.field)], *k.column);
        std::map<QString, Variant> changed;
        if (row.State == TPacketRowState::Modified)
          for (size_t i = 0; i < cols.size(); ++i)
            if (shape[i] == '1') changed[cols[i].column->name.toUpper()] = written(row.Values, i);
        StoredValueGuard::NoteStored(FDb, *table, whereSql, keyValues, row.State, std::move(changed));
      }
      TShapeStatement& q = *pq;
      for (const TMappedColumn& k : keys) bind(q, row.Original[size_t(k.field)], *k.column);
      exec(q);
      if (q.RowsAffected() != 1)
        throw EApplyError(QStringLiteral("%1: %2 (%3)").arg(t, QString::fromUtf16(RecordChangedText), keyText(row.Original)));
    }
  };
  try {
    apply();
  } catch (...) {
    flush();  // a row sent before the failing one failed first
    throw;
  }
  if (pipeline) flush();
}

TApplyResult TPacketService::SaveDelta(const QString& table, const Variant& delta) {
  if (delta.isEmptyOrNull()) return {};
  TCellDelta cells;
  TSaveSteps steps;
  steps.before = [&] { cells.Read(delta.toBytes()); };
  steps.statements = [&] { Apply(table, cells); };
  steps.deltasOnly = true;
  return RunSave(FDb, steps);
}

TApplyResult TPacketService::SaveAll(const Variant& allData, const TDeltaTables& allowed) {
  if (allData.isEmptyOrNull()) return {};
  std::vector<TSaveAllRow> rows;
  // Parsed before the write lock is taken; a row that does not parse fails
  // when its turn comes, as if parsed then.
  std::deque<TCellDelta> deltas;
  std::vector<std::exception_ptr> broken;
  TSaveSteps steps;
  steps.before = [&] {
    const QByteArray packet = allData.toBytes();
    const TDataPacket all = TDataPacket::Parse(packet);
    rows = SaveAllRows(all);
    allowed.CheckSaveAll(all);
    broken.resize(rows.size());
    deltas.resize(rows.size());
    const auto read = [&](size_t i) {
      try {
        rows[i].Read([&cells = deltas[i]](const QByteArray& bytes) { cells.Read(bytes); });
      } catch (...) {
        broken[i] = std::current_exception();
      }
    };
    // A large packet's deltas are read side by side.
    if (packet.size() >= SpreadSaveAllBytes) return THelperThreads::Shared().Run(rows.size(), read);
    for (size_t i = 0; i < rows.size() && !(i > 0 && broken[i - 1]); ++i) read(i);
  };
  steps.statements = [&] {
    for (size_t i = 0; i < rows.size(); ++i) {
      if (broken[i]) std::rethrow_exception(broken[i]);
      Apply(rows[i].table, deltas[i]);
    }
  };
  steps.deltasOnly = true;
  return RunSave(FDb, steps);
}
