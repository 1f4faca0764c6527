// TCashFormState: the state of the cashier window that its business classes
// share with the window (the window owns one; the pipeline, the line
// commands and the dialogs read and change it through a reference). The
// engine keeps pointers to consumeAutoID, FIsPriorCheckOut and
// FSplitReceiveID (TCashContext::RegisterCashForm), so the object must
// outlive every engine call.
#pragma once
#include <QString>

#include "platform/currency.h"

// A checkout requested from outside the cashier (awoke checkout).
struct TAwokeCheckout {
  QString ReceiveID;
  QString RoomID;
  QString AwokeCheckoutID;
  QString CheckoutID;
  QString ClientID;
  QString Password;
  bool IsAwokeCheckout = false;
  Currency CanCostMoney;
  Currency Gathering;
  QString WorkerID;
  QString PayType;
};

struct TCashFormState {
  int consumeAutoID = -10000;
  QString FReceiveID;
  bool FIsCheckOut = false;
  bool FIsRoomCheckOutState = false;
  bool FIsPriorCheckOut = false;
  bool FIsWorkerOn = false;
  bool IsShowKeXian = false;
  int KeXianCom = 0;
  unsigned KeXianBaud = 0;
  int DefaultPrinterIndex = -1;
  bool FIsShowForm = false;
  QString oNoPopedomMsg;
  bool FIsCheckOutByHandbrand = false;
  bool FIsSeries = false;
  QString FAddClockWorker;
  QString FAddClockConsumeAutoID;
  bool FIsFilterGoodsFlag = false;
  QString FSplitReceiveID;
  bool FIsUseHandBrand = false;
  bool FIsSave = false;
  bool FIsPrintToSave = false;
  QString FMicroPayID;
  QString FaRoomId;
  QString FaHandBrandId;
  bool FIsNeedEffectPrint = false;
  TAwokeCheckout FAwokeCheckout;
  QString FChangeRemark;
  int FTicketAutoId = -10000;
  bool FIsDisposeExpenseCard = false;
  QString FCurReceiveID;
  bool FIsModifyWorker = false;
  QString FPayOrderID;
  bool IsReadICCard = false;
  // 1 member entered by the read-card command (F8), 0 stored-value
  // checkout, 2 other checkouts.
  int aCashType = 0;

  // The window's option boxes, mirrored here by the window (stored in
  // GridIni\CashForm.ini).
  bool cbCheckOutPrint = false;    // 结帐打印账单
  bool cbInputWorker = false;      // 新增项目后录入职员
  bool cbCloseAfterSave = false;   // 保存或结账后关闭窗口
  bool cbInputReceive = false;     // 开单显示接待信息
  bool cbViewCard = false;         // 结帐打印可视卡
  bool chkIsRoomCheckout = false;  // 房间置空
  bool chkOpenReceiveReCal = false;  // 打开时重计费
  bool cbCheckOutGoOn = false;     // 继续结账
  QString cbCheckOutGoOnCaption;   // the pay type of the stopped checkout
  int edtPrintPages = 1;           // copies of the bill
};
