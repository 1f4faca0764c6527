// TCdsDSSM: the shop's shared datasets (rights, parameters, goods, rooms,
// workers ...) with their display and calculation handlers; the open bill's
// own datasets are the checkout engine's bill session. Like TBaseDSSM it
// holds data only; the download and the windows fill it.
//
// Persistent fields: cdsSave holds the save-all structure (F_Table,
// F_Delta); the calculated fields of cdsNotice;
// and the data fields that carry a display or change handler, so that the
// handlers stay on them whatever packet is set (a packet set into such a
// dataset must carry those columns). Dataset events (calculations, after
// insert, after scroll) read the other columns by name and pass over the
// ones a packet lacks.
#pragma once
#include <QString>
#include <vector>

#include <functional>

#include "foundation/service_slot.h"
#include "platform/currency.h"
#include "serverlink/data_set_list.h"

class TClientDataSet;
class TField;

// The lines of the open bill (the checkout engine's bill session), which
// the goods display of a list without goods names reads its name from.
struct TOpenBillLines {
  std::function<TClientDataSet*()> Lines;
};
WEXO_SERVICE_SLOT(TOpenBillLines);

// A commission value with its type ("%" or "元").
struct TDeductPair {
  Currency Deduct;
  QString Type;
  bool operator==(const TDeductPair&) const = default;
};

// The commission pair of a technician line: not named, the added-clock pair
// when the line is an added clock, else the normal pair; named, the named
// pair, or for a named added clock the added-clock pair when it gives more.
// Pairs of different types compare with the goods' money factor.
TDeductPair ChooseDeductPair(bool isNamed, bool isAddClock, Currency moneyFactor, const TDeductPair& normal,
                             const TDeductPair& named, const TDeductPair& added);

// A member name with its second character shown as "*".
QString MaskClientName(const QString& name);
// A card number with all but its last visible characters shown as "*" (at
// most 15 stars); unchanged when it has no more than visible characters.
QString MaskClientCardID(const QString& id, int visible);

class TCdsDSSM {
 public:
  TCdsDSSM();
  TCdsDSSM(const TCdsDSSM&) = delete;
  TCdsDSSM& operator=(const TCdsDSSM&) = delete;

  // Every dataset of the module, in declared order.
  const std::vector<TClientDataSet*>& DataSets() const { return FDataSets.Items(); }
  // The dataset named name ("cdsVRoom"), or null.
  TClientDataSet* FindDataSet(const QString& name) const { return FDataSets.Find(name); }

  TClientDataSet* cdsPopedom = nullptr;
  TClientDataSet* cdsSystem = nullptr;
  TClientDataSet* cdsSearchCondition = nullptr;
  TClientDataSet* cdsGoodsType1 = nullptr;
  TClientDataSet* cdsVGoods = nullptr;
  TClientDataSet* cdsVGoodsDetail = nullptr;
  TClientDataSet* cdsGoods = nullptr;
  TClientDataSet* cdsVGoodsIsSale = nullptr;
  TClientDataSet* cdsVGoodsIsStorage = nullptr;
  TClientDataSet* cdsGoodsDetail = nullptr;
  TClientDataSet* cdsCardType = nullptr;
  TClientDataSet* cdsCardTypeByTime = nullptr;
  TClientDataSet* cdsVCardTypeByTime = nullptr;
  TClientDataSet* cdsVCardType = nullptr;
  TClientDataSet* cdsVRoom = nullptr;
  TClientDataSet* cdsRoom = nullptr;
  TClientDataSet* cdsHandBrand = nullptr;
  TClientDataSet* cdsVWorker = nullptr;
  TClientDataSet* cdsWorker = nullptr;
  TClientDataSet* cdsDestine = nullptr;
  TClientDataSet* cdsVAccountDetail = nullptr;
  TClientDataSet* cdsAccountDetail = nullptr;
  TClientDataSet* cdsVClient = nullptr;
  TClientDataSet* cdsDepot = nullptr;
  TClientDataSet* cdsShop = nullptr;
  TClientDataSet* cdsStorage = nullptr;
  TClientDataSet* cdsSupplement = nullptr;
  TClientDataSet* cdsSupplementByTime = nullptr;
  TClientDataSet* cdsAttemper = nullptr;
  TClientDataSet* cdsWorkerNatural = nullptr;
  TClientDataSet* cdsDataUpLoadLog = nullptr;
  TClientDataSet* cdsSave = nullptr;
  TClientDataSet* cdsVPromotion = nullptr;
  TClientDataSet* cdsWorkerAllNatural = nullptr;
  TClientDataSet* cdsNotice = nullptr;
  TClientDataSet* cdsSupplementWorker = nullptr;
  TClientDataSet* cdsVWorkerNatural = nullptr;
  TClientDataSet* cdsVWorkerAllNatural = nullptr;
  TClientDataSet* cdsIntegralProject = nullptr;
  TClientDataSet* cdsVGoodsDeductDetailIsSale = nullptr;
  TClientDataSet* cdsVGoodsDeductDetailIsSaleTmp = nullptr;
  TClientDataSet* cdsWorkerQueued = nullptr;
  TClientDataSet* cdsWorkerNameList = nullptr;
  TClientDataSet* cdsWorkerQueue = nullptr;
  TClientDataSet* cdsWorkerQueueParameter = nullptr;
  TClientDataSet* cdsVWorkerQueue = nullptr;
  TClientDataSet* cdsShopGroup = nullptr;
  TClientDataSet* cdsShopGroupDetail = nullptr;
  TClientDataSet* cdsWorkerHint = nullptr;
  TClientDataSet* cdsFloor = nullptr;
  TClientDataSet* cdsGoodsTime = nullptr;
  TClientDataSet* cdsWorkerPopedom = nullptr;
  TClientDataSet* cdsRoomCostType = nullptr;
  TClientDataSet* cdsVConsumeWorker = nullptr;
  TClientDataSet* cdsSchedule = nullptr;
  TClientDataSet* cdsSmartList = nullptr;
  TClientDataSet* cdsVGoodsDeductAll = nullptr;
  TClientDataSet* cdsCabinet = nullptr;
  TClientDataSet* cdsVGoodsTeaIsSale = nullptr;
  TClientDataSet* cdsHeadShipTrait = nullptr;
  TClientDataSet* cdsHeadShipPlus = nullptr;
  TClientDataSet* cdsVLeave = nullptr;
  TClientDataSet* cdsWorkerRoom = nullptr;
  TClientDataSet* cdsClientBirthday = nullptr;
  TClientDataSet* cdsPriorQueueWorker = nullptr;
  TClientDataSet* cdsHeadShipMixed = nullptr;
  TClientDataSet* cdsVGoodsTeaFree = nullptr;
  TClientDataSet* cdsVGoodsTea = nullptr;
  TClientDataSet* cdsList = nullptr;
  TClientDataSet* cdsRemindScheme = nullptr;
  TClientDataSet* cdsHandBrandType = nullptr;
  TClientDataSet* cdsMinisterHeadship = nullptr;
  TClientDataSet* cdsCall = nullptr;
  TClientDataSet* cdsVClientPrice = nullptr;
  TClientDataSet* cdsCardManger = nullptr;
  TClientDataSet* cdsSound = nullptr;
  TClientDataSet* cdsSoundSetUp = nullptr;
  TClientDataSet* cdsPrinter = nullptr;
  TClientDataSet* cdsPrinterSetUp = nullptr;
  TClientDataSet* cdsSelectWorker = nullptr;
  TClientDataSet* cdsWorkerQueueLog = nullptr;
  TClientDataSet* cdsRoomByShop = nullptr;
  TClientDataSet* cdsHandBrandByShop = nullptr;
  TClientDataSet* cdsTea = nullptr;
  TClientDataSet* cdsShopCarCopy = nullptr;
  TClientDataSet* cdsHeadShip = nullptr;
  TClientDataSet* cdsExternalVoice = nullptr;
  TClientDataSet* cdsScheduleTime = nullptr;
  TClientDataSet* cdsVRoomCall = nullptr;
  TClientDataSet* cdsOneDayDestine = nullptr;
  TClientDataSet* cdsVConsumeState = nullptr;
  TClientDataSet* cdsSatisfyCard = nullptr;
  TClientDataSet* cdsPoint = nullptr;
  TClientDataSet* cdsSupplementPay = nullptr;
  TClientDataSet* cdsSupplementPayment = nullptr;
  TClientDataSet* cdsOperations = nullptr;
  TClientDataSet* cdsVGoodsPacket = nullptr;
  TClientDataSet* cdsCheckoutTypeSuplent = nullptr;
  TClientDataSet* cdsCheckoutTypeCheckout = nullptr;
  TClientDataSet* cdsMicroPay = nullptr;
  TClientDataSet* cdsUser = nullptr;
  TClientDataSet* cdsJsonRoom = nullptr;
  TClientDataSet* cdsSwitch = nullptr;
  TClientDataSet* cdsSwitchSetUp = nullptr;
  TClientDataSet* cdsSwitchState = nullptr;
  TClientDataSet* cdsDayLockFreeTimes = nullptr;
  TClientDataSet* cdsDayLockUsedTimes = nullptr;
  TClientDataSet* cdsShopGoods = nullptr;
  TClientDataSet* cdsGoodsPlus = nullptr;
  TClientDataSet* cdsHandBrandForShow = nullptr;
  TClientDataSet* cdsExpenseCardLog = nullptr;
  TClientDataSet* cdsExpenseCard = nullptr;
  TClientDataSet* cdsMasterSlaveRelation = nullptr;
  TClientDataSet* cdsConsumption = nullptr;
  TClientDataSet* cdsUserInfo = nullptr;
  TClientDataSet* cdsRoomArea = nullptr;
  TClientDataSet* cdsVGoodsList = nullptr;
  TClientDataSet* cdsVGoodsFilter = nullptr;

  // Handlers, public so that windows can attach them (or their twins) to
  // fields and datasets of their own. Field handlers work on the sender's
  // dataset.
  // The masked name and card number (F_CLIENTSHORTNAME, F_CLIENTSHORTID)
  // of a member row, as the shop's format masks them.
  void ClientShortFieldsCalc(TClientDataSet* dataSet);
  void cdsNoticeCalcFields(TClientDataSet* dataSet);
  // "√" when the value is 1 (flags of cdsConsume and cdsVRoom).
  void CheckMarkGetText(TField* sender, QString& text, bool displayText);
  void cdsConsumeF_ISTIMEGetText(TField* sender, QString& text, bool displayText);
  // Show id of the goods, "-" and the row's goods name; rows without one
  // take the open bill's current line's.
  void cdsConsumeF_GOODSIDGetText(TField* sender, QString& text, bool displayText);
  void cdsConsumeF_HandBrandIDGetText(TField* sender, QString& text, bool displayText);
  // Show id of the goods from cdsVGoodsList, else the value.
  void GoodsShowIDGetText(TField* sender, QString& text, bool displayText);
  void cdsTicketEditF_FACTORTYPEGetText(TField* sender, QString& text, bool displayText);
  void cdsConsumeF_MINISTERIDGetText(TField* sender, QString& text, bool displayText);
  void cdsConsumeWorkerF_WORKERIDGetText(TField* sender, QString& text, bool displayText);
  void cdsNoticeF_ISSHOWGetText(TField* sender, QString& text, bool displayText);
  void cdsNoticeF_TYPEGetText(TField* sender, QString& text, bool displayText);
  void cdsShopGroupF_UNIVERSALLYTYPEGetText(TField* sender, QString& text, bool displayText);
  void cdsReceiveF_FEMALEAMOUNTGetText(TField* sender, QString& text, bool displayText);
  void cdsReceiveF_FEMALEAMOUNTGetTextByPersonAmount(TField* sender, QString& text, bool displayText);
  void cdsGoodsF_NAMEChange(TField* sender);
  void cdsReceiveF_AMOUNTChange(TField* sender);
  void cdsReceiveF_MALEAMOUNTChange(TField* sender);
  // Twins for datasets whose head count is F_PersonAmount (attached by the
  // windows that use them); the head-count twin keeps counts below 1.
  void cdsReceiveF_PersonAmountChange(TField* sender);
  void cdsReceiveF_MALEAMOUNTChangeByPersonAmount(TField* sender);
  void cdsConsumeWorkerAfterScroll(TClientDataSet* dataSet);
  // Chooses the line's commission factor (F_ISNAMED; windows attach it to
  // F_ISADDCLOCK too).
  void cdsConsumeWorkerF_ISNAMEDChange(TField* sender);

  int FDefaultClientFormatID = 0;    // trailing characters of a card number left visible

 private:
  void SetUpFields();
  void SetUpHandlers();

  TDataSetList FDataSets;
};

// Created by start-up after the connection pool opens; lives until exit.
extern TCdsDSSM* CdsDSSM;
