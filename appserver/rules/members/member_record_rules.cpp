// The member record's saves and reads: the editor's save with its change
// logs and card stock row, the card state changes, inner card ids, the SMS
// monthly fee, deleting a member, and the member view by pages with the
// shops' totals.
#include <QSqlQuery>
#include <functional>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/operator_sessions.h"
#include "appserver/rules/foundation/finger_plates.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/members/member_keys.h"
#include "appserver/rules/members/member_search.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/members/client_rule.h"
#include "srv/members/expense_card_rule.h"

// The fields that name the operator who makes or changes the rows (TOperatorFields).
static const TOperatorFields ClientOperatorFields(u"T_CLIENT", {u"F_POINTLASTMODITYUSERNAME"});
static const TOperatorFields ClientStateChangeOperatorFields(u"T_CLIENTSTATECHANGELOG", {u"F_USERID"});
static const TOperatorFields CardStockOperatorFields(u"T_CARDMANGER", {u"F_USERID"});

namespace {

// The member view: the member row with the names the browser shows.
const QString MemberViewSelect = QStringLiteral(
    "SELECT c.*, t.F_NAME AS F_CARDTYPENAME, t.F_ISVIPPRICE AS F_ISVIPPRICE, a.F_NAME AS F_AREANAME, "
    "s.F_NAME AS F_SOURCENAME, i.F_NAME AS F_INTRODUCERNAME, w.F_NAME AS F_WORKERNAME, "
    "(SELECT MAX(v.F_DATE) FROM T_CLIENTVISIT v WHERE v.F_CLIENTID = c.F_ID) AS F_LASTVISITCONNECT "
    "FROM T_CLIENT c LEFT JOIN T_CARDTYPE t ON t.F_ID = c.F_CARDTYPEID LEFT JOIN T_AREA a ON a.F_ID = c.F_AREAID "
    "LEFT JOIN T_SOURCE s ON s.F_ID = c.F_SOURCEID LEFT JOIN T_CLIENT i ON i.F_ID = c.F_INTRODUCERID "
    "LEFT JOIN T_WORKER w ON w.F_ARCHIVESID = c.F_WORKERID ");

// The member view of the hand-tag member mode: with the member's
// consumption card's held money and whether the card is a slave card.
const QString ExpenseCardViewSelect =
    QStringLiteral("SELECT c.*, t.F_NAME AS F_CARDTYPENAME, t.F_ISVIPPRICE AS F_ISVIPPRICE, a.F_NAME AS F_AREANAME, "
                   "s.F_NAME AS F_SOURCENAME, i.F_NAME AS F_INTRODUCERNAME, w.F_NAME AS F_WORKERNAME, "
                   "(SELECT MAX(v.F_DATE) FROM T_CLIENTVISIT v WHERE v.F_CLIENTID = c.F_ID) AS F_LASTVISITCONNECT, "
                   "(SELECT MAX(e.F_CURRENTUSEDMONEY) FROM T_ExpenseCard e WHERE e.F_CARDID = c.F_ID) AS F_CURRENTUSEDMONEY, "
                   "CASE WHEN EXISTS (SELECT 1 FROM T_MASTERSLAVERELATION r WHERE r.F_SlaveCARDID = c.F_ID) "
                   "THEN 1 ELSE 0 END AS F_ISSLAVECARD "
                   "FROM T_CLIENT c LEFT JOIN T_CARDTYPE t ON t.F_ID = c.F_CARDTYPEID LEFT JOIN T_AREA a ON a.F_ID = c.F_AREAID "
                   "LEFT JOIN T_SOURCE s ON s.F_ID = c.F_SOURCEID LEFT JOIN T_CLIENT i ON i.F_ID = c.F_INTRODUCERID "
                   "LEFT JOIN T_WORKER w ON w.F_ARCHIVESID = c.F_WORKERID ");

const QString StoppedState = QStringLiteral(u"停用");
const QString NormalState = QStringLiteral(u"正常");
const QString CancelState = QStringLiteral(u"注销");

// No two members hold one inner card id: each written member row with an
// inner card id is checked against the others after the member delta.
void CheckInnerCardIds(TDatabase& db, const TDataPacket& aMembers) {
  const int id = aMembers.FieldIndex(QStringLiteral("F_ID"));
  const int inner = aMembers.FieldIndex(QStringLiteral("F_INTERNALCARDID"));
  if (id < 0 || inner < 0) return;
  for (const TPacketRow& row : aMembers.Rows) {
    if (row.State != TPacketRowState::Inserted && row.State != TPacketRowState::Modified) continue;
    const Variant v = row.Values[inner];
    if (v.isEmptyOrNull() || v.isUnassigned()) continue;
    const QString innerId = v.toString().trimmed();
    if (innerId.isEmpty()) continue;
    QSqlQuery q = db.Exec(QStringLiteral("SELECT F_ID FROM T_CLIENT WHERE F_INTERNALCARDID = ? ORDER BY F_ID"), {innerId});
    QStringList holders;
    while (q.next()) holders << q.value(0).toString();
    if (holders.size() > 1)
      throw ESaveRefusal(1, QStringLiteral(u"卡内码[%1]已被会员[%2]使用!").arg(innerId, holders.join(u',')));
  }
}

// The member editor's boxes that change a stored member only with a right
// of their own; card: a value the member card holds, which reading a card
// in the mode where the card keeps the money (IsMoneySaveCard 1) takes into
// the member without it.
struct TFieldRight {
  const char* field;
  int right;
  const char16_t* label;
  bool card;
};
const TFieldRight MemberFieldRights[] = {
    {"F_REBATE", 114, u"实际折扣", true},         {"F_CANDEBTMONEY", 159, u"信用额度", false},
    {"F_SHOPID", 113, u"店号", true},             {"F_CARDTYPEID", 302, u"卡类型", false},
    {"F_SERVEREBATE", 302, u"折扣", true},        {"F_SERVEREBATE1", 302, u"折扣", true},
    {"F_SERVEREBATE2", 302, u"折扣", true},       {"F_SERVEREBATE3", 302, u"折扣", true},
    {"F_GOODSREBATE", 302, u"折扣", true},        {"F_GOODSREBATE1", 302, u"折扣", true},
    {"F_MOVETEL", 91, u"手机号码", false},        {"F_MOVETEL", 300, u"手机号码", false},
    {"F_TELEPHONE", 91, u"联系电话", false},      {"F_TELEPHONE", 300, u"联系电话", false},
    {"F_ADDRESS", 91, u"地址", false},            {"F_BORNDATE", 121, u"出生日期", false},
    {"F_LUNARYBORNDATE", 121, u"农历生日", false}, {"F_ISNONGENERICCARD", 21, u"本店不通用卡设置", false},
};
constexpr int StopCardRight = 186, RestoreCardRight = 115, CancelCardRight = 251;
// Changing a stored member ("修改会员"): the server lets a change of only
// what a card holds pass without it, for the card read of that mode; in
// any other mode the card's name and password need it.
constexpr int MemberChangeRight = 95;
const char* const MemberCardTexts[] = {"F_NAME", "F_PASSWORD"};

// Whether a written value differs from the stored one, by the column's kind.
bool Differs(TDatabase& db, const Variant& aNew, const QVariant& aStored, TColumnKind aKind) {
  const Variant stored = db.FromDb(aStored, aKind);
  const bool newEmpty = aNew.isEmptyOrNull() || (aKind == TColumnKind::Text && aNew.toString().trimmed().isEmpty());
  const bool storedEmpty =
      stored.isEmptyOrNull() || (aKind == TColumnKind::Text && stored.toString().trimmed().isEmpty());
  if (newEmpty || storedEmpty) return newEmpty != storedEmpty;
  try {
    switch (aKind) {
      case TColumnKind::Money: return aNew.toCurrency(true) != stored.toCurrency(true);
      case TColumnKind::Double:
      case TColumnKind::Integer:
      case TColumnKind::Boolean: return aNew.toDouble() != stored.toDouble();
      case TColumnKind::DateTime: return aNew.toDateTime() != stored.toDateTime();
      default: return aNew.toString().trimmed() != stored.toString().trimmed();
    }
  } catch (const std::exception&) {
    return true;
  }
}

// Refuses a member row that changes, against the member as stored, a field
// the operator may not change; a new member's credit limit and its card
// being not general need their rights too. may: whether the operator holds
// the right (or an approval lent it).
void RefuseUnrightedFields(TDatabase& db, const TDataPacket& aMembers, const std::function<bool(int)>& may) {
  const int id = aMembers.FieldIndex(QStringLiteral("F_ID"));
  if (id < 0) return;
  const bool cardKeepsMoney = SystemParameterValue(db, QStringLiteral("IsMoneySaveCard")).trimmed() == u"1";
  const TTableInfo* table = db.Catalog().Table(QStringLiteral("T_CLIENT"));
  auto kindOf = [&](const QString& f) {
    const TColumnInfo* c = table ? table->Column(f) : nullptr;
    return c ? c->kind : TColumnKind::Text;
  };
  auto refuse = [](const QString& member, const QString& what) {
    throw ESaveRefusal(1, QStringLiteral(u"对不起,您没有修改会员[%1]的%2的权限!").arg(member, what));
  };
  auto valueOf = [&](const TPacketRow& row, int i) { return size_t(i) < row.Values.size() ? row.Values[size_t(i)] : Variant(); };
  for (const TPacketRow& row : aMembers.Rows) {
    if (row.State == TPacketRowState::Inserted) {
      const QString member = valueOf(row, id).toString();
      const int credit = aMembers.FieldIndex(QStringLiteral("F_CANDEBTMONEY"));
      const int general = aMembers.FieldIndex(QStringLiteral("F_ISNONGENERICCARD"));
      if (credit >= 0 && !valueOf(row, credit).isEmptyOrNull() && valueOf(row, credit).toDouble() != 0 && !may(159))
        refuse(member, QStringLiteral(u"信用额度"));
      if (general >= 0 && !valueOf(row, general).isEmptyOrNull() && valueOf(row, general).toDouble() != 0 && !may(21))
        refuse(member, QStringLiteral(u"本店不通用卡设置"));
      continue;
    }
    if (row.State != TPacketRowState::Modified || size_t(id) >= row.Original.size()) continue;
    const QString member = row.Original[size_t(id)].toString();
    QStringList fields{QStringLiteral("F_STATE")};
    for (const char* f : MemberCardTexts) fields << QLatin1String(f);
    for (const TFieldRight& r : MemberFieldRights)
      if (!fields.contains(QLatin1String(r.field))) fields << QLatin1String(r.field);
    QStringList present;
    for (const QString& f : fields)
      if (aMembers.FieldIndex(f) >= 0 && (!table || table->Column(f))) present << f;
    if (present.isEmpty()) continue;
    QSqlQuery q = db.Exec(QStringLiteral("SELECT %1 FROM T_CLIENT WHERE F_ID = ?").arg(present.join(u',')), {member});
    if (!q.next()) continue;  // the save refuses a member that is gone
    auto changed = [&](const QString& f) {
      const int i = aMembers.FieldIndex(f);
      const Variant v = valueOf(row, i);
      return !v.isUnassigned() && Differs(db, v, q.value(int(present.indexOf(f))), kindOf(f));
    };
    if (!cardKeepsMoney && !may(MemberChangeRight))
      for (const char* f : MemberCardTexts)
        if (present.contains(QLatin1String(f)) && changed(QLatin1String(f)))
          throw ESaveRefusal(1, QStringLiteral(u"对不起,您没有修改会员的权限!"));
    for (const TFieldRight& r : MemberFieldRights) {
      const QString f = QLatin1String(r.field);
      if (!present.contains(f) || (r.card && cardKeepsMoney) || !changed(f) || may(r.right)) continue;
      refuse(member, QString::fromUtf16(r.label));
    }
    if (present.contains(QStringLiteral("F_STATE")) && changed(QStringLiteral("F_STATE"))) {
      const QString state = valueOf(row, aMembers.FieldIndex(QStringLiteral("F_STATE"))).toString().trimmed();
      const int right = state == StoppedState ? StopCardRight : state == NormalState ? RestoreCardRight : CancelCardRight;
      if (!may(right)) refuse(member, QStringLiteral(u"状态"));
    }
  }
}

// A delta without rows changes nothing.
void ApplyAny(TPacketService& packets, const QString& aTable, const TDataPacket& aDelta) {
  if (!aDelta.Rows.empty()) packets.ApplyDelta(aTable, aDelta);
}

}  // namespace

const TDeltaTables ClientRuleSaveDeltaTables({u"TClientRule.Save"},
                                             {u"T_CLIENT", u"T_DATAUPLOADLOG", u"T_CLIENTSTATECHANGELOG",
                                              u"T_CARDMANGER"});
const TDeltaTables ClientRuleSaveByExpenseCardDeltaTables({u"TClientRule.SaveByExpenseCard"},
                                                          {u"T_CLIENT", u"T_DATAUPLOADLOG",
                                                           u"T_CLIENTSTATECHANGELOG", u"T_CARDMANGER",
                                                           u"T_ExpenseCard", u"T_HANDBRAND"});

// The member row, its change-log and state-log rows and the card stock row
// in one transaction; a member row changed since it was read is refused
// with the record-changed text and nothing is saved.
void srv::TClientRule::Save(const Variant& aDelta, const Variant& aDataUpLoadDelta, const Variant& aChangeLog,
                            const Variant& aCardMangerDelta, int& oErrorCount, QString& oMessage) {
  SaveByExpenseCard(aDelta, aDataUpLoadDelta, aChangeLog, aCardMangerDelta, Variant::Null(), Variant::Null(),
                    oErrorCount, oMessage);
}

void srv::TClientRule::SaveByExpenseCard(const Variant& aDelta, const Variant& aDataUpLoadDelta,
                                         const Variant& aChangeLog, const Variant& aCardMangerDelta,
                                         const Variant& aExpenseCardDelta, const Variant& aHandBrandDelta,
                                         int& oErrorCount, QString& oMessage) {
  TDataPacket member, upload, stateLog, stock, card, tag;
  TSaveSteps steps;
  steps.before = [&] {
    member = DeltaOrEmpty(aDelta);
    upload = DeltaOrEmpty(aDataUpLoadDelta);
    stateLog = DeltaOrEmpty(aChangeLog);
    stock = DeltaOrEmpty(aCardMangerDelta);
    card = DeltaOrEmpty(aExpenseCardDelta);
    tag = DeltaOrEmpty(aHandBrandDelta);
  };
  steps.statements = [&] {
    TPacketService packets = Packets();
    const QString rights = SessionRights();
    RefuseUnrightedFields(Db(), member, [&](int aRight) {
      return TOperatorSessions::HasRight(rights, aRight) || TakeSessionLoan(aRight);
    });
    ApplyAny(packets, QStringLiteral("T_CLIENT"), member);
    CheckInnerCardIds(Db(), member);
    ApplyAny(packets, QStringLiteral("T_CLIENTSTATECHANGELOG"), stateLog);
    ApplyAny(packets, QStringLiteral("T_CARDMANGER"), stock);
    ApplyAny(packets, QStringLiteral("T_ExpenseCard"), card);
    ApplyAny(packets, QStringLiteral("T_HANDBRAND"), tag);
    ApplyAny(packets, QStringLiteral("T_DATAUPLOADLOG"), upload);
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

namespace {

// The state change of UpdateClientState and its twin; with aCards the
// member's consumption card and hand tag follow.
bool ChangeState(TDatabase& db, TPacketService packets, const QString& aClientID, const QString& aState,
                 const Variant& aChangeLog, const QString& aPrefix, bool aCards, QString& oMessage) {
  const QString id = NotNullText(aClientID).trimmed();
  const QString state = NotNullText(aState).trimmed();
  const QString prefix = NotNullText(aPrefix).trimmed();
  TDataPacket log;
  TSaveSteps steps;
  steps.before = [&] {
    if (state != StoppedState && state != NormalState && state != CancelState)
      throw ESaveRefusal(1, QStringLiteral(u"未知的会员状态[%1]!").arg(state));
    log = DeltaOrEmpty(aChangeLog);
  };
  steps.statements = [&] {
    QSqlQuery q = db.Exec(QStringLiteral("SELECT F_STATE FROM T_CLIENT WHERE F_ID = ?") + db.Dialect().LockRowSuffix(),
                          {id});
    if (!q.next()) throw ESaveRefusal(1, QStringLiteral(u"会员[%1]不存在!").arg(id));
    const QString current = q.value(0).toString();
    // Stop and cancel need a usable card, a restore a stopped one.
    if (state == NormalState ? current != StoppedState : current != NormalState)
      throw ESaveRefusal(1, QStringLiteral(u"会员[%1]的状态已是[%2],请刷新后再操作!").arg(id, current));
    const bool clearsInner = state != NormalState;
    db.Exec(clearsInner ? QStringLiteral("UPDATE T_CLIENT SET F_STATE = ?, F_INTERNALCARDID = NULL WHERE F_ID = ?")
                        : QStringLiteral("UPDATE T_CLIENT SET F_STATE = ? WHERE F_ID = ?"),
            {state == NormalState ? NormalState : StoppedState, id});
    if (aCards) {
      db.Exec(clearsInner ? QStringLiteral("UPDATE T_ExpenseCard SET F_STATE = ?, F_INTERNALCARDID = NULL WHERE F_CARDID = ?")
                          : QStringLiteral("UPDATE T_ExpenseCard SET F_STATE = ? WHERE F_CARDID = ?"),
              {state == NormalState ? QStringLiteral(u"可用") : StoppedState, id});
      if (clearsInner)
        db.Exec(QStringLiteral("UPDATE T_HANDBRAND SET F_CARDID = NULL WHERE F_SHOWID = ? AND F_TYPE = ?"),
                {id, QStringLiteral(u"随意")});
    }
    ApplyAny(packets, QStringLiteral("T_CLIENTSTATECHANGELOG"), log);
    // A cancelled card with a prefix gives its number free: the member and
    // the rows naming it move to the prefixed number.
    if (state == CancelState && !prefix.isEmpty() && prefix != id) MemberKeys::Renumber(db, id, prefix);
  };
  const TApplyResult r = RunSave(db, steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

}  // namespace

const TDeltaTables ClientRuleUpdateClientStateDeltaTables({u"TClientRule.UpdateClientState",
                                                           u"TClientRule.UpdateClientStateWithExpenseCard"},
                                                          {u"T_CLIENTSTATECHANGELOG"});

bool srv::TClientRule::UpdateClientState(const QString& aClientID, const QString& aState, const Variant& aChangeLog,
                                         QString& oMessage, const QString& aPrefix) {
  return ChangeState(Db(), Packets(), aClientID, aState, aChangeLog, aPrefix, false, oMessage);
}

bool srv::TClientRule::UpdateClientStateWithExpenseCard(const QString& aClientID, const QString& aState,
                                                        const Variant& aChangeLog, QString& oMessage,
                                                        const QString& aPrefix) {
  return ChangeState(Db(), Packets(), aClientID, aState, aChangeLog, aPrefix, true, oMessage);
}

// True when no member holds the inner card id, else false with the holder.
bool srv::TClientRule::CheckInternalCardID(const QString& aCardId, QString& oClientId) {
  oClientId.clear();
  const QString inner = NotNullText(aCardId).trimmed();
  if (inner.isEmpty()) return true;
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_ID FROM T_CLIENT WHERE F_INTERNALCARDID = ? ORDER BY F_ID"), {inner});
  if (!q.next()) return true;
  oClientId = q.value(0).toString();
  return false;
}

namespace {

bool WriteInnerId(TDatabase& db, const QString& aClientID, const QString& aCardId, bool aCards, QString& oMessage) {
  const QString id = NotNullText(aClientID).trimmed();
  const QString inner = NotNullText(aCardId).trimmed();
  TSaveSteps steps;
  steps.statements = [&] {
    if (!inner.isEmpty()) {
      QSqlQuery q = db.Exec(QStringLiteral("SELECT F_ID FROM T_CLIENT WHERE F_INTERNALCARDID = ? AND F_ID <> ?"),
                            {inner, id});
      if (q.next())
        throw ESaveRefusal(1, QStringLiteral(u"卡内码[%1]已被会员[%2]使用!").arg(inner, q.value(0).toString()));
    }
    const QVariant value = inner.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(inner);
    if (db.Exec(QStringLiteral("UPDATE T_CLIENT SET F_INTERNALCARDID = ? WHERE F_ID = ?"), {value, id})
            .numRowsAffected() < 1)
      throw ESaveRefusal(1, QStringLiteral(u"会员[%1]不存在!").arg(id));
    if (aCards) {
      db.Exec(QStringLiteral("UPDATE T_ExpenseCard SET F_INTERNALCARDID = ? WHERE F_CARDID = ?"), {value, id});
      db.Exec(QStringLiteral("UPDATE T_HANDBRAND SET F_CARDID = ? WHERE F_SHOWID = ? AND F_TYPE = ?"),
              {value, id, QStringLiteral(u"随意")});
    }
  };
  const TApplyResult r = RunSave(db, steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

}  // namespace

bool srv::TClientRule::UpdateInternalCardID(const QString& aClientID, const QString& aCardId, QString& oMessage) {
  return WriteInnerId(Db(), aClientID, aCardId, false, oMessage);
}

// The inner card id of the member, its consumption card and its hand tag.
bool srv::TClientRule::UpdateAllInternalID(const QString& aClientID, const QString& aCardId, QString& oMessage) {
  return WriteInnerId(Db(), aClientID, aCardId, true, oMessage);
}

// Switches the SMS monthly fee on, for a member whose stored balance
// reaches the shop's limit and who has a mobile number.
bool srv::TClientRule::UpdateSMSFee(const QString& aClientID, QString& oMessage) {
  const QString id = NotNullText(aClientID).trimmed();
  TSaveSteps steps;
  steps.statements = [&] {
    QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_MOVETEL, F_CANCOSTMONEY, F_SHOPID FROM T_CLIENT WHERE F_ID = ?"), {id});
    if (!q.next()) throw ESaveRefusal(1, QStringLiteral(u"会员[%1]不存在!").arg(id));
    if (q.value(0).toString().trimmed().isEmpty())
      throw ESaveRefusal(1, QStringLiteral(u"会员[%1]没有手机号码!").arg(id));
    Db().Exec(QStringLiteral("UPDATE T_CLIENT SET F_ISSMSMONTHFEE = 1, F_ISSMSAWOKE = 1 WHERE F_ID = ?"), {id});
  };
  const TApplyResult r = RunSave(Db(), steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

// A member with money, points, timed items or bills is kept.
bool srv::TClientRule::DeleteByID(const QString& aID, QString& oMessage) {
  const QString id = NotNullText(aID).trimmed();
  TSaveSteps steps;
  steps.statements = [&] {
    QSqlQuery q = Db().Exec(QStringLiteral("SELECT COALESCE(F_CANCOSTMONEY, 0), COALESCE(F_INTEGRAL, 0), "
                                           "COALESCE(F_ARREARAGEMONEY, 0), COALESCE(F_CREDITMONEY, 0) FROM T_CLIENT WHERE F_ID = ?"),
                            {id});
    if (!q.next()) throw ESaveRefusal(1, QStringLiteral(u"会员[%1]不存在!").arg(id));
    for (int i = 0; i < 4; ++i)
      if (q.value(i).toDouble() != 0)
        throw ESaveRefusal(1, QStringLiteral(u"会员[%1]还有余额、积分或欠款,不能删除!").arg(id));
    if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_CLIENTID = ?"), {id}).toInt() > 0 ||
        Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_MEMBERBYTIME WHERE F_MEMBERID = ?"), {id}).toInt() > 0)
      throw ESaveRefusal(1, QStringLiteral(u"会员[%1]已有消费记录,不能删除!").arg(id));
    for (const char16_t* sql : {u"DELETE FROM T_CLIENTVISIT WHERE F_CLIENTID = ?", u"DELETE FROM T_MEMBERIMAGE WHERE F_MEMBERID = ?"})
      Db().Exec(QString::fromUtf16(sql), {id});
    FingerPlates::DeleteOfMember(Db(), id);
    Db().Exec(QStringLiteral("DELETE FROM T_CLIENT WHERE F_ID = ?"), {id});
  };
  const TApplyResult r = RunSave(Db(), steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

Variant srv::TClientRule::GetVByName(const QString& aName) {
  return Packets().Query(MemberViewSelect + QStringLiteral("WHERE c.F_NAME = ? ORDER BY c.F_ID"),
                         {Variant(NotNullText(aName).trimmed())}, {QStringLiteral("T_CLIENT")});
}

// Members whose mobile or telephone is the number.
Variant srv::TClientRule::GetVByPhone(const QString& aPhone) {
  const Variant phone(NotNullText(aPhone).trimmed());
  return Packets().Query(
      MemberViewSelect + QStringLiteral("WHERE ? <> '' AND (c.F_MOVETEL = ? OR c.F_TELEPHONE = ?) ORDER BY c.F_ID"),
      {phone, phone, phone}, {QStringLiteral("T_CLIENT")});
}

namespace {

Variant ViewByShop(TPacketService packets, const QString& aSelect, const QString& aShopID) {
  return PlainRead(packets, aSelect + QStringLiteral("WHERE {shop:c.F_SHOPID} ORDER BY c.F_ID"),
                   QStringLiteral("T_CLIENT"), NotNullText(aShopID), {});
}

// One page of the shops' members in the order of their card numbers:
// nextPageCount rows skipped, topCount given.
Variant ViewPage(TPacketService packets, const QString& aSelect, int topCount, int nextPageCount,
                 const QString& aShopID, bool IsOnlyNormal) {
  const int top = topCount > 0 ? topCount : 50;
  const int skip = nextPageCount > 0 ? nextPageCount : 0;
  std::vector<Variant> values;
  QString where = QStringLiteral("WHERE {shop:c.F_SHOPID}");
  if (IsOnlyNormal) {
    where += QStringLiteral(" AND c.F_STATE = ?");
    values.push_back(Variant(NormalState));
  }
  values.push_back(Variant(int32_t(top)));
  values.push_back(Variant(int32_t(skip)));
  return PlainRead(packets, aSelect + where + QStringLiteral(" ORDER BY c.F_ID LIMIT ? OFFSET ?"),
                   QStringLiteral("T_CLIENT"), NotNullText(aShopID), values);
}

// One row: members, balances and points of the shops, all and stopped.
Variant ViewTotals(TPacketService packets, const QString& aShopID) {
  const std::vector<Variant> stopped{Variant(StoppedState), Variant(StoppedState), Variant(StoppedState)};
  return PlainRead(
      packets,
      QStringLiteral("SELECT COUNT(*) AS F_AllCount, COALESCE(SUM(F_CANCOSTMONEY), 0) AS F_AllMoney, "
                     "COALESCE(SUM(F_INTEGRAL), 0) AS F_AllIntegral, "
                     "SUM(CASE WHEN F_STATE = ? THEN 1 ELSE 0 END) AS F_StopCount, "
                     "COALESCE(SUM(CASE WHEN F_STATE = ? THEN F_CANCOSTMONEY ELSE 0 END), 0) AS F_StopMoney, "
                     "COALESCE(SUM(CASE WHEN F_STATE = ? THEN F_INTEGRAL ELSE 0 END), 0) AS F_StopIntegral "
                     "FROM T_CLIENT WHERE {shop:F_SHOPID}"),
      QString(), NotNullText(aShopID), stopped);
}

// The shop of a typed search reads every row anyway: through the shop index
// it would read them in random order.
const QString SearchShopColumn = QStringLiteral("COALESCE(c.F_SHOPID, '')");

QString Containing(const QString& aText) {
  QString s = aText;
  s.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
  return u'%' + s + u'%';
}

// The typed search: the card number or inner card id itself, or a part of
// the name, spell code, mobile or telephone; every value bound. The search
// indexes narrow the members read; the conditions decide.
Variant Search(TDatabase& db, const QString& aSelect, const QString& aValue, const QString& aShopCondition,
               std::vector<Variant> aShopParams) {
  const QString value = NotNullText(aValue).trimmed();
  const Variant like(Containing(value.toUpper()));
  std::vector<Variant> params{Variant(value), Variant(value), Variant(value), like, like, like, like};
  params.insert(params.end(), aShopParams.begin(), aShopParams.end());
  const MemberSearch::TNarrowing narrow = MemberSearch::Candidates(db, {value.toUpper()}, value);
  params.insert(params.end(), narrow.params.begin(), narrow.params.end());
  return TPacketService(db).Query(
      aSelect +
          QStringLiteral("WHERE ? <> '' AND (c.F_ID = ? OR c.F_INTERNALCARDID = ? OR UPPER(c.F_NAME) LIKE ? ESCAPE '\\' "
                         "OR UPPER(c.F_NAMEABC) LIKE ? ESCAPE '\\' OR c.F_MOVETEL LIKE ? ESCAPE '\\' "
                         "OR c.F_TELEPHONE LIKE ? ESCAPE '\\') AND ") +
          aShopCondition + (narrow.condition.isEmpty() ? QString() : QStringLiteral(" AND ") + narrow.condition) +
          QStringLiteral(" ORDER BY c.F_ID"),
      params, {QStringLiteral("T_CLIENT")});
}

Variant SearchOwnShop(TDatabase& db, const QString& aSelect, const QString& aValue, const QString& aShopID) {
  std::vector<Variant> shop;
  const QString cond = ShopCondition(SearchShopColumn, NotNullText(aShopID), shop);
  return Search(db, aSelect, aValue, cond, shop);
}

Variant SearchOtherShop(TDatabase& db, const QString& aSelect, const QString& aValue, const QString& aShopID,
                        bool IfShowOtherShop) {
  std::vector<Variant> shop;
  const QString cond = IfShowOtherShop ? QStringLiteral("1 = 1")
                                       : ShopCondition(SearchShopColumn, NotNullText(aShopID), shop);
  return Search(db, aSelect, aValue, cond, shop);
}

Variant TimedItems(TPacketService packets) {
  return packets.Query(
      QStringLiteral("SELECT m.*, g.F_NAME AS F_GOODSNAME FROM T_MEMBERBYTIME m LEFT JOIN T_GOODS g ON g.F_ID = m.F_GOODSID "
                     "ORDER BY m.F_MEMBERID, m.F_GOODSID, m.F_ID"),
      {}, {QStringLiteral("T_MEMBERBYTIME")});
}

}  // namespace

Variant srv::TClientRule::GetVByShopID(const QString& aShopID) { return ViewByShop(Packets(), MemberViewSelect, aShopID); }

Variant srv::TClientRule::GetVPageByShopID(int topCount, int nextPageCount, const QString& aShopID, bool IsOnlyNormal) {
  return ViewPage(Packets(), MemberViewSelect, topCount, nextPageCount, aShopID, IsOnlyNormal);
}

Variant srv::TClientRule::GetVTotalDataByShopID(const QString& aShopID) { return ViewTotals(Packets(), aShopID); }

// The typed search in the shop's own members (every shop for an empty id).
Variant srv::TClientRule::GetVByIDNamePhoneMoveTel(const QString& aValue, const QString& aShopID) {
  return SearchOwnShop(Db(), MemberViewSelect, aValue, aShopID);
}

Variant srv::TClientRule::GetVByIDNamePhoneMoveTelOtherShop(const QString& aValue, const QString& aShopID,
                                                            bool IfShowOtherShop) {
  return SearchOtherShop(Db(), MemberViewSelect, aValue, aShopID, IfShowOtherShop);
}

// The same reads in the hand-tag member mode (IsUseRURMode).
Variant srv::TExpenseCardMemberRule::GetVByShopID(const QString& aShopID) {
  return ViewByShop(Packets(), ExpenseCardViewSelect, aShopID);
}

Variant srv::TExpenseCardMemberRule::GetVPageByShopID(int topCount, int nextPageCount, const QString& aShopID,
                                                      bool IsOnlyNormal) {
  return ViewPage(Packets(), ExpenseCardViewSelect, topCount, nextPageCount, aShopID, IsOnlyNormal);
}

Variant srv::TExpenseCardMemberRule::GetVTotalDataByShopID(const QString& aShopID) {
  return ViewTotals(Packets(), aShopID);
}

Variant srv::TExpenseCardMemberRule::GetVByIDNamePhoneMoveTel(const QString& aValue, const QString& aShopID) {
  return SearchOwnShop(Db(), ExpenseCardViewSelect, aValue, aShopID);
}

Variant srv::TExpenseCardMemberRule::GetVByIDNamePhoneMoveTelOtherShop(const QString& aValue,
                                                                       const QString& aShopID,
                                                                       bool IfShowOtherShop) {
  return SearchOtherShop(Db(), ExpenseCardViewSelect, aValue, aShopID, IfShowOtherShop);
}

Variant srv::TExpenseCardMemberRule::GetVMemberByTimeAll() { return TimedItems(Packets()); }

// Every member's timed items with their goods names, for the browser's
// detail rows.
Variant srv::TClientRule::GetVMemberByTimeAll() { return TimedItems(Packets()); }

// The card numbers of the members of the shops (a quoted comma list).
Variant srv::TClientRule::GetClientIDsByShopID(const QString& aShopID) {
  return PlainRead(Packets(), QStringLiteral("SELECT F_ID FROM T_CLIENT WHERE {shop:F_SHOPID} ORDER BY F_ID"),
                   QStringLiteral("T_CLIENT"), NotNullText(aShopID), {});
}
