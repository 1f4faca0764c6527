// TOnlineDestineBook: the online reservations without a window: the
// pending and processed rows with their goods, processing one into a bill
// with its prepayment, its state and its e-coupon, and voiding.
#pragma once
#include <QString>
#include <functional>

#include "platform/client_data_set.h"

class TOnlineDestineBook {
 public:
  TOnlineDestineBook();

  TClientDataSet cdsPending{QStringLiteral("cdsPending")}, cdsPendingGoods{QStringLiteral("cdsPendingGoods")};
  TClientDataSet cdsDone{QStringLiteral("cdsDone")}, cdsDoneGoods{QStringLiteral("cdsDoneGoods")};
  // "正常": the pending page; "完成": the processed one.
  QString Mode = QStringLiteral("正常");
  QString Code;  // the code box, trimmed
  QString DoneStart, DoneEnd;

  void SetDefaultDateRange(TDateTime aNow);
  void LoadOnlineDestine();
  void QueryDone();
  // The current pending row: asked (aFromMenu: "顾客【", else "客人【"),
  // made into a bill, marked processed, its coupon used. True when the
  // bill was made and marked.
  bool ProcessCurrent(bool aFromMenu);
  bool VoidCurrent();

  bool CreateReceiveFromOnline();
  bool UpdateOnlineState(const QString& aTradeNo, int aState);
  bool VerifyOnlineCoupon(const QString& aCode);
};
