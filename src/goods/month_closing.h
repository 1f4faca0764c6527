// The month-end closing of one shop as the workstation sends it: the shop's
// month row moved on to the next month, the month list, and the next
// month's opening rows carried from every stock row of the current month.
#pragma once
#include <QString>
#include <memory>

#include "platform/variant.h"

class TClientDataSet;

class TMonthClosing {
 public:
  TMonthClosing();
  ~TMonthClosing();
  TMonthClosing(const TMonthClosing&) = delete;
  TMonthClosing& operator=(const TMonthClosing&) = delete;

  // The month rows of every shop and the month list.
  void Load();
  // The shop's current month row names aNext or a later month.
  bool ClosedAlready(const QString& aShopID, const QString& aNext);
  // Marks the months and carries the stock of aCurrent into aNext; answers
  // the save-all packet.
  Variant Build(const QString& aShopID, const QString& aNext, const QString& aCurrent);
  // Builds and saves; false with the server's message when refused.
  bool Close(const QString& aShopID, const QString& aNext, const QString& aCurrent, QString& oMessage);

  TClientDataSet& Financial() { return *FFinancial; }
  TClientDataSet& Months() { return *FMonths; }
  TClientDataSet& Carried() { return *FCarried; }

 private:
  std::unique_ptr<TClientDataSet> FFinancial, FMonths, FCarried;
};
