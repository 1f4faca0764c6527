// TCdsDSSM: the shop's mostly-read reference lists (rights, parameters,
// goods, rooms, workers ...) with their display and calculation handlers;
// the open bill's own datasets are the checkout engine's bill session, and
// other working data (save packets, logs, one window's rows) stays with the
// window or engine that uses it. Like TBaseDSSM it holds data only; the
// download and the windows fill it.
//
// Persistent fields: the data fields that carry a display or change
// handler, so that the handlers stay on them whatever packet is set (a
// packet set into such a dataset must carry those columns). Dataset events (calculations, after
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

  // The shop's lists, each read through its accessor.
  TClientDataSet* cdsPopedom() const { return FcdsPopedom; }
  TClientDataSet* cdsSystem() const { return FcdsSystem; }
  TClientDataSet* cdsSearchCondition() const { return FcdsSearchCondition; }
  TClientDataSet* cdsGoodsType1() const { return FcdsGoodsType1; }
  TClientDataSet* cdsVGoods() const { return FcdsVGoods; }
  TClientDataSet* cdsVGoodsDetail() const { return FcdsVGoodsDetail; }
  TClientDataSet* cdsGoods() const { return FcdsGoods; }
  TClientDataSet* cdsVGoodsIsSale() const { return FcdsVGoodsIsSale; }
  TClientDataSet* cdsVGoodsIsStorage() const { return FcdsVGoodsIsStorage; }
  TClientDataSet* cdsCardType() const { return FcdsCardType; }
  TClientDataSet* cdsVCardTypeByTime() const { return FcdsVCardTypeByTime; }
  TClientDataSet* cdsVCardType() const { return FcdsVCardType; }
  TClientDataSet* cdsVRoom() const { return FcdsVRoom; }
  TClientDataSet* cdsRoom() const { return FcdsRoom; }
  TClientDataSet* cdsHandBrand() const { return FcdsHandBrand; }
  TClientDataSet* cdsVWorker() const { return FcdsVWorker; }
  TClientDataSet* cdsWorker() const { return FcdsWorker; }
  TClientDataSet* cdsDepot() const { return FcdsDepot; }
  TClientDataSet* cdsShop() const { return FcdsShop; }
  TClientDataSet* cdsStorage() const { return FcdsStorage; }
  TClientDataSet* cdsWorkerNatural() const { return FcdsWorkerNatural; }
  TClientDataSet* cdsVPromotion() const { return FcdsVPromotion; }
  TClientDataSet* cdsWorkerAllNatural() const { return FcdsWorkerAllNatural; }
  TClientDataSet* cdsVWorkerNatural() const { return FcdsVWorkerNatural; }
  TClientDataSet* cdsVWorkerAllNatural() const { return FcdsVWorkerAllNatural; }
  TClientDataSet* cdsVGoodsDeductDetailIsSale() const { return FcdsVGoodsDeductDetailIsSale; }
  TClientDataSet* cdsVGoodsDeductDetailIsSaleTmp() const { return FcdsVGoodsDeductDetailIsSaleTmp; }
  TClientDataSet* cdsWorkerQueued() const { return FcdsWorkerQueued; }
  TClientDataSet* cdsWorkerNameList() const { return FcdsWorkerNameList; }
  TClientDataSet* cdsWorkerQueueParameter() const { return FcdsWorkerQueueParameter; }
  TClientDataSet* cdsShopGroup() const { return FcdsShopGroup; }
  TClientDataSet* cdsShopGroupDetail() const { return FcdsShopGroupDetail; }
  TClientDataSet* cdsFloor() const { return FcdsFloor; }
  TClientDataSet* cdsGoodsTime() const { return FcdsGoodsTime; }
  TClientDataSet* cdsWorkerPopedom() const { return FcdsWorkerPopedom; }
  TClientDataSet* cdsRoomCostType() const { return FcdsRoomCostType; }
  TClientDataSet* cdsSchedule() const { return FcdsSchedule; }
  TClientDataSet* cdsSmartList() const { return FcdsSmartList; }
  TClientDataSet* cdsVGoodsDeductAll() const { return FcdsVGoodsDeductAll; }
  TClientDataSet* cdsCabinet() const { return FcdsCabinet; }
  TClientDataSet* cdsVGoodsTeaIsSale() const { return FcdsVGoodsTeaIsSale; }
  TClientDataSet* cdsHeadShipTrait() const { return FcdsHeadShipTrait; }
  TClientDataSet* cdsHeadShipPlus() const { return FcdsHeadShipPlus; }
  TClientDataSet* cdsVLeave() const { return FcdsVLeave; }
  TClientDataSet* cdsWorkerRoom() const { return FcdsWorkerRoom; }
  TClientDataSet* cdsClientBirthday() const { return FcdsClientBirthday; }
  TClientDataSet* cdsPriorQueueWorker() const { return FcdsPriorQueueWorker; }
  TClientDataSet* cdsHeadShipMixed() const { return FcdsHeadShipMixed; }
  TClientDataSet* cdsVGoodsTeaFree() const { return FcdsVGoodsTeaFree; }
  TClientDataSet* cdsVGoodsTea() const { return FcdsVGoodsTea; }
  TClientDataSet* cdsList() const { return FcdsList; }
  TClientDataSet* cdsRemindScheme() const { return FcdsRemindScheme; }
  TClientDataSet* cdsHandBrandType() const { return FcdsHandBrandType; }
  TClientDataSet* cdsMinisterHeadship() const { return FcdsMinisterHeadship; }
  TClientDataSet* cdsCall() const { return FcdsCall; }
  TClientDataSet* cdsVClientPrice() const { return FcdsVClientPrice; }
  TClientDataSet* cdsCardManger() const { return FcdsCardManger; }
  TClientDataSet* cdsSound() const { return FcdsSound; }
  TClientDataSet* cdsSoundSetUp() const { return FcdsSoundSetUp; }
  TClientDataSet* cdsPrinter() const { return FcdsPrinter; }
  TClientDataSet* cdsPrinterSetUp() const { return FcdsPrinterSetUp; }
  TClientDataSet* cdsSelectWorker() const { return FcdsSelectWorker; }
  TClientDataSet* cdsRoomByShop() const { return FcdsRoomByShop; }
  TClientDataSet* cdsHandBrandByShop() const { return FcdsHandBrandByShop; }
  TClientDataSet* cdsTea() const { return FcdsTea; }
  TClientDataSet* cdsShopCarCopy() const { return FcdsShopCarCopy; }
  TClientDataSet* cdsHeadShip() const { return FcdsHeadShip; }
  TClientDataSet* cdsExternalVoice() const { return FcdsExternalVoice; }
  TClientDataSet* cdsScheduleTime() const { return FcdsScheduleTime; }
  TClientDataSet* cdsSatisfyCard() const { return FcdsSatisfyCard; }
  TClientDataSet* cdsPoint() const { return FcdsPoint; }
  TClientDataSet* cdsOperations() const { return FcdsOperations; }
  TClientDataSet* cdsVGoodsPacket() const { return FcdsVGoodsPacket; }
  TClientDataSet* cdsCheckoutTypeSuplent() const { return FcdsCheckoutTypeSuplent; }
  TClientDataSet* cdsCheckoutTypeCheckout() const { return FcdsCheckoutTypeCheckout; }
  TClientDataSet* cdsMicroPay() const { return FcdsMicroPay; }
  TClientDataSet* cdsUser() const { return FcdsUser; }
  TClientDataSet* cdsJsonRoom() const { return FcdsJsonRoom; }
  TClientDataSet* cdsSwitch() const { return FcdsSwitch; }
  TClientDataSet* cdsSwitchSetUp() const { return FcdsSwitchSetUp; }
  TClientDataSet* cdsSwitchState() const { return FcdsSwitchState; }
  TClientDataSet* cdsDayLockFreeTimes() const { return FcdsDayLockFreeTimes; }
  TClientDataSet* cdsDayLockUsedTimes() const { return FcdsDayLockUsedTimes; }
  TClientDataSet* cdsShopGoods() const { return FcdsShopGoods; }
  TClientDataSet* cdsGoodsPlus() const { return FcdsGoodsPlus; }
  TClientDataSet* cdsHandBrandForShow() const { return FcdsHandBrandForShow; }
  TClientDataSet* cdsExpenseCard() const { return FcdsExpenseCard; }
  TClientDataSet* cdsMasterSlaveRelation() const { return FcdsMasterSlaveRelation; }
  TClientDataSet* cdsRoomArea() const { return FcdsRoomArea; }
  TClientDataSet* cdsVGoodsList() const { return FcdsVGoodsList; }
  TClientDataSet* cdsVGoodsFilter() const { return FcdsVGoodsFilter; }

  // Handlers, public so that windows can attach them (or their twins) to
  // fields and datasets of their own. Field handlers work on the sender's
  // dataset.
  // The masked name and card number (F_CLIENTSHORTNAME, F_CLIENTSHORTID)
  // of a member row, as the shop's format masks them.
  void ClientShortFieldsCalc(TClientDataSet* dataSet);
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

  TClientDataSet* FcdsPopedom = nullptr;
  TClientDataSet* FcdsSystem = nullptr;
  TClientDataSet* FcdsSearchCondition = nullptr;
  TClientDataSet* FcdsGoodsType1 = nullptr;
  TClientDataSet* FcdsVGoods = nullptr;
  TClientDataSet* FcdsVGoodsDetail = nullptr;
  TClientDataSet* FcdsGoods = nullptr;
  TClientDataSet* FcdsVGoodsIsSale = nullptr;
  TClientDataSet* FcdsVGoodsIsStorage = nullptr;
  TClientDataSet* FcdsCardType = nullptr;
  TClientDataSet* FcdsVCardTypeByTime = nullptr;
  TClientDataSet* FcdsVCardType = nullptr;
  TClientDataSet* FcdsVRoom = nullptr;
  TClientDataSet* FcdsRoom = nullptr;
  TClientDataSet* FcdsHandBrand = nullptr;
  TClientDataSet* FcdsVWorker = nullptr;
  TClientDataSet* FcdsWorker = nullptr;
  TClientDataSet* FcdsDepot = nullptr;
  TClientDataSet* FcdsShop = nullptr;
  TClientDataSet* FcdsStorage = nullptr;
  TClientDataSet* FcdsWorkerNatural = nullptr;
  TClientDataSet* FcdsVPromotion = nullptr;
  TClientDataSet* FcdsWorkerAllNatural = nullptr;
  TClientDataSet* FcdsVWorkerNatural = nullptr;
  TClientDataSet* FcdsVWorkerAllNatural = nullptr;
  TClientDataSet* FcdsVGoodsDeductDetailIsSale = nullptr;
  TClientDataSet* FcdsVGoodsDeductDetailIsSaleTmp = nullptr;
  TClientDataSet* FcdsWorkerQueued = nullptr;
  TClientDataSet* FcdsWorkerNameList = nullptr;
  TClientDataSet* FcdsWorkerQueueParameter = nullptr;
  TClientDataSet* FcdsShopGroup = nullptr;
  TClientDataSet* FcdsShopGroupDetail = nullptr;
  TClientDataSet* FcdsFloor = nullptr;
  TClientDataSet* FcdsGoodsTime = nullptr;
  TClientDataSet* FcdsWorkerPopedom = nullptr;
  TClientDataSet* FcdsRoomCostType = nullptr;
  TClientDataSet* FcdsSchedule = nullptr;
  TClientDataSet* FcdsSmartList = nullptr;
  TClientDataSet* FcdsVGoodsDeductAll = nullptr;
  TClientDataSet* FcdsCabinet = nullptr;
  TClientDataSet* FcdsVGoodsTeaIsSale = nullptr;
  TClientDataSet* FcdsHeadShipTrait = nullptr;
  TClientDataSet* FcdsHeadShipPlus = nullptr;
  TClientDataSet* FcdsVLeave = nullptr;
  TClientDataSet* FcdsWorkerRoom = nullptr;
  TClientDataSet* FcdsClientBirthday = nullptr;
  TClientDataSet* FcdsPriorQueueWorker = nullptr;
  TClientDataSet* FcdsHeadShipMixed = nullptr;
  TClientDataSet* FcdsVGoodsTeaFree = nullptr;
  TClientDataSet* FcdsVGoodsTea = nullptr;
  TClientDataSet* FcdsList = nullptr;
  TClientDataSet* FcdsRemindScheme = nullptr;
  TClientDataSet* FcdsHandBrandType = nullptr;
  TClientDataSet* FcdsMinisterHeadship = nullptr;
  TClientDataSet* FcdsCall = nullptr;
  TClientDataSet* FcdsVClientPrice = nullptr;
  TClientDataSet* FcdsCardManger = nullptr;
  TClientDataSet* FcdsSound = nullptr;
  TClientDataSet* FcdsSoundSetUp = nullptr;
  TClientDataSet* FcdsPrinter = nullptr;
  TClientDataSet* FcdsPrinterSetUp = nullptr;
  TClientDataSet* FcdsSelectWorker = nullptr;
  TClientDataSet* FcdsRoomByShop = nullptr;
  TClientDataSet* FcdsHandBrandByShop = nullptr;
  TClientDataSet* FcdsTea = nullptr;
  TClientDataSet* FcdsShopCarCopy = nullptr;
  TClientDataSet* FcdsHeadShip = nullptr;
  TClientDataSet* FcdsExternalVoice = nullptr;
  TClientDataSet* FcdsScheduleTime = nullptr;
  TClientDataSet* FcdsSatisfyCard = nullptr;
  TClientDataSet* FcdsPoint = nullptr;
  TClientDataSet* FcdsOperations = nullptr;
  TClientDataSet* FcdsVGoodsPacket = nullptr;
  TClientDataSet* FcdsCheckoutTypeSuplent = nullptr;
  TClientDataSet* FcdsCheckoutTypeCheckout = nullptr;
  TClientDataSet* FcdsMicroPay = nullptr;
  TClientDataSet* FcdsUser = nullptr;
  TClientDataSet* FcdsJsonRoom = nullptr;
  TClientDataSet* FcdsSwitch = nullptr;
  TClientDataSet* FcdsSwitchSetUp = nullptr;
  TClientDataSet* FcdsSwitchState = nullptr;
  TClientDataSet* FcdsDayLockFreeTimes = nullptr;
  TClientDataSet* FcdsDayLockUsedTimes = nullptr;
  TClientDataSet* FcdsShopGoods = nullptr;
  TClientDataSet* FcdsGoodsPlus = nullptr;
  TClientDataSet* FcdsHandBrandForShow = nullptr;
  TClientDataSet* FcdsExpenseCard = nullptr;
  TClientDataSet* FcdsMasterSlaveRelation = nullptr;
  TClientDataSet* FcdsRoomArea = nullptr;
  TClientDataSet* FcdsVGoodsList = nullptr;
  TClientDataSet* FcdsVGoodsFilter = nullptr;
  TDataSetList FDataSets;
};

// Created by start-up after the connection pool opens; lives until exit.
extern TCdsDSSM* CdsDSSM;
