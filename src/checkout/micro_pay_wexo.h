// TMicroPayWexo: a bill paid in full by WeChat Pay or Alipay through the
// shop's own pay gateway, without a window: a QR order shown to the guest
// or the guest's pay code scanned, the order polled, the pay record saved
// (TMicroPayRule.Save) and the bill marked paid (cdsCheckOut, one row of
// cdsCheckOutPay). A waiting QR order is kept per reception in the program
// folder, so that a payment made while no window was open is still found;
// a new attempt first asks the gateway about the waiting order: paid, it
// completes the bill, otherwise it is cancelled at the gateway.
#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class TBillSession;
class TClientDataSet;
class TWexoPayRule;

// The code the guest scans, as a carrier has it: the text its picture is
// drawn of, or the picture the carrier was given (the bytes of its file).
// The window makes the picture.
struct TPayCode {
  QString Text;
  QByteArray Picture;
  bool isNull() const { return Text.isEmpty() && Picture.isEmpty(); }
  bool operator==(const TPayCode&) const = default;
};

// One carrier of the cashier's mobile payment windows, as the window drives
// it. Modes: 1 Alipay QR, 2 WeChat QR, 3 scanned Alipay code, 4 WeChat.
class TMicroPayCarrier {
 public:
  explicit TMicroPayCarrier(TBillSession& aBill) : FBill(aBill) {}
  virtual ~TMicroPayCarrier() = default;
  TMicroPayCarrier(const TMicroPayCarrier&) = delete;
  TMicroPayCarrier& operator=(const TMicroPayCarrier&) = delete;
  virtual bool RestorePendingMicroPay() { return false; }
  virtual void CreatePrecreateOrder(int aMode) = 0;
  virtual void ScanPayCode(int aMode, const QString& aCode) = 0;
  virtual void PollTick() = 0;
  bool Paid() const { return FPaid; }
  bool Polling() const { return FPolling; }
  QString StateText() const { return FState; }
  TPayCode QRCode() const { return FQRCode; }
  // The code's picture file, when the carrier gave one.
  virtual QString QRCodeFile() const { return QString(); }
  // Closing the window unpaid: an order still open at the carrier is
  // settled first, so that the guest cannot pay it unrecorded; false keeps
  // the window open (paid meanwhile, or not cancelled, with the message).
  bool Close();
  std::function<void()> OnChanged;  // state, QR code or payment changed

 protected:
  void SetState(const QString& aText);
  // A new journal row of the reception in cdsMicroPay, posted.
  void NewOrderRow(const QString& aPayType, const QString& aCarrier);
  // Saves the row, puts its id into the caller's id and marks the bill paid
  // ("微信支付"/"支付宝支付", one row of cdsCheckOutPay).
  void PaymentReceived();
  QString Subject() const;
  // The order still open at the carrier before a new one or the window's
  // end: paid, the bill completes with it (true); otherwise it is cancelled.
  // One that can be neither keeps the window on it (true).
  virtual bool SettleWaitingOrder() { return false; }

  TBillSession& FBill;  // the bill paid
  QString* FMicroPayID = nullptr;
  QString FReceiveID, FState, FLastOrder;
  TPayCode FQRCode;
  bool FPaid = false, FPolling = false;
};

// Saves the journal row of cdsMicroPay (a new id of kind 129 first);
// oState "保存支付信息成功", or "保存支付信息失败：" and the server's message.
void SaveMicroPayRow(QString& oState);

class TMicroPayWexo : public TMicroPayCarrier {
 public:
  // Modes: 1 Alipay QR, 2 WeChat QR, 3 scanned Alipay code, 4 scanned
  // WeChat code. aMicroPayID receives the saved pay record's id.
  TMicroPayWexo(TBillSession& aBill, QString* aMicroPayID);
  ~TMicroPayWexo();

  // The pending order of this reception made today, polled again; false
  // when there is none.
  bool RestorePendingMicroPay() override;
  // Modes 1 and 2.
  void CreatePrecreateOrder(int aMode) override;
  // Enter in the pay-code edit (modes 3 and 4).
  void ScanPayCode(int aMode, const QString& aCode) override;
  // One tick of the pay-state poll (the caller runs it every 2 s while the
  // window is active).
  void PollTick() override;

  TClientDataSet* MicroPay() const;
  // "MicroPayTmp_<reception>.Dat" in the program folder.
  static QString PendingFile(const QString& aReceiveID);
  // Fen as decimal text, halves to the even fen.
  static QString FenText(const QString& aYuan);

  void PaymentReceived();

 protected:
  bool SettleWaitingOrder() override;

 private:
  std::unique_ptr<TWexoPayRule> FWexoPay;
};
