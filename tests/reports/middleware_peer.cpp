/*
 * Puts a substitute TCheckOutRule into the served rules, working on two databases: the server's
 * own through Db() and Packets(), and a local SQLite file through PeerLocal. A selection arrives
 * as SQL text, is taken apart by ParseSelection and is run by Select as a newly built statement
 * with its IDs as parameters. Saves run against the local file and report failure through their
 * output arguments. PeerLocal and RefusedSaves are shared by the whole process, so only one peer
 * may live at a time. The local database must be ready before the proxy starts and must outlast
 * it.
 */
#include "tests/reports/middleware_peer.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <map>
#include <stdexcept>

#include "appserver/packet_service.h"
#include "appserver/rule_registry.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"
#include "platform/data_packet.h"

namespace {

// Not owned: it points to the living peer's FLocal. The rule class has no link to the peer object,
// so its methods reach the local database through this.
TDatabase* PeerLocal = nullptr;

// The key of a selection's condition per table.
const std::map<QString, QString>& SelectionFields() {
  // The keys double as the list of tables CheckTableAndKey accepts, so a table added here can also
  // be deleted from and saved to.
  static const std::map<QString, QString> m{{QStringLiteral("T_CHECKOUT"), QStringLiteral("F_ID")},
                                            {QStringLiteral("T_SYN_BILL"), QStringLiteral("F_CHECKOUTID")},
                                            {QStringLiteral("T_RECEIVE"), QStringLiteral("F_ID")},
                                            {QStringLiteral("T_CONSUME"), QStringLiteral("F_RECEIVEID")},
                                            {QStringLiteral("T_CONSUMEWORKER"), QStringLiteral("F_CONSUMEID")},
                                            {QStringLiteral("T_WORKERQUEUESTATISTICS"), QStringLiteral("F_CONSUMEWORKERID")},
                                            {QStringLiteral("T_WORKERQUEUESTATISTICS_H"), QStringLiteral("F_CONSUMEWORKERID")}};
  return m;
}

struct TSelection {
  QString table, field;
  QStringList ids;
};

// One of the seven selections, or an error.
TSelection ParseSelection(const QString& aSql) {
  // A doubled quote belongs to the literal, so 'C''1' is one value, while a lone quote ends it.
  // The anchors leave no room for a second statement after it.
  static const QRegularExpression one(QStringLiteral(R"(^SELECT \* FROM (T_CHECKOUT|T_SYN_BILL) WHERE (F_ID|F_CHECKOUTID) = ('(?:[^']|'')*')$)"));
  static const QRegularExpression list(QStringLiteral(
      R"(^SELECT \* FROM ([A-Z_]+) WHERE ([A-Z_]+) in \(('(?:[^']|'')*'(?:,'(?:[^']|'')*')*)\)$)"));
  static const QRegularExpression item(QStringLiteral(R"('((?:[^']|'')*)')"));
  QRegularExpressionMatch m = one.match(aSql);
  const bool single = m.hasMatch();
  // Both patterns capture table, field and quoted values in the same order, so the code below
  // serves either match.
  if (!single) m = list.match(aSql);
  if (!m.hasMatch()) throw std::runtime_error("refused selection");
  TSelection s{m.captured(1), m.captured(2), {}};
  const auto field = SelectionFields().find(s.table);
  // The patterns alone would let wrong pairs through, such as T_CONSUME with F_ID. The form must
  // fit too: the equals sign for T_CHECKOUT and T_SYN_BILL, a list for the others.
  if (field == SelectionFields().end() || field->second != s.field ||
      single != (s.table == u"T_CHECKOUT" || s.table == u"T_SYN_BILL"))
    throw std::runtime_error("refused selection");
  // Splits the captured list and undoes the doubled quotes: 'R1','R2' gives R1 and R2, but 'R1'')
  // OR (''1' stays a single ID.
  for (auto it = item.globalMatch(m.captured(3)); it.hasNext();) s.ids << it.next().captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
  return s;
}

// The received text itself is never executed. The table and field have passed ParseSelection, and
// the IDs travel in params, which InCondition fills.
Variant Select(TDatabase& aDb, const QString& aSql) {
  const TSelection s = ParseSelection(aSql);
  std::vector<Variant> params;
  const QString in = InCondition(s.field, s.ids, params);
  TPacketService::TQueryOptions o;
  o.keyTable = s.table;
  return TPacketService(aDb).Query(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY F_ID").arg(s.table, in), params, o);
}

// Names cannot be bound as parameters, so they are compared with known ones before going into SQL
// text. The comparison is case-sensitive, which is why SaveLocalBusinessData converts to upper
// case first.
void CheckTableAndKey(const QString& aTable, const QString& aField) {
  if (!SelectionFields().count(aTable) || aField != u"F_ID") throw std::runtime_error("refused table");
}

class TMiddlewareRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  bool SeverIsMiddleWare() { return true; }
  bool CreateLocalBillLog(const QString& aCheckOutID, const QString& aReceiveIDs, const QString& aShopId,
                          const QString& aChangeInfo) {
    // The key joins checkout and change, for example M-C1-改单, so logging the same change of one
    // checkout twice breaks the primary key. A new entry starts unhandled, with F_ISHANDLE 0.
    PeerLocal->Exec(QStringLiteral("INSERT INTO T_SYN_BILL (F_ID, F_CHECKOUTID, F_RECEIVEIDS, F_SHOPID, F_CHANGEINFO, F_ISHANDLE) "
                                   "VALUES (?, ?, ?, ?, ?, 0)"),
                    {aCheckOutID + u'-' + aChangeInfo, aCheckOutID, aReceiveIDs, aShopId, aChangeInfo});
    return true;
  }
  Variant LoadServerReceiveData(const QString& aSql) { return Select(Db(), aSql); }
  Variant LoadLocalReceiveData(const QString& aSql) { return Select(*PeerLocal, aSql); }
  bool DelDataByLocalByTableByID(const QString& aTableName, const QString& aFieldName, const QString& aID) {
    CheckTableAndKey(aTableName, aFieldName);
    // False means no row had this ID; a refused table or key throws instead.
    return PeerLocal->Exec(QStringLiteral("DELETE FROM %1 WHERE F_ID = ?").arg(aTableName), {aID}).numRowsAffected() > 0;
  }
  Variant GetDataForUpLoadByServerByTable(const QString& aTableName, const QString& aFieldName, const QString& aID) {
    CheckTableAndKey(aTableName, aFieldName);
    TPacketService::TQueryOptions o;
    o.keyTable = aTableName;
    return Packets().Query(QStringLiteral("SELECT * FROM %1 WHERE F_ID = ?").arg(aTableName), {Variant(aID)}, o);
  }
  void SaveLocalBusinessData(const Variant& aAllData, int& oErrorCount, QString& oMessage) {
    TSaveSteps steps;
    steps.statements = [&] {
      // Thrown inside the step, before any row is applied, so RunSave meets it like a real failed
      // save. Each refusal uses up one count, and a retry can then succeed.
      if (TMiddlewarePeer::RefusedSaves > 0) {
        --TMiddlewarePeer::RefusedSaves;
        throw ESaveRefusal(1, QStringLiteral("local copy busy"));
      }
      // One packet can hold rows of several tables, so each row's table is checked just before its
      // changes are applied.
      for (const TSaveAllRow& row : SaveAllRows(TDataPacket::Parse(aAllData.toBytes()))) {
        CheckTableAndKey(row.table.toUpper(), QStringLiteral("F_ID"));
        TPacketService(*PeerLocal).ApplyDelta(row.table.toUpper(), row.Parse());
      }
    };
    const TApplyResult r = RunSave(*PeerLocal, steps);
    oErrorCount = r.errorCount;
    oMessage = r.message;
  }
};

// Plays the shop middleware, which this server never is.
void RegisterMiddlewareRules(TRuleRegistry& r) {
  // Must come before the registrations below, which reuse the rule name TCheckOutRule.
  r.SetReplacing(true);
  r.Class<TMiddlewareRule>(QStringLiteral("TCheckOutRule"))
      .Method(u"SeverIsMiddleWare", &TMiddlewareRule::SeverIsMiddleWare)
      .Method(u"CreateLocalBillLog", &TMiddlewareRule::CreateLocalBillLog)
      .Method(u"LoadServerReceiveData", &TMiddlewareRule::LoadServerReceiveData)
      .Method(u"LoadLocalReceiveData", &TMiddlewareRule::LoadLocalReceiveData)
      .Method(u"DelDataByLocalByTableByID", &TMiddlewareRule::DelDataByLocalByTableByID)
      .Method(u"GetDataForUpLoadByServerByTable", &TMiddlewareRule::GetDataForUpLoadByServerByTable)
      .Method(u"SaveLocalBusinessData", &TMiddlewareRule::SaveLocalBusinessData);
}

}  // namespace

// Runs the parser alone, without a database. A list of R1 and R2 from T_RECEIVE gives "T_RECEIVE
// F_ID R1|R2", and a refused text throws.
QString TMiddlewarePeer::Parsed(const QString& aSql) {
  const TSelection s = ParseSelection(aSql);
  return s.table + u' ' + s.field + u' ' + s.ids.join(u'|');
}

TMiddlewarePeer::TMiddlewarePeer() {
  TDatabaseSettings local;
  local.file = FDir.filePath(QStringLiteral("local.db"));
  // SQLite then does not wait for the disk, which is acceptable for a file in a temporary
  // directory.
  local.synchronous = QStringLiteral("OFF");
  FLocal = std::make_unique<TDatabase>(local);
  FLocal->Open();
  FLocal->Exec(QStringLiteral("CREATE TABLE T_SYN_BILL (F_ID VARCHAR(60) NOT NULL PRIMARY KEY, F_CHECKOUTID VARCHAR(30), "
                              "F_RECEIVEIDS VARCHAR(500), F_SHOPID VARCHAR(10), F_CHANGEINFO VARCHAR(10), F_ISHANDLE INTEGER)"));
  // The table was created after Open, so the catalog is read again to include it.
  FLocal->ReloadCatalog();
  // Set before the proxy fixture is built, as a call served from then on may already use it.
  PeerLocal = FLocal.get();
  FProxy = std::make_unique<TProxyFixture>(RegisterMiddlewareRules);
}

TMiddlewarePeer::~TMiddlewarePeer() {
  // The proxy goes first so that no rule method runs once PeerLocal is null. FLocal itself is
  // destroyed only after this body.
  FProxy.reset();
  PeerLocal = nullptr;
  // The counter is static, so an unused refusal would otherwise hit the first save of the next
  // peer.
  RefusedSaves = 0;
}
