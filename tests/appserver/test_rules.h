// Rule classes that only the tests register: one method per shape of the
// proxy pattern, and a store rule over the test tables.
#pragma once
#include <QJsonValue>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "appserver/after_answer.h"
#include "appserver/callback_hub.h"

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rule_registry.h"
#include "platform/dbx_command.h"
#include "platform/sql_connection.h"

// Opened by a test once its call is answered.
struct TAnswerGate {
  // m guards open, and cv is what WaitOpen sleeps on. The flag keeps its last value, so a gate
  // opened for one call is still open for the next until Set(false) closes it.
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  void Set(bool aOpen) {
    {
      // The lock ends with the inner block, before the notify, so a woken waiter does not run
      // straight into a mutex that is still held here.
      std::lock_guard lock(m);
      open = aOpen;
    }
    cv.notify_all();
  }
  // Returns true at once when the gate is already open. Otherwise it sleeps until Set(true), or
  // gives false after ten seconds, so a gate that nobody opens cannot hang the caller. The
  // predicate absorbs spurious wake-ups and a Set(false).
  bool WaitOpen() {
    std::unique_lock lock(m);
    return cv.wait_for(lock, std::chrono::seconds(10), [&] { return open; });
  }
};
// A static inside an inline function is one object for the whole program, so a test and a rule
// running on a server thread of the same process meet at the same gate.
inline TAnswerGate& AnswerGate() {
  static TAnswerGate gate;
  return gate;
}

class TTestRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  // Callers reach a method by the text given here, not by its C++ name. Save also registers its
  // parameter names; a method without them gets positional ones, as the error for a missing first
  // input of Add shows by calling it p0.
  static void Register(TRuleRegistry& r) {
    r.Class<TTestRule>(QStringLiteral("TTestRule"))
        .Method(u"EchoText", &TTestRule::EchoText)
        .Method(u"Add", &TTestRule::Add)
        .Method(u"Not", &TTestRule::Not)
        .Method(u"Double", &TTestRule::Double)
        .Method(u"NextDay", &TTestRule::NextDay)
        .Method(u"Half", &TTestRule::Half)
        .Method(u"EchoPacket", &TTestRule::EchoPacket)
        .Method(u"Save", &TTestRule::Save, {u"aAllData", u"oErrorCount", u"oMessage", u"aIsSaveReceiveData"})
        .Method(u"UpdateState", &TTestRule::UpdateState)
        .Method(u"Outs", &TTestRule::Outs)
        .Method(u"Upper", &TTestRule::Upper)
        .Method(u"AddItem", &TTestRule::AddItem)
        .Method(u"CountRows", &TTestRule::CountRows)
        .Method(u"Fail", &TTestRule::Fail)
        .Method(u"NotAPacket", &TTestRule::NotAPacket)
        .Method(u"Notify", &TTestRule::Notify)
        .Method(u"AddLog", &TTestRule::AddLog)
        .Method(u"LeaveWork", &TTestRule::LeaveWork);
  }

  QString EchoText(const QString& a) { return a; }
  int Add(int a, int b) { return a + b; }
  bool Not(bool a) { return !a; }
  Currency Double(Currency a) { return a * 2; }
  TDateTime NextDay(TDateTime a) { return a.IncDay(1); }
  // Dividing by 2.0 keeps the fraction: 7 gives 3.5, where integer division would give 3.
  double Half(int a) { return a / 2.0; }
  Variant EchoPacket(const Variant& p) { return p; }
  // Save-shaped: inputs at 0 and 3, outputs at 1 and 2.
  void Save(const Variant& aAllData, int& oErrorCount, QString& oMessage, bool aIsSaveReceiveData) {
    // The count tells a null packet (-1) from one that is merely empty (0).
    oErrorCount = aAllData.isNull() ? -1 : 0;
    oMessage = aIsSaveReceiveData ? QStringLiteral("收款") : QStringLiteral("不收款");
  }
  bool UpdateState(const QString& aAutoID, const QString& aState, QString& oMessage) {
    oMessage = aAutoID + QLatin1Char(':') + aState;
    return aState == QStringLiteral("空闲");
  }
  // Only out parameters, set to values at the edge of their types: a negative amount that uses all
  // four decimals, the last millisecond of a leap day and a null packet.
  void Outs(int& oInt, bool& oBool, Currency& oMoney, TDateTime& oDate, Variant& oPacket) {
    oInt = -7;
    oBool = true;
    oMoney = Currency::parse(QStringLiteral("-12.3456"));
    oDate = TDateTime::EncodeDateTime(2024, 2, 29, 23, 59, 59, 999);
    oPacket = Variant::Null();
  }
  void Upper(QString& aText) { aText = aText.toUpper(); }
  // The reference to the pointer lets the method replace a nil list with one of its own, which is
  // not deleted here but passes out through aList. Nil becomes [new]; [a] becomes [a, 条目].
  void AddItem(QStringList*& aList) {
    if (!aList) {
      aList = new QStringList{QStringLiteral("new")};
      return;
    }
    aList->append(QStringLiteral("条目"));
  }
  int CountRows(const QString& aTable) {
    // The table name is checked against the catalog, never spliced as sent.
    const TTableInfo* t = Db().Catalog().Table(aTable);
    if (!t) throw std::runtime_error("no such table");
    QSqlQuery q = Db().Prepare(QStringLiteral("SELECT COUNT(*) FROM ") + t->name);
    TDatabase::Exec(q);
    return q.next() ? q.value(0).toInt() : -1;
  }
  void Fail() { throw std::runtime_error("库存不足: 测试错误"); }
  double NotAPacket() { return std::numeric_limits<double>::infinity(); }
  int Notify(const QString& aMessage) { return BroadcastToChannel(aMessage); }
  // The text is a bound value, and F_AUTOID is left out because the database numbers the rows
  // itself.
  void AddLog(const QString& aText) { Db().Exec(QStringLiteral("INSERT INTO T_LOG (F_TEXT) VALUES (?)"), {aText}); }
  // Leaves work for after its answer: a first piece that fails when asked
  // to, then one that tells the workstations whether the caller had its
  // answer when it ran.
  void LeaveWork(bool aFailFirst) {
    if (aFailFirst) AfterAnswer([] { throw std::runtime_error("测试错误"); });
    // Captures the hub and a copy of the channel name instead of this, because the piece is meant
    // to run when the call is over and must not reach back into the rule object or its context.
    AfterAnswer([&hub = Context().hub, channel = Context().channelName] {
      // With the gate closed beforehand, "after" shows that the test had its answer and opened the
      // gate. Work run ahead of the answer would wait out the ten seconds and report "before".
      hub.Broadcast(channel, QJsonValue(AnswerGate().WaitOpen() ? QStringLiteral("after") : QStringLiteral("before")));
    });
  }
};

// Rows of the test tables through the data services.
class TTestStoreRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  static void Register(TRuleRegistry& r) {
    r.Class<TTestStoreRule>(QStringLiteral("TTestStoreRule"))
        .Method(u"GetRows", &TTestStoreRule::GetRows)
        .Method(u"FindByName", &TTestStoreRule::FindByName)
        .Method(u"SaveDelta", &TTestStoreRule::SaveDelta)
        .Method(u"SaveAll", &TTestStoreRule::SaveAll);
  }
  Variant GetRows(const QString& aTable) {
    const TTableInfo* t = Db().Catalog().Table(aTable);
    if (!t) throw std::runtime_error("no such table");
    // Both names come from the catalog entry, not from the caller's text. A key of several columns
    // is joined with commas, so ORDER BY covers the whole key and the row order is repeatable.
    return Packets().Query(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(t->name, t->primaryKey.join(',')), {},
                           {t->name});
  }
  Variant FindByName(const QString& aName) {
    // F_NAME is not unique in T_ITEM, so several rows may match; F_ID puts them in a fixed order.
    return Packets().Query(QStringLiteral("SELECT * FROM T_ITEM WHERE F_NAME = ? ORDER BY F_ID"), {Variant(aName)},
                           {QStringLiteral("T_ITEM")});
  }
  void SaveDelta(const QString& aTable, const Variant& aDelta, int& oErrorCount, QString& oMessage) {
    const TApplyResult r = Packets().SaveDelta(aTable, aDelta);
    oErrorCount = r.errorCount;
    oMessage = r.message;
  }
  void SaveAll(const Variant& aAllData, int& oErrorCount, QString& oMessage) {
    // Built at the first call and shared by later ones. The language makes this initialisation
    // thread-safe, which matters when two workers enter together.
    static const TDeltaTables tables({u"TTestStoreRule.SaveAll"}, {u"T_ITEM", u"T_LINE", u"T_TESTAMOUNT"});
    const TApplyResult r = Packets().SaveAll(aAllData, tables);
    oErrorCount = r.errorCount;
    oMessage = r.message;
  }
};

inline void RegisterTestRules(TRuleRegistry& r) {
  TTestRule::Register(r);
  TTestStoreRule::Register(r);
}

// Test tables: one money/date item table and a few small ones.
inline const char* TestTablesSql() {
  // @AUTOINC_PK@ is not SQL. It has to be replaced with the database's own column definition
  // before the script runs.
  return R"(
CREATE TABLE T_ITEM (F_ID VARCHAR(20) NOT NULL PRIMARY KEY, F_NAME VARCHAR(50), F_PRICE NUMERIC(19,4),
  F_QTY INTEGER, F_ADDTIME TIMESTAMP, F_ENABLED BOOLEAN, F_NOTE VARCHAR(200));
CREATE TABLE T_LINE (F_ID VARCHAR(20) NOT NULL PRIMARY KEY, F_ITEMID VARCHAR(20) NOT NULL, F_MONEY NUMERIC(19,4));
CREATE TABLE T_TESTAMOUNT (F_ID VARCHAR(20) NOT NULL PRIMARY KEY, F_AMOUNT NUMERIC(19,4) NOT NULL);
CREATE TABLE T_LOG (F_AUTOID @AUTOINC_PK@, F_TEXT VARCHAR(100));
CREATE VIEW V_ITEMSUM AS SELECT F_ID, F_PRICE AS F_SUM FROM T_ITEM;
)";
}

// A prepared server-method command on an open connection.
inline std::unique_ptr<TDBXCommand> MakeCommand(TSQLConnection& c, const QString& text) {
  // The caller owns the raw pointer that CreateCommand returns; taking it into a unique_ptr at
  // once means a throw from Prepare does not leak it. Type and text must be set first, since
  // Prepare checks both.
  std::unique_ptr<TDBXCommand> cmd(c.DBXConnection()->CreateCommand());
  cmd->CommandType = QString::fromUtf16(TDBXCommand::ServerMethodType);
  cmd->Text = text;
  cmd->Prepare();
  return cmd;
}
