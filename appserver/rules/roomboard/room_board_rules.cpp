// The server methods the room boards call: the room snapshot with the
// states of the rooms and hand tags computed from the open receptions and
// their consumption lines, the lists the board shows beside them, and the
// technicians' counts. Every shop condition takes an empty shop id as
// "every shop" (a single-store chain).
#include "appserver/rules/roomboard/room_board_rules.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "appserver/database.h"
#include "appserver/rule_registry.h"
#include "appserver/rules/server_now.h"
#include "platform/data_packet.h"

namespace {

const char16_t* const Open = u"(r.F_CHECKOUTID IS NULL OR r.F_CHECKOUTID = '')";

QString S(const QString& v) { return NotNullText(v); }

// "(? = '' OR column = ?)" with the shop bound twice.
QString ShopIs(const QString& column, const QString& shop, std::vector<Variant>& params) {
  params.emplace_back(S(shop));
  params.emplace_back(S(shop));
  return QStringLiteral("(? = '' OR %1 = ?)").arg(column);
}

TColumnKind KindOf(const Variant& v) {
  switch (v.type()) {
    case TVarType::DateTime: return TColumnKind::DateTime;
    case TVarType::Integer:
    case TVarType::Int64: return TColumnKind::Integer;
    default: return TColumnKind::Text;
  }
}

// The statement prepared, its values bound in order, run.
QSqlQuery Select(TDatabase& db, const QString& sql, const std::vector<Variant>& params) {
  QSqlQuery q = db.Prepare(sql);
  for (const Variant& p : params) q.addBindValue(db.ToDb(p, KindOf(p)));
  TDatabase::Exec(q);
  return q;
}

std::optional<TDateTime> DateOf(TDatabase& db, const QVariant& v) {
  if (v.isNull() || v.toString().isEmpty()) return std::nullopt;
  const Variant d = db.FromDb(v, TColumnKind::DateTime);
  if (d.isEmptyOrNull()) return std::nullopt;
  return d.toDateTime();
}

int Minutes(TDateTime from, TDateTime to) { return int(std::llabs(to.toMilliseconds() - from.toMilliseconds()) / 60000); }

QString Text(const QSqlRecord& r, const char* name) {
  const QVariant v = r.value(QString::fromLatin1(name));
  return v.isNull() ? QString() : v.toString();
}

bool IsPseudoWorker(const QString& w) { return w == u"男" || w == u"女" || w == u"随意"; }

struct TOpenReceive {
  QString id, room, hand, join, priorId;
  int persons = 0, men = 0;
  bool prior = false;
  std::optional<TDateTime> opened;
};

struct TOpenLine {
  QString id, receive, room, hand, goods, worker, workerShow, headship;
  double startTimes = 0, amount = 1;
  int delay = 0;
  bool named = false;
  std::optional<TDateTime> start, end, enter, workerEnter;
};

// What the open bills of one room or hand tag add up to.
struct TAggregate {
  bool open = false;
  int persons = 0;
  QString join;
  bool prior = false;
  std::set<QString> lines, waiting, ended;
  QStringList workers, vacancy, named;
  std::optional<int> awoke;
  std::optional<TDateTime> firstOpen, firstWait, lastEnd;
};

std::vector<TOpenReceive> LoadReceives(TDatabase& db, const QString& shop) {
  std::vector<Variant> params;
  const QString sql = QStringLiteral(
                          "SELECT r.F_ID, r.F_ROOMID, r.F_HANDBRANDID, r.F_JOINID, r.F_PERSONAMOUNT, r.F_MALEAMOUNT, "
                          "r.F_ISPRIORCHECKOUT, r.F_PRIORCHECKOUTID, r.F_DATETIME FROM T_RECEIVE r WHERE %1 AND %2 "
                          "ORDER BY r.F_DATETIME, r.F_ID")
                          .arg(ShopIs(QStringLiteral("r.F_SHOPID"), shop, params), QString::fromUtf16(Open));
  QSqlQuery q = Select(db, sql, params);
  std::vector<TOpenReceive> out;
  while (q.next()) {
    TOpenReceive r;
    r.id = q.value(0).toString();
    r.room = q.value(1).toString();
    r.hand = q.value(2).toString();
    r.join = q.value(3).toString();
    r.persons = q.value(4).toInt();
    r.men = q.value(5).toInt();
    r.prior = q.value(6).toInt() == 1;
    r.priorId = q.value(7).toString();
    r.opened = DateOf(db, q.value(8));
    out.push_back(r);
  }
  return out;
}

std::vector<TOpenLine> LoadLines(TDatabase& db, const QString& shop) {
  std::vector<Variant> params;
  const QString sql =
      QStringLiteral(
          "SELECT c.F_ID, c.F_RECEIVEID, r.F_ROOMID, r.F_HANDBRANDID, c.F_GOODSID, cw.F_WORKERID, wk.F_ID, "
          "cw.F_HEADSHIPID, COALESCE(g.F_STARTTIMES, 0), c.F_AMOUNT, c.F_DELAY, cw.F_ISNAMED, c.F_STARTDATETIME, "
          "c.F_ENDDATETIME, c.F_ENTERDATETIME, cw.F_ENTERDATETIME "
          "FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID "
          "LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID LEFT JOIN T_CONSUMEWORKER cw ON cw.F_CONSUMEID = c.F_ID "
          "LEFT JOIN T_WORKER wk ON wk.F_ARCHIVESID = cw.F_WORKERID WHERE %1 AND %2 ORDER BY c.F_RECEIVEID, c.F_ID, cw.F_ID")
          .arg(ShopIs(QStringLiteral("r.F_SHOPID"), shop, params), QString::fromUtf16(Open));
  QSqlQuery q = Select(db, sql, params);
  std::vector<TOpenLine> out;
  while (q.next()) {
    TOpenLine l;
    l.id = q.value(0).toString();
    l.receive = q.value(1).toString();
    l.room = q.value(2).toString();
    l.hand = q.value(3).toString();
    l.goods = q.value(4).toString();
    l.worker = q.value(5).toString();
    l.workerShow = q.value(6).toString();
    l.headship = q.value(7).toString();
    l.startTimes = q.value(8).toDouble();
    l.amount = q.value(9).isNull() ? 1.0 : q.value(9).toDouble();
    l.delay = q.value(10).toInt();
    l.named = q.value(11).toInt() == 1;
    l.start = DateOf(db, q.value(12));
    l.end = DateOf(db, q.value(13));
    l.enter = DateOf(db, q.value(14));
    l.workerEnter = DateOf(db, q.value(15));
    out.push_back(l);
  }
  return out;
}

// The aggregates of the open bills, by room id or by hand-tag id.
std::map<QString, TAggregate> Aggregate(const std::vector<TOpenReceive>& receives, const std::vector<TOpenLine>& lines,
                                        bool byRoom, TDateTime now) {
  std::map<QString, TAggregate> out;
  for (const TOpenReceive& r : receives) {
    const QString key = byRoom ? r.room : r.hand;
    if (key.isEmpty()) continue;
    TAggregate& a = out[key];
    a.open = true;
    a.persons += r.persons;
    if (a.join.isEmpty()) a.join = r.join;
    a.prior = a.prior || r.prior;
    if (r.opened && (!a.firstOpen || *r.opened < *a.firstOpen)) a.firstOpen = r.opened;
  }
  for (const TOpenLine& l : lines) {
    const QString key = byRoom ? l.room : l.hand;
    if (key.isEmpty() || l.startTimes < 1) continue;
    TAggregate& a = out[key];
    a.lines.insert(l.id);
    if (!l.start) {
      a.waiting.insert(l.id);
      const auto since = l.enter ? l.enter : l.workerEnter;
      if (since && (!a.firstWait || *since < *a.firstWait)) a.firstWait = since;
    }
    if (l.end) {
      a.ended.insert(l.id);
      if (!a.lastEnd || *a.lastEnd < *l.end) a.lastEnd = l.end;
      continue;
    }
    if (IsPseudoWorker(l.worker)) {
      a.vacancy << l.worker;
      continue;
    }
    if (!l.workerShow.isEmpty()) a.workers << (l.start ? QString() : QStringLiteral("@")) + l.workerShow;
    if (!l.start && l.named && !l.workerShow.isEmpty() && !a.named.contains(l.workerShow)) a.named << l.workerShow;
    if (l.start) {
      const double r = l.amount * l.startTimes - Minutes(*l.start, now) * (*l.start <= now ? 1 : -1) + l.delay;
      const int remaining = int(std::ceil(r));
      if (!a.awoke || remaining < *a.awoke) a.awoke = remaining;
    }
  }
  return out;
}

// The counts that turn a stored state into a tile state.
void PutCounts(QJsonObject& o, const TAggregate* a) {
  o.insert(QStringLiteral("F_CheckIn"), QString::number(a ? int(a->lines.size()) : 0));
  o.insert(QStringLiteral("F_NODOAMOUNT"), QString::number(a ? int(a->waiting.size()) : 0));
  o.insert(QStringLiteral("F_OVERAMOUNT"), QString::number(a ? int(a->ended.size()) : 0));
}

QJsonValue TextOrNull(const QString& s) { return s.isEmpty() ? QJsonValue() : QJsonValue(s); }

struct TSnapshot {
  QJsonArray rows;
  int totalCheckIn = 0;
};

TSnapshot BuildSnapshot(TDatabase& db, const QString& shop, TDateTime now) {
  const std::vector<TOpenReceive> receives = LoadReceives(db, shop);
  const std::vector<TOpenLine> lines = LoadLines(db, shop);
  const std::map<QString, TAggregate> rooms = Aggregate(receives, lines, true, now);
  TSnapshot s;
  for (const TOpenReceive& r : receives) s.totalCheckIn += r.persons;

  std::map<QString, QString> destine, depurate;
  {
    std::vector<Variant> params;
    QSqlQuery q = Select(db, QStringLiteral("SELECT F_ROOMID, F_STARTDATETIME FROM T_DESTINE WHERE %1 AND F_STATE = 0 "
                                            "AND F_ROOMID IS NOT NULL ORDER BY F_STARTDATETIME DESC")
                                 .arg(ShopIs(QStringLiteral("F_SHOPID"), shop, params)), params);
    while (q.next())
      if (const auto t = DateOf(db, q.value(1))) destine[q.value(0).toString()] = t->FormatDateTime(QStringLiteral("hh:nn"));
  }
  {
    std::vector<Variant> params;
    QSqlQuery q = Select(db, QStringLiteral("SELECT DISTINCT F_ROOMID FROM T_DEPURATE WHERE %1 AND F_STATE = 0")
                                 .arg(ShopIs(QStringLiteral("F_SHOPID"), shop, params)), params);
    while (q.next()) depurate[q.value(0).toString()] = QStringLiteral("待清扫");
  }

  std::vector<Variant> params;
  QSqlQuery q = Select(db, QStringLiteral("SELECT rm.*, rt.F_NAME AS F_ROOMTYPENAME FROM T_ROOM rm "
                                          "LEFT JOIN T_ROOMTYPE rt ON rt.F_ID = rm.F_ROOMTYPEID WHERE %1 ORDER BY rm.F_SHOWID")
                               .arg(ShopIs(QStringLiteral("rm.F_SHOPID"), shop, params)), params);
  while (q.next()) {
    const QSqlRecord r = q.record();
    const QString id = Text(r, "F_ID");
    auto it = rooms.find(id);
    const TAggregate* a = it == rooms.end() ? nullptr : &it->second;
    const bool open = a && a->open;
    QString state = Text(r, "F_STATE");
    if (open)
      state = QStringLiteral("使用中");
    else if (state != u"已结账")
      state = QStringLiteral("空闲");
    QJsonObject o;
    o.insert(QStringLiteral("F_ID"), id);
    o.insert(QStringLiteral("F_ROOMID"), id);
    o.insert(QStringLiteral("F_SHOWID"), Text(r, "F_SHOWID"));
    o.insert(QStringLiteral("F_ROOMSHOWID"), Text(r, "F_SHOWID"));
    o.insert(QStringLiteral("F_SHOPID"), Text(r, "F_SHOPID"));
    o.insert(QStringLiteral("F_State"), state);
    o.insert(QStringLiteral("F_ROOMTYPEID"), Text(r, "F_ROOMTYPEID"));
    o.insert(QStringLiteral("F_ROOMTYPENAME"), Text(r, "F_ROOMTYPENAME"));
    o.insert(QStringLiteral("F_FLOORAUTOID"), Text(r, "F_FLOORAUTOID"));
    o.insert(QStringLiteral("F_ROOMAMOUNT"), Text(r, "F_AMOUNT"));
    o.insert(QStringLiteral("F_GOODSID"), TextOrNull(Text(r, "F_GOODSID")));
    o.insert(QStringLiteral("F_Remark"), TextOrNull(Text(r, "F_REMARK")));
    o.insert(QStringLiteral("F_ISAUDIOMUTING"), Text(r, "F_ISAUDIOMUTING").isEmpty() ? QStringLiteral("0") : Text(r, "F_ISAUDIOMUTING"));
    o.insert(QStringLiteral("F_ISREMINDSTOP"), Text(r, "F_ISREMINDSTOP").isEmpty() ? QStringLiteral("0") : Text(r, "F_ISREMINDSTOP"));
    o.insert(QStringLiteral("F_StatePlus"), TextOrNull(Text(r, "F_STATEPLUS")));
    PutCounts(o, a);
    o.insert(QStringLiteral("F_AMOUNT"), open ? QJsonValue(QString::number(a->persons)) : QJsonValue());
    o.insert(QStringLiteral("F_JOINID"), open ? TextOrNull(a->join) : QJsonValue());
    o.insert(QStringLiteral("F_ISPRIORCHECKOUT"), open && a->prior ? QStringLiteral("1") : QStringLiteral("0"));
    o.insert(QStringLiteral("F_WORKERSTR"), a ? TextOrNull(a->workers.join(QLatin1Char(','))) : QJsonValue());
    o.insert(QStringLiteral("F_WorkerVancacyStr"), a ? TextOrNull(a->vacancy.join(QLatin1Char(','))) : QJsonValue());
    o.insert(QStringLiteral("F_VANCACY"),
             a && !a->vacancy.isEmpty() ? QJsonValue(QStringLiteral("缺%1").arg(a->vacancy.size())) : QJsonValue());
    o.insert(QStringLiteral("F_WAITNAMEDID"), a ? TextOrNull(a->named.join(QLatin1Char(','))) : QJsonValue());
    o.insert(QStringLiteral("F_RoomAwokeTime"), a && a->awoke ? QJsonValue(QString::number(*a->awoke)) : QJsonValue());
    std::optional<TDateTime> waitSince = a ? (a->firstWait ? a->firstWait : a->firstOpen) : std::nullopt;
    if (a && !a->lines.empty() && a->waiting.empty()) waitSince.reset();
    o.insert(QStringLiteral("F_NODOTIME"), open && waitSince ? QJsonValue(QString::number(Minutes(*waitSince, now))) : QJsonValue());
    const bool allEnded = a && !a->lines.empty() && a->ended.size() == a->lines.size();
    o.insert(QStringLiteral("F_ENDDATETIME"),
             allEnded && a->lastEnd ? QJsonValue(a->lastEnd->toDateTimeString()) : QJsonValue());
    const auto checkout = DateOf(db, r.value(QStringLiteral("F_CHECKOUTTIME")));
    o.insert(QStringLiteral("F_CHECKOUTMINUTES"),
             state == u"已结账" && checkout ? QJsonValue(QString::number(Minutes(*checkout, now))) : QJsonValue());
    o.insert(QStringLiteral("F_DESTINEINFO"), open ? QJsonValue() : TextOrNull(destine[id]));
    o.insert(QStringLiteral("F_DEPURATESTR"), TextOrNull(depurate[id]));
    o.insert(QStringLiteral("F_TEABILLSTR"), QJsonValue());
    o.insert(QStringLiteral("F_PREPAYSTATE"), QStringLiteral("0"));
    s.rows.append(o);
  }
  return s;
}

QByteArray Digest(const QJsonArray& rows) {
  QJsonArray stable;
  for (const QJsonValue& v : rows) {
    QJsonObject o = v.toObject();
    for (const char* timed : {"F_RoomAwokeTime", "F_NODOTIME", "F_CHECKOUTMINUTES"}) o.remove(QString::fromLatin1(timed));
    stable.append(o);
  }
  return QCryptographicHash::hash(QJsonDocument(stable).toJson(QJsonDocument::Compact), QCryptographicHash::Sha1).toHex();
}

// The rows as a packet of text columns (every row has the same members).
Variant RowsPacket(const QJsonArray& rows) {
  TDataPacket p;
  if (rows.isEmpty()) {
    for (const char* n : {"F_ID", "F_ROOMSHOWID", "F_State"}) p.Fields.push_back({QString::fromLatin1(n), ftString, 100});
    return Variant(p.ToJson());
  }
  const QStringList keys = rows.first().toObject().keys();
  for (const QString& k : keys) {
    TPacketField f;
    f.Name = k;
    f.DataType = ftString;
    f.Size = 200;
    p.Fields.push_back(f);
  }
  for (const QJsonValue& v : rows) {
    const QJsonObject o = v.toObject();
    TPacketRow row;
    for (const QString& k : keys) {
      const QJsonValue x = o.value(k);
      row.Values.push_back(x.isNull() || x.isUndefined() ? Variant::Null() : Variant(x.toString()));
    }
    p.Rows.push_back(std::move(row));
  }
  return Variant(p.ToJson());
}

Variant Query(TDatabase& db, const QString& sql, const std::vector<Variant>& params, const QString& keyTable = QString()) {
  TPacketService::TQueryOptions o;
  o.keyTable = keyTable;
  return TPacketService(db).Query(sql, params, o);
}

int Count(TDatabase& db, const QString& sql, const std::vector<Variant>& params) {
  QSqlQuery q = Select(db, sql, params);
  return q.next() ? q.value(0).toInt() : 0;
}

Variant TimeParam(const QString& text) {
  const QDateTime d = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  return d.isValid() ? Variant(TDateTime::fromQDateTime(d)) : Variant(text);
}

// ---- TRoomRule ----------------------------------------------------------

class TRoomBoardRoomRule : public TServerRule {
 public:
  using TServerRule::TServerRule;

  void GenerateRoomFastForShow(const QString& pvShopID) {
    if (RegenerateRoomSnapshot(Db(), pvShopID)) BroadcastToChannel(QStringLiteral("1"));
  }
  Variant GetVByShopIDForRoomState(const QString& aShopID, const QString&, const QString&, int& oTotalCheckInAmount) {
    const TSnapshot s = BuildSnapshot(Db(), aShopID, ServerNow());
    oTotalCheckInAmount = s.totalCheckIn;
    return RowsPacket(s.rows);
  }
  // The shop's rows, filtered like the filter board's tabs (each list
  // empty or quoted values).
  QString GetFastRoomJsonByShopID(const QString& pvShopID, const QString& States, const QString& RoomTypeIds,
                                  const QString& FloorAutoIds, const QString& RoomAmounts) {
    const TSnapshot s = BuildSnapshot(Db(), pvShopID, ServerNow());
    const QStringList states = UnquotedList(States), types = UnquotedList(RoomTypeIds),
                      floors = UnquotedList(FloorAutoIds), amounts = UnquotedList(RoomAmounts);
    QJsonArray rows;
    for (const QJsonValue& v : s.rows) {
      const QJsonObject o = v.toObject();
      auto in = [&](const QStringList& list, const char* key) {
        return list.isEmpty() || list.contains(o.value(QString::fromLatin1(key)).toString());
      };
      if (in(states, "F_State") && in(types, "F_ROOMTYPEID") && in(floors, "F_FLOORAUTOID") && in(amounts, "F_ROOMAMOUNT"))
        rows.append(o);
    }
    return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
  }
  QString GetFastLastFreshTimeByShopID(const QString& pvShopID) {
    QSqlQuery q = Db().Prepare(QStringLiteral("SELECT F_FRESHTIME FROM T_ROOMJSON WHERE F_SHOPID = ?"));
    q.addBindValue(S(pvShopID));
    TDatabase::Exec(q);
    return q.next() ? q.value(0).toString() : QString();
  }
  // The stored state of each room of the list (plain or quoted ids, each
  // bound) from its open receptions; without one it becomes 已结账
  // (checked out, to be cleaned) or 空闲. True when a room changed.
  bool UpdateStateByID(const QString& aRoomID, bool IsCheckoutState) {
    TWriteTransaction tx(Db());
    bool changed = false;
    for (const QString& room : UnquotedList(aRoomID)) {
      const bool open = Count(Db(), QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE r WHERE r.F_ROOMID = ? AND %1").arg(QString::fromUtf16(Open)),
                              {Variant(room)}) > 0;
      QSqlQuery u = Db().Prepare(open ? QStringLiteral("UPDATE T_ROOM SET F_STATE = ? WHERE F_ID = ?")
                                      : QStringLiteral("UPDATE T_ROOM SET F_STATE = ?, F_CHECKOUTTIME = ? WHERE F_ID = ?"));
      u.addBindValue(open ? QStringLiteral("使用中") : (IsCheckoutState ? QStringLiteral("已结账") : QStringLiteral("空闲")));
      if (!open) u.addBindValue(IsCheckoutState ? ServerNowValue(Db()) : QVariant());
      u.addBindValue(room);
      TDatabase::Exec(u);
      changed = u.numRowsAffected() > 0 || changed;
      u.finish();
    }
    tx.Commit();
    return changed;
  }
  // Every room of the shop: 使用中 with an open reception, otherwise a room
  // left as 使用中 becomes 空闲 (a checked-out room keeps 已结账).
  bool UpdateState(const QString& aShopID) {
    TWriteTransaction tx(Db());
    QSqlQuery a = Db().Prepare(QStringLiteral(
        "UPDATE T_ROOM SET F_STATE = '使用中' WHERE F_SHOPID = ? AND EXISTS (SELECT 1 FROM T_RECEIVE r "
        "WHERE r.F_ROOMID = T_ROOM.F_ID AND (r.F_CHECKOUTID IS NULL OR r.F_CHECKOUTID = ''))"));
    a.addBindValue(S(aShopID));
    TDatabase::Exec(a);
    a.finish();
    QSqlQuery b = Db().Prepare(QStringLiteral(
        "UPDATE T_ROOM SET F_STATE = '空闲' WHERE F_SHOPID = ? AND F_STATE <> '已结账' AND NOT EXISTS (SELECT 1 FROM "
        "T_RECEIVE r WHERE r.F_ROOMID = T_ROOM.F_ID AND (r.F_CHECKOUTID IS NULL OR r.F_CHECKOUTID = ''))"));
    b.addBindValue(S(aShopID));
    TDatabase::Exec(b);
    b.finish();
    tx.Commit();
    return true;
  }
};

// ---- THandBrandRule -----------------------------------------------------

class TRoomBoardHandBrandRule : public TServerRule {
 public:
  using TServerRule::TServerRule;

  // The shop's hand tags with their state from the open receptions, the
  // line counts of their tiles, and the columns the board fills itself.
  Variant GetByShopID(const QString& aShopID, const QString&, const QString&) {
    const TDateTime now = ServerNow();
    const auto tags = Aggregate(LoadReceives(Db(), aShopID), LoadLines(Db(), aShopID), false, now);
    std::vector<Variant> params;
    const Variant base = Query(Db(),
                               QStringLiteral("SELECT h.F_ID, h.F_SHOWID, h.F_SHOPID, h.F_CARDID, h.F_TYPE, h.F_HANDBRANDTYPEID, "
                                              "h.F_CABINETLOCKCARDID, h.F_ACTIVATED FROM T_HANDBRAND h WHERE %1 "
                                              "AND COALESCE(h.F_ISHIDE, 0) = 0 ORDER BY h.F_SHOWID")
                                   .arg(ShopIs(QStringLiteral("h.F_SHOPID"), aShopID, params)),
                               params, QStringLiteral("T_HANDBRAND"));
    TDataPacket p = TDataPacket::Parse(base.toBytes());
    const int idCol = p.FieldIndex(QStringLiteral("F_ID"));
    const int activatedCol = p.FieldIndex(QStringLiteral("F_ACTIVATED"));
    p.Fields[size_t(activatedCol)].DataType = ftString;
    p.Fields[size_t(activatedCol)].Size = 2;
    const char* added[] = {"F_State", "F_CheckIn", "F_NODOAMOUNT", "F_OVERAMOUNT", "F_JOINID", "F_ISPRIORCHECKOUT",
                           "F_TEABILLSTR", "F_WAITNAMEDID", "F_Awoke", "F_NODOTIME", "F_VANCACY", "F_VANCACYIDS"};
    for (const char* name : added) p.Fields.push_back({QString::fromLatin1(name), ftString, 200});
    for (TPacketRow& row : p.Rows) {
      const Variant activated = row.Values[size_t(activatedCol)];
      row.Values[size_t(activatedCol)] = activated.isEmptyOrNull() ? Variant(QStringLiteral("0")) : Variant(QString::number(activated.toInt()));
      auto it = tags.find(row.Values[size_t(idCol)].toString());
      const TAggregate* a = it == tags.end() ? nullptr : &it->second;
      const bool open = a && a->open;
      row.Values.push_back(Variant(open ? QStringLiteral("占用") : QStringLiteral("空闲")));
      row.Values.push_back(Variant(QString::number(a ? int(a->lines.size()) : 0)));
      row.Values.push_back(Variant(QString::number(a ? int(a->waiting.size()) : 0)));
      row.Values.push_back(Variant(QString::number(a ? int(a->ended.size()) : 0)));
      for (int i = 4; i < int(std::size(added)); ++i) row.Values.push_back(Variant::Null());
    }
    return Variant(p.ToJson());
  }
  // Each tag of the list (plain or quoted ids, each bound).
  bool UpdateStateByID(const QString& aID) {
    TWriteTransaction tx(Db());
    bool changed = false;
    for (const QString& tag : UnquotedList(aID)) {
      const bool open = Count(Db(), QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE r WHERE r.F_HANDBRANDID = ? AND %1").arg(QString::fromUtf16(Open)),
                              {Variant(tag)}) > 0;
      QSqlQuery u = Db().Prepare(QStringLiteral("UPDATE T_HANDBRAND SET F_STATE = ? WHERE F_ID = ?"));
      u.addBindValue(open ? QStringLiteral("占用") : QStringLiteral("空闲"));
      u.addBindValue(tag);
      TDatabase::Exec(u);
      changed = u.numRowsAffected() > 0 || changed;
      u.finish();
    }
    tx.Commit();
    return changed;
  }
  bool UpdateState(const QString& aShopID) {
    TWriteTransaction tx(Db());
    QSqlQuery u = Db().Prepare(QStringLiteral(
        "UPDATE T_HANDBRAND SET F_STATE = CASE WHEN EXISTS (SELECT 1 FROM T_RECEIVE r WHERE r.F_HANDBRANDID = "
        "T_HANDBRAND.F_ID AND (r.F_CHECKOUTID IS NULL OR r.F_CHECKOUTID = '')) THEN '占用' ELSE '空闲' END "
        "WHERE F_SHOPID = ?"));
    u.addBindValue(S(aShopID));
    TDatabase::Exec(u);
    u.finish();
    tx.Commit();
    return true;
  }
};

// ---- TReceiveRule -------------------------------------------------------

class TRoomBoardReceiveRule : public TServerRule {
 public:
  using TServerRule::TServerRule;

  Variant GetLockingHandbrandData(const QString& aShopID) {
    std::vector<Variant> params;
    return Query(Db(),
                 QStringLiteral("SELECT DISTINCT r.F_HANDBRANDID FROM T_RECEIVE r WHERE %1 AND %2 AND r.F_ISLOCKING = 1 "
                                "AND r.F_HANDBRANDID IS NOT NULL AND r.F_HANDBRANDID <> '' ORDER BY r.F_HANDBRANDID")
                     .arg(ShopIs(QStringLiteral("r.F_SHOPID"), aShopID, params), QString::fromUtf16(Open)),
                 params);
  }
  Variant GetNotCheckOutDataTime(const QString& aShopID) {
    std::vector<Variant> params;
    return Query(Db(),
                 QStringLiteral("SELECT r.F_HANDBRANDID, MIN(r.F_DATETIME) AS F_DATETIME FROM T_RECEIVE r WHERE %1 AND %2 "
                                "AND r.F_HANDBRANDID IS NOT NULL AND r.F_HANDBRANDID <> '' GROUP BY r.F_HANDBRANDID "
                                "ORDER BY r.F_HANDBRANDID")
                     .arg(ShopIs(QStringLiteral("r.F_SHOPID"), aShopID, params), QString::fromUtf16(Open)),
                 params);
  }
  Variant GetDepurateByShopID(const QString& aShopID) {
    std::vector<Variant> params;
    return Query(Db(),
                 QStringLiteral("SELECT * FROM T_DEPURATE WHERE %1 AND F_STATE = 0 ORDER BY F_DATETIME, F_ID")
                     .arg(ShopIs(QStringLiteral("F_SHOPID"), aShopID, params)),
                 params, QStringLiteral("T_DEPURATE"));
  }
  Variant GetNotCheckOutAndJoin(const QString& aShopID) {
    std::vector<Variant> params;
    return Query(Db(),
                 QStringLiteral("SELECT r.F_ID, r.F_ROOMID, r.F_HANDBRANDID, r.F_JOINID, r.F_DATETIME, r.F_PERSONAMOUNT "
                                "FROM T_RECEIVE r WHERE %1 AND %2 ORDER BY r.F_DATETIME, r.F_ID")
                     .arg(ShopIs(QStringLiteral("r.F_SHOPID"), aShopID, params), QString::fromUtf16(Open)),
                 params, QStringLiteral("T_RECEIVE"));
  }
  // Guests who came in the period, and guests in the shop now.
  void GetEntryStatisticCount(const QString& aShopID, const QString& aStartDate, const QString& aEndDate, int& oEnterSum,
                              int& oEnterMan, int& oEnterWomen, int& oStaySum, int& oStayMan, int& oStayWomen) {
    auto sums = [&](const QString& where, const std::vector<Variant>& extra, int& all, int& men, int& women) {
      std::vector<Variant> params;
      // One shop (the board) or a quoted list of shops (the guest-flow window).
      const QStringList shops = UnquotedList(aShopID);
      const QString shop = shops.isEmpty() ? QStringLiteral("1=1") : InCondition(QStringLiteral("r.F_SHOPID"), shops, params);
      const QString sql = QStringLiteral("SELECT COALESCE(SUM(r.F_PERSONAMOUNT), 0), COALESCE(SUM(r.F_MALEAMOUNT), 0) "
                                         "FROM T_RECEIVE r WHERE %1 AND %2")
                              .arg(shop, where);
      params.insert(params.end(), extra.begin(), extra.end());
      QSqlQuery q = Select(Db(), sql, params);
      all = men = women = 0;
      if (q.next()) {
        all = q.value(0).toInt();
        men = q.value(1).toInt();
        women = all - men;
      }
    };
    sums(QStringLiteral("r.F_DATETIME >= ? AND r.F_DATETIME <= ?"), {TimeParam(aStartDate), TimeParam(aEndDate)}, oEnterSum,
         oEnterMan, oEnterWomen);
    sums(QString::fromUtf16(Open), {}, oStaySum, oStayMan, oStayWomen);
  }
  Variant GetNotCheckOutHandBrand(const QString& aShopID, const QString& aHandBrandID) {
    std::vector<Variant> params;
    const QString shop = ShopIs(QStringLiteral("r.F_SHOPID"), aShopID, params);
    params.emplace_back(S(aHandBrandID));
    return Query(Db(),
                 QStringLiteral("SELECT r.* FROM T_RECEIVE r WHERE %1 AND r.F_HANDBRANDID = ? AND %2 ORDER BY r.F_ID")
                     .arg(shop, QString::fromUtf16(Open)),
                 params, QStringLiteral("T_RECEIVE"));
  }
  // The time of the tag's last checkout within aHour hours, empty when none.
  QString GetLastCheckoutTimeByHandBrand(const QString& aHandBrandId, int aHour) {
    QSqlQuery q = Db().Prepare(QStringLiteral(
        "SELECT MAX(c.F_CHECKOUTDATETIME) FROM T_RECEIVE r JOIN T_CHECKOUT c ON c.F_ID = r.F_CHECKOUTID "
        "WHERE r.F_HANDBRANDID = ? AND c.F_CHECKOUTDATETIME >= ?"));
    q.addBindValue(S(aHandBrandId));
    q.addBindValue(Db().ToDb(Variant(ServerNow().IncHour(-aHour)), TColumnKind::DateTime));
    TDatabase::Exec(q);
    if (!q.next()) return QString();
    const auto t = DateOf(Db(), q.value(0));
    return t ? t->toDateTimeString() : QString();
  }
};

// ---- small lists of the board ------------------------------------------

class TRoomBoardListRule : public TServerRule {
 public:
  using TServerRule::TServerRule;

  // Technicians of the day without a shift: not known here yet.
  Variant GetCurDayNOScheduleData(const QString& aShopID) {
    std::vector<Variant> params;
    return Query(Db(),
                 QStringLiteral("SELECT F_ARCHIVESID AS F_WORKERID, F_ID, F_NAME FROM T_WORKER WHERE %1 AND 1 = 0")
                     .arg(ShopIs(QStringLiteral("F_SHOPID"), aShopID, params)),
                 params);
  }
  Variant GetAllNotCheckoutHandbrandLastPoint(const QString& aShopID) {
    std::vector<Variant> params;
    return Query(Db(),
                 QStringLiteral("SELECT l.F_HANDBRANDID, l.F_POINT, l.F_DATETIME FROM T_RFIDLOG l WHERE %1 AND l.F_AUTOID = "
                                "(SELECT MAX(m.F_AUTOID) FROM T_RFIDLOG m WHERE m.F_HANDBRANDID = l.F_HANDBRANDID) AND EXISTS "
                                "(SELECT 1 FROM T_RECEIVE r WHERE r.F_HANDBRANDID = l.F_HANDBRANDID AND %2) ORDER BY l.F_HANDBRANDID")
                     .arg(ShopIs(QStringLiteral("l.F_SHOPID"), aShopID, params), QString::fromUtf16(Open)),
                 params);
  }
  Variant GetRoomCallDataByShopID(const QString& aShopID) {
    std::vector<Variant> params;
    return Query(Db(),
                 QStringLiteral("SELECT c.F_AUTOID, c.F_ROOMID, rm.F_SHOWID, c.F_TYPE, c.F_MSG, c.F_DATETIME FROM T_ROOMCALL c "
                                "LEFT JOIN T_ROOM rm ON rm.F_ID = c.F_ROOMID WHERE %1 AND c.F_STATE = 0 ORDER BY c.F_DATETIME")
                     .arg(ShopIs(QStringLiteral("c.F_SHOPID"), aShopID, params)),
                 params);
  }
  Variant GetOneDayDataByCurTime(const QString& aStartDateTime, const QString& aEndDateTime, const QString& aShopID) {
    std::vector<Variant> params;
    const QString shop = ShopIs(QStringLiteral("F_SHOPID"), aShopID, params);
    params.push_back(TimeParam(aStartDateTime));
    params.push_back(TimeParam(aEndDateTime));
    return Query(Db(),
                 QStringLiteral("SELECT * FROM T_DESTINE WHERE %1 AND F_STARTDATETIME >= ? AND F_STARTDATETIME <= ? "
                                "AND F_STATE = 0 ORDER BY F_STARTDATETIME")
                     .arg(shop),
                 params, QStringLiteral("T_DESTINE"));
  }
  int GetHttpDestineCount(const QString& aShopID, int aState) {
    std::vector<Variant> params;
    const QString shop = ShopIs(QStringLiteral("F_SHOPID"), aShopID, params);
    params.emplace_back(aState);
    return Count(Db(), QStringLiteral("SELECT COUNT(*) FROM T_DESTINE WHERE %1 AND F_ISHTTP = 1 AND F_STATE = ?").arg(shop), params);
  }
  Variant GetWorkerDestineInfoByDate(const QString& aStart, const QString& aEnd, const QString& aWorkerID, const QString& aShopID) {
    return Destines(aStart, aEnd, QStringLiteral("wk.F_ID = ?"), aWorkerID, aShopID);
  }
  Variant GetRoomDestineInfoByDate(const QString& aStart, const QString& aEnd, const QString& aRoomID, const QString& aShopID) {
    return Destines(aStart, aEnd, QStringLiteral("rm.F_SHOWID = ?"), aRoomID, aShopID);
  }
  int GetCheckoutSHandbrandCount(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
    std::vector<Variant> params;
    const QString shop = ShopIs(QStringLiteral("r.F_SHOPID"), aShopID, params);
    params.push_back(TimeParam(aStartDate));
    params.push_back(TimeParam(aEndDate));
    return Count(Db(),
                 QStringLiteral("SELECT COUNT(DISTINCT r.F_ID) FROM T_RECEIVE r JOIN T_CHECKOUT c ON c.F_ID = r.F_CHECKOUTID "
                                "WHERE %1 AND r.F_HANDBRANDID IS NOT NULL AND r.F_HANDBRANDID <> '' "
                                "AND c.F_CHECKOUTDATETIME >= ? AND c.F_CHECKOUTDATETIME <= ?")
                     .arg(shop),
                 params);
  }
  Variant GetTeaBillByNoCheckout(const QString& aShopID) {
    std::vector<Variant> params;
    return Query(Db(),
                 QStringLiteral("SELECT t.* FROM T_TEABILL t JOIN T_RECEIVE r ON r.F_ID = t.F_RECEIVEID WHERE %1 AND %2 "
                                "AND t.F_STATE = 0 ORDER BY t.F_STARTDATETIME")
                     .arg(ShopIs(QStringLiteral("t.F_SHOPID"), aShopID, params), QString::fromUtf16(Open)),
                 params, QStringLiteral("T_TEABILL"));
  }

 private:
  Variant Destines(const QString& aStart, const QString& aEnd, const QString& cond, const QString& key, const QString& aShopID) {
    std::vector<Variant> params;
    const QString shop = ShopIs(QStringLiteral("d.F_SHOPID"), aShopID, params);
    params.push_back(TimeParam(aStart));
    params.push_back(TimeParam(aEnd));
    params.emplace_back(S(key));
    return Query(Db(),
                 QStringLiteral("SELECT d.F_ID, d.F_NAME, d.F_TELEPHONE, wk.F_ID AS F_ShowWorkerID, d.F_WORKERID, "
                                "rm.F_SHOWID AS F_ROOMSHOWID, d.F_STARTDATETIME FROM T_DESTINE d "
                                "LEFT JOIN T_WORKER wk ON wk.F_ARCHIVESID = d.F_WORKERID LEFT JOIN T_ROOM rm ON rm.F_ID = d.F_ROOMID "
                                "WHERE %1 AND d.F_STARTDATETIME >= ? AND d.F_STARTDATETIME <= ? AND d.F_STATE = 0 AND %2 "
                                "ORDER BY d.F_STARTDATETIME")
                     .arg(shop, cond),
                 params);
  }
};

// ---- TWorkerQueueRule ---------------------------------------------------

// The technicians' state: 2 on a job (an open, started, unfinished line),
// 6 reserved is not kept here, else 1 free.
const char16_t* const WorkerRows =
    u"SELECT q.F_ID, q.F_WORKERID, wk.F_ID AS F_SHOWWORKERID, wk.F_NAME, wk.F_SEX, q.F_HEADSHIPID, q.F_INDEX, "
    u"q.F_INDEX AS F_CURRENTINDEX, q.F_ISOVERTIME, 0 AS F_ISBREAKTIME, "
    u"CASE WHEN EXISTS (SELECT 1 FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID "
    u"JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID WHERE cw.F_WORKERID = q.F_WORKERID AND c.F_STARTDATETIME IS NOT NULL "
    u"AND c.F_ENDDATETIME IS NULL AND (r.F_CHECKOUTID IS NULL OR r.F_CHECKOUTID = '')) THEN '2' "
    u"WHEN q.F_STATE = 3 THEN '4' ELSE '1' END AS F_WORKERSTATE, "
    u"CAST(NULL AS VARCHAR(10)) AS F_ISDRAWQUEUESTATE, CAST(NULL AS VARCHAR(10)) AS F_AWOKE, "
    u"CAST(NULL AS VARCHAR(10)) AS F_ISNOCHECKOUT "
    u"FROM T_WORKERQUEUE q LEFT JOIN T_WORKER wk ON wk.F_ARCHIVESID = q.F_WORKERID WHERE %1 "
    u"ORDER BY q.F_HEADSHIPID, q.F_INDEX, q.F_ID";

class TRoomBoardWorkerQueueRule : public TServerRule {
 public:
  using TServerRule::TServerRule;

  Variant GetWorkerQueueByDynamic(const QString& aShopID) { return Rows(aShopID); }
  Variant GetWQSNotCheckOutFinished(const QString& aShopID, const QString&) {
    std::vector<Variant> params;
    return Query(Db(),
                 QStringLiteral("SELECT cw.F_ID, cw.F_WORKERID, cw.F_HEADSHIPID, c.F_RECEIVEID, c.F_STARTDATETIME, c.F_ENDDATETIME "
                                "FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID JOIN T_RECEIVE r ON "
                                "r.F_ID = c.F_RECEIVEID WHERE %1 AND %2 AND c.F_ENDDATETIME IS NOT NULL ORDER BY cw.F_ID")
                     .arg(ShopIs(QStringLiteral("r.F_SHOPID"), aShopID, params), QString::fromUtf16(Open)),
                 params);
  }
  // Technicians serving past the end of their service.
  Variant GetAbnormalWorkerQueue(const QString& aShopId) {
    std::vector<Variant> params;
    return Query(Db(),
                 QStringLiteral("SELECT q.F_ID, q.F_WORKERID, q.F_HEADSHIPID FROM T_WORKERQUEUE q WHERE %1 AND q.F_ISOVERTIME = 1 "
                                "ORDER BY q.F_ID")
                     .arg(ShopIs(QStringLiteral("q.F_SHOPID"), aShopId, params)),
                 params);
  }
  void GetWorkerCount(const QString& aShopID, QString& oFreeCount, QString& oWorkCount, QString& oRestCount,
                      QString& oLeaveCount, QString& oStopCount, QString& oDestineCount, QString& oApproaching) {
    const std::map<QString, int> n = States(aShopID);
    auto get = [&](const char* s) {
      auto it = n.find(QString::fromLatin1(s));
      return QString::number(it == n.end() ? 0 : it->second);
    };
    oFreeCount = get("1");
    oWorkCount = get("2");
    oRestCount = get("3");
    oLeaveCount = QStringLiteral("0");
    oStopCount = get("4");
    oDestineCount = get("6");
    oApproaching = QStringLiteral("0");
  }
  void GetNOQueueWorkerCount(const QString& aShopID, QString& oFreeCount, QString& oWorkCount, QString& oRestCount) {
    QString a, b, c, d;
    GetWorkerCount(aShopID, oFreeCount, oWorkCount, oRestCount, a, b, c, d);
  }
  // Finished jobs of the day (checked out or not) and open jobs of earlier days.
  void GetOneDayTotalAmountByShop(const QString& aShopID, int& oOneDayCheckAount, int& oOneDayNoCheckAmount,
                                  int& oNoCheckAmount) {
    const TDateTime today = ServerNow().DatePart();
    std::vector<Variant> params;
    const QString shop = ShopIs(QStringLiteral("r.F_SHOPID"), aShopID, params);
    const QString base = QStringLiteral(
        "SELECT COUNT(*) FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID JOIN T_RECEIVE r ON "
        "r.F_ID = c.F_RECEIVEID WHERE %1 AND c.F_STARTDATETIME IS NOT NULL AND %2");
    auto with = [&](std::vector<Variant> extra) {
      std::vector<Variant> p = params;
      p.insert(p.end(), extra.begin(), extra.end());
      return p;
    };
    oOneDayCheckAount = Count(Db(), base.arg(shop, QStringLiteral("NOT %1 AND c.F_STARTDATETIME >= ?").arg(QString::fromUtf16(Open))),
                              with({Variant(today)}));
    oOneDayNoCheckAmount = Count(Db(), base.arg(shop, QStringLiteral("%1 AND c.F_STARTDATETIME >= ?").arg(QString::fromUtf16(Open))),
                                 with({Variant(today)}));
    oNoCheckAmount = Count(Db(), base.arg(shop, QString::fromUtf16(Open)), with({}));
  }

 private:
  Variant Rows(const QString& shop) {
    std::vector<Variant> params;
    return Query(Db(), QString::fromUtf16(WorkerRows).arg(ShopIs(QStringLiteral("q.F_SHOPID"), shop, params)), params);
  }
  std::map<QString, int> States(const QString& shop) {
    const TDataPacket p = TDataPacket::Parse(Rows(shop).toBytes());
    const int col = p.FieldIndex(QStringLiteral("F_WORKERSTATE"));
    std::map<QString, int> n;
    std::set<QString> seen;
    const int worker = p.FieldIndex(QStringLiteral("F_WORKERID"));
    for (const TPacketRow& r : p.Rows)
      if (seen.insert(r.Values[size_t(worker)].toString()).second) ++n[r.Values[size_t(col)].toString()];
    return n;
  }
};

// ---- TConsumeRule -------------------------------------------------------

class TRoomBoardConsumeRule : public TServerRule {
 public:
  using TServerRule::TServerRule;

  Variant GetVConsumeNotCheckOut(const QString& aShopID, const QString&) { return Lines(aShopID, QString()); }
  Variant GetVConsumeNotCheckOutWithOutStopClock(const QString& aShopID, const QString&) {
    return Lines(aShopID, QStringLiteral("AND c.F_GOODSID <> 'StopClock'"));
  }
  Variant GetVConsumeStopClockNotCheckOut(const QString& aShopID, const QString&) {
    return Lines(aShopID, QStringLiteral("AND c.F_GOODSID = 'StopClock'"));
  }

 private:
  Variant Lines(const QString& shopText, const QString& extra) {
    // The stop-clock read passes the shop in quotes.
    const QStringList shops = UnquotedList(shopText);
    const QString shop = shops.isEmpty() ? QString() : shops.first();
    std::vector<Variant> params;
    const QString sql = QStringLiteral(
        "SELECT c.F_ID, c.F_RECEIVEID, c.F_GOODSID, g.F_NAME, COALESCE(g.F_STARTTIMES, 0) AS F_StartTimes, "
        "c.F_STARTDATETIME, c.F_ENDDATETIME, c.F_ENTERDATETIME, c.F_PRICE, c.F_AMOUNT, c.F_DELAY, c.F_USERID, "
        "c.F_MINISTERID, r.F_ROOMID, rm.F_SHOWID AS F_ROOMSHOWID, r.F_HANDBRANDID, hb.F_SHOWID AS F_HANDBRANDSHOWID, "
        "r.F_DATETIME AS F_DATETIME, r.F_PRIORCHECKOUTID, r.F_REMARK AS F_RECEIVEREMARK, "
        "r.F_PERSONAMOUNT AS F_PERSONTOTALAMOUNT, r.F_MALEAMOUNT, cw.F_ID AS F_CONSUMEWORKERID, cw.F_WORKERID, "
        "wk.F_ID AS F_ShowWORKERID, cw.F_HEADSHIPID, cw.F_ISNAMED, cw.F_ENTERDATETIME AS F_WORKERENTERDATETIME, "
        "cw.F_OUTDATETIME, cw.F_WALKTHROUGHINDEX, cw.F_ISSTOPWALKTHROUGH, "
        "'' AS F_CostTimes, '' AS F_WORKERCOSTTIMES, '' AS F_Sum, '' AS F_FEMALEAMOUNT "
        "FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID "
        "LEFT JOIN T_CONSUMEWORKER cw ON cw.F_CONSUMEID = c.F_ID LEFT JOIN T_WORKER wk ON wk.F_ARCHIVESID = cw.F_WORKERID "
        "LEFT JOIN T_ROOM rm ON rm.F_ID = r.F_ROOMID LEFT JOIN T_HANDBRAND hb ON hb.F_ID = r.F_HANDBRANDID "
        "WHERE %1 AND %2 %3 ORDER BY r.F_DATETIME, c.F_RECEIVEID, c.F_ID, cw.F_ID")
                            .arg(ShopIs(QStringLiteral("r.F_SHOPID"), shop, params), QString::fromUtf16(Open), extra);
    return Query(Db(), sql, params);
  }
};

}  // namespace

QByteArray BuildRoomSnapshotJson(TDatabase& db, const QString& aShopID, TDateTime aNow, int* oTotalCheckIn,
                                 QByteArray* oStateDigest) {
  const TSnapshot s = BuildSnapshot(db, aShopID, aNow);
  if (oTotalCheckIn) *oTotalCheckIn = s.totalCheckIn;
  if (oStateDigest) *oStateDigest = Digest(s.rows);
  return QJsonDocument(s.rows).toJson(QJsonDocument::Compact);
}

bool RegenerateRoomSnapshot(TDatabase& db, const QString& aShopID) {
  QByteArray digest;
  const QByteArray json = BuildRoomSnapshotJson(db, aShopID, ServerNow(), nullptr, &digest);
  TWriteTransaction tx(db);
  QSqlQuery old = db.Prepare(QStringLiteral("SELECT F_STATEHASH FROM T_ROOMJSON WHERE F_SHOPID = ?"));
  old.addBindValue(S(aShopID));
  TDatabase::Exec(old);
  const bool changed = !old.next() || old.value(0).toString() != QString::fromLatin1(digest);
  old.finish();
  const QStringList columns = {QStringLiteral("F_SHOPID"), QStringLiteral("F_JSON"), QStringLiteral("F_FRESHTIME"),
                               QStringLiteral("F_STATEHASH")};
  QSqlQuery u = db.Prepare(db.Dialect().Upsert(QStringLiteral("T_ROOMJSON"), columns, {columns[0]}));
  u.addBindValue(S(aShopID));
  u.addBindValue(QString::fromUtf8(json));
  u.addBindValue(ServerNowText());
  u.addBindValue(QString::fromLatin1(digest));
  TDatabase::Exec(u);
  u.finish();
  tx.Commit();
  return changed;
}

void RegisterRoomBoardRules(TRuleRegistry& r) {
  r.Class<TRoomBoardRoomRule>(QStringLiteral("TRoomRule"))
      .Method(u"GenerateRoomFastForShow", &TRoomBoardRoomRule::GenerateRoomFastForShow)
      .Method(u"GetVByShopIDForRoomState", &TRoomBoardRoomRule::GetVByShopIDForRoomState)
      .Method(u"GetFastRoomJsonByShopID", &TRoomBoardRoomRule::GetFastRoomJsonByShopID)
      .Method(u"GetFastLastFreshTimeByShopID", &TRoomBoardRoomRule::GetFastLastFreshTimeByShopID)
      .Method(u"UpdateStateByID", &TRoomBoardRoomRule::UpdateStateByID)
      .Method(u"UpdateState", &TRoomBoardRoomRule::UpdateState);
  r.Class<TRoomBoardHandBrandRule>(QStringLiteral("THandBrandRule"))
      .Method(u"GetByShopID", &TRoomBoardHandBrandRule::GetByShopID)
      .Method(u"UpdateStateByID", &TRoomBoardHandBrandRule::UpdateStateByID)
      .Method(u"UpdateState", &TRoomBoardHandBrandRule::UpdateState);
  r.Class<TRoomBoardReceiveRule>(QStringLiteral("TReceiveRule"))
      .Method(u"GetLockingHandbrandData", &TRoomBoardReceiveRule::GetLockingHandbrandData)
      .Method(u"GetNotCheckOutDataTime", &TRoomBoardReceiveRule::GetNotCheckOutDataTime)
      .Method(u"GetDepurateByShopID", &TRoomBoardReceiveRule::GetDepurateByShopID)
      .Method(u"GetNotCheckOutAndJoin", &TRoomBoardReceiveRule::GetNotCheckOutAndJoin)
      .Method(u"GetEntryStatisticCount", &TRoomBoardReceiveRule::GetEntryStatisticCount)
      .Method(u"GetNotCheckOutHandBrand", &TRoomBoardReceiveRule::GetNotCheckOutHandBrand)
      .Method(u"GetLastCheckoutTimeByHandBrand", &TRoomBoardReceiveRule::GetLastCheckoutTimeByHandBrand);
  r.Class<TRoomBoardListRule>(QStringLiteral("TDisposeRule"))
      .Method(u"GetCurDayNOScheduleData", &TRoomBoardListRule::GetCurDayNOScheduleData);
  r.Class<TRoomBoardListRule>(QStringLiteral("TRFIDRule"))
      .Method(u"GetAllNotCheckoutHandbrandLastPoint", &TRoomBoardListRule::GetAllNotCheckoutHandbrandLastPoint);
  r.Class<TRoomBoardListRule>(QStringLiteral("TRoomCallRule"))
      .Method(u"GetRoomCallDataByShopID", &TRoomBoardListRule::GetRoomCallDataByShopID);
  r.Class<TRoomBoardListRule>(QStringLiteral("TDestineRule"))
      .Method(u"GetOneDayDataByCurTime", &TRoomBoardListRule::GetOneDayDataByCurTime)
      .Method(u"GetHttpDestineCount", &TRoomBoardListRule::GetHttpDestineCount)
      .Method(u"GetWorkerDestineInfoByDate", &TRoomBoardListRule::GetWorkerDestineInfoByDate)
      .Method(u"GetRoomDestineInfoByDate", &TRoomBoardListRule::GetRoomDestineInfoByDate);
  r.Class<TRoomBoardListRule>(QStringLiteral("TCheckOutRule"))
      .Method(u"GetCheckoutSHandbrandCount", &TRoomBoardListRule::GetCheckoutSHandbrandCount);
  r.Class<TRoomBoardListRule>(QStringLiteral("TConsumeRule"))
      .Method(u"GetTeaBillByNoCheckout", &TRoomBoardListRule::GetTeaBillByNoCheckout);
  r.Class<TRoomBoardWorkerQueueRule>(QStringLiteral("TWorkerQueueRule"))
      .Method(u"GetWorkerQueueByDynamic", &TRoomBoardWorkerQueueRule::GetWorkerQueueByDynamic)
      .Method(u"GetWQSNotCheckOutFinished", &TRoomBoardWorkerQueueRule::GetWQSNotCheckOutFinished)
      .Method(u"GetAbnormalWorkerQueue", &TRoomBoardWorkerQueueRule::GetAbnormalWorkerQueue)
      .Method(u"GetWorkerCount", &TRoomBoardWorkerQueueRule::GetWorkerCount)
      .Method(u"GetNOQueueWorkerCount", &TRoomBoardWorkerQueueRule::GetNOQueueWorkerCount)
      .Method(u"GetOneDayTotalAmountByShop", &TRoomBoardWorkerQueueRule::GetOneDayTotalAmountByShop);
  r.Class<TRoomBoardConsumeRule>(QStringLiteral("TConsumeRule"))
      .Method(u"GetVConsumeNotCheckOut", &TRoomBoardConsumeRule::GetVConsumeNotCheckOut)
      .Method(u"GetVConsumeNotCheckOutWithOutStopClock", &TRoomBoardConsumeRule::GetVConsumeNotCheckOutWithOutStopClock)
      .Method(u"GetVConsumeStopClockNotCheckOut", &TRoomBoardConsumeRule::GetVConsumeStopClockNotCheckOut);
}
