// TDatabase: the application server's business database through Qt SQL,
// on SQLite (one file, write-ahead log, busy time-out) or PostgreSQL. Each
// thread that touches it gets a connection of its own. Opening creates the
// database's schema from the versioned files under appserver/schema/<module>/ and
// records each applied file in T_SCHEMAVERSION; TSchemaCatalog then knows
// the real tables and columns, against which every name that arrives from
// outside is checked.
#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "appserver/sql_dialect.h"
#include "platform/variant.h"

class EStorageError : public std::runtime_error {
 public:
  explicit EStorageError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString Message() const { return QString::fromUtf8(what()); }
};

// A repeated key as every database answers it, in the wording the
// workstations recognise: violation of PRIMARY or UNIQUE KEY constraint
// "F_A, F_B" on table "T_X".
QString UniqueViolationText(const QString& table, const QString& columns);

struct TWriteQueue;  // write_queue.h
class TWalCheckpointer;  // wal_checkpointer.h
struct sqlite3_stmt;
struct pg_conn;  // libpq's PGconn
struct pg_result;  // libpq's PGresult

struct TDatabaseSettings {
  TSqlDialect::Kind kind = TSqlDialect::Kind::SQLite;
  QString file;  // SQLite
  QString host = QStringLiteral("127.0.0.1");
  int port = 5432;
  QString name;
  QString user;
  QString password;  // never logged
  int busyTimeoutMs = 5000;
  // SQLite's synchronous setting: FULL keeps every committed transaction
  // through a power loss.
  QString synchronous = QStringLiteral("FULL");
  // The folder of the schema files; empty: the ones built into the server.
  QString schemaDir;
};

// The column kinds the server knows from the declared types.
enum class TColumnKind { Text, Integer, Boolean, Money, DateTime, Double, Blob };

// The kind of a declared column type (SQLite's or PostgreSQL's name of it);
// *size the length a text type declares, else 0.
TColumnKind KindOfDeclaredType(const QString& declared, int* size);
// A moment as a database keeps it in text ("yyyy-mm-dd hh:nn:ss.zzz", without
// its milliseconds or its time) or as the program writes one.
bool ReadMomentText(const QString& text, TDateTime* out);

struct TColumnInfo {
  QString name;      // as the database reports it
  TColumnKind kind = TColumnKind::Text;
  int size = 0;      // characters of a VARCHAR(n); 0 when unbounded
  bool notNull = false;
  int keyIndex = -1;  // position in the primary key, -1 when not part of it
};

struct TTableInfo {
  QString name;
  std::vector<TColumnInfo> columns;
  QStringList primaryKey;  // in key order
  const TColumnInfo* Column(const QString& name) const;  // any letter case
  // Once the columns are read: Column then compares a name only with those
  // of the same hash.
  void IndexColumns();

 private:
  std::vector<size_t> FNameHashes;  // FoldedNameHash of each column's name
};

class TSchemaCatalog {
 public:
  // nullptr when the database has no such table (any letter case).
  const TTableInfo* Table(const QString& name) const;
  QStringList TableNames() const;

  void Load(QSqlDatabase& db, TSqlDialect::Kind kind);

 private:
  std::map<QString, TTableInfo> FTables;           // key: upper-case name
};

class TDatabase {
 public:
  explicit TDatabase(const TDatabaseSettings& settings);
  ~TDatabase();
  TDatabase(const TDatabase&) = delete;
  TDatabase& operator=(const TDatabase&) = delete;

  // Connects, applies the schema files not yet applied and loads the
  // catalog. Raises EStorageError.
  void Open();
  const TDatabaseSettings& Settings() const { return FSettings; }
  const TSqlDialect& Dialect() const { return *FDialect; }
  const TSchemaCatalog& Catalog() const { return FCatalog; }
  // After a schema change made outside the schema files (tests).
  void ReloadCatalog();
  int SchemaVersion();

  // The calling thread's connection, opened on first use.
  QSqlDatabase Connection();
  // Closes the calling thread's connection (a worker thread that ends).
  void ReleaseThreadConnection();

  // Runs SQL statements separated by semicolons, with the dialect's
  // placeholders put in, in one transaction.
  void ExecuteScript(const QString& sql);

  // A prepared statement on this thread's connection; raises on error.
  QSqlQuery Prepare(const QString& sql);
  // The same kept prepared for the life of this thread's connection, one
  // per text: for a statement run again and again. Its user resets it after
  // each run.
  std::shared_ptr<QSqlQuery> KeptStatement(const QString& sql);
  // The SQLite statement of a query prepared on a SQLite connection, to be
  // stepped through SQLite's own API.
  static sqlite3_stmt* SqliteStatement(QSqlQuery& q, const QString& sql);
  // A column of the statement's current row as Qt's SQLite driver gives it.
  static QVariant SqliteColumn(sqlite3_stmt* st, int i);
  // The message of a step of the statement that failed with rc (a legacy
  // SQLITE_ERROR's own message through a reset); never empty.
  static QString SqliteError(sqlite3_stmt* st, int rc);
  static void Exec(QSqlQuery& query);  // raises with the database's text
  void Exec(const QString& sql);
  // A transaction's own statement (BEGIN, COMMIT, SAVEPOINT, RELEASE,
  // ROLLBACK) as Exec runs it; on SQLite kept prepared for the connection's
  // life and stepped directly.
  void ExecControl(const QString& sql);
  // Prepares the statement, binds the values in order and runs it: the
  // executed query, to read its rows or numRowsAffected(). Raises.
  QSqlQuery Exec(const QString& sql, const QVariantList& values);
  // The same on the statement KeptStatement keeps for the text, for a
  // statement a method runs on every call: its user reads the rows it needs,
  // then finishes it.
  std::shared_ptr<QSqlQuery> ExecKept(const QString& sql, const QVariantList& values);
  // A kept statement's run, finished (its read ended) when it goes out of
  // scope.
  class TKeptQuery {
   public:
    explicit TKeptQuery(std::shared_ptr<QSqlQuery> q) : FQuery(std::move(q)) {}
    ~TKeptQuery() { FQuery->finish(); }
    TKeptQuery(const TKeptQuery&) = delete;
    TKeptQuery& operator=(const TKeptQuery&) = delete;
    QSqlQuery& operator*() const { return *FQuery; }
    QSqlQuery* operator->() const { return FQuery.get(); }
    const std::shared_ptr<QSqlQuery>& Statement() const { return FQuery; }

   private:
    std::shared_ptr<QSqlQuery> FQuery;
  };
  // The first column of the first row; a null QVariant when there is none.
  // Run on the statement KeptStatement keeps for the text.
  QVariant Scalar(const QString& sql, const QVariantList& values = {});

  // Conversions between the server's values and the database's.
  QVariant ToDb(const Variant& value, TColumnKind kind) const;
  // A SQLite parameter bound as ToDb's value is bound by Qt's driver,
  // without the QVariant (texts as UTF-8); the text or bytes bound are kept
  // in *keep, which must outlive the statement's run. Raises EVariantError
  // as ToDb does.
  struct TBoundText {
    QByteArray bytes;
  };
  static void BindSqlite(sqlite3_stmt* st, int i, const Variant& value, TColumnKind kind, TBoundText* keep);
  // Money as SQLite stores it: a whole amount as an integer, else a double.
  static void BindSqliteMoney(sqlite3_stmt* st, int i, Currency value);
  // A moment as SQLite stores it, its text kept in *keep.
  static void BindSqliteMoment(sqlite3_stmt* st, int i, const TDateTime& value, TBoundText* keep);
  Variant FromDb(const QVariant& value, TColumnKind kind) const;

  // PostgreSQL: a write statement (? placeholders) prepared once on this
  // thread's connection through libpq and kept for its life, to be run by
  // RunPostgres with its values bound as BindPostgres makes them; its name,
  // and *conn the connection. Raises EStorageError.
  std::string PostgresStatement(const QString& sql, int params, pg_conn** conn);
  // One parameter's value as PostgreSQL reads it: text, or for bytes the
  // bytes themselves (binary); null for SQL's NULL. Raises EVariantError as
  // ToDb does.
  struct TPostgresParam {
    QByteArray value;  // its block reused by the next value bound
    bool binary = false;
    bool null = true;
  };
  static void BindPostgres(const Variant& value, TColumnKind kind, TPostgresParam* out);
  // Runs the prepared statement: the rows it changed. Raises EStorageError
  // with the database's text.
  static int RunPostgres(pg_conn* conn, const std::string& name, const std::vector<TPostgresParam>& params);
  // PostgreSQL: a read's whole result in text, run through libpq on this
  // thread's connection as a statement of PostgresStatement's, the save
  // pipelines' answers read first. Raises EStorageError with the
  // database's text.
  class TPostgresRows {
   public:
    TPostgresRows(TDatabase& db, const QString& sql, const std::vector<TPostgresParam>& params);
    ~TPostgresRows();
    TPostgresRows(const TPostgresRows&) = delete;
    TPostgresRows& operator=(const TPostgresRows&) = delete;
    int Rows() const;
    int Columns() const;
    unsigned Type(int column) const;  // its type's oid
    bool IsNull(int row, int column) const;
    const char* Text(int row, int column) const;
    int Length(int row, int column) const;

   private:
    pg_result* FResult = nullptr;
  };
  // PostgreSQL: a read's rows as the server makes them, the first before
  // the last is made (COPY of the statement TO STDOUT in text): its values
  // written into it as literals quoted by libpq, its columns' types those
  // of the statement prepared as TPostgresRows prepares it. The copy
  // starts at the first Next. Raises EStorageError with the database's
  // text.
  class TPostgresStream {
   public:
    TPostgresStream(TDatabase& db, const QString& sql, const std::vector<TPostgresParam>& params);
    ~TPostgresStream();  // reads the rows left
    TPostgresStream(const TPostgresStream&) = delete;
    TPostgresStream& operator=(const TPostgresStream&) = delete;
    // Whether values of these can be written as literals (no bytes).
    static bool Takes(const std::vector<TPostgresParam>& params);
    int Columns() const { return int(FTypes.size()); }
    unsigned Type(int column) const { return FTypes[size_t(column)]; }
    bool Next();
    // The row's cell as text, nullptr for SQL's NULL.
    const char* Text(int column) const { return FCells[size_t(column)]; }
    int Length(int column) const { return FLengths[size_t(column)]; }

   private:
    void Finish();
    pg_conn* FConn = nullptr;
    QByteArray FCopy;  // the statement
    bool FStarted = false, FDone = false;
    char* FRow = nullptr;
    std::vector<unsigned> FTypes;
    std::vector<const char*> FCells;
    std::vector<int> FLengths;
  };
  // Prepared writes sent one after the other without waiting for each one's
  // answer (libpq's pipeline mode), on a connection inside an open
  // transaction: the answers are read at Flush, every so many writes and
  // before the connection runs anything else. A failure is raised as
  // RunPostgres raises it, the first write's that failed; the writes after
  // it do nothing (the transaction is failed as it would be after that
  // write alone).
  class TPostgresPipeline {
   public:
    TPostgresPipeline() = default;
    ~TPostgresPipeline();  // reads what is pending, its failures dropped
    TPostgresPipeline(const TPostgresPipeline&) = delete;
    TPostgresPipeline& operator=(const TPostgresPipeline&) = delete;
    // Whether writes on the connection can go through a pipeline now: it is
    // idle inside a transaction block.
    static bool Usable(pg_conn* conn);
    // Raises EStorageError. A write sent with a label fails as
    // "label: the database's text".
    void Send(pg_conn* conn, const std::string& name, const std::vector<TPostgresParam>& params,
              const QString& label = QString());
    // A statement without parameters (BEGIN, COMMIT), sent as the writes are.
    void SendCommand(pg_conn* conn, const char* sql);
    // Reads the answers. Raises the first failure.
    void Flush();
    bool Pending() const { return FSent > 0; }
    // A transaction's pipeline whose BEGIN is held back: until a statement
    // outside the pipeline runs (FlushInBlock) or its writes are read
    // before its end, they run in the implicit transaction of the
    // protocol, which Commit's sync commits (one statement a write, none
    // for BEGIN and COMMIT). A flush before that sends BEGIN first, which
    // takes the writes sent before it into its block. A flush that fails
    // before its BEGIN ran (the sync rolled the writes back) begins the
    // block anew, so that what the connection runs next stays in a
    // transaction that only a rollback ends.
    void HoldBegin(pg_conn* conn) { FBeginHeld = conn; }
    // Before a statement outside the pipeline: the held BEGIN sent, the
    // answers read. Raises the first failure.
    void FlushInBlock();
    // Ends the transaction: COMMIT sent after an explicit BEGIN, or the
    // implicit transaction's sync alone. Raises the first failure.
    void Commit(pg_conn* conn);
    // A transaction ended without its BEGIN sent: nothing of it reached
    // the database.
    void DropHeldBegin() { FBeginHeld = nullptr; }
    // The first failure a flush raised since ClearFailure.
    const QString& Failure() const { return FFailure; }
    void ClearFailure() { FFailure.clear(); }

   private:
    void Enter(pg_conn* conn);
    // After a send that failed: what was sent before read (its failure
    // raised), or the pipeline left when nothing was.
    void Abandon();
    pg_conn* FConn = nullptr;
    pg_conn* FBeginHeld = nullptr;
    int FSent = 0;
    QString FFailure;
    // The label of the writes from each position on.
    std::vector<std::pair<int, QString>> FLabels;
  };
  // PostgreSQL: the pipeline of this thread's write transaction begun with
  // TWriteTransaction::TPipelined, its BEGIN held back, which its commit
  // ends; nullptr when there is none. Every other use of the connection
  // (Connection(), a kept or prepared statement run) sends its BEGIN and
  // reads its answers first.
  TPostgresPipeline* SavePipeline();
  // Reads the answers of the thread's save pipeline; raises its first failure.
  void FlushSavePipeline();

  // SQLite: this process's writers take the database's write lock in turn
  // through it (write_queue.h); nullptr on PostgreSQL, whose own concurrency
  // serves.
  TWriteQueue* WriteQueue() {
    return FSettings.kind == TSqlDialect::Kind::SQLite ? FWriteQueue.get() : nullptr;
  }
  // The queue of the saves committed together (write_queue.h), on either
  // database.
  TWriteQueue* SaveQueue() { return FWriteQueue.get(); }
  // True while the calling thread is inside a write transaction of this
  // database (TWriteTransaction).
  bool InWriteTransaction() const;

  // This database object among the process's (a key for caches).
  uint64_t Instance() const { return FInstance; }
  // Raised after every statement that is not a plain read and after every
  // write transaction's end, on every database of the process: a value read
  // before a computation over the data is still the current one only when
  // nothing was written since. It knows only this process's writes.
  static uint64_t WriteGeneration();
  // The same for the reads of these tables (upper-case names): the
  // generation of the last write into one of them, of a statement whose
  // table is not known, or of a transaction's end that held such a write.
  static uint64_t WriteGenerationOf(const QStringList& aTables);
  // Raises it for a write this process did not make (another server's).
  static void RaiseWriteGenerationFromOutside();
  // The writes made on the calling thread so far (those that raise the
  // generation).
  static uint64_t ThreadWrites();
  // Counts INSERTs, UPDATEs or DELETEs of this table (upper-case name) run
  // without Exec, as Exec counts them.
  static void CountWrites(const QString& table, uint64_t count);
  // Counts on the calling thread writes that another thread made for it
  // (a save committed with others').
  static void AddThreadWrites(uint64_t writes);

 private:
  void Migrate();
  QString OpenConnection(const QString& name);
  QSqlDatabase ThreadConnection();
  // After a catalog load since the thread's last statement: its kept
  // statements dropped, its connection's schema read anew.
  void FollowCatalog();
  pg_conn* PostgresHandle(const QString& forSql);
  friend class TWriteTransaction;
  bool BeginPipelined();
  void CommitPipelined();
  // False when the database holds no transaction to roll back.
  bool DropPipelined();

  TDatabaseSettings FSettings;
  std::unique_ptr<TSqlDialect> FDialect;
  TSchemaCatalog FCatalog;
  uint64_t FInstance;
  std::unique_ptr<TWriteQueue> FWriteQueue;
  std::unique_ptr<TWalCheckpointer> FCheckpointer;  // SQLite at NORMAL or OFF
  std::mutex FMutex;
  std::set<QString> FConnectionNames;
};

// A write transaction on this thread's connection: begun on construction,
// rolled back on destruction unless committed. On SQLite it first waits
// for the write lock in the database's queue (up to the busy time-out). One
// begun inside another on the same thread is a savepoint of the outer one:
// its commit releases the savepoint, its rollback undoes only its own writes.
class TWriteTransaction {
 public:
  explicit TWriteTransaction(TDatabase& db);
  // For the holder of the queue's write lock, who took it already.
  struct TLockHeld {};
  TWriteTransaction(TDatabase& db, TLockHeld);
  // On PostgreSQL, outside another transaction: the writes wait in the
  // connection's save pipeline (TDatabase::SavePipeline), its BEGIN held
  // back (TPostgresPipeline::HoldBegin), and the commit's sync commits
  // them, all answered in one round trip. A write that fails fails the
  // commit with its text; the
  // transaction is then rolled back. Its user reads the pipeline's answers
  // (FlushSavePipeline) before raising a failure of its own, so that an
  // earlier write's comes first. Elsewhere as the plain constructor.
  struct TPipelined {};
  TWriteTransaction(TDatabase& db, TPipelined);
  ~TWriteTransaction();
  TWriteTransaction(const TWriteTransaction&) = delete;
  TWriteTransaction& operator=(const TWriteTransaction&) = delete;
  void Commit();

 private:
  void Open();
  void Begin();
  void Finish();

  TDatabase& FDb;
  QString FSavepoint;       // nested: the savepoint in the outer transaction
  bool FUnlock = false;     // took the queue's write lock
  bool FPipelined = false;  // its BEGIN went into the save pipeline
  bool FDone = false;
};

// While one lives, the writes of this thread leave the write generation
// alone: for a write into a table that no cache keyed by the generation reads.
class TWritesOutsideGeneration {
 public:
  TWritesOutsideGeneration();
  ~TWritesOutsideGeneration();
  TWritesOutsideGeneration(const TWritesOutsideGeneration&) = delete;
  TWritesOutsideGeneration& operator=(const TWritesOutsideGeneration&) = delete;
};

// Splits a script into statements at semicolons outside quotes and
// comments; blank statements are dropped.
QStringList SplitSqlScript(const QString& sql);
