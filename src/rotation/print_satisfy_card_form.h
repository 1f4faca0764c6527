// TPrintSatisfyCardForm "满意卡打印": one technician's open lines, each
// printed as a satisfaction card by the companion service.
#pragma once
#include <memory>

#include "foundation/base_form.h"
#include "platform/variant.h"

class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;

class TPrintSatisfyCardForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TPrintSatisfyCardForm(QWidget* aOwner = nullptr);
  ~TPrintSatisfyCardForm() override;
  // The open-consumption packet of the board, narrowed to the job number.
  void SetPrintData(const QString& aWorkerID, const Variant& aData);
  // "打 印 &P": the current row's card; false without rows.
  bool PrintCurrent();
  TClientDataSet& Rows() { return *FRows; }

  QTableView* grid = nullptr;
  QPushButton *btnPrint = nullptr, *btnCancel = nullptr;

 private:
  std::unique_ptr<TClientDataSet> FRows;
  TDataSetModel* FModel = nullptr;
};
