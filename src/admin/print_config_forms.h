// "打印配置管理": the shop's network printers and the print configurations
// that route service tickets to them, on two pages. Thin above
// print_config_setup.h.
#pragma once
#include <QString>

#include "admin/grid_editor_form.h"
#include "admin/print_config_setup.h"
#include "foundation/base_form.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TcxGridMenuPool;
class TDataSetModel;

class TPrinterBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TPrinterBrowseForm(QWidget* aOwner = nullptr);
  ~TPrinterBrowseForm() override;

  // Hands out the form's own object, so the reference is valid only as long as the form exists.
  TPrintConfigSetup& Setup() { return FSetup; }
  bool OnPrinters() const;
  // The commands on the page shown.
  void Add();
  void Delete();
  void Save();
  void Refresh();
  void Cancel();

  QTabWidget* pgcPrint;
  QWidget* tsPrint;
  QWidget* tsPrintConfig;
  QLabel* lblTitle;
  QLabel* lblPrinterCount;  // "数量:n"
  QPushButton* bbtnAdd;
  QPushButton* bbtnDelete;
  QPushButton* bbtnSave;
  QPushButton* bbtnRefresh;
  QPushButton* bbtnCancel;
  QPushButton* bbtnReturn;
  QFrame* pnlAWoke;
  TEditGroup* gbPrinter;
  TEditGroup* gbConfig;
  QLineEdit* dbedtF_SHOWNAME;
  QComboBox* dbcbehPrinter;
  QComboBox* cbbPrintType;
  QComboBox* cbbGoodsType1;
  QComboBox* cbbRoomType;
  QComboBox* cbbRoomArea;
  QTableView* cxgrdbTablePrinterView;
  QTableView* grdPrinterStepConfig;
  TcxGridMenuPool* GridMenu;

 protected:
  void done(int aResult) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  // Has to run again whenever the set of printers may have changed, since each printer has its own
  // column in the configuration grid.
  void SetupConfigColumns();
  void FillLookups();
  // Must stay declared before the two models: members are initialised in this order, and the
  // constructor builds the models from FSetup.Printers() and FSetup.Table().
  TPrintConfigSetup FSetup;
  TDataSetModel* FPrinterModel;
  TDataSetModel* FConfigModel;
  // The number returned by AddListener, which the destructor needs to remove the listener that
  // updates lblPrinterCount.
  int FCountListener = 0;
};
