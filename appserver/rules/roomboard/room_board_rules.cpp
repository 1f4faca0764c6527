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
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "appserver/after_answer.h"
#include "appserver/callback_hub.h"
#include "appserver/database.h"
#include "appserver/rules/generation_cache.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/hand_brand_rule.h"
#include "srv/frontdesk/rfid_rule.h"
#include "srv/frontdesk/room_call_rule.h"
#include "srv/frontdesk/room_rule.h"

namespace {

const QString Open = QString::fromUtf16(WEXO_OPEN_BILL);

QString S(const QString& v) { return NotNullText(v); }

int Minutes(TDateTime from, TDateTime to) { return int(std::llabs(to.toMilliseconds() - from.toMilliseconds()) / 60000); }

bool IsPseudoWorker(const QString& w) { return w == u"男" || w == u"女" || w == u"随意"; }

struct TOpenReceive {
  QString id, room, hand, join, priorId;
  int persons = 0, men = 0;
  bool prior = false;
  std::optional<TDateTime> opened;
};

// What the open bills of one room or hand tag add up to.
struct TAggregate {
  bool open = false;
  int persons = 0;
  QString join;
  bool prior = false;
  std::set<QString> lines, waiting, ended;
  QStringList workers, vacancy, named;
  // The started lines: start and minutes booked (with the delay).
  std::vector<std::pair<TDateTime, double>> running;
  std::optional<TDateTime> firstOpen, firstWait, lastEnd;
  bool operator==(const TAggregate&) const = default;
};

std::vector<TOpenReceive> LoadReceives(TDatabase& db, const QString& shop) {
  TKeptRows q(db,
              QStringLiteral("SELECT r.F_ID, r.F_ROOMID, r.F_HANDBRANDID, r.F_JOINID, r.F_PERSONAMOUNT, "
                             "r.F_MALEAMOUNT, r.F_ISPRIORCHECKOUT, r.F_PRIORCHECKOUTID, r.F_DATETIME FROM "
                             "T_RECEIVE r WHERE {shop:r.F_SHOPID} AND ") +
                  Open + QStringLiteral(" ORDER BY r.F_DATETIME, r.F_ID"),
              shop);
  std::vector<TOpenReceive> out;
  while (q->next()) {
    TOpenReceive r;
    r.id = q->value(0).toString();
    r.room = q->value(1).toString();
    r.hand = q->value(2).toString();
    r.join = q->value(3).toString();
    r.persons = q->value(4).toInt();
    r.men = q->value(5).toInt();
    r.prior = q->value(6).toInt() == 1;
    r.priorId = q->value(7).toString();
    r.opened = DateOf(db, q->value(8));
    out.push_back(r);
  }
  return out;
}

std::vector<TOpenLine> ReadOpenLines(TDatabase& db, const QString& shop) {
  TKeptRows q(
      db,
      QStringLiteral(
          "SELECT c.F_ID, c.F_RECEIVEID, r.F_ROOMID, r.F_HANDBRANDID, c.F_GOODSID, cw.F_WORKERID, wk.F_ID, "
          "cw.F_HEADSHIPID, COALESCE(g.F_STARTTIMES, 0), c.F_AMOUNT, c.F_DELAY, cw.F_ISNAMED, "
          "c.F_STARTDATETIME, c.F_ENDDATETIME, c.F_ENTERDATETIME, cw.F_ENTERDATETIME "
          "FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID "
          "LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID LEFT JOIN T_CONSUMEWORKER cw ON cw.F_CONSUMEID = "
          "c.F_ID "
          "LEFT JOIN T_WORKER wk ON wk.F_ARCHIVESID = cw.F_WORKERID WHERE {shop:r.F_SHOPID} AND ") +
          Open + QStringLiteral(" ORDER BY c.F_RECEIVEID, c.F_ID, cw.F_ID"),
      shop);
  std::vector<TOpenLine> out;
  while (q->next()) {
    TOpenLine l;
    l.id = q->value(0).toString();
    l.receive = q->value(1).toString();
    l.room = q->value(2).toString();
    l.hand = q->value(3).toString();
    l.goods = q->value(4).toString();
    l.worker = q->value(5).toString();
    l.workerShow = q->value(6).toString();
    l.headship = q->value(7).toString();
    l.startTimes = q->value(8).toDouble();
    l.amount = q->value(9).isNull() ? 1.0 : q->value(9).toDouble();
    l.delay = q->value(10).toInt();
    l.named = q->value(11).toInt() == 1;
    l.start = DateOf(db, q->value(12));
    l.end = DateOf(db, q->value(13));
    l.enter = DateOf(db, q->value(14));
    l.workerEnter = DateOf(db, q->value(15));
    out.push_back(l);
  }
  return out;
}

}  // namespace

std::optional<TDateTime> DateOf(TDatabase& db, const QVariant& v) {
  if (v.isNull() || v.toString().isEmpty()) return std::nullopt;
  const Variant d = db.FromDb(v, TColumnKind::DateTime);
  if (d.isEmptyOrNull()) return std::nullopt;
  return d.toDateTime();
}

QStringList OpenLineTables() {
  return {QStringLiteral("T_CONSUME"), QStringLiteral("T_RECEIVE"), QStringLiteral("T_GOODS"),
          QStringLiteral("T_CONSUMEWORKER"), QStringLiteral("T_WORKER")};
}

// Shared by the snapshot and the rotation panel's reads of one refresh.
std::vector<TOpenLine> LoadOpenLines(TDatabase& db, const QString& shop) {
  static TGenerationCache<std::vector<TOpenLine>> cache(OpenLineTables());
  return cache.Read(db, shop, [&] { return ReadOpenLines(db, shop); });
}

namespace {

// The numbers shown of every room, and of every hand tag, by id. Reads that join them
// key their cache on the version, which moves only when a number, a room or
// a tag changes, so a room's state or remark written keeps those reads.
struct TShownNumbers {
  std::vector<QVariant> values;  // id, number, id, number, …
  uint64_t version = 1;
};

bool SameValues(const std::vector<QVariant>& a, const std::vector<QVariant>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].metaType() != b[i].metaType() || a[i] != b[i]) return false;
  return true;
}

uint64_t ShownNumbersVersionOf(TDatabase& db, TGenerationCache<TShownNumbers>& cache, const char* sql) {
  return cache.Current(db, QString(), [&](const TShownNumbers* last) {
    TShownNumbers n;
    const TDatabase::TKeptQuery q(db.ExecKept(QString::fromLatin1(sql), {}));
    while (q->next()) {
      n.values.push_back(q->value(0));
      n.values.push_back(q->value(1));
    }
    if (last) n.version = SameValues(last->values, n.values) ? last->version : last->version + 1;
    return n;
  })->version;
}

}  // namespace

QString ShownNumbersVersion(TDatabase& db) {
  static TGenerationCache<TShownNumbers> rooms({QStringLiteral("T_ROOM")}), tags({QStringLiteral("T_HANDBRAND")});
  return QString::number(ShownNumbersVersionOf(db, rooms, "SELECT F_ID, F_SHOWID FROM T_ROOM ORDER BY F_ID")) +
         QLatin1Char('.') +
         QString::number(ShownNumbersVersionOf(db, tags, "SELECT F_ID, F_SHOWID FROM T_HANDBRAND ORDER BY F_ID"));
}

namespace {

// The aggregates of the open bills, by room id or by hand-tag id.
std::map<QString, TAggregate> Aggregate(const std::vector<TOpenReceive>& receives, const std::vector<TOpenLine>& lines,
                                        bool byRoom) {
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
    if (l.start) a.running.emplace_back(*l.start, l.amount * l.startTimes + l.delay);
  }
  return out;
}

// What the minute counters of a room row are computed from.
struct TTimedRow {
  std::optional<TDateTime> waitSince, checkout;
  std::vector<std::pair<TDateTime, double>> running;
};

// The minutes left of the room's job that ends first.
std::optional<int> AwokeMinutes(const TTimedRow& t, TDateTime now) {
  std::optional<int> awoke;
  for (const auto& [start, booked] : t.running) {
    const int remaining = int(std::ceil(booked - Minutes(start, now) * (start <= now ? 1 : -1)));
    if (!awoke || remaining < *awoke) awoke = remaining;
  }
  return awoke;
}

// A row's minute counters: the minutes left of its first-ending job, the
// minutes waited, the minutes since the checkout.
struct TCounters {
  std::optional<int> awoke, waited, checkedOut;
  bool operator==(const TCounters&) const = default;
};

TCounters CountersAt(const TTimedRow& t, TDateTime now) {
  const auto minutes = [&](const std::optional<TDateTime>& since) {
    return since ? std::optional<int>(Minutes(*since, now)) : std::nullopt;
  };
  return {AwokeMinutes(t, now), minutes(t.waitSince), minutes(t.checkout)};
}

void PutCounters(QJsonObject& o, const TCounters& c) {
  const auto value = [](const std::optional<int>& v) { return v ? QJsonValue(QString::number(*v)) : QJsonValue(); };
  o.insert(QStringLiteral("F_RoomAwokeTime"), value(c.awoke));
  o.insert(QStringLiteral("F_NODOTIME"), value(c.waited));
  o.insert(QStringLiteral("F_CHECKOUTMINUTES"), value(c.checkedOut));
}

// The counts that turn a stored state into a tile state.
void PutCounts(QJsonObject& o, const TAggregate* a) {
  o.insert(QStringLiteral("F_CheckIn"), QString::number(a ? int(a->lines.size()) : 0));
  o.insert(QStringLiteral("F_NODOAMOUNT"), QString::number(a ? int(a->waiting.size()) : 0));
  o.insert(QStringLiteral("F_OVERAMOUNT"), QString::number(a ? int(a->ended.size()) : 0));
}

QJsonValue TextOrNull(const QString& s) { return s.isEmpty() ? QJsonValue() : QJsonValue(s); }

// What a room row is made from: its room record, what its open bills add
// up to (a place in the build's TBills, which its snapshot keeps: one TBills
// serves builds until a bill is written, so the same place is the same
// part), its reservation and cleaning texts.
struct TRoomInputs {
  QVariantList record;
  const TAggregate* bills = nullptr;
  QString destine, depurate;
  bool operator==(const TRoomInputs& o) const {
    return record == o.record && destine == o.destine && depurate == o.depurate &&
           (bills == o.bills || (bills && o.bills && *bills == *o.bills));
  }
};

// What the open bills add up to, per room and per tag, and their guests.
struct TBills {
  std::map<QString, TAggregate> rooms, tags;
  int persons = 0;
};

// One build of a shop's snapshot: the room rows with their minute counters
// as at the build, what those counters come from, and the hand tags' part.
struct TSnapshot {
  QJsonArray rows;
  std::vector<TTimedRow> timed;  // one per row
  std::vector<TCounters> counters;  // one per row, as its row holds them
  std::vector<TRoomInputs> inputs;  // one per row
  // Each row as compact JSON, without and with its minute counters.
  std::vector<QByteArray> stableJson, rowJson;
  std::map<QString, size_t> rowOfRoom;
  int totalCheckIn = 0;
  std::shared_ptr<const TBills> bills;  // kept until a bill or line is written
  TDateTime builtAt;
  QByteArray json, digest;
  QString jsonText;  // json as text, as it is stored and answered
  Variant packet;  // the rows as a packet
  // The packet's columns (the rows' members) and each row's values.
  QStringList keys;
  std::vector<TPacketRow> packetRows;
  int rowsMade = 0;  // rows made anew, not kept from the build before
};

QByteArray JsonArrayOf(const std::vector<QByteArray>& items);
Variant RowsPacket(const QJsonArray& rows);
TPacketRow PacketRowOf(const QJsonObject& o, const QStringList& keys);
Variant PacketOf(const QStringList& keys, std::vector<TPacketRow>& rows);
QByteArray CompactJson(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

std::atomic<uint64_t> gRoomRowsMade{0};

// The rows of the rooms whose inputs are those of aLast's build are kept
// from it (their minute counters put anew); the others are made.
TSnapshot BuildSnapshot(TDatabase& db, const QString& shop, TDateTime now, const TSnapshot* aLast = nullptr) {
  static TGenerationCache<TBills> billCache(OpenLineTables());
  const auto bills = billCache.Current(db, shop, [&](const TBills*) {
    const std::vector<TOpenReceive> receives = LoadReceives(db, shop);
    const std::vector<TOpenLine> lines = LoadOpenLines(db, shop);
    TBills b{Aggregate(receives, lines, true), Aggregate(receives, lines, false)};
    for (const TOpenReceive& r : receives) b.persons += r.persons;
    return b;
  });
  const std::map<QString, TAggregate>& rooms = bills->rooms;
  TSnapshot s;
  s.builtAt = now;
  s.bills = bills;
  s.totalCheckIn = bills->persons;

  std::map<QString, QString> destine, depurate;
  {
    TKeptRows q(db,
                QStringLiteral("SELECT F_ROOMID, F_STARTDATETIME FROM T_DESTINE WHERE {shop:F_SHOPID} AND "
                               "F_STATE = '正常' AND F_ROOMID IS NOT NULL ORDER BY F_STARTDATETIME DESC"),
                shop);
    while (q->next())
      if (const auto t = DateOf(db, q->value(1)))
        destine[q->value(0).toString()] = t->FormatDateTime(QStringLiteral("hh:nn"));
  }
  {
    TKeptRows q(
        db, QStringLiteral("SELECT DISTINCT F_ROOMID FROM T_DEPURATE WHERE {shop:F_SHOPID} AND F_STATE = 0"),
        shop);
    while (q->next()) depurate[q->value(0).toString()] = QStringLiteral("待清扫");
  }

  // Per row, the row of aLast's packet it keeps (none: made anew).
  std::vector<std::optional<size_t>> keptPacketRow;
  TKeptRows q(db,
              // The columns a row is made from: a write to any other keeps the row.
              QStringLiteral("SELECT rm.F_ID, rm.F_SHOWID, rm.F_SHOPID, rm.F_STATE, rm.F_ROOMTYPEID, "
                             "rm.F_FLOORAUTOID, rm.F_AMOUNT, rm.F_GOODSID, rm.F_REMARK, rm.F_ISAUDIOMUTING, "
                             "rm.F_ISREMINDSTOP, rm.F_STATEPLUS, rm.F_CHECKOUTTIME, rt.F_NAME AS "
                             "F_ROOMTYPENAME FROM T_ROOM rm LEFT JOIN T_ROOMTYPE rt ON rt.F_ID = "
                             "rm.F_ROOMTYPEID WHERE {shop:rm.F_SHOPID} ORDER BY rm.F_SHOWID"),
              shop);
  int columns = -1, idColumn = -1;
  while (q->next()) {
    if (columns < 0) {
      const QSqlRecord names = q->record();
      columns = names.count();
      idColumn = names.indexOf(QStringLiteral("F_ID"));
    }
    const QString id = TextOf(q->value(idColumn));
    auto it = rooms.find(id);
    const TAggregate* a = it == rooms.end() ? nullptr : &it->second;
    TRoomInputs inputs;
    inputs.record.reserve(columns);
    for (int i = 0; i < columns; ++i) inputs.record.push_back(q->value(i));
    inputs.bills = a;
    if (auto d = destine.find(id); d != destine.end()) inputs.destine = d->second;
    if (auto d = depurate.find(id); d != depurate.end()) inputs.depurate = d->second;
    s.rowOfRoom[id] = size_t(s.rows.size());
    if (aLast) {
      const auto kept = aLast->rowOfRoom.find(id);
      if (kept != aLast->rowOfRoom.end() && aLast->inputs[kept->second] == inputs) {
        const size_t k = kept->second;
        const TCounters counters = CountersAt(aLast->timed[k], now);
        const bool moved = counters != aLast->counters[k];
        if (moved) {
          QJsonObject o = aLast->rows.at(qsizetype(k)).toObject();
          PutCounters(o, counters);
          s.rows.append(o);
          s.rowJson.push_back(CompactJson(o));
        } else {
          s.rows.append(aLast->rows.at(qsizetype(k)));
          s.rowJson.push_back(aLast->rowJson[k]);
        }
        s.timed.push_back(aLast->timed[k]);
        s.counters.push_back(counters);
        s.inputs.push_back(std::move(inputs));
        s.stableJson.push_back(aLast->stableJson[k]);
        keptPacketRow.push_back(moved ? std::nullopt : std::optional<size_t>(k));
        continue;
      }
    }
    ++s.rowsMade;
    const QSqlRecord r = q->record();
    const bool open = a && a->open;
    QString state = FieldText(r, "F_STATE");
    if (open)
      state = QStringLiteral("使用中");
    else if (state != u"已结账")
      state = QStringLiteral("空闲");
    QJsonObject o;
    o.insert(QStringLiteral("F_ID"), id);
    o.insert(QStringLiteral("F_ROOMID"), id);
    o.insert(QStringLiteral("F_SHOWID"), FieldText(r, "F_SHOWID"));
    o.insert(QStringLiteral("F_ROOMSHOWID"), FieldText(r, "F_SHOWID"));
    o.insert(QStringLiteral("F_SHOPID"), FieldText(r, "F_SHOPID"));
    o.insert(QStringLiteral("F_State"), state);
    o.insert(QStringLiteral("F_ROOMTYPEID"), FieldText(r, "F_ROOMTYPEID"));
    o.insert(QStringLiteral("F_ROOMTYPENAME"), FieldText(r, "F_ROOMTYPENAME"));
    o.insert(QStringLiteral("F_FLOORAUTOID"), FieldText(r, "F_FLOORAUTOID"));
    o.insert(QStringLiteral("F_ROOMAMOUNT"), FieldText(r, "F_AMOUNT"));
    o.insert(QStringLiteral("F_GOODSID"), TextOrNull(FieldText(r, "F_GOODSID")));
    o.insert(QStringLiteral("F_Remark"), TextOrNull(FieldText(r, "F_REMARK")));
    o.insert(QStringLiteral("F_ISAUDIOMUTING"), FieldText(r, "F_ISAUDIOMUTING").isEmpty() ? QStringLiteral("0") : FieldText(r, "F_ISAUDIOMUTING"));
    o.insert(QStringLiteral("F_ISREMINDSTOP"), FieldText(r, "F_ISREMINDSTOP").isEmpty() ? QStringLiteral("0") : FieldText(r, "F_ISREMINDSTOP"));
    o.insert(QStringLiteral("F_StatePlus"), TextOrNull(FieldText(r, "F_STATEPLUS")));
    PutCounts(o, a);
    o.insert(QStringLiteral("F_AMOUNT"), open ? QJsonValue(QString::number(a->persons)) : QJsonValue());
    o.insert(QStringLiteral("F_JOINID"), open ? TextOrNull(a->join) : QJsonValue());
    o.insert(QStringLiteral("F_ISPRIORCHECKOUT"), open && a->prior ? QStringLiteral("1") : QStringLiteral("0"));
    o.insert(QStringLiteral("F_WORKERSTR"), a ? TextOrNull(a->workers.join(QLatin1Char(','))) : QJsonValue());
    o.insert(QStringLiteral("F_WorkerVancacyStr"), a ? TextOrNull(a->vacancy.join(QLatin1Char(','))) : QJsonValue());
    o.insert(QStringLiteral("F_VANCACY"),
             a && !a->vacancy.isEmpty() ? QJsonValue(QStringLiteral("缺%1").arg(a->vacancy.size())) : QJsonValue());
    o.insert(QStringLiteral("F_WAITNAMEDID"), a ? TextOrNull(a->named.join(QLatin1Char(','))) : QJsonValue());
    TTimedRow timed;
    if (a) timed.running = a->running;
    std::optional<TDateTime> waitSince = a ? (a->firstWait ? a->firstWait : a->firstOpen) : std::nullopt;
    if (a && !a->lines.empty() && a->waiting.empty()) waitSince.reset();
    if (open) timed.waitSince = waitSince;
    const bool allEnded = a && !a->lines.empty() && a->ended.size() == a->lines.size();
    o.insert(QStringLiteral("F_ENDDATETIME"),
             allEnded && a->lastEnd ? QJsonValue(a->lastEnd->toDateTimeString()) : QJsonValue());
    if (state == u"已结账") timed.checkout = DateOf(db, r.value(QStringLiteral("F_CHECKOUTTIME")));
    const TCounters counters = CountersAt(timed, now);
    PutCounters(o, counters);
    o.insert(QStringLiteral("F_DESTINEINFO"), open ? QJsonValue() : TextOrNull(destine[id]));
    o.insert(QStringLiteral("F_DEPURATESTR"), TextOrNull(depurate[id]));
    o.insert(QStringLiteral("F_TEABILLSTR"), QJsonValue());
    o.insert(QStringLiteral("F_PREPAYSTATE"), QStringLiteral("0"));
    QJsonObject stable = o;
    for (const char* counter : {"F_RoomAwokeTime", "F_NODOTIME", "F_CHECKOUTMINUTES"})
      stable.remove(QString::fromLatin1(counter));
    s.stableJson.push_back(CompactJson(stable));
    s.rowJson.push_back(CompactJson(o));
    s.rows.append(o);
    s.timed.push_back(std::move(timed));
    s.counters.push_back(counters);
    s.inputs.push_back(std::move(inputs));
    keptPacketRow.push_back(std::nullopt);
  }
  gRoomRowsMade += uint64_t(s.rowsMade);
  s.json = JsonArrayOf(s.rowJson);
  s.jsonText = QString::fromUtf8(s.json);
  s.digest = QCryptographicHash::hash(JsonArrayOf(s.stableJson), QCryptographicHash::Sha1).toHex();
  if (s.rows.isEmpty()) {
    s.packet = RowsPacket(s.rows);
    return s;
  }
  s.keys = s.rows.first().toObject().keys();
  const bool sameKeys = aLast && aLast->keys == s.keys;
  s.packetRows.reserve(keptPacketRow.size());
  for (size_t i = 0; i < keptPacketRow.size(); ++i)
    s.packetRows.push_back(sameKeys && keptPacketRow[i] ? aLast->packetRows[*keptPacketRow[i]]
                                                        : PacketRowOf(s.rows.at(qsizetype(i)).toObject(), s.keys));
  s.packet = PacketOf(s.keys, s.packetRows);
  return s;
}

std::atomic<uint64_t> gSnapshotBuilds{0};

std::shared_ptr<const TSnapshot> CurrentSnapshot(TDatabase& db, const QString& shop) {
  static TGenerationCache<TSnapshot> cache(OpenLineTables() << QStringLiteral("T_DESTINE") << QStringLiteral("T_DEPURATE")
                                                            << QStringLiteral("T_ROOM") << QStringLiteral("T_ROOMTYPE"));
  return cache.Current(db, shop, [&](const TSnapshot* last) {
    ++gSnapshotBuilds;
    return BuildSnapshot(db, shop, ServerNow(), last);
  });
}

// The rows with their minute counters as at aNow.
QJsonArray RowsAt(const TSnapshot& s, TDateTime now, bool* changed) {
  QJsonArray rows = s.rows;
  *changed = false;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const TCounters counters = CountersAt(s.timed[size_t(i)], now);
    if (counters == s.counters[size_t(i)]) continue;
    QJsonObject o = rows.at(i).toObject();
    PutCounters(o, counters);
    rows.replace(i, o);
    *changed = true;
  }
  return rows;
}

// The rows as a packet at aNow: the build's packet while no counter moved.
Variant PacketAt(const TSnapshot& s, TDateTime now) {
  bool changed = false;
  const QJsonArray rows = RowsAt(s, now, &changed);
  return changed ? RowsPacket(rows) : s.packet;
}

}  // namespace

uint64_t RoomSnapshotBuilds() { return gSnapshotBuilds.load(); }
uint64_t RoomSnapshotRowsMade() { return gRoomRowsMade.load(); }

namespace {

// Compact JSON items as one compact array (what QJsonDocument writes).
QByteArray JsonArrayOf(const std::vector<QByteArray>& items) {
  qsizetype size = 2;
  for (const QByteArray& i : items) size += i.size() + 1;
  QByteArray out;
  out.reserve(size);
  out += '[';
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    out += items[i];
  }
  out += ']';
  return out;
}

// One row's values in the order of the packet's columns.
TPacketRow PacketRowOf(const QJsonObject& o, const QStringList& keys) {
  TPacketRow row;
  row.Values.reserve(size_t(keys.size()));
  for (const QString& k : keys) {
    const QJsonValue x = o.value(k);
    row.Values.push_back(x.isNull() || x.isUndefined() ? Variant::Null() : Variant(x.toString()));
  }
  return row;
}

// A packet of text columns; the rows are lent to it, not copied.
Variant PacketOf(const QStringList& keys, std::vector<TPacketRow>& rows) {
  TDataPacket p;
  for (const QString& k : keys) {
    TPacketField f;
    f.Name = k;
    f.DataType = ftString;
    f.Size = 200;
    p.Fields.push_back(f);
  }
  p.Rows.swap(rows);
  struct TGiveBack {
    std::vector<TPacketRow>& to;
    std::vector<TPacketRow>& from;
    ~TGiveBack() { to.swap(from); }
  } giveBack{rows, p.Rows};
  return Variant(p.ToJson());
}

// The rows as a packet of text columns (every row has the same members).
Variant RowsPacket(const QJsonArray& rows) {
  if (rows.isEmpty()) {
    TDataPacket p;
    for (const char* n : {"F_ID", "F_ROOMSHOWID", "F_State"}) p.Fields.push_back({QString::fromLatin1(n), ftString, 100});
    return Variant(p.ToJson());
  }
  const QStringList keys = rows.first().toObject().keys();
  std::vector<TPacketRow> values;
  values.reserve(size_t(rows.size()));
  for (const QJsonValue& v : rows) values.push_back(PacketRowOf(v.toObject(), keys));
  return PacketOf(keys, values);
}

}  // namespace

// ---- TRoomRule ----------------------------------------------------------

namespace {
// Whether the shop has a stored snapshot: its readers answer none before.
bool SnapshotStored(TDatabase& db, const QString& shop) {
  return !db.Scalar(QStringLiteral("SELECT 1 FROM T_ROOMJSON WHERE F_SHOPID = ?"), {S(shop)}).isNull();
}
QString FreshTimeOf(const TSnapshot& s) { return s.builtAt.FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss")); }
}  // namespace

// Built before the answer, so the refresh's reads that follow take this
// build; stored (and the call-back sent when the states changed) after it,
// but for a shop's first snapshot, which its readers wait for.
void srv::TRoomRule::GenerateRoomFastForShow(const QString& pvShopID) {
  CurrentSnapshot(Db(), pvShopID);
  if (!SnapshotStored(Db(), pvShopID)) {
    if (RegenerateRoomSnapshot(Db(), pvShopID)) BroadcastToChannel(QStringLiteral("1"));
    return;
  }
  RoomsChangedAfterAnswer(Context(), {pvShopID}, true);
}

Variant srv::TRoomRule::GetVByShopIDForRoomState(const QString& aShopID, const QString&, const QString&,
                                                 int& oTotalCheckInAmount) {
  const auto s = CurrentSnapshot(Db(), aShopID);
  oTotalCheckInAmount = s->totalCheckIn;
  return PacketAt(*s, ServerNow());
}

// The shop's rows, filtered like the filter board's tabs (each list empty
// or quoted values).
QString srv::TRoomRule::GetFastRoomJsonByShopID(const QString& pvShopID, const QString& States,
                                                const QString& RoomTypeIds, const QString& FloorAutoIds,
                                                const QString& RoomAmounts) {
  const auto snapshot = CurrentSnapshot(Db(), pvShopID);
  bool changed = false;
  const QJsonArray all = RowsAt(*snapshot, ServerNow(), &changed);
  const QStringList states = UnquotedList(States), types = UnquotedList(RoomTypeIds),
                    floors = UnquotedList(FloorAutoIds), amounts = UnquotedList(RoomAmounts);
  QJsonArray rows;
  for (const QJsonValue& v : all) {
    const QJsonObject o = v.toObject();
    auto in = [&](const QStringList& list, const char* key) {
      return list.isEmpty() || list.contains(o.value(QString::fromLatin1(key)).toString());
    };
    if (in(states, "F_State") && in(types, "F_ROOMTYPEID") && in(floors, "F_FLOORAUTOID") && in(amounts, "F_ROOMAMOUNT"))
      rows.append(o);
  }
  return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

// The stored snapshot is answered as the current build, which is what it
// holds once the writes' regenerations are done.
QString srv::TRoomRule::GetRoomJsonByShopID(const QString& pvShopID) {
  if (!SnapshotStored(Db(), pvShopID)) return QString();
  return CurrentSnapshot(Db(), pvShopID)->jsonText;
}

QString srv::TRoomRule::GetLastFreshTimeByShopID(const QString& pvShopID) {
  if (!SnapshotStored(Db(), pvShopID)) return QString();
  return FreshTimeOf(*CurrentSnapshot(Db(), pvShopID));
}

QString srv::TRoomRule::GetFastLastFreshTimeByShopID(const QString& pvShopID) { return GetLastFreshTimeByShopID(pvShopID); }

void StoreRoomStateOfOpenBills(TDatabase& db, const QString& aRoomID) {
  const bool open = db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE r WHERE r.F_ROOMID = ? AND ") + Open,
                              {aRoomID})
                        .toInt() > 0;
  ChangedRows(db, QStringLiteral("UPDATE T_ROOM SET F_STATE = ? WHERE F_ID = ?"),
              {open ? QStringLiteral("使用中") : QStringLiteral("空闲"), aRoomID});
}

// The stored state of each room of the list (plain or quoted ids, each
// bound) from its open receptions; without one it becomes 已结账 (checked
// out, to be cleaned) or 空闲. True when a room changed.
bool srv::TRoomRule::UpdateStateByID(const QString& aRoomID, bool IsCheckoutState) {
  TWriteTransaction tx(Db());
  bool changed = false;
  // Each statement kept prepared on the connection for every call.
  const std::shared_ptr<QSqlQuery> count =
      Db().KeptStatement(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE r WHERE r.F_ROOMID = ? AND ") + Open);
  const std::shared_ptr<QSqlQuery> busy =
      Db().KeptStatement(QStringLiteral("UPDATE T_ROOM SET F_STATE = ? WHERE F_ID = ?"));
  const std::shared_ptr<QSqlQuery> idle =
      Db().KeptStatement(QStringLiteral("UPDATE T_ROOM SET F_STATE = ?, F_CHECKOUTTIME = ? WHERE F_ID = ?"));
  for (const QString& room : UnquotedList(aRoomID)) {
    count->bindValue(0, room);
    TDatabase::Exec(*count);
    const bool open = count->next() && count->value(0).toInt() > 0;
    count->finish();
    QSqlQuery& u = open ? *busy : *idle;
    int k = 0;
    u.bindValue(k++, open ? QStringLiteral("使用中") : (IsCheckoutState ? QStringLiteral("已结账") : QStringLiteral("空闲")));
    if (!open) u.bindValue(k++, IsCheckoutState ? ServerNowValue(Db()) : QVariant());
    u.bindValue(k, room);
    TDatabase::Exec(u);
    changed = u.numRowsAffected() > 0 || changed;
    u.finish();
  }
  tx.Commit();
  return changed;
}

// Every room of the shop: 使用中 with an open reception, otherwise a room
// left as 使用中 becomes 空闲 (a checked-out room keeps 已结账).
bool srv::TRoomRule::UpdateState(const QString& aShopID) {
  TWriteTransaction tx(Db());
  Db().Exec(QStringLiteral("UPDATE T_ROOM SET F_STATE = '使用中' WHERE F_SHOPID = ? AND EXISTS (SELECT 1 FROM T_RECEIVE r "
                           "WHERE r.F_ROOMID = T_ROOM.F_ID AND ") +
                Open + QStringLiteral(")"),
            {S(aShopID)});
  Db().Exec(QStringLiteral("UPDATE T_ROOM SET F_STATE = '空闲' WHERE F_SHOPID = ? AND F_STATE <> '已结账' AND NOT EXISTS "
                           "(SELECT 1 FROM T_RECEIVE r WHERE r.F_ROOMID = T_ROOM.F_ID AND ") +
                Open + QStringLiteral(")"),
            {S(aShopID)});
  tx.Commit();
  return true;
}

// ---- THandBrandRule -----------------------------------------------------

// The shop's hand tags with their state from the open receptions, the line
// counts of their tiles, and the columns the board fills itself.
namespace {
Variant HandBrandsOf(TDatabase& db, TPacketService packets, const QString& aShopID);
}  // namespace

Variant srv::THandBrandRule::GetByShopID(const QString& aShopID, const QString&, const QString&) {
  // The tags' part of the snapshot comes from the open bills and lines alone.
  static TGenerationCache<Variant> cache(OpenLineTables() << QStringLiteral("T_HANDBRAND"));
  return cache.Read(Db(), aShopID, [&] { return HandBrandsOf(Db(), Packets(), aShopID); });
}

namespace {
Variant HandBrandsOf(TDatabase& db, TPacketService packets, const QString& aShopID) {
  const auto snapshot = CurrentSnapshot(db, aShopID);
  const std::map<QString, TAggregate>& tags = snapshot->bills->tags;
  const Variant base =
      PlainRead(packets,
                u"SELECT h.F_ID, h.F_SHOWID, h.F_SHOPID, h.F_CARDID, h.F_TYPE, h.F_HANDBRANDTYPEID, "
                u"h.F_CABINETLOCKCARDID, h.F_ACTIVATED FROM T_HANDBRAND h WHERE {shop:h.F_SHOPID} "
                u"AND COALESCE(h.F_ISHIDE, 0) = 0 ORDER BY h.F_SHOWID",
                u"T_HANDBRAND", aShopID);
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
    row.Values[size_t(activatedCol)] =
        activated.isEmptyOrNull() ? Variant(QStringLiteral("0")) : Variant(QString::number(activated.toInt()));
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
}  // namespace

// Each tag of the list (plain or quoted ids, each bound).
bool srv::THandBrandRule::UpdateStateByID(const QString& aID) {
  TWriteTransaction tx(Db());
  bool changed = false;
  for (const QString& tag : UnquotedList(aID)) {
    const bool open =
        PlainCount(Packets(), QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE r WHERE r.F_HANDBRANDID = ? AND ") + Open,
                   QString(), {Variant(tag)}) > 0;
    QSqlQuery u = Db().Exec(QStringLiteral("UPDATE T_HANDBRAND SET F_STATE = ? WHERE F_ID = ?"),
                            {open ? QStringLiteral("占用") : QStringLiteral("空闲"), tag});
    changed = u.numRowsAffected() > 0 || changed;
    u.finish();
  }
  tx.Commit();
  return changed;
}

bool srv::THandBrandRule::UpdateState(const QString& aShopID) {
  TWriteTransaction tx(Db());
  Db().Exec(QStringLiteral("UPDATE T_HANDBRAND SET F_STATE = CASE WHEN EXISTS (SELECT 1 FROM T_RECEIVE r WHERE "
                           "r.F_HANDBRANDID = T_HANDBRAND.F_ID AND ") +
                Open + QStringLiteral(") THEN '占用' ELSE '空闲' END WHERE F_SHOPID = ?"),
            {S(aShopID)});
  tx.Commit();
  return true;
}

// ---- small lists of the board ------------------------------------------

Variant srv::TRFIDRule::GetAllNotCheckoutHandbrandLastPoint(const QString& aShopID) {
  return PlainRead(Packets(),
                   u"SELECT l.F_HANDBRANDID, l.F_POINT, l.F_DATETIME FROM T_RFIDLOG l WHERE {shop:l.F_SHOPID} AND "
                   u"l.F_AUTOID = (SELECT MAX(m.F_AUTOID) FROM T_RFIDLOG m WHERE m.F_HANDBRANDID = l.F_HANDBRANDID) "
                   u"AND EXISTS (SELECT 1 FROM T_RECEIVE r WHERE r.F_HANDBRANDID = l.F_HANDBRANDID AND " WEXO_OPEN_BILL
                   u") ORDER BY l.F_HANDBRANDID",
                   u"", aShopID);
}

Variant srv::TRoomCallRule::GetRoomCallDataByShopID(const QString& aShopID) {
  static TGenerationCache<Variant> cache({QStringLiteral("T_ROOMCALL")});
  const QString key = aShopID + QLatin1Char('\n') + ShownNumbersVersion(Db());
  return cache.Read(Db(), key, [&] { return PlainRead(Packets(),
                   u"SELECT c.F_AUTOID, c.F_ROOMID, rm.F_SHOWID, c.F_TYPE, c.F_MSG, c.F_DATETIME FROM T_ROOMCALL c "
                   u"LEFT JOIN T_ROOM rm ON rm.F_ID = c.F_ROOMID WHERE {shop:c.F_SHOPID} AND c.F_STATE = 0 "
                   u"ORDER BY c.F_DATETIME",
                   u"", aShopID); });
}

// ---- the snapshot -------------------------------------------------------

QByteArray BuildRoomSnapshotJson(TDatabase& db, const QString& aShopID, TDateTime aNow, int* oTotalCheckIn,
                                 QByteArray* oStateDigest) {
  const TSnapshot s = BuildSnapshot(db, aShopID, aNow);
  if (oTotalCheckIn) *oTotalCheckIn = s.totalCheckIn;
  if (oStateDigest) *oStateDigest = s.digest;
  return s.json;
}

// Stores the shop's current build unless it is the one stored already. The
// stored row is no input of the build, so writing it keeps the build current.
bool RegenerateRoomSnapshot(TDatabase& db, const QString& aShopID) {
  const auto s = CurrentSnapshot(db, aShopID);
  const QString digest = QString::fromLatin1(s->digest);
  const QString freshTime = FreshTimeOf(*s);
  const TWritesOutsideGeneration outside;
  {
    const TDatabase::TKeptQuery stored(db.ExecKept(
        QStringLiteral("SELECT F_STATEHASH, F_FRESHTIME FROM T_ROOMJSON WHERE F_SHOPID = ?"), {S(aShopID)}));
    if (stored->next() && stored->value(0).toString() == digest && stored->value(1).toString() == freshTime)
      return false;
  }
  TWriteTransaction tx(db);
  // No stored row reads as an empty hash, never a digest.
  const bool changed =
      db.Scalar(QStringLiteral("SELECT F_STATEHASH FROM T_ROOMJSON WHERE F_SHOPID = ?"), {S(aShopID)})
          .toString() != digest;
  const QStringList columns = {QStringLiteral("F_SHOPID"), QStringLiteral("F_JSON"), QStringLiteral("F_FRESHTIME"),
                               QStringLiteral("F_STATEHASH")};
  db.ExecKept(db.Dialect().Upsert(QStringLiteral("T_ROOMJSON"), columns, {columns[0]}),
              {S(aShopID), s->jsonText, freshTime, digest})
      ->finish();
  tx.Commit();
  return changed;
}

namespace {
// The shops' snapshots stored and every workstation called back with "1":
// always, or when a snapshot's states changed.
void StoreAndTell(TDatabase& db, TCallbackHub& hub, const QString& channel, const QStringList& shops, bool always) {
  bool changed = false;
  for (const QString& shop : shops) changed = RegenerateRoomSnapshot(db, shop) || changed;
  if (changed || always) hub.Broadcast(channel, QJsonValue(QStringLiteral("1")));
}
}  // namespace

void RoomsChangedAfterAnswer(TRuleContext& aContext, const QStringList& aShops, bool aOnlyWhenChanged) {
  // A burst of calls (a checkout's saves) stores each shop's snapshot once,
  // after the last of them; the call-back follows the store.
  if (TBurstWork* later = aContext.afterBursts; later && !aShops.isEmpty()) {
    constexpr unsigned Always = 1;
    for (const QString& shop : aShops)
      later->Ask(QStringLiteral("room snapshot ") + shop, aOnlyWhenChanged ? 0 : Always,
                 [&db = aContext.db, &hub = aContext.hub, channel = aContext.channelName, shop](unsigned aFlags) {
                   StoreAndTell(db, hub, channel, {shop}, aFlags & Always);
                 });
    return;
  }
  AfterAnswer([&db = aContext.db, &hub = aContext.hub, channel = aContext.channelName, aShops, aOnlyWhenChanged] {
    StoreAndTell(db, hub, channel, aShops, !aOnlyWhenChanged);
  });
}

// Makes the shop's room-state snapshot (rooms with their states from the
// open bills) and tells every workstation that the rooms changed.
void srv::TRoomCallRule::AsyncNotifyGenerateRoom(const QString& pvShopID) {
  RegenerateRoomSnapshot(Db(), pvShopID);
  BroadcastToChannel(QStringLiteral("1"));
}
