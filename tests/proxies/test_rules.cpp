/*
 * Answers queue and ID calls from a script, so a test can fix the replies and read back what was
 * asked. RegisterRoutineTestRules binds the two classes under the names TWorkerQueueRule and
 * TAutoIDRule, by which callers find them. Each method logs its call in the shared Script() first,
 * then returns a scripted value or a constant. Packets handed to the save methods are kept there
 * under the script's lock for the test to inspect.
 */
#include "tests/proxies/test_rules.h"

#include "appserver/server_rule.h"

// Created at the first call and shared by the whole process, so settings and logged calls last
// from one test to the next until they are reset.
TRuleScript& Script() {
  static TRuleScript s;
  return s;
}

namespace {

class TWorkerQueueTestRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  Variant GetByShopID(const QString& aShopID) {
    // Logged before the lock is taken, as in the other methods that lock. A std::mutex must not be
    // locked twice by one thread, so check what Call does before moving it inside.
    Script().Call(QStringLiteral("GetByShopID(%1)").arg(aShopID));
    std::lock_guard<std::mutex> g(Script().lock);
    return Variant(Script().queue);
  }
  QString GetWorkerStateById(const QString& aShopId, const QString& aID) {
    Script().Call(QStringLiteral("GetWorkerStateById(%1,%2)").arg(aShopId, aID));
    // The same state for any shop and technician.
    return Script().workerState;
  }
  bool UpdateState(const QString& aShopID) {
    Script().Call(QStringLiteral("UpdateState(%1)").arg(aShopID));
    return true;
  }
  bool UpdateWorkerState(const QString& aWorkerID, const QString& aState, const QString& aIsOut) {
    Script().Call(QStringLiteral("UpdateWorkerState(%1,%2,%3)").arg(aWorkerID, aState, aIsOut));
    // Setting refuse to this method's name makes it return false; any other value lets it succeed.
    return Script().refuse != QStringLiteral("UpdateWorkerState");
  }
  bool UpdateWorkerByDate(const QString& aCurTime, const QString& aShopId) {
    Script().Call(QStringLiteral("UpdateWorkerByDate(%1,%2)").arg(aCurTime, aShopId));
    return true;
  }
  bool CannelStopStateByDynamicQueue(const QString& aShopId, const QString& aWorkerID) {
    Script().Call(QStringLiteral("CannelStopStateByDynamicQueue(%1,%2)").arg(aShopId, aWorkerID));
    return true;
  }
  void Save(const Variant& aDelta, const Variant& aStatisticsDelta, const Variant& aLogDelta,
            const Variant& aDisposeDelta, const Variant& aWorkerQueueStatisticsDelta,
            const Variant& aWorkerQueueLog, const QString& aCurShopID, int& oErrorCount, QString& oMessage,
            int aType) {
    // Shortens a packet to P when given and - when empty or null, so the log shows which packets
    // came without their content. A save for shop 01 of type 0 with the queue and queue statistics
    // deltas reads Save(P---P-,01,0).
    auto mark = [](const Variant& v) {
      return v.isEmptyOrNull() ? QStringLiteral("-") : QStringLiteral("P");
    };
    Script().Call(QStringLiteral("Save(%1%2%3%4%5%6,%7,%8)")
                      .arg(mark(aDelta), mark(aStatisticsDelta), mark(aLogDelta), mark(aDisposeDelta),
                           mark(aWorkerQueueStatisticsDelta), mark(aWorkerQueueLog), aCurShopID)
                      .arg(aType));
    std::lock_guard<std::mutex> g(Script().lock);
    // Four of the six packets are kept; aStatisticsDelta and aLogDelta show up in the log mark
    // alone.
    Script().savedQueueDelta = aDelta;
    Script().savedStatistics = aWorkerQueueStatisticsDelta;
    Script().savedLog = aWorkerQueueLog;
    Script().savedDispose = aDisposeDelta;
    // A count of 0 means success and clears the message; any other count sends refuseMessage with
    // it.
    oErrorCount = Script().saveErrors;
    oMessage = oErrorCount ? Script().refuseMessage : QString();
  }
  bool DevolveWorkerQueueStatisticsData(const QString& aCurShopId) {
    Script().Call(QStringLiteral("DevolveWorkerQueueStatisticsData(%1)").arg(aCurShopId));
    return true;
  }
  bool DevolveWorkerQueueStatisticsByDate(const QString& aDateTime, const QString& aCurShopId) {
    Script().Call(QStringLiteral("DevolveWorkerQueueStatisticsByDate(%1,%2)").arg(aDateTime, aCurShopId));
    return true;
  }
  void SaveWorkerQueueChangeFile(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
    Script().Call(QStringLiteral("SaveWorkerQueueChangeFile"));
    std::lock_guard<std::mutex> g(Script().lock);
    Script().savedChangeFile = aDelta;
    oErrorCount = Script().changeFileErrors;
    // The message stays empty even when errors are reported, so the caller has to go by the count.
    oMessage = QString();
  }
};

class TAutoIDTestRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  int GetNewStringIDSByShop(int aTable, int aCount, int aType, const QString& aShopID, QString& oFormat) {
    Script().Call(
        QStringLiteral("GetNewStringIDSByShop(%1,%2,%3,%4)").arg(aTable).arg(aCount).arg(aType).arg(aShopID));
    oFormat = QString();
    // The same number whatever count is asked for, with an empty format, so results are
    // predictable.
    return 120;
  }
  QString GetNewStringIDByShop(int aTable, const QString& aShopID) {
    Script().Call(QStringLiteral("GetNewStringIDByShop(%1,%2)").arg(aTable).arg(aShopID));
    // Keeps the shop as prefix: 01 gives 01-000083.
    return aShopID + QStringLiteral("-000083");
  }
};

}  // namespace

void RegisterRoutineTestRules(TRuleRegistry& r) {
  // Methods are looked up by these texts, so each must match the name the client sends; the
  // compiler does not check them.
  r.Class<TWorkerQueueTestRule>(QStringLiteral("TWorkerQueueRule"))
      .Method(u"GetByShopID", &TWorkerQueueTestRule::GetByShopID)
      .Method(u"GetWorkerStateById", &TWorkerQueueTestRule::GetWorkerStateById)
      .Method(u"UpdateState", &TWorkerQueueTestRule::UpdateState)
      .Method(u"UpdateWorkerState", &TWorkerQueueTestRule::UpdateWorkerState)
      .Method(u"UpdateWorkerByDate", &TWorkerQueueTestRule::UpdateWorkerByDate)
      .Method(u"CannelStopStateByDynamicQueue", &TWorkerQueueTestRule::CannelStopStateByDynamicQueue)
      .Method(u"Save", &TWorkerQueueTestRule::Save)
      .Method(u"DevolveWorkerQueueStatisticsData", &TWorkerQueueTestRule::DevolveWorkerQueueStatisticsData)
      .Method(u"DevolveWorkerQueueStatisticsByDate",
              &TWorkerQueueTestRule::DevolveWorkerQueueStatisticsByDate)
      .Method(u"SaveWorkerQueueChangeFile", &TWorkerQueueTestRule::SaveWorkerQueueChangeFile);
  r.Class<TAutoIDTestRule>(QStringLiteral("TAutoIDRule"))
      .Method(u"GetNewStringIDSByShop", &TAutoIDTestRule::GetNewStringIDSByShop)
      .Method(u"GetNewStringIDByShop", &TAutoIDTestRule::GetNewStringIDByShop);
}
