// The administrator's own queries: one reading statement of the query text,
// run on a connection that cannot write (SQLite opened read-only, a
// read-only transaction on PostgreSQL) under a time limit, the period bound
// as the named parameters :StartDate and :EndDate. The secrets are out of
// its reach by the database's own checks: on SQLite an authorizer denies
// reading them, on PostgreSQL the query runs as a role without privileges
// on them.
#include <sqlite3.h>

#include <QAtomicInteger>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QThread>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

#include "appserver/database.h"
#include "appserver/rules/user_query_limit.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/members/custom_browse_rule.h"

using namespace report_rows;

namespace {

[[noreturn]] void RefuseQuery(const char16_t* aText) { throw std::runtime_error(QString::fromUtf16(aText).toStdString()); }

constexpr const char16_t* SecretRefusal = u"自定义查询不能读取密码、指纹、密钥和服务器自己的记录!";

// What no query reads: the server's bookkeeping tables whole, and the
// passwords, fingerprint templates and keys of the others. The parameters'
// values hold the shop's payment and messaging keys among them.
const QStringList& SecretTables() {
  static const QStringList tables{QStringLiteral("T_LOGINTHROTTLE"), QStringLiteral("T_OPERATORSESSION"),
                                  QStringLiteral("T_OPERATORGRANT"), QStringLiteral("T_CHAINMESSAGE")};
  return tables;
}

struct TSecretColumn {
  const char* table;
  const char* column;
};
constexpr TSecretColumn SecretColumns[] = {
    {"T_USER", "F_PASSWORD"},          {"T_WORKER", "F_PASSWORD"},
    {"T_CLIENT", "F_PASSWORD"},        {"T_CARDPASSWORD", "F_PASSWORD"},
    {"T_AWOKECHECKOUT", "F_PASSWORD"}, {"T_FINGERPLATE", "F_FINGERPRINT"},
    {"T_CLIENTFINGERPLATE", "F_FINGERPRINT"}, {"T_SHOUQIANBA_TERMINAL", "TERMINAL_KEY"},
    {"T_SYSTEMPARAMETER", "F_VALUE"},
};

bool SecretRead(const QString& aTable, const QString& aColumn) {
  if (SecretTables().contains(aTable, Qt::CaseInsensitive)) return true;
  for (const TSecretColumn& c : SecretColumns)
    if (aTable.compare(QLatin1String(c.table), Qt::CaseInsensitive) == 0 &&
        aColumn.compare(QLatin1String(c.column), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// SQLite's authorizer: a read of a secret refuses the statement.
int SecretAuthorizer(void* aDenied, int aAction, const char* aTable, const char* aColumn, const char*, const char*) {
  if (aAction != SQLITE_READ || !aTable) return SQLITE_OK;
  if (!SecretRead(QString::fromUtf8(aTable), QString::fromUtf8(aColumn ? aColumn : ""))) return SQLITE_OK;
  *static_cast<bool*>(aDenied) = true;
  return SQLITE_DENY;
}

// PostgreSQL: the role the queries run as, with SELECT on every table of
// the schema but the secrets (granted column by column where a table holds
// one), made or renewed once per database of this process. A server user
// without CREATEROLE needs it made and granted by the database's
// administrator (docs/CHAIN.md).
const QString BrowseRole = QStringLiteral("wexo_custom_query");
constexpr const char16_t* BrowseRoleMissingText = u"自定义查询的数据库角色 wexo_custom_query 不可用,请联系管理员!";

QString BrowseRoleScript() {
  QString revokes;
  for (const QString& t : SecretTables())
    revokes += QStringLiteral("  IF to_regclass('%1') IS NOT NULL THEN EXECUTE 'REVOKE ALL ON %1 FROM %2'; END IF;\n")
                   .arg(t.toLower(), BrowseRole);
  QStringList done;
  for (const TSecretColumn& c : SecretColumns) {
    const QString table = QString::fromLatin1(c.table).toLower();
    if (done.contains(table)) continue;
    done << table;
    QStringList hidden;
    for (const TSecretColumn& o : SecretColumns)
      if (QString::fromLatin1(o.table).toLower() == table) hidden << QStringLiteral("'%1'").arg(QString::fromLatin1(o.column).toLower());
    revokes += QStringLiteral(
                   "  IF to_regclass('%1') IS NOT NULL THEN\n"
                   "    EXECUTE 'REVOKE ALL ON %1 FROM %2';\n"
                   "    SELECT string_agg(quote_ident(column_name), ', ') INTO cols FROM information_schema.columns\n"
                   "      WHERE table_schema = current_schema() AND table_name = '%1' AND column_name NOT IN (%3);\n"
                   "    IF cols IS NOT NULL THEN EXECUTE 'GRANT SELECT (' || cols || ') ON %1 TO %2'; END IF;\n"
                   "  END IF;\n")
                   .arg(table, BrowseRole, hidden.join(QStringLiteral(", ")));
  }
  return QStringLiteral(
             "DO $wexo$\nDECLARE cols text;\nBEGIN\n"
             "  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') THEN\n"
             "    BEGIN CREATE ROLE %1 NOLOGIN; EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END;\n"
             "  END IF;\n"
             "  IF NOT pg_has_role(current_user, '%1', 'USAGE') THEN\n"
             "    BEGIN EXECUTE format('GRANT %1 TO %I', current_user); EXCEPTION WHEN OTHERS THEN NULL; END;\n"
             "  END IF;\n"
             "  EXECUTE format('GRANT USAGE ON SCHEMA %I TO %1', current_schema());\n"
             "  EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA %I TO %1', current_schema());\n"
             "%2"
             "END $wexo$")
      .arg(BrowseRole, revokes);
}

void EnsureBrowseRole(TDatabase& db) {
  static std::mutex mutex;
  static std::set<uint64_t> ready;
  std::lock_guard lock(mutex);
  if (ready.count(db.Instance())) return;
  QSqlQuery q(db.Connection());
  if (!q.exec(BrowseRoleScript())) {
    // The role is missing and this user may not make it.
    if (q.lastError().nativeErrorCode() == QLatin1String("42501")) RefuseQuery(BrowseRoleMissingText);
    throw EStorageError(q.lastError().text());
  }
  ready.insert(db.Instance());
}

// The text without a last ";" and blanks; refused when a ";" outside
// quotes and comments leaves more than one statement.
QString OneQueryStatement(const QString& aSql) {
  QString sql = aSql.trimmed();
  while (sql.endsWith(u';')) sql = sql.chopped(1).trimmed();
  if (sql.isEmpty()) RefuseQuery(u"自定义查询语句为空");
  const qsizetype n = sql.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = sql[i];
    if (c == u'\'' || c == u'"') {
      // 'text' with '' inside, "name" with "" inside; E'...' takes \'.
      const bool escapes = c == u'\'' && i > 0 && (sql[i - 1] == u'E' || sql[i - 1] == u'e');
      for (++i; i < n; ++i) {
        if (escapes && sql[i] == u'\\') {
          ++i;
        } else if (sql[i] == c) {
          if (i + 1 < n && sql[i + 1] == c) ++i;
          else break;
        }
      }
    } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
      while (i < n && sql[i] != u'\n') ++i;
    } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
      int depth = 1;
      for (i += 2; i < n && depth > 0; ++i) {
        if (sql[i] == u'/' && i + 1 < n && sql[i + 1] == u'*') ++depth, ++i;
        else if (sql[i] == u'*' && i + 1 < n && sql[i + 1] == u'/') --depth, ++i;
      }
      --i;
    } else if (c == u'$') {
      // $tag$ ... $tag$
      qsizetype j = i + 1;
      while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_')) ++j;
      if (j < n && sql[j] == u'$') {
        const QString tag = sql.mid(i, j - i + 1);
        const qsizetype end = sql.indexOf(tag, j + 1);
        i = end < 0 ? n : end + tag.size() - 1;
      }
    } else if (c == u';') {
      RefuseQuery(u"自定义查询只能是一条查询语句");
    }
  }
  return sql;
}

// The period's bound of a text; an empty or unreadable one is open.
QVariant QueryBound(TDatabase& db, const QString& aText, bool aEnd) {
  TDateTime t;
  if (!TDateTime::TryStrToDateTime(NotNullText(aText).trimmed(), &t))
    t = aEnd ? TDateTime::EncodeDate(3000, 1, 1) : TDateTime::EncodeDate(1900, 1, 1);
  return DbTime(db, t);
}

void BindQueryPeriod(QSqlQuery& q, TDatabase& db, const QString& aSql, const QString& aStart, const QString& aEnd,
                bool aIsFilterDate) {
  // Without the period the bounds are open, so that one text serves both.
  const QVariant start = aIsFilterDate ? QueryBound(db, aStart, false) : QueryBound(db, QString(), false);
  const QVariant end = aIsFilterDate ? QueryBound(db, aEnd, true) : QueryBound(db, QString(), true);
  if (aSql.contains(QStringLiteral(":StartDate"))) q.bindValue(QStringLiteral(":StartDate"), start);
  if (aSql.contains(QStringLiteral(":EndDate"))) q.bindValue(QStringLiteral(":EndDate"), end);
}

int QueryProgress(void* aDeadline) {
  return static_cast<QElapsedTimer*>(aDeadline)->hasExpired(UserQueryLimitMs()) ? 1 : 0;
}

// The packet of the rows read: each column typed by its values (integers,
// numbers, moments, else text as long as its longest value).
Variant QueryPacket(TDatabase& db, QSqlQuery& q) {
  const QSqlRecord record = q.record();
  const int columns = record.count();
  std::vector<std::vector<QVariant>> rows;
  while (q.next()) {
    std::vector<QVariant>& row = rows.emplace_back();
    row.reserve(size_t(columns));
    for (int i = 0; i < columns; ++i) row.push_back(q.value(i));
  }
  if (q.lastError().isValid()) throw EStorageError(q.lastError().text());
  TPacketBuilder b;
  std::vector<char> kinds(size_t(columns), 'T');
  std::map<QString, int> names;
  for (int i = 0; i < columns; ++i) {
    bool ints = false, numbers = false, moments = false, texts = false;
    int longest = 1;
    for (const auto& row : rows) {
      const QVariant& v = row[size_t(i)];
      if (v.isNull()) continue;
      switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong: ints = true; break;
        case QMetaType::Double: numbers = true; break;
        case QMetaType::QDateTime:
        case QMetaType::QDate: moments = true; break;
        default: {
          double moment = 0;
          if (v.typeId() == QMetaType::QString && SqliteMoment(v.toString(), &moment)) moments = true;
          else texts = true;
          break;
        }
      }
      longest = std::max(longest, int(v.toString().size()));
    }
    char& kind = kinds[size_t(i)];
    if (texts || (moments && (ints || numbers))) kind = 'T';
    else if (moments) kind = 'D';
    else if (numbers) kind = 'F';
    else if (ints) kind = 'I';
    // One field per column: a repeated or empty name gets a number.
    QString name = record.fieldName(i);
    if (name.isEmpty()) name = QStringLiteral("COLUMN%1").arg(i + 1);
    const int seen = names[name.toUpper()]++;
    if (seen) name += QStringLiteral("_%1").arg(seen);
    switch (kinds[size_t(i)]) {
      case 'I': b.Largeint(name); break;
      case 'F': b.Double(name); break;
      case 'D': b.DateTime(name); break;
      default: b.Text(name, longest); break;
    }
  }
  for (const auto& row : rows) {
    std::vector<Variant> values;
    values.reserve(size_t(columns));
    for (int i = 0; i < columns; ++i) {
      const QVariant& v = row[size_t(i)];
      if (v.isNull()) {
        values.push_back(Variant::Null());
        continue;
      }
      switch (kinds[size_t(i)]) {
        case 'I': values.push_back(Variant(int64_t(v.toLongLong()))); break;
        case 'F': values.push_back(Variant(v.toDouble())); break;
        case 'D': {
          double moment = 0;
          values.push_back(v.typeId() == QMetaType::QString && SqliteMoment(v.toString(), &moment)
                               ? Variant(TDateTime(moment))
                               : db.FromDb(v, TColumnKind::DateTime));
          break;
        }
        default: values.push_back(Variant(v.toString())); break;
      }
    }
    b.Row(std::move(values));
  }
  return b.Packet();
}

QAtomicInteger<quint64> QueryConnections;

Variant RunOnSqlite(TDatabase& db, const QString& aSql, const QString& aStart, const QString& aEnd, bool aIsFilterDate) {
  const QString name = QStringLiteral("custom-browse-%1").arg(QueryConnections.fetchAndAddRelaxed(1));
  Variant out;
  {
    struct TRemove {
      QString name;
      ~TRemove() { QSqlDatabase::removeDatabase(name); }
    } remove{name};
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    c.setDatabaseName(db.Settings().file);
    c.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(db.Settings().busyTimeoutMs));
    if (!c.open()) throw EStorageError(c.lastError().text());
    sqlite3* handle = *static_cast<sqlite3* const*>(c.driver()->handle().constData());
    // No other database files, and a stop at the time limit.
    sqlite3_limit(handle, SQLITE_LIMIT_ATTACHED, 0);
    bool denied = false;
    sqlite3_set_authorizer(handle, SecretAuthorizer, &denied);
    QElapsedTimer started;
    started.start();
    sqlite3_progress_handler(handle, 1000, QueryProgress, &started);
    {
      QSqlQuery q(c);
      q.setForwardOnly(true);
      if (!q.prepare(aSql)) {
        if (denied) RefuseQuery(SecretRefusal);
        throw EStorageError(q.lastError().text());
      }
      auto* statement = *static_cast<sqlite3_stmt* const*>(q.result()->handle().constData());
      if (!statement || !sqlite3_stmt_readonly(statement) || sqlite3_column_count(statement) == 0)
        RefuseQuery(u"自定义查询只能是一条查询语句");
      BindQueryPeriod(q, db, aSql, aStart, aEnd, aIsFilterDate);
      if (!q.exec()) {
        if (started.hasExpired(UserQueryLimitMs())) RefuseQuery(u"自定义查询超时，已停止");
        throw EStorageError(q.lastError().text());
      }
      try {
        out = QueryPacket(db, q);
      } catch (const EStorageError&) {
        if (started.hasExpired(UserQueryLimitMs())) RefuseQuery(u"自定义查询超时，已停止");
        throw;
      }
    }
    sqlite3_progress_handler(handle, 0, nullptr, nullptr);
    sqlite3_set_authorizer(handle, nullptr, nullptr);
    c.close();
  }
  return out;
}

// PostgreSQL's code of a refused privilege.
bool PrivilegeRefused(const QSqlError& e) { return e.nativeErrorCode() == QLatin1String("42501"); }

// The role's checks hold for the tables a statement names; the functions
// that run a query text, or change the role, would step round them, and
// unicode escapes would hide their names.
void RefuseRoleEscapes(const QString& aSql) {
  static const QRegularExpression escapes(
      QStringLiteral("\\b(set_config|query_to_xml\\w*|cursor_to_xml\\w*|ts_stat|ts_rewrite)\\b|"
                     "(?<![\\w$])u&['\"]"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = escapes.match(aSql);
  if (m.hasMatch())
    throw std::runtime_error(
        QString::fromUtf16(u"自定义查询不能使用 %1").arg(m.captured(0).toLower()).toStdString());
}

Variant RunOnPostgres(TDatabase& db, const QString& aSql, const QString& aStart, const QString& aEnd, bool aIsFilterDate) {
  RefuseRoleEscapes(aSql);
  EnsureBrowseRole(db);
  QSqlDatabase c = db.Connection();
  // Destroyed after the rollback, so that its statement is freed outside
  // the failed transaction.
  QSqlQuery q(c);
  QSqlQuery control(c);
  if (!control.exec(QStringLiteral("BEGIN READ ONLY"))) throw EStorageError(control.lastError().text());
  struct TRollback {
    QSqlQuery& q;
    ~TRollback() { q.exec(QStringLiteral("ROLLBACK")); }
  } rollback{control};
  if (!control.exec(QStringLiteral("SET LOCAL statement_timeout = %1").arg(UserQueryLimitMs())))
    throw EStorageError(control.lastError().text());
  if (!control.exec(QStringLiteral("SET LOCAL ROLE %1").arg(BrowseRole)))
    RefuseQuery(BrowseRoleMissingText);
  q.setForwardOnly(true);
  q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
  if (!q.prepare(aSql)) {
    if (PrivilegeRefused(q.lastError())) RefuseQuery(SecretRefusal);
    throw EStorageError(q.lastError().text());
  }
  BindQueryPeriod(q, db, aSql, aStart, aEnd, aIsFilterDate);
  if (!q.exec()) {
    if (PrivilegeRefused(q.lastError())) RefuseQuery(SecretRefusal);
    const QString error = q.lastError().text();
    if (error.contains(QStringLiteral("statement timeout"))) RefuseQuery(u"自定义查询超时，已停止");
    throw EStorageError(error);
  }
  if (!q.isSelect()) RefuseQuery(u"自定义查询只能是一条查询语句");
  return QueryPacket(db, q);
}

}  // namespace

Variant srv::TCustomBrowseRule::GetData(const QString& aStartDate, const QString& aEndDate, const QString& aSelectSql,
                                        bool aIsFilterDate) {
  const QString sql = OneQueryStatement(NotNullText(aSelectSql));
  if (Db().Dialect().DialectKind() == TSqlDialect::Kind::SQLite)
    return RunOnSqlite(Db(), sql, aStartDate, aEndDate, aIsFilterDate);
  return RunOnPostgres(Db(), sql, aStartDate, aEndDate, aIsFilterDate);
}
