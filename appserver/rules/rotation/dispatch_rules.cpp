// The server side of dispatch: the lines and line technicians by their
// ids, whether a bill is checked out, and the change of a technician on a
// running line in one transaction (line technician, line text, statistics
// and the technicians' states). Every value is bound.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rules/foundation/auto_id_rule.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/roomboard/room_board_rules.h"
#include "appserver/rules/rotation/worker_states.h"
#include "platform/variant.h"
#include "srv/staff/worker_queue_rule.h"

namespace {

QString S(const QString& v) { return NotNullText(v); }

// These words may stand in F_WORKERID in place of a technician's id; the clock totals leave them
// out.
bool IsSexWord(const QString& t) { return t == u"男" || t == u"女" || t == u"随意"; }

// The factor is printed unscaled before the percent sign: job 8, named, title T and factor 50 give
// "8+T50%", unnamed "8T50%". ChangeWorker searches the line's text for this, so the format must
// match what is stored there.
QString Part(const QString& job, bool named, const QString& headShip, double factor) {
  return job + (named ? QStringLiteral("+") : QString()) + headShip + QString::number(factor, 'g', 15) + u'%';
}

// Carries a refusal and its message out of the statements. The places that throw it all come
// before the first UPDATE, so a refused change has altered no line.
class EChangeRefused : public std::runtime_error {
 public:
  explicit EChangeRefused(const QString& m) : std::runtime_error(m.toStdString()) {}
};

}  // namespace

// Input that can be judged without the database is refused first; the rest runs as the statements
// of one save. oOldGoodsID and oOldRoomSysID are filled inside that save and may be set even
// though a later step fails, so a caller must go by the return value.
bool srv::TWorkerQueueRule::ChangeWorker(const QString& aShopID, const QString& aReturnWorkerID,
                                         const QString& aReplaceWorkerID, const QString& aReturnSHowWorkerID,
                                         const QString& aReplaceSHowWorkerID, const QString& aReturnWorkerIsPunish,
                                         const QString& aReplaceWorkerIsNamed, QString& OErrorMessage,
                                         QString& oOldGoodsID, QString& oOldRoomSysID) {
  OErrorMessage.clear();
  oOldGoodsID.clear();
  oOldRoomSysID.clear();
  const bool punish = aReturnWorkerIsPunish == u"1", named = aReplaceWorkerIsNamed == u"1";
  // Without a replacement id the line becomes a slot: the shown number must then be one of the sex
  // words, and that word itself is stored in F_WORKERID.
  const bool slot = aReplaceWorkerID.isEmpty();
  if (slot && !IsSexWord(aReplaceSHowWorkerID)) {
    OErrorMessage = QStringLiteral(u"上钟员工【%1】不存在").arg(aReplaceSHowWorkerID);
    return false;
  }
  if (aReturnWorkerID.isEmpty()) {
    OErrorMessage = QStringLiteral(u"技师【%1】未上钟，请您输入正确退钟技师！").arg(aReturnSHowWorkerID);
    return false;
  }
  // The number of a copy of the statistics row kept for a penalised
  // technician, reserved before the transaction.
  const QString punishID = punish ? AutoID::KeyText(AutoID::ReserveBlock(Db(), 60, aShopID, 1), aShopID) : QString();
  TSaveSteps steps;
  // The lambdas hold this method's locals and output parameters by reference, so they must run
  // before it returns.
  steps.statements = [&] {
    QString showReplace = aReplaceSHowWorkerID;
    if (!slot) {
      // The number for the line's text is read from the technician's record, while the remark
      // further down uses the number passed in.
      QSqlQuery w = Db().Exec(QStringLiteral("SELECT F_ID FROM T_WORKER WHERE F_ARCHIVESID = ?"), {S(aReplaceWorkerID)});
      if (!w.next()) throw EChangeRefused(QStringLiteral(u"上钟员工【%1】不存在").arg(aReplaceSHowWorkerID));
      showReplace = w.value(0).toString();
    }
    // Only a started line without an end, on an open bill of this shop, can change hands.
    QSqlQuery lines = Db().Exec(
        QStringLiteral("SELECT cw.F_ID, cw.F_CONSUMEID, cw.F_HEADSHIPID, cw.F_ISNAMED, cw.F_MONEYFACTOR, c.F_GOODSID, "
                       "r.F_ROOMID, c.F_WORKERDEDUCT, h.F_NAME FROM T_CONSUMEWORKER cw "
                       "JOIN T_CONSUME c ON c.F_ID = cw.F_CONSUMEID JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID "
                       "LEFT JOIN T_HEADSHIP h ON h.F_ID = cw.F_HEADSHIPID "
                       "WHERE cw.F_WORKERID = ? AND r.F_SHOPID = ? AND ") +
            QString::fromUtf16(WEXO_OPEN_BILL) +
            QStringLiteral(" AND c.F_STARTDATETIME IS NOT NULL AND c.F_ENDDATETIME IS NULL"),
        {S(aReturnWorkerID), S(aShopID)});
    struct TRow {
      QString ID, Line, HeadShip, Goods, Room, Text, HeadShipName;
      bool Named;
      double Factor;
    };
    // The rows are read out in full so they can be counted and the query closed before the writes.
    // The value indexes follow the SELECT, not the order of the struct's fields.
    std::vector<TRow> rows;
    while (lines.next())
      rows.push_back({lines.value(0).toString(), lines.value(1).toString(), lines.value(2).toString(),
                      lines.value(5).toString(), lines.value(6).toString(), lines.value(7).toString(),
                      lines.value(8).toString(), lines.value(3).toInt() == 1, lines.value(4).toDouble()});
    lines.finish();
    if (rows.empty()) throw EChangeRefused(QStringLiteral(u"技师【%1】未上钟，请您输入正确退钟技师！").arg(aReturnSHowWorkerID));
    // With several running lines nothing in the input tells which one is meant.
    if (rows.size() > 1) throw EChangeRefused(QStringLiteral(u"请您输入的退钟技师存在同时多项目上钟, 请手工处理！"));
    const TRow& row = rows.front();
    oOldGoodsID = row.Goods;
    oOldRoomSysID = row.Room;

    Db().Exec(QStringLiteral("UPDATE T_CONSUMEWORKER SET F_WORKERID = ?, F_ISNAMED = ?, F_ISADDCLOCK = 0, F_SelClock = 0 "
                             "WHERE F_ID = ?"),
              {slot ? aReplaceSHowWorkerID : aReplaceWorkerID, named ? 1 : 0, row.ID});
    // The line's text: the returned technician's part becomes the new one.
    const QString oldPart = Part(aReturnSHowWorkerID, row.Named, row.HeadShipName, row.Factor);
    const QString newPart = Part(showReplace, named, row.HeadShipName, row.Factor);
    QString text = row.Text;
    // Title and factor stay, only the number and the plus sign change: "8+T50%" becomes "12T50%"
    // for an unnamed 12. When the old part is not found, the text is left alone and the change
    // still goes on.
    const int at = text.indexOf(oldPart, 0, Qt::CaseInsensitive);
    if (at >= 0) {
      text.replace(at, oldPart.size(), newPart);
      Db().Exec(QStringLiteral("UPDATE T_CONSUME SET F_WORKERDEDUCT = ? WHERE F_ID = ?"), {text, row.Line});
    }

    // The statistics row of the line technician follows the technician.
    QSqlQuery stat = Db().Exec(QStringLiteral("SELECT F_ID, F_REMARK FROM T_WORKERQUEUESTATISTICS WHERE F_CONSUMEWORKERID = ?"),
                               {row.ID});
    QString statID, remark;
    if (stat.next()) {
      statID = stat.value(0).toString();
      remark = stat.value(1).toString();
    }
    stat.finish();
    const QString change = aReturnSHowWorkerID + QStringLiteral("->") + aReplaceSHowWorkerID;
    if (!statID.isEmpty()) {
      // The copy must be made before the row is deleted or handed on, because it takes the
      // returned technician from it. Its NULL F_CONSUMEWORKERID keeps it off the line, so a later
      // change of the same line does not pick it up in the lookup above.
      if (punish)
        Db().Exec(QStringLiteral("INSERT INTO T_WORKERQUEUESTATISTICS (F_ID, F_WORKERID, F_HEADSHIPID, F_DATETIME, F_TYPE, "
                                 "F_QUEUESTATE, F_TURNTIME, F_GOODSFULLTIME, F_CONSUMEWORKERID, F_SHOPID, F_USERID, F_REMARK, "
                                 "F_GOODSID, F_STARTTIMEBYPLAN, F_STARTTIMEBYGOODS, F_ENDDATETIME, F_TYPE_REPORT) "
                                 "SELECT ?, F_WORKERID, F_HEADSHIPID, F_DATETIME, F_TYPE, F_QUEUESTATE, F_TURNTIME, "
                                 "F_GOODSFULLTIME, NULL, F_SHOPID, F_USERID, ?, F_GOODSID, F_STARTTIMEBYPLAN, "
                                 "F_STARTTIMEBYGOODS, F_ENDDATETIME, F_TYPE_REPORT FROM T_WORKERQUEUESTATISTICS WHERE F_ID = ?"),
                  {punishID, QStringLiteral(u"罚钟:") + change, statID});
      if (slot) {
        // A slot is no technician: it counts no turns.
        Db().Exec(QStringLiteral("DELETE FROM T_WORKERQUEUESTATISTICS WHERE F_ID = ?"), {statID});
      } else {
        // The codes are those named by ClockStateLabel: 3 for a named technician, otherwise 2, or
        // 1 when his queue row for this title and shop has state 1. Without such a queue row it
        // stays 2.
        int kind = named ? 3 : 2;
        if (!named) {
          QSqlQuery prior = Db().Exec(QStringLiteral("SELECT F_QUEUESTATE FROM T_WORKERQUEUE WHERE F_WORKERID = ? AND "
                                                     "F_HEADSHIPID = ? AND F_SHOPID = ?"),
                                      {aReplaceWorkerID, row.HeadShip, S(aShopID)});
          if (prior.next() && prior.value(0).toInt() == 1) kind = 1;
        }
        // Changes add up in the remark: a second one gives "8->12,12->15".
        Db().Exec(QStringLiteral("UPDATE T_WORKERQUEUESTATISTICS SET F_WORKERID = ?, F_QUEUESTATE = ?, F_REMARK = ? "
                                 "WHERE F_ID = ?"),
                  {aReplaceWorkerID, kind, remark.isEmpty() ? change : remark + u',' + change, statID});
      }
    }
    // This runs after the line and the statistics are written and before the returned technician's
    // state is read below.
    SettleWorkerStates(Db(), aShopID);
    // Taken off without a penalty he loses the turn, and the place he gave
    // up for the job comes back: the head of the queue, which he held as the
    // one to go next. A place the title kept for the job is kept still.
    if (!punish) {
      QSqlQuery back = Db().Exec(
          QStringLiteral("SELECT q.F_WORKERSTATE, COALESCE(q.F_ISOVERTIME, 0), COALESCE(h.F_ISNAMEDSTOP, 0), "
                         "COALESCE(h.F_ISOVERTIMESTOP, 0) FROM T_WORKERQUEUE q LEFT JOIN T_HEADSHIP h ON h.F_ID = "
                         "q.F_HEADSHIPID WHERE q.F_WORKERID = ? AND q.F_HEADSHIPID = ? AND q.F_SHOPID = ?"),
          {S(aReturnWorkerID), rows.front().HeadShip, S(aShopID)});
      // Without a queue row for the title, or with state 2 after the settling, he is not moved.
      // Named was read before the UPDATE, so it tells how the returned technician had been booked,
      // not the replacement.
      const bool free = back.next() && back.value(0).toInt() != 2;
      const bool kept = free && ((rows.front().Named && back.value(2).toInt() == 1) ||
                                 (back.value(1).toInt() == 1 && back.value(3).toInt() == 1));
      back.finish();
      if (free && !kept) QueueAtTheHead(Db(), aShopID, aReturnWorkerID, rows.front().HeadShip);
    }
  };
  // The snapshot is left until after the commit, so that it shows the change as stored.
  steps.afterCommit = [&] { RegenerateRoomSnapshot(Db(), aShopID); };
  steps.broadcast = QStringLiteral("1");
  const TApplyResult r = SaveInTransaction(steps);
  OErrorMessage = r.message;
  return r.errorCount == 0;
}
