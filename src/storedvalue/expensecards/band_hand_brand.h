// Bills on consumption cards, as the hand-tag binding and the quick sale
// send them: the voucher deduction of the one line, the billing datasets
// (cdsConsumption, cdsUserInfo) that carry it, and the shown
// balance of a card, a sub card or a member's card.
#pragma once
#include <QString>
#include <utility>
#include <vector>

#include "platform/client_data_set.h"
#include "platform/currency.h"

// The voucher type chosen in "券类型"; an empty id: none.
struct TTicketTypeChoice {
  QString id, name;
  Currency money;
  bool Chosen() const { return !id.isEmpty(); }
};

// The one line of a card bill.
struct TCardBillLine {
  QString goodsId;
  int amount = 1;
  Currency price;
  Currency deduction{};  // taken off by vouchers
  Currency Gathering() const { return price * amount; }
  Currency Sum() const { return Gathering() - deduction; }
};

// A binding's deduction: with package vouchers only the first counts, up
// to the bill; else the chosen type's value, up to the bill.
Currency BindTicketDeduction(Currency aGathering, const std::vector<Currency>& aTicketValues,
                             const TTicketTypeChoice& aType);
// A quick sale's deduction: with package vouchers the rows from the first,
// each up to the price, one per unit sold (at least one); else the chosen
// type's value. Either is bounded by the bill, so a return's line lies
// between its negative sum and 0.
Currency FastConsumeTicketDeduction(int aAmount, Currency aPrice, const std::vector<Currency>& aTicketValues,
                                    const TTicketTypeChoice& aType);

// The rows' values of cdsTicket's F_OLDMONEY (0 for a closed dataset).
std::vector<Currency> TicketValues(TClientDataSet* aTickets);

// The billing datasets of the card bills a window makes: the bill's line
// (cdsConsumption) and its operator, shop, hand tag and voucher type
// (cdsUserInfo).
class TBillingRows {
 public:
  TClientDataSet* Consumption() { return &FConsumption; }
  TClientDataSet* UserInfo() { return &FUserInfo; }
  // Empties both, making them with their fields when they are closed or
  // lack one.
  void Clear();
  bool Open() const { return FConsumption.Active() && FUserInfo.Active(); }
  // One row in each: the line, and the operator, shop, hand tag and voucher
  // type (empty for none).
  void Append(const TCardBillLine& aLine, const QString& aHandBrand, const QString& aTicketTypeID);

 private:
  TClientDataSet FConsumption{QStringLiteral("cdsConsumption")};
  TClientDataSet FUserInfo{QStringLiteral("cdsUserInfo")};
};

// The balance shown for a card: a member's card shows the member's
// balance, a sub card its master's (or the master member's), less the
// master's use; the card's own for other cards. aName becomes
// "<master>子卡(<name>)" for a sub card. aExtraUse is added to a member
// card's use first (the binding's receipt adds its bill).
struct TShownCard {
  Currency balance, used;
  QString name;
};
TShownCard ShownCardBalance(const QString& aCardID, TClientDataSet* aCard, Currency aExtraUse);

// Right tests and the limit of a quick sale's quantity.
struct TQuantityRights {
  bool canReturn = false;          // right 166, or granted
  bool canReturnSeveral = false;   // right 295, or granted
};
// The text refusing the quantity, empty when it is taken.
QString CheckFastConsumeQuantity(int aAmount, Currency aPrice, bool aIsPackage, const TQuantityRights& aRights);
// The limit on the money a return may give back.
inline const Currency ReturnLimit = Currency(-5000);
inline constexpr const char16_t* ReturnLimitText = u"您退消费的累计金额已大于5000,禁止操作,请检查!";

// The item picker's filter of the goods on sale for the typed text: its
// number or spell code contains it (a quote doubled, letters upper case);
// empty for an empty text.
QString GoodsPickerFilter(const QString& aText);
// The ticket-type table's filter: not stopped, of no shop or of this one.
QString TicketTypeFilter(const QString& aShopID);

// What the binding and the quick sale keep between openings, in their
// file of "GridIni".
struct TCardSaleSettings {
  bool autoPrint = true;
  QString copies = QStringLiteral("1");
  QString goodsID, goodsAmount;
};
TCardSaleSettings ReadCardSaleSettings(const QString& aFile);
// A read-only program folder only loses the settings.
void WriteCardSaleSettings(const QString& aFile, const TCardSaleSettings& aSettings);

// The goods on sale the item picker lists for the typed text, as id and
// "number name" in the dataset's order.
std::vector<std::pair<QString, QString>> PickGoods(TClientDataSet* aGoods, const QString& aText);
// The shop's voucher types (id, name) for "券类型"; the shared table is left
// filtered to them.
std::vector<std::pair<QString, QString>> ShopTicketTypes();
// The chosen voucher type with its value from the shared table; an empty
// id: none.
TTicketTypeChoice TicketTypeOf(const QString& aID, const QString& aName);
