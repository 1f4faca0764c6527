// The server methods behind the shared client routines: hand-tag reads and
// the activation save, consumption-card lookups and log, the WeChat push
// log, the login/operation log, master card lookup, the technicians' start
// dates for seniority, the open lines behind a room's special switch and a
// technician's clock, a member's spendable money and the commission script.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "platform/data_packet.h"
#include "appserver/rule_registry.h"
#include "appserver/rules/rule_groups.h"

namespace {

// The first column of the first row of a one-parameter query; empty when
// there is no row or the value is null.
QString ScalarText(TDatabase& db, const QString& sql, const QString& param) {
  QSqlQuery q = db.Prepare(sql);
  // A null QString would be bound as SQL NULL, and a comparison with NULL is true for no row; the
  // non-null empty string instead matches rows that hold empty text.
  q.addBindValue(param.isNull() ? QStringLiteral("") : param);
  TDatabase::Exec(q);
  // Later rows are not looked at, so the query's ORDER BY decides between duplicates. If the first
  // row's value is null the answer is empty, even when a second row has one; a caller cannot tell
  // this from no row at all.
  if (!q.next() || q.value(0).isNull()) return QString();
  return q.value(0).toString();
}

// Copies a save's outcome into the two out parameters that the Save methods share. The login log's
// Save fills them itself because it does not go through SaveDelta.
void Answer(const TApplyResult& r, int& oErrorCount, QString& oMessage) {
  oErrorCount = r.errorCount;
  oMessage = r.message;
}

// Keeps a null string from being bound as SQL NULL, with which "column = ?" matches nothing.
QString Text(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// The ids of a comma list of quoted ids ('a','b'), unquoted; empty items
// dropped. The ids are bound, never put into the query text.
std::vector<Variant> QuotedIds(const QString& list) {
  std::vector<Variant> ids;
  // The split comes before the quotes are looked at, so an id must not contain a comma.
  for (QString item : list.split(u',')) {
    item = item.trimmed();
    // Strips one pair of quotes and turns doubled quotes inside into single ones: 'O''Neil'
    // becomes O'Neil. An item without quotes is taken as it stands, and the length check keeps a
    // lone quote from counting as both the opening and the closing one.
    if (item.size() >= 2 && item.startsWith(u'\'') && item.endsWith(u'\''))
      item = item.mid(1, item.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    // Drops what is empty after unquoting too: 'a', '',,'b' gives the two ids a and b.
    if (!item.isEmpty()) ids.emplace_back(item);
  }
  return ids;
}

// One mark per value to bind: 3 gives "?,?,?". For 0 the text is empty and would leave "IN ()" in
// a query, so the caller has to deal with an empty list first.
QString Placeholders(std::size_t n) {
  QStringList marks;
  for (std::size_t i = 0; i < n; ++i) marks << QStringLiteral("?");
  return marks.join(u',');
}

// A bill that is not checked out.
constexpr const char16_t* OpenBill = u"(r.F_CHECKOUTID IS NULL OR r.F_CHECKOUTID = '')";

}  // namespace

class THandBrandRoutineRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  Variant GetByID(const QString& aID) {
    return Packets().Query(QStringLiteral("SELECT * FROM T_HANDBRAND WHERE F_ID = ?"), {Variant(Text(aID))},
                           {QStringLiteral("T_HANDBRAND")});
  }
  // The shown number is looked up together with the shop, while GetByID needs the id alone.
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
    // Without this an empty number would find the first card whose internal number is stored as
    // empty text and answer that card's id.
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
  // Appends the inserted rows of the delta; the server numbers them.
  void Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
    // Both results are reset first, so that an empty delta returns as a success and not with the
    // caller's old values.
    oErrorCount = 0;
    oMessage.clear();
    if (aDelta.isEmptyOrNull()) return;
    try {
      // The delta may arrive as text or as bytes; Parse takes UTF-8 bytes, so text is converted
      // first.
      const TDataPacket delta = TDataPacket::Parse(
          aDelta.type() == TVarType::String ? aDelta.toString().toUtf8() : aDelta.toBytes());
      struct TCol {
        const char16_t* name;
        TColumnKind kind;
      };
      // The order here must be that of the column list in the INSERT below, since the values are
      // bound by position. The kind tells ToDb how to convert each value.
      static const TCol cols[] = {{u"F_USERNAME", TColumnKind::Text},  {u"F_OPERATION", TColumnKind::Text},
                                  {u"F_DATETIME", TColumnKind::DateTime}, {u"F_SHOPID", TColumnKind::Text},
                                  {u"F_REMARK", TColumnKind::Text}};
      // One transaction spans all rows, and the commit is reached after the last of them went in.
      TWriteTransaction tx(Db());
      for (const TPacketRow& row : delta.Rows) {
        if (row.State == TPacketRowState::Unmodified) continue;
        // A changed or deleted row ends the whole save, including the rows inserted before it in
        // this loop.
        if (row.State != TPacketRowState::Inserted) throw EApplyError(QStringLiteral("T_LOGINLOG: rows are only appended"));
        QSqlQuery q = Db().Prepare(QStringLiteral(
            "INSERT INTO T_LOGINLOG (F_USERNAME, F_OPERATION, F_DATETIME, F_SHOPID, F_REMARK) VALUES (?, ?, ?, ?, ?)"));
        for (const TCol& c : cols) {
          // Fields are found by name, so their order in the delta does not matter. A column the
          // delta lacks, say F_REMARK, is stored as null, and fields outside the five are ignored.
          const int i = delta.FieldIndex(QString::fromUtf16(c.name));
          q.addBindValue(Db().ToDb(i < 0 ? Variant::Null() : row.Values[size_t(i)], c.kind));
        }
        TDatabase::Exec(q);
      }
      tx.Commit();
    } catch (const std::exception& e) {
      // The count is 1 for the whole delta, however many rows it has; the reason goes to the
      // caller as text instead of as an exception.
      oErrorCount = 1;
      oMessage = QString::fromUtf8(e.what());
    }
  }
};

class TMasterSlaveRoutineRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  // An empty answer means that no master is recorded for the card; with several relations the one
  // with the lowest F_ID counts.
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
    // An empty shop means the technicians of all shops here, not those without a shop.
    if (aShopID.isEmpty())
      return Packets().Query(QStringLiteral("SELECT F_ID, F_STARTWORKINGDATE FROM T_WORKER ORDER BY F_ID"));
    return Packets().Query(
        QStringLiteral("SELECT F_ID, F_STARTWORKINGDATE FROM T_WORKER WHERE F_SHOPID = ? ORDER BY F_ID"),
        {Variant(aShopID)});
  }
};

class TConsumeRoutineRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  // True when no open bill of the room holds a line of the given goods.
  bool CheckNotCheckOutForSpecialSwitch(const QString& aRoomId, const QString& aSpecialGoodsIds) {
    std::vector<Variant> params = QuotedIds(aSpecialGoodsIds);
    // With no goods named nothing can be in the way; this also keeps "IN ()" out of the query.
    if (params.empty()) return true;
    // OpenBill refers to the bill as r, so T_RECEIVE must keep that alias here and in
    // CheckWorkerIsClock.
    const QString sql = QStringLiteral(
                            "SELECT COUNT(*) FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID "
                            "WHERE r.F_ROOMID = ? AND %1 AND c.F_GOODSID IN (%2)")
                            .arg(QString::fromUtf16(OpenBill), Placeholders(params.size()));
    QSqlQuery q = Db().Prepare(sql);
    // The room's mark stands before the goods' marks in the text, so it is bound first.
    q.addBindValue(Text(aRoomId));
    for (const Variant& id : params) q.addBindValue(id.toString());
    TDatabase::Exec(q);
    return !q.next() || q.value(0).toLongLong() == 0;
  }
  // The unfinished lines of open bills that the technician (archive id)
  // serves in the shop: started ones, or with aIsAll also those waiting.
  Variant CheckWorkerIsClock(const QString& aWorkerID, const QString& aShopID, bool aIsAll) {
    // The shop is compared with the bill's, not with the technician's own.
    QString sql = QStringLiteral(
                      "SELECT cw.F_ID AS F_CONSUMEWORKERID, c.F_ID AS F_CONSUMEID, r.F_ID AS F_RECEIVEID, "
                      "r.F_ROOMID, r.F_HANDBRANDID, c.F_STARTDATETIME "
                      "FROM T_CONSUMEWORKER cw JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID "
                      "JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID "
                      "WHERE cw.F_WORKERID = ? AND r.F_SHOPID = ? AND %1 AND c.F_ENDDATETIME IS NULL")
                      .arg(QString::fromUtf16(OpenBill));
    // The condition must be added before the ORDER BY; it brings no parameter, so the two bound
    // values fit both forms.
    if (!aIsAll) sql += QStringLiteral(" AND c.F_STARTDATETIME IS NOT NULL");
    sql += QStringLiteral(" ORDER BY c.F_STARTDATETIME, c.F_ID");
    return Packets().Query(sql, {Variant(Text(aWorkerID)), Variant(Text(aShopID))});
  }
};

class TClientRoutineRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  // The amount is read from its stored column, not worked out here; an unknown id gives no rows.
  Variant GetCancostmoneyByID(const QString& aID) {
    return Packets().Query(
        QStringLiteral("SELECT F_ID, F_NAME, F_MOVETEL, F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = ?"),
        {Variant(Text(aID))});
  }
};

class TCalMoneyRoutineRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  // The parameters are read for all shops together, while the script below is chosen by shop.
  Variant GetParameterListData() {
    return Packets().Query(QStringLiteral("SELECT * FROM T_CALMONEYPARAMETER ORDER BY F_AUTOID"), {},
                           {QStringLiteral("T_CALMONEYPARAMETER")});
  }
  // The script row of the shop.
  Variant GetFunctionDataForRun(const QString& aShopID) {
    return Packets().Query(QStringLiteral("SELECT * FROM T_CALMONEYFUNCTION WHERE F_SHOPID = ? ORDER BY F_AUTOID"),
                           {Variant(Text(aShopID))}, {QStringLiteral("T_CALMONEYFUNCTION")});
  }
};

// Binds each method to the class and method names given as text. The class names differ from the
// C++ ones: THandBrandRoutineRule is registered as THandBrandRule. A new method needs its own line
// here.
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
  r.Class<TConsumeRoutineRule>(QStringLiteral("TConsumeRule"))
      .Method(u"CheckNotCheckOutForSpecialSwitch", &TConsumeRoutineRule::CheckNotCheckOutForSpecialSwitch)
      .Method(u"CheckWorkerIsClock", &TConsumeRoutineRule::CheckWorkerIsClock);
  r.Class<TClientRoutineRule>(QStringLiteral("TClientRule"))
      .Method(u"GetCancostmoneyByID", &TClientRoutineRule::GetCancostmoneyByID);
  r.Class<TCalMoneyRoutineRule>(QStringLiteral("TCalMoneyRule"))
      .Method(u"GetParameterListData", &TCalMoneyRoutineRule::GetParameterListData)
      .Method(u"GetFunctionDataForRun", &TCalMoneyRoutineRule::GetFunctionDataForRun);
}
