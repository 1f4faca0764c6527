// TInputWorkerEntry: the technicians of one consumption line, without a
// window. It makes the line's technician rows from the item's commission
// details, takes job numbers (typed in the grid, typed in the field above
// the pick list, picked, dropped or given by the dispatch), refuses unknown
// numbers, technicians on leave and technicians not in normal state on
// every one of those paths, and writes the line's technician text.
#pragma once
#include <QString>
#include <functional>

#include "platform/date_time.h"

class TClientDataSet;

struct TInputWorkerSources {
  TClientDataSet* Lines = nullptr;          // the current row is the line
  TClientDataSet* Workers = nullptr;        // the line technicians of the bill
  TClientDataSet* DeductDetails = nullptr;  // F_AUTOID, F_GOODSID, F_HEADSHIPID, F_MONEYFACTOR, F_DEDUCT, F_DEDUCTTYPE
  TClientDataSet* Goods = nullptr;          // F_ID, F_ISINPUTDEDUCT
  TClientDataSet* Technicians = nullptr;    // F_ID job number, F_ARCHIVESID, F_STATE
  TClientDataSet* HeadShips = nullptr;      // F_ID, F_NAME, F_TYPE
  // The id of a new line technician row.
  std::function<QString()> NewID;
  // True while the technician (archive id) is on leave; null: asks the
  // server when the shop parameter IsWorkerLeaveNotToWork is on.
  std::function<bool(const QString& aArchiveID)> IsInLeave;
  std::function<TDateTime()> Now;
};

struct TInputWorkerResult {
  bool Ok = true;
  QString Message;  // shown already
};

class TInputWorkerEntry {
 public:
  explicit TInputWorkerEntry(TInputWorkerSources aSources);

  // Quoted ids of the job titles of type 1, comma-joined.
  const QString& MinisterCostHeadShipIds() const { return FMinisterIds; }
  // The item asks for its commission by hand.
  bool IsShowDeduct() const { return FShowDeduct; }

  // Makes the missing technician rows of the current line from its item's
  // commission details and filters the technicians to the line. False when
  // the item has none.
  bool PrepareConsumeWorker();
  // Puts the dispatched technician (archive id or sex word) on the row of
  // the job title (else on the first row of a type-1 job title) and
  // finishes the entry.
  TInputWorkerResult FillFirstWorker(const QString& aWorker, const QString& aHeadShipID, bool aNamed);
  // A job number typed into the grid's cell of the current technician row:
  // "+" named, "*" added clock.
  TInputWorkerResult AssignWorker(const QString& aCellText);
  // A job number typed into the field above the pick list (the pick list
  // empty): the trailing flag character is dropped.
  TInputWorkerResult AssignFromField(const QString& aText);
  // A technician of the pick list (archive id), picked or dropped.
  TInputWorkerResult AssignPicked(const QString& aArchiveID);
  // The field's one-character commands on the current technician row:
  // "+"/"-" named on/off, "*"/"/" added clock on/off.
  bool ApplyFlagCommand(const QString& aText);
  // Ends the entry: rows without a technician go, the line's text is
  // written.
  void FinishInput();

  // The line's technician text of the rows of the line ("|"-joined parts).
  QString WorkerDeductText();

 private:
  TInputWorkerResult Refuse(const QString& aMessage);
  TInputWorkerResult Put(const QString& aJobNumber, int aNamed, int aAdded);
  // Leave and state of a technician found by job number; empty when he
  // may work.
  QString Refusal(const QString& aJobNumber, const QString& aArchiveID);
  QString LineID() const;
  void FilterToLine();

  TInputWorkerSources FS;
  QString FMinisterIds;
  bool FShowDeduct = false;
};
