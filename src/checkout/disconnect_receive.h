// TDisconnectReceive: splitting chosen lines of open bills onto one new
// bill with its own hand tag and room, as the split window does it: the
// search that adds bills, the tick grid of their lines, the new bill with
// its head counts, the checks, and the split saved in one server call with
// its change-log rows and the state refresh. Messages go through the
// message box; the window stays thin.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/variant.h"

class TClientDataSet;
class TReport;

// How the search text names the bills.
enum class TDisconnectSearch { HandBrand, Room, Receive, Join };

class TDisconnectReceive {
 public:
  TDisconnectReceive();
  ~TDisconnectReceive();
  TDisconnectReceive(const TDisconnectReceive&) = delete;
  TDisconnectReceive& operator=(const TDisconnectReceive&) = delete;

  TClientDataSet* Receive() const { return FReceive.get(); }          // the bills chosen
  TClientDataSet* Consume() const { return FConsume.get(); }          // their lines
  TClientDataSet* ConsumeWorker() const { return FConsumeWorker.get(); }
  TClientDataSet* ConsumeTemp() const { return FConsumeTemp.get(); }  // the tick grid
  TClientDataSet* NewReceive() const { return FNewReceive.get(); }    // the new bill
  const QString& CurShopID() const { return FCurShopID; }

  // The hand tag or room the cashier is on: searched and added when not
  // empty, then the new bill is prepared. Without a kind the value is a
  // hand tag when one is named so, else a room; the open-bill list gives
  // a bill id (TDisconnectSearch::Receive).
  void SetHandBrandAndRoomId(const QString& aValue, std::optional<TDisconnectSearch> aKind = std::nullopt);
  const QString& HandBrandAndRoomId() const { return FHandBrandAndRoomId; }
  // Adds the open bills the text names; false with the message shown when
  // the hand tag or room is unknown.
  bool Search(TDisconnectSearch aKind, const QString& aText);
  // Removes the current bill from the list (its lines stay until the next
  // search).
  void RemoveCurrentBill();
  void PrepareNewReceive();
  // The head counts of the new bill: at least one guest, never more men
  // than guests; the women are the rest.
  void SetAmount(int aAmount);
  void SetMaleAmount(int aMaleAmount);
  // The new bill's hand tag and room as the cashier types them (id, chip
  // or shown number); false with the message shown when unknown. Empty
  // text clears them.
  bool SetNewHandBrand(const QString& aText);
  bool SetNewRoom(const QString& aText);
  // Another field of the new bill (group number, remark).
  void SetNewField(const QString& aField, const QString& aValue);
  // Ticks or unticks the grid row of a line.
  void Tick(const QString& aConsumeID, bool aTick);

  enum class TResult { NotAsked, Refused, NothingToDo, SaveFailed, Done };
  // "拆单(S)": the question, the checks and the split.
  TResult Disconnect(int aCopies, bool aPrint);
  // The lines moved by the last split, in grid order.
  const QStringList& MovedLines() const { return FMoved; }

  // Loads "Report/DisconnectReceive.frf" into aReport and binds the new
  // bill and the moved lines.
  void PrepareTicket(TReport& aReport);
  // Prints the split ticket; the program prints, tests look.
  std::function<void(TReport& aReport, int aCopies)> PrintTicket;

 private:
  void LoadLines();
  QString CheckBeforeSplit();
  TResult Split(int aCopies, bool aPrint);
  void TickAddOns();
  void UpdateStates(const QStringList& aRooms, const QStringList& aTags);

  QString FCurShopID, FHandBrandAndRoomId;
  QStringList FMoved;
  std::unique_ptr<TClientDataSet> FReceive, FConsume, FConsumeWorker, FConsumeTemp, FNewReceive;
  std::unique_ptr<TClientDataSet> FRoom, FHandBrand;
  std::unique_ptr<TClientDataSet> FConsumeChangeLog;  // the moves of the split, saved with it
};
