// The cashier as the reception windows see it, recording what they ask of
// it: each new bill is written to the server's bill table directly with the
// values asked for (aSql runs the statement).
#pragma once
#include <QStringList>
#include <functional>

#include "platform/date_time.h"
#include "reception/cashier_host.h"

// Stands in for the cashier window and turns each recorded request into a string that a test can
// compare afterwards. Opened holds new bills, Shown holds bills and values put on display, and
// Calls holds the other recorded actions in the order they came. Only opening a bill reaches the
// database, through the function given to the constructor. A test steers the answers by setting
// Unsaved and SaveResult before the code under test runs; overrides with an empty body leave no
// trace.
class TRecordingCashForm : public TCashierHost {
 public:
  // aBill: the open bill of the test, which the cashier shows.
  TRecordingCashForm(TBillSession& aBill, std::function<void(const QString&)> aSql)
      : FBill(aBill), FSql(std::move(aSql)) {}
  TBillSession& Session() override { return FBill; }
  bool AppendAndSaveReceive(const QString& aRoomID, const QString& aHandBrandID, const QString&, QString& oReceiveID,
                            const QString& aJoinID) override {
    // The counter goes up before use, so a recorder hands out Q-1, then Q-2. It belongs to the
    // object: a second recorder starts at Q-1 again.
    oReceiveID = QStringLiteral("Q-%1").arg(++FNext);
    // Ids are noted raw, so a room 001-R105 with no hand brand and no join reads "001-R105||".
    Opened << (aRoomID + u'|' + aHandBrandID + u'|' + aJoinID);
    // %2 to %4 stand without quotes because Quoted supplies them or writes NULL.
    FSql(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_HANDBRANDID, F_JOINID, F_DATETIME) "
                        "VALUES ('%1', '001', %2, %3, %4, '%5')")
             .arg(oReceiveID, Quoted(aRoomID), Quoted(aHandBrandID), Quoted(aJoinID),
                  TDateTime::Now().FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz"))));
    return true;
  }
  void ShowReceive(const QString& aReceiveID, bool) override { Shown << aReceiveID; }
  // Type and value are joined without a separator: type 1 with "A2" is noted as "1A2".
  void AddToCheckOut(int aType, const QString& aValue, bool) override { Shown << QString::number(aType) + aValue; }
  void ReopenChangedBill(const QStringList& aReceiveIDs, const QString& aChangeRemark) override {
    Calls << QStringLiteral("ReopenChangedBill ") + aReceiveIDs.join(u',') + u'|' + aChangeRemark;
  }
  void LoadHangReceiveCaption(const QString&) override {}
  void AppendConsumeWorkers(const Variant&) override {}
  void RemoveConsumeWorkersOf(const QString&) override {}
  void SetReceiveID(const QString&) override {}
  void SetIsUseHandBrand(bool aValue) override { Calls << QStringLiteral("SetIsUseHandBrand %1").arg(int(aValue)); }
  void SaveCheckOut(const QString& aPayType) override { Calls << QStringLiteral("SaveCheckOut ") + aPayType; }
  void ClearPayOrder() override { Calls << QStringLiteral("ClearPayOrder"); }
  void InputClient() override { Calls << QStringLiteral("InputClient"); }
  void PrintBill() override { Calls << QStringLiteral("PrintBill"); }
  void RefreshLines() override { Calls << QStringLiteral("RefreshLines"); }
  void StartReservationBill(const QString& aClientID, const QString& aRoomID) override {
    Calls << QStringLiteral("StartReservationBill ") + aClientID + u'|' + aRoomID;
  }
  QString AppendConsume(const QString& aGoodsID, bool, const QString& aFirstWorkerID, const QString& aHeadShipID,
                        bool aIsNamed, bool, bool, const QString&) override {
    Calls << QStringLiteral("AppendConsume %1|%2|%3|%4").arg(aGoodsID, aFirstWorkerID, aHeadShipID).arg(int(aIsNamed));
    // The caller gets an empty line id, as no line is created here.
    return QString();
  }
  void ShowNewBill() override { Calls << QStringLiteral("ShowNewBill"); }
  bool HasUnsavedBill() const override { return Unsaved; }
  bool SaveBill() override {
    Calls << QStringLiteral("SaveBill");
    // The call is noted even when the answer is false, so a test can tell a refused save from one
    // never tried.
    return SaveResult;
  }
  void ShowSavedBill() override { Calls << QStringLiteral("ShowSavedBill"); }
  void CloseCashier() override { Calls << QStringLiteral("CloseCashier"); }
  bool Unsaved = false, SaveResult = true;
  QStringList Opened, Shown, Calls;

 private:
  static QString Quoted(const QString& v) { return v.isEmpty() ? QStringLiteral("NULL") : u'\'' + v + u'\''; }
  // Held by reference: the bill must outlive the recorder.
  TBillSession& FBill;
  std::function<void(const QString&)> FSql;
  int FNext = 0;
};
