/*
 * Runs the application server's SQL on SQLite or PostgreSQL through Qt's drivers, and goes past Qt
 * to sqlite3 and libpq for directly bound statements, row streams and pipelined writes.
 * Connections, kept statements, save pipelines and transaction depths are thread-local and keyed
 * by the instance's number, so a thread works on its own connection, opened at its first use.
 * Statements other than plain reads raise a process-wide write generation, also noted per table,
 * from which a reader can tell whether what it kept is still current. Opening migrates the schema
 * before it loads the catalog; after a later load a thread drops its kept Qt statements when it
 * next asks for a connection. TWriteTransaction brackets the writes, nested ones as savepoints,
 * and a statement sent outside an open save pipeline has that pipeline answered first.
 */
#include "appserver/database.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <QStringEncoder>
#include <QThread>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <chrono>
#include <mutex>
#include <set>
#include <unordered_map>

#include "appserver/wal_checkpointer.h"
#include "appserver/write_queue.h"
#include "platform/date_time.h"
#include "platform/identifier.h"
#include "platform/name_hash.h"

// Stands outside any namespace because Q_INIT_RESOURCE declares the resource's global init
// function. Without the call, a resource linked in from a static library is not registered and
// ":/schema" lists no files in Migrate.
static void InitSchemaResource() { Q_INIT_RESOURCE(schema); }

namespace {

// Numbers the instances from 1 and does not give a number twice in a process, so what a thread
// still keeps for a destroyed instance is not taken for that of a new one.
std::atomic<uint64_t> gInstances{0};
// This thread's connection name per database instance.
thread_local std::unordered_map<uint64_t, QString> tConnections;
// This thread's kept statements per database instance, by text.
thread_local std::unordered_map<uint64_t, std::unordered_map<QString, std::shared_ptr<QSqlQuery>>> tKeptStatements;
// Kept statements beyond this many are dropped, all at once.
constexpr size_t MostKeptStatements = 512;
// Raised by every catalog load: a thread's connection then follows the
// schema before its next statement (TDatabase::FollowCatalog).
std::atomic<uint64_t> gCatalogLoads{0};
// The catalog loads each thread's connection has followed, per database instance.
thread_local std::unordered_map<uint64_t, uint64_t> tFollowedCatalog;
// This thread's statements prepared through libpq per database instance:
// the connection they were prepared on and their names by text.
struct TPostgresKept {
  // The names hold on this connection only; PostgresStatement starts over with an empty map when
  // the thread's handle is another one.
  PGconn* conn = nullptr;
  std::unordered_map<QString, std::string> names;
  // Goes on counting after the names are deallocated, so a name is not given twice on one
  // connection.
  uint64_t next = 0;
};
thread_local std::unordered_map<uint64_t, TPostgresKept> tPostgresStatements;
// This thread's save pipeline per database instance (TWriteTransaction::TPipelined).
struct TSavePipeline {
  TDatabase::TPostgresPipeline pipeline;
  // True from BeginPipelined to CommitPipelined or DropPipelined; tOpenSavePipelines must go up
  // and down with it.
  bool open = false;
};
thread_local std::unordered_map<uint64_t, TSavePipeline> tSavePipelines;
// Whether any save pipeline of this thread is open (spares the lookups).
thread_local int tOpenSavePipelines = 0;
// Every open save pipeline of this thread answered and its transaction's
// BEGIN sent, before a statement that does not go through one.
void FlushOpenSavePipelines() {
  // FlushInBlock and not Flush: the statement that follows goes to the server by itself, so a
  // BEGIN still held back has to go out now, or that statement would run outside its transaction.
  if (tOpenSavePipelines > 0)
    for (auto& [instance, save] : tSavePipelines)
      if (save.open) save.pipeline.FlushInBlock();
}

// Starts at 1, as gUnknownWrite does: a table not yet written answers 1, which a reader that
// begins with 0 sees as newer than what it has.
std::atomic<uint64_t> gWriteGeneration{1};
// A depth, so that TWritesOutsideGeneration objects can nest. While it is above 0, this thread's
// statements change neither the generation, nor the table map, nor tThreadWrites.
thread_local int tWritesOutside = 0;
thread_local uint64_t tThreadWrites = 0;

// The generation of each table's last write, and of the last statement
// whose table is not known (it counts for every table).
std::mutex gTablesMutex;
// Keyed by upper-case names, as NextWord gives them. This map and gUnknownWrite are read and
// written under gTablesMutex.
std::unordered_map<QString, uint64_t> gTableWrites;
uint64_t gUnknownWrite = 1;
// The tables this thread wrote in its open transaction: their readers on
// other connections see the writes only after the commit.
thread_local std::set<QString> tTransactionTables;
// Set by a BEGIN or SAVEPOINT that succeeded, cleared by a COMMIT, END or whole ROLLBACK that
// succeeded. RELEASE and ROLLBACK TO leave it, as the outer transaction is still open after them.
thread_local bool tInTransaction = false;
// The depth of this thread's write transactions per database instance.
thread_local std::unordered_map<uint64_t, int> tWriteDepth;

// Returns the first place that is neither white space nor comment, or end. A line comment stops at
// its newline, which the next round then passes as white space.
const QChar* SkipSpaceAndComments(const QChar* p, const QChar* end) {
  while (p < end) {
    if (p->isSpace()) {
      ++p;
    } else if (end - p >= 2 && p[0] == u'-' && p[1] == u'-') {
      while (p < end && *p != u'\n') ++p;
    } else if (end - p >= 2 && p[0] == u'/' && p[1] == u'*') {
      p += 2;
      while (end - p >= 2 && !(p[0] == u'*' && p[1] == u'/')) ++p;
      // The loop above ends either at the closing sign, which is passed here, or with fewer than
      // two characters left; an unclosed comment thus takes the rest of the text.
      p = end - p >= 2 ? p + 2 : end;
    } else {
      break;
    }
  }
  return p;
}

// The next word (letters, digits, underscores; a quoted name without its
// quotes), upper-case.
QString NextWord(const QChar*& p, const QChar* end) {
  // Moves the caller's p behind the word, so that calls in a row read one word after the other.
  p = SkipSpaceAndComments(p, end);
  QString w;
  if (p < end && (*p == u'"' || *p == u'`' || *p == u'[')) {
    const QChar close = *p == u'[' ? QChar(u']') : *p;
    ++p;
    while (p < end && *p != close) w += (p++)->toUpper();
    if (p < end) ++p;
    return w;
  }
  while (p < end && (p->isLetterOrNumber() || *p == u'_')) w += (p++)->toUpper();
  // Empty at the end of the text and at a sign that begins no word, such as "(" or "."; p then
  // stays on that sign, and loops over words must stop at the empty one.
  return w;
}

// Unknown counts as a write to every table. TransactionStep is RELEASE or ROLLBACK TO, which
// changes what a transaction holds without ending it.
enum class TStatementKind { Write, TransactionBegin, TransactionEnd, TransactionStep, Unknown };

// What a statement that is not a plain read does, and the table it writes.
TStatementKind ClassifyStatement(const QString& sql, QString* table) {
  const QChar* p = sql.constData();
  const QChar* end = p + sql.size();
  const QString first = NextWord(p, end);
  if (first == u"COMMIT" || first == u"END") return TStatementKind::TransactionEnd;
  // "ROLLBACK TO wexo_nested_1" undoes only back to the savepoint and is a step; a plain
  // "ROLLBACK" ends the transaction.
  if (first == u"ROLLBACK") return NextWord(p, end) == u"TO" ? TStatementKind::TransactionStep : TStatementKind::TransactionEnd;
  if (first == u"BEGIN" || first == u"SAVEPOINT") return TStatementKind::TransactionBegin;
  if (first == u"RELEASE") return TStatementKind::TransactionStep;
  QString w;
  if (first == u"INSERT" || first == u"REPLACE") {
    // Passes the words before INTO, so "INSERT OR REPLACE INTO t_x" gives T_X as "INSERT INTO t_x"
    // does. The empty word at the end of the text stops the loop when there is no INTO.
    do w = NextWord(p, end);
    while (!w.isEmpty() && w != u"INTO");
    if (w.isEmpty()) return TStatementKind::Unknown;
  } else if (first == u"UPDATE") {
    // UPDATE [OR x] table
    const QChar* at = p;
    // For "UPDATE OR IGNORE T_X" two words are passed and T_X comes next; for "UPDATE T_X" the
    // word just read was the table, and p goes back to read it again.
    if (NextWord(p, end) == u"OR")
      NextWord(p, end);
    else
      p = at;
  } else if (first == u"DELETE") {
    if (NextWord(p, end) != u"FROM") return TStatementKind::Unknown;
  } else {
    return TStatementKind::Unknown;
  }
  *table = NextWord(p, end);
  // schema.table
  const QChar* dot = SkipSpaceAndComments(p, end);
  // "main.T_X" first gave MAIN; the word after the dot replaces it, so the table is kept without
  // its schema.
  if (dot < end && *dot == u'.') {
    p = dot + 1;
    *table = NextWord(p, end);
  }
  return table->isEmpty() ? TStatementKind::Unknown : TStatementKind::Write;
}

// For `count` statements of the kind, one after the other.
void RaiseWriteGeneration(TStatementKind kind, const QString& table, bool ok, uint64_t count = 1) {
  if (tWritesOutside != 0) return;
  // fetch_add returns the value before it: from 10 with a count of 3 it returns 10, and 13 is the
  // generation of the last of the three statements.
  const uint64_t generation = gWriteGeneration.fetch_add(count) + count;
  tThreadWrites += count;
  std::lock_guard lock(gTablesMutex);
  switch (kind) {
    case TStatementKind::Write:
      gTableWrites[table] = generation;
      // The table is raised at once for readers on this connection, and noted here to be raised
      // again when the transaction ends.
      if (tInTransaction) tTransactionTables.insert(table);
      break;
    case TStatementKind::TransactionBegin:
      if (ok) tInTransaction = true;
      break;
    case TStatementKind::TransactionEnd:
    case TStatementKind::TransactionStep:
      // Another connection that read between the write and the commit kept the old rows under the
      // write's own generation. The newer number given here at the end makes it read again.
      for (const QString& t : tTransactionTables) gTableWrites[t] = generation;
      // Only an end that succeeded forgets the tables: after a failed COMMIT they stay noted for
      // the ROLLBACK that follows, which raises them once more.
      if (kind == TStatementKind::TransactionEnd && ok) {
        tTransactionTables.clear();
        tInTransaction = false;
      }
      break;
    case TStatementKind::Unknown:
      gUnknownWrite = generation;
      break;
  }
}

void RaiseWriteGeneration(const QString& sql, bool ok) {
  // Tested here too, ahead of the other overload, to spare the parsing of a statement that will
  // not be counted.
  if (tWritesOutside != 0) return;
  QString table;
  const TStatementKind kind = ClassifyStatement(sql, &table);
  RaiseWriteGeneration(kind, table, ok);
}

// Passes leading white space only. A query that begins with a comment or with WITH is not taken
// for a SELECT, and so counts as a write that IsPlainRead does not exempt.
bool StartsWithSelect(const QString& sql) {
  qsizetype i = 0;
  while (i < sql.size() && sql.at(i).isSpace()) ++i;
  return sql.mid(i, 6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0;
}

// A statement that only read: a SELECT that ran, or one that failed (it
// wrote nothing; a failed statement is no result set, so isSelect says no).
bool IsPlainRead(const QSqlQuery& query, bool ok) {
  return (!ok || query.isSelect()) && StartsWithSelect(query.lastQuery());
}

}  // namespace

// The stored forms are tried from the longest to the bare date, then the program's general reading
// of a moment. False means that none of them took the text.
bool ReadMomentText(const QString& text, TDateTime* out) {
  for (const char* pattern : {"yyyy-mm-dd hh:nn:ss.zzz", "yyyy-mm-dd hh:nn:ss", "yyyy-mm-dd"})
    if (TDateTime::TryParse(text, QString::fromLatin1(pattern), out)) return true;
  return TDateTime::TryStrToDateTime(text, out);
}

// Looks for parts of the declared name, and the first match wins, so "BIGINT" is Integer and
// "timestamp without time zone" is DateTime. What matches nothing is Text. The size is set for
// Text only: "VARCHAR(40)" gives 40, "TEXT" gives 0, and "NUMERIC(15,4)" returns as Money before a
// size is looked for.
TColumnKind KindOfDeclaredType(const QString& declared, int* size) {
  const QString t = declared.toUpper();
  *size = 0;
  if (t.contains(QLatin1String("INT"))) return TColumnKind::Integer;
  if (t.contains(QLatin1String("BOOL"))) return TColumnKind::Boolean;
  if (t.contains(QLatin1String("NUMERIC")) || t.contains(QLatin1String("DECIMAL")) || t.contains(QLatin1String("MONEY")))
    return TColumnKind::Money;
  if (t.contains(QLatin1String("TIMESTAMP")) || t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
    return TColumnKind::DateTime;
  if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
    return TColumnKind::Double;
  if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("BYTEA"))) return TColumnKind::Blob;
  static const QRegularExpression sizeRe(QStringLiteral("\\((\\d+)\\)"));
  const auto m = sizeRe.match(t);
  if (m.hasMatch()) *size = m.captured(1).toInt();
  return TColumnKind::Text;
}

// For table "t_x" and columns "f_a, f_b" the text names "F_A, F_B" on "T_X". Both databases'
// messages end in this form, so a caller can recognise a repeated key without knowing the
// database.
QString UniqueViolationText(const QString& table, const QString& columns) {
  return QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"%1\" on table \"%2\"")
      .arg(columns.toUpper(), table.toUpper());
}

namespace {

const QString SqliteUniqueHead = QStringLiteral("UNIQUE constraint failed: ");

// SQLite's "UNIQUE constraint failed: T_X.F_A, T_X.F_B" (primary keys too).
QString SqliteUniqueText(const QString& error) {
  // A message of another kind passes unchanged, so this can be called on any SQLite error text.
  if (!error.startsWith(SqliteUniqueHead)) return error;
  QString table;
  QStringList columns;
  for (const QString& c : error.mid(SqliteUniqueHead.size()).split(QStringLiteral(", "))) {
    // From "T_X.F_A, T_X.F_B" the first entry gives the table T_X, and each gives its column.
    // Without a dot indexOf is -1, and mid(0) keeps the whole entry as the column.
    const qsizetype dot = c.indexOf(u'.');
    if (table.isEmpty() && dot > 0) table = c.left(dot);
    columns << c.mid(dot + 1);
  }
  return UniqueViolationText(table, columns.join(QStringLiteral(", ")));
}

// PostgreSQL's "duplicate key value violates unique constraint "x"" with
// its detail "Key (f_a, f_b)=(...) already exists."; aTable may be empty
// (then a primary key's name "t_x_pkey" tells it).
QString PostgresUniqueText(const QString& error, QString aTable) {
  static const QRegularExpression keyRe(QStringLiteral("Key \\(([^)]*)\\)="));
  static const QRegularExpression nameRe(QStringLiteral("constraint \"([^\"]*)\""));
  const QString name = nameRe.match(error).captured(1);
  const auto key = keyRe.match(error);
  // The detail's column list is preferred; without a detail the constraint's name stands in for
  // the columns.
  QString columns = key.hasMatch() ? key.captured(1) : name;
  columns.remove(u'"');
  // "t_x_pkey" less its last five characters is "t_x". A constraint with another name can't tell
  // the table, and its own name is then put in the table's place.
  if (aTable.isEmpty() && name.endsWith(QLatin1String("_pkey"))) aTable = name.chopped(5);
  if (aTable.isEmpty()) aTable = name;
  return UniqueViolationText(aTable, columns);
}

// The database's text of a failure; a repeated key in the one wording of
// UniqueViolationText whatever the database.
QString ErrorText(const QSqlError& e, const QString& sql = QString()) {
  QString text = e.databaseText().trimmed();
  if (text.isEmpty()) text = e.text().trimmed();
  // PostgreSQL's SQLSTATE for unique_violation. The table is read from the statement's own text;
  // when a caller passes none, the table stays empty and PostgresUniqueText works it out from the
  // constraint's name.
  if (e.nativeErrorCode() == QLatin1String("23505")) {
    QString table;
    ClassifyStatement(sql, &table);
    return PostgresUniqueText(text, table);
  }
  return SqliteUniqueText(text);
}

// A moment as SQLite keeps it, "yyyy-mm-dd hh:nn:ss.zzz", written as its
// 23 ASCII bytes into out for the years 0 to 9999; false for other years.
bool MomentAscii(const TDateTime& dt, char* out) {
  // out must have room for MomentLength bytes and gets no closing zero. All fields are tested
  // before the first byte is written, so out is untouched when the result is false.
  int f[7];
  dt.DecodeDateTime(&f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6]);
  static constexpr int widths[7] = {4, 2, 2, 2, 2, 2, 3};
  static constexpr int limits[7] = {10000, 100, 100, 100, 100, 100, 1000};
  for (int i = 0; i < 7; ++i)
    if (f[i] < 0 || f[i] >= limits[i]) return false;
  // The separator is written as a single byte, which is its UTF-8 form only below 0x80.
  static_assert(TDateTime::TimeSeparator < 0x80);
  static constexpr char after[7] = {'-', '-', ' ', char(TDateTime::TimeSeparator), char(TDateTime::TimeSeparator), '.', 0};
  char* p = out;
  for (int i = 0; i < 7; ++i) {
    // Fills each field from its last digit to its first, with leading zeros: 10 milliseconds at
    // width 3 become '0', '1', '0' from right to left, thus "010".
    for (int d = widths[i] - 1, v = f[i]; d >= 0; --d, v /= 10) p[d] = char('0' + v % 10);
    p += widths[i];
    if (after[i]) *p++ = after[i];
  }
  return true;
}
constexpr qsizetype MomentLength = 23;

QString SqliteMomentText(const TDateTime& dt) {
  char text[MomentLength];
  // Years beyond four digits go through the general formatter, whose text may be longer than
  // MomentLength.
  if (!MomentAscii(dt, text)) return dt.FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz"));
  return QString::fromLatin1(text, MomentLength);
}

// The same as UTF-8 bytes, in *out (its block reused).
void KeepMoment(const TDateTime& dt, QByteArray* out) {
  // When MomentAscii refuses the moment, the sized block is replaced as a whole, so its unwritten
  // bytes are not used.
  out->resize(MomentLength);
  if (!MomentAscii(dt, out->data())) *out = SqliteMomentText(dt).toUtf8();
}

// The text's UTF-8 in *out, whose block is reused from one row to the next;
// the bytes QString::toUtf8 gives (Qt's own encoder; a lone surrogate,
// which toUtf8 writes as '?', through toUtf8 itself).
void KeepUtf8(const QString& text, QByteArray* out) {
  QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  // requiredSpace is an upper bound: the block is made large enough first and then cut to the
  // bytes the encoder wrote.
  out->resize(utf8.requiredSpace(text.size()));
  out->resize(utf8.appendToBuffer(out->data(), text) - out->data());
  if (utf8.hasError()) *out = text.toUtf8();
}

}  // namespace

// Finds the column whatever the case of the name, by its folded hash first and then by the name
// itself. Null when there is none; the pointer holds only as long as columns is not changed.
const TColumnInfo* TTableInfo::Column(const QString& n) const {
  const int i = FindFoldedName(FNameHashes, FoldedNameHash(n), n, [&](size_t k) -> const QString& { return columns[k].name; });
  return i < 0 ? nullptr : &columns[size_t(i)];
}

// Entry k of the hashes belongs to columns[k], so this has to run again after columns are added,
// removed or put in another order.
void TTableInfo::IndexColumns() {
  FNameHashes.clear();
  for (const TColumnInfo& c : columns) FNameHashes.push_back(FoldedNameHash(c.name));
}

// The key is the upper-case name, while the table's info keeps the database's own spelling. The
// pointer is into the catalog, and a new Load invalidates it.
const TTableInfo* TSchemaCatalog::Table(const QString& name) const {
  auto it = FTables.find(name.toUpper());
  return it == FTables.end() ? nullptr : &it->second;
}

QStringList TSchemaCatalog::TableNames() const {
  QStringList names;
  for (const auto& [k, t] : FTables) names << t.name;
  return names;
}

// SQLite is asked for its tables and then for the columns of each; PostgreSQL answers for the
// whole current schema with two queries, one for the columns and one for the primary keys. In both
// cases IndexColumns runs once a table's columns are complete.
void TSchemaCatalog::Load(QSqlDatabase& db, TSqlDialect::Kind kind) {
  FTables.clear();
  QSqlQuery q(db);
  QStringList tables;
  if (kind == TSqlDialect::Kind::SQLite) {
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")))
      throw EStorageError(ErrorText(q.lastError()));
    while (q.next()) tables << q.value(0).toString();
    for (const QString& t : tables) {
      if (!IsIdentifier(t)) continue;
      TTableInfo info;
      info.name = t;
      QSqlQuery c(db);
      if (!c.exec(QStringLiteral("PRAGMA table_info(%1)").arg(t))) throw EStorageError(ErrorText(c.lastError()));
      // table_info tells a column's place in the key from 1, with 0 for no key column. The map
      // puts the names in key order, which may differ from column order: for PRIMARY KEY (F_B,
      // F_A) the list is F_B, F_A, with keyIndex 0 and 1.
      std::map<int, QString> keys;
      while (c.next()) {
        TColumnInfo col;
        col.name = c.value(1).toString();
        col.kind = KindOfDeclaredType(c.value(2).toString(), &col.size);
        col.notNull = c.value(3).toInt() != 0;
        const int pk = c.value(5).toInt();
        if (pk > 0) {
          col.keyIndex = pk - 1;
          keys[pk] = col.name;
        }
        info.columns.push_back(col);
      }
      for (const auto& [i, k] : keys) info.primaryKey << k;
      info.IndexColumns();
      FTables[t.toUpper()] = std::move(info);
    }
  } else {
    if (!q.exec(QStringLiteral("SELECT table_name, column_name, data_type, is_nullable, character_maximum_length "
                               "FROM information_schema.columns WHERE table_schema = current_schema() "
                               "ORDER BY table_name, ordinal_position")))
      throw EStorageError(ErrorText(q.lastError()));
    while (q.next()) {
      const QString t = q.value(0).toString();
      // The first row of a table creates its entry, the later ones add to it; the query's order by
      // ordinal_position makes the columns stand in the table's order.
      TTableInfo& info = FTables[t.toUpper()];
      info.name = t;
      TColumnInfo col;
      col.name = q.value(1).toString();
      col.kind = KindOfDeclaredType(q.value(2).toString(), &col.size);
      // data_type carries no length: a varchar(40) is told as "character varying", for which
      // KindOfDeclaredType gives 0, and the 40 comes from this column. It is null for types
      // without a limit.
      if (!q.value(4).isNull()) col.size = q.value(4).toInt();
      col.notNull = q.value(3).toString() == QLatin1String("NO");
      info.columns.push_back(col);
    }
    QSqlQuery k(db);
    if (!k.exec(QStringLiteral("SELECT kcu.table_name, kcu.column_name, kcu.ordinal_position "
                               "FROM information_schema.table_constraints tc "
                               "JOIN information_schema.key_column_usage kcu "
                               "ON tc.constraint_name = kcu.constraint_name AND tc.table_schema = kcu.table_schema "
                               "WHERE tc.constraint_type = 'PRIMARY KEY' AND tc.table_schema = current_schema() "
                               "ORDER BY kcu.table_name, kcu.ordinal_position")))
      throw EStorageError(ErrorText(k.lastError()));
    while (k.next()) {
      auto it = FTables.find(k.value(0).toString().toUpper());
      if (it == FTables.end()) continue;
      it->second.primaryKey << k.value(1).toString();
      // The key query's names come from the same catalog in the same spelling, so an exact
      // comparison finds the column. ordinal_position counts from 1, keyIndex from 0.
      for (TColumnInfo& c : it->second.columns)
        if (c.name == k.value(1).toString()) c.keyIndex = k.value(2).toInt() - 1;
    }
    for (auto& [upper, info] : FTables) info.IndexColumns();
  }
}

// Goes through the text sign by sign with a state for quotes and comments, and cuts at a semicolon
// only in the Normal state. Comments are left out of the result, quoted text is kept with its
// quotes, and empty statements are dropped.
QStringList SplitSqlScript(const QString& sql) {
  QStringList out;
  QString cur;
  // A trigger's body (BEGIN ... END) and a $$-quoted function body keep
  // their semicolons.
  static const QRegularExpression triggerBody(
      QStringLiteral("^CREATE\\s+(TEMP\\s+|TEMPORARY\\s+)?TRIGGER\\b.*\\bBEGIN\\b"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression bodyEnd(QStringLiteral("\\bEND\\s*$"), QRegularExpression::CaseInsensitiveOption);
  enum { Normal, Single, Double, Dollar, Line, Block } st = Normal;
  for (int i = 0; i < sql.size(); ++i) {
    const QChar c = sql[i];
    const QChar n = i + 1 < sql.size() ? sql[i + 1] : QChar();
    switch (st) {
      case Normal:
        // A doubled quote needs no case of its own: in 'a'';b' the second quote ends the state and
        // the third begins it again, so the semicolon is still inside the text.
        if (c == QLatin1Char('\'')) st = Single;
        else if (c == QLatin1Char('"')) st = Double;
        else if (c == QLatin1Char('$') && n == QLatin1Char('$')) { st = Dollar; cur += QStringLiteral("$$"); ++i; continue; }
        else if (c == QLatin1Char('-') && n == QLatin1Char('-')) { st = Line; ++i; continue; }
        else if (c == QLatin1Char('/') && n == QLatin1Char('*')) { st = Block; ++i; continue; }
        else if (c == QLatin1Char(';')) {
          const QString statement = cur.trimmed();
          // In "CREATE TRIGGER a ... BEGIN DELETE FROM b; END;" the text at the first semicolon
          // has a BEGIN but no END at its close, so the break leaves the switch and the semicolon
          // is added to cur. At the second one the text ends with END and is cut.
          if (triggerBody.match(statement).hasMatch() && !bodyEnd.match(statement).hasMatch()) break;
          if (!statement.isEmpty()) out << statement;
          cur.clear();
          continue;
        }
        break;
      case Single: if (c == QLatin1Char('\'')) st = Normal; break;
      case Double: if (c == QLatin1Char('"')) st = Normal; break;
      case Dollar:
        if (c == QLatin1Char('$') && n == QLatin1Char('$')) { st = Normal; cur += QStringLiteral("$$"); ++i; continue; }
        break;
      case Line:
        // The newline is kept so that the words before and after the comment don't run together;
        // the space after a block comment does the same.
        if (c == QLatin1Char('\n')) { st = Normal; cur += c; }
        continue;
      case Block:
        if (c == QLatin1Char('*') && n == QLatin1Char('/')) { st = Normal; ++i; cur += QLatin1Char(' '); }
        continue;
    }
    cur += c;
  }
  // The last statement need not end with a semicolon.
  if (!cur.trimmed().isEmpty()) out << cur.trimmed();
  return out;
}

namespace {
// SQLite's synchronous setting as the connections take it.
QString SqliteSynchronous(const TDatabaseSettings& s) {
  static const QStringList allowed = {QStringLiteral("OFF"), QStringLiteral("NORMAL"), QStringLiteral("FULL"),
                                      QStringLiteral("EXTRA")};
  return allowed.contains(s.synchronous.toUpper()) ? s.synchronous.toUpper() : QStringLiteral("FULL");
}

// SQLite's memory statistics take one process-wide mutex around every
// allocation, which the server's connections then queue on; nothing reads
// them. Only possible before SQLite's first use in the process.
void SkipSqliteMemoryStatistics() {
  static std::once_flag once;
  // Once per process and not per instance: sqlite3_config is refused as soon as SQLite has been
  // initialised.
  std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}
}  // namespace

TDatabase::TDatabase(const TDatabaseSettings& settings)
    : FSettings(settings), FDialect(TSqlDialect::Create(settings.kind)), FInstance(++gInstances) {
  // Made ahead of the checkpointer, which is handed a pointer to it.
  FWriteQueue = std::make_unique<TWriteQueue>();
  if (settings.kind == TSqlDialect::Kind::SQLite) SkipSqliteMemoryStatistics();
  // At FULL and EXTRA every commit waits for its own sync, and a checkpoint's
  // syncs beside it slow the commits more than one made in turn; at NORMAL
  // and OFF a commit does not sync, and the checkpoint's go to a thread.
  if (settings.kind == TSqlDialect::Kind::SQLite)
    if (const QString sync = SqliteSynchronous(settings); sync == QStringLiteral("NORMAL") || sync == QStringLiteral("OFF"))
      FCheckpointer =
          std::make_unique<TWalCheckpointer>(settings.file, sync, FWriteQueue.get(), settings.busyTimeoutMs);
}

TDatabase::~TDatabase() {
  // The queue's writer thread is joined before any connection goes away. The other threads must be
  // done with this instance by now as well, since the loop below removes their connections by
  // name.
  FWriteQueue->Stop();
  ReleaseThreadConnection();
  std::set<QString> names;
  {
    std::lock_guard lock(FMutex);
    // The names are taken out under the mutex and the connections removed after it is released, so
    // the lock is not held while databases close.
    names.swap(FConnectionNames);
  }
  for (const QString& n : names) QSqlDatabase::removeDatabase(n);
  FCheckpointer.reset();  // after every connection that reports to it
}

QString TDatabase::OpenConnection(const QString& name) {
  QSqlDatabase db = QSqlDatabase::addDatabase(FDialect->DriverName(), name);
  if (FSettings.kind == TSqlDialect::Kind::SQLite) {
    const QFileInfo fi(FSettings.file);
    if (!fi.absoluteDir().exists()) QDir().mkpath(fi.absolutePath());
    // A new database is readable by the server's user only; SQLite gives
    // its journal files the same mode.
    if (!fi.exists()) {
      // O_EXCL leaves a file that another process has just created as it is. A failure is not
      // reported here, as db.open() below then tells why the file can't be used.
      const int fd = ::open(QFile::encodeName(FSettings.file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd >= 0) ::close(fd);
    }
    db.setDatabaseName(FSettings.file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(FSettings.busyTimeoutMs));
  } else {
    db.setHostName(FSettings.host);
    db.setPort(FSettings.port);
    db.setDatabaseName(FSettings.name);
    db.setUserName(FSettings.user);
    db.setPassword(FSettings.password);
    // The timeout is kept in milliseconds and libpq wants whole seconds: 5000 gives 5, and 400
    // would give 0, which libpq takes for waiting without end, hence at least 1.
    db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(std::max(1, FSettings.busyTimeoutMs / 1000)));
  }
  // Numbers of high precision then come as text and not as double, so a NUMERIC amount reaches
  // FromDb with its exact digits.
  db.setNumericalPrecisionPolicy(QSql::HighPrecision);
  if (!db.open()) {
    const QString text = ErrorText(db.lastError());
    // The handle has to be let go first: removeDatabase complains about a connection of which a
    // QSqlDatabase still exists, and the name would not be free for the next try.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    throw EStorageError(QStringLiteral("Cannot open the %1 database: %2").arg(FDialect->Name(), text));
  }
  QSqlQuery q(db);
  if (FSettings.kind == TSqlDialect::Kind::SQLite) {
    const QString sync = SqliteSynchronous(FSettings);
    // Savepoints' journals in memory: a save's savepoint would otherwise
    // spill its journal into a temporary file made and deleted per commit.
    for (const QString& pragma : {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=") + sync,
                                  QStringLiteral("PRAGMA foreign_keys=ON"), QStringLiteral("PRAGMA temp_store=MEMORY")})
      if (!q.exec(pragma)) throw EStorageError(ErrorText(q.lastError()));
    // Qt wraps the driver's own pointer in a QVariant; constData points to that pointer, hence the
    // second dereference.
    sqlite3* handle = *static_cast<sqlite3* const*>(db.driver()->handle().constData());
    // Plans that never depend on bound values: otherwise a bound column that
    // a partial index's condition names (T_RECEIVE.F_CHECKOUTID) has its
    // statement compiled again at every execution.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_QPSG, 1, nullptr);
    if (FCheckpointer) FCheckpointer->Watch(handle);
  } else {
    if (!q.exec(QStringLiteral("SET client_min_messages TO warning"))) throw EStorageError(ErrorText(q.lastError()));
  }
  return name;
}

// The caller may run a Qt statement on the result at once, so pending pipelined writes are
// answered and statements older than the catalog dropped first. Code that must leave the pipeline
// alone, such as PostgresHandle, uses ThreadConnection instead.
QSqlDatabase TDatabase::Connection() {
  FlushOpenSavePipelines();
  FollowCatalog();
  return ThreadConnection();
}

void TDatabase::FollowCatalog() {
  uint64_t& followed = tFollowedCatalog[FInstance];
  const uint64_t loads = gCatalogLoads.load(std::memory_order_relaxed);
  if (followed == loads) return;
  followed = loads;
  // Drops only the map's hold: a statement that a caller still has a pointer to lives until that
  // pointer goes.
  if (const auto kept = tKeptStatements.find(FInstance); kept != tKeptStatements.end()) kept->second.clear();
  // A thread without a connection has nothing stale, since the one it opens later reads the
  // current schema.
  if (FSettings.kind != TSqlDialect::Kind::SQLite || !tConnections.count(FInstance)) return;
  // A statement prepared on a connection whose schema is stale is made for
  // the old columns and made anew at its first step, behind Qt's driver,
  // which then reads rows of another width: one read brings the schema in.
  QSqlQuery q(ThreadConnection());
  if (!q.exec(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1")))
    throw EStorageError(ErrorText(q.lastError()));
}

// Gives this thread's connection and opens it at the first call; the false given to database()
// keeps Qt from opening it anew by itself. The thread's id is part of the name because Qt's
// connection names are process-wide and a connection belongs to the thread that made it.
QSqlDatabase TDatabase::ThreadConnection() {
  auto it = tConnections.find(FInstance);
  if (it != tConnections.end()) return QSqlDatabase::database(it->second, false);
  const QString name = QStringLiteral("wexo-db-%1-%2")
                           .arg(FInstance)
                           .arg(reinterpret_cast<quintptr>(QThread::currentThreadId()), 0, 16);
  OpenConnection(name);
  {
    std::lock_guard lock(FMutex);
    FConnectionNames.insert(name);
  }
  // Noted only after the opening succeeded: when OpenConnection raises, the thread has no entry
  // and its next call tries again.
  tConnections[FInstance] = name;
  return QSqlDatabase::database(name, false);
}

// Releases the calling thread's connection only. The kept queries go first because they hang on
// the connection, and the inner block ends the QSqlDatabase copy before removeDatabase is called.
// A later call of Connection opens a new one.
void TDatabase::ReleaseThreadConnection() {
  tKeptStatements.erase(FInstance);
  tPostgresStatements.erase(FInstance);
  auto it = tConnections.find(FInstance);
  if (it == tConnections.end()) return;
  const QString name = it->second;
  tConnections.erase(it);
  {
    QSqlDatabase db = QSqlDatabase::database(name, false);
    db.close();
  }
  {
    std::lock_guard lock(FMutex);
    FConnectionNames.erase(name);
  }
  QSqlDatabase::removeDatabase(name);
}

void TDatabase::Open() {
  QSqlDatabase db = Connection();
  // The migration runs before the catalog is loaded, so that the catalog has the tables and
  // columns it added.
  Migrate();
  ReloadCatalog();
}

void TDatabase::ReloadCatalog() {
  QSqlDatabase db = Connection();
  FCatalog.Load(db, FSettings.kind);
  // Raised after the load has succeeded; the other threads see the new count at their next
  // Connection or KeptStatement and follow.
  ++gCatalogLoads;
}

QSqlQuery TDatabase::Prepare(const QString& sql) {
  QSqlQuery q(Connection());
  // Set before the preparation; the rows can then be read once from first to last, and Qt need not
  // keep those already passed.
  q.setForwardOnly(true);
  if (!q.prepare(sql)) throw EStorageError(ErrorText(q.lastError()));
  return q;
}

// The same text gives the same query object on this thread, so a caller must be done with its rows
// before the text is run again, also by something it calls. A statement not yet kept is prepared
// and added.
std::shared_ptr<QSqlQuery> TDatabase::KeptStatement(const QString& sql) {
  FlushOpenSavePipelines();
  FollowCatalog();
  auto& kept = tKeptStatements[FInstance];
  const auto it = kept.find(sql);
  if (it != kept.end()) return it->second;
  auto q = std::make_shared<QSqlQuery>(Prepare(sql));
  // The limit clears the whole map rather than picking an entry; statements still held elsewhere
  // live on through their shared pointers.
  if (kept.size() >= MostKeptStatements) kept.clear();
  kept.emplace(sql, q);
  return q;
}

// The statement stays Qt's: it is valid as long as q is and is not prepared anew, and it must not
// be finalised here. Null means that q holds no prepared statement.
sqlite3_stmt* TDatabase::SqliteStatement(QSqlQuery& q, const QString& sql) {
  sqlite3_stmt* st = *static_cast<sqlite3_stmt* const*>(q.result()->handle().constData());
  if (!st) throw EStorageError(QStringLiteral("no statement for ") + sql);
  return st;
}

QString TDatabase::SqliteError(sqlite3_stmt* st, int rc) {
  if (rc == SQLITE_ERROR) sqlite3_reset(st);  // the specific message
  // SQLite keeps its last message per connection, so it has to be read before another call on that
  // connection replaces it.
  const QString error =
      QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(sqlite3_db_handle(st)))).trimmed();
  return error.isEmpty() ? QStringLiteral("Unable to fetch row") : SqliteUniqueText(error);
}

// Goes by the type the value is stored with, not the column's declared one, which FromDb applies
// later. Texts and blobs are copied, as SQLite's pointers end with the next step or reset.
QVariant TDatabase::SqliteColumn(sqlite3_stmt* st, int i) {
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    case SQLITE_BLOB:
      return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    case SQLITE_NULL: return QVariant();
    default:
      return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i)));
  }
}

// For writes run directly through sqlite3 or libpq, which Exec does not see. The table is taken as
// spelled, so it has to be the upper-case name under which Exec's own writes are noted; a count of
// 0 raises nothing.
void TDatabase::CountWrites(const QString& table, uint64_t count) {
  if (count > 0) RaiseWriteGeneration(TStatementKind::Write, table, true, count);
}

void TDatabase::Exec(QSqlQuery& query) {
  FlushOpenSavePipelines();
  const bool ok = query.exec();
  // Raised before the error is, so a write that failed counts too; the cost is at most one
  // needless new read.
  if (!IsPlainRead(query, ok)) RaiseWriteGeneration(query.lastQuery(), ok);
  if (!ok) throw EStorageError(ErrorText(query.lastError(), query.lastQuery()));
}

void TDatabase::Exec(const QString& sql) {
  QSqlQuery q(Connection());
  const bool ok = q.exec(sql);
  if (!IsPlainRead(q, ok)) RaiseWriteGeneration(sql, ok);
  if (!ok) throw EStorageError(ErrorText(q.lastError(), sql));
}

// For BEGIN, COMMIT, SAVEPOINT and the like. On SQLite the kept statement is stepped directly; on
// PostgreSQL it goes through Exec, which has an open save pipeline answered first.
void TDatabase::ExecControl(const QString& sql) {
  if (FSettings.kind != TSqlDialect::Kind::SQLite) return Exec(sql);
  const std::shared_ptr<QSqlQuery> q = KeptStatement(sql);
  sqlite3_stmt* st = SqliteStatement(*q, sql);
  int rc = sqlite3_step(st);
  const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
  const QString error = ok ? QString() : SqliteError(st, rc);
  // Reset whatever the result, as a statement left stepped stays active on the connection; the
  // error text was taken just before, while it still belonged to this step.
  sqlite3_reset(st);
  RaiseWriteGeneration(sql, ok);
  if (!ok) throw EStorageError(error);
}

void TDatabase::BindSqliteMoney(sqlite3_stmt* st, int i, Currency value) {
  // raw() counts in units of 1/Scale, so no remainder means a whole amount: 12.00 is bound as the
  // integer 12, while 12.50 is bound as the double 12.5.
  if (value.raw() % Currency::Scale == 0)
    sqlite3_bind_int64(st, i, value.trunc());
  else
    sqlite3_bind_double(st, i, value.toDouble());
}

// SQLITE_STATIC makes SQLite read keep's bytes in place: keep must stay alive and unchanged until
// the statement has been stepped, and two parameters of one statement can't share it.
void TDatabase::BindSqliteMoment(sqlite3_stmt* st, int i, const TDateTime& value, TBoundText* keep) {
  KeepMoment(value, &keep->bytes);
  sqlite3_bind_text(st, i, keep->bytes.constData(), int(keep->bytes.size()), SQLITE_STATIC);
}

void TDatabase::BindSqlite(sqlite3_stmt* st, int i, const Variant& value, TColumnKind kind, TBoundText* keep) {
  if (value.isEmptyOrNull()) {
    sqlite3_bind_null(st, i);
    return;
  }
  // Texts bound as UTF-8, the database's own encoding, from the kept block.
  auto bindText = [&] {
    // A null pointer would be bound as NULL, so an empty text is given a pointer to "" and stays
    // an empty text.
    sqlite3_bind_text(st, i, keep->bytes.isEmpty() ? "" : keep->bytes.constData(), int(keep->bytes.size()),
                      SQLITE_STATIC);
  };
  switch (kind) {
    case TColumnKind::Text: {
      const QString text = value.toString();
      if (text.isNull()) {
        sqlite3_bind_null(st, i);
        return;
      }
      KeepUtf8(text, &keep->bytes);
      bindText();
      return;
    }
    case TColumnKind::Integer: sqlite3_bind_int64(st, i, value.toInt64()); return;
    case TColumnKind::Boolean: sqlite3_bind_int64(st, i, value.toBool() ? 1 : 0); return;
    case TColumnKind::Money:
      BindSqliteMoney(st, i, value.toCurrency());
      return;
    case TColumnKind::DateTime:
      BindSqliteMoment(st, i, value.toDateTime(), keep);
      return;
    case TColumnKind::Double: sqlite3_bind_double(st, i, value.toDouble()); return;
    case TColumnKind::Blob:
      keep->bytes = value.toBytes();
      // A null byte array is stored as NULL, an empty one as a blob of length 0.
      if (keep->bytes.isNull())
        sqlite3_bind_null(st, i);
      else
        sqlite3_bind_blob(st, i, keep->bytes.constData(), int(keep->bytes.size()), SQLITE_STATIC);
      return;
  }
}

// Takes ThreadConnection and not Connection, so that fetching the handle does not flush the
// pipeline about to be used. The type's name is compared because the QVariant of another driver
// holds another kind of pointer.
pg_conn* TDatabase::PostgresHandle(const QString& forSql) {
  const QVariant handle = ThreadConnection().driver()->handle();
  const bool isPg =
      handle.isValid() && (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0);
  PGconn* pg = isPg ? *static_cast<PGconn* const*>(handle.constData()) : nullptr;
  if (!pg) throw EStorageError(QStringLiteral("no PostgreSQL connection for ") + forSql);
  return pg;
}

std::string TDatabase::PostgresStatement(const QString& sql, int params, pg_conn** conn) {
  // A kept statement is sent into the save pipeline; one prepared now
  // waits for its answers.
  PGconn* pg = PostgresHandle(sql);
  *conn = pg;
  TPostgresKept& kept = tPostgresStatements[FInstance];
  if (kept.conn != pg) kept = TPostgresKept{pg, {}, 0};
  const auto it = kept.names.find(sql);
  if (it != kept.names.end()) return it->second;
  // PQprepare waits for its answer, which libpq refuses in pipeline mode, so the writes sent so
  // far are answered first. A BEGIN held back with nothing sent stays held, since preparing needs
  // no transaction.
  FlushSavePipeline();
  if (kept.names.size() >= MostKeptStatements) {
    for (const auto& [text, name] : kept.names) PQclear(PQexec(pg, ("DEALLOCATE " + name).c_str()));
    kept.names.clear();
  }
  // The statements are made by the server itself: a ? is never inside a text.
  QByteArray text = sql.toUtf8();
  // libpq numbers its parameters: "VALUES (?, ?)" becomes "VALUES ($1, $2)". The types are left to
  // the server to work out from the columns.
  QByteArray numbered;
  numbered.reserve(text.size() + 16);
  int n = 0;
  for (const char c : text) {
    if (c == '?')
      numbered.append('$').append(QByteArray::number(++n));
    else
      numbered.append(c);
  }
  const std::string name = "wexo_w" + std::to_string(++kept.next);
  PGresult* r = PQprepare(pg, name.c_str(), numbered.constData(), params, nullptr);
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  const QString error = ok ? QString() : QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
  PQclear(r);
  if (!ok) throw EStorageError(error.isEmpty() ? QString::fromUtf8(PQerrorMessage(pg)).trimmed() : error);
  // Kept only after the server accepted it, so a statement that failed is prepared again at its
  // next use.
  kept.names.emplace(sql, name);
  return name;
}

void TDatabase::BindPostgres(const Variant& value, TColumnKind kind, TPostgresParam* out) {
  // out is used again from row to row, so both flags are set before any return; a null value
  // leaves the old bytes, which are then not looked at.
  out->binary = false;
  out->null = value.isEmptyOrNull();
  if (out->null) return;
  switch (kind) {
    case TColumnKind::Text: KeepUtf8(value.toString(), &out->value); break;
    case TColumnKind::Integer: {
      // Enough for any 64-bit number: at most 19 digits and a sign.
      char digits[24];
      const auto end = std::to_chars(digits, digits + sizeof digits, value.toInt64()).ptr;
      out->value.resize(end - digits);
      std::memcpy(out->value.data(), digits, size_t(end - digits));
      break;
    }
    case TColumnKind::Boolean: out->value = value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false"); break;
    // The amount goes as decimal text, so it does not pass through a double on its way to a
    // NUMERIC column.
    case TColumnKind::Money: out->value = value.toCurrency().toString().toLatin1(); break;
    // The moment as the program means it, on the clock of the shop.
    case TColumnKind::DateTime: KeepMoment(value.toDateTime(), &out->value); break;
    case TColumnKind::Double: out->value = QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest); break;
    case TColumnKind::Blob:
      out->value = value.toBytes();
      // The bytes go as they are, without escaping; the other kinds go as text, which the server
      // reads by the parameter's type.
      out->binary = true;
      break;
  }
  // A value is never null once it has one: an empty text stays empty.
  if (out->value.isNull()) out->value = QByteArray("", 0);
}

namespace {

// The parameters of a prepared statement as libpq takes them.
class TPostgresArguments {
 public:
  explicit TPostgresArguments(const std::vector<TDatabase::TPostgresParam>& params) {
    // Up to 32 parameters fit the arrays inside the object and cost no allocation; with 33 the
    // three pointers are turned to the vectors.
    if (params.size() > Inline) {
      FMoreValues.resize(params.size());
      FMoreLengths.resize(params.size());
      FMoreFormats.resize(params.size());
      v = FMoreValues.data();
      l = FMoreLengths.data();
      f = FMoreFormats.data();
    }
    for (size_t i = 0; i < params.size(); ++i) {
      // A null pointer is SQL NULL to libpq. The values are not copied: params has to live until
      // the call that takes these arrays has returned.
      v[i] = params[i].null ? nullptr : params[i].value.constData();
      l[i] = int(params[i].value.size());
      f[i] = params[i].binary ? 1 : 0;
    }
  }
  static constexpr size_t Inline = 32;
  const char* values[Inline];
  int lengths[Inline], formats[Inline];
  // These point into the object itself, so a copy of it would still use the first one's arrays.
  const char** v = values;
  int* l = lengths;
  int* f = formats;

 private:
  std::vector<const char*> FMoreValues;
  std::vector<int> FMoreLengths, FMoreFormats;
};

// A failed result in the words Qt's driver gives: the message and its SQL
// state.
QString PostgresError(pg_conn* conn, const PGresult* r) {
  // Without a result, as when sending itself failed, only the connection has a message.
  QString error = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(conn));
  if (const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr) {
    if (std::strcmp(state, "23505") == 0) {
      // The server names the table in a field of its own; when it is missing, the table comes from
      // the constraint's name. A repeated key then reads as it does from ErrorText.
      const char* table = PQresultErrorField(r, PG_DIAG_TABLE_NAME);
      return PostgresUniqueText(error, table ? QString::fromUtf8(table) : QString());
    }
    error += QStringLiteral("(%1)").arg(QLatin1String(state));
  }
  return error.trimmed();
}

// A read of Qt's left in the middle of its rows loses the rest, as Qt's
// driver drops them when the connection's next statement runs.
void DropPendingRead(pg_conn* conn) {
  // PQTRANS_ACTIVE means that a statement was sent and its results are not all read. libpq takes
  // no new one until PQgetResult has returned null.
  if (PQtransactionStatus(conn) == PQTRANS_ACTIVE)
    while (PGresult* pending = PQgetResult(conn)) PQclear(pending);
}

// The writes a pipeline sends before it reads their answers: their answers
// stay far below what the socket holds, so neither side waits on the other.
constexpr int MostPipelined = 500;

}  // namespace

// Runs one prepared write outside the pipeline and returns the number of rows it changed. It
// raises no write generation; CountWrites does that.
int TDatabase::RunPostgres(pg_conn* conn, const std::string& name, const std::vector<TPostgresParam>& params) {
  FlushOpenSavePipelines();
  const TPostgresArguments a(params);
  DropPendingRead(conn);
  PGresult* r = PQexecPrepared(conn, name.c_str(), int(params.size()), a.v, a.l, a.f, 0);
  const ExecStatusType status = PQresultStatus(r);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    const QString error = PostgresError(conn, r);
    PQclear(r);
    throw EStorageError(error);
  }
  // PQcmdTuples gives an empty text for a command that counts no rows, which becomes 0.
  const int changed = atoi(PQcmdTuples(r));
  PQclear(r);
  return changed;
}

TDatabase::TPostgresRows::TPostgresRows(TDatabase& db, const QString& sql,
                                        const std::vector<TPostgresParam>& params) {
  pg_conn* conn = nullptr;
  const std::string name = db.PostgresStatement(sql, int(params.size()), &conn);
  // PostgresStatement flushes only when it has to prepare; for a kept name the pending writes are
  // answered here, so that the read sees them.
  FlushOpenSavePipelines();
  const TPostgresArguments a(params);
  DropPendingRead(conn);
  FResult = PQexecPrepared(conn, name.c_str(), int(params.size()), a.v, a.l, a.f, 0);
  if (PQresultStatus(FResult) != PGRES_TUPLES_OK) {
    const QString error = PostgresError(conn, FResult);
    // Cleared by hand because the destructor does not run for an object whose constructor throws.
    PQclear(FResult);
    throw EStorageError(error);
  }
}
TDatabase::TPostgresRows::~TPostgresRows() { PQclear(FResult); }
int TDatabase::TPostgresRows::Rows() const { return PQntuples(FResult); }
int TDatabase::TPostgresRows::Columns() const { return PQnfields(FResult); }
unsigned TDatabase::TPostgresRows::Type(int column) const { return PQftype(FResult, column); }
bool TDatabase::TPostgresRows::IsNull(int row, int column) const { return PQgetisnull(FResult, row, column); }
// Points into the result, so it is valid as long as this object. The text of a NULL is empty, and
// IsNull tells the two apart.
const char* TDatabase::TPostgresRows::Text(int row, int column) const {
  return PQgetvalue(FResult, row, column);
}
int TDatabase::TPostgresRows::Length(int row, int column) const { return PQgetlength(FResult, row, column); }

// The stream writes its parameters into the statement as text literals, which raw bytes can't be;
// a binary parameter that is null is no hindrance, as it becomes NULL.
bool TDatabase::TPostgresStream::Takes(const std::vector<TPostgresParam>& params) {
  return std::none_of(params.begin(), params.end(),
                      [](const TPostgresParam& p) { return !p.null && p.binary; });
}

// Prepares the whole COPY text but does not start it; the first Next does. COPY takes no
// parameters, so with the value O'Neil "WHERE F_A = ?" becomes "WHERE F_A = 'O''Neil'" inside COPY
// (...) TO STDOUT.
TDatabase::TPostgresStream::TPostgresStream(TDatabase& db, const QString& sql,
                                            const std::vector<TPostgresParam>& params) {
  const std::string name = db.PostgresStatement(sql, int(params.size()), &FConn);
  FlushOpenSavePipelines();
  DropPendingRead(FConn);
  // Copied rows come without their columns' types, so those are asked of the prepared statement
  // beforehand; its column count also fixes how many cells a row must have.
  PGresult* r = PQdescribePrepared(FConn, name.c_str());
  if (PQresultStatus(r) != PGRES_COMMAND_OK) {
    const QString error = PostgresError(FConn, r);
    PQclear(r);
    throw EStorageError(error);
  }
  FTypes.resize(size_t(PQnfields(r)));
  for (int i = 0; i < int(FTypes.size()); ++i) FTypes[size_t(i)] = PQftype(r, i);
  PQclear(r);
  FCells.resize(FTypes.size());
  FLengths.resize(FTypes.size());
  // The statements are made by the server itself: a ? is never inside a text.
  const QByteArray text = sql.toUtf8();
  FCopy.reserve(text.size() + 64);
  FCopy.append("COPY (");
  size_t n = 0;
  for (const char c : text) {
    if (c != '?') {
      FCopy.append(c);
      continue;
    }
    // at() raises when the text has more question marks than there are parameters.
    const TPostgresParam& p = params.at(n++);
    if (p.null) {
      FCopy.append("NULL");
      continue;
    }
    char* literal = PQescapeLiteral(FConn, p.value.constData(), size_t(p.value.size()));
    if (!literal) throw EStorageError(QString::fromUtf8(PQerrorMessage(FConn)).trimmed());
    FCopy.append(literal);
    PQfreemem(literal);
  }
  FCopy.append(") TO STDOUT");
}

TDatabase::TPostgresStream::~TPostgresStream() {
  if (FRow) PQfreemem(FRow);
  if (!FStarted || FDone) return;
  try {
    while (Next()) {
    }
  } catch (const EStorageError&) {
  }
}

// Reads one row into FRow and lets FCells point into it, so the cells hold only until the next
// call. They have no closing zero; the lengths in FLengths count. False comes at the end of the
// rows, and a failure raises.
bool TDatabase::TPostgresStream::Next() {
  if (FRow) PQfreemem(FRow);
  FRow = nullptr;
  if (FDone) return false;
  if (!FStarted) {
    FStarted = true;
    DropPendingRead(FConn);
    PGresult* r = PQexec(FConn, FCopy.constData());
    const bool copying = PQresultStatus(r) == PGRES_COPY_OUT;
    const QString error = copying ? QString() : PostgresError(FConn, r);
    PQclear(r);
    if (!copying) {
      FDone = true;
      throw EStorageError(error);
    }
  }
  const int bytes = PQgetCopyData(FConn, &FRow, 0);
  // -1 is the end of the copy and -2 a failure; in both cases the connection's remaining results
  // tell the outcome, and Finish reads them.
  if (bytes < 0) {
    FRow = nullptr;
    Finish();
    return false;
  }
  // Cells apart by tabs, the row ended by a newline; \N is NULL, a
  // backslash escapes what follows it (a control character by its letter).
  char* p = FRow;
  char* const end = FRow + (bytes > 0 && FRow[bytes - 1] == '\n' ? bytes - 1 : bytes);
  for (size_t i = 0; i < FCells.size(); ++i) {
    if (p > end) throw EStorageError(QStringLiteral("A copied row has too few cells"));
    char* cellEnd = static_cast<char*>(std::memchr(p, '\t', size_t(end - p)));
    if (!cellEnd) cellEnd = end;
    // Only the bare two signs are NULL: a text that really is \N arrives with its backslash
    // doubled and is three signs long.
    if (cellEnd - p == 2 && p[0] == '\\' && p[1] == 'N') {
      FCells[i] = nullptr;
      FLengths[i] = 0;
    } else {
      // Unescaped in place: the result is no longer than what was read, so w does not pass r. A
      // cell sent as a, backslash, t, b is four bytes and becomes three, with a tab in the middle.
      // Without a backslash nothing is moved.
      char* w = static_cast<char*>(std::memchr(p, '\\', size_t(cellEnd - p)));
      if (w) {
        for (const char* r = w; r < cellEnd; ++r) {
          char c = *r;
          if (c == '\\' && r + 1 < cellEnd) {
            switch (c = *++r) {
              case 'b':
                c = '\b';
                break;
              case 'f':
                c = '\f';
                break;
              case 'n':
                c = '\n';
                break;
              case 'r':
                c = '\r';
                break;
              case 't':
                c = '\t';
                break;
              case 'v':
                c = '\v';
                break;
              default:
                break;
            }
          }
          *w++ = c;
        }
      } else {
        w = cellEnd;
      }
      FCells[i] = p;
      FLengths[i] = int(w - p);
    }
    // Behind the last cell this is end + 1. A row of two cells thus passes the test in the loop
    // twice and leaves p beyond end; a third cell would leave p at or before end, which is tested
    // below.
    p = cellEnd + 1;
  }
  if (p <= end) throw EStorageError(QStringLiteral("A copied row has too many cells"));
  return true;
}

void TDatabase::TPostgresStream::Finish() {
  FDone = true;
  QString error;
  // Read down to the null, without which the connection takes no further statement. An error that
  // the server met midway through the rows shows up here.
  while (PGresult* r = PQgetResult(FConn)) {
    if (PQresultStatus(r) != PGRES_COMMAND_OK && error.isEmpty()) error = PostgresError(FConn, r);
    PQclear(r);
  }
  if (!error.isEmpty()) throw EStorageError(error);
}

bool TDatabase::TPostgresPipeline::Usable(pg_conn* conn) {
  DropPendingRead(conn);
  // Only inside a transaction block: outside one, the sync at the end of a flush would commit the
  // writes.
  return PQtransactionStatus(conn) == PQTRANS_INTRANS && PQpipelineStatus(conn) == PQ_PIPELINE_OFF;
}

// A pipeline serves one connection at a time: writes pending on another are answered first.
// Pipeline mode is entered with the first statement and left by Flush, and the labels begin anew
// with it.
void TDatabase::TPostgresPipeline::Enter(pg_conn* conn) {
  if (FSent > 0 && conn != FConn) Flush();
  if (FSent == 0) {
    // A read of Qt's left mid-rows (the held BEGIN is sent on the first
    // statement, after such a read) would keep the connection busy.
    DropPendingRead(conn);
    if (PQenterPipelineMode(conn) != 1) throw EStorageError(PostgresError(conn, nullptr));
    FConn = conn;
    FLabels.clear();
  }
}

void TDatabase::TPostgresPipeline::Send(pg_conn* conn, const std::string& name,
                                        const std::vector<TPostgresParam>& params, const QString& label) {
  Enter(conn);
  // A label is noted only where it changes, with the index of its first write. Writes 0 and 1
  // without a label, 2 to 4 with "A" and 5 with "B" give (2, "A") and (5, "B").
  if (FLabels.empty() ? !label.isEmpty() : FLabels.back().second != label) FLabels.emplace_back(FSent, label);
  const TPostgresArguments a(params);
  if (PQsendQueryPrepared(conn, name.c_str(), int(params.size()), a.v, a.l, a.f, 0) != 1) {
    const QString error = PostgresError(conn, nullptr);
    Abandon();  // an earlier write's failure comes first
    throw EStorageError(label.isEmpty() ? error : label + QStringLiteral(": ") + error);
  }
  if (++FSent >= MostPipelined) Flush();
}

void TDatabase::TPostgresPipeline::SendCommand(pg_conn* conn, const char* sql) {
  Enter(conn);
  // An entry with an empty label ends the run before it, so a failure of the command is not told
  // under the label of the last write.
  if (!FLabels.empty() && !FLabels.back().second.isEmpty()) FLabels.emplace_back(FSent, QString());
  // Sent by the extended protocol though it has no parameters, as pipeline mode calls for it.
  if (PQsendQueryParams(conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) != 1) {
    const QString error = PostgresError(conn, nullptr);
    Abandon();
    throw EStorageError(error);
  }
  ++FSent;
}

void TDatabase::TPostgresPipeline::Abandon() {
  // Nothing sent means no answers to read, so pipeline mode is simply left. Otherwise Flush raises
  // the failure of an earlier write, or returns so that the caller raises its own.
  if (FSent == 0) {
    PQexitPipelineMode(FConn);
    FLabels.clear();
    return;
  }
  Flush();
}

void TDatabase::TPostgresPipeline::FlushInBlock() {
  // With nothing sent yet, BEGIN goes out alone and the block is open for the statement to come.
  // With writes pending, Flush takes care of it.
  if (FBeginHeld && FSent == 0) SendCommand(std::exchange(FBeginHeld, nullptr), "BEGIN");
  Flush();  // else it sends BEGIN after the writes
}

void TDatabase::TPostgresPipeline::Commit(pg_conn* conn) {
  // The server has not heard of a BEGIN, and the writes ran in the pipeline's implicit
  // transaction, which its sync commits. That spares both BEGIN and COMMIT; with no writes at all,
  // nothing is sent.
  if (FBeginHeld) {
    FBeginHeld = nullptr;  // the sync commits
    Flush();
    return;
  }
  SendCommand(conn, "COMMIT");
  Flush();
}

void TDatabase::TPostgresPipeline::Flush() {
  if (FSent == 0) return;
  // The sync must not commit the writes of a transaction still open.
  const bool begins = FBeginHeld != nullptr;
  // The writes so far ran in the pipeline's implicit transaction. A BEGIN behind them turns it
  // into an ordinary block that holds them and that the sync leaves open.
  if (begins) SendCommand(std::exchange(FBeginHeld, nullptr), "BEGIN");
  pg_conn* conn = FConn;
  const int sent = FSent;
  // Set back before anything can raise, so a failed flush leaves no writes counted as pending.
  FSent = 0;
  QString error;
  if (PQpipelineSync(conn) != 1) error = PostgresError(conn, nullptr);
  // Each write's answer ends with a null; the sync's answer ends them all.
  // A failure of the sync itself (an implicit transaction's commit) ends
  // with a null too.
  int ended = 0;
  for (bool synced = !error.isEmpty(); !synced;) {
    PGresult* r = PQgetResult(conn);
    if (!r) {
      // Two writes and a sync answer as result, null, result, null, sync. More nulls than
      // statements, or a lost connection, mean that the sync will not come, and without this the
      // loop would not end.
      if (++ended > sent + 1 || PQstatus(conn) == CONNECTION_BAD) {
        if (error.isEmpty()) error = PostgresError(conn, nullptr);
        break;
      }
      continue;
    }
    switch (PQresultStatus(r)) {
      case PGRES_PIPELINE_SYNC: synced = true; break;
      case PGRES_COMMAND_OK:
      case PGRES_TUPLES_OK:
      // After a failed write the server skips the rest up to the sync; their answers carry no
      // error of their own, and the first failure is the one told.
      case PGRES_PIPELINE_ABORTED: break;
      default:
        if (error.isEmpty()) {
          error = PostgresError(conn, r);
          // The label of the write this answer is for; the sync's has none.
          const auto label =
              std::upper_bound(FLabels.begin(), FLabels.end(), ended,
                               [](int at, const std::pair<int, QString>& l) { return at < l.first; });
          // ended is the index of the write being answered. With labels at 2 and 5 and ended at 3,
          // upper_bound finds the entry at 5 and the one before it, at 2, is the write's own.
          if (ended < sent && label != FLabels.begin() && !std::prev(label)->second.isEmpty())
            error = std::prev(label)->second + QStringLiteral(": ") + error;
        }
    }
    PQclear(r);
  }
  FLabels.clear();
  if (PQexitPipelineMode(conn) != 1 && error.isEmpty()) error = PostgresError(conn, nullptr);
  if (error.isEmpty()) return;
  // Kept for CommitPipelined, which must refuse to commit even if the code that met this error
  // caught it and went on.
  if (FFailure.isEmpty()) FFailure = error;
  // The failed write ended the implicit transaction and the BEGIN behind it was skipped. A new
  // block is opened so that statements before the rollback don't commit one by one.
  if (begins && PQtransactionStatus(conn) == PQTRANS_IDLE) PQclear(PQexec(conn, "BEGIN"));
  throw EStorageError(error);
}

// This thread's open pipeline for the instance, or null when there is none; the count answers the
// usual case without a lookup.
TDatabase::TPostgresPipeline* TDatabase::SavePipeline() {
  if (tOpenSavePipelines == 0) return nullptr;
  const auto it = tSavePipelines.find(FInstance);
  return it != tSavePipelines.end() && it->second.open ? &it->second.pipeline : nullptr;
}

void TDatabase::FlushSavePipeline() {
  // Flush and not FlushInBlock: it answers what was sent, but a BEGIN held with nothing behind it
  // stays held.
  if (TPostgresPipeline* p = SavePipeline()) p->Flush();
}

bool TDatabase::BeginPipelined() {
  if (FSettings.kind != TSqlDialect::Kind::PostgreSQL) return false;
  PGconn* pg = PostgresHandle(QStringLiteral("BEGIN"));
  DropPendingRead(pg);
  // False sends the caller to an ordinary BEGIN: the pipeline starts only on an idle connection,
  // so that the transaction it opens is its own.
  if (PQtransactionStatus(pg) != PQTRANS_IDLE || PQpipelineStatus(pg) != PQ_PIPELINE_OFF) return false;
  TSavePipeline& save = tSavePipelines[FInstance];
  save.pipeline.ClearFailure();
  save.pipeline.HoldBegin(pg);
  save.open = true;
  ++tOpenSavePipelines;
  // Counted though nothing has been sent yet, so that the tables written from now on are noted for
  // the commit.
  RaiseWriteGeneration(QStringLiteral("BEGIN"), true);
  return true;
}

void TDatabase::CommitPipelined() {
  TSavePipeline& save = tSavePipelines[FInstance];
  save.open = false;
  --tOpenSavePipelines;
  // A failure leaves the transaction to its rollback, which counts its end;
  // one read earlier fails the commit even when its raiser was caught.
  TPostgresPipeline& p = save.pipeline;
  if (p.Failure().isEmpty()) {
    p.Commit(PostgresHandle(QStringLiteral("COMMIT")));
  } else if (p.Pending()) {
    try {
      // The transaction has already failed, and this only reads the remaining answers off the
      // connection; its error is dropped in favour of the first one, raised below.
      p.Flush();
    } catch (const EStorageError&) {
    }
  }
  if (!p.Failure().isEmpty()) throw EStorageError(p.Failure());
  RaiseWriteGeneration(QStringLiteral("COMMIT"), true);
}

// Ends the pipeline for a rollback and tells whether the server has a transaction that a ROLLBACK
// must end. Flushing sends a held BEGIN behind pending writes, so that they can be undone and the
// sync does not commit them.
bool TDatabase::DropPipelined() {
  TSavePipeline& save = tSavePipelines[FInstance];
  if (save.open) {
    save.open = false;
    --tOpenSavePipelines;
    try {
      save.pipeline.Flush();
    } catch (const EStorageError&) {
    }
  }
  // A BEGIN still held here was not sent at all, so there may be nothing to roll back.
  save.pipeline.DropHeldBegin();
  try {
    return PQtransactionStatus(PostgresHandle(QStringLiteral("ROLLBACK"))) != PQTRANS_IDLE;
  } catch (const EStorageError&) {
    // Without a handle the state is unknown; the caller then tries the ROLLBACK and ignores its
    // failure.
    return true;
  }
}

TDatabase::TPostgresPipeline::~TPostgresPipeline() {
  try {
    Flush();
  } catch (const EStorageError&) {
  }
}

uint64_t TDatabase::WriteGeneration() { return gWriteGeneration.load(); }

// The latest write among the tables, at least the last one of unknown table. With an unknown write
// at 7, A at 5 and B at 9, {A, B} gives 9 and {A} gives 7. The names must be upper-case, and a
// table not noted adds nothing.
uint64_t TDatabase::WriteGenerationOf(const QStringList& tables) {
  std::lock_guard lock(gTablesMutex);
  uint64_t last = gUnknownWrite;
  for (const QString& t : tables) {
    const auto it = gTableWrites.find(t);
    if (it != gTableWrites.end()) last = std::max(last, it->second);
  }
  return last;
}

// For a write made elsewhere whose table is not told, so it counts for all tables. It neither
// counts as this thread's write nor heeds tWritesOutside.
void TDatabase::RaiseWriteGenerationFromOutside() {
  const uint64_t generation = gWriteGeneration.fetch_add(1) + 1;
  std::lock_guard lock(gTablesMutex);
  gUnknownWrite = generation;
}
uint64_t TDatabase::ThreadWrites() { return tThreadWrites; }
void TDatabase::AddThreadWrites(uint64_t writes) { tThreadWrites += writes; }

TWritesOutsideGeneration::TWritesOutsideGeneration() { ++tWritesOutside; }
TWritesOutsideGeneration::~TWritesOutsideGeneration() { --tWritesOutside; }

QSqlQuery TDatabase::Exec(const QString& sql, const QVariantList& values) {
  QSqlQuery q = Prepare(sql);
  for (const QVariant& v : values) q.addBindValue(v);
  Exec(q);
  return q;
}

std::shared_ptr<QSqlQuery> TDatabase::ExecKept(const QString& sql, const QVariantList& values) {
  std::shared_ptr<QSqlQuery> q = KeptStatement(sql);
  // Ends an earlier run whose rows were not all read; the kept statement can then take new values.
  q->finish();
  for (const QVariant& v : values) q->addBindValue(v);
  Exec(*q);
  return q;
}

QVariant TDatabase::Scalar(const QString& sql, const QVariantList& values) {
  const TKeptQuery q(ExecKept(sql, values));
  // An invalid QVariant when the query has no row.
  return q->next() ? q->value(0) : QVariant();
}

// The whole script is one transaction: when a statement raises, tx is destroyed without its Commit
// and rolls back those before it.
void TDatabase::ExecuteScript(const QString& sql) {
  TWriteTransaction tx(*this);
  for (const QString& statement : SplitSqlScript(FDialect->ExpandSchema(sql))) Exec(statement);
  tx.Commit();
}

int TDatabase::SchemaVersion() {
  QSqlQuery q(Connection());
  // Before the first migration the table does not exist, and the failed query is told as version
  // 0, as an empty table is.
  if (!q.exec(QStringLiteral("SELECT MAX(F_Version) FROM T_SCHEMAVERSION"))) return 0;
  return q.next() ? q.value(0).toInt() : 0;
}

void TDatabase::Migrate() {
  InitSchemaResource();
  const QString dir = FSettings.schemaDir.isEmpty() ? QStringLiteral(":/schema") : FSettings.schemaDir;
  static const QRegularExpression fileRe(QStringLiteral("^(\\d{3,})_([A-Za-z0-9_]+)\\.sql$"));
  // Ordered by number and not by file name, so 1000 comes after 999. Names such as 001_a.sql and
  // 0001_b.sql both mean 1, which is refused below.
  std::map<int, QString> files;
  for (const QString& f : QDir(dir).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
    const auto m = fileRe.match(f);
    if (!m.hasMatch()) throw EStorageError(QStringLiteral("Schema file %1 is not named NNN_name.sql").arg(f));
    const int version = m.captured(1).toInt();
    if (files.count(version)) throw EStorageError(QStringLiteral("Two schema files have the number %1").arg(version));
    files[version] = f;
  }
  if (files.empty()) throw EStorageError(QStringLiteral("No schema files in %1").arg(dir));

  TWriteTransaction tx(*this);
  // Taken before the applied versions are read: another server starting on the same database waits
  // here and then finds the first one's rows. PostgreSQL frees the lock with the transaction.
  if (FSettings.kind == TSqlDialect::Kind::PostgreSQL) Exec(QStringLiteral("SELECT pg_advisory_xact_lock(4701001)"));
  std::set<int> applied;
  {
    QSqlDatabase db = Connection();
    // A catalog of its own, since FCatalog is loaded only after the migration. The table is looked
    // up rather than queried on trial, as a failed query would leave a PostgreSQL transaction
    // unusable.
    TSchemaCatalog catalog;
    catalog.Load(db, FSettings.kind);
    if (catalog.Table(QStringLiteral("T_SCHEMAVERSION"))) {
      QSqlQuery q(db);
      if (!q.exec(QStringLiteral("SELECT F_Version FROM T_SCHEMAVERSION"))) throw EStorageError(ErrorText(q.lastError()));
      while (q.next()) applied.insert(q.value(0).toInt());
    }
  }
  for (const auto& [version, file] : files) {
    if (applied.count(version)) continue;
    QFile f(dir + QLatin1Char('/') + file);
    if (!f.open(QIODevice::ReadOnly)) throw EStorageError(QStringLiteral("Cannot read schema file %1").arg(file));
    const QString text = QString::fromUtf8(f.readAll());
    // A file split off an earlier one ("-- split from NNN") holds statements
    // that a database which had NNN before this run got with it: recorded,
    // not run again.
    static const QRegularExpression splitRe(QStringLiteral("^--\\s*split from (\\d{3,})\\b"),
                                            QRegularExpression::MultilineOption);
    const auto split = splitRe.match(text);
    // applied is not added to during the run. On a new database, where 012 has just been run, a
    // file split from 012 runs too; where 012 was there before, only the file's number is
    // recorded.
    const bool appliedWithOrigin = split.hasMatch() && applied.count(split.captured(1).toInt());
    for (const QString& statement : appliedWithOrigin ? QStringList() : SplitSqlScript(FDialect->ExpandSchema(text))) {
      QSqlQuery q(Connection());
      if (!q.exec(statement))
        throw EStorageError(QStringLiteral("Schema file %1: %2").arg(file, ErrorText(q.lastError())));
    }
    QSqlQuery rec = Prepare(QStringLiteral("INSERT INTO T_SCHEMAVERSION (F_Version, F_Name, F_AppliedAt) VALUES (?, ?, ?)"));
    rec.addBindValue(version);
    rec.addBindValue(fileRe.match(file).captured(2));
    rec.addBindValue(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    Exec(rec);
  }
  tx.Commit();
}

QVariant TDatabase::ToDb(const Variant& value, TColumnKind kind) const {
  if (value.isEmptyOrNull()) {
    // A null with a type, so that the driver knows what kind of NULL it binds; money and moments
    // share the text one.
    switch (kind) {
      case TColumnKind::Integer: return QVariant(QMetaType(QMetaType::LongLong));
      case TColumnKind::Boolean: return QVariant(QMetaType(QMetaType::Bool));
      case TColumnKind::Double: return QVariant(QMetaType(QMetaType::Double));
      case TColumnKind::Blob: return QVariant(QMetaType(QMetaType::QByteArray));
      default: return QVariant(QMetaType(QMetaType::QString));
    }
  }
  const bool sqlite = FSettings.kind == TSqlDialect::Kind::SQLite;
  switch (kind) {
    case TColumnKind::Text: return value.toString();
    case TColumnKind::Integer: return QVariant(qlonglong(value.toInt64()));
    case TColumnKind::Boolean: return value.toBool();
    case TColumnKind::Money: {
      const Currency c = value.toCurrency();
      // The same forms as BindSqliteMoney and KeepMoment give, so a value is stored alike by
      // either way of writing, and moments, which are text in SQLite, compare correctly.
      if (sqlite) {
        if (c.raw() % Currency::Scale == 0) return QVariant(qlonglong(c.trunc()));
        return c.toDouble();
      }
      return c.toString();
    }
    case TColumnKind::DateTime: {
      const TDateTime dt = value.toDateTime();
      if (sqlite) return SqliteMomentText(dt);
      return dt.toQDateTime();
    }
    case TColumnKind::Double: return value.toDouble();
    case TColumnKind::Blob: return value.toBytes();
  }
  return value.toQVariant();
}

Variant TDatabase::FromDb(const QVariant& v, TColumnKind kind) const {
  if (v.isNull() || !v.isValid()) return Variant::Null();
  switch (kind) {
    case TColumnKind::Text: return Variant(v.toString());
    case TColumnKind::Integer: {
      const qlonglong n = v.toLongLong();
      // The smaller type where the number fits: 2147483647 is still an int32_t, 2147483648 becomes
      // an int64_t.
      if (n >= INT32_MIN && n <= INT32_MAX) return Variant(int32_t(n));
      return Variant(int64_t(n));
    }
    case TColumnKind::Boolean: {
      // Text is true only as "1", "true" or "t", in any case of letters; other text is false.
      if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().toLower();
        return Variant(s == QLatin1String("1") || s == QLatin1String("true") || s == QLatin1String("t"));
      }
      return Variant(v.toLongLong() != 0 || v.toBool());
    }
    case TColumnKind::Money: {
      // The mirror of ToDb: SQLite gives a whole amount as an integer and one with a fraction as a
      // double, PostgreSQL gives text. Text that is no amount is handed on as it is, not lost.
      if (v.typeId() == QMetaType::Double) return Variant(Currency::fromDouble(v.toDouble()));
      if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return Variant(Currency::fromInt64(v.toLongLong()));
      Currency c;
      if (Currency::tryParse(v.toString(), &c)) return Variant(c);
      return Variant(v.toString());
    }
    case TColumnKind::DateTime: {
      // Which type arrives depends on the driver and the column; SQLite's moments come as text and
      // are read by ReadMomentText. Text that can't be read as a moment stays text.
      if (v.typeId() == QMetaType::QDateTime) return Variant(TDateTime::fromQDateTime(v.toDateTime()));
      if (v.typeId() == QMetaType::QDate) return Variant(TDateTime::fromQDate(v.toDate()));
      if (v.typeId() == QMetaType::QTime) return Variant(TDateTime::fromQTime(v.toTime()));
      if (v.typeId() == QMetaType::Double) return Variant(TDateTime(v.toDouble()));
      const QString s = v.toString();
      TDateTime dt;
      if (ReadMomentText(s, &dt)) return Variant(dt);
      return Variant(s);
    }
    case TColumnKind::Double: return Variant(v.toDouble());
    case TColumnKind::Blob: return Variant(v.toByteArray());
  }
  return Variant::fromQVariant(v);
}

// Tells of the calling thread only; a transaction of another thread on the same instance does not
// count.
bool TDatabase::InWriteTransaction() const {
  const auto it = tWriteDepth.find(FInstance);
  return it != tWriteDepth.end() && it->second > 0;
}

void TWriteQueue::Lock(int timeoutMs, bool aFirst) {
  std::unique_lock lock(mutex);
  // The counters tell FreeLocked whom to wake; they change under the mutex, and a waiter takes
  // itself off again whether it got the lock or timed out.
  int& waiting = aFirst ? first : lockers;
  ++waiting;
  // A caller with aFirst waits only for the lock to be free, the others for FreeForOthers. A
  // timeout of 0 or less tests once, and running out raises the text of a locked database with
  // nothing held.
  const bool free = (aFirst ? freedFirst : freed)
                        .wait_for(lock, std::chrono::milliseconds(std::max(0, timeoutMs)),
                                  [&] { return aFirst ? !held : FreeForOthers(); });
  --waiting;
  if (!free) throw EStorageError(QString::fromLatin1(DatabaseLockedText));
  held = true;
}

void TWriteQueue::Unlock() {
  std::lock_guard lock(mutex);
  FreeLocked();
}

// The caller holds the mutex. Those waiting with aFirst are woken alone; without one, both the
// writer thread, if saves wait, and one locker are woken, and the condition each tests under the
// mutex decides.
void TWriteQueue::FreeLocked() {
  held = false;
  if (first > 0) return freedFirst.notify_one();
  if (!saves.empty()) work.notify_one();
  if (lockers > 0) freed.notify_one();
}

void TWriteQueue::Stop() {
  {
    std::lock_guard lock(mutex);
    // Set under the mutex, so that a thread between its test and its wait can't miss the wake-up.
    // A second Stop does no harm, as the writer is no longer joinable then.
    stop = true;
  }
  work.notify_all();
  if (writer.joinable()) writer.join();
}

TWriteTransaction::TWriteTransaction(TDatabase& db, TPipelined) : FDb(db) {
  // A pipeline is for an outermost transaction without a write queue; a nested one, or one that
  // BeginPipelined declines, opens the ordinary way.
  if (tWriteDepth[FDb.Instance()] == 0 && !FDb.WriteQueue() && FDb.BeginPipelined()) {
    FPipelined = true;
    ++tWriteDepth[FDb.Instance()];
    return;
  }
  Open();
}

TWriteTransaction::TWriteTransaction(TDatabase& db) : FDb(db) { Open(); }

void TWriteTransaction::Open() {
  const int depth = tWriteDepth[FDb.Instance()];
  if (depth > 0) {
    // Numbered by depth, so savepoints open at the same time have different names: the first
    // inside the outer transaction is wexo_nested_1, one inside it wexo_nested_2.
    FSavepoint = QStringLiteral("wexo_nested_%1").arg(depth);
    FDb.ExecControl(QStringLiteral("SAVEPOINT ") + FSavepoint);
    ++tWriteDepth[FDb.Instance()];
    return;
  }
  if (TWriteQueue* q = FDb.WriteQueue()) {
    // Waited for before BEGIN, so that this process's writers take turns here rather than compete
    // for the database's own lock. A timeout raises before anything has been opened.
    q->Lock(FDb.Settings().busyTimeoutMs);
    FUnlock = true;
  }
  Begin();
}

// For a caller that already holds the queue: the transaction neither takes nor frees it.
TWriteTransaction::TWriteTransaction(TDatabase& db, TLockHeld) : FDb(db) { Begin(); }

void TWriteTransaction::Begin() {
  try {
    FDb.ExecControl(FDb.Dialect().BeginWrite());
  } catch (...) {
    // A constructor that throws gets no destructor, so the queue has to be freed here, or later
    // writers would wait until they time out.
    if (FUnlock) FDb.WriteQueue()->Unlock();
    throw;
  }
  ++tWriteDepth[FDb.Instance()];
}

void TWriteTransaction::Finish() {
  // Called once COMMIT, RELEASE or the rollback is over, so the next writer does not get the queue
  // while this transaction is still open.
  --tWriteDepth[FDb.Instance()];
  if (FUnlock) FDb.WriteQueue()->Unlock();
}

TWriteTransaction::~TWriteTransaction() {
  if (FDone) return;
  // When the server has no transaction open, a ROLLBACK would have nothing to end, and only the
  // depth is taken back.
  if (FPipelined && !FDb.DropPipelined()) {
    Finish();
    return;
  }
  try {
    if (FSavepoint.isEmpty()) {
      FDb.ExecControl(QStringLiteral("ROLLBACK"));
    } else {
      // ROLLBACK TO undoes the writes but leaves the savepoint itself open, so it is released as
      // well. The outer transaction goes on and can still commit.
      FDb.ExecControl(QStringLiteral("ROLLBACK TO ") + FSavepoint);
      FDb.ExecControl(QStringLiteral("RELEASE ") + FSavepoint);
    }
  } catch (const EStorageError&) {
  }
  Finish();
}

// A nested commit only releases its savepoint; the writes last when the outermost one commits. If
// the statement raises, FDone stays false and the destructor rolls back.
void TWriteTransaction::Commit() {
  if (FPipelined)
    FDb.CommitPipelined();
  else
    FDb.ExecControl(FSavepoint.isEmpty() ? QStringLiteral("COMMIT")
                                         : QStringLiteral("RELEASE ") + FSavepoint);
  FDone = true;
  Finish();
}
