// TMicroPayWexo: a bill paid in full by WeChat Pay or Alipay through the
// shop's own pay gateway, without a window: a QR order shown to the guest
// or the guest's pay code scanned, the order polled, the pay record saved
// (TMicroPayRule.Save) and the bill marked paid (cdsCheckOut, one row of
// cdsCheckOutPay). A waiting QR order is kept per reception in the program
// folder, so that a payment made while no window was open is still found;
// a new attempt first asks the gateway about the waiting order: paid, it
// completes the bill, otherwise it is cancelled at the gateway.
#pragma once
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

class TClientDataSet;
class TWexoPayRule;

class TMicroPayWexo {
 public:
  // Modes: 1 Alipay QR, 2 WeChat QR, 3 scanned Alipay code, 4 scanned
  // WeChat code. aMicroPayID receives the saved pay record's id.
  explicit TMicroPayWexo(QString* aMicroPayID);
  ~TMicroPayWexo();

  // The pending order of this reception made today, polled again; false
  // when there is none.
  bool RestorePendingMicroPay();
  // Modes 1 and 2.
  void CreatePrecreateOrder(int aMode);
  // Enter in the pay-code edit (modes 3 and 4).
  void ScanPayCode(int aMode, const QString& aCode);
  // One tick of the pay-state poll (the caller runs it every 2 s while the
  // window is active).
  void PollTick();

  bool Paid() const { return FPaid; }
  bool Polling() const { return FPolling; }
  QString StateText() const { return FState; }
  QImage QRCode() const { return FQRCode; }
  TClientDataSet* MicroPay() const;
  // "MicroPayTmp_<reception>.Dat" in the program folder.
  static QString PendingFile(const QString& aReceiveID);
  // Fen as decimal text, halves to the even fen.
  static QString FenText(const QString& aYuan);

  std::function<void()> OnChanged;  // state, QR code or payment changed

 private:
  bool SettleWaitingOrder();
  void NewOrderRow(const QString& aPayType);
  void PaymentReceived();
  void SaveMicroPay();
  void SetState(const QString& aText);
  QString Subject() const;

  QString* FMicroPayID;
  QString FReceiveID, FState, FLastOrder;
  QImage FQRCode;
  bool FPaid = false, FPolling = false;
  std::unique_ptr<TWexoPayRule> FWexoPay;
};
