/*
 * Reads, edits and sends promotions, spend-and-save offers and the points scheme through client
 * datasets handed in by the caller. Both kinds of offer run through one record class;
 * PromotionKind and ManJianKind supply the server calls, number kind and defaults in which they
 * differ. A save posts the row, numbers a new one, lets the caller add to it and sends the change
 * log, which is merged only after the server has accepted it. The card type functions share one
 * text format, so a change to it has to be made in all of them.
 */
#include "admin/promotion_setup.h"

#include "admin/card_type_setup.h"
#include "admin/master_data_editor.h"
#include "foundation/app_info.h"
#include "foundation/popedom.h"
#include "foundation/shared/assign_auto_ids.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/frontdesk/promotion_rule_client.h"
#include "proxies/members/integral_project_rule_client.h"

namespace {

TField* OfferField(TClientDataSet* aData, const char* aName) { return aData->FieldByName(QString::fromLatin1(aName)); }

// Zero is success, and so is any negative value other than -1.
bool OfferFailed(int aErrors) { return aErrors > 0 || aErrors == -1; }

}  // namespace

const QStringList& PromotionModeTexts() {
  // The index is the stored mode: the 0 that PromotionKind gives a new row means the first text.
  // Reordering the list would change what stored rows say.
  static const QStringList texts = {QStringLiteral(u"不参与促销，只使用会员本身折扣"), QStringLiteral(u"只参与促销折扣"),
                                    QStringLiteral(u"参与促销并享受促销会员折扣"),
                                    QStringLiteral(u"参与促销并享受会员本身折扣")};
  return texts;
}

QString CardTypeListText(const QStringList& aIds) {
  if (aIds.isEmpty()) return QString();
  return QStringLiteral(";") + aIds.join(u';') + QStringLiteral(";");
}

bool CardTypeListed(const QString& aList, const QString& aId) {
  // An empty id is turned away first, because the text searched for would otherwise be ";;".
  return !aId.isEmpty() && aList.contains(QStringLiteral(";") + aId + QStringLiteral(";"));
}

QStringList HiddenCardTypes(const QString& aList, const QStringList& aVisible) {
  QStringList hidden;
  // The enclosing semicolons yield empty parts, which are skipped. With ";3;7;3;9;" stored and 7
  // visible the result is 3, 9: a repeated id is kept once.
  for (const QString& id : aList.split(u';', Qt::SkipEmptyParts))
    if (!aVisible.contains(id) && !hidden.contains(id)) hidden << id;
  return hidden;
}

void FilterVisibleCardTypes(TClientDataSet* aTypes) {
  if (!aTypes->Active() || HasPopedomIn(UserPopedom, 151)) return;
  const bool logging = aTypes->LogChanges;
  // With logging off the removed rows stay out of the change log, so they can never be sent as
  // deletions. The former setting is put back after the loop.
  aTypes->LogChanges = false;
  aTypes->First();
  while (!aTypes->Eof()) {
    const QString shop = OfferField(aTypes, "F_SHOPID")->AsString();
    // Only a kept row is stepped over; a deletion brings up another row by itself, and a Next
    // after it would skip one.
    if (shop.isEmpty() || shop == CurrentShopID)
      aTypes->Next();
    else
      aTypes->Delete();
  }
  aTypes->LogChanges = logging;
  aTypes->First();
}

QString CardTypeNames(TClientDataSet* aTypes, const QString& aList) {
  QStringList names;
  if (aList.isEmpty() || !aTypes->Active()) return QString();
  TClientDataSet copy;
  // The walk runs on a cloned cursor, so the current row of aTypes does not move.
  copy.CloneCursor(aTypes, true);
  for (copy.First(); !copy.Eof(); copy.Next())
    if (CardTypeListed(aList, OfferField(&copy, "F_ID")->AsString())) names << OfferField(&copy, "F_NAME")->AsString();
  return names.join(u'|');
}

void TShopOfferRecord::SetID(const QString& aID) {
  FID = aID;
  FData->Close();
  // The read is made for "-1" too: its answer opens the dataset with the fields that the Append
  // and the defaults below need.
  FData->SetData(FKind.Read(aID));
  if (aID != NewOfferID) return;
  FData->Append();
  OfferField(FData, "F_ID")->SetAsString(NewOfferID);
  if (!CurrentShopID.isEmpty()) OfferField(FData, "F_SHOPID")->SetAsString(CurrentShopID);
  if (FKind.Defaults) FKind.Defaults(FData);
}

TShopOfferRecord::TResult TShopOfferRecord::Save(QString& oText, const std::function<void(TClientDataSet*)>& aBeforeSend) {
  oText.clear();
  if (!FData->Active() || FData->IsEmpty()) return TResult::Nothing;
  if (OfferField(FData, "F_NAME")->AsString().trimmed().isEmpty()) {
    oText = BlankOfferNameText;
    return TResult::BlankName;
  }
  // Posts a pending edit, so that the change count and the delta include it. The name is tested
  // before this, which leaves a row with a blank name still open for editing.
  FData->CheckBrowseMode();
  const bool isNew = OfferField(FData, "F_ID")->AsString() == NewOfferID;
  if (isNew) AssignAutoIDsByShop(FData, FKind.NumberKind, 2, CurrentShopID);
  if (aBeforeSend) {
    aBeforeSend(FData);
    // The callback may leave the row in edit state; it has to be posted before the changes are
    // counted.
    FData->CheckBrowseMode();
  }
  if (FData->ChangeCount() == 0) return TResult::Nothing;
  int errors = 0;
  QString message;
  FKind.Send(FData->Delta(), errors, message);
  if (OfferFailed(errors)) {
    if (isNew) {
      // The number drawn goes back to "-1", so that a second try draws anew.
      FData->Edit();
      OfferField(FData, "F_ID")->SetAsString(NewOfferID);
      FData->Post();
    }
    oText = OfferSaveFailureText + message;
    return TResult::Refused;
  }
  FData->MergeChangeLog();
  if (isNew) SetID(NewOfferID);
  return TResult::Saved;
}

TShopOfferRecord::TKind PromotionKind() {
  TShopOfferRecord::TKind kind;
  kind.NumberKind = 23;
  kind.Read = [](const QString& aID) { return TPromotionRuleClient().GetByAutoID(aID); };
  kind.Send = [](const Variant& aDelta, int& oErrors, QString& oMessage) {
    TPromotionRuleClient().Save(aDelta, oErrors, oMessage);
  };
  kind.Defaults = [](TClientDataSet* aRow) {
    OfferField(aRow, "F_STARTPERIODTIME")->SetAsDateTime(TDateTime::EncodeTime(0, 0, 0));
    OfferField(aRow, "F_ENDPERIODTIME")->SetAsDateTime(TDateTime::EncodeTime(23, 59, 59));
    for (const TCardGoodsType& t : CardGoodsTypes()) {
      const QString rebate = QString::fromLatin1(t.RebateField);
      aRow->FieldByName(rebate)->SetAsCurrency(Currency(100));
      // The flag's name is the rebate field's without its "F_": F_CLIENTREBATE would give
      // F_ISUSECLIENTREBATE.
      aRow->FieldByName(QStringLiteral("F_ISUSE") + rebate.mid(2))->SetAsInteger(1);
    }
    OfferField(aRow, "F_CLIENTREBATE")->SetAsCurrency(Currency(100));
    OfferField(aRow, "F_ISUSECLIENTREBATE")->SetAsInteger(1);
    OfferField(aRow, "F_REBATEMODE")->SetAsInteger(0);
    OfferField(aRow, "F_VIPMODE")->SetAsInteger(0);
    for (const char* day : {"MON", "TUES", "WEDNES", "THURS", "FRI", "SATUR", "SUN"})
      aRow->FieldByName(QStringLiteral("F_IS%1DAYTOUSE").arg(QLatin1String(day)))->SetAsInteger(1);
  };
  return kind;
}

TShopOfferRecord::TKind ManJianKind() {
  TShopOfferRecord::TKind kind;
  kind.NumberKind = 133;
  kind.Read = [](const QString& aID) { return TPromotionRuleClient().GetManJianByID(aID); };
  kind.Send = [](const Variant& aDelta, int& oErrors, QString& oMessage) {
    TPromotionRuleClient().SaveManJian(aDelta, oErrors, oMessage);
  };
  kind.Defaults = [](TClientDataSet* aRow) { OfferField(aRow, "F_AVAILABLE")->SetAsInteger(1); };
  return kind;
}

void StoreCardTypes(TClientDataSet* aPromotion, const QStringList& aTicked, const QStringList& aVisible) {
  TField* field = OfferField(aPromotion, "F_CARDTYPEID");
  // With ";1;9;" stored, 1 and 2 visible and only 2 ticked, the new text is ";2;9;": 1 was
  // unticked, 9 is hidden and stays.
  const QString text = CardTypeListText(aTicked + HiddenCardTypes(field->AsString(), aVisible));
  // An equal text leaves the row alone, so that Save can still find nothing to send.
  if (text == field->AsString()) return;
  aPromotion->Edit();
  if (text.isEmpty())
    field->Clear();
  else
    field->SetAsString(text);
  aPromotion->Post();
}

void TIntegralProjectRecord::Load() {
  FData->Close();
  FData->SetData(TIntegralProjectRuleClient().GetAll(true));
  FData->First();
}

TIntegralProjectRecord::TResult TIntegralProjectRecord::Save(QString& oText) {
  oText.clear();
  if (!FData->Active() || FData->IsEmpty()) return TResult::Nothing;
  // Tested before the row is posted, so a refused zero stays open for correction.
  if (OfferField(FData, "F_INTEGRALTOMONEY")->AsCurrency() == Currency()) {
    oText = PointsToMoneyZeroText;
    return TResult::Zero;
  }
  FData->CheckBrowseMode();
  if (FData->ChangeCount() == 0) return TResult::Nothing;
  int errors = 0;
  QString message;
  TIntegralProjectRuleClient().Save(FData->Delta(), errors, message);
  if (OfferFailed(errors)) {
    oText = DefaultFailurePrefix + message;
    return TResult::Refused;
  }
  FData->MergeChangeLog();
  // Reads the scheme again, so that the window shows the row as the server holds it.
  Load();
  return TResult::Saved;
}
