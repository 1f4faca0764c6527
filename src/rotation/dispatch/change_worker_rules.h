// TChangeWorker: the change of technician on a running service without a
// window: the suggestion of a replacement from the head of the job title's
// queue, and the change itself, which the server carries out in one
// transaction, with the log row, the satisfaction card, the voice prompts
// and the clock messages that follow it.
#pragma once
#include <QString>
#include <functional>

class TClientDataSet;

struct TChangeWorkerSources {
  TClientDataSet* Consume = nullptr;       // the board's consumption copy
  TClientDataSet* FixedQueue = nullptr;    // the board's queue copy
  TClientDataSet* DynamicQueue = nullptr;  // the board's dynamic queue
  TClientDataSet* Unfinished = nullptr;    // unfinished statistics rows (F_CONSUMEWORKERID, F_REMARK)
  TClientDataSet* Selection = nullptr;     // the board's selection
  TClientDataSet* Workers = nullptr;       // technician list
  TClientDataSet* Goods = nullptr;         // sellable items
  QString ShopID;                          // the shop the board shows
  bool Dynamic = false;
  bool ByLevel = false;
  // The guest of the bill must not be served by the technician; null: the
  // rotation's don't-serve list on the server.
  std::function<bool(const QString& aReceiveID, const QString& aArchiveID)> IsDontWorker;
};

struct TChangeSuggestion {
  bool Ok = false;
  QString ReturnRecord;  // the line's return record ("" when none)
  QString Replacement;   // job number suggested; empty when nobody fits
};

struct TChangeRequest {
  QString ReturnJobNumber, ReplaceText;  // as typed (the replacement may be a sex word)
  QString HeadShipID;
  bool Named = false, Punish = false;
};

// What the change does after the server's answer (replaceable in tests).
struct TChangeWorkerEffects {
  std::function<void(const QString& aFormat, const QString& aWorker, const QString& aRoomShowID, const QString& aState,
                     const QString& aGoodsID)>
      Voice;
  std::function<void(const QString& aArchiveID, const QString& aRoomID, const QString& aGoodsText,
                     const QString& aClockLabel)>
      ClockMessage;
  // The satisfaction card of the new technician (room shown number, line
  // technician id, job number, item name, hand tag, "排钟" or "点钟").
  std::function<void(const QString& aRoomShowID, const QString& aConsumeWorkerID, const QString& aJobNumber,
                     const QString& aGoodsName, const QString& aHandBrand, const QString& aClockState)>
      SatisfyCard;
};

class TChangeWorker {
 public:
  explicit TChangeWorker(TChangeWorkerSources aSources);

  // The suggestion for the sex word; tells the operator when the returned
  // technician has no running line or more than one.
  TChangeSuggestion SelectReplaceWorker(const QString& aReturnJobNumber, const QString& aHeadShipID,
                                        const QString& aSex);
  // The change; false (after the server's message) when it was refused.
  bool ExecuteChangeWorker(const TChangeRequest& aRequest);

  // "点钟" when named, "优钟" with a prior clock, else "排钟".
  static QString ClockLabel(bool aNamed, bool aPrior);
  // Item name "*" whole units.
  static QString GoodsText(const QString& aName, double aAmount);

  TChangeWorkerEffects Effects;

 private:
  TChangeWorkerSources FS;
};
