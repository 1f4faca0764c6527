// The prior queue of the room boards: the consumption lines that ask for a
// man, a woman or anyone ("男", "女", "随意") in walkthrough order, each with
// the technician the rotation would give it next and his remaining minutes;
// the lines a dispatch from it hands to the dispatch dialog, with the
// technicians picked in advance; and the walkthrough moves. No widget: the
// board's page shows what these build.
#pragma once
#include <QHash>
#include <QString>
#include <functional>

#include "platform/date_time.h"

class TClientDataSet;

namespace PriorQueue {

// The headship trait a line requires: F_HEADSHIPTRAIT of its item in
// aGoods (0 when the item is not listed), or-ed with the line's headship
// level when the queue goes by level.
int LineTrait(TClientDataSet* aGoods, const QString& aGoodsID, int aHeadShipLevel, bool aByLevel);
// Whether technician aWorkerID (internal id) of aWorkers may serve a line of
// trait aTrait: every bit of it set in his F_HEADSHIPTRAIT; any trait 0.
bool WorkerFits(TClientDataSet* aWorkers, const QString& aWorkerID, int aTrait);
// The remaining seconds of each technician's running job (internal id),
// read from the started, unfinished lines' minute texts.
QHash<QString, int> RemainSecondsByWorker(TClientDataSet* aLines);

struct TBuildSources {
  TClientDataSet* Lines = nullptr;       // the board's open consumption lines
  TClientDataSet* Queue = nullptr;       // the queue copy (cdsVWorkerQueueClone)
  TClientDataSet* DayDestine = nullptr;  // today's reservations
  TClientDataSet* Goods = nullptr;       // the shared goods list
  TClientDataSet* Workers = nullptr;     // the shared technician list
  TClientDataSet* HeadShips = nullptr;   // the shared headship list
  bool FilterBoard = false;
  bool StopAutoByOverTime = false;  // IsStopAutoDispathByOverTime
  bool ByLevel = false;             // IsWorkerQueueByLevel
  TDateTime Now;
  // Whether the bill (F_RECEIVEID) does not want this technician (one
  // server call per candidate).
  std::function<bool(const QString& aReceiveID, const QString& aWorkerID)> IsExcluded;
};

// The columns of cdsPriorQueueWorker; the dataset is recreated empty.
void CreateStructure(TClientDataSet& aOut);
// Rebuilds aOut from the waiting lines, in walkthrough order.
void Build(const TBuildSources& aSources, TClientDataSet& aOut);

// The lines of a dispatch (aType 0 one line by F_ID, 1 all, 2 one headship
// by name, 3 one room by id): at most ten, ordered by walkthrough index
// (aUseWalkthrough) or by entry time; aOut is recreated.
void CollectDispatchLines(TClientDataSet& aPrior, int aType, const QString& aValue, bool aUseWalkthrough,
                          TClientDataSet& aOut);
// The caption of a dispatch type: "单个派工", "按顺序派工", "按职务派工",
// "按房间派工".
QString DispatchTypeCaption(int aType);

// What the pre-selection asks of the rotation.
struct TPickSources {
  TClientDataSet* Queue = nullptr;    // the queue copy
  TClientDataSet* Dynamic = nullptr;  // the dynamic queue (WorkerQueueType 1)
  TClientDataSet* Workers = nullptr;
  TClientDataSet* Goods = nullptr;
  bool DynamicQueue = false;
  bool FilterBoard = false;
  bool StopAutoByOverTime = false;
  bool ByLevel = false;
  bool IsRoomSingleHeadShip = false;
  QString RoomSingleHeadShip;  // comma list of headship ids
  // The technician the line's slot (F_CONSUMEWORKERID) does not want.
  std::function<bool(const QString& aConsumeWorkerID, const QString& aWorkerID)> IsExcluded;
  // The one-technician-per-room rule: the room's technician of the
  // headship when it has one (the rule and headship as the rotation sees
  // them); answers whether the room has one.
  struct TRoomRule {
    bool RuleOn = false, ServerHave = false, Single = false;
    QString WorkerID;
  };
  std::function<bool(const QString& aRoomID, const QString& aWorkerID, const QString& aHeadShipID, TRoomRule& aRule)>
      RoomHasHeadShipWorker;
  // The shown number of a technician's internal id.
  std::function<QString(const QString& aWorkerID)> ShowID;
};

// The columns of cdsSelectWorker (the technicians picked for a dispatch);
// the dataset is recreated empty.
void CreateSelectStructure(TClientDataSet& aSelect);

// One pre-selection run over the dispatch lines.
class TPrePick {
 public:
  explicit TPrePick(const TPickSources& aSources) : FSources(aSources) {}
  // The next technician (internal id) of headship aHeadShipID for a line of
  // room aRoomID asking for aSex with trait aTrait; empty when none fits.
  QString NextWorker(const QString& aHeadShipID, const QString& aSex, int aTrait, const QString& aRoomID,
                     const QString& aConsumeWorkerID);
  // Picks for every line of aLines (F_WORKERID := the number) and appends
  // the picks to aSelect (cdsSelectWorker, recreated empty).
  void Run(TClientDataSet& aLines, TClientDataSet& aSelect);

 private:
  TPickSources FSources;
  QStringList FChosen;
  QHash<QString, QString> FSingle;  // room + "|" + headship -> technician
};

// The walkthrough index a line moves to when 调整 gets aTyped with aCount
// rows: the position's row of aPrior (ordered as shown); false with
// "顺序索引有误！" in aError when aTyped is no position.
bool TypedPosition(const QString& aTyped, int aCount, int& aPosition, QString& aError);

}  // namespace PriorQueue
