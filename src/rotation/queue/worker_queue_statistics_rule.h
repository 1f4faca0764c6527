// The rotation rules the consumption saves, the checkout and the room boards
// call: the turn rule, the statistics rows of the line technicians, the
// mixed job-title rows, the walkthrough numbering of waiting slots, the
// don't-serve list, the single job-title rooms and the item start log.
#pragma once
#include <QString>
#include <functional>
#include <vector>

class TClientDataSet;

// A clock message to a technician, sent only once the caller's save went
// through.
struct TWorkerClockMessage {
  QString WorkerID;  // archive id
  QString RoomID;
  QString GoodsText;  // item name "*" units
  QString ClockLabel;  // "排钟", "点钟", "加钟", "选钟" or "退钟"
  QString DateTime;
};

class TWorkerQueueStatisticsRule {
 public:
  // The cached queue parameters, refreshed from the shop's parameter record.
  static void UpdateWorkerQueueParameter(const QString& aShopID);

  // The turn rule: oTurnTime comes in as the clock's turns and goes out as
  // the turns it counts.
  static void GetTurnTimeByWQStatistics(const QString& pvShopID, const QString& pvWorkerState,
                                        const QString& pvQueueState, const QString& pvHeadShipId, bool pvPlanAddClock,
                                        TClientDataSet* pvHeadShip, int& oTurnTime);
  // "优钟", "加班" or "正常" from the server's worker state, queue state and
  // overtime.
  static QString StatisticsType(const QString& workerState, const QString& queueState, bool overTime);
  // The clock kind code of a line technician row's flags.
  static QString ClockKind(bool named, bool added, bool selected, bool namedAddIsAdded);
  // The clock label of messages: "选钟", "点钟", "加钟" or "排钟".
  static QString ClockLabel(bool named, bool added, bool selected);
  // The type as reports count it: "加班" of an item without overtime is "正常".
  static QString ReportType(const QString& type, bool goodsIsOverTime);

  // Brings the statistics rows in line with the line technician rows; the
  // changes stay in the datasets. Clock messages wait in the pending list.
  static void UpdateWorkerQueueStatistics(const QString& pvShopId, const QString& pvUserId, TClientDataSet* pvConsume,
                                          TClientDataSet* pvConsumeWorker, TClientDataSet* pvWorkerQueueStatitics,
                                          TClientDataSet* pvWorkerQueueStatiticsHistory, TClientDataSet* pvVGoods,
                                          TClientDataSet* pvVirtualStatistics, TClientDataSet* pvHeadShipMixed,
                                          TClientDataSet* pvHeadShip, bool pvIsCheckOut);
  // The clock messages of the last updates, waiting for the caller's save.
  static std::vector<TWorkerClockMessage> TakePendingClockMessages();
  // Sends them (after a successful save) or drops them (after a failed one).
  static void SendPendingClockMessages();
  static void DropPendingClockMessages();
  // One message at once, for a change the server has already saved.
  static void SendClockMessage(const TWorkerClockMessage& message);
  // Where clock messages go; none installed: nowhere.
  static void SetClockMessageSender(std::function<void(const TWorkerClockMessage&)> sender);

  // The statistics structure of both statistics datasets.
  static void CreateStatisticsStructure(TClientDataSet& ds);

  // Numbers the waiting slots (F_WALKTHROUGHINDEX) in order of entry.
  static void UpdateWorkThough(const QString& aShopId, TClientDataSet* aConsume, TClientDataSet* aConsumeWorker);
  // The spoken form of a text: a blank after an odd run of set characters.
  static QString SpeechForm(const QString& text);

  // Don't-serve list and single job-title rooms.
  static bool AddDontWorkerByConsumeWorkerID(const QString& aConsumeWorkerID, const QString& aWorkerID);
  static bool CheckDontWorkerByReceiveID(const QString& aReceiveID, const QString& aWorkerID, const QString& aIdType);
  static bool CheckIsHaveDontWorkerByConsumeWorker(TClientDataSet* aCdsConsumeWorker);
  static bool CheckIsRoomHaveHeadShipWorker(const QString& aRoomID, const QString& aWorkerID,
                                            const QString& aHeadShipId, TClientDataSet*& acdsRoomHaveHeadShipWorker,
                                            bool& aIsRoomSingleHeadShip, bool& aIsRoomSingleHeadShipServerHave,
                                            bool& aIsSingleHeadShip, QString& aSingleHeadShipWorkerID);
  static QString CheckRoomHaveHeadShipWorker(const QString& aRoomID, const QString& aHeadShipId);
  // Logs the starts and ends of the lines and saves the log.
  static void ProcessWorkerQueueLogByCash(const QString& aShopId, TClientDataSet* aConsume,
                                          TClientDataSet* aConsumeWorker, TClientDataSet* aWorkerQueueLog);

  // The comma list of the quoted recommending job titles (cached).
  static QString RecommendHeadShipIDs();
};
