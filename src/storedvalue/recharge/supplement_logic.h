// TSupplementLogic: the rules of a member recharge made against the
// application server: the checks that refuse it, what it changes on the
// member (balance, discounts, arrears, credit line, limit, totals, points,
// check value), the commission shares, the pay rows, the balance log row,
// the data-upload rows and the one save that carries all of it. Class
// methods only; a refusal is a TResultValue, never an exception of its own.
#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "foundation/service_slot.h"
#include "platform/currency.h"

class QWidget;
class TClientDataSet;
class TMoneyLog;

// The recharge window (the cloud one in cloud mode) on a saved recharge
// (aAutoID), or a new one when aAutoID is empty; true when it saved.
struct TSupplementEditWindow {
  std::function<bool(QWidget* aOwner, const QString& aAutoID)> Show;
};
WEXO_SERVICE_SLOT(TSupplementEditWindow);

enum class TErrorType {
  etSuccessAndClose,
  etClose,
  etArrearageMoney,
  etFactor,
  etSalesDouble,
  etExitProcs,
  etOtherCard,
  etReadCard,
  etClientNotFound,
  etSaveEditSuccess,
  etSaveEditWrong,
  etRebate,
  SaveWrong,
  etSaveDiscountError,
  etSaveDiscountSuccess,
  etBuildSupplement,
  etBuildSupplementSuccess,
  etCheckUsedIsStop,
  etCheckUsedNoSupplent,
  etCheckUsedNoClient,
  etCheckUsedSuccess,
  etVerificationWord,
  etUnknown,
};

struct TResultValue {
  QString ErrorMsg;
  TErrorType ErrorType = TErrorType::etUnknown;
};

// The window's texts just before a save.
struct TUIValue {
  QString ID;
  QString StartDate, EndDate;
  QString ServerRebate, GoodsRebate, ServerRebate1, GoodsRebate1, ServerRebate2, ServerRebate3;
  QString lblServe, lblGoods, lblService1, lblGoods1, lblService2, lblService3;
  QString ArrearageMoney;
  QString CardType;
  bool MorePayVisible = false;
  QString SupplementAutoID;
};

// The discount texts as the window last set them (Old*) and as saved (New*).
struct TFullValue {
  QString OldServe, OldGoods, OldServe1, OldServe2, OldServe3, OldGoods1;
  QString NewServe, NewGoods, NewServe1, NewServe2, NewServe3, NewGoods1;
};

// The datasets a recharge works on; the window owns them.
struct TSupplementDataSets {
  TClientDataSet* cdsClient = nullptr;
  TClientDataSet* cdsSupplement = nullptr;
  TClientDataSet* cdsShop = nullptr;
  TClientDataSet* cdsSupplementByTime = nullptr;
  TClientDataSet* cdsVCardTypeByTime = nullptr;
  TClientDataSet* cdsMemberByTime = nullptr;
  TClientDataSet* cdsArrearage = nullptr;
  TClientDataSet* cdsSupplementWorker = nullptr;
  TClientDataSet* cdsVCardType = nullptr;
  TClientDataSet* cdsSupplementPayment = nullptr;
  TClientDataSet* cdsSupplementPay = nullptr;
  TClientDataSet* cdsDataUpLoadLog = nullptr;
};

// The datasets of an owner that holds them as std::unique_ptr members of
// these names (the recharge window); no upload log.
template <class TOwner>
TSupplementDataSets SupplementDataSetsOf(const TOwner& aOwner) {
  TSupplementDataSets d;
  d.cdsClient = aOwner.cdsClient.get();
  d.cdsSupplement = aOwner.cdsSupplement.get();
  d.cdsShop = aOwner.cdsShop.get();
  d.cdsSupplementByTime = aOwner.cdsSupplementByTime.get();
  d.cdsVCardTypeByTime = aOwner.cdsVCardTypeByTime.get();
  d.cdsMemberByTime = aOwner.cdsMemberByTime.get();
  d.cdsArrearage = aOwner.cdsArrearage.get();
  d.cdsSupplementWorker = aOwner.cdsSupplementWorker.get();
  d.cdsVCardType = aOwner.cdsVCardType.get();
  d.cdsSupplementPayment = aOwner.cdsSupplementPayment.get();
  d.cdsSupplementPay = aOwner.cdsSupplementPay.get();
  return d;
}

// The values of a new recharge that come from the window.
struct TSupplementAddValues {
  QString MicroPayID, OldCardType, NewCardType;
  bool IsTmpAddSupplement = false, IsAddedCosts = false, IsIntegralMod = false;
  QString AutoID;
  Currency IntegralSupplementMoney, IntroducerFirstBonusRate, IntroducerBonusRate;
};

class TSupplementLogic {
 public:
  TSupplementLogic() = delete;

  static TResultValue SaveAdd(const TSupplementDataSets& d, const TUIValue& aUIValue,
                              const TSupplementAddValues& aValues, TFullValue& aFullValue);
  // Card return with cash back: the window made F_MONEY and F_CANCOSTMONEY
  // negative.
  static TResultValue SaveDataByDiscount(const TSupplementDataSets& d, const TUIValue& aUIValue);
  // A saved recharge: its shares and pay type.
  static TResultValue SaveDataByEdit(const TSupplementDataSets& d, const TUIValue& aUIValue);
  static bool CheckLeastMoney(TClientDataSet* cdsVCardType, TClientDataSet* cdsSupplement, bool IsAddedCosts);
  // Type only: etCheckUsedNoClient, etCheckUsedIsStop, etCheckUsedNoSupplent
  // or etCheckUsedSuccess.
  static TResultValue CheckClientIsUsed(TClientDataSet* cdsVClient, TClientDataSet* cdsShop);
  static void ProcessClient(TClientDataSet* cdsClient, TClientDataSet* cdsSupplement,
                            Currency IntegralSupplementMoney);

  // The steps a server and a cloud recharge share. PrepareAdd: the shop
  // check, the recharge row, timed items, arrears (an arrears row only with
  // aArrearsRow; oArrears the amount typed), shares, payments and new ids.
  // UpdateMember: the member read afresh (from the cloud with aCloud) and
  // changed by the recharge, its balance row into aLog when given. Each
  // answers a refusal, or nothing.
  static std::optional<TResultValue> PrepareAdd(const TSupplementDataSets& d, const TUIValue& aUIValue,
                                                const TSupplementAddValues& aValues, bool aArrearsRow,
                                                Currency& oArrears);
  static std::optional<TResultValue> UpdateMember(const TSupplementDataSets& d, const TUIValue& aUIValue,
                                                  const TSupplementAddValues& aValues, Currency aArrears, bool aCloud,
                                                  TMoneyLog* aLog, QString& oFirstDate);
  // A saved recharge's shares recomputed and its single payment row's type;
  // oSharesChanged with the description of the change in oChangeText.
  static std::optional<TResultValue> PrepareEdit(const TSupplementDataSets& d, const TUIValue& aUIValue,
                                                 bool& oSharesChanged, QString& oChangeText);
  // The payment rows of the pay rows; etBuildSupplementSuccess or
  // etBuildSupplement with the message.
  static TResultValue BuildSupplementPayment(TClientDataSet* cdsSupplement, TClientDataSet* cdsSupplementPay,
                                             TClientDataSet* cdsSupplementPayment);
  // "<label>折扣变更[old]->[new];" per changed kind; fills the New* texts.
  static QString DescribeRebateChange(const TUIValue& aUIValue, TFullValue& aFullValue);
  // The empty structures of the recharge's datasets, from the server.
  static void OpenSupplementStructures(const TSupplementDataSets& d);
  // One pay row (F_TYPE, F_MONEY) dataset, empty.
  static void CreatePayRows(TClientDataSet* cdsSupplementPay);
};
