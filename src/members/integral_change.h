// Points exchange without its windows: an exchange of points for stored
// value ("兑换充值") or gifts ("兑换礼品"), with the member row, the balance
// log, the gifts' stock-out (gift-stock mode, IsUseRURMode) and the card
// rewrite (card modes 1 and 3) saved together, and its deletion, which
// gives everything back in one save.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/currency.h"
#include "platform/variant.h"

class TClientDataSet;
class QWidget;
class TICardReader;

namespace IntegralChange {

inline constexpr const char16_t* ToMoneyMode = u"兑换充值";
inline constexpr const char16_t* GiftMode = u"兑换礼品";
// The chosen gifts' list: F_ID, F_NAME, F_AMOUNT, F_INTEGRAL, F_PRICE.
void CreateGiftList(TClientDataSet& oGifts);
// The gift ticket of a saved exchange: its member and its gift lines, the
// stock-out rows whose goods the catalogue still holds, with the
// catalogue's points and prices; false without the member or a line.
bool LoadGiftTicketData(const QString& aAutoID, const QString& aClientID, TClientDataSet& oClient, TClientDataSet& oGifts);

// Stored value of aPoints at aPointsPerYuan points per yuan (4 decimals).
Currency ChangeMoney(Currency aPoints, Currency aPointsPerYuan);
// The extra points of an exchange to stored value: aPoints ÷ aIntegralMoney
// ÷ aPointsPerYuan, cut to a whole number with aWhole.
Currency ExtraPoints(Currency aPoints, Currency aIntegralMoney, Currency aPointsPerYuan, bool aWhole);
// A card content of 10 or 18 lines completed to 19; false for any other
// count.
bool CompleteCardLines(QStringList& ioLines);
// The number of the member card in aReader (card mode 2), trimmed; false
// (told, the card window shown) when it cannot be read.
bool ReadCardNumber(TICardReader& aReader, QString& oNumber);
// How ReadCardLines ended.
enum class CardLines { Read, Unread, Unconfirmed, Malformed };
// The content of the member card in aReader (card modes 1 and 3) completed
// to its 19 lines. Unread: told, with the card window for a card that could
// not be read; Unconfirmed: a card holding only its number whose balance the
// operator did not confirm; Malformed: told.
CardLines ReadCardLines(TICardReader& aReader, QStringList& oLines);
// The refusal of a points scheme that divides by 0; empty when usable.
QString SchemeRefusal(Currency aPointsPerYuan, Currency aIntegralMoney);

}  // namespace IntegralChange

// The editor's rules (TIntegralChangeEdiTForm without its controls).
class TIntegralChangeEditor {
 public:
  TIntegralChangeEditor();
  ~TIntegralChangeEditor();
  TIntegralChangeEditor(const TIntegralChangeEditor&) = delete;
  TIntegralChangeEditor& operator=(const TIntegralChangeEditor&) = delete;

  // Shops, gifts and units (gift-stock mode), and the points scheme.
  void FormCreate();
  // The caption's tail: " <points> 积分换1元!".
  QString CaptionSuffix() const;
  // -1: a new exchange; the member of the box is loaded first.
  void SetAutoID(int aAutoID);
  int AutoID() const { return FAutoID; }

  // The member of aID; false when none (or its balance check failed, shown).
  bool LoadMember(const QString& aID);
  // Leaving the member box: false with "您输入的会员不存在，请检查！".
  bool MemberBoxExit(const QString& aID);
  // "读&IC卡": the member from the card of the card mode; false when no
  // member was taken. Closed is set when the window is to close.
  bool ReadMemberCard(QWidget* aOwner = nullptr);

  // The mode chosen: the gift list is emptied.
  void SetMode(const QString& aMode);
  // Adds aPieces of the catalogue gift aGiftName (the exchange's points are
  // the sum of points × pieces); nothing for an empty name.
  void AddGift(const QString& aGiftName, int aPieces);
  void RemoveCurrentGift();

  // "保存(&S)": the checks and the save; true when saved (a new exchange
  // then starts).
  bool Save();

  bool GiftStockMode = false;
  QString GiftBox;  // the gift box's text
  int Pieces = 1;   // seAmount
  bool Closed = false;
  bool IsReadICCard = false;
  QString FIDForPrint;
  QStringList ICardContentItems;
  Currency IntegralToMoney, IntegralMoney;
  bool IsIntegralMod = false;
  // The masked password entry; false when cancelled.
  std::function<bool(QString& oText)> AskPassword;
  // The ticket after a save ("打印单据").
  std::function<void()> PrintTicket;

  std::unique_ptr<TClientDataSet> cdsIntegralChange, cdsClient, cdsShop, cdsGift, cdsSelGift, cdsVGoodUnit;

 private:
  void NewIntegralChange();
  void RecalcGiftIntegral();
  bool CheckMemberPassword();
  bool OtherShopRefused();
  bool SaveIntegralChange();
  // The stock-out rows of the chosen gifts as a save-all packet; false
  // (shown) when the depot is not set.
  bool BuildGiftStock(const QString& aNote, Variant& oPacket);
  bool RewriteCard();
  int FAutoID = -1;
};

// The list's deletion of the exchange at aList's current row, after the
// question: points, stored value and gift stock given back in one save.
bool DeleteIntegralChange(TClientDataSet& aList, bool aGiftStockMode);
