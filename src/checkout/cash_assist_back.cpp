// TCashAssistBehavior::BackConsume: a saved line given back becomes a
// closed, marked line and a negative copy with its technicians.
#include <utility>
#include <vector>

#include "checkout/cash_assist_behavior.h"
#include "checkout/bill_session.h"
#include "checkout/cash_behavior.h"
#include "checkout/cash_calc_steps.h"
#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "platform/field.h"

using namespace checkout;

namespace {

using TRowValues = std::vector<std::pair<QString, Variant>>;

// Only fkData fields are taken, so calculated and lookup fields stay out of the copy. The result
// is a detached list of names and values that can be changed before it is appended as a new row.
TRowValues CurrentValues(const TClientDataSet* ds) {
  TRowValues v;
  for (TField* f : ds->FieldList())
    if (f->FieldKind() == fkData) v.emplace_back(f->FieldName(), f->AsVariant());
  return v;
}

// A name the dataset lacks is skipped. The dataset ends on the row just posted.
void AppendValues(TClientDataSet* ds, const TRowValues& aValues) {
  ds->Append();
  for (const auto& [name, value] : aValues)
    if (TField* f = ds->FindField(name)) f->SetAsVariant(value);
  ds->Post();
}

// A technician not chosen yet.
bool IsPlaceholderWorker(const QString& aWorker) {
  return aWorker == QStringLiteral(u"男") || aWorker == QStringLiteral(u"女") || aWorker == QStringLiteral(u"随意");
}

}  // namespace

// The saved line is edited and posted first, and only then read back as the source of its copy.
// The copy therefore inherits the filled times, the cleared technician text and the new remark.
void TCashAssistBehavior::BackConsume() {
  CHECKOUT_TRACE("TCashAssistBehavior.BackConsume");
  TClientDataSet* consume = Consume();
  TClientDataSet* workers = Bill().cdsConsumeWorker;
  if (!HasRow(consume) || consume->UpdateStatus() == usInserted || consume->State() == dsInsert) return;
  TControlsOff consumeOff(consume);
  TControlsOff workersOff(workers);
  const QString lineID = Str(consume, F("F_ID"));
  const bool hasWorkers = workers && workers->Active();
  EnsureEdit(consume);
  const TDateTime now = Now();
  // A null and a zero start both count as not started. The same moment is used for start and end,
  // so a line that had neither gets a duration of zero.
  if (IsNull(consume, F("F_STARTDATETIME")) || When(consume, F("F_STARTDATETIME")) == TDateTime())
    Set(consume, F("F_STARTDATETIME"), now);
  if (!HasEnd(consume)) Set(consume, F("F_ENDDATETIME"), now);
  if (hasWorkers) {
    SetFilterOn(workers, F("F_CONSUMEID = ") + Quoted(lineID));
    // The flag is gathered over all of the line's rows before anything is deleted. One placeholder
    // is enough to drop every technician row of the line, including those with a real technician.
    bool placeholder = false;
    for (const TBookmark& b : Rows(workers)) {
      workers->GotoBookmark(b);
      placeholder = placeholder || IsPlaceholderWorker(Str(workers, F("F_WORKERID")));
    }
    if (placeholder) {
      Set(consume, F("F_WORKERDEDUCT"), Variant::Null());
      while (!workers->IsEmpty()) {
        workers->First();
        workers->Delete();
      }
    }
  }
  QString remark = Str(consume, F("F_REMARK"));
  if (!remark.isEmpty()) remark += u'/';
  // For line id 15, the remark "abc" becomes "abc/退消费:15", and an empty one becomes "退消费:15".
  Set(consume, F("F_REMARK"), remark + QStringLiteral(u"退消费:") + lineID);
  consume->Post();
  if (TClientDataSet* tickets = Bill().cdsTicketEdit; tickets && tickets->Active()) {
    // Tickets hidden by a filter must be found too, so it is cleared before the line's tickets are
    // deleted one by one.
    ClearFilter(tickets);
    while (LocateText(tickets, F("F_CONSUMEID"), lineID)) tickets->Delete();
  }
  TRowValues line = CurrentValues(consume);
  const QString newID = Context().NextConsumeAutoID();
  // An amount of 2 and a receivable sum of 100 become -2 and -100, while unlisted fields such as
  // the remark are copied unchanged. Money reads the dataset rather than the list, so the cursor
  // must still be on the original line here.
  for (auto& [name, value] : line) {
    const QString n = name.toUpper();
    if (n == QLatin1String("F_ID"))
      value = Variant(newID);
    else if (n == QLatin1String("F_AMOUNT") || n == QLatin1String("F_GATHERINGSUM") || n == QLatin1String("F_RECEIVABLESUM"))
      value = Variant(Currency() - Money(consume, name));
    else if (n == QLatin1String("F_USERID"))
      value = Variant(LoginUserName);
    else if (n == QLatin1String("F_BACKCONSUMEID"))
      value = Variant(lineID);
  }
  // All technician rows are collected before any is appended, so the walk over the filtered rows
  // never meets its own copies. After a placeholder was found there are no rows left and nothing
  // is copied.
  std::vector<TRowValues> copies;
  if (hasWorkers) {
    SetFilterOn(workers, F("F_CONSUMEID = ") + Quoted(lineID));
    for (const TBookmark& b : Rows(workers)) {
      workers->GotoBookmark(b);
      TRowValues row = CurrentValues(workers);
      for (auto& [name, value] : row) {
        const QString n = name.toUpper();
        if (n == QLatin1String("F_ID"))
          value = Variant(Bill().Cash().NextConsumeWorkerAutoID());
        else if (n == QLatin1String("F_CONSUMEID"))
          value = Variant(newID);
      }
      copies.push_back(std::move(row));
    }
  }
  // The negative line goes in before the technician rows that refer to it by newID. The consume
  // cursor ends on this copy, not on the original line.
  AppendValues(consume, line);
  if (hasWorkers) {
    for (const TRowValues& row : copies) AppendValues(workers, row);
    ClearFilter(workers);
  }
}
