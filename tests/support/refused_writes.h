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
      : TRefusedWrites(aDb, aTable, aEvent, TAction::Raise, aMessage) {}
  ~TRefusedWrites() {
    FDb.Exec(Postgres() ? QStringLiteral("DROP TRIGGER test_refuse_write ON %1").arg(FTable)
                        : QStringLiteral("DROP TRIGGER test_refuse_write"));
  }
  TRefusedWrites(const TRefusedWrites&) = delete;
  TRefusedWrites& operator=(const TRefusedWrites&) = delete;

 protected:
  // Raise: the write fails with the message; Drop: the row is left out
  // without an error (the statement changes no row).
  enum class TAction { Raise, Drop };
  TRefusedWrites(TDatabase& aDb, const QString& aTable, const QString& aEvent, TAction aAction, const QString& aMessage)
      : FDb(aDb), FTable(aTable) {
    const bool drop = aAction == TAction::Drop;
    if (Postgres())
      FDb.Exec(QStringLiteral("CREATE OR REPLACE FUNCTION test_refuse_write() RETURNS trigger AS $$ BEGIN %1; END $$ "
                              "LANGUAGE plpgsql")
                   .arg(drop ? QStringLiteral("RETURN NULL") : QStringLiteral("RAISE EXCEPTION '%1'").arg(aMessage)));
    FDb.Exec(
        Postgres()
            ? QStringLiteral("CREATE TRIGGER test_refuse_write BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION "
                             "test_refuse_write()")
                  .arg(aEvent, aTable)
            : QStringLiteral("CREATE TRIGGER test_refuse_write BEFORE %1 ON %2 BEGIN SELECT %3; END")
                  .arg(aEvent, aTable,
                       drop ? QStringLiteral("RAISE(IGNORE)") : QStringLiteral("RAISE(ABORT, '%1')").arg(aMessage)));
  }

 private:
  bool Postgres() const { return FDb.Dialect().DialectKind() == TSqlDialect::Kind::PostgreSQL; }
  TDatabase& FDb;
  QString FTable;
};

// While alive, the database leaves out one kind of write to one table
// without an error, as a write the server did not keep.
class TDroppedWrites : public TRefusedWrites {
 public:
  TDroppedWrites(TDatabase& aDb, const QString& aTable, const QString& aEvent)
      : TRefusedWrites(aDb, aTable, aEvent, TAction::Drop, QString()) {}
};
