/*
 * Keeps a list of hang records in FRows and carries out the changes to them through the receive
 * rule server. The three loads close the dataset and pass the server's rows to Fill, which also
 * sets the captions. The commands act on the current row: they check it, ask the user, send the
 * change, show the outcome and then read the shop list again, so the list reflects the server and
 * not a local edit. Hang works on a second, temporary list, and shares the worker number check
 * with ModifyWorker.
 */
#include "reception/hang_receives.h"

#include <QVariant>

#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "foundation/shared/wexo_background_worker.h"
#include "reception/receive_records.h"
#include "reception/reception_messages.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"

namespace {

constexpr int HangIDKind = 189;

// An absent column reads as empty text, so callers need not know which columns the server sent.
QString Text(TClientDataSet* ds, const char* field) {
  TField* f = ds->FindField(QString::fromLatin1(field));
  return f == nullptr ? QString() : f->AsString();
}

// The hang grid's columns and captions, set by every load: the list is
// read again after a cancel or an edit as after the panel's query.
void CaptionHangRows(TClientDataSet* ds) {
  ApplyReceptionCaptions(ds, {QStringLiteral("F_ID"), QStringLiteral("F_RECEIVEID"), QStringLiteral("F_WORKER"),
                              QStringLiteral("F_REASON"), QStringLiteral("F_REMARK"), QStringLiteral("F_USERID"),
                              QStringLiteral("F_DATETIME"), QStringLiteral("F_ISCANCELED"), QStringLiteral("F_CANCELID"),
                              QStringLiteral("F_ROOMID"), QStringLiteral("F_HANDBRANDID"), QStringLiteral("F_SHOPID")});
  // Applied after ApplyReceptionCaptions, so these captions are the ones that stay. Columns
  // missing from the loaded rows are skipped.
  static const struct {
    const char* field;
    const char16_t* caption;
  } own[] = {{"F_ID", u"编号"}, {"F_DATETIME", u"时间"}, {"F_ROOMID", u"房间"}, {"F_HANDBRANDID", u"手牌"}, {"F_SHOPID", u"挂单店号"}};
  for (const auto& c : own)
    if (TField* f = ds->FindField(QString::fromLatin1(c.field))) f->SetDisplayLabel(QString::fromUtf16(c.caption));
}

// Run after a hang and after a cancel, whatever the server answered; changing the reason or the
// worker does not call it.
void RefreshBoards() {
  TRoomRuleClient().GenerateRoomFastForShow(CurrentShopID);
  TWexoBackgroundWorker::Schedule(1005);
}

}  // namespace

THangReceives::THangReceives() : FRows(std::make_unique<TClientDataSet>()) {}

void THangReceives::Fill(const Variant& aRows) {
  const checkout::TControlsOff quiet(FRows.get());  // the grid shows the captions
  FRows->SetData(aRows);
  CaptionHangRows(FRows.get());
}
THangReceives::~THangReceives() = default;

void THangReceives::LoadShop(const QString& aWorker) {
  FRows->Close();
  Fill(TReceiveRuleClient().GetPartHanged(CurrentShopID));
  // The server returns the records of all workers; the choice of one worker is made here, on the
  // loaded rows.
  if (!aWorker.isEmpty()) {
    FRows->SetFilter(QStringLiteral("F_WORKER=") + QuotedFilterText(aWorker));
    FRows->SetFiltered(true);
  }
}

void THangReceives::LoadShopByDate(const QString& aStart, const QString& aEnd, const QString& aWorker) {
  FRows->Close();
  Fill(TReceiveRuleClient().GetPartHangedByDateTime(CurrentShopID, aStart, aEnd));
  if (!aWorker.isEmpty()) {
    FRows->SetFilter(QStringLiteral("F_WORKER=") + QuotedFilterText(aWorker));
    FRows->SetFiltered(true);
  }
}

bool THangReceives::LoadBill(const QString& aReceiveID) {
  FRows->Close();
  Fill(TReceiveRuleClient().GetHangReceiveByReceiveID(aReceiveID));
  bool valid = false;
  // A bill can have several records, for example a cancelled one followed by a valid one, so each
  // row is looked at until one is valid. CurrentIsValid reads the current row, which is why the
  // cursor itself has to move; it is put back on the first row afterwards.
  for (FRows->First(); !FRows->Eof(); FRows->Next()) valid = valid || CurrentIsValid();
  FRows->First();
  return valid;
}

bool THangReceives::CurrentIsValid() const {
  if (!FRows->Active() || FRows->RecordCount() == 0) return false;
  // Either mark alone makes a record invalid: flag 0 with a filled cancel id is as cancelled as
  // flag 1. A cancel id of blanks counts as none.
  return FRows->FieldByName(QStringLiteral("F_ISCANCELED"))->AsInteger() != 1 &&
         FRows->FieldByName(QStringLiteral("F_CANCELID"))->AsString().trimmed().isEmpty();
}

QString THangReceives::WorkerRefusal(const QString& aWorker) {
  const QString w = aWorker.trimmed();
  if (w.isEmpty() || IsPlaceholderWorker(w)) return QStringLiteral("工号[%1]非法!!").arg(w);
  // The lookup asks for the same column it searches by, so an empty answer means that no worker
  // has this number. Blank and placeholder numbers were turned away above with their own message.
  if (RowText(CdsDSSM->cdsWorker(), QStringLiteral("F_ID"), Variant(w), QStringLiteral("F_ID")).isEmpty())
    return QStringLiteral("您输入的工号[%1]不存在").arg(w);
  return QString();
}

// Checks come first and cost the user nothing: the view, then an existing valid record, then the
// input, then the worker number. Only after these is a record built and sent.
THangReceives::THangResult THangReceives::Hang(const QString& aReceiveID, const QString& aRoomShowID,
                                               const QString& aHandBrandShowID, bool aCheckedOutView) {
  if (aCheckedOutView) {
    ReceptionInfo(QStringLiteral("已结账的接待单"));
    return THangResult::CheckedOut;
  }
  // Asked of the server also while the hang panel is hidden.
  THangReceives bill;
  // A separate list, so that the panel's rows are not replaced by those of one bill. It also
  // leaves an open dataset with the server's columns, to which the new record is appended below.
  if (bill.LoadBill(aReceiveID)) return THangResult::AlreadyHung;
  // Reason and work number in one box.
  QStringList answers{QStringLiteral("挂单"), QString()};
  if (!TMessageBoxHost::Current().InputQueries(nullptr, QStringLiteral("请输入挂单原因"),
                                               {QStringLiteral("挂单原因"), QStringLiteral("工号")}, &answers))
    return THangResult::Cancelled;
  // The answers come back in the order of the prompts: reason first, worker number second.
  const QString reason = answers.value(0), worker = answers.value(1);
  const QString refusal = WorkerRefusal(worker);
  if (!refusal.isEmpty()) {
    ReceptionInfo(refusal);
    LoadShop();
    return THangResult::BadWorker;
  }
  TClientDataSet* ds = bill.Rows();
  ds->Append();
  ds->FieldByName(QStringLiteral("F_ID"))->SetAsString(GetNewStringIDByShop(HangIDKind));
  ds->FieldByName(QStringLiteral("F_USERID"))->SetAsString(LoginUserName);
  ds->FieldByName(QStringLiteral("F_REASON"))->SetAsString(reason);
  ds->FieldByName(QStringLiteral("F_WORKER"))->SetAsString(worker.trimmed());
  ds->FieldByName(QStringLiteral("F_REMARK"))->SetAsString(QString());
  ds->FieldByName(QStringLiteral("F_RECEIVEID"))->SetAsString(aReceiveID);
  // The flag 0 here and the empty cancel id below are what CurrentIsValid takes for a valid
  // record.
  ds->FieldByName(QStringLiteral("F_ISCANCELED"))->SetAsInteger(0);
  ds->FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(RoutineNow());
  ds->FieldByName(QStringLiteral("F_CANCELID"))->SetAsString(QString());
  ds->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  // Despite the column names, the shown numbers of room and hand tag are stored here, not their
  // ids.
  ds->FieldByName(QStringLiteral("F_ROOMID"))->SetAsString(aRoomShowID);
  ds->FieldByName(QStringLiteral("F_HANDBRANDID"))->SetAsString(aHandBrandShowID);
  ds->Post();
  QString message;
  // Delta holds just the changes since the load, so older cancelled records of the bill are not
  // sent again. The record must be posted before this to be part of it. The shop setting is passed
  // negated: when it is on, the server gets false.
  const bool ok = TReceiveRuleClient().AddHangReceive(aReceiveID, ds->Delta(),
                                                             !ShopParameter.DontEmptyRoomIDWhenHangReceive, message);
  ReceptionInfo(ok ? QStringLiteral("挂单成功") : QStringLiteral("挂单失败:") + message);
  // Read again after a failure too, since the list may have been out of date.
  LoadShop();
  RefreshBoards();
  return ok ? THangResult::Done : THangResult::Failed;
}

bool THangReceives::ModifyReason() {
  if (!FRows->Active() || FRows->RecordCount() == 0 || !CurrentIsValid()) return false;
  const QString old = Text(FRows.get(), "F_REASON");
  QString reason = old;
  if (!ReceptionInput(QStringLiteral("请输入新挂单原因"), QStringLiteral("新挂单原因"), reason)) return false;
  // An unchanged text ends here, without a call to the server.
  if (reason == old) {
    ReceptionInfo(QStringLiteral("未修改"));
    return false;
  }
  QString message;
  // The record's id is taken from the current row, so this has to come before LoadShop replaces
  // the rows.
  const bool ok = TReceiveRuleClient().ModifyHangReceive(Text(FRows.get(), "F_ID"), reason, message);
  ReceptionInfo(ok ? QStringLiteral("修改成功") : QStringLiteral("修改失败:") + message);
  LoadShop();
  return ok;
}

bool THangReceives::ModifyWorker() {
  if (!FRows->Active() || FRows->RecordCount() == 0 || !CurrentIsValid()) return false;
  const QString old = Text(FRows.get(), "F_WORKER");
  QString worker = old;
  if (!ReceptionInput(QStringLiteral("请输入新挂单人"), QStringLiteral("挂单人"), worker)) return false;
  if (worker == old) {
    ReceptionInfo(QStringLiteral("未修改"));
    return false;
  }
  // The same check as for a new hang, but a bad number leaves the list as it is.
  const QString refusal = WorkerRefusal(worker);
  if (!refusal.isEmpty()) {
    ReceptionInfo(refusal);
    return false;
  }
  QString message;
  const bool ok = TReceiveRuleClient().ModifyHangReceiveWorker(Text(FRows.get(), "F_ID"), worker.trimmed(), message);
  ReceptionInfo(ok ? QStringLiteral("修改成功") : QStringLiteral("修改失败:") + message);
  LoadShop();
  return ok;
}

bool THangReceives::Cancel() {
  if (!FRows->Active() || FRows->RecordCount() == 0 || !CurrentIsValid()) return false;
  QString reason;
  if (!ReceptionInput(QStringLiteral("请输入取消理由"), QStringLiteral("取消理由"), reason)) return false;
  QString message;
  // The login user and the shop go along with the reason, which may be empty.
  const bool ok = TReceiveRuleClient().CancelHangReceive(Text(FRows.get(), "F_ID"), LoginUserName, reason,
                                                                CurrentShopID, message);
  ReceptionInfo(ok ? QStringLiteral("已取消") : QStringLiteral("取消失败:") + message);
  LoadShop();
  RefreshBoards();
  return ok;
}

QString THangReceives::BillFilter() const {
  if (!FRows->Active() || FRows->RecordCount() == 0) return QString();
  QStringList ids;
  TClientDataSet view;
  // Walking a clone keeps the grid's current row where it is.
  view.CloneCursor(FRows.get(), true, true);
  for (view.First(); !view.Eof(); view.Next()) ids << view.FieldByName(QStringLiteral("F_RECEIVEID"))->AsString();
  // The hang records name the bill in F_RECEIVEID, while the browser's rows are filtered by F_ID.
  return QStringLiteral("F_ID in (") + QuotedFilterList(ids) + u')';
}
