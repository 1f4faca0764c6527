// The dispatch rules without a window: typed job numbers, level and trait
// bits, technician texts of a line, and the selection of technicians that
// the dispatch dialog fills from typed numbers and from the head of a job
// title's queue.
#pragma once
#include <QString>
#include <functional>
#include <vector>

class TClientDataSet;

namespace Dispatch {

// The words of an unfilled slot: the sex the guest asked for.
inline const QString Female = QStringLiteral(u"女");
inline const QString Male = QStringLiteral(u"男");
inline const QString AnySex = QStringLiteral(u"随意");
bool IsSexWord(const QString& aText);

// One entry of the job-number field: "101+" is 101, named.
struct TTypedWorker {
  QString JobNumber;
  bool Named = false;
  bool operator==(const TTypedWorker&) const = default;
};
// Split at "/", empty entries skipped.
std::vector<TTypedWorker> ParseTypedWorkers(const QString& aText);

// Level L (from 1) is the bit 1 shl (L - 1); 0 for no level.
int LevelBit(int aLevel);
// The bits a technician must hold: the item's, plus the level's when the
// queue goes by level.
int RequiredTraits(int aGoodsTrait, bool aByLevel, int aLevel);
// Every required bit is set; 0 requires nothing.
bool HasTraits(int aWorkerTrait, int aRequired);

// A money factor as the technician text shows it ("100", "50.5").
QString MoneyFactorText(double aFactor);
// One technician's part of a line's text: job number, "+" when named, job
// title, money factor and "%".
QString WorkerPart(const QString& aJobNumber, bool aNamed, const QString& aHeadShipName, double aMoneyFactor);

// The selection's columns: F_WORKERID, F_HEADSHIPID, F_SEX,
// F_CONSUMEWORKERID, F_ISNAMED, F_ISAUTO. A dataset that lacks one of them
// is made anew, empty.
void EnsureSelectionStructure(TClientDataSet& aSelection);

}  // namespace Dispatch

// The board data the dispatch reads, and the don't-serve test of its room.
struct TDispatchSources {
  TClientDataSet* Queue = nullptr;         // the shop's queue view (typed checks)
  TClientDataSet* FixedQueue = nullptr;    // the queue copy of a fixed queue
  TClientDataSet* DynamicQueue = nullptr;  // the dynamic queue, by F_CURRENTINDEX
  TClientDataSet* Selection = nullptr;     // the board's selection
  TClientDataSet* Workers = nullptr;       // technician list (F_ID, F_ARCHIVESID, F_SEX, F_STATE, F_HEADSHIPTRAIT)
  TClientDataSet* Goods = nullptr;         // sellable items (F_ID, F_HEADSHIPTRAIT)
  bool Dynamic = false;                    // WorkerQueueType 1
  // True when the archive id must not serve the guest; null: nobody.
  std::function<bool(const QString& aArchiveID)> IsDontWorker;
};

struct TDispatchCheck {
  bool Ok = true;
  QString Offending;  // the job number to select
  QString Message;
};

// What one proposal works with.
struct TDispatchProposal {
  QString HeadShipID, HeadShipName;
  QString TypedWorkers;
  int Female = 0, Male = 0, Any = 0;
  QString GoodsID;
  bool ByLevel = false;
  int Level = 0;
  bool WithSex = false;  // a count field was left: pick from the queue too
};

struct TDispatchProposalResult {
  enum TFocus { None, WorkerIds, FemaleCount, MaleCount, AnyCount };
  bool Ok = true;
  TFocus Focus = None;
  QString Offending;
  QString AutoNumbers;  // job numbers taken from the queue, "/"-joined
  int Total = 0;        // rows of the selection
};

class TDispatchSelection {
 public:
  explicit TDispatchSelection(TDispatchSources aSources);

  // Removes the job title's rows, typed or automatic.
  void Clear(const QString& aHeadShipID);
  // Checks the typed job numbers for the job title and adds them.
  TDispatchCheck CheckInputWorkers(const QString& aHeadShipID, const QString& aText);
  // Takes aCount technicians of the sex word from the head of the job
  // title's queue; missing ones become unfilled slots. Answers how many
  // technicians were taken.
  int AutoSelectWorkers(const QString& aHeadShipID, const QString& aSex, int aCount, int aRequiredTraits);
  // Removes the automatic rows of the job title of the sex ("随意": all).
  void RemoveAutoRows(const QString& aHeadShipID, const QString& aSex);
  // Deletes a later row of a technician already selected (slots stay).
  void RemoveDuplicateWorkers();
  // Job numbers of the automatic rows, in selection order, "/"-joined.
  QString AutoNumbers() const;
  int Count() const;

  // The whole proposal of the dialog: clear, check typed numbers, pick the
  // counts (asking when the queue falls short), remove duplicates.
  TDispatchProposalResult Propose(const TDispatchProposal& aProposal);

  const TDispatchSources& Sources() const { return FS; }

 private:
  bool Selected(const QString& aArchiveID) const;
  void AppendRow(const QString& aWorker, const QString& aHeadShip, const QString& aSex, bool aNamed, bool aAuto);
  TDispatchSources FS;
};
