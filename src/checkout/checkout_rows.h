// Small row helpers of the checkout engine: tolerant field reads and
// writes by name, quoted filter texts, scopes that switch controls off or
// keep a filter, and the money aggregates of the consumption lines.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/date_time.h"

namespace checkout {

// 'text' for a filter, inner quotes doubled.
QString Quoted(const QString& aText);

// Values of the current row; a missing or null field reads as empty, 0 or
// false.
QString Str(const TClientDataSet* ds, const QString& name);
Currency Money(const TClientDataSet* ds, const QString& name);
int Int(const TClientDataSet* ds, const QString& name);
bool IsNull(const TClientDataSet* ds, const QString& name);
// The same reads of a field found once (null: missing).
QString Str(const TField* f);
Currency Money(const TField* f);
int Int(const TField* f);
bool IsNull(const TField* f);
bool HasRow(const TClientDataSet* ds);  // open with at least one visible row
// A date-time field; null or missing gives 0 (1899-12-30).
TDateTime When(const TClientDataSet* ds, const QString& name);
// A time of day field (or the time part of a date-time) as "HH:mm:ss";
// empty for null.
QString TimeText(const TClientDataSet* ds, const QString& name);
// A time of day of a date-time as "HH:mm:ss".
QString TimeText(TDateTime value);
// A line that has ended: F_ENDDATETIME set and not the empty date.
bool HasEnd(const TClientDataSet* ds);

// A field of a dataset looked up by name on first use and kept for a pass
// over its rows: Find is null for a missing field, Need raises for one as
// FieldByName does.
class TPassField {
 public:
  TPassField(const TClientDataSet* ds, QString name) : FDataSet(ds), FName(std::move(name)) {}
  TField* Find() {
    if (!FLooked) {
      FField = FDataSet ? FDataSet->FindField(FName) : nullptr;
      FLooked = true;
    }
    return FField;
  }
  TField* Need() {
    TField* f = Find();
    return f ? f : FDataSet->FieldByName(FName);
  }

 private:
  const TClientDataSet* FDataSet;
  QString FName;
  TField* FField = nullptr;
  bool FLooked = false;
};

// Writes; the field must exist. A saved row being edited is not written
// with the value its field already holds (null and "" are one for text).
void Set(TClientDataSet* ds, const QString& name, const Variant& value);
void SetMoney(TClientDataSet* ds, const QString& name, Currency value);
// Writes when the dataset has the field.
void SetIfHas(TClientDataSet* ds, const QString& name, const Variant& value);
// Copies into the row being edited in aTo the data fields both rows have.
void CopyDataFields(const TClientDataSet* aFrom, TClientDataSet* aTo);
// Edit, unless already editing or inserting.
void EnsureEdit(TClientDataSet* ds);
// Post when editing or inserting.
void PostIfEditing(TClientDataSet* ds);

// Switches a dataset's controls off for the scope.
class TControlsOff {
 public:
  explicit TControlsOff(TClientDataSet* ds) : FDataSet(ds) {
    if (FDataSet) FDataSet->DisableControls();
  }
  ~TControlsOff() {
    if (FDataSet) FDataSet->EnableControls();
  }
  TControlsOff(const TControlsOff&) = delete;
  TControlsOff& operator=(const TControlsOff&) = delete;

 private:
  TClientDataSet* FDataSet;
};

// Filters a dataset for the scope and puts its previous filter back.
class TFilterScope {
 public:
  TFilterScope(TClientDataSet* ds, const QString& filter);
  ~TFilterScope();
  TFilterScope(const TFilterScope&) = delete;
  TFilterScope& operator=(const TFilterScope&) = delete;
  void Change(const QString& filter);

 private:
  TClientDataSet* FDataSet;
  QString FFilter;
  bool FFiltered;
};

// Replaces a dataset's filter and switches it on (or off for empty text).
void SetFilterOn(TClientDataSet* ds, const QString& filter);
void ClearFilter(TClientDataSet* ds);

// Remembers the record number and puts it back when it was positive and
// rows remain.
class TRecNoKeeper {
 public:
  explicit TRecNoKeeper(TClientDataSet* ds) : FDataSet(ds), FRecNo(ds && ds->Active() ? ds->RecNo() : -1) {}
  ~TRecNoKeeper();
  TRecNoKeeper(const TRecNoKeeper&) = delete;
  TRecNoKeeper& operator=(const TRecNoKeeper&) = delete;

 private:
  TClientDataSet* FDataSet;
  int FRecNo;
};

// The bookmarks of the visible rows, in view order.
std::vector<TBookmark> Rows(TClientDataSet* ds);
// Positions on the first visible row whose field equals the text; false
// (cursor unchanged) when none.
bool LocateText(TClientDataSet* ds, const QString& field, const QString& value);
// The values of the comma list, split strictly at commas.
QStringList CommaItems(const QString& aList);

// Aggregates of the consumption lines over the visible rows; empty when
// there is no row.
struct TLineTotals {
  bool HasRows = false;
  Currency Receivable;  // F_TotalReceivablesum: Σ F_RECEIVABLESUM
  Currency Rebate;      // F_TotalRebateMoney: Σ (F_RECEIVABLESUM − F_GATHERINGSUM)
  Currency Gathering;   // F_TotalGatheringSum: Σ (F_GATHERINGSUM − F_TICKETMONEY)
  Currency Ticket;      // F_TOTALTICKETMONEY: Σ F_TICKETMONEY
};
TLineTotals LineTotals(TClientDataSet* ds);

// The engine's now (the routines' clock); within a TRecalcClock, the time
// the clock gave on the scope's first ask.
TDateTime Now();

// Reads the routines' clock once for a recalculation step and every step
// it calls (nested scopes share the outermost's time).
class TRecalcClock {
 public:
  TRecalcClock();
  ~TRecalcClock();
  TRecalcClock(const TRecalcClock&) = delete;
  TRecalcClock& operator=(const TRecalcClock&) = delete;
};

}  // namespace checkout
