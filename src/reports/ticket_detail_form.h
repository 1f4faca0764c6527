// TCheckoutTicketDetailForm "消费券使用明细": the vouchers used at the
// period's checkouts, printed through "Report/CheckoutTicket.fr3"; grouped
// by a column, each group shows its count and sums.
#pragma once
#include "reports/report_window.h"

class QComboBox;
class QLabel;

// TRoomCheckTypeReportForm "房间记录日志": the staff's return visits to rooms.
TReportDefinition RoomCheckLogDefinition();

class TCheckoutTicketDetailForm : public TReportWindow {
  Q_OBJECT

 public:
  explicit TCheckoutTicketDetailForm(QWidget* aOwner = nullptr);
  // Groups the rows by the field (empty: no groups) and shows the groups'
  // summaries: "group: 数量:n    抵用金额:x    原金额:y" one a line.
  void GroupBy(const QString& aField);
  QString GroupText() const;
  QComboBox* cbbGroup = nullptr;

 protected:
  void AfterLoad() override;

 private:
  QLabel* FGroups = nullptr;
};
