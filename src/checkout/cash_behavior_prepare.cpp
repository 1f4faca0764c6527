// The steps that bring the bill datasets into a savable state before the
// consumption packet is built.
#include "checkout/cash_behavior.h"
#include "checkout/bill_session.h"
#include "checkout/cash_calc_steps.h"
#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/auto_id_format.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"

using namespace checkout;

namespace {

QString PrepareName(const char* name) { return QString::fromLatin1(name); }

// Searches the clone so that the cursor of cdsConsume stays put. The clone has to be filled
// beforehand, and an empty id never matches.
bool CloneHasLine(TCashBehavior& self, const QString& id) {
  return !id.isEmpty() && self.Bill().cdsConsumeClone->Locate(PrepareName("F_ID"), Variant(id));
}

bool IsNewRow(TClientDataSet* ds) { return ds->UpdateStatus() == usInserted; }

// Counts only rows that are both inserted and still on a temporary id, the same test that later
// decides who draws from a TIdBlock. It sees just the rows the current filter lets through and
// leaves the cursor at the end.
int CountNew(TClientDataSet* ds) {
  int n = 0;
  for (ds->First(); !ds->Eof(); ds->Next())
    if (IsNewRow(ds) && IsTemporaryID(Str(ds, PrepareName("F_ID")))) ++n;
  return n;
}

// Ids from one block of the numbering service, handed out in order.
class TIdBlock {
 public:
  // The service returns the last id of the block, so the first is worked out backwards: last 57
  // with a count of 3 hands out 55, 56 and 57. A count of zero makes no request and leaves the
  // block empty.
  TIdBlock(TAutoIDRuleClient& ids, int table, int count) {
    if (count <= 0) return;
    QString format;
    FLast = ids.GetNewStringIDSByShop(table, count, 2, CurrentShopID, format);
    FFormat = format.isEmpty() ? QStringLiteral("%.6d") : format;
    FNext = FLast - count + 1;
  }
  QString Next() {
    // Running past the block throws, so an id outside the reserved range is never handed out.
    if (FNext > FLast) throw EWexoException(QStringLiteral(u"计算自动编号时出错,编号不足"));
    return AutoIDText(FNext++, FFormat, CurrentShopID);
  }

 private:
  // These defaults describe an empty block: FNext is already beyond FLast, so Next throws at once.
  int FLast = 0, FNext = 1;
  QString FFormat;
};

// Orders the dataset by its first data field after the first that is not
// F_ID, so that rewriting F_ID does not move rows during a walk.
QString OrderAwayFromID(TClientDataSet* ds) {
  // The previous index is returned so that the caller can put it back.
  const QString old = ds->IndexFieldNames();
  if (ds->FieldCount() < 2) throw EWexoException(QStringLiteral(u"计算自动编号时出错,只有一个字段"));
  int first = -1;
  for (int i = 0; i < ds->FieldCount(); ++i)
    if (ds->Fields(i)->FieldName().toUpper() != PrepareName("F_ID") && ds->Fields(i)->FieldKind() == fkData) {
      first = i;
      break;
    }
  // With the data fields F_ID, A, B the first loop stops at A and this one picks B. If A is the
  // only one besides F_ID, A itself becomes the key.
  QString key;
  for (int i = first + 1; first >= 0 && i < ds->FieldCount(); ++i)
    if (ds->Fields(i)->FieldKind() == fkData && ds->Fields(i)->FieldName().toUpper() != PrepareName("F_ID")) {
      key = ds->Fields(i)->FieldName();
      break;
    }
  if (key.isEmpty() && first >= 0) key = ds->Fields(first)->FieldName();
  ds->SetIndexFieldNames(key);
  return old;
}

// Every inserted technician row of the line (filtered by its old id) gets
// the line's id and a new id of its own.
void RekeyWorkersOf(TCashBehavior& self, const QString& oldLineID, const QString& newLineID, TIdBlock& workerIds, bool onlyTemporary) {
  // Passing the same id as old and new keeps the link and only renumbers the technician rows,
  // which is how lines that already have their id are handled. The filter is cleared on return.
  TClientDataSet* workers = self.Bill().cdsConsumeWorker;
  SetFilterOn(workers, PrepareName("F_CONSUMEID = ") + Quoted(oldLineID));
  std::vector<TBookmark> marks;
  for (workers->First(); !workers->Eof(); workers->Next())
    if (IsNewRow(workers) && (!onlyTemporary || IsTemporaryID(Str(workers, PrepareName("F_ID"))))) marks.push_back(workers->GetBookmark());
  // The rows leave the filter as their line id changes: keep them by mark.
  workers->SetFiltered(false);
  for (const TBookmark& m : marks) {
    workers->GotoBookmark(m);
    workers->Edit();
    Set(workers, PrepareName("F_CONSUMEID"), newLineID);
    // A row that already has a permanent id keeps it, so the block is used up only by rows that
    // CountNew counted.
    if (IsTemporaryID(Str(workers, PrepareName("F_ID")))) Set(workers, PrepareName("F_ID"), workerIds.Next());
    workers->Post();
  }
  ClearFilter(workers);
}

// Several tickets may point to one line, so the walk goes on after a match. A missing or closed
// dataset is accepted, and any filter on the tickets is gone afterwards.
void RelinkTickets(TClientDataSet* tickets, const QString& oldLineID, const QString& newLineID) {
  if (!tickets || !tickets->Active()) return;
  ClearFilter(tickets);
  for (tickets->First(); !tickets->Eof(); tickets->Next())
    if (Str(tickets, PrepareName("F_ConsumeID")) == oldLineID) {
      tickets->Edit();
      Set(tickets, PrepareName("F_ConsumeID"), newLineID);
      tickets->Post();
    }
}

const char* const TicketFields[] = {"F_ID",       "F_MONEY",    "F_OLDMONEY",  "F_STARTDATE", "F_ENDDATE",
                                    "F_STATE",    "F_SENDUSER", "F_SENDDATE",  "F_SENDSHOPID", "F_TYPE",
                                    "F_REMARK",   "F_ConsumeID", "F_RECEIVEID", "F_IsECoupon", "F_SNID",
                                    "F_BUYERPAYMONEY"};

Variant EmptyAsNull(const TClientDataSet* ds, const QString& name) {
  const QString v = Str(ds, name);
  return v.isEmpty() ? Variant::Null() : Variant(v);
}

// Yields 0 when the ticket type list is missing or closed, or when the type is not found in it.
int GivingCountOf(const QString& ticketType) {
  TClientDataSet* types = BaseDSSM ? BaseDSSM->cdsT_TICKETTYPE : nullptr;
  if (!types || !types->Active()) return 0;
  const Variant v = types->Lookup(PrepareName("F_ID"), Variant(ticketType), PrepareName("F_GivingCount"));
  return v.isEmptyOrNull() ? 0 : v.toInt();
}

// Copies the listed fields that both datasets have; the caller appends and posts the row. An empty
// F_ConsumeID is written as null, and F_GivingCount is looked up from the ticket type instead of
// being copied.
void CopyTicketFields(TClientDataSet* from, TClientDataSet* to, bool withIssuing) {
  for (const char* name : TicketFields) {
    const QString f = PrepareName(name);
    if (!to->FindField(f) || !from->FindField(f)) continue;
    if (f == PrepareName("F_ConsumeID"))
      to->FieldByName(f)->SetAsVariant(EmptyAsNull(from, f));
    else
      to->FieldByName(f)->SetAsVariant(from->FieldByName(f)->AsVariant());
  }
  if (TField* issuing = from->FindField(PrepareName("F_PackageTicketIssuingID")); withIssuing && issuing)
    SetIfHas(to, PrepareName("F_PackageTicketIssuingID"), issuing->AsVariant());
  SetIfHas(to, PrepareName("F_GivingCount"), GivingCountOf(Str(from, PrepareName("F_TYPE"))));
  // A voucher created at the bill holds the flags the database stores for
  // it (0 for none), so the checkout that marks it used finds it as stored.
  if (Str(from, PrepareName("F_SNID")).isEmpty())
    for (const char* name : {"F_FACTORTYPE", "F_IsECoupon"}) {
      // A flag that is absent or null in the source becomes 0, which also replaces a null
      // F_IsECoupon copied by the loop above.
      const TField* flag = from->FindField(PrepareName(name));
      SetIfHas(to, PrepareName(name), !flag || flag->IsNull() ? Variant(0) : flag->AsVariant());
    }
}

}  // namespace

// Deletes only inserted rows whose line is gone. A technician row that was loaded earlier stays,
// even without a matching line. FillClone comes first because CloneHasLine searches the clone.
void TCashBehavior::RemoveOrphanConsumeWorkers() {
  TClientDataSet* workers = Bill().cdsConsumeWorker;
  if (!Bill().cdsConsume->Active() || !workers->Active()) return;
  FillClone();
  ClearFilter(workers);
  workers->First();
  while (!workers->Eof()) {
    if (!CloneHasLine(*this, Str(workers, PrepareName("F_CONSUMEID"))) && IsNewRow(workers))
      workers->Delete();  // the cursor is on the next row
    else
      workers->Next();
  }
}

// Replaces the temporary ids of new lines and technician rows with numbers drawn in blocks, and
// carries each new line id into everything that refers to it: F_DELAYID of other lines, the
// technician rows and the tickets. The tickets then get the id of their bill.
void TCashBehavior::AssignConsumeIDs() {
  TClientDataSet* lines = Bill().cdsConsume;
  TClientDataSet* workers = Bill().cdsConsumeWorker;
  if (!lines->Active()) return;
  TClientDataSet* tickets = Context().TicketEdit();
  TControlsOff off1(lines), off2(workers), off3(tickets);
  const int recNo = lines->RecNo();
  const QString lineIndex = OrderAwayFromID(lines);
  const QString workerIndex = workers->Active() ? OrderAwayFromID(workers) : QString();
  // Restoring in a destructor brings both indexes back even when the numbering service or an
  // exhausted block throws.
  struct TRestore {
    TClientDataSet *l, *w;
    QString li, wi;
    ~TRestore() {
      l->SetIndexFieldNames(li);
      if (w->Active()) w->SetIndexFieldNames(wi);
    }
  } restore{lines, workers, lineIndex, workerIndex};

  FillClone();
  ClearFilter(lines);
  // New lines are counted in the freshly filled clone, while the technician rows are counted in
  // their own dataset after its filter is cleared, since a hidden row would make the block too
  // short.
  const int newLines = CountNew(Bill().cdsConsumeClone);
  int newWorkers = 0;
  if (workers->Active()) {
    ClearFilter(workers);
    newWorkers = CountNew(workers);
  }
  if (newLines > 0 || newWorkers > 0) {
    TAutoIDRuleClient ids;
    // Each table needs at most one request to the service, whatever the number of rows.
    TIdBlock lineIds(ids, 0, newLines), workerIds(ids, 41, newWorkers);
    // By bookmark: a row whose id changes may move in the view.
    for (const TBookmark& mark : Rows(lines)) {
      lines->GotoBookmark(mark);
      const QString id = Str(lines, PrepareName("F_ID"));
      if (IsNewRow(lines) && IsTemporaryID(id)) {
        const QString newID = lineIds.Next();
        lines->Edit();
        Set(lines, PrepareName("F_ID"), newID);
        lines->Post();
        // Each pass rewrites one row that still names the old id, so the loop ends when Locate
        // finds no more of them.
        if (lines->FindField(PrepareName("F_DELAYID")))
          while (lines->Locate(PrepareName("F_DELAYID"), Variant(id))) {
            lines->Edit();
            Set(lines, PrepareName("F_DELAYID"), newID);
            lines->Post();
          }
        // Locate may have moved the cursor, so it goes back to the line being numbered.
        lines->GotoBookmark(mark);
        if (workers->Active()) RekeyWorkersOf(*this, id, newID, workerIds, true);
        RelinkTickets(Context().TicketEdit(), id, newID);
      } else if (workers->Active()) {
        // This line keeps its id, but technicians added to it may still need ids of their own.
        RekeyWorkersOf(*this, id, id, workerIds, false);
      }
    }
  }
  // Has to follow the renumbering, because the lookup goes by the final line ids. A ticket without
  // a line, or whose line has no bill, takes the id of the current bill. This also runs when
  // nothing was renumbered.
  if (tickets && tickets->Active()) {
    ClearFilter(tickets);
    TClientDataSet* receive = Bill().cdsReceive;
    const QString current = HasRow(receive) ? Str(receive, PrepareName("F_ID")) : QString();
    for (tickets->First(); !tickets->Eof(); tickets->Next()) {
      const QString line = Str(tickets, PrepareName("F_ConsumeID"));
      const Variant bill = !line.isEmpty() ? lines->Lookup(PrepareName("F_ID"), Variant(line), PrepareName("F_RECEIVEID")) : Variant();
      tickets->Edit();
      Set(tickets, PrepareName("F_RECEIVEID"), bill.isEmptyOrNull() ? Variant(current) : bill);
      tickets->Post();
    }
  }
  if (lines->RecordCount() > 0 && recNo > 0) lines->SetRecNo(std::min(recNo, lines->RecordCount()));
}

// Two passes: the first adds or updates clone rows from the edited tickets, the second deals with
// clone rows that are no longer in the edit set. An empty edit set with a filled clone therefore
// still runs the second pass.
void TCashBehavior::SyncTicketEditToClone() {
  TClientDataSet* edit = Context().TicketEdit();
  TClientDataSet* clone = Context().TicketClone();
  if (!edit || !clone || !edit->Active() || !clone->Active()) return;
  if (edit->IsEmpty() && clone->IsEmpty()) return;
  ClearFilter(edit);
  ClearFilter(clone);
  // Read before the loop because the first append would change the answer. A clone that starts
  // empty takes every ticket, without F_PackageTicketIssuingID; otherwise the restriction below
  // applies.
  const bool cloneWasEmpty = clone->IsEmpty();
  for (edit->First(); !edit->Eof(); edit->Next()) {
    const QString id = Str(edit, PrepareName("F_ID"));
    if (cloneWasEmpty && !clone->Locate(PrepareName("F_ID"), Variant(id))) {
      clone->Append();
      CopyTicketFields(edit, clone, false);
      clone->Post();
    } else if (!clone->Locate(PrepareName("F_ID"), Variant(id))) {
      // A ticket that has an F_SNID but is not marked as an e-coupon is not added to a clone that
      // already held rows.
      if (!Str(edit, PrepareName("F_SNID")).isEmpty() && Int(edit, PrepareName("F_IsECoupon")) != 1) continue;
      clone->Append();
      CopyTicketFields(edit, clone, true);
      clone->Post();
    } else {
      clone->Edit();
      // The links to line and bill are carried over only for tickets with an F_SNID or an issuing
      // id; for the others the clone keeps its own. Type and amounts are updated in both cases.
      if (!Str(edit, PrepareName("F_SNID")).isEmpty() || !Str(edit, PrepareName("F_PackageTicketIssuingID")).isEmpty()) {
        Set(clone, PrepareName("F_ConsumeID"), EmptyAsNull(edit, PrepareName("F_ConsumeID")));
        Set(clone, PrepareName("F_RECEIVEID"), EmptyAsNull(edit, PrepareName("F_RECEIVEID")));
      }
      for (const char* name : {"F_TYPE", "F_MONEY", "F_OLDMONEY", "F_BUYERPAYMONEY"})
        if (clone->FindField(PrepareName(name)) && edit->FindField(PrepareName(name)))
          clone->FieldByName(PrepareName(name))->SetAsVariant(edit->FieldByName(PrepareName(name))->AsVariant());
      SetIfHas(clone, PrepareName("F_GivingCount"), GivingCountOf(Str(edit, PrepareName("F_TYPE"))));
      clone->Post();
    }
  }
  // A dropped ticket with neither F_SNID nor issuing id is deleted, and the delete itself brings
  // up the next row, hence no Next there.
  clone->First();
  while (!clone->Eof()) {
    if (edit->Locate(PrepareName("F_ID"), Variant(Str(clone, PrepareName("F_ID"))))) {
      clone->Next();
    } else if (Str(clone, PrepareName("F_SNID")).isEmpty() && Str(clone, PrepareName("F_PackageTicketIssuingID")).isEmpty()) {
      clone->Delete();
    } else {
      // The other dropped tickets stay but are released: state 0, no line, no bill, and the amount
      // back to its old value, so F_MONEY 30 with F_OLDMONEY 50 becomes 50.
      clone->Edit();
      Set(clone, PrepareName("F_STATE"), 0);
      if (TField* old = clone->FindField(PrepareName("F_OLDMONEY"))) SetIfHas(clone, PrepareName("F_MONEY"), old->AsVariant());
      Set(clone, PrepareName("F_ConsumeID"), Variant::Null());
      Set(clone, PrepareName("F_RECEIVEID"), Variant::Null());
      clone->Post();
      clone->Next();
    }
  }
}

// Sends the lines to the card service and replaces them with its answer. It does nothing outside
// this mode, once a checkout row exists, with more than one bill, or without a card on the bill;
// aTicketDelta is then null.
void TCashBehavior::CalcPackageTicketByCash(Variant& aTicketDelta) {
  aTicketDelta = Variant::Null();
  TClientDataSet* checkout = Bill().cdsCheckOut;
  TClientDataSet* receive = Bill().cdsReceive;
  TClientDataSet* lines = Bill().cdsConsume;
  if (!ShopParameter.IsUseRURMode || HasRow(checkout) || receive->RecordCount() > 1 || !lines->Active()) return;
  const int recNo = lines->RecNo();
  // SetData may change the number of rows, so the position is clamped: from row 5 with 3 rows left
  // it goes to row 3. The filter is dropped on every exit from here on.
  struct TRestore {
    TClientDataSet* l;
    int rec;
    ~TRestore() {
      l->SetFiltered(false);
      l->SetFilter(QString());
      if (l->RecordCount() > 0 && rec > 0) l->SetRecNo(std::min(rec, l->RecordCount()));
    }
  } restore{lines, recNo};
  const QString card = HasRow(receive) ? Str(receive, PrepareName("F_ExpenseCardID")) : QString();
  if (card.isEmpty()) return;
  TExpenseCardRuleClient cards;
  Variant ticketDelta;
  const Variant data = cards.CalculationPackageTicketByCash(Str(receive, PrepareName("F_HANDBRANDID")), card, lines->Data(),
                                                            CurrentShopID, ticketDelta);
  // An empty answer leaves the lines as they were.
  if (!data.isEmptyOrNull()) lines->SetData(data);
  aTicketDelta = ticketDelta.isEmptyOrNull() ? Variant::Null() : ticketDelta;
}

// Returns true when there is nothing to check, and otherwise only if the service reports zero
// errors. aExpenseCardDelta stays null unless the answer brings changes to save.
bool TCashBehavior::CheckExpenseCardConsumption(Variant& aExpenseCardDelta, QString& aMessage) {
  aExpenseCardDelta = Variant::Null();
  aMessage.clear();
  TClientDataSet* receive = Bill().cdsReceive;
  TClientDataSet* lines = Bill().cdsConsume;
  if (!ShopParameter.IsUseRURMode || !HasRow(receive) || !lines->Active()) return true;
  ClearFilter(lines);
  QStringList bills;
  {
    TRecNoKeeper keep(receive);
    for (receive->First(); !receive->Eof(); receive->Next()) bills << Quoted(Str(receive, PrepareName("F_ID")));
  }
  TClientDataSet sums;
  sums.FieldDefs().Add(PrepareName("F_ExpenseCardID"), ftWideString, 50);
  sums.FieldDefs().Add(PrepareName("F_GATHERINGSUM"), ftCurrency);
  sums.CreateDataSet();
  {
    TRecNoKeeper keep(lines);
    for (lines->First(); !lines->Eof(); lines->Next()) {
      const QString card = Str(lines, PrepareName("F_ExpenseCardID"));
      if (card.isEmpty()) continue;
      // Adds up per card what the lines cost after tickets: 100 less 20 and 50 less 0 on one card
      // give a single row of 130. Lines without a card are skipped.
      const Currency add = Money(lines, PrepareName("F_GATHERINGSUM")) - Money(lines, PrepareName("F_TICKETMONEY"));
      if (sums.Locate(PrepareName("F_ExpenseCardID"), Variant(card))) {
        sums.Edit();
        SetMoney(&sums, PrepareName("F_GATHERINGSUM"), Money(&sums, PrepareName("F_GATHERINGSUM")) + add);
      } else {
        sums.Append();
        Set(&sums, PrepareName("F_ExpenseCardID"), card);
        SetMoney(&sums, PrepareName("F_GATHERINGSUM"), add);
      }
      sums.Post();
    }
  }
  TExpenseCardRuleClient cards;
  // Starting at -1 means that a call which never sets the count is treated as a refusal.
  int errors = -1;
  const Variant data = cards.CheckAllowConsumptionByCash(bills.join(u','), sums.Data(), errors, aMessage);
  if (errors != 0) return false;
  if (!data.isEmptyOrNull()) {
    // The answer replaces the contents of the card dataset held by CdsDSSM, so its earlier rows
    // are lost.
    TClientDataSet* expense = CdsDSSM->cdsExpenseCard();
    expense->SetData(data);
    if (expense->ChangeCount() > 0) aExpenseCardDelta = expense->Delta();
  }
  return true;
}

// With the parameter off, the collected ids are left in place, not cleared.
void TCashBehavior::BackupDeletedBusinessData() {
  if (!ShopParameter.IsUseDelBusinessDataBackup) return;
  const QStringList lineIDs = CommaItems(Bill().DelBusinessDataConsumeIDs);
  const QStringList workerIDs = CommaItems(Bill().DelBusinessDataConsumeWorkerIDs);
  if (!lineIDs.isEmpty() || !workerIDs.isEmpty()) {
    TReceiveRuleClient bills;
    // Lines are sent with kind 3 and technician rows with kind 4, one call per id.
    for (const QString& id : lineIDs)
      if (!id.isEmpty()) bills.DeleteNotCheckoutBusinessDataToBackup(CurrentShopID, id, LoginUserName, QStringLiteral(u"删除"), 3);
    for (const QString& id : workerIDs)
      if (!id.isEmpty()) bills.DeleteNotCheckoutBusinessDataToBackup(CurrentShopID, id, LoginUserName, QStringLiteral(u"删除"), 4);
  }
  // Cleared only after all calls have returned, so an exception keeps both lists, and a repeat
  // sends again the ids that had already gone through.
  Bill().DelBusinessDataConsumeIDs.clear();
  Bill().DelBusinessDataConsumeWorkerIDs.clear();
}
