// TInputWorkerEntry: the technicians of one consumption line, without a
// window. It makes the line's technician rows from the item's commission
// details, takes job numbers (typed in the grid, typed in the field above
// the pick list, picked, dropped or given by the dispatch), refuses unknown
// numbers, technicians on leave and technicians not in normal state on
// every one of those paths, and writes the line's technician text.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/date_time.h"
#include "platform/variant.h"

class TClientDataSet;
class TField;

struct TInputWorkerSources {
  TClientDataSet* Lines = nullptr;          // the current row is the line
  TClientDataSet* Workers = nullptr;        // the line technicians of the bill
  TClientDataSet* DeductDetails = nullptr;  // F_AUTOID, F_GOODSID, F_HEADSHIPID, F_MONEYFACTOR, F_DEDUCT, F_DEDUCTTYPE
  TClientDataSet* Goods = nullptr;          // F_ID, F_ISINPUTDEDUCT
  TClientDataSet* Technicians = nullptr;    // F_ID job number, F_ARCHIVESID, F_STATE
  TClientDataSet* HeadShips = nullptr;      // F_ID, F_NAME, F_TYPE
  // The pick list: F_ID archive id, F_SHOWWORKERID, F_NAME, F_HEADSHIPID,
  // F_HEADSHIPNAME, F_SEX (see LoadPickList).
  TClientDataSet* PickList = nullptr;
  // The id of a new line technician row.
  std::function<QString()> NewID;
  // True while the technician (archive id) is on leave; null: asks the
  // server when the shop parameter IsWorkerLeaveNotToWork is on.
  std::function<bool(const QString& aArchiveID)> IsInLeave;
  std::function<TDateTime()> Now;
  // The cashier's bill (F_CHECKOUTID): a checked-out bill refuses changes
  // of the clock flags on saved rows without right 170.
  TClientDataSet* Receive = nullptr;
  // The commission recalculation run when a clock flag changes.
  std::function<void(TField* aFlag)> RecalcDeduct;
  // The cashier's "新增项目后录入职员" (cbInputWorker), read and set by the
  // window's "不再自动弹出本窗口"; null: the window has no such box.
  std::function<bool()> InputWorkerOn;
  std::function<void(bool aOn)> SetInputWorkerOn;
};

struct TInputWorkerResult {
  bool Ok = true;
  QString Message;  // shown already
};

// While it lives the entry owns the change handlers of the line
// technicians' F_ISNAMED and F_ISADDCLOCK: the commission recalculation
// when the bill's clock flags may change, else the refusal; it gives the
// fields their own handlers back when it goes.
class TInputWorkerEntry {
 public:
  explicit TInputWorkerEntry(TInputWorkerSources aSources);
  ~TInputWorkerEntry();
  TInputWorkerEntry(const TInputWorkerEntry&) = delete;
  TInputWorkerEntry& operator=(const TInputWorkerEntry&) = delete;

  // The bill is checked out.
  bool IsCheckOut() const { return FIsCheckOut; }
  // The clock flags may change: not checked out, or right 170.
  bool IsCheckOutModifyWQS() const { return FModifyWQS; }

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
  // finishes the entry; refused, with the message shown, when the line has
  // no row for the job title given.
  TInputWorkerResult FillFirstWorker(const QString& aWorker, const QString& aHeadShipID, bool aNamed);
  // A job number typed into the grid's cell of the current technician row:
  // "+" named, "*" added clock.
  TInputWorkerResult AssignWorker(const QString& aCellText);
  // The job number left in the field above the pick list, its trailing
  // flag character dropped: with an empty pick list it is looked up in the
  // technician list, with one technician listed that one is taken, with
  // more nothing is written. A technician written moves to the next row.
  TInputWorkerResult AssignFromField(const QString& aText);
  // The pick list narrowed to the text typed so far (job number, name or
  // job title, any case; a trailing flag character is left out); an empty
  // text shows all.
  void FilterPickList(const QString& aText);
  // The previous (-1) or next (1) technician row of the line; false at the
  // first or last.
  bool MoveWorker(int aStep);
  // F2 / F3: finishes the entry of this line and prepares the previous (-1)
  // or next (1) line of the bill; false (nothing done) when there is none.
  bool MoveLine(int aStep);

  // Fills aPickList from a packet of GetNormalByShopID (F_ID archive id,
  // F_NAME) or of GetVByNormalByShopID (queue view: F_WORKERID,
  // F_WORKERNAME).
  static void LoadPickList(TClientDataSet& aPickList, const Variant& aPacket);
  // The shop's pick list from the server: the queue's technicians in
  // service when the shop keeps a queue (IsUseWorkerQueue), else its
  // technicians in normal state.
  static Variant ReadPickList(const QString& aShopID);
  // A technician of the pick list (archive id), picked or dropped; with
  // aEmptyNamedToZero an empty named flag becomes 0.
  TInputWorkerResult AssignPicked(const QString& aArchiveID, bool aEmptyNamedToZero = true);
  // The field's one-character commands on the current technician row:
  // "+"/"-" named on/off, "*"/"/" added clock on/off.
  bool ApplyFlagCommand(const QString& aText);
  // A row added by hand to the line (items with manual commission).
  void AppendWorkerRow();
  // A check box of the current technician row ticked or cleared:
  // F_ISNAMED, F_ISADDCLOCK or F_SelClock.
  void SetFlag(const QString& aField, bool aOn);
  // A cell of the manual commission typed on the current row: the job title
  // (F_HEADSHIPID, by name or id), F_MONEYFACTOR, F_DEDUCTFACTOR (numbers)
  // or F_DEDUCTTYPE ("%" or "元"); a value that is none of these is told
  // and the row keeps its value.
  TInputWorkerResult EditCommission(const QString& aField, const QString& aText);
  // Ends the entry: a row added by hand without job title, money factor,
  // commission and commission type goes, rows without a technician go,
  // the line's text is written.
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
  void AppendRow();
  void InstallFlagHandlers();
  // Undoes a change of a clock flag on a saved row of a checked-out bill.
  void RefuseClockChange(TField* aFlag);

  TInputWorkerSources FS;
  QString FMinisterIds;
  bool FShowDeduct = false;
  bool FIsCheckOut = false, FModifyWQS = true;
  QStringList FHandRows;  // F_ID of the rows added by hand
  struct TSavedHandler {
    QString Field;
    std::function<void(TField*)> Handler;
  };
  std::vector<TSavedHandler> FSavedHandlers;
};
