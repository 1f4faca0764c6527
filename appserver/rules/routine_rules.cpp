// The server methods behind the shared client routines: hand-tag reads and
// the activation save, consumption-card lookups and log, the WeChat push
// log, the login/operation log, master card lookup and the technicians'
// start dates for seniority.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/rule_registry.h"
#include "appserver/rules/rule_groups.h"

namespace {

// The first column of the first row of a one-parameter query; empty when
// there is no row or the value is null.
QString ScalarText(TDatabase& db, const QString& sql, const QString& param) {
  QSqlQuery q = db.Prepare(sql);
  q.addBindValue(param.isNull() ? QStringLiteral("") : param);
  TDatabase::Exec(q);
  if (!q.next() || q.value(0).isNull()) return QString();
  return q.value(0).toString();
}

void Answer(const TApplyResult& r, int& oErrorCount, QString& oMessage) {
  oErrorCount = r.errorCount;
  oMessage = r.message;
}

QString Text(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

}  // namespace

class THandBrandRoutineRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  Variant GetByID(const QString& aID) {
    return Packets().Query(QStringLiteral("SELECT * FROM T_HANDBRAND WHERE F_ID = ?"), {Variant(Text(aID))},
                           {QStringLiteral("T_HANDBRAND")});
  }
  Variant GetByShowID(const QString& aShowID, const QString& aShopID) {
    return Packets().Query(QStringLiteral("SELECT * FROM T_HANDBRAND WHERE F_SHOWID = ? AND F_SHOPID = ?"),
                           {Variant(Text(aShowID)), Variant(Text(aShopID))}, {QStringLiteral("T_HANDBRAND")});
  }
  void Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
    Answer(Packets().SaveDelta(QStringLiteral("T_HANDBRAND"), aDelta), oErrorCount, oMessage);
  }
};

class TExpenseCardRoutineRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  QString GetUniqueCodeByCardID(const QString& aCardID) {
    return ScalarText(Db(), QStringLiteral("SELECT F_UniqueCode FROM T_ExpenseCard WHERE F_CARDID = ? ORDER BY F_ID"),
                      aCardID);
  }
  QString GetCardIDByInternalCardID(const QString& aInternalCardID) {
    if (aInternalCardID.isEmpty()) return QString();
    return ScalarText(Db(),
                      QStringLiteral("SELECT F_CARDID FROM T_ExpenseCard WHERE F_INTERNALCARDID = ? ORDER BY F_ID"),
                      aInternalCardID);
  }
  void SaveLog(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
    Answer(Packets().SaveDelta(QStringLiteral("T_EXPENSECARDLOG"), aDelta), oErrorCount, oMessage);
  }
};

class TWeiXinPushRoutineRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  void SaveWeChatPushMsg(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
    Answer(Packets().SaveDelta(QStringLiteral("T_WECHATPUSHMSG"), aDelta), oErrorCount, oMessage);
  }
};

class TLoginLogRoutineRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  void Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
    Answer(Packets().SaveDelta(QStringLiteral("T_LOGINLOG"), aDelta), oErrorCount, oMessage);
  }
};

class TMasterSlaveRoutineRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  QString GetMasterIDBySlaveID(const QString& aSlaveID) {
    return ScalarText(
        Db(), QStringLiteral("SELECT F_MasterCARDID FROM T_MASTERSLAVERELATION WHERE F_SlaveCARDID = ? ORDER BY F_ID"),
        aSlaveID);
  }
};

class TWorkerRoutineRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  Variant GetStartWorkingDataByShop(const QString& aShopID) {
    if (aShopID.isEmpty())
      return Packets().Query(QStringLiteral("SELECT F_ID, F_STARTWORKINGDATE FROM T_WORKER ORDER BY F_ID"));
    return Packets().Query(
        QStringLiteral("SELECT F_ID, F_STARTWORKINGDATE FROM T_WORKER WHERE F_SHOPID = ? ORDER BY F_ID"),
        {Variant(aShopID)});
  }
};

void RegisterRoutineRules(TRuleRegistry& r) {
  r.Class<THandBrandRoutineRule>(QStringLiteral("THandBrandRule"))
      .Method(u"GetByID", &THandBrandRoutineRule::GetByID)
      .Method(u"GetByShowID", &THandBrandRoutineRule::GetByShowID)
      .Method(u"Save", &THandBrandRoutineRule::Save);
  r.Class<TExpenseCardRoutineRule>(QStringLiteral("TExpenseCardRule"))
      .Method(u"GetUniqueCodeByCardID", &TExpenseCardRoutineRule::GetUniqueCodeByCardID)
      .Method(u"GetCardIDByInternalCardID", &TExpenseCardRoutineRule::GetCardIDByInternalCardID)
      .Method(u"SaveLog", &TExpenseCardRoutineRule::SaveLog);
  r.Class<TWeiXinPushRoutineRule>(QStringLiteral("TWeiXinPushRule"))
      .Method(u"SaveWeChatPushMsg", &TWeiXinPushRoutineRule::SaveWeChatPushMsg);
  r.Class<TLoginLogRoutineRule>(QStringLiteral("TLoginLogRule")).Method(u"Save", &TLoginLogRoutineRule::Save);
  r.Class<TMasterSlaveRoutineRule>(QStringLiteral("TMasterSlaveRelationRule"))
      .Method(u"GetMasterIDBySlaveID", &TMasterSlaveRoutineRule::GetMasterIDBySlaveID);
  r.Class<TWorkerRoutineRule>(QStringLiteral("TWorkerRule"))
      .Method(u"GetStartWorkingDataByShop", &TWorkerRoutineRule::GetStartWorkingDataByShop);
}
