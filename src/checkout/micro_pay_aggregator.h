// TMicroPayAggregator: the bill paid in full through the payment
// aggregator (TShouQianBaApi, the terminal loaded at start-up): a QR order
// whose picture is downloaded beside the program ("QRCodeImg"), or the
// guest's code scanned; the order polled, the pay record saved and the bill
// marked paid as the gateway's window does. A new attempt first asks the
// aggregator about the waiting order: paid, it completes the bill,
// otherwise it is cancelled.
#pragma once
#include "checkout/micro_pay_wexo.h"

class TMicroPayAggregator : public TMicroPayCarrier {
 public:
  TMicroPayAggregator(TBillSession& aBill, QString* aMicroPayID);

  void CreatePrecreateOrder(int aMode) override;
  void ScanPayCode(int aMode, const QString& aCode) override;
  void PollTick() override;
  // The picture file of a pre-created order, "" until one was written.
  QString QRCodeFile() const override { return FQRCodeFile; }
  static QString QRCodeFolder();

 protected:
  bool SettleWaitingOrder() override;

 private:
  void Complete(const struct TPaySuccessInfo& aInfo);

  QString FQRCodeFile;
};
