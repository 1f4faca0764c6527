// TSqlDialect: what SQLite and PostgreSQL spell differently. Everything
// else (the schema files, the rules' queries) is written once for both.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class TSqlDialect {
 public:
  enum class Kind { SQLite, PostgreSQL };
  virtual ~TSqlDialect() = default;
  static std::unique_ptr<TSqlDialect> Create(Kind kind);

  virtual Kind DialectKind() const = 0;
  virtual QString Name() const = 0;
  // The Qt SQL driver name.
  virtual QString DriverName() const = 0;

  // Schema text with the dialect's words put in for the placeholders:
  // @AUTOINC_PK@ (an auto-increment integer primary key column type) and
  // @BLOB@ (a binary column type); sections after a line "-- @sqlite" or
  // "-- @postgresql" are kept for that database only, up to "-- @both".
  QString ExpandSchema(const QString& text) const;
  virtual QString AutoIncrementPrimaryKey() const = 0;
  virtual QString BlobType() const = 0;

  // The statement that opens a write transaction: SQLite takes the write
  // lock at once, so that a read-then-write transaction cannot deadlock.
  virtual QString BeginWrite() const = 0;
  // Appended to a SELECT of a row that is about to be changed.
  virtual QString LockRowSuffix() const = 0;
  // INSERT ... ON CONFLICT (keys) DO UPDATE SET the other columns, with
  // positional placeholders in the order of `columns`. Names must be
  // catalog names (TSchemaCatalog): they are written as they stand.
  QString Upsert(const QString& table, const QStringList& columns, const QStringList& keys) const;
  // A condition that compares a text column with a bound value without
  // regard to letter case.
  virtual QString CaseInsensitiveEquals(const QString& column) const = 0;
  // Identifiers are written bare, so that PostgreSQL folds them to lower
  // case as it did when the schema was created; only names checked against
  // the catalog are ever written into a statement.
};
