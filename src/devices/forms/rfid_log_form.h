// TRFIDLogForm "手牌位置浏览": where one hand tag was seen by the rooms'
// RFID readers.
#pragma once
#include <memory>

#include "foundation/base_form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;

class TRFIDLogForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TRFIDLogForm(QWidget* aOwner = nullptr);
  ~TRFIDLogForm() override;
  void SetHandbrandShowID(const QString& aHandbrandID);
  void LoadData();

  QLineEdit* edtHandBrand;
  QLineEdit* edtShop;
  QPushButton* btnRefresh;
  QTableView* gridLog;
  QLabel* lblCount;
  std::unique_ptr<TClientDataSet> cdsLog;
  TDataSetModel* LogModel;
};

// Opens the window for a hand tag's shown number, loaded.
void OpenRFIDLog(QWidget* aOwner, const QString& aHandBrandShowID);
