// TEntryStatisticForm ("客户流量统计表"): the guests who entered in a period
// and those on the premises, by sex, with their hand tags.
#pragma once
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QLabel;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;

class TEntryStatisticForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TEntryStatisticForm(QWidget* aOwner = nullptr);
  ~TEntryStatisticForm() override;

  // Reads the rows and the counters of the period and applies the filter.
  void Query();
  void ApplyFilter();
  void PrintHandBrands();

  TClientDataSet* cdsEntryStatistic() const { return FRows.get(); }

  QDateTimeEdit *dtpStart, *dtpEnd;
  TCheckComboBox* ccbShop;
  QLineEdit *edtEnterSum, *edtEnterMan, *edtEnterWomen, *edtStaySum, *edtStayMan, *edtStayWomen;
  QCheckBox *cbEnter, *cbOnScene;
  QPushButton *btnQuery, *btnPrint, *btnExit;
  QTableView* grdEntry;
  QLabel* lblTotal;

 private:
  std::unique_ptr<TClientDataSet> FRows;
  TDataSetModel* FModel = nullptr;
};

void OpenEntryStatisticForm(QWidget* aOwner);
