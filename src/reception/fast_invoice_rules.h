// Quick opening's rules without its window: the room and hand-tag lookups,
// the list of bills opened here and of hand tags checked out meanwhile, the
// delete window of an opened bill and the locker-card issue loop.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/date_time.h"
#include "platform/variant.h"

class TClientDataSet;

// A lookup's answer: the id and display number, or the message that stops
// the opening (empty id and number for an empty edit).
struct TFastInvoiceHit {
  QString ID;
  QString ShowID;
  QString Message;
  bool Ok() const { return Message.isEmpty(); }
};

class TFastInvoiceLookup {
 public:
  // The text by F_SHOWID among the shop's rooms, then by F_ID among all.
  static TFastInvoiceHit Room(const QString& aText, TClientDataSet* aShopRooms, TClientDataSet* aAllRooms);
  // The text by F_CARDID among all tags, by F_SHOWID among the shop's, by
  // F_ID among all. The server's check of the tag follows in the window.
  static TFastInvoiceHit HandBrand(const QString& aText, TClientDataSet* aShopTags, TClientDataSet* aAllTags);
  // The tag whose locker card is aCardID: its F_SHOWID, empty when none.
  static QString HandBrandByLockerCard(TClientDataSet* aAllTags, const QString& aCardID);
  // The locker card of the tag with display number aShowID.
  static QString LockerCardOf(TClientDataSet* aAllTags, const QString& aShowID);
};

// The opened list (one row per bill opened in the window) and the
// checked-out list (hand tags checked out since the window's start).
class TFastInvoiceLists {
 public:
  struct TOpened {
    QString ReceiveID, RoomShowID, HandBrandShowID, JoinID;
    // "room/hand tag/group" as the list shows it.
    QString Value() const { return RoomShowID + u'/' + HandBrandShowID + u'/' + JoinID; }
  };
  struct TCheckedOut {
    QString HandBrandShowID, CheckoutID, Time;
    QString Value() const { return CheckoutID + u' ' + Time; }
  };

  explicit TFastInvoiceLists(TDateTime aOpenedAt) : LastCheckoutTime(aOpenedAt.IncSecond(-120)) {}

  // False when the bill is listed already.
  bool AddOpened(const TOpened& aRow);
  bool HasOpened(const QString& aReceiveID) const;
  bool RemoveOpened(const QString& aReceiveID);
  // Whether a bill opened here carries the tag: the tag's display number
  // compared whole, so tag "1" is not taken for "101".
  bool IsOpenWithHandBrand(const QString& aHandBrandShowID) const;
  const std::vector<TOpened>& Opened() const { return FOpened; }

  // Rows of TCheckOutRule.GetCheckoutHandBrands (F_SHOWID, F_ID,
  // F_DATETIME) in order: new tags are appended and LastCheckoutTime moves
  // to each row's time plus one second.
  void MergeCheckouts(TClientDataSet* aRows);
  bool TakeCheckedOut(const QString& aHandBrandShowID);  // true when it was listed
  const std::vector<TCheckedOut>& CheckedOut() const { return FCheckedOut; }

  TDateTime LastCheckoutTime;

 private:
  std::vector<TOpened> FOpened;
  std::vector<TCheckedOut> FCheckedOut;
};

class TFastInvoiceRules {
 public:
  // Whether a bill opened at aOpened may be deleted now: empty, or the
  // refusal.
  static QString CheckDelete(int aMinutes, TDateTime aOpened, TDateTime aNow);
  // The placeholder of the group edit.
  static QString GroupPlaceholder() { return QStringLiteral(u"按小键盘[+]号组团"); }
};

// The issue of a locker card from the dispenser, tried again while it
// fails. One loop at a time: a call made while a loop runs (the loop lets
// pending window messages through between its tries) returns Busy at once
// and issues nothing.
class TCardIssueLoop {
 public:
  enum class TResult { Issued, Aborted, CardGone, Busy };
  struct THooks {
    std::function<bool(const QString& aCardID, QString& aMessage)> Issue;
    // Shows or hides the failure ("操作失败:" + reason; empty hides).
    std::function<void(const QString& aFailure)> ShowFailure;
    // Lets window messages through and waits before the next try.
    std::function<void()> Wait;
    // The card id read again; empty ends the tries.
    std::function<QString()> ReadAgain;
    // True once the operator asked to give up (Backspace); it is cleared.
    std::function<bool()> TakeAbort;
  };
  TResult Run(const QString& aCardID, const THooks& aHooks);
  bool Running() const { return FRunning; }

 private:
  bool FRunning = false;
};
