// TReceiveRule: the reception bills on the server: finding open bills by
// room, hand tag, group, bill or technician, saving bill rows, groups,
// prepayments, hang records and the two kinds of lock.
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <map>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/reception/reception_rules.h"
#include "appserver/rules/roomboard/room_board_rules.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/receive_rule.h"

// The fields that name the operator who makes or changes the rows (TOperatorFields).
static const TOperatorFields ReceiveOperatorFields(u"T_RECEIVE", {u"F_USERID"});
// Two operator columns here: CancelHangReceive writes F_CANCELUSERID, while F_USERID comes with
// the hang record's own delta.
static const TOperatorFields HangReceiveOperatorFields(u"T_HANGRECEIVE", {u"F_USERID", u"F_CANCELUSERID"});

using namespace Reception;

namespace {

QString ReceiveText(const QString& v) { return NotNullText(v); }

// Lookup kinds of open bills.
enum TPriorType { ByRoom = 1, ByHandBrand = 2, ByJoin = 3, ByBill = 4, ByWorker = 5 };

// The condition of one lookup kind, its value appended; empty for an
// unknown kind.
QString PriorCondition(int kind, const QString& id, std::vector<Variant>& params) {
  // Stays null only for an unknown kind, and that case returns before the conversion at the end.
  const char16_t* sql = nullptr;
  switch (kind) {
    case ByRoom: sql = u"r.F_ROOMID = ?"; break;
    case ByHandBrand: sql = u"r.F_HANDBRANDID = ?"; break;
    case ByJoin: sql = u"r.F_JOINID = ?"; break;
    case ByBill: sql = u"r.F_ID = ?"; break;
    case ByWorker:
      // EXISTS rather than a join, so a bill with several lines of the same technician still comes
      // back once.
      sql = u"EXISTS (SELECT 1 FROM T_CONSUMEWORKER cw WHERE cw.F_RECEIVEID = r.F_ID AND cw.F_WORKERID = ?)";
      break;
    // Returns before anything is appended, so params still matches the placeholders of the
    // conditions built so far.
    default: return QString();
  }
  // The value goes to the end of params, so the caller has to place this condition after those
  // whose values are already there. GetNotCheckOutByPriorType builds the shop condition first and
  // puts it first in the WHERE for this reason.
  params.emplace_back(ReceiveText(id));
  return QString::fromUtf16(sql);
}

// The constant false lets a caller set the reason and leave in one statement. After `||`, as at
// the end of AddHangReceive, it runs only when the save failed.
bool Fail(QString& oMessage, const QString& text) {
  oMessage = text;
  return false;
}

// Ends in a space and names the table h; each reader appends its own JOIN or WHERE and refers to
// the columns through h.
const QString HangSelect = QStringLiteral("SELECT h.* FROM T_HANGRECEIVE h ");

// A bill read: its computed counts are integers also without rows (the
// driver cannot tell an expression's type then).
Variant Bills(TPacketService packets, const QString& sql, const std::vector<Variant>& params,
              const TPacketService::TQueryOptions& options = TPacketService::TQueryOptions()) {
  // The query's packet is parsed, corrected and written back as JSON, so every read that goes
  // through here gives the same integer columns.
  TDataPacket p = TDataPacket::Parse(packets.QueryPacket(sql, params, options));
  // BillSelect computes the first name, AddFlagRead the other two. A name the query did not select
  // is skipped, so one list serves all the bill reads.
  for (const char* name : {"F_FEMALEAMOUNT", "F_FLAG", "f_turnamount"}) {
    const int i = p.FieldIndex(QString::fromLatin1(name));
    if (i < 0) continue;
    // The declared type and the cells below are changed together; with only one of them changed,
    // the packet would announce integers and carry something else.
    p.Fields[size_t(i)].DataType = ftInteger;
    p.Fields[size_t(i)].Size = 0;
    // Null cells stay null: F_FEMALEAMOUNT is null when the bill's F_AMOUNT is null, because only
    // the male count is coalesced.
    for (TPacketRow& row : p.Rows)
      if (size_t(i) < row.Values.size() && !row.Values[size_t(i)].isEmptyOrNull())
        row.Values[size_t(i)] = Variant(int32_t(row.Values[size_t(i)].toInt()));
  }
  return Variant(p.ToJson());
}

}  // namespace

// ---- shared helpers ------------------------------------------------------

QString Reception::BillSelect() {
  // The common head of the bill reads, with the aliases r, rm and hb that their conditions use.
  // LEFT JOINs keep bills without a room or hand tag. A missing male count is 0: F_AMOUNT 5 gives
  // 5 women with F_MALEAMOUNT null and 3 with F_MALEAMOUNT 2. The text has to begin with "SELECT "
  // and end in a space, because AddFlagRead replaces those first seven characters and callers
  // append WHERE directly.
  return QStringLiteral(
      "SELECT r.*, rm.F_SHOWID AS F_ROOMSHOWID, hb.F_SHOWID AS F_HANDBRANDSHOWID, "
      "(r.F_AMOUNT - COALESCE(r.F_MALEAMOUNT, 0)) AS F_FEMALEAMOUNT "
      "FROM T_RECEIVE r LEFT JOIN T_ROOM rm ON rm.F_ID = r.F_ROOMID "
      "LEFT JOIN T_HANDBRAND hb ON hb.F_ID = r.F_HANDBRANDID ");
}

// A parameter that is not stored for the shop gives an empty string. Numeric callers turn that
// into 0, which they treat as switched off.
QString Reception::ShopParameter(TDatabase& db, const QString& shop, const QString& id) {
  return db.Scalar(QStringLiteral("SELECT F_VALUE FROM T_WORKERQUEUEPARAMETER WHERE F_ID = ? AND F_SHOPID = ?"),
                   {id, ReceiveText(shop)})
      .toString()
      .trimmed();
}

// "1" and "true" in any letter case mean on; every other value, a missing parameter included,
// means off.
bool Reception::ShopParameterOn(TDatabase& db, const QString& shop, const QString& id) {
  const QString v = ShopParameter(db, shop, id);
  return v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0;
}

// Compares the voucher state the client read with the state stored now, so a voucher spent or
// voided in between is refused. It has to run before the delta is applied: afterwards the stored
// state would be the one the delta itself wrote, and every use of a voucher would be refused.
void Reception::RefuseSpentTickets(TDatabase& db, const TDataPacket& aTicketDelta) {
  const int id = aTicketDelta.FieldIndex(QStringLiteral("F_ID")), state = aTicketDelta.FieldIndex(QStringLiteral("F_STATE"));
  // Without both columns there is nothing to compare, and the delta passes unchecked.
  if (id < 0 || state < 0) return;
  for (const TPacketRow& r : aTicketDelta.Rows) {
    if (r.State != TPacketRowState::Modified || size_t(std::max(id, state)) >= r.Original.size()) continue;
    const Variant& read = r.Original[size_t(state)];
    // Only vouchers read as unused (0) are checked. Setting a used voucher back, 1 to 0, therefore
    // passes.
    if (read.isEmptyOrNull() || read.toInt() != 0) continue;
    QSqlQuery q = db.Exec(QStringLiteral("SELECT F_STATE, COALESCE(F_SNID, F_ID) FROM T_TICKET WHERE F_ID = ?"),
                          {r.Original[size_t(id)].toString()});
    // A voucher that is no longer stored is not refused by this check.
    if (!q.next()) continue;
    const int now = q.value(0).toInt();
    // Example: read as 0, stored as 1 by another workstation meanwhile, so the save is refused.
    // The message shows F_SNID, or F_ID when the voucher has no F_SNID.
    if (now == 1) throw ESaveRefusal(1, QStringLiteral(u"【消费券:%1】已经使用！").arg(q.value(1).toString()));
    if (now == 2) throw ESaveRefusal(1, QStringLiteral(u"【消费券:%1】已经作废！").arg(q.value(1).toString()));
  }
}

// Keeps F_ISPRIORCHECKOUT in step with F_PRIORCHECKOUTID. The UPDATE works from the stored
// F_PRIORCHECKOUTID, not from the packet, so it has to run after the delta has been applied, as
// ApplyReceiveDelta does.
void Reception::MarkPriorCheckouts(TDatabase& db, const TDataPacket& delta) {
  const int key = delta.FieldIndex(QStringLiteral("F_ID")), prior = delta.FieldIndex(QStringLiteral("F_PRIORCHECKOUTID"));
  if (key < 0 || prior < 0) return;
  for (const TPacketRow& row : delta.Rows) {
    // A deleted row has nothing left to mark, and a row too short to hold the column does not
    // change it.
    if (row.State == TPacketRowState::Deleted || size_t(prior) >= row.Values.size()) continue;
    const Variant& v = row.Values[size_t(prior)];
    // A new bill without a prior checkout keeps the column's default.
    if (v.type() == TVarType::Unassigned || (row.State == TPacketRowState::Inserted && v.toString().isEmpty())) continue;
    // An assigned key in Values wins, because after the apply the row is stored under it. A
    // changed row that leaves its key unassigned is found by its original key.
    const bool newKey = size_t(key) < row.Values.size() && row.Values[size_t(key)].type() != TVarType::Unassigned;
    const QString id = newKey ? row.Values[size_t(key)].toString()
                       : size_t(key) < row.Original.size() ? row.Original[size_t(key)].toString() : QString();
    if (id.isEmpty()) continue;
    // Kept prepared: every checkout runs it, and the table's triggers take
    // long to prepare.
    db.ExecKept(QStringLiteral("UPDATE T_RECEIVE SET F_ISPRIORCHECKOUT = CASE WHEN COALESCE(F_PRIORCHECKOUTID, '') <> '' "
                               "THEN 1 ELSE 0 END WHERE F_ID = ?"),
                {id})
        ->finish();
  }
}

// Guards against checking out a bill twice. It belongs inside the write transaction and ahead of
// the delta's apply: the row lock taken below has to last until the commit, and after the apply
// the stored F_CHECKOUTID would be the delta's own.
void Reception::RefuseCheckedOutBills(TDatabase& db, const TDataPacket& delta) {
  const int key = delta.FieldIndex(QStringLiteral("F_ID")), checkout = delta.FieldIndex(QStringLiteral("F_CHECKOUTID"));
  if (key < 0 || checkout < 0) return;
  for (const TPacketRow& row : delta.Rows) {
    // Only changed rows can take an open bill to checkout here; new and deleted rows are passed
    // over.
    if (row.State != TPacketRowState::Modified || size_t(std::max(key, checkout)) >= row.Original.size() ||
        size_t(checkout) >= row.Values.size())
      continue;
    const Variant& set = row.Values[size_t(checkout)];
    // Goes on only when a row read without a checkout gets one. Empty to K1 is checked; K1 to K2,
    // K1 to empty, and a row that does not touch the column are not.
    if (set.type() == TVarType::Unassigned || set.toString().trimmed().isEmpty() ||
        !row.Original[size_t(checkout)].toString().trimmed().isEmpty())
      continue;
    const QString id = row.Original[size_t(key)].toString();
    // Locked, so that of two checkouts of the bill the second waits and reads the first's.
    const QString stored = db.Scalar(QStringLiteral("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = ?") +
                                         db.Dialect().LockRowSuffix(),
                                     {id})
                               .toString();
    if (!stored.trimmed().isEmpty()) throw EApplyError(QStringLiteral(u"单据[%1]已结帐!").arg(id));
  }
}

// Throws on the first deleted bill that still has a prepayment row, which stops the whole delta.
// ApplyReceiveDelta and DeleteOpenBills both call it before they apply anything, while the bill
// rows are still there.
void Reception::RefusePrepaidDeletes(TDatabase& db, const TDataPacket& delta) {
  const int key = delta.FieldIndex(QStringLiteral("F_ID"));
  if (key < 0) return;
  for (const TPacketRow& row : delta.Rows) {
    // A deleted row carries its key in Original, so that is where the bill id is read.
    if (row.State != TPacketRowState::Deleted || size_t(key) >= row.Original.size()) continue;
    const QString id = row.Original[size_t(key)].toString();
    if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVEPREPAY WHERE F_RECEIVEID = ?"), {id}).toInt() > 0)
      throw EApplyError(QStringLiteral(u"接待单[%1]已有消费预付,请先移除预付再删除!").arg(id));
  }
}

// The one way bill rows reach T_RECEIVE from Save: refuse prepaid deletes, mask passwords, write,
// mark prior checkouts, then check the tags. The last two steps read what was just written, so
// they cannot move ahead of the apply. It expects to run in the caller's transaction, since a tag
// conflict is found only after the write and the throw has to undo it.
void Reception::ApplyReceiveDelta(TDatabase& db, TPacketService packets, const TDataPacket& delta) {
  RefusePrepaidDeletes(db, delta);
  // The masking changes cells, so it works on a copy and the caller's delta stays as it came.
  TDataPacket p = delta;
  const int pw = p.FieldIndex(QStringLiteral("F_PASSWORD"));
  const int tag = p.FieldIndex(QStringLiteral("F_HANDBRANDID"));
  // This mark is stored in place of a password, so the table can tell that one was given but not
  // which.
  const QString mark = QString::fromUtf16(PasswordGivenMark);
  QStringList tags;
  for (TPacketRow& row : p.Rows) {
    if (pw >= 0 && size_t(pw) < row.Values.size()) {
      Variant& v = row.Values[size_t(pw)];
      // Unassigned, null and empty values go through unchanged, so a password can still be left
      // alone or cleared. A value that already is the mark needs no change.
      if (v.type() != TVarType::Unassigned && !v.isEmptyOrNull() && !v.toString().isEmpty() && v.toString() != mark)
        v = Variant(mark);
    }
    // Only rows that assign a tag are collected. A change that leaves F_HANDBRANDID alone causes
    // no tag check.
    if (tag >= 0 && row.State != TPacketRowState::Deleted && size_t(tag) < row.Values.size()) {
      const Variant& v = row.Values[size_t(tag)];
      if (v.type() != TVarType::Unassigned && !v.isEmptyOrNull() && !v.toString().isEmpty()) tags << v.toString();
    }
  }
  // Written before the tags are counted, so the saved bill is among the rows found: one open bill
  // per tag is then the normal result and two are a conflict.
  packets.ApplyDelta(QStringLiteral("T_RECEIVE"), p);
  MarkPriorCheckouts(db, p);
  // A prior-checked-out bill is paid: the tag may already be on the bill
  // that takes its later lines.
  if (tags.isEmpty()) return;
  // removeDuplicates keeps the first occurrence of each tag, so the order of the packet survives
  // for the loop that reports conflicts.
  QStringList unique = tags;
  unique.removeDuplicates();
  QVariantList values;
  QStringList marks;
  for (const QString& t : unique) {
    values << t;
    marks << QStringLiteral("?");
  }
  // One statement for every tag of the packet, checked in the packet's order.
  QSqlQuery q = db.Exec(QStringLiteral("SELECT r.F_HANDBRANDID, r.F_ID, hb.F_SHOWID FROM T_RECEIVE r LEFT JOIN T_HANDBRAND hb "
                                       "ON hb.F_ID = r.F_HANDBRANDID WHERE r.F_HANDBRANDID IN (") +
                            marks.join(u',') + QStringLiteral(") AND ") + QString::fromUtf16(OpenBill) +
                            QStringLiteral(" AND (r.F_PRIORCHECKOUTID IS NULL OR r.F_PRIORCHECKOUTID = '') "
                                           "ORDER BY r.F_DATETIME, r.F_ID"),
                        values);
  // What one tag is found on: its open bills in opening order, and the number shown to users.
  struct TTagBills {
    QStringList bills;
    QString show;
  };
  QHash<QString, TTagBills> byTag;
  while (q.next()) {
    TTagBills& b = byTag[q.value(0).toString()];
    b.bills << q.value(1).toString();
    b.show = q.value(2).toString();
  }
  // Releases the result before the loop that may throw.
  q.finish();
  // Example: tag T7 is on open bill B1 opened at 10:00 and on B2 opened at 11:00. Two bills are
  // found, the save is refused and the message names B1, the earlier one. The hash has no order of
  // its own, so the loop follows the unique list.
  for (const QString& t : unique) {
    const auto it = byTag.constFind(t);
    // A tag without a T_HANDBRAND row has no shown number, so its id is put into the message
    // instead.
    if (it != byTag.constEnd() && it->bills.size() > 1)
      throw EApplyError(QStringLiteral("手牌[%1]已被接待单[%2]使用").arg(it->show.isEmpty() ? t : it->show, it->bills.first()));
  }
}

// Gathers the shops a delta touches, from new and original values alike, so a bill moved from shop
// 1 to shop 2 reports both. Shops already in the list are kept and not repeated.
void Reception::CollectShops(TDatabase& db, const TDataPacket& delta, QStringList& shops) {
  const int shop = delta.FieldIndex(QStringLiteral("F_SHOPID"));
  const int bill = delta.FieldIndex(QStringLiteral("F_RECEIVEID"));
  // An empty shop is dropped here, which also covers a bill that ShopOfBill does not find.
  auto add = [&](const QString& s) {
    if (!s.isEmpty() && !shops.contains(s)) shops << s;
  };
  QHash<QString, QString> shopOfBill;  // one read per bill
  auto billShop = [&](const QString& bill) {
    auto it = shopOfBill.constFind(bill);
    if (it == shopOfBill.constEnd()) it = shopOfBill.insert(bill, ShopOfBill(db, bill));
    return *it;
  };
  for (const TPacketRow& row : delta.Rows)
    for (const std::vector<Variant>* values : {&row.Values, &row.Original}) {
      // The row's own shop wins; the bill is looked up only for a side whose F_SHOPID is absent or
      // unassigned. A changed row that leaves F_SHOPID unassigned still gives its shop through
      // Original.
      if (shop >= 0 && size_t(shop) < values->size() && (*values)[size_t(shop)].type() != TVarType::Unassigned)
        add((*values)[size_t(shop)].toString());
      else if (bill >= 0 && size_t(bill) < values->size() && (*values)[size_t(bill)].type() != TVarType::Unassigned)
        add(billShop((*values)[size_t(bill)].toString()));
    }
}

// The choice is made once for the whole delta, not per row: when there is an F_SHOPID column,
// F_RECEIVEID is not consulted at all.
void Reception::CollectShops(TDatabase& db, const TDeltaCells& delta, QStringList& shops) {
  auto add = [&](const QString& s) {
    if (!s.isEmpty() && !shops.contains(s)) shops << s;
  };
  if (const int shop = delta.FieldIndex(QStringLiteral("F_SHOPID")); shop >= 0) {
    for (const QString& s : delta.Texts(shop)) add(s);
    return;
  }
  const int bill = delta.FieldIndex(QStringLiteral("F_RECEIVEID"));
  // With neither column the list of shops is left as it was.
  if (bill < 0) return;
  QStringList bills;  // one read per bill
  for (const QString& b : delta.Texts(bill))
    if (!bills.contains(b)) bills << b;
  for (const QString& b : bills) add(ShopOfBill(db, b));
}

// Gives an empty string when the bill is not stored.
QString Reception::ShopOfBill(TDatabase& db, const QString& receiveID) {
  return db.Scalar(QStringLiteral("SELECT F_SHOPID FROM T_RECEIVE WHERE F_ID = ?"), {ReceiveText(receiveID)}).toString();
}

// ---- reads of bills ------------------------------------------------------

// "-1" gives no row, with the columns.
Variant srv::TReceiveRule::GetByID(const QString& aID) {
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_RECEIVE");
  return Bills(Packets(), BillSelect() + QStringLiteral("WHERE r.F_ID = ?"), {Variant(ReceiveText(aID))}, o);
}

// The bills of a comma list of ids (plain or quoted, each bound); the
// columns only for an empty list.
Variant srv::TReceiveRule::GetByIDs(const QString& aIds) {
  const QStringList ids = UnquotedList(aIds);
  // An empty list turns into the id "-1", so the caller still gets a packet with the columns and
  // an IN condition is not built from nothing.
  if (ids.isEmpty()) return GetByID(QStringLiteral("-1"));
  std::vector<Variant> params;
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_RECEIVE");
  // InCondition fills params while the SQL argument is being built. params is passed by reference,
  // so Bills sees the filled list whichever argument is evaluated first.
  return Bills(Packets(), BillSelect() + QStringLiteral("WHERE ") + InCondition(QStringLiteral("r.F_ID"), ids, params) +
                              QStringLiteral(" ORDER BY r.F_DATETIME, r.F_ID"),
               params, o);
}

// The receptions of one checked-out bill, in the order they were opened.
Variant srv::TReceiveRule::GetByCheckOutID(const QString& aID) {
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_RECEIVE");
  return Bills(Packets(), BillSelect() + QStringLiteral("WHERE r.F_CHECKOUTID = ? ORDER BY r.F_DATETIME, r.F_ID"),
               {Variant(ReceiveText(aID))}, o);
}

Variant srv::TReceiveRule::GetNotCheckOut(const QString& aShopID) {
  std::vector<Variant> params;
  // arg() applies to the WHERE text only, because the member call binds tighter than +. The two
  // pieces are also inserted in one pass, so a percent sign in one cannot be taken for a
  // placeholder of the other.
  const QString sql = BillSelect() + QStringLiteral("WHERE %1 AND %2 ORDER BY r.F_DATETIME, r.F_ID")
                                         .arg(ShopCondition(QStringLiteral("r.F_SHOPID"), aShopID, params), QString::fromUtf16(OpenBill));
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_RECEIVE");
  return Bills(Packets(), sql, params, o);
}

Variant srv::TReceiveRule::GetNotCheckOutByPriorType(const QString& aShopID, const QString& aID, int cRPriorType) {
  std::vector<Variant> params;
  // The shop's values come first in params, so its condition has to stay first in the WHERE.
  const QString shop = ShopCondition(QStringLiteral("r.F_SHOPID"), aShopID, params);
  QString cond = PriorCondition(cRPriorType, aID, params);
  // An unknown kind gives the columns without rows instead of every open bill of the shop.
  // PriorCondition appended no value in that case, so the placeholders still match.
  if (cond.isEmpty()) cond = QStringLiteral("1 = 0");
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_RECEIVE");
  return Bills(Packets(), BillSelect() + QStringLiteral("WHERE %1 AND %2 AND %3 ORDER BY r.F_DATETIME, r.F_ID")
                                            .arg(shop, cond, QString::fromUtf16(OpenBill)),
                         params, o);
}

// Uses the same three conditions as GetNotCheckOutByPriorType, so the two agree on what counts as
// an open bill of that kind; only the number is read.
bool srv::TReceiveRule::CheckNotCheckOutByPriorType(const QString& aShopID, const QString& aID, int cRPriorType) {
  std::vector<Variant> params;
  const QString shop = ShopCondition(QStringLiteral("r.F_SHOPID"), aShopID, params);
  const QString cond = PriorCondition(cRPriorType, aID, params);
  // For an unknown kind the answer is false without a query.
  if (cond.isEmpty()) return false;
  const QVariantList values = BoundValues(params);
  return Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE r WHERE %1 AND %2 AND %3")
                         .arg(shop, cond, QString::fromUtf16(OpenBill)),
                     values)
             .toInt() > 0;
}

namespace {

// The open bills of the listed rooms or tags, with F_FLAG and the number of
// lines moved into or out of each bill (f_turnamount).
Variant AddFlagRead(TPacketService packets, const QString& column, const QString& aShopID, const QString& aIDs) {
  const QStringList ids = UnquotedList(aIDs);
  std::vector<Variant> params;
  const QString shop = ShopCondition(QStringLiteral("r.F_SHOPID"), aShopID, params);
  // An empty list or the single id "-1" asks for the columns only. Otherwise the ids are appended
  // after the shop's values, in the order the conditions stand in the WHERE.
  const QString in = ids.isEmpty() || ids == QStringList{QStringLiteral("-1")} ? QStringLiteral("1 = 0")
                                                                                : InCondition(column, ids, params);
  QString select = BillSelect();
  // Overwrites the seven characters of the leading "SELECT " so that the two extra columns come
  // first. Both depend on the alias r from BillSelect. A change-log row counts for the bill it
  // left and for the bill it went to: one line moved from B1 to B2 adds 1 to each.
  select.replace(0, 7, QStringLiteral("SELECT 0 AS F_FLAG, (SELECT COUNT(*) FROM T_CONSUMECHANGELOG l WHERE "
                                      "l.F_OLDRECEIVEID = r.F_ID OR l.F_NEWRECEIVEID = r.F_ID) AS f_turnamount, "));
  const QString sql = select + QStringLiteral("WHERE %1 AND %2 AND %3 ORDER BY r.F_DATETIME, r.F_ID")
                                   .arg(shop, in, QString::fromUtf16(OpenBill));
  return Bills(packets, sql, params);
}

}  // namespace

Variant srv::TReceiveRule::GetNotCheckOutRoomAddFlag(const QString& aShopID, const QString& aRoomID) {
  return AddFlagRead(Packets(), QStringLiteral("r.F_ROOMID"), aShopID, aRoomID);
}

Variant srv::TReceiveRule::GetNotCheckOutHandBrandAddFlag(const QString& aShopID, const QString& aHandBrandID) {
  return AddFlagRead(Packets(), QStringLiteral("r.F_HANDBRANDID"), aShopID, aHandBrandID);
}

// With aGetIsCheckOut the bill is given also when it is checked out.
Variant srv::TReceiveRule::GetNotCheckOutID(const QString& aShopID, const QString& aID, bool aGetIsCheckOut) {
  std::vector<Variant> params;
  // Shop values first, then the bill id, as the WHERE names them.
  const QString shop = ShopCondition(QStringLiteral("r.F_SHOPID"), aShopID, params);
  params.emplace_back(ReceiveText(aID));
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_RECEIVE");
  // The %2 directly follows the question mark, so the inserted text brings its own leading " AND
  // ". With the flag set nothing is inserted and only shop and id decide.
  return Bills(Packets(), BillSelect() + QStringLiteral("WHERE %1 AND r.F_ID = ?%2")
                                            .arg(shop, aGetIsCheckOut ? QString() : QStringLiteral(" AND ") + QString::fromUtf16(OpenBill)),
                         params, o);
}

// The open bills of the group. Group numbers are never handed out twice,
// so the group's bills are those of one party whatever the flag.
Variant srv::TReceiveRule::GetNotCheckOutJoinID(const QString& aShopID, const QString& aJoinID, bool) {
  // An empty group number would otherwise match the bills whose F_JOINID is empty and show them as
  // one group.
  if (aJoinID.trimmed().isEmpty()) return GetByID(QStringLiteral("-1"));
  return GetNotCheckOutByPriorType(aShopID, aJoinID, ByJoin);
}

// Only open bills of the shop take the group number.
bool srv::TReceiveRule::UpdateJoinIDByReceiveIDs(const QString& aIDs, const QString& aJoinID, const QString& aShopID) {
  const QStringList ids = UnquotedList(aIDs);
  // An empty group number is refused, so this method cannot take bills out of a group.
  if (ids.isEmpty() || aJoinID.trimmed().isEmpty()) return false;
  // The group number is bound first because SET stands before WHERE; the shop's values and the
  // bill ids follow in the order of their conditions.
  std::vector<Variant> params{Variant(aJoinID.trimmed())};
  const QString shop = ShopCondition(QStringLiteral("F_SHOPID"), aShopID, params);
  const QString in = InCondition(QStringLiteral("F_ID"), ids, params);
  const QVariantList values = BoundValues(params);
  // The open test is spelled out because this UPDATE has no alias r, under which OpenBill is used
  // elsewhere. Listed bills that are checked out or belong to another shop are passed over without
  // an error.
  const int n = ChangedRows(Db(), QStringLiteral("UPDATE T_RECEIVE SET F_JOINID = ? WHERE %1 AND %2 AND (F_CHECKOUTID IS NULL "
                                             "OR F_CHECKOUTID = '')").arg(shop, in),
                        values);
  // True means at least one bill took the number, not that all did. Without a change the board is
  // neither regenerated nor called back.
  if (n == 0) return false;
  RegenerateRoomSnapshot(Db(), aShopID);
  BroadcastToChannel(QStringLiteral("1"));
  return true;
}

// ---- saving bill rows ----------------------------------------------------

const TDeltaTables ReceiveRuleSaveDeltaTables({u"TReceiveRule.Save"}, {u"T_RECEIVE", u"T_DESTINE"});

// The bill rows and the reservations that took them up, in one
// transaction; a member password never reaches the table.
void srv::TReceiveRule::Save(const Variant& aReceiveDelta, const Variant& aDestineDelta, int& oErrorCount,
                             QString& oMessage) {
  // Filled by the statements and read after the commit; both lambdas hold it by reference.
  QStringList shops;
  TSaveSteps steps;
  steps.statements = [&] {
    if (!aReceiveDelta.isEmptyOrNull()) {
      const TDataPacket bills = TDataPacket::Parse(aReceiveDelta.toBytes());
      CollectShops(Db(), bills, shops);
      // Bills before reservations: a refused bill throws here, before a reservation is written.
      ApplyReceiveDelta(Db(), Packets(), bills);
    }
    if (!aDestineDelta.isEmptyOrNull())
      Packets().ApplyDelta(QStringLiteral("T_DESTINE"), TDataPacket::Parse(aDestineDelta.toBytes()));
  };
  // Runs after the commit, so the rooms are rebuilt from rows that are really stored. A save of
  // reservations alone collects no shop and notifies nobody.
  steps.afterCommit = [&] {
    if (!shops.isEmpty()) RoomsChangedAfterAnswer(Context(), shops);
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

void srv::TReceiveRule::AsyncNotifyGenerateRoom(const QString& pvShopID) {
  // The same notice that Save gives after its commit, for a caller that names the shop and saves
  // nothing here.
  RoomsChangedAfterAnswer(Context(), {pvShopID});
}

// ---- prepayments ---------------------------------------------------------

Variant srv::TReceiveRule::GetReceivePerpayByID(const QString& aID) {
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_RECEIVEPREPAY");
  return Packets().Query(QStringLiteral("SELECT * FROM T_RECEIVEPREPAY WHERE F_RECEIVEID = ? ORDER BY F_ID"),
                         {Variant(ReceiveText(aID))}, o);
}

// The list names the same table the method passes to ApplyDelta; keep the two in step when a table
// is added.
const TDeltaTables ReceiveRuleSaveReceivePrepayDeltaTables({u"TReceiveRule.SaveReceivePrepay"},
                                                           {u"T_RECEIVEPREPAY"});

// Prepayments only on open bills: a new one, and the change or removal of
// a stored one, whose bill has been checked out (or is gone) is refused,
// so the money a checkout set off stays as it was; an amount of 0 is
// refused.
void srv::TReceiveRule::SaveReceivePrepay(const Variant& delta, int& oErrorCount, QString& oMessage) {
  // Cleared here because an empty delta returns before SaveInTransaction could set them.
  oErrorCount = 0;
  oMessage.clear();
  if (delta.isEmptyOrNull()) return;
  TDataPacket p;
  // -1 stands for a column the packet does not have. The indexes are set in the before step, and
  // the lambdas below hold them by reference, so they see the final values.
  int bill = -1, money = -1, key = -1;
  TSaveSteps steps;
  steps.before = [&] {
    p = TDataPacket::Parse(delta.toBytes());
    bill = p.FieldIndex(QStringLiteral("F_RECEIVEID"));
    money = p.FieldIndex(QStringLiteral("F_GATHERING"));
    key = p.FieldIndex(QStringLiteral("F_ID"));
  };
  // An empty or unknown bill id finds no row and is refused like a checked-out bill.
  const auto refuseClosed = [this](const QString& aBill) {
    const QVariant open = Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE r WHERE r.F_ID = ? AND ") +
                                          QString::fromUtf16(OpenBill),
                                      {ReceiveText(aBill)});
    if (open.toInt() == 0) throw EApplyError(QStringLiteral("接待单[%1]不存在或已结账").arg(aBill));
  };
  // One reading of a cell as text: a missing column, a row too short and a null all give an empty
  // string. A deleted row has no new values to index, so the size test matters.
  const auto value = [](const std::vector<Variant>& aValues, int aField) {
    return aField < 0 || size_t(aField) >= aValues.size() || aValues[size_t(aField)].isEmptyOrNull()
               ? QString()
               : aValues[size_t(aField)].toString();
  };
  // A missing amount column and a null amount count as zero and are refused. The sign is not
  // looked at.
  const auto refuseZero = [&money](const Variant& aMoney) {
    if (money < 0 || aMoney.isEmptyOrNull() || aMoney.toCurrency() == Currency(0))
      throw EApplyError(QStringLiteral("预付金额不能为0"));
  };
  steps.statements = [&] {
    for (const TPacketRow& row : p.Rows) {
      if (row.State == TPacketRowState::Modified || row.State == TPacketRowState::Deleted) {
        // The bill the stored row belongs to, and, for a change, the one it moves to.
        const QString id = value(row.Original, key);
        // The stored row decides which bill is checked, not the bill the packet names. The
        // packet's original is used only when the prepayment is no longer stored.
        const QVariant stored =
            Db().Scalar(QStringLiteral("SELECT F_RECEIVEID FROM T_RECEIVEPREPAY WHERE F_ID = ?"), {ReceiveText(id)});
        refuseClosed(stored.isNull() ? value(row.Original, bill) : stored.toString());
        if (row.State == TPacketRowState::Modified) {
          // Example: moving a prepayment from B1 to B2 needs both to be open, B1 by the check
          // above and B2 by this one. An unassigned bill means it stays where it is.
          if (!value(row.Values, bill).isEmpty()) refuseClosed(value(row.Values, bill));
          // An unassigned amount is unchanged and not checked; an amount set to null or 0 is
          // refused.
          if (money >= 0 && size_t(money) < row.Values.size() && !row.Values[size_t(money)].isUnassigned())
            refuseZero(row.Values[size_t(money)]);
        }
        // A removal needs only an open bill, so it never reaches the amount check below.
        continue;
      }
      if (row.State != TPacketRowState::Inserted) continue;
      // A new row has no stored bill, so the one it names is checked.
      refuseClosed(value(row.Values, bill));
      refuseZero(money < 0 ? Variant() : row.Values[size_t(money)]);
    }
    // Reached only when every row has passed, so one refused prepayment keeps the whole packet
    // out.
    Packets().ApplyDelta(QStringLiteral("T_RECEIVEPREPAY"), p);
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

// ---- hang records --------------------------------------------------------

Variant srv::TReceiveRule::GetHangReceiveByReceiveID(const QString& pvReceiveID) {
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_HANGRECEIVE");
  // Gives the cancelled records of the bill as well; the reads by room and by shop leave them out.
  return Packets().Query(HangSelect + QStringLiteral("WHERE h.F_RECEIVEID = ? ORDER BY h.F_DATETIME, h.F_ID"),
                         {Variant(ReceiveText(pvReceiveID))}, o);
}

Variant srv::TReceiveRule::GetHangReceiveByRoomID(const QString& pvRoomID) {
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_HANGRECEIVE");
  // Goes by the room the bill is in now. A bill hung with its room emptied has no F_ROOMID any
  // more, so its record is not found here.
  return Packets().Query(HangSelect + QStringLiteral("JOIN T_RECEIVE r ON r.F_ID = h.F_RECEIVEID WHERE r.F_ROOMID = ? "
                                                     "AND h.F_ISCANCELED = 0 ORDER BY h.F_DATETIME, h.F_ID"),
                         {Variant(ReceiveText(pvRoomID))}, o);
}

// The shop's valid hang records.
Variant srv::TReceiveRule::GetPartHanged(const QString& aShopID) {
  std::vector<Variant> params;
  const QString shop = ShopCondition(QStringLiteral("h.F_SHOPID"), aShopID, params);
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_HANGRECEIVE");
  // A record is valid while F_ISCANCELED is 0 and it has no cancel id; AddHangReceive and
  // ValidHang use the same test. The state of the bill is not looked at.
  return Packets().Query(HangSelect + QStringLiteral("WHERE %1 AND h.F_ISCANCELED = 0 AND (h.F_CANCELID IS NULL OR "
                                                     "h.F_CANCELID = '') ORDER BY h.F_DATETIME, h.F_ID").arg(shop),
                         params, o);
}

// Every hang record of the shop hung in the range, cancelled ones too.
Variant srv::TReceiveRule::GetPartHangedByDateTime(const QString& aShopID, const QString& aStartDateTime,
                                                   const QString& aEndDateTime) {
  std::vector<Variant> params;
  const QString shop = ShopCondition(QStringLiteral("h.F_SHOPID"), aShopID, params);
  // Both ends belong to the range. The values follow the shop's, as in the WHERE.
  params.emplace_back(aStartDateTime);
  params.emplace_back(aEndDateTime);
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_HANGRECEIVE");
  return Packets().Query(HangSelect + QStringLiteral("WHERE %1 AND h.F_DATETIME >= ? AND h.F_DATETIME <= ? "
                                                     "ORDER BY h.F_DATETIME, h.F_ID").arg(shop),
                         params, o);
}

const TDeltaTables ReceiveRuleAddHangReceiveDeltaTables({u"TReceiveRule.AddHangReceive"}, {u"T_HANGRECEIVE"});

// The hang record of one open bill; a bill that already has a valid hang
// is refused, so two workstations cannot hang it twice. With pvEmptyRoom
// the bill leaves its room, and the room's state follows.
bool srv::TReceiveRule::AddHangReceive(const QString& pvReceiveID, const Variant& pvData, bool pvEmptyRoom,
                                       QString& oMessage) {
  oMessage.clear();
  if (pvData.isEmptyOrNull()) return Fail(oMessage, QStringLiteral("没有挂单记录"));
  // Set by the statements, read after the commit. By then the bill's own F_ROOMID may be cleared,
  // so the room it left is known only from here.
  QString room, shop;
  TDataPacket p;
  TSaveSteps steps;
  steps.before = [&] { p = TDataPacket::Parse(pvData.toBytes()); };
  steps.statements = [&] {
    const int bill = p.FieldIndex(QStringLiteral("F_RECEIVEID"));
    const int canceled = p.FieldIndex(QStringLiteral("F_ISCANCELED"));
    // Reads the room before the UPDATE below empties it, and refuses a bill that is gone or
    // checked out.
    QSqlQuery q = Db().Exec(QStringLiteral("SELECT r.F_ROOMID, r.F_SHOPID FROM T_RECEIVE r WHERE r.F_ID = ? AND ") +
                                QString::fromUtf16(OpenBill),
                            {ReceiveText(pvReceiveID)});
    if (!q.next()) throw EApplyError(QStringLiteral("接待单[%1]不存在或已结账").arg(pvReceiveID));
    room = q.value(0).toString();
    shop = q.value(1).toString();
    q.finish();
    int added = 0;
    for (const TPacketRow& row : p.Rows) {
      // Only new rows count as new hangs; changed or deleted rows in the packet are neither
      // counted nor checked for their bill.
      if (row.State != TPacketRowState::Inserted) continue;
      if (bill < 0 || row.Values[size_t(bill)].toString() != pvReceiveID)
        throw EApplyError(QStringLiteral("挂单记录不属于接待单[%1]").arg(pvReceiveID));
      // A new row that arrives already cancelled is allowed and does not count as a valid hang.
      if (canceled >= 0 && row.Values[size_t(canceled)].toInt() == 1) continue;
      ++added;
    }
    // Counted before the delta is applied; afterwards the new rows would be counted twice, once
    // here and once in added.
    const int valid = Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_HANGRECEIVE WHERE F_RECEIVEID = ? AND "
                                                 "F_ISCANCELED = 0 AND (F_CANCELID IS NULL OR F_CANCELID = '')"),
                                  {ReceiveText(pvReceiveID)})
                            .toInt();
    // Example: none stored and one new gives 1 and passes. One stored and one new, or none stored
    // and two new in the packet, gives 2 and is refused.
    if (valid + added > 1) throw EApplyError(QStringLiteral("接待单已有有效的挂单记录"));
    Packets().ApplyDelta(QStringLiteral("T_HANGRECEIVE"), p);
    // A bill without a room is left as it is, even when pvEmptyRoom is set.
    if (pvEmptyRoom && !room.isEmpty())
      Db().Exec(QStringLiteral("UPDATE T_RECEIVE SET F_ROOMID = NULL, F_UPDATETIME = ? WHERE F_ID = ?"),
                {ServerNowValue(Db()), ReceiveText(pvReceiveID)});
  };
  steps.afterCommit = [&] {
    // The state of the room that was left is worked out again before the shop's snapshot, so the
    // snapshot is not built while the old state still stands.
    if (pvEmptyRoom && !room.isEmpty()) StoreRoomStateOfOpenBills(Db(), room);
    RegenerateRoomSnapshot(Db(), shop);
  };
  steps.broadcast = QStringLiteral("1");
  const TApplyResult r = SaveInTransaction(steps);
  // oMessage is filled only on failure and stays empty after a successful save.
  return r.errorCount == 0 || Fail(oMessage, r.message);
}

namespace {

// The hang record while it is valid; false with the reason otherwise.
bool ValidHang(TDatabase& db, const QString& id, QString& oMessage) {
  // A missing record and a cancelled one give the same message, since neither can be cancelled or
  // changed.
  const QVariant n = db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_HANGRECEIVE WHERE F_ID = ? AND F_ISCANCELED = 0 "
                                              "AND (F_CANCELID IS NULL OR F_CANCELID = '')"),
                               {ReceiveText(id)});
  if (n.toInt() > 0) return true;
  oMessage = QStringLiteral("挂单记录[%1]不存在或已取消").arg(id);
  return false;
}

}  // namespace

bool srv::TReceiveRule::CancelHangReceive(const QString& pvID, const QString& pvUserId, const QString& pvCancelReason,
                                          const QString& pvShopId, QString& oMessage) {
  oMessage.clear();
  if (!ValidHang(Db(), pvID, oMessage)) return false;
  // The condition on F_ISCANCELED is repeated here, so when two workstations cancel at once and
  // both pass ValidHang, the second changes no row and fails below. The cancel id is built from
  // the record's own: H12 gives C-H12. Flag and cancel id are set together, as the validity test
  // reads both.
  const int n = ChangedRows(Db(), QStringLiteral("UPDATE T_HANGRECEIVE SET F_ISCANCELED = 1, F_CANCELID = ?, F_CANCELREASON = ?, "
                                             "F_CANCELUSERID = ?, F_CANCELDATETIME = ? WHERE F_ID = ? AND F_ISCANCELED = 0"),
                        {QStringLiteral("C-") + pvID, ReceiveText(pvCancelReason), ReceiveText(ActingOperator(pvUserId)), ServerNowValue(Db()), ReceiveText(pvID)});
  if (n == 0) return Fail(oMessage, QStringLiteral("挂单记录[%1]不存在或已取消").arg(pvID));
  RegenerateRoomSnapshot(Db(), pvShopId);
  BroadcastToChannel(QStringLiteral("1"));
  return true;
}

bool srv::TReceiveRule::ModifyHangReceive(const QString& pvID, const QString& pvNewReason, QString& oMessage) {
  oMessage.clear();
  // Only a valid record can be given another reason; a cancelled one keeps the reason it had.
  if (!ValidHang(Db(), pvID, oMessage)) return false;
  ChangedRows(Db(), QStringLiteral("UPDATE T_HANGRECEIVE SET F_REASON = ? WHERE F_ID = ?"), {ReceiveText(pvNewReason), ReceiveText(pvID)});
  return true;
}

bool srv::TReceiveRule::ModifyHangReceiveWorker(const QString& pvID, const QString& pvNewWorker, QString& oMessage) {
  oMessage.clear();
  if (!ValidHang(Db(), pvID, oMessage)) return false;
  const QString worker = pvNewWorker.trimmed();
  // The three words mean male, female and any, so none of them names a particular technician. The
  // trimmed text is both tested and stored; whether such a technician exists is not checked.
  if (worker.isEmpty() || worker == u"男" || worker == u"女" || worker == u"随意")
    return Fail(oMessage, QStringLiteral("工号[%1]非法!!").arg(worker));
  ChangedRows(Db(), QStringLiteral("UPDATE T_HANGRECEIVE SET F_WORKER = ? WHERE F_ID = ?"), {worker, ReceiveText(pvID)});
  return true;
}

// ---- hand-tag lock and overtime -----------------------------------------

// The lock of a hand tag is kept on its open bills (F_ISLOCKING, which
// the board reads); a tag without an open bill cannot be locked.
bool srv::TReceiveRule::SetHandBrandLockingState(const QString& aHandBrandID, bool aIsLock) {
  // Sets the flag on every open bill of the tag. False means no row was changed.
  const int n = ChangedRows(Db(), QStringLiteral("UPDATE T_RECEIVE SET F_ISLOCKING = ? WHERE F_HANDBRANDID = ? AND "
                                             "(F_CHECKOUTID IS NULL OR F_CHECKOUTID = '')"),
                        {aIsLock ? 1 : 0, ReceiveText(aHandBrandID)});
  return n > 0;
}

bool srv::TReceiveRule::GetHandBrandLockingState(const QString& aHandBrandID) {
  // One locked open bill is enough for the tag to count as locked.
  return Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE r WHERE r.F_HANDBRANDID = ? AND r.F_ISLOCKING = 1 "
                                    "AND ") + QString::fromUtf16(OpenBill),
                     {ReceiveText(aHandBrandID)})
             .toInt() > 0;
}

bool srv::TReceiveRule::GetHandBrandLockingStateByReceiveID(const QString& aReceiveID) {
  // No open test here, unlike the read by tag: a bill locked when it was checked out still answers
  // true.
  return Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE r WHERE r.F_ID = ? AND r.F_ISLOCKING = 1"),
                     {ReceiveText(aReceiveID)})
             .toInt() > 0;
}

// The open hand-tag bills of the shop with the time their stay runs over:
// opening time + the shop parameter HandBrandOverTimeOut minutes (0 or
// missing: no limit, no rows). F_MINUTE the whole minutes left, negative
// once over.
Variant srv::TReceiveRule::GetHandbrandOverTimeData(const QString& aShopID) {
  // A missing or non-numeric parameter gives 0, which means no limit.
  const int limit = ShopParameter(Db(), aShopID, QStringLiteral("HandBrandOverTimeOut")).toInt();
  std::vector<Variant> params;
  const QString shop = ShopCondition(QStringLiteral("r.F_SHOPID"), aShopID, params);
  // The value for the extra " AND 1 = ?" below. It compares 1 with 0, so no row matches and the
  // caller still gets the columns. That condition stands last, so its value goes last.
  if (limit <= 0) params.emplace_back(0);
  // The inner join on T_HANDBRAND limits the result to bills with a known tag, while a missing
  // room does no harm. F_OVERTIME and F_MINUTE are only placeholders here and are filled in below.
  const QString sql = QStringLiteral(
                          "SELECT r.F_ID, r.F_DATETIME, r.F_SHOPID, rm.F_SHOWID AS F_ROOMSHOWID, "
                          "hb.F_SHOWID AS F_HANDBRANDSHOWID, r.F_DATETIME AS F_OVERTIME, 0 AS F_MINUTE FROM T_RECEIVE r "
                          "LEFT JOIN T_ROOM rm ON rm.F_ID = r.F_ROOMID JOIN T_HANDBRAND hb ON hb.F_ID = r.F_HANDBRANDID "
                          "WHERE %1 AND %2%3 ORDER BY r.F_DATETIME, r.F_ID")
                          .arg(shop, QString::fromUtf16(OpenBill), limit <= 0 ? QStringLiteral(" AND 1 = ?") : QString());
  const Variant base = Packets().Query(sql, params);
  TDataPacket p = TDataPacket::Parse(base.toBytes());
  const int opened = p.FieldIndex(QStringLiteral("F_DATETIME"));
  const int over = p.FieldIndex(QStringLiteral("F_OVERTIME"));
  const int minute = p.FieldIndex(QStringLiteral("F_MINUTE"));
  // The types are set by hand even without rows, so the columns of an empty packet are declared in
  // the same way as those of a filled one.
  p.Fields[size_t(over)].DataType = ftDateTime;
  p.Fields[size_t(minute)].DataType = ftInteger;
  // Read once, so that all bills are measured against the same moment.
  const TDateTime now = ServerNow();
  for (TPacketRow& row : p.Rows) {
    const Variant start = row.Values[size_t(opened)];
    // A bill without an opening time keeps the placeholders: no end time and 0 minutes.
    if (start.isEmptyOrNull()) continue;
    const TDateTime end = start.toDateTime().IncMinute(limit);
    row.Values[size_t(over)] = Variant(end);
    // Example: opened at 10:00 with a limit of 90, so the stay ends at 11:30. At 11:00:30 there
    // are 3,570,000 ms left, which gives 59. At 11:30:01 it is -1,000 ms, which gives -(60,999 /
    // 60,000) = -1, so a bill one second over already shows as over and not as 0.
    const qint64 ms = end.toMilliseconds() - now.toMilliseconds();
    // Whole minutes left, rounded toward the past once over.
    const qint64 m = ms >= 0 ? ms / 60000 : -((-ms + 59999) / 60000);
    row.Values[size_t(minute)] = Variant(int(m));
  }
  return Variant(p.ToJson());
}

// ---- timed-money lock of bills ------------------------------------------

namespace {

// Locks the open bills of the shop (one bill when given) whose timed
// lines, summed, pass the shop's limit: with
// IsRecieveTimingMoneyOutnumberLocking on, the receivable sum of the
// lines of items timed by minutes (T_GOODS.F_TIMINGTYPE <> 0) that are
// still running, each counted for the minutes run so far at its price per
// RecieveTimingMoneyOutnumberLockingTime minutes (the line's own sum when
// that time is 0), compared with RecieveTimingMoneyOutnumberLockingMoney.
// Bills unlocked by hand (state 2) are left alone. The bills locked now.
int EvaluateMoneyLocks(TDatabase& db, const QString& shop, const QString& onlyBill) {
  // F_RecieveLockingState is 0 for not locked, 1 for locked by this check and 2 for unlocked by
  // hand; only 0 goes to 1 here. Callers open the write transaction around it. With the switch off
  // no bill is read and 0 is returned.
  if (!ShopParameterOn(db, shop, QStringLiteral("IsRecieveTimingMoneyOutnumberLocking"))) return 0;
  const double limit = ShopParameter(db, shop, QStringLiteral("RecieveTimingMoneyOutnumberLockingMoney")).toDouble();
  const int perMinutes = ShopParameter(db, shop, QStringLiteral("RecieveTimingMoneyOutnumberLockingTime")).toInt();
  // A limit that is missing, 0 or negative locks nothing.
  if (limit <= 0) return 0;
  std::vector<Variant> params;
  const QString shopCond = ShopCondition(QStringLiteral("r.F_SHOPID"), shop, params);
  QVariantList values = BoundValues(params);
  QString extra;
  // An empty bill id means every open bill of the shop. The condition is appended at the end of
  // the WHERE, so its value follows the shop's.
  if (!onlyBill.isEmpty()) {
    extra = QStringLiteral(" AND r.F_ID = ?");
    values << onlyBill;
  }
  // Bills already locked are left out along with those unlocked by hand, so a standing lock keeps
  // its F_RecieveLockingTime.
  QSqlQuery q = db.Exec(QStringLiteral("SELECT r.F_ID, c.F_PRICE, c.F_AMOUNT, c.F_RECEIVABLESUM, c.F_STARTDATETIME FROM "
                                       "T_RECEIVE r JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID JOIN T_GOODS g ON "
                                       "g.F_ID = c.F_GOODSID WHERE %1 AND %2 AND COALESCE(r.F_RecieveLockingState, 0) = 0 "
                                       "AND COALESCE(g.F_TIMINGTYPE, 0) <> 0 AND c.F_STARTDATETIME IS NOT NULL AND "
                                       "c.F_ENDDATETIME IS NULL%3")
                            .arg(shopCond, QString::fromUtf16(OpenBill), extra),
                        values);
  std::map<QString, double> sums;
  const TDateTime now = ServerNow();
  while (q.next()) {
    // The line's own sum also stands when its start time cannot be read as a time.
    double money = q.value(3).toDouble();
    if (perMinutes > 0) {
      const Variant start = db.FromDb(q.value(4), TColumnKind::DateTime);
      if (!start.isEmptyOrNull()) {
        const double minutes = double(now.toMilliseconds() - start.toDateTime().toMilliseconds()) / 60000.0;
        // Example: price 30, amount 2, 60 minutes per price, 90 minutes run gives 30 * 2 * 90 / 60
        // = 90. Parts of a minute count, and a start in the future counts as 0 instead of lowering
        // the bill's sum.
        money = q.value(1).toDouble() * q.value(2).toDouble() * std::max(0.0, minutes) / perMinutes;
      }
    }
    sums[q.value(0).toString()] += money;
  }
  // The rows are read completely and released before the same connection starts updating.
  q.finish();
  int locked = 0;
  for (const auto& [bill, sum] : sums) {
    // The limit itself is still allowed: with a limit of 100, a sum of 100 stays open and 100.5 is
    // locked.
    if (sum <= limit) continue;
    // The state is tested again in the UPDATE, so a bill whose state has changed since the read is
    // neither overwritten nor counted.
    locked += db.Exec(QStringLiteral("UPDATE T_RECEIVE SET F_RecieveLockingState = 1, F_RecieveLockingTime = ? WHERE "
                                     "F_ID = ? AND COALESCE(F_RecieveLockingState, 0) = 0"),
                      {ServerNowValue(db), bill})
                  .numRowsAffected();
  }
  return locked;
}

}  // namespace

Variant srv::TReceiveRule::GetRecieveTimingMoneyOutnumberLockingData(const QString& aShopID) {
  std::vector<Variant> params;
  const QString shop = ShopCondition(QStringLiteral("r.F_SHOPID"), aShopID, params);
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_RECEIVE");
  // State 2 is included, so bills unlocked by hand appear beside the locked ones.
  return Bills(Packets(), BillSelect() + QStringLiteral("WHERE %1 AND %2 AND COALESCE(r.F_RecieveLockingState, 0) <> 0 "
                                                       "ORDER BY r.F_DATETIME, r.F_ID").arg(shop, QString::fromUtf16(OpenBill)),
                         params, o);
}

bool srv::TReceiveRule::CheckAllReceiveTimingMoneyOutnumberLocking(const QString& aShopID) {
  int locked = 0;
  {
    // The inner block ends the transaction before the snapshot is regenerated and the boards are
    // called back, so both work from committed locks.
    TWriteTransaction tx(Db());
    locked = EvaluateMoneyLocks(Db(), aShopID, QString());
    tx.Commit();
  }
  // The boards are bothered only when this check locked something new.
  if (locked > 0) {
    RegenerateRoomSnapshot(Db(), aShopID);
    BroadcastToChannel(QStringLiteral("1"));
  }
  // Says that the check ran, not that a bill was locked.
  return true;
}

// True when the bill is locked after the check.
bool srv::TReceiveRule::CheckReceiveTimingMoneyOutnumberLocking(const QString& aReceiveID, const QString& aShopID) {
  {
    TWriteTransaction tx(Db());
    EvaluateMoneyLocks(Db(), aShopID, aReceiveID);
    tx.Commit();
  }
  // Read from the table after the check, not from its result, because the check does not count a
  // bill that was locked earlier. A bill unlocked by hand (2) and an unknown bill give false.
  return Db().Scalar(QStringLiteral("SELECT COALESCE(F_RecieveLockingState, 0) FROM T_RECEIVE WHERE F_ID = ?"),
                     {ReceiveText(aReceiveID)})
             .toInt() == 1;
}

// Only a bill locked by the check (state 1) is unlocked.
bool srv::TReceiveRule::CancelReceiveTimingMoneyOutnumberLocking(const QString& aReceiveID) {
  // State 2 and not 0: the sum is still over the limit, so with 0 the next check would lock the
  // bill again. False when the bill was not locked by the check.
  return ChangedRows(Db(), QStringLiteral("UPDATE T_RECEIVE SET F_RecieveLockingState = 2, F_RecieveLockingTime = ? WHERE F_ID = ? "
                                      "AND F_RecieveLockingState = 1"),
                 {ServerNowValue(Db()), ReceiveText(aReceiveID)}) > 0;
}

bool srv::TReceiveRule::ResetReceiveTimingMoneyOutnumberLocking(const QString& aReceiveID) {
  // Works from any state and puts the bill back under the check, which may lock it again on its
  // next run. The time is that of the last change of state, whichever way it went.
  return ChangedRows(Db(), QStringLiteral("UPDATE T_RECEIVE SET F_RecieveLockingState = 0, F_RecieveLockingTime = ? WHERE F_ID = ?"),
                 {ServerNowValue(Db()), ReceiveText(aReceiveID)}) > 0;
}
