// What the report reads share: the period of a report read, the business
// day of a moment, and data packets built row by row.
#pragma once
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "appserver/database.h"
#include "appserver/server_rule.h"
#include "platform/currency.h"
#include "platform/data_packet.h"
#include "platform/packet_codec.h"
#include "platform/date_time.h"
#include "platform/variant.h"

struct sqlite3_stmt;

namespace report_rows {

// A period from its texts: a date alone takes the business day's start or
// end time, the end one day later when the business day runs past midnight.
struct TPeriod {
  TDateTime start, end;
};
TPeriod PeriodOf(const QString& aStart, const QString& aEnd, const QString& aStartTime, const QString& aEndTime);
// The bounds of a long period's consecutive parts read at once (one a
// processor, at most four, none shorter than a week): its start, the
// parts' starts on whole seconds, its end.
std::vector<TDateTime> PeriodParts(const TPeriod& aPeriod);

// The business day ("yyyy-MM-dd") a moment belongs to: before the end time
// of a day that runs past midnight it is the day before.
class TBusinessDay {
 public:
  TBusinessDay(const QString& aStartTime, const QString& aEndTime);
  QString Of(TDateTime aMoment) const;
  // The same in a statement: the two columns that group a moment column by
  // business day (its calendar date, and 1 when it falls before the end
  // time of a day that runs past midnight), their bound values appended.
  QString GroupColumns(TDatabase& db, const QString& aColumn, QVariantList& aValues) const;
  // The business day of a row grouped so.
  QString Of(const QString& aDate, bool aBeforeEnd) const;
  bool IsCrossing() const { return FCrossing; }
  // The end time as GroupColumns binds it ("hh:nn:ss.zzz").
  QString EndText() const;

 private:
  bool FCrossing = false;
  double FEnd = 0;  // time of day
};

// A packet built row by row, written out as the rows come: the fields are
// all named before the first row.
class TPacketBuilder {
 public:
  TPacketBuilder();
  ~TPacketBuilder();
  TPacketBuilder& Text(const QString& aName, int aSize = 50) { return Field(aName, ftWideString, aSize); }
  TPacketBuilder& Integer(const QString& aName) { return Field(aName, ftInteger); }
  TPacketBuilder& Largeint(const QString& aName) { return Field(aName, ftLargeint); }
  TPacketBuilder& Money(const QString& aName) { return Field(aName, ftCurrency); }
  TPacketBuilder& DateTime(const QString& aName) { return Field(aName, ftDateTime); }
  TPacketBuilder& Double(const QString& aName) { return Field(aName, ftFloat); }
  // Values in field order; missing or unassigned ones are null.
  void Row(const std::vector<Variant>& aValues);
  // The writer, for rows written cell by cell (all fields named).
  packet_codec::Writer& Rows() { return Out(); }
  // The packet; the builder takes no rows after it.
  Variant Packet();

 private:
  TPacketBuilder& Field(const QString& aName, TFieldType aType, int aSize = 0);
  packet_codec::Writer& Out();
  std::vector<TPacketField> FFields;
  std::unique_ptr<packet_codec::Writer> FWriter;
};

// A packet of one row per row of a statement: each column its field name,
// kind (T text of the size, D moment, I integer, M money) and expression
// (UTF-8). A column of a lookup (ReadJoinedRows) is its cell `cell`, plus
// the row's value of the expression when one is given.
struct TColumn {
  const char* name;
  char kind;
  int size;
  const char* expression;
  int lookup = -1;
  int cell = 0;
};
Variant ReadRows(TDatabase& db, const std::vector<TColumn>& aColumns, const QString& aFromWhere, const QVariantList& aValues);
// A small table read once in place of a join of every row: its statement
// gives the key and then the cells, of `kinds`; a row of the key NULL gives
// the cells of a statement's row whose key it does not hold (without one
// such a row is left out, as by an inner join).
struct TLookup {
  const char* key;  // the expression of the key in the statement's rows
  QString sql;
  QVariantList values;
  const char* kinds;
};
// The packet of ReadRows with the columns of lookups among its own: the
// bytes those of the statement that joins the lookups' tables.
Variant ReadJoinedRows(TDatabase& db, const std::vector<TColumn>& aColumns,
                       const std::vector<TLookup>& aLookups, const QString& aFromWhere,
                       const QVariantList& aValues);
// The same of consecutive reads (each FROM … ORDER BY with its values)
// read at once, their rows in the parts' order.
struct TRowsPart {
  QString fromWhere;
  QVariantList values;
};
Variant ReadJoinedRows(TDatabase& db, const std::vector<TColumn>& aColumns,
                       const std::vector<TLookup>& aLookups, const std::vector<TRowsPart>& aParts);
// The same of a whole statement whose select lists are SelectList(aColumns)
// (a UNION of several).
Variant ReadStatement(TDatabase& db, const std::vector<TColumn>& aColumns, const QString& aSql, const QVariantList& aValues);
QString SelectList(const std::vector<TColumn>& aColumns);

// A moment as SQLite keeps it ("yyyy-mm-dd hh:nn:ss.zzz", the date alone
// or without the milliseconds); false for any other text.
bool SqliteMoment(const QString& aText, double* aValue);
bool SqliteMoment(const char* aText, int aBytes, double* aValue);

// SQLite: a statement stepped directly, its values bound as Qt's driver
// binds them; Next raises EStorageError.
class TSqliteRows {
 public:
  TSqliteRows(TDatabase& db, const QString& aSql, const QVariantList& aValues);
  ~TSqliteRows();
  TSqliteRows(const TSqliteRows&) = delete;
  TSqliteRows& operator=(const TSqliteRows&) = delete;
  bool Next();
  sqlite3_stmt* Statement() const { return FSt; }

 private:
  QSqlQuery FQuery;
  sqlite3_stmt* FSt = nullptr;
};

// The day sums the checkout keeps of the checked-out lines: the table, the
// view of its lines and the columns besides F_DATE, F_BEFORE and F_ROWS.
struct TDaySums {
  const char* table;
  const char* view;
  const char* columns;
};
// The technicians' shares: F_SHOPID, F_USERID, F_CARDPAY, F_WORKERID,
// F_SERVICE, F_SMALL, F_TYPE1ID, F_ISNAMED, F_ISADDCLOCK (texts '' for
// none, flags 0 or 1) and F_AMOUNT, F_MONEY, F_DEDUCT.
extern const TDaySums WorkerDaySums;
// The lines: F_SHOPID (the checkout's), F_BILLSHOPID (the bill's),
// F_USERID, F_GOODSID, F_PRICE and F_AMOUNT, F_SUM (price times amount),
// F_GATHERINGSUM, F_PROFIT ((price - cost) times amount).
extern const TDaySums GoodsDaySums;
// Every bill's lines by the date of their entry: F_BILLSHOPID, F_GOODSID,
// F_PRICE and the sums of GoodsDaySums.
extern const TDaySums EntryDaySums;
// The sums of the lines checked out in the period: "(...) s" with F_DATE
// and F_BEFORE (as aDay's GroupColumns, 0 without aDay), the columns and
// F_ROWS, sums in ten-thousandths (as MoneySum); the values bound. The
// whole days come from the day sums, the ends of the period (and every day
// when the sums' business end time is not aDay's) from the lines.
QString DayShares(TDatabase& db, const TDaySums& aSums, const TPeriod& aPeriod, const TBusinessDay* aDay,
                  QVariantList& aValues);

// " FROM " the checked-out lines that name a technician's row for his
// satisfaction mark (c, r, co and that row sw): from the marks' index when
// few lines carry one, else from the checkouts by time. The caller's WHERE
// starts with "c.F_SATISFYCOMSUMEWORKERID IS NOT NULL".
QString SatisfactionLines(TDatabase& db);

// Reads of a query's columns.
QString TextAt(const QSqlQuery& q, int i);
Currency MoneyAt(TDatabase& db, const QSqlQuery& q, int i);
Variant DateAt(TDatabase& db, const QSqlQuery& q, int i);
// A technician of the commission reports, with the names of his title and team.
struct TTechnician {
  QString archive, id, name, sex, headship, shop, team;
  Currency salary;
};
// The technicians whose aWhere (on T_WORKER w) holds, only aWorker when
// given, without the departed with aNotDeparted; each handed to aRow.
void ReadTechnicians(TDatabase& db, const QString& aWhere, QVariantList aValues, const QString& aWorker,
                     bool aNotDeparted, const std::function<void(const TTechnician&)>& aRow);

inline QVariant DbTime(TDatabase& db, TDateTime t) { return db.ToDb(Variant(t), TColumnKind::DateTime); }
// A member's balance after a row of his (aKey its id), in SQL: aStored
// when the row stored it (a card payment, a recharge), else as the
// member's balance log gave it for the row, else as the log stood at aTime
// (the first later entry's old balance before the log's first entry),
// else aNow.
QString BalanceAfter(const QString& aKey, const QString& aStored, const QString& aMember, const QString& aTime,
                     const QString& aNow);
// "SUM(...)" of a money expression in ten-thousandths, exact on both
// databases, and its read.
QString MoneySum(const QString& aExpression);
// The sum over the lines c of each line's (price - cost) times amount as
// the goods detail's window counts it (each in ten-thousandths, none as 0,
// the product rounded half to even), in ten-thousandths.
QString GrossProfitSum(TDatabase& db);
Currency MoneySumAt(const QSqlQuery& q, int i);

// A footer's sums as one row: F_COUNT the statement's first column, then a
// money field per name of aSums from the next columns (MoneySum's).
Variant FooterSums(QSqlQuery& q, std::initializer_list<const char*> aSums);

// "COL IN (?, ...)" with the ids bound, "1 = 1" for no id.
QString InIds(const QString& aColumn, const QStringList& aIds, QVariantList& aValues);
// " AND (COL = ? OR COL IN (rooms of that shown number))" with the room
// as typed bound twice: its id or its shown number; empty for no room.
QString RoomIs(const QString& aColumn, const QString& aRoom, QVariantList& values);
// " AND (COL = ? OR COL IN (archive ids of that job number))" with the
// staff member as typed bound twice; empty for none.
QString WorkerIs(const QString& aColumn, const QString& aWorker, QVariantList& values);
// " AND wk.F_ID = ?" for a technician's job number and " AND COL = ?" for
// an operator, each with its value bound only where it is given.
QString TechnicianAndUser(const QString& aWorker, const QString& aUserColumn, const QString& aUser,
                          QVariantList& values);
// The name of the staff member of aTable's row's archive id (F_WORKERID).
QString WorkerName(const char* aTable);
// Minutes of seconds, to nine places as the grids keep them.
QString Minutes(const QString& aSeconds);
// The shops as the log windows show them ("01;02") or as a quoted list.
inline QStringList ShownShops(const QString& aText) { return UnquotedList(NotNullText(aText).replace(u';', u',')); }

// A period bound as the log windows type it ("yyyy-MM-dd", "yyyy/MM/dd",
// with or without a time); an empty text is the open end.
QVariant LogTime(TDatabase& db, const QString& aText, bool aEnd);
// The bound values of a period's texts: a date alone spans the business
// day(s) of the system parameters' times.
QVariantList BusinessPeriod(TDatabase& db, const QString& aStart, const QString& aEnd);
// The whole seconds from moment column aFrom to aTo (NULL when either is).
QString SecondsBetween(TDatabase& db, const QString& aFrom, const QString& aTo);
// Bound values as the packet service takes them.
std::vector<Variant> LogParams(const QVariantList& aValues);

// The pay type of a card's stored value.
extern const QString Stored;

// The pays of the recharges (T_SUPPLEMENT s): FROM the recharges joined to
// their payment rows (p), which split a recharge by pay type; the pay type
// and the money of a row of that join. A recharge without payment rows is
// paid whole in its F_TYPE, or else its F_PAYMENT.
QString RechargePaysFrom();
QString RechargePayType();
QString RechargePayMoney();
// The shop and operator conditions, their values appended in this order
// (two calls in one expression would append them in either order): the
// shops as InIds, the operator's "COL = ?" or "1 = 1" for none.
QString ShopAndUser(const QString& aShopColumn, const QStringList& aShops, const QString& aUserColumn, const QString& aUser,
                    QVariantList& values);

bool IsSqlite(TDatabase& db);
// The number of a moment column's time unit: "Hour" 0-23, "WeekDay" 0-6
// from Sunday, "Day" 1-31, "Month" 1-12, "Year"; refused for anything else.
QString UnitOf(TDatabase& db, const QString& aPart, const QString& aColumn);
// Rows (F_NAME the group's key as text, the value as an integer) of
// "SELECT key, value ... GROUP BY key ORDER BY key".
Variant GroupRows(TDatabase& db, const QString& aSql, const QVariantList& aValues, const QString& aValueName, bool aKeyNumber);

// The timed services with a price, on T_GOODS.
extern const QString PriceGoods;
// The cross-shop reads' moment typed "yyyy-MM-dd HH:mm:ss" (or a date
// alone, its start); a bad text refuses the read.
QVariant CrossShopTime(TDatabase& db, const QString& aText);
// The bound period (two moments) and the condition on aColumn for the shops
// of the list (every shop for an empty text), its values appended.
QString PeriodAndShops(TDatabase& db, const QString& aStart, const QString& aEnd, const QString& aColumn,
                       const QString& aShops, QVariantList& oValues);
// Pairs (shop of the money, member's shop, sums...) of a grouped statement.
Variant ShopPairs(TDatabase& db, const QString& aSql, const QVariantList& aValues, const QStringList& aSums);

}  // namespace report_rows
