#include "cards/money_log.h"

#include "foundation/json_converter.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"

namespace {

// The JSON keys of the cloud path; the other fields take the converter's
// default (id, action, remark).
const std::pair<const char*, const char*> MoneyLogJsonKeys[] = {
    {"F_DATETIME", "dateTime"},   {"F_USERID", "userId"},         {"F_OLDMONEY", "oldMoney"},
    {"F_CURMONEY", "curMoney"},   {"F_KEYID", "keyId"},           {"F_OLDDATETIME", "oldDateTime"},
    {"F_SHOPID", "shopId"},       {"F_MEMBERID", "memberId"},     {"F_MEMBERNAME", "memberName"},
    {"F_UNSUPPLEMENTID", "unsupplementId"}};

}  // namespace

TMoneyLog::TMoneyLog() : FRows(std::make_unique<TClientDataSet>()) {
  TFieldDefs& d = FRows->FieldDefs();
  d.Add(QStringLiteral("F_ID"), ftString, 20);
  d.Add(QStringLiteral("F_DATETIME"), ftDateTime, 0);
  d.Add(QStringLiteral("F_ACTION"), ftWideString, 10);
  d.Add(QStringLiteral("F_USERID"), ftString, 10);
  d.Add(QStringLiteral("F_OLDMONEY"), ftCurrency, 0);
  d.Add(QStringLiteral("F_CURMONEY"), ftCurrency, 0);
  d.Add(QStringLiteral("F_KEYID"), ftString, 20);
  d.Add(QStringLiteral("F_OLDDATETIME"), ftDateTime, 0);
  d.Add(QStringLiteral("F_SHOPID"), ftString, 10);
  d.Add(QStringLiteral("F_MEMBERID"), ftString, 20);
  d.Add(QStringLiteral("F_MEMBERNAME"), ftString, 20);
  d.Add(QStringLiteral("F_REMARK"), ftString, 100);
  d.Add(QStringLiteral("F_UNSUPPLEMENTID"), ftString, 20);
  FRows->CreateDataSet();
  for (const auto& [name, key] : MoneyLogJsonKeys)
    FRows->FieldByName(QString::fromLatin1(name))->ConstraintErrorMessage = QString::fromLatin1(key);
}

TMoneyLog::~TMoneyLog() = default;

void TMoneyLog::StartAppend() {
  if (FRows->State() == dsInsert || FRows->State() == dsEdit) return;
  FRows->Append();
  FIsAppending = true;
}

void TMoneyLog::SetText(const char* aField, const QString& aValue) {
  if (FIsAppending) FRows->FieldByName(QString::fromLatin1(aField))->SetAsString(aValue);
}

void TMoneyLog::SetDateTime() {
  if (FIsAppending) FRows->FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(RoutineNow());
}
void TMoneyLog::SetAction(const QString& aAction) { SetText("F_ACTION", aAction); }
void TMoneyLog::SetAutoID(const QString& aID) { SetText("F_ID", aID); }
void TMoneyLog::SetUserID(const QString& aUserID) { SetText("F_USERID", aUserID); }
void TMoneyLog::SetShopID(const QString& aShopID) { SetText("F_SHOPID", aShopID); }
void TMoneyLog::SetMemberID(const QString& aMemberID) { SetText("F_MEMBERID", aMemberID); }
void TMoneyLog::SetMemberName(const QString& aMemberName) { SetText("F_MEMBERNAME", aMemberName); }
void TMoneyLog::SetKeyID(const QString& aKeyID) { SetText("F_KEYID", aKeyID); }
void TMoneyLog::SetOldMoney(Currency aOldMoney) {
  if (FIsAppending) FRows->FieldByName(QStringLiteral("F_OLDMONEY"))->SetAsCurrency(aOldMoney);
}
void TMoneyLog::SetCurMoney(Currency aCurMoney) {
  if (FIsAppending) FRows->FieldByName(QStringLiteral("F_CURMONEY"))->SetAsCurrency(aCurMoney);
}

void TMoneyLog::SetOldDateTime(TDateTime aOldDateTime) {
  if (FIsAppending) FRows->FieldByName(QStringLiteral("F_OLDDATETIME"))->SetAsDateTime(aOldDateTime);
}
void TMoneyLog::SetUnSupplementID(const QString& aUnSupplementID) {
  SetText("F_UNSUPPLEMENTID", aUnSupplementID);
}

void TMoneyLog::SetRemark(const QString& aRemark) {
  if (!FIsAppending) return;
  SetRemark();
  SetText("F_REMARK",
          FRows->FieldByName(QStringLiteral("F_REMARK"))->AsString() + QStringLiteral(u"金:") + aRemark);
}

void TMoneyLog::SetRemark() {
  if (!FIsAppending) return;
  const QString action = FRows->FieldByName(QStringLiteral("F_ACTION"))->AsString();
  const Currency old = FRows->FieldByName(QStringLiteral("F_OLDMONEY"))->AsCurrency();
  const Currency cur = FRows->FieldByName(QStringLiteral("F_CURMONEY"))->AsCurrency();
  SetText("F_REMARK", QStringLiteral(u"通过[") + action + QStringLiteral(u"]余额从[") + old.toString() +
                          QStringLiteral(u"]变化到[") + cur.toString() + u']');
}

void TMoneyLog::StopAppend() {
  if (FRows->State() == dsInsert || FRows->State() == dsEdit) FRows->Post();
  FIsAppending = false;
}

void TMoneyLog::Cancel() {
  if (FRows->State() == dsInsert || FRows->State() == dsEdit) FRows->Cancel();
  FIsAppending = false;
}

int TMoneyLog::ChangeCount() const { return FRows->ChangeCount(); }

Variant TMoneyLog::Delta() const { return FRows->ChangeCount() > 0 ? FRows->Delta() : Variant::Null(); }

Variant TMoneyLog::JsonString() const {
  if (FRows->ChangeCount() == 0 || FRows->IsEmpty()) return Variant::Null();
  return Variant(DataSetToJSONObjectText(FRows.get()));
}
