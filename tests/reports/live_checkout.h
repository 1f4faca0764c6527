// Bills checked out as the cashier stores them: the receptions with their
// lines and technicians through the server's consumption save, then the
// checkout with its payments and the receptions' checkout id in one
// save-all packet.
#pragma once
#include <QString>
#include <utility>
#include <vector>

#include "platform/currency.h"
#include "platform/date_time.h"

namespace live_checkout {

struct TReception {
  QString Id, Room, Tag;
};
struct TLine {
  QString Id, Reception, Goods;
  int Amount;
  Currency Price;
  Currency Cost = Currency();  // none unless a case gives it
};
struct TWorker {
  QString Id, Line, Reception, Worker, Headship;
};
struct TBill {
  TBill(const QString& aId, const QString& aType, const QString& aMember, TDateTime aAt)
      : Id(aId), Type(aType), Member(aMember), At(aAt) {}
  QString Id, Type, Member;
  TDateTime At;
  QString User = QStringLiteral("管理员");
  QString Shop = QStringLiteral("001");
  QString Rooms;     // the rooms' shown ids
  Currency Ticket;   // vouchers taken off the bill
  std::vector<TReception> Receptions;
  std::vector<TLine> Lines;
  std::vector<TWorker> Workers;
  std::vector<std::pair<QString, Currency>> Payments;
};

// Fails the running test when a save is refused.
void CheckOut(const TBill& aBill);

// A bill of two receptions at aAt: 足浴 (S1) by A01 and A02 and two 可乐
// (G1) in the first, a 小项 (S3) by B01 in the second, 170 paid by aType
// (储值卡 from the member DSM).
TBill TwoReceptions(const QString& aId, const QString& aAt, const QString& aType);

// The checkout undone for an edit (aIsChange) or the bill deleted by
// 收银员 of shop 001; fails the running test on a refusal.
void Undo(const QString& aBill, bool aIsChange);

}  // namespace live_checkout
