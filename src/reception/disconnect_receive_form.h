// TDisconnectReceiveForm ("拆单"): the window over TDisconnectReceive. The
// cashier adds open bills by hand tag, room, bill or group number, ticks
// their lines, gives the new bill its hand tag, room and head counts and
// splits with "拆单(S)".
#pragma once
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class TDataSetModel;
class TDisconnectReceive;

class TDisconnectReceiveForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TDisconnectReceiveForm(QWidget* aOwner = nullptr);
  ~TDisconnectReceiveForm() override;

  // Searches the hand tag or room the cashier is on and prepares the new bill.
  void SetHandBrandAndRoomId(const QString& aValue);
  QString HandBrandAndRoomId() const;
  TDisconnectReceive& Rules() { return *FRules; }

  void SearchClick();
  void DeleteBillClick();
  void bbtnDisconnectClick();
  void bbtnprintReportClick();
  // Tab order of the new bill's edits from the check boxes.
  void ApplyTabOrder();

  QRadioButton *rbHandBrand, *rbRoom, *rbReceive, *rbJoin;
  QLineEdit* edtValue;
  QTableView *grdReceive, *grdConsume;
  QMenu* pmReceive;
  QLineEdit *edtNewID, *edtHandBrand, *edtRoom, *edtJoin, *edtRemark;
  QSpinBox *seAmount, *seMaleAmount, *seCopies;
  QLabel* lblFemale;
  QCheckBox *cbHandBrand, *cbRoom, *cbJoin, *cbAmount, *cbMaleAmount, *cbRemark, *cbPrint, *cbContinue;
  QPushButton *bbtnDisconnect, *bbtnReturn, *bbtnprintReport;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void ShowNewReceive();
  std::unique_ptr<TDisconnectReceive> FRules;
  TDataSetModel *FReceiveModel, *FConsumeModel;
  bool FShowing = false;
};

// The split window shown modally for a hand tag or room id (may be empty),
// then freed; the boards and the open-bill list call it.
void OpenDisconnectReceiveForm(QWidget* aOwner, const QString& aHandBrandAndRoomId);
