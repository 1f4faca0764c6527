// Plain reads: one SELECT whose conditions are filled per call with bound
// values only. The statement text may hold:
//   {shop:COL}   COL matches the shop argument: a plain shop id, or a comma
//                list of shop ids in single quotes; the empty text matches
//                every shop.
//   {goods:COL}  the item COL is linked to the shop argument (T_SHOPGOODS);
//                every item when the argument is empty.
//   {avail:COND} COND unless the ifAll argument is true.
// The statement's own "?" marks take the values given, in order.
#pragma once
#include <QSqlQuery>
#include <QString>
#include <initializer_list>
#include <memory>
#include <vector>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "platform/variant.h"

// What {shop:COL} becomes: COL in the shops of aShop (a plain id or a quoted
// comma list), each bound and appended to aParams; "1 = 1" for every shop.
QString ShopCondition(const QString& aColumn, const QString& aShop, std::vector<Variant>& aParams);

// "column = ?" for a shop, or the rows without a shop for an empty one.
QString ShopOrUnassigned(const QString& column, const QString& shop, std::vector<Variant>& params);

// The texts as bound values, a null text as an empty one.
std::vector<Variant> Params(std::initializer_list<QString> values);

struct TPlainStatement {
  QString Sql;
  std::vector<Variant> Params;  // in the order of the marks
};
TPlainStatement ExpandPlainRead(const QString& aSql, const QString& aShop, const std::vector<Variant>& aValues = {},
                                bool aIfAll = false);

// The rows as a data packet that carries keyTable's key.
Variant PlainRead(TPacketService aPackets, const char16_t* aSql, const char16_t* aKeyTable,
                  const QString& aShop = QString(), bool aIfAll = false);
Variant PlainRead(TPacketService aPackets, const QString& aSql, const QString& aKeyTable, const QString& aShop,
                  const std::vector<Variant>& aValues);
// A set-up list of the shops' rows of one table with the names of the rows
// they point at: "SELECT a.*, <names> FROM <table> a <joins> WHERE
// {shop:a.F_SHOPID}<where> ORDER BY <order>", keyed by the table.
struct TNamedShopList {
  const char16_t* table;
  const char16_t* alias;
  const char16_t* names;  // "x.F_NAME AS F_XNAME, ..."
  const char16_t* joins;  // "LEFT JOIN T_X x ON x.F_ID = a.F_XID ..."
  const char16_t* order;
  const char16_t* where = u"";  // " AND ..." after the shop condition
};
Variant NamedShopRows(TPacketService aPackets, const TNamedShopList& aList, const QString& aShop);
// The first column of the first row as a number, 0 when there is none.
int PlainCount(TPacketService aPackets, const QString& aSql, const QString& aShop,
               const std::vector<Variant>& aValues = {});
// The rows of table for one bill, in order, typed by the table.
Variant OfBill(TPacketService packets, const QString& table, const QString& aReceiveID, const QString& condition,
               const QString& order);
// The executed statement, for rules that read its rows one by one.
QSqlQuery PlainRows(TPacketService aPackets, const QString& aSql, const QString& aShop,
                    const std::vector<Variant>& aValues = {});
// The same on the statement kept prepared for its text on the thread's
// connection (TDatabase::ExecKept), for a read run again and again, one at
// a time for a text; the read is finished when it goes out of scope.
class TKeptRows : public TDatabase::TKeptQuery {
 public:
  TKeptRows(TDatabase& aDb, const QString& aSql, const QString& aShop,
            const std::vector<Variant>& aValues = {});
};

// A period bound as the windows type it: a date, with or without a time
// ("/" read as "-"); empty or unreadable text is the open end.
Variant PeriodBound(const QString& aText, bool aEnd);

// "yyyy-MM-dd HH:mm:ss" as a date-time value; other text stays text.
Variant TimeParam(const QString& text);

// A date-time text of the windows as a bound time (with or without
// seconds, "-" or "/"); any other text as it is.
Variant DestineTime(const QString& text);

// A date or date-time text as the database's moment; unreadable text
// raises "日期格式错误".
Variant DateParam(TDatabase& db, const QString& text);

// A bound of a period: a date alone takes the day's time given, if any
// (DateParam's refusal for unreadable text).
Variant DayTimeBound(TDatabase& db, const QString& date, const QString& time);

// "column IN (...)" of a quoted comma list; a condition no row meets for an
// empty list.
QString ListCondition(const QString& column, const QString& list, std::vector<Variant>& params);

// "yyyy-MM-dd HH:mm:ss" (or without seconds, or a date alone) as a
// date-time value, the text trimmed; other text stays text.
Variant TimeBound(const QString& aText);

// A period bound as "yyyy-MM-dd HH:mm:ss", or a date (the whole day at the
// end); an empty bound is open.
Variant HistoryTime(const QString& aText, bool aEnd);
// The bound values of a member's history read: the period's bounds
// (HistoryTime) and the member id.
std::vector<Variant> HistoryParams(const QString& aStart, const QString& aEnd, const QString& aID);

// A range bound typed as a date (or a date and time); the end takes its
// whole day.
Variant HistoryDay(TDatabase& db, const QString& text, bool end);

// The rows of a worker in a range of days (the statement binds the
// worker, the start and the end).
Variant HistoryRead(TPacketService packets, TDatabase& db, const QString& sql, const QString& worker,
                    const QString& start, const QString& end, const QString& keyTable);

// A reminder bound: "YYYY-MM-DD" (the day's start, or with aEnd its last
// second) or a text with its time; other text is refused.
Variant AwokeTime(const QString& aText, bool aEnd);

// A date or date-time text as the database stores it; a bad text refuses.
QVariant PromotionTime(TDatabase& db, const QString& aText);
