// TAwokeCheckoutForm "房间内申请结帐提醒": the checkout requests guests send
// from their rooms, polled every 10 seconds; shown in the lower right
// corner while requests wait, hidden when none does. A double click opens
// the request's bill in the cashier window; "取消记录" deletes a request.
#pragma once
#include <memory>

#include "foundation/base_form.h"

class QAction;
class QTableView;
class QTimer;
class TClientDataSet;
class TDataSetModel;
class TGridLayoutFile;

class TAwokeCheckoutForm : public TBaseForm {
 public:
  explicit TAwokeCheckoutForm(QWidget* aOwner = nullptr);
  ~TAwokeCheckoutForm() override;

  // One poll: the server's open requests replace the list.
  void Poll();
  // Opens the current request's bill; nothing on an empty list.
  void OpenRequest();
  // "取消记录": the current request deleted on the server.
  void CancelRecord();

  std::unique_ptr<TClientDataSet> cdsAwokeCheckout;
  QTableView* grdAwokeCheckout = nullptr;
  QAction* pmmiCancelRecord = nullptr;
  QTimer* tmrMainTimer = nullptr;

 private:
  void ShowOrHide();
  TDataSetModel* FModel = nullptr;
  TGridLayoutFile* FLayout = nullptr;  // "GridIni\AwokeCheckoutToCash.Ini"
};
