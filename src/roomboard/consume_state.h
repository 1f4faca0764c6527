// The consumption-state texts of the room boards: remaining or waiting
// minutes of each open consumption line with its "催" / "完成" marker, the
// marks those lines put on the technicians' queue rows and on the hand
// tags, and the hand-tag elapsed-time text. All of it is computed on the
// workstation from the loaded datasets.
#pragma once
#include <QString>
#include <optional>

#include "platform/date_time.h"

class TClientDataSet;

// One consumption line as the calculation reads it.
struct TConsumeLineTimes {
  double StartTimes = 0;  // F_StartTimes: below 1 not timed
  std::optional<TDateTime> Start, End, Enter, WorkerEnter;
  int UnitMinutes = 0;  // D: the item's clock length at the start time
  double Amount = 1;    // A
  int Delay = 0;        // Y
  bool StopClockLine = false;
};

struct TConsumeTimesResult {
  QString CostTimes;        // F_CostTimes
  QString WorkerCostTimes;  // F_WORKERCOSTTIMES
  bool HasRemaining = false;  // R was computed (a started line)
  double Remaining = 0;       // R
  bool HasWaiting = false;    // W: a timed line not started
  int Waiting = 0;
};

// The number in its shortest decimal form, four decimals at most.
QString ShortNumberText(double aValue);
TConsumeTimesResult CalcConsumeTimes(const TConsumeLineTimes& aLine, TDateTime aNow, int aConsumeAwokeTime,
                                     bool aIsUseStopClock);

// The named-technician list as a tile draws it: "@" and "+" removed, ",,"
// made ",".
QString CleanWaitNamedID(const QString& aText);
// Minutes since a hand tag was opened as "1天02:05" (days only when any).
QString ElapsedDaysHoursText(int aMinutes);

// The values the marks pass reads besides the datasets.
struct TConsumeMarkOptions {
  TDateTime Now;
  bool ListsHandBrands = false;      // the board lists hand tags
  bool IsShowWaitNamedID = false;    // display setting
  int AworkTimeType = 0;             // shop parameter
  int ConsumeAwokeTime = 0;
  bool IsUseStopClock = false;
  QString MinisterCostHeadShipIds;   // quoted ids
  QString FormatDefaultGoodsForSql;  // quoted ids of the default queue items
  bool operator==(const TConsumeMarkOptions&) const = default;
};

// Computes the lines' texts into F_CostTimes / F_WORKERCOSTTIMES (and F_Sum,
// F_FEMALEAMOUNT) of aConsume and puts their marks on the technicians'
// queue rows (F_ISDRAWQUEUESTATE, F_AWOKE, F_ISNOCHECKOUT) and on the hand
// tags (F_ISPRIORCHECKOUT, F_VANCACYIDS, F_VANCACY, F_Awoke, F_NODOTIME,
// F_WAITNAMEDID). Every mark only adds an absent item, raises a maximum or
// sets a flag, so running it twice over the same lines changes nothing.
// Datasets that are closed or lack a column are passed over.
void ApplyConsumeMarks(TClientDataSet* aConsume, TClientDataSet* aWorkerQueue, TClientDataSet* aHandBrand,
                       const TConsumeMarkOptions& aOptions);
// F_TEABILLSTR of every hand tag: whole minutes since its open tea bill
// started (empty when it has none).
void ApplyTeaBillMinutes(TClientDataSet* aHandBrand, TClientDataSet* aTeaBill, TDateTime aNow);
