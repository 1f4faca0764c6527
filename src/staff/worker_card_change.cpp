/*
 * Edits one card change together with the record of the worker it belongs to. Load opens or starts
 * the change, TakeWorker fills in the worker and his old card, CheckNewCard tests the new one, and
 * Save sends the changes of both records in one call. FWorker links these steps: Save can pass the
 * card on to the worker only if Load or TakeWorker has read him. Save does not repeat
 * CheckNewCard, so the caller runs it beforehand.
 */
#include "staff/worker_card_change.h"

#include "foundation/app_info.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "staff/staff_event.h"

namespace {

constexpr int CardChangeNumberKind = 98;

// Only a browsing record is switched to edit; one being inserted stays in insert. Posting is left
// to the caller.
void SetCardText(TClientDataSet& d, const char* aField, const QString& aText) {
  if (d.State() == dsBrowse) d.Edit();
  d.FieldByName(QString::fromLatin1(aField))->SetAsString(aText);
}

}  // namespace

TWorkerCardChange::TWorkerCardChange()
    : FRecord(std::make_unique<TClientDataSet>(QStringLiteral("cdsCardChange"))),
      FWorker(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorker"))) {}

TWorkerCardChange::~TWorkerCardChange() = default;

// Editing a change loads its worker too, so that a new card reaches him.
void TWorkerCardChange::Load(const QString& aID) {
  FID = aID.trimmed();
  FRecord->SetData(TWorkerRuleClient().GetWorkerCardChangeByID(FID));
  // Drops the worker of the previous change, so that Save cannot put a new card on him.
  FWorker->Close();
  if (!FID.isEmpty()) {
    if (!FRecord->IsEmpty()) FWorker->SetData(TWorkerRuleClient().GetByID(FieldText(*FRecord, "F_WORKERID").trimmed()));
    return;
  }
  FRecord->Append();
  // Save recognises an unsaved change by this very text and then draws the real id.
  FRecord->FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("-10000"));
  FRecord->FieldByName(QStringLiteral("F_MONEY"))->SetAsFloat(0);
  if (!CurrentShopID.isEmpty()) FRecord->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  FRecord->FieldByName(QStringLiteral("F_USERNAME"))->SetAsString(LoginUserName);
  FRecord->FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(RoutineNow().DatePart());
}

// An unknown number or a departed worker is refused before anything is written to the change.
QString TWorkerCardChange::TakeWorker(const QString& aNumber) {
  const QString number = aNumber.trimmed();
  const QString archives = GetWorkerArchivesID(number);
  if (archives.isEmpty()) return QStringLiteral(u"员工编号[") + number + QStringLiteral(u"]不存在!");
  if (IsDepartedWorker(archives)) return DepartedWorkerText();
  SetCardText(*FRecord, "F_WORKERID", archives);
  TClientDataSet* shared = CdsDSSM ? CdsDSSM->cdsWorkerAllNatural() : nullptr;
  // The worker's own shop replaces the one Load entered; that one stays when the list is closed or
  // names no shop.
  if (shared && shared->Active()) {
    const QString shop = shared->Lookup(QStringLiteral("F_ARCHIVESID"), Variant(archives), QStringLiteral("F_SHOPID")).toString();
    if (!shop.isEmpty()) SetCardText(*FRecord, "F_SHOPID", shop);
  }
  // Kept for Save, which compares the new card with this record and writes it there.
  FWorker->SetData(TWorkerRuleClient().GetByID(archives));
  if (FWorker->IsEmpty()) return QStringLiteral(u"输入的工号未找到,请重新输入.");
  SetCardText(*FRecord, "F_OLDCARDID", FieldText(*FWorker, "F_CARDID").trimmed());
  return QString();
}

// Hand tags are looked up in the shared list first, and the server is asked about workers only if
// no tag has the card. The worker is taken from the change, so TakeWorker comes before this.
QString TWorkerCardChange::CheckNewCard(const QString& aCard) {
  const QString card = aCard.trimmed();
  if (card.isEmpty()) return QString();
  TClientDataSet* tags = CdsDSSM ? CdsDSSM->cdsHandBrand() : nullptr;
  if (tags && tags->Active() && !tags->Lookup(QStringLiteral("F_CARDID"), Variant(card), QStringLiteral("F_ID")).isEmptyOrNull())
    return QStringLiteral(u"卡号:") + card + QStringLiteral(u"已经被手牌占用！");
  QString holder;
  if (TWorkerRuleClient().CheckCardIdIsUsed(FieldText(*FRecord, "F_WORKERID").trimmed(), card, holder))
    return QStringLiteral(u"卡号:") + card + QStringLiteral(u"已经被") + holder + QStringLiteral(u"号员工使用！");
  return QString();
}

bool TWorkerCardChange::Save(QString& oRefusal) {
  // Posts an edit still open, so that ChangeCount sees it.
  FRecord->CheckBrowseMode();
  if (FRecord->ChangeCount() == 0) return true;
  const QString card = FieldText(*FRecord, "F_NEWCARDID").trimmed();
  Variant worker;
  // The worker is sent only when a new card is given and differs from his present one; otherwise
  // the variant stays empty and the change goes alone.
  if (!card.isEmpty() && FWorker->Active() && !FWorker->IsEmpty() && FieldText(*FWorker, "F_CARDID").trimmed() != card) {
    SetCardText(*FWorker, "F_CARDID", card);
    FWorker->Post();
    worker = FWorker->Delta();
  }
  // The id is drawn only when saving, so an abandoned change uses none. After a refused save the
  // record keeps its id, and a retry draws no second one.
  if (FieldText(*FRecord, "F_ID").trimmed() == QStringLiteral("-10000")) {
    SetCardText(*FRecord, "F_ID", TAutoIDRuleClient().GetNewStringIDByShop(CardChangeNumberKind, CurrentShopID));
    FRecord->Post();
  }
  int errors = 0;
  QString message;
  TWorkerRuleClient().SaveWorkerCardChange(FRecord->Delta(), worker, errors, message);
  if (errors != 0) {
    // Puts the old card back into FWorker. Otherwise the next Save would find the new card already
    // there and leave the worker out.
    if (FWorker->Active()) FWorker->CancelUpdates();
    oRefusal = QStringLiteral(u"保存失败:") + message;
    return false;
  }
  // FID is still empty after a new change is saved, so this starts the next blank one; an existing
  // change is read again.
  Load(FID);
  return true;
}

QString DeleteWorkerCardChange(const QString& aID) {
  TClientDataSet change;
  change.SetData(TWorkerRuleClient().GetWorkerCardChangeByID(aID));
  // Exactly one row is required, which also catches a change that someone else has deleted
  // meanwhile.
  if (change.RecordCount() != 1) return QStringLiteral(u"未找到要删除的数据,可能已经删除了!");
  change.Delete();
  int errors = 0;
  QString message;
  TWorkerRuleClient().SaveWorkerCardChange(change.Delta(), Variant(), errors, message);
  return errors != 0 ? QStringLiteral(u"保存失败:") + message : QString();
}
