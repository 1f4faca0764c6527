// TBillFixture: an open bill on fresh shared dataset modules, built in a
// few lines: goods, a reception with lines and their technicians, a member
// with a card type, tickets and a checkout record, with the engine's
// context registered as the cashier window does it and the routines' clock
// set. Parameters are zeroed at construction and restored afterwards.
//
//   TBillFixture bill;
//   bill.Goods({"G1", "30"});
//   bill.Reception({"R1"});
//   bill.Line({"L1", "G1"});
//   bill.Recalc();
//   EXPECT_EQ(bill.LineMoney("L1", "F_GATHERINGSUM"), Currency(30));
#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "checkout/cash_base_behavior.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/date_time.h"

class TCdsDSSM;
class TBillSession;
class TBaseDSSM;

// A text of the tests' own source (UTF-8).
inline QString Q(const char* s) { return QString::fromUtf8(s); }

// "12.5" as money.
Currency Money(const char* text);
TDateTime At(const char* text);  // "2024-05-01 12:00:00"

struct TGoodsSpec {
  const char* Id;
  const char* Price = "0";
  const char* TypeName = "服务项目";  // rebate class name (F_GOODSTYPENAME)
  const char* Type1Id = "C1";         // goods class (F_GOODSTYPE1ID)
  int CanRebate = 1;
  const char* VipPrice = "0";
  int TimingType = 0;
  int StartTimes = 0;
  const char* StartTimesPrice = "0";
  int Times = 0;
  const char* TimesPrice = "0";
  int TimeKeeping = 0;
  int IsSmall = 0;
  int IsStorage = 0;
  const char* CostType = "元";
  const char* Cost = "0";
  int IsInputDeduct = 0;
};

struct TReceptionSpec {
  const char* Id;
  const char* RoomId = "";
  const char* HandBrandId = "";
  const char* Start = "2024-05-01 10:00:00";
  const char* ClientId = "";
  const char* ShopId = "001";
};

struct TLineSpec {
  const char* Id;
  const char* GoodsId;
  const char* Price = nullptr;  // the goods' price when null
  const char* Amount = "1";
  const char* ReceiveId = nullptr;  // the first reception when null
  const char* Start = nullptr;      // no start when null
  const char* End = nullptr;
  int IsPresent = 0;
  int IsTime = 0;
  const char* OldPrice = nullptr;
  int IsPrior = 0;
  const char* BackConsumeId = nullptr;
  const char* MinisterId = nullptr;
};

struct TMemberSpec {
  const char* Id = "M1";
  const char* CardType = "VIP";
  const char* Rebate = "100";
  const char* ServeRebate = "100";  // F_SERVEREBATE (服务项目)
  const char* GoodsRebate = "100";  // F_GOODSREBATE (产品)
  const char* CanGoodsTypes = "1,2,3,4,5,6";
  int IsVipPrice = 0;
  int IsVipPriceByNoCash = 0;
  const char* CanCostMoney = "1000";
  const char* IntroducerId = "";
  const char* FirstDate = nullptr;
  const char* Integral = "0";
};

struct TTicketSpec {
  const char* Id;
  int FactorType = 0;                 // 0 money, 1 whole bill, 2 single line
  const char* ConsumeId = nullptr;    // null: a whole-bill ticket
  const char* ReceiveId = "R1";
  const char* Money = "0";            // rebate for discount tickets
  const char* OldMoney = "0";         // face value of a money ticket
  int IsMoneyCanRebate = 0;
  int ConsumeType = 0;
};

struct TWorkerSpec {
  const char* Id;
  const char* ConsumeId;
  const char* WorkerId;
  const char* HeadshipId = "H1";
  int IsNamed = 0;
  int IsAddClock = 0;
  int GoodsDeductAutoId = 0;  // 0: none
};

class TBillFixture {
 public:
  TBillFixture();
  ~TBillFixture();
  TBillFixture(const TBillFixture&) = delete;
  TBillFixture& operator=(const TBillFixture&) = delete;

  TCdsDSSM& Module() { return *FModule; }
  TBillSession& Bill() { return *FBill; }
  TCashFormContext& Form() { return FForm; }
  void SetNow(const char* text);

  void Goods(const TGoodsSpec& g);
  void Reception(const TReceptionSpec& r);
  void Line(const TLineSpec& l);
  void Member(const TMemberSpec& m);
  void CardType(const char* id, int roomCostFree);
  void Ticket(const TTicketSpec& t);
  void Worker(const TWorkerSpec& w);
  // A checkout record being made (unsaved): pay type and whole-bill rebate.
  void CheckOut(const char* type = "现金", const char* rebate = "100");
  void Prepay(const char* amount);
  // One row of a dataset by column names (all values as text or numbers).
  void Row(TClientDataSet* ds, const std::vector<std::pair<const char*, Variant>>& values);

  // CalcRoomCharge(""), CalcConsumeRebate("-1"), CalcConsumeSumPrice("-1", false).
  void Recalc();

  // Values of a line; a missing line raises std::runtime_error.
  Currency LineMoney(const char* lineId, const char* field);
  QString LineText(const char* lineId, const char* field);
  bool HasLine(const char* lineId);
  // Lines of a goods.
  int LinesOf(const char* goodsId);
  Currency CheckOutMoney(const char* field);
  Currency TicketMoney(const char* ticketId);

 private:
  void LocateLine(const char* lineId);

  std::unique_ptr<TCdsDSSM> FModule;
  std::unique_ptr<TBillSession> FBill;
  std::unique_ptr<TBaseDSSM> FBase;
  TCdsDSSM* FOldModule = nullptr;
  TBaseDSSM* FOldBase = nullptr;
  TSystemParameter FOldSystem;
  TShopWorkerQueueParameter FOldShop;
  QString FOldShopID, FOldUser, FOldMonth;
  TCashFormContext FForm;
  TClientDataSet FPromotionList;
  TClientDataSet FGoodUnit;
  QString FFirstReception;
};

