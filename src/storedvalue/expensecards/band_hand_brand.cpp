/*
 * Works out what vouchers take off a one-line card bill and builds the two datasets that carry it.
 * Voucher values come from TicketValues, or from the type TicketTypeOf looks up; a deduction
 * function bounds them by the bill, and the finished line goes to TBillingRows, where Clear has to
 * run before Append. ShownCardBalance asks the card and member services instead, and the remaining
 * functions serve the pickers and the kept settings. ShopTicketTypes and TicketTypeOf both use the
 * voucher type table of BaseDSSM, so a filter set by the first stays on for the second.
 */
#include "storedvalue/expensecards/band_hand_brand.h"

#include <algorithm>

#include <QDir>

#include "cards/card_dataset_fields.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "serverlink/base_dssm.h"

namespace {

const char* const ConsumptionFields[] = {"F_GOODSID", "F_AMOUNT", "F_GATHERINGSUM", "F_PRICE"};
const char* const UserInfoFields[] = {"F_SHOPID", "F_USERID", "F_HANDBRANDID", "F_ROOMID", "F_DEPARTMENT", "F_TicketTypeID"};

// With money false each column is a 50 character string; with true, F_AMOUNT is an integer,
// F_GOODSID a string and the rest currency. A new name in a list therefore gets its type from
// these rules.
template <size_t N>
void Prepare(TClientDataSet* ds, const char* const (&names)[N], bool money) {
  bool complete = ds->Active();
  for (const char* name : names) complete = complete && ds->FindField(QString::fromLatin1(name)) != nullptr;
  if (complete) {
    ds->EmptyDataSet();
    // Merging empties the change log, so a reused dataset starts the next bill without entries of
    // the previous one.
    ds->MergeChangeLog();
    return;
  }
  ds->Close();
  ds->FieldDefs().Clear();
  for (const char* name : names) {
    const QString n = QString::fromLatin1(name);
    if (!money) ds->FieldDefs().Add(n, ftString, 50);
    else if (n == QStringLiteral("F_AMOUNT")) ds->FieldDefs().Add(n, ftInteger);
    else if (n == QStringLiteral("F_GOODSID")) ds->FieldDefs().Add(n, ftString, 30);
    else ds->FieldDefs().Add(n, ftCurrency);
  }
  ds->CreateDataSet();
}

using cardfields::Money;
using cardfields::Text;

}  // namespace

// Package vouchers win over a chosen type. With a bill of 50, a first voucher of 80 takes off 50;
// without vouchers a type worth 20 takes off 20.
Currency BindTicketDeduction(Currency aGathering, const std::vector<Currency>& aTicketValues,
                             const TTicketTypeChoice& aType) {
  if (!aTicketValues.empty()) return std::min(aTicketValues.front(), aGathering);
  if (aType.Chosen()) return std::min(aType.money, aGathering);
  return Currency();
}

Currency FastConsumeTicketDeduction(int aAmount, Currency aPrice, const std::vector<Currency>& aTicketValues,
                                    const TTicketTypeChoice& aType) {
  const Currency gathering = aPrice * aAmount;
  if (aTicketValues.empty() && !aType.Chosen()) return Currency();
  Currency d;
  if (!aTicketValues.empty()) {
    // Two units at 30 with vouchers of 50, 20 and 40 give 30 + 20 = 50, and the third voucher is
    // not reached. The test follows the addition, so an amount of -1 still counts one voucher.
    for (size_t i = 0; i < aTicketValues.size(); ++i) {
      d += std::min(aTicketValues[i], aPrice);
      if (int(i) + 1 >= aAmount) break;
    }
  } else if (aType.Chosen()) {
    d = aType.money;
  }
  // For a return the bill is negative and becomes the result: one unit back at 30 gives -30, which
  // makes the line's sum 0.
  return std::min(d, gathering);
}

std::vector<Currency> TicketValues(TClientDataSet* aTickets) {
  std::vector<Currency> out;
  if (aTickets == nullptr || !aTickets->Active()) return out;
  TField* f = aTickets->FindField(QStringLiteral("F_OLDMONEY"));
  if (f == nullptr) return out;
  // Row order matters, since the deductions take the vouchers from the front. The dataset's cursor
  // ends on the first row, not where it stood.
  aTickets->First();
  while (!aTickets->Eof()) {
    out.push_back(f->AsCurrency());
    aTickets->Next();
  }
  aTickets->First();
  return out;
}

void TBillingRows::Clear() {
  Prepare(&FConsumption, ConsumptionFields, true);
  Prepare(&FUserInfo, UserInfoFields, false);
}

void TBillingRows::Append(const TCardBillLine& aLine, const QString& aHandBrand, const QString& aTicketTypeID) {
  TClientDataSet* c = &FConsumption;
  c->Append();
  c->FieldByName(QStringLiteral("F_GOODSID"))->SetAsString(aLine.goodsId);
  c->FieldByName(QStringLiteral("F_AMOUNT"))->SetAsInteger(aLine.amount);
  // The sum is net of vouchers while F_PRICE keeps the full unit price: two units at 30 less 50
  // are sent as 10 with price 30.
  c->FieldByName(QStringLiteral("F_GATHERINGSUM"))->SetAsCurrency(aLine.Sum());
  c->FieldByName(QStringLiteral("F_PRICE"))->SetAsCurrency(aLine.price);
  c->Post();
  TClientDataSet* u = &FUserInfo;
  u->Append();
  u->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  u->FieldByName(QStringLiteral("F_USERID"))->SetAsString(LoginUserName);
  u->FieldByName(QStringLiteral("F_HANDBRANDID"))->SetAsString(aHandBrand);
  u->FieldByName(QStringLiteral("F_DEPARTMENT"))->SetAsString(QString());
  // Without a voucher type the field stays unset instead of holding an empty text.
  if (!aTicketTypeID.isEmpty()) u->FieldByName(QStringLiteral("F_TicketTypeID"))->SetAsString(aTicketTypeID);
  u->Post();
}

TShownCard ShownCardBalance(const QString& aCardID, TClientDataSet* aCard, Currency aExtraUse) {
  const QString member = QStringLiteral(u"会员");
  TShownCard out{Money(aCard, "F_CANCOSTMONEY"), Money(aCard, "F_CURRENTUSEDMONEY"), Text(aCard, "F_NAME")};
  const QString master = TExpenseCardRuleClient().GetMasterCardIdByCardId(aCardID).trimmed();
  if (master.isEmpty() || master == aCardID) {
    if (Text(aCard, "F_TYPE") == member) {
      TClientDataSet client;
      client.SetData(TClientRuleClient().GetByID(aCardID));
      // A member with 200, a card use of 30 and an extra use of 20 is shown as used 50, balance
      // 150. The extra must be added before the balance is taken.
      out.used += aExtraUse;
      out.balance = (client.IsEmpty() ? Currency() : Money(&client, "F_CANCOSTMONEY")) - out.used;
    }
    return out;
  }
  TClientDataSet masterCard;
  masterCard.SetData(TExpenseCardRuleClient().GetByCardID(master));
  // If the master's row is not found, the sub card keeps its own balance but is still renamed. The
  // used amount stays the sub card's own in either case.
  if (!masterCard.IsEmpty()) {
    const Currency masterUsed = Money(&masterCard, "F_CURRENTUSEDMONEY");
    if (Text(&masterCard, "F_TYPE") != member) {
      out.balance = Money(&masterCard, "F_CANCOSTMONEY") - masterUsed;
    } else {
      TClientDataSet client;
      client.SetData(TClientRuleClient().GetByID(Text(&masterCard, "F_CARDID")));
      out.balance = (client.IsEmpty() ? Currency() : Money(&client, "F_CANCOSTMONEY")) - masterUsed;
    }
  }
  out.name = out.name.isEmpty() ? master + QStringLiteral(u"子卡") : master + QStringLiteral(u"子卡(") + out.name + u')';
  return out;
}

// A quantity of -1 needs only the first right; from -2 on the second is needed too, and packages
// are refused. The money limit itself is still accepted: 1000 times -5 passes, times -6 does not.
QString CheckFastConsumeQuantity(int aAmount, Currency aPrice, bool aIsPackage, const TQuantityRights& aRights) {
  if (aAmount < 0 && !aRights.canReturn) return QStringLiteral(u"您没有权限进行退消费操作!");
  if (aAmount < -1) {
    if (!aRights.canReturnSeveral) return QStringLiteral(u"您没有权限进行改负数量退消费操作!");
    if (aIsPackage) return QStringLiteral(u"您不能对套票项目进行改负数量退消费操作!");
  }
  if (aPrice * aAmount < ReturnLimit) return QString::fromUtf16(ReturnLimitText);
  return QString();
}

QString GoodsPickerFilter(const QString& aText) {
  if (aText.isEmpty()) return QString();
  QString t = aText;
  // Doubling keeps a typed quote inside the filter's string. Typing ab'1 searches F_ShowID for
  // ab''1 and F_NAMEABC for AB''1.
  t.replace(u'\'', QStringLiteral("''"));
  QString upper;
  for (const QChar ch : t) upper += ch >= u'a' && ch <= u'z' ? ch.toUpper() : ch;
  return QStringLiteral("F_ShowID like '%") + t + QStringLiteral("%' OR F_NAMEABC like '%") + upper + QStringLiteral("%' ");
}

QString TicketTypeFilter(const QString& aShopID) {
  return QStringLiteral("F_IsStop = 0 and(F_ShopID='' or F_ShopID is null or F_ShopID = '") + aShopID +
         QStringLiteral("')");
}

TCardSaleSettings ReadCardSaleSettings(const QString& aFile) {
  TCardSaleSettings s;
  const TIniFile ini(WexoAppPath() + QStringLiteral("GridIni/") + aFile);
  const QString section = QStringLiteral("Form");
  // Each key has its own default, so a missing file or a partly filled one still gives usable
  // settings.
  s.autoPrint = ini.ReadBool(section, QStringLiteral("AutoPrint"), true);
  s.copies = ini.ReadString(section, QStringLiteral("Copies"), QStringLiteral("1"));
  s.goodsID = ini.ReadString(section, QStringLiteral("GoodsID"), QString());
  s.goodsAmount = ini.ReadString(section, QStringLiteral("GoodsAmount"), QString());
  return s;
}

void WriteCardSaleSettings(const QString& aFile, const TCardSaleSettings& aSettings) {
  QDir().mkpath(WexoAppPath() + QStringLiteral("GridIni"));
  try {
    TIniFile ini(WexoAppPath() + QStringLiteral("GridIni/") + aFile);
    const QString section = QStringLiteral("Form");
    ini.WriteBool(section, QStringLiteral("AutoPrint"), aSettings.autoPrint);
    ini.WriteString(section, QStringLiteral("Copies"), aSettings.copies);
    ini.WriteString(section, QStringLiteral("GoodsID"), aSettings.goodsID);
    ini.WriteString(section, QStringLiteral("GoodsAmount"), aSettings.goodsAmount);
  } catch (const std::exception&) {
  }
}

std::vector<std::pair<QString, QString>> PickGoods(TClientDataSet* aGoods, const QString& aText) {
  std::vector<std::pair<QString, QString>> out;
  if (aGoods == nullptr || !aGoods->Active()) return out;
  const QString filter = GoodsPickerFilter(aText);
  // The caller's filter is replaced and the dataset is left unfiltered, with its cursor moved.
  aGoods->SetFiltered(false);
  if (!filter.isEmpty()) {
    aGoods->SetFilter(filter);
    aGoods->SetFiltered(true);
  }
  for (aGoods->First(); !aGoods->Eof(); aGoods->Next())
    out.emplace_back(Text(aGoods, "F_ID"), Text(aGoods, "F_ShowID") + u' ' + Text(aGoods, "F_NAME"));
  aGoods->SetFiltered(false);
  return out;
}

std::vector<std::pair<QString, QString>> ShopTicketTypes() {
  std::vector<std::pair<QString, QString>> out;
  TClientDataSet* types = BaseDSSM ? BaseDSSM->cdsT_TICKETTYPE : nullptr;
  if (types == nullptr || !types->Active()) return out;
  types->SetFilter(TicketTypeFilter(CurrentShopID));
  types->SetFiltered(true);
  for (types->First(); !types->Eof(); types->Next()) out.emplace_back(Text(types, "F_ID"), Text(types, "F_NAME"));
  types->First();
  return out;
}

TTicketTypeChoice TicketTypeOf(const QString& aID, const QString& aName) {
  TTicketTypeChoice t{aID, aName, Currency()};
  TClientDataSet* types = BaseDSSM ? BaseDSSM->cdsT_TICKETTYPE : nullptr;
  // Chosen() looks at the id alone, so with the table closed the type still counts as chosen,
  // worth 0.
  if (!aID.isEmpty() && types && types->Active())
    t.money = types->Lookup(QStringLiteral("F_ID"), Variant(aID), QStringLiteral("F_MONEY")).toCurrency(true);
  return t;
}
