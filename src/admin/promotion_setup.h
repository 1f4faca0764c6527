// Promotions, spend-and-save offers and the points scheme as the set-up
// windows keep them. Widget free: promotion_forms.h is thin above.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/variant.h"

class TClientDataSet;

inline const QString NewOfferID = QStringLiteral("-1");
inline const QString BlankOfferNameText = QStringLiteral(u"活动名称不能为空！");
inline const QString OfferSaveFailureText = QStringLiteral(u"保存信息时产生错误，请检查！");
inline const QString PointsToMoneyZeroText = QStringLiteral(u"积分兑换不能为零！");

// The participation modes of discount and stored-value cards, by value.
const QStringList& PromotionModeTexts();

// F_CARDTYPEID of ticked card type ids: ";" + ids joined by ";" + ";", or
// empty (stored as null) when none is ticked.
QString CardTypeListText(const QStringList& aIds);
// Whether a ";"-enclosed list holds the id (";1;" never matches ";11;").
bool CardTypeListed(const QString& aList, const QString& aId);
// The stored list's ids that are not among aVisible, in its order: the
// card types an operator cannot see, kept when he saves.
QStringList HiddenCardTypes(const QString& aList, const QStringList& aVisible);

// The card types an operator may tick: all with right 151, else the
// workstation's shop's and those of no shop. Rows F_ID, F_NAME, F_SHOPID.
void FilterVisibleCardTypes(TClientDataSet* aTypes);
// The list's "卡类型" text: the names of the listed types in the types'
// order, joined by "|".
QString CardTypeNames(TClientDataSet* aTypes, const QString& aList);

// One dated offer of a shop (a promotion or a spend-and-save offer) in the
// edit window: read by key, "-1" a new one with the defaults, numbered per
// shop at the save.
class TShopOfferRecord {
 public:
  struct TKind {
    int NumberKind;
    std::function<Variant(const QString& aID)> Read;
    std::function<void(const Variant& aDelta, int& oErrors, QString& oMessage)> Send;
    std::function<void(TClientDataSet*)> Defaults;
  };
  TShopOfferRecord(TClientDataSet* aData, TKind aKind) : FData(aData), FKind(std::move(aKind)) {}

  void SetID(const QString& aID);
  QString ID() const { return FID; }
  enum class TResult { Saved, Refused, BlankName, Nothing };
  // aBeforeSend runs after the numbering, before the change test (the
  // promotion's card types). A refusal keeps the changes, oText the
  // message; after a new offer is saved the next new one is started.
  TResult Save(QString& oText, const std::function<void(TClientDataSet*)>& aBeforeSend = {});

 private:
  TClientDataSet* FData;
  TKind FKind;
  QString FID = NewOfferID;
};

// The kinds of the promotion and of the spend-and-save offer.
TShopOfferRecord::TKind PromotionKind();
TShopOfferRecord::TKind ManJianKind();

// The promotion's card types at the save: the ticked ones and those the
// operator cannot see (kept as stored).
void StoreCardTypes(TClientDataSet* aPromotion, const QStringList& aTicked, const QStringList& aVisible);

// The points scheme's one row.
class TIntegralProjectRecord {
 public:
  explicit TIntegralProjectRecord(TClientDataSet* aData) : FData(aData) {}
  void Load();
  enum class TResult { Saved, Refused, Zero, Nothing };
  TResult Save(QString& oText);

 private:
  TClientDataSet* FData;
};
