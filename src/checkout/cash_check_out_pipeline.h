// TCashCheckOutPipeline: the cashier's checkout of the bill session it was
// handed: the checks, the last calculations, the payment through the
// cashier's payment host, the member's money, the checkout record, the save
// of receptions and consumption, the checkout packet in one server call
// and what follows a stored checkout. SaveQRCodeCheckOut is its twin for a
// member who confirmed the bill by QR code.
//
// A checkout that ends before the packet is stored leaves the bill as it
// was before it began (member money, counted uses and line end times
// included), so the cashier can check it out again.
#pragma once
#include <QString>

#include "platform/variant.h"

class TBillSession;
class TCashFormHost;
class TCheckOutPaymentHost;

class TCashCheckOutPipeline {
 public:
  TCashCheckOutPipeline(TBillSession& aBill, TCashFormHost& aHost, TCheckOutPaymentHost& aPayment);
  ~TCashCheckOutPipeline();
  TCashCheckOutPipeline(const TCashCheckOutPipeline&) = delete;
  TCashCheckOutPipeline& operator=(const TCashCheckOutPipeline&) = delete;

  // aType: "现金", "银行卡", "储值卡", "挂账", "移动支付" or a checkout type's
  // name. True when the checkout was stored.
  bool SaveCheckOut(const QString& aType);
  bool SaveQRCodeCheckOut(const QString& aClientID);

  // How the last call ended.
  enum class TResult { None, Ended, Locked, Cancelled, Refused, SaveFailed, Stored };
  TResult LastResult() const { return FLastResult; }
  // The id of the last stored checkout, and the packet that was sent.
  const QString& LastCheckOutID() const { return FLastCheckOutID; }
  const Variant& LastPacket() const { return FLastPacket; }

  // The fixed texts.
  static const QString NoLinesText;         // 您未输入任何消费项目，要继续结帐吗？
  static const QString NoBillText;          // 您没有开单，不能进行结帐！
  static const QString UnfinishedText;      // 当前有未完成的项目,不允许结帐,请检查!
  static const QString PackageText;         // 套票项目不能与其它项目一起结账，请进行拆单操作!
  static const QString GroupText;           // 该接待单有团体号，要并单结帐吗？
  static const QString CountedUseText;      // 更新次卡信息失败，请检查！
  static const QString MoneyAbortText;      // 保存中止：计算金额错误,请重新买单
  static const QString SaveErrorText;       // 保存结帐信息时有错误产生，请检查！
  static const QString BillRestoredText;    // the bill is as before the checkout

 private:
  struct TRun;
  bool Run(TRun& r);
  bool Execute(TRun& r);
  bool PaymentStage(TRun& r);
  void MoveMemberMoney(TRun& r);
  bool SaveData(TRun& r);
  void AfterSave(TRun& r);
  void Finish(TRun& r);
  void Abort(TRun& r, bool aCloseCheckOut);
  void PutBillBack(TRun& r);
  void AppendContinuousReceives(TRun& r);

  TBillSession& FBill;
  TCashFormHost& FHost;
  TCheckOutPaymentHost& FPayment;
  TResult FLastResult = TResult::None;
  QString FLastCheckOutID;
  Variant FLastPacket;
};
