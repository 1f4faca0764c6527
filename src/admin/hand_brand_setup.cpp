#include "admin/hand_brand_setup.h"

#include "foundation/app_info.h"
#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"

namespace {

constexpr int HandBrandKind = 117;


// The first row of another tag with the value, on a cursor of its own.
bool Other(TClientDataSet* aTags, const char* aField, const QString& aValue, const QString& aOwnID,
           const std::function<void(TClientDataSet*)>& aFound) {
  if (!aTags || !aTags->Active() || aValue.isEmpty()) return false;
  TClientDataSet copy;
  copy.CloneCursor(aTags, true);
  for (copy.First(); !copy.Eof(); copy.Next())
    if (FieldText(&copy, aField) == aValue && (aOwnID.isEmpty() || FieldText(&copy, "F_ID") != aOwnID)) {
      aFound(&copy);
      return true;
    }
  return false;
}

}  // namespace

QString NextHandBrandNumber(const QString& aSaved, bool aSkipFour, bool* oNumeric) {
  bool ok = false;
  qlonglong n = aSaved.trimmed().toLongLong(&ok);
  if (oNumeric) *oNumeric = ok;
  if (!ok) return QString();
  do ++n;
  while (aSkipFour && QString::number(n).contains(u'4'));
  return QStringLiteral("%1").arg(n, aSaved.trimmed().size(), 10, QLatin1Char('0'));
}

QString HandBrandNumberRefusal(TClientDataSet* aTags, const QString& aNumber, const QString& aOwnID) {
  QString text;
  Other(aTags, "F_SHOWID", aNumber, aOwnID, [&](TClientDataSet* t) {
    const QString card = FieldText(t, "F_CARDID");
    text = QStringLiteral(u"手牌号:") + aNumber + QStringLiteral(u"已经存在！") + QStringLiteral(u"对应的卡号为:") +
           (card.isEmpty() ? QStringLiteral(u"卡号为空") : card);
  });
  return text;
}

QString HandBrandCardRefusal(TClientDataSet* aTags, TClientDataSet* aWorkers, const QString& aCardID,
                             const QString& aOwnID) {
  QString text;
  if (Other(aTags, "F_CARDID", aCardID, aOwnID, [&](TClientDataSet* t) {
        const QString number = FieldText(t, "F_SHOWID");
        text = QStringLiteral(u"卡号:") + aCardID + QStringLiteral(u"已经存在！") + QStringLiteral(u"对应的手牌号为:") +
               (number.isEmpty() ? QStringLiteral(u"编号为空") : number);
      }))
    return text;
  Other(aWorkers, "F_CARDID", aCardID, QString(), [&](TClientDataSet* w) {
    text = QStringLiteral(u"卡号:") + aCardID + QStringLiteral(u"已经被员工占用！工号为:") + FieldText(w, "F_ID");
  });
  return text;
}

QString LockerCardRefusal(TClientDataSet* aTags, const QString& aLockerCard, const QString& aOwnID) {
  QString text;
  Other(aTags, "F_CABINETLOCKCARDID", aLockerCard, aOwnID, [&](TClientDataSet* t) {
    text = QStringLiteral(u"锁柜号码已经被手牌【") + FieldText(t, "F_SHOWID") + QStringLiteral(u"】使用");
  });
  return text;
}

void THandBrandRecord::SetID(const QString& aID, const QString& aShop, const QString& aType, const QString& aState,
                             const QString& aGender, const QString& aNumber) {
  FID = aID;
  FTag->Close();
  FTag->SetData(THandBrandRuleClient().GetByID(aID));
  if (!aID.isEmpty()) return;
  FTag->Append();
  auto set = [this](const char* aField, const QString& aValue) {
    if (TField* f = FTag->FindField(QString::fromLatin1(aField))) f->SetAsString(aValue);
  };
  set("F_SHOPID", aShop.isEmpty() ? CurrentShopID : aShop);
  set("F_STATE", aState.isEmpty() ? QStringLiteral(u"空闲") : aState);
  set("F_TYPE", aGender.isEmpty() ? QStringLiteral(u"随意") : aGender);
  if (!aType.isEmpty()) set("F_HANDBRANDTYPEID", aType);
  if (!aNumber.isEmpty()) set("F_SHOWID", aNumber);
  if (TField* hide = FTag->FindField(QStringLiteral("F_ISHIDE"))) hide->SetAsInteger(0);
}

THandBrandRecord::TResult THandBrandRecord::Save(QString& oText) {
  oText.clear();
  const QString card = FieldText(FTag, "F_CARDID");
  if (!card.isEmpty() && card.size() != 10) {
    oText = HandBrandCardLengthText;
    return TResult::Refused;
  }
  TField* id = FTag->FieldByName(QStringLiteral("F_ID"));
  if (FID.isEmpty() && id->AsString().isEmpty()) {
    const QString drawn = TAutoIDRuleClient().GetNewStringIDByShop(HandBrandKind, CurrentShopID);
    if (FTag->State() == dsBrowse) FTag->Edit();
    id->SetAsString(drawn);
  }
  FTag->CheckBrowseMode();
  if (FTag->ChangeCount() == 0) throw EWexoException(QStringLiteral(u"您未进行任何数据修改!"));
  int errors = 0;
  QString message;
  THandBrandRuleClient().Save(FTag->Delta(), errors, message);
  if (errors != 0) {
    oText = QStringLiteral(u"有错误产生，请检查！") + message;
    return TResult::Refused;
  }
  FTag->MergeChangeLog();
  return TResult::Saved;
}

QString THandBrandRecord::StartNext(bool aContinuous, bool aSkipFour, QString& oText) {
  oText.clear();
  const QString shop = FieldText(FTag, "F_SHOPID"), type = FieldText(FTag, "F_HANDBRANDTYPEID"), state = FieldText(FTag, "F_STATE"),
                gender = FieldText(FTag, "F_TYPE"), saved = FieldText(FTag, "F_SHOWID");
  QString next;
  if (aContinuous) {
    bool numeric = false;
    next = NextHandBrandNumber(saved, aSkipFour, &numeric);
    if (!numeric) oText = HandBrandNotNumericText;
  }
  SetID(QString(), shop, type, state, gender, next);
  return next;
}
