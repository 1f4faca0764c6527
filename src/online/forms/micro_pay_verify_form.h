// TMicroPayVerifyForm: the outcome of reconciling the mobile payment journal
// with a carrier's statement, each journal row beside its statement line;
// the statement columns shaded, every other cell of a mismatching row
// (F_WRONESTATE set) red. The caller fills cdsMicroPay (CreateDataSet
// makes its fields) and names the reconciliation text.
#pragma once
#include <memory>

#include "foundation/base_form.h"

class QLabel;
class QPushButton;
class QTableView;
class TClientDataSet;
class TcxGridMenuPool;
class TDataSetModel;

// The footer of the journal's grids: "合计：<rows>    金额：<sum of F_MONEY>".
QString MicroPayFooterText(TClientDataSet* aRows);

class TMicroPayVerifyForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TMicroPayVerifyForm(QWidget* aOwner = nullptr);
  ~TMicroPayVerifyForm() override;

  // The journal and statement fields with their labels.
  static void CreateDataSet(TClientDataSet* aData);
  // After the caller filled the rows: footer and colours.
  void Refresh();
  // The grid written by the chosen filter (1 xls, 2 htm, 3 xml, 4 txt);
  // false with the reason when it fails.
  bool Export(const QString& aFileName, int aFilter, QString* aError);
  void btnExportClick();
  void btnOpenClick();
  // The cell's background: shaded, white or red.
  QColor CellColor(int aRow, const QString& aField) const;

  QString VerifyReportFileName;
  std::unique_ptr<TClientDataSet> cdsMicroPay;
  QTableView* cxgrdMicroPay;
  QLabel* lblFooter;
  QPushButton *btnOpen, *btnExport, *btnReturn;

 private:
  TDataSetModel* FModel;
  TcxGridMenuPool* FPool;
};
