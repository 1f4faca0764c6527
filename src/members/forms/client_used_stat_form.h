// TClientUsedStaTForm ("会员消费统计"): starts and stops the server's member
// usage statistics run and lists the log of past runs.
#pragma once
#include <memory>

#include "foundation/base_form.h"

class QComboBox;
class QDateEdit;
class QPushButton;
class QTableView;
class TClientDataSet;
class TClientUsedStat;
class TDataSetModel;

class TClientUsedStaTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TClientUsedStaTForm(QWidget* aOwner = nullptr);
  ~TClientUsedStaTForm() override;

  void StartStatistics();  // "开始统计(&S)"
  void StopStatistics();   // "暂停统计(&T)"
  void LoadStatisticsLog();
  TClientUsedStat& Run() { return *FRun; }

  QDateEdit* dtpStartDate;
  QDateEdit* dtpEndDate;
  QComboBox* cxlcbShopId;
  QPushButton* btnStart;
  QPushButton* btnStop;
  QPushButton* btnRefresh;
  QPushButton* btnReturn;
  QTableView* grdLog;
  std::unique_ptr<TClientDataSet> cdsDataUpdateLog;

 private:
  std::unique_ptr<TClientUsedStat> FRun;
  std::unique_ptr<TDataSetModel> FModel;
};
