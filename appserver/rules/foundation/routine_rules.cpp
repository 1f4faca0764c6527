// The server methods behind the shared client routines: the WeChat push
// log, the login/operation log and the commission script (the
// consumption-card lookups and log are the stored-value folder's).
#include <QSqlQuery>
#include <iterator>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/foundation/login_log_rows.h"
#include "appserver/rules/row_reader.h"
#include "appserver/server_rule.h"
#include "platform/data_packet.h"
#include "srv/members/login_log_rule.h"
#include "srv/members/wei_xin_push_rule.h"
#include "srv/staff/cal_money_rule.h"

// ---- TWeiXinPushRule --------------------------------------------------

const TDeltaTables WeiXinPushRuleSaveWeChatPushMsgDeltaTables({u"TWeiXinPushRule.SaveWeChatPushMsg"},
                                                              {u"T_WECHATPUSHMSG"});

void srv::TWeiXinPushRule::SaveWeChatPushMsg(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_WECHATPUSHMSG"), aDelta, oErrorCount, oMessage);
}

const TDeltaTables WeiXinPushRuleSaveDeltaTables({u"TWeiXinPushRule.Save"}, {u"T_WEIXINPUSHMSG"});

// The push service's journal rows: new attempts, or the results of a re-send.
void srv::TWeiXinPushRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_WEIXINPUSHMSG"), aDelta, oErrorCount, oMessage);
}

// The shop's messages whose call failed, oldest first.
Variant srv::TWeiXinPushRule::GetToBeSentMsg(const QString& aShopId) {
  return Packets().Query(QStringLiteral("SELECT GUID, OpenId, DateTime, SnId, Msg, State, ShopId FROM T_WEIXINPUSHMSG "
                                        "WHERE ShopId = ? AND State < 0 ORDER BY DateTime, GUID"),
                         {Variant(NotNullText(aShopId))}, {QStringLiteral("T_WEIXINPUSHMSG")});
}

// ---- TLoginLogRule ----------------------------------------------------

void AppendLoginLogRows(TDatabase& aDb, const TDataPacket& aDelta) {
  struct TCol {
    const char16_t* name;
    TColumnKind kind;
  };
  static const TCol cols[] = {{u"F_USERNAME", TColumnKind::Text},
                              {u"F_OPERATION", TColumnKind::Text},
                              {u"F_DATETIME", TColumnKind::DateTime},
                              {u"F_SHOPID", TColumnKind::Text},
                              {u"F_REMARK", TColumnKind::Text}};
  int fields[std::size(cols)];
  for (std::size_t c = 0; c < std::size(cols); ++c) fields[c] = aDelta.FieldIndex(QString::fromUtf16(cols[c].name));
  // One statement prepared once for every row.
  QSqlQuery q = aDb.Prepare(QStringLiteral(
      "INSERT INTO T_LOGINLOG (F_USERNAME, F_OPERATION, F_DATETIME, F_SHOPID, F_REMARK) VALUES (?, ?, ?, ?, ?)"));
  for (const TPacketRow& row : aDelta.Rows) {
    if (row.State == TPacketRowState::Unmodified) continue;
    if (row.State != TPacketRowState::Inserted) throw EApplyError(QStringLiteral("T_LOGINLOG: rows are only appended"));
    for (std::size_t c = 0; c < std::size(cols); ++c)
      q.addBindValue(aDb.ToDb(fields[c] < 0 ? Variant::Null() : row.Values[size_t(fields[c])], cols[c].kind));
    TDatabase::Exec(q);
  }
}

const TDeltaTables LoginLogRuleSaveDeltaTables({u"TLoginLogRule.Save"}, {u"T_LOGINLOG"});

// Appends the inserted rows of the delta; the server numbers them.
void srv::TLoginLogRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  oErrorCount = 0;
  oMessage.clear();
  if (aDelta.isEmptyOrNull()) return;
  TDataPacket delta;
  TSaveSteps steps;
  steps.before = [&] {
    delta = TDataPacket::Parse(aDelta.type() == TVarType::String ? aDelta.toString().toUtf8() : aDelta.toBytes());
  };
  steps.statements = [&] { AppendLoginLogRows(Db(), delta); };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

// ---- TCalMoneyRule ----------------------------------------------------

Variant srv::TCalMoneyRule::GetParameterListData() {
  return Packets().Query(QStringLiteral("SELECT * FROM T_CALMONEYPARAMETER ORDER BY F_AUTOID"), {},
                         {QStringLiteral("T_CALMONEYPARAMETER")});
}

// The script rows of the shop for the script window; of one type when
// aType is given.
Variant srv::TCalMoneyRule::GetFunctionDataByShopID(const QString& aShopID, const QString& aType) {
  QString sql = QStringLiteral("SELECT * FROM T_CALMONEYFUNCTION WHERE F_SHOPID = ?");
  std::vector<Variant> params{Variant(NotNullText(aShopID))};
  if (!aType.isEmpty()) {
    sql += QStringLiteral(" AND F_TYPE = ?");
    params.push_back(Variant(aType));
  }
  return Packets().Query(sql + QStringLiteral(" ORDER BY F_AUTOID"), params, {QStringLiteral("T_CALMONEYFUNCTION")});
}

// The script window's save-all packet: the shop's script row only.
const TDeltaTables CalMoneySaveDeltaTables({u"TCalMoneyRule.Save"}, {u"T_CALMONEYFUNCTION"});

void srv::TCalMoneyRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  const TApplyResult r = Packets().SaveAll(aDelta, CalMoneySaveDeltaTables);
  oErrorCount = r.errorCount;
  oMessage = r.message;
}

// The parameter list, common to all shops.
const TDeltaTables CalMoneyParameterDeltaTables({u"TCalMoneyRule.SaveParameterList"}, {u"T_CALMONEYPARAMETER"});

void srv::TCalMoneyRule::SaveParameterList(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_CALMONEYPARAMETER"), aDelta, oErrorCount, oMessage);
}

// The script row of the shop.
Variant srv::TCalMoneyRule::GetFunctionDataForRun(const QString& aShopID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_CALMONEYFUNCTION WHERE F_SHOPID = ? ORDER BY F_AUTOID"),
                         {Variant(NotNullText(aShopID))}, {QStringLiteral("T_CALMONEYFUNCTION")});
}
