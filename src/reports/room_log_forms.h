// TRoomLogForm "房间操作日志": a business day's change log of reception
// bills and room devices' operations (of one room or bill when typed), and
// the lookup of single bills; and TPayOrderBrowseForm "微信确认会员结帐",
// the pay orders read through the shop's pay library.
#pragma once
#include "reports/report_window.h"

class QLineEdit;
class QTabWidget;

class TRoomLogForm : public TReportWindow {
  Q_OBJECT

 public:
  explicit TRoomLogForm(QWidget* aOwner = nullptr);
  // "查询(&F)" of the third tab: by reception bill, else by checkout.
  void FindBills();
  // "打印表格(&P)": the active tab's grid.
  void PrintActiveGrid();
  TReportGridPane* SmartLog() const { return FSmart; }
  TReportGridPane* Receive() const { return FReceive; }
  QLineEdit* edtRoomID = nullptr;
  QLineEdit* edtReceiveID = nullptr;
  QLineEdit* edtFindReceiveID = nullptr;
  QLineEdit* edtFindCheckoutID = nullptr;
  QTabWidget* pcMain = nullptr;

 protected:
  void AfterLoad() override;

 private:
  TReportGridPane* FSmart = nullptr;
  TReportGridPane* FReceive = nullptr;
  Variant FSmartPacket;
};

TReportDefinition PayOrderDefinition();
