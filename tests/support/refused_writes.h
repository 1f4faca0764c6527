// While alive, the database refuses one kind of write to one table with the
// given error, on SQLite and on PostgreSQL alike.
#pragma once
#include <QString>

#include "appserver/database.h"
#include "appserver/sql_dialect.h"

class TRefusedWrites {
 public:
  // aEvent is "INSERT", "UPDATE" or "DELETE".
  // aMessage is plain text without quotes.
  TRefusedWrites(TDatabase& aDb, const QString& aTable, const QString& aEvent,
                 const QString& aMessage = QStringLiteral("refused"))
      : FDb(aDb), FTable(aTable) {
    if (Postgres())
      FDb.Exec(QStringLiteral("CREATE OR REPLACE FUNCTION test_refuse_write() RETURNS trigger AS $$ BEGIN "
                              "RAISE EXCEPTION '%1'; END $$ LANGUAGE plpgsql")
                   .arg(aMessage));
    FDb.Exec(
        Postgres()
            ? QStringLiteral("CREATE TRIGGER test_refuse_write BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION "
                             "test_refuse_write()")
                  .arg(aEvent, aTable)
            : QStringLiteral("CREATE TRIGGER test_refuse_write BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, "
                             "'%3'); END")
                  .arg(aEvent, aTable, aMessage));
  }
  ~TRefusedWrites() {
    FDb.Exec(Postgres() ? QStringLiteral("DROP TRIGGER test_refuse_write ON %1").arg(FTable)
                        : QStringLiteral("DROP TRIGGER test_refuse_write"));
  }
  TRefusedWrites(const TRefusedWrites&) = delete;
  TRefusedWrites& operator=(const TRefusedWrites&) = delete;

 private:
  bool Postgres() const { return FDb.Dialect().DialectKind() == TSqlDialect::Kind::PostgreSQL; }
  TDatabase& FDb;
  QString FTable;
};
