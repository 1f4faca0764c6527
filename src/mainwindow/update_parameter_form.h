// TUpdateParameterForm: asks the server to make every running program of
// the shop reload its base data and parameters, and lists which did.
#pragma once
#include <memory>

#include "foundation/base_form.h"

class QLabel;
class QPushButton;
class QTableView;
class QTimer;
class TClientDataSet;
class TDataSetModel;

class TUpdateParameterForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TUpdateParameterForm(QWidget* aOwner = nullptr);
  ~TUpdateParameterForm() override;

  // Reloads cdsMain from the server (also every 2000 ms by tmrMain).
  void LoadData();
  void btnEnterClick();

  std::unique_ptr<TClientDataSet> cdsMain;
  QTableView* grdMain = nullptr;
  TDataSetModel* FModel = nullptr;
  QLabel* lblFooter = nullptr;  // "合计:N"
  QPushButton* btnEnter = nullptr;
  QPushButton* btnClose = nullptr;
  QTimer* tmrMain = nullptr;
};

extern TUpdateParameterForm* UpdateParameterForm;
