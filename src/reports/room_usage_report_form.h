// TRoomUsageReporTForm "房间使用率统计": per room of the chosen shops, the
// times used over a period, the guests, the guests per day and the seat
// occupancy, as the server computes them; loaded at creation and by
// "刷新(&R)".
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QDateEdit;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;

class TRoomUsageReporTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TRoomUsageReporTForm(QWidget* aOwner = nullptr);
  ~TRoomUsageReporTForm() override;

  // "刷新(&R)": the period and shops of the boxes.
  void LoadData();

  TClientDataSet* cdsRoomUsage() const { return FData.get(); }
  QString StartDate, EndDate, ShopID;
  TCheckComboBox* cxccbShop = nullptr;
  QDateEdit* dbdtehStart = nullptr;
  QDateEdit* dbdtehEnd = nullptr;
  QPushButton* bbtnRefresh = nullptr;
  QPushButton* bbtnPrint = nullptr;
  QPushButton* bbtnReturn = nullptr;
  QTableView* cxgrdRoomUsage = nullptr;

 private:
  std::unique_ptr<TClientDataSet> FData;
  TDataSetModel* FModel = nullptr;
};
