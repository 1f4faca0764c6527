// TReceiveTransfer: moving consumption lines of the open bills of one room
// or hand tag (the source) onto one open bill of another (the target), as
// the transfer window does it: resolving both sides, loading their bills and
// lines, ticking, and the transfer with its change log, re-priced room
// charge, deleted emptied bills, state refresh and the new bill on the
// source tag. Messages go through the message box; the window stays thin.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/date_time.h"

class TBillSession;
class TClientDataSet;
class TReport;

enum class TReceiveChangeModal { cRMHandbrand, cRMRoom };

class TReceiveTransfer {
 public:
  // The transfer works on aBill, the open bill of its caller.
  explicit TReceiveTransfer(TBillSession& aBill);
  ~TReceiveTransfer();

  void SetModal(TReceiveChangeModal aModal);
  TReceiveChangeModal Modal() const { return FModal; }
  QString Caption() const;      // "房间转单" or "手牌转单"
  QString MsgCaption() const;   // "房间" or "手牌"
  bool IsShowOpenNewReceive() const { return FIsShowOpenNewReceive; }

  // Window lists.
  TClientDataSet* Source() const { return FSource.get(); }
  TClientDataSet* Target() const { return FTarget.get(); }
  TClientDataSet* Lines() const { return FLines.get(); }
  TClientDataSet* Workers() const { return FWorkers.get(); }
  TClientDataSet* Choice() const { return FChoice.get(); }

  // The source text ("/"-separated parts) resolved and its bills loaded;
  // false with its message shown (aBadPart: the unknown part).
  bool SetSource(const QString& aText, QString* aBadPart = nullptr);
  const QString& SourceText() const { return FSourceText; }
  // Ticks or unticks the current source bill and reloads the lines; a bill
  // that took part in a transfer is refused unless IsTurnReceiveChangeAgain.
  bool TickSource(bool aTick);
  // The target text resolved and its open bills loaded, one ticked.
  bool SetTarget(const QString& aText);
  void TickTarget(bool aTick);
  // Ticks the current line-choice row.
  void TickLine(bool aTick);

  struct TOptions {
    bool finishLines = false;  // "转单之后项目完成"
    bool emptyRoom = false;    // "原房间置空"
  };
  enum class TResult { Refused, NothingToDo, Cancelled, SaveFailed, Done };
  TResult Transfer(const TOptions& aOptions);
  // The new bill opened on the source tag after the last transfer, if any.
  const QString& NewReceiveID() const { return FNewReceiveID; }
  const QString& TargetText() const { return FTargetText; }

  // The transfer ticket ("Report/TurnReceive.frf"): a copy of the ticked
  // lines of the line choice, taken before the transfer moves them.
  std::unique_ptr<TClientDataSet> TicketLines() const;
  // Binds the ticket's lines and texts; false when the template is missing
  // or unreadable.
  bool LoadTicket(TReport& aReport, TClientDataSet* aLines) const;

  // The charged end of a timed line for the new bill's start: S start, d
  // start minutes, step T (0: no step), timing type, now.
  static TDateTime ChargedEnd(std::optional<TDateTime> aStart, int aStartMinutes, int aStep, int aTimingType,
                              TDateTime aNow);

  // The clock the transfer reads (tests set their own).
  std::function<TDateTime()> Now;

 private:
  TBillSession& FBill;
  QString ResolvePart(const QString& aPart) const;
  void LoadSourceBills(const QString& aIDs);
  void LoadLines();
  QString TickedSourceIDs() const;
  bool RePriceRoomCharge(TClientDataSet* aLine);

  TReceiveChangeModal FModal = TReceiveChangeModal::cRMHandbrand;
  bool FIsShowOpenNewReceive = false;
  bool FIsOpenNewReceive = false;
  QString FCurShopID, FSourceText, FSourceIDs, FTargetText, FNewReceiveID;
  std::unique_ptr<TClientDataSet> FSource, FTarget, FLines, FWorkers, FChoice, FChangeLog;
  std::unique_ptr<TClientDataSet> FRooms, FTags, FCostTypes;
};
