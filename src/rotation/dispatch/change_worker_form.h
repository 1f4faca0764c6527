// TChangeWorkerForm ("换员工"): takes a technician off his running line and
// puts another on it. The suggestion and the change are TChangeWorker's.
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TChangeWorker;
class TRoomBoardForm;

class TChangeWorkerForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TChangeWorkerForm(QWidget* aOwner = nullptr);
  ~TChangeWorkerForm() override;

  // The opening by the board: job titles of its list, the returned
  // technician's job number and the job title to choose.
  void Prepare(TRoomBoardForm* aBoard, const QString& aReturnJobNumber, const QString& aHeadShipID);
  // The sex item chosen: the suggestion into the replacement box.
  void SelectReplaceWorker(const QString& aSex);
  // 确认: true when the server made the change (the window then closes).
  bool Confirm();
  TChangeWorker& Rules() { return *FRules; }

  QLineEdit* edtReturnWorkerID;
  QComboBox* edtReplaceWorkerID;
  QButtonGroup *rgHeadShipByChangeWorker, *rgWorkerByChangeWorker;
  QCheckBox *cbReplaceWorkerIsNamed, *cbPunish;
  QLabel* lblChangeWorkerList;
  QPushButton *bbtnChangeWorkerOk, *bbtnChangeWorkerCannel;

 private:
  QString HeadShipID() const;
  TRoomBoardForm* FBoard = nullptr;
  QWidget* FHeadShipBox;
  std::unique_ptr<TChangeWorker> FRules;
};
