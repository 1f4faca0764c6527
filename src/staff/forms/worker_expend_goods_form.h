// The consumables report "员工耗材明细报表"/"员工耗材汇总报表": the goods
// technicians used up in their services, per service line or per
// technician, from the reports' routines, shown in a grid and printed
// through the templates of "Report/员工产品消耗".
#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "foundation/base_form.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class QWidget;
class TClientDataSet;
class TDataSetModel;
class TModuleRegistry;
class TReport;
class TcxGridMenuPool;

enum class TWorkerExpendGoodsModal { cWorkerExpendGoodsDetail = 0, cWorkerExpendGoodsCollect = 1 };

class TWorkerExpendGoodsReportFrom : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWorkerExpendGoodsReportFrom(QWidget* aOwner = nullptr);
  ~TWorkerExpendGoodsReportFrom() override;
  // Sets the caption and runs the query.
  void SetWorkerExpendGoodsModal(TWorkerExpendGoodsModal aModal);
  TWorkerExpendGoodsModal WorkerExpendGoodsModal() const { return FModal; }
  void RunQuery();
  void Print();
  TClientDataSet& Rows() { return *FMain; }
  // Shows the filled report (a preview unless replaced).
  std::function<void(TReport&)> ShowPrint;

  QComboBox* dblcehShop;
  QLineEdit* edtWorkerID;
  QDateTimeEdit* dbdtehStart;
  QDateTimeEdit* dbdtehEnd;
  QComboBox* cbYestDateTime;
  QComboBox* cbReportFile;
  QPushButton *bbtnSearch, *bbtnSetup, *bbtnDesign, *bbtnPrint, *bbtnReportTemp, *bbtnReportAssistant, *bbtnReturn;
  QTableView* dbgehMain;
  QWidget* pnlSetup;
  QListWidget* clbSetup;

 private:
  bool LoadTemplate(TReport& aReport);
  TWorkerExpendGoodsModal FModal = TWorkerExpendGoodsModal::cWorkerExpendGoodsDetail;
  QString FMinisterCostHeadShipIds;
  std::unique_ptr<TClientDataSet> FMain;
  TDataSetModel* FModel;
  // Made after the first query, over the columns it gave.
  TcxGridMenuPool* FPool = nullptr;
};

void RegisterWorkerExpendGoods(TModuleRegistry& aRegistry);
