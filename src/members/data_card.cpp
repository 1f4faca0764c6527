/*
 * Loads, filters and edits data cards held in client datasets and passes changes to the server
 * through rule clients. The list functions work on a dataset the caller owns, while TEditor owns a
 * dataset for a single card. In the editor Load must come first, since it opens the card and marks
 * the required fields; Put and LookUpMember then change it, and Save posts it and sends the delta.
 */
#include "members/data_card.h"

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "members/record_edits.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/staff/dye_burn_rule_client.h"

namespace {

QString CardQ(const char16_t* a) { return QString::fromUtf16(a); }

TField* CardField(TClientDataSet& d, const char* aField) { return d.FieldByName(QLatin1String(aField)); }

// Both a positive count and -1 mean failure; 0 passes.
bool CardFailed(int aErrors) { return aErrors > 0 || aErrors == -1; }

// Zero padding makes text order match calendar order: "02-09" sorts before "10-01", so the window
// test can compare strings.
QString MonthDay(const QDate& aDate) { return aDate.toString(QStringLiteral("MM-dd")); }

}  // namespace

namespace DataCard {

void Load(TClientDataSet& aList, const QString& aStartDate, const QString& aEndDate, const QString& aShops) {
  aList.Close();
  aList.SetData(TDyeBurnRuleClient().GetByBetweenDate(aStartDate, aEndDate, aShops));
}

bool BirthdayInWindow(const QDate& aBorn, const QDate& aFrom, const QDate& aTo) {
  if (!aBorn.isValid()) return false;
  const QString md = MonthDay(aBorn), from = MonthDay(aFrom), to = MonthDay(aTo);
  // From 12-20 to 01-10 the start sorts after the end, so either side suffices: 01-05 passes by md
  // <= to, while 06-15 fails both tests.
  return from <= to ? from <= md && md <= to : md >= from || md <= to;
}

void ApplyBirthdayFilter(TClientDataSet& aList, bool aOnlyBirthday, const QDate& aFrom, const QDate& aTo) {
  // The dates are captured by value because the filter stays on the list after this call returns.
  if (aOnlyBirthday)
    aList.OnFilterRecord = [aFrom, aTo](TClientDataSet* aRows, bool& aAccept) {
      const TField* born = aRows->FindField(QStringLiteral("F_BORNDATE"));
      aAccept = born && !born->IsNull() && BirthdayInWindow(born->AsDateTime().toQDate(), aFrom, aTo);
    };
  else
    aList.OnFilterRecord = nullptr;
  aList.SetFilter(QStringLiteral("1=1"));
  aList.SetFiltered(false);
  aList.SetFiltered(true);
}

QStringList Mobiles(TClientDataSet& aList, bool aSkipEmpty) {
  QStringList numbers;
  if (!aList.Active()) return numbers;
  for (aList.First(); !aList.Eof(); aList.Next()) {
    const QString mobile = CardField(aList, "F_MOVETEL")->AsString().trimmed();
    // Without aSkipEmpty blank numbers stay in, giving one entry per visited row.
    if (!mobile.isEmpty() || !aSkipEmpty) numbers << mobile;
  }
  aList.First();
  return numbers;
}

bool Delete(TClientDataSet& aList) {
  if (!aList.Active() || aList.IsEmpty()) return false;
  if (!AppAsk(CardQ(u"您真的要删除吗？"), true)) return false;
  QString message;
  // The server deletes first, so a refusal leaves the local row in place.
  if (!TDyeBurnRuleClient().DeleteByAutoID(CardField(aList, "F_AUTOID")->AsInteger(), message)) {
    AppInfo(CardQ(u"删除失败！") + message, MB::ICONERROR);
    return false;
  }
  aList.Delete();
  // The server has already deleted the card, so the deletion must not stay behind as a pending
  // change.
  aList.MergeChangeLog();
  return true;
}

TEditor::TEditor() : FCard(std::make_unique<TClientDataSet>(QStringLiteral("cdsDyeBurn"))) {}
TEditor::~TEditor() = default;

void TEditor::Load(int aAutoID) {
  TClientDataSet& d = *FCard;
  d.Close();
  d.SetData(TDyeBurnRuleClient().GetByAutoID(aAutoID));
  // Save relies on this: Post raises when a required field is null.
  for (const char* name : {"F_NAME", "F_DATE", "F_MONEY"}) CardField(d, name)->Required = true;
  if (aAutoID >= 0) return;
  d.Append();
  CardField(d, "F_DATE")->SetAsDateTime(TDateTime::fromQDate(QDate::currentDate()));
  CardField(d, "F_MONEY")->SetAsCurrency(Currency());
  CardField(d, "F_USERNAME")->SetAsString(LoginUserName);
  if (!CurrentShopID.isEmpty()) CardField(d, "F_SHOPID")->SetAsString(CurrentShopID);
}

bool TEditor::IsNew() const { return FCard->State() == dsInsert; }

QString TEditor::Text(const char* aField) const {
  return FieldText(FCard.get(), aField);
}

void TEditor::Put(const char* aField, const QString& aText) { PutRecordText(*FCard, aField, aText); }

bool TEditor::LookUpMember(const QString& aClientID) {
  TClientDataSet member;
  member.SetData(TClientRuleClient().GetVByID(aClientID));
  if (member.IsEmpty()) {
    AppInfo(CardQ(u"您输入的会员不存在,请检查!"));
    return false;
  }
  // A card that is only being browsed keeps its values, yet the result still tells whether the
  // member exists.
  if (FCard->State() == dsEdit || FCard->State() == dsInsert)
    for (const char* name : {"F_NAME", "F_TELEPHONE", "F_MOVETEL"}) Put(name, CardField(member, name)->AsString());
  return true;
}

bool TEditor::Save() {
  TClientDataSet& d = *FCard;
  try {
    // After a refused save the card is already posted and numbered, so a second Save skips this
    // block and sends the pending delta again.
    if (d.State() == dsInsert && CardField(d, "F_AUTOID")->IsNull()) {
      // The number is taken only once the required values are there.
      for (const char* name : {"F_NAME", "F_DATE", "F_MONEY"})
        if (CardField(d, name)->IsNull()) d.Post();
      CardField(d, "F_AUTOID")->SetAsInteger(TAutoIDRuleClient().GetNewAutoID(17, 1));
    }
    if (d.State() == dsInsert || d.State() == dsEdit) d.Post();
  } catch (const std::exception& e) {
    AppError(QString::fromUtf8(e.what()));
    return false;
  }
  if (d.ChangeCount() == 0) return true;
  int errors = 0;
  QString message;
  TDyeBurnRuleClient().Save(d.Delta(), errors, message);
  if (CardFailed(errors)) {
    AppInfo(CardQ(u"有错误产生，请检查！") + message);
    return false;
  }
  // Once merged, ChangeCount is 0 and a repeated Save returns true without calling the server.
  d.MergeChangeLog();
  return true;
}

}  // namespace DataCard
