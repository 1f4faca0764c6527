// TPacketService: the data services every rule needs.
//
// - Query: the rows of a SELECT with bound parameters as a data packet.
//   Field names are upper case (PostgreSQL folds unquoted names to lower
//   case, SQLite keeps them: the packet is the same on both); field types
//   come from the statement itself: PostgreSQL's result types, SQLite's
//   declared type of the column read or, for an expression, the kind of its
//   values (a moment text is a moment); never from a column of the same
//   name elsewhere. An empty text is never a number, money or moment.
// - ApplyDelta: a delta resolved into a table by the table's primary key:
//   inserted rows are inserted, modified rows updated in their changed
//   columns, deleted rows deleted. A modified or deleted row is written
//   only where it still holds the delta's original values (compared in the
//   statement's WHERE); when none matched it is read (and locked) by its key
//   and compared with them: a row that changed or vanished since it was
//   read is reported, never overwritten. Table and column names are
//   checked against the database's real tables and columns; delta fields
//   that are not columns of the table (joined or computed columns of the
//   query the rows came from) are left out.
// - SaveAll: a save-all packet, rows of (F_Table, F_Delta), applied in its
//   row order in one transaction: all of it or nothing. Only the tables of
//   the calling method's list (delta_tables.h) are accepted.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/variant.h"

class QSqlQuery;
class TCellDelta;
class TDatabase;
class TDeltaTables;
struct TDataPacket;

// A failure of a delta, with the text the callers show.
class EApplyError : public std::runtime_error {
 public:
  explicit EApplyError(const QString& m) : std::runtime_error(m.toStdString()) {}
  QString Message() const { return QString::fromUtf8(what()); }
};

// The answer of a save: 0 and an empty message on success.
struct TApplyResult {
  int errorCount = 0;
  QString message;
};

// The text of a row that changed or vanished since it was read.
inline constexpr const char16_t* RecordChangedText = u"Record not found or changed by another user";

// A delta read for a save as the cells of its bytes, applied without a
// Variant made of each value. Raises EDataPacketError.
class TDeltaCells {
 public:
  explicit TDeltaCells(const QByteArray& delta);
  ~TDeltaCells();
  TDeltaCells(const TDeltaCells&) = delete;
  TDeltaCells& operator=(const TDeltaCells&) = delete;
  // Field position by name, letter case ignored; -1 when absent.
  int FieldIndex(const QString& name) const;
  // The field's non-empty values as texts: of inserted rows their values,
  // of deleted rows their originals, of modified rows both.
  QStringList Texts(int field) const;

 private:
  friend class TPacketService;
  std::unique_ptr<TCellDelta> FCells;
};

// One row of a save-all packet: its F_Table and its F_Delta (Null when the
// row carries none).
struct TSaveAllRow {
  QString table;
  Variant delta;
  // The delta parsed; a broken one raises EApplyError naming the table.
  TDataPacket Parse() const;
  // The delta's bytes handed to read, which raises EDataPacketError when
  // they are broken: raised as Parse raises it.
  void Read(const std::function<void(const QByteArray&)>& read) const;
};

// The rows of a save-all packet in order; raises EApplyError when the packet
// lacks either field.
std::vector<TSaveAllRow> SaveAllRows(const TDataPacket& all);

class TPacketService {
 public:
  // aOperator: the operator of the call the deltas are applied for, written
  // into the operator fields of their tables (TOperatorFields,
  // delta_tables.h); "" leaves the deltas' own names.
  explicit TPacketService(TDatabase& db, QString aOperator = QString()) : FDb(db), FOperator(std::move(aOperator)) {}

  struct TQueryOptions {
    // The table whose primary-key columns the packet marks as key fields.
    QString keyTable;
  };

  // Positional placeholders (?) take params in order.
  QByteArray QueryPacket(const QString& sql, const std::vector<Variant>& params = {},
                         const TQueryOptions& options = TQueryOptions());
  Variant Query(const QString& sql, const std::vector<Variant>& params = {},
                const TQueryOptions& options = TQueryOptions()) {
    return Variant(QueryPacket(sql, params, options));
  }
  // The same packet before it is encoded, for a rule that changes its rows
  // before answering.
  TDataPacket QueryDecoded(const QString& sql, const std::vector<Variant>& params = {},
                           const TQueryOptions& options = TQueryOptions());
  // The statement run with params bound in order, for rules that read its
  // rows one by one.
  QSqlQuery Rows(const QString& sql, const std::vector<Variant>& params = {});

  // Within the caller's write transaction; raises EApplyError.
  void ApplyDelta(const QString& table, const TDataPacket& delta);
  void ApplyDelta(const QString& table, const TDeltaCells& delta);
  // A delta in a transaction of its own; a Null delta changes nothing.
  TApplyResult SaveDelta(const QString& table, const Variant& delta);
  // A save-all packet in one transaction; a Null packet changes nothing,
  // one that names a table the list does not allow changes nothing either.
  TApplyResult SaveAll(const Variant& allData, const TDeltaTables& allowed);

 private:
  // A delta as a packet or as the cells it was read into (packet_service.cpp).
  template <class TDelta>
  void Apply(const QString& table, const TDelta& delta);
  // noted: the rows go into the member money guard's ledger.
  template <class TDelta>
  void ApplyDeltaRows(const QString& table, const TDelta& delta, bool noted);

  TDatabase& FDb;
  QString FOperator;
};
