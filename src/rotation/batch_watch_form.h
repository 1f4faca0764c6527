// TBatchWatchForm "批量值班": puts a number of women, men and technicians of
// either sex of one job title on duty, chosen among the free and overtime
// technicians in queue order; UpdateTheWatch also serves the room board's
// single duty commands.
#pragma once
#include <QString>
#include <functional>

#include "foundation/base_form.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QGridLayout;
class QGroupBox;
class TClientDataSet;

// What the window uses of the room board in use.
struct TWatchBoard {
  TClientDataSet* HeadShips = nullptr;  // the board's job titles (F_ID, F_NAME)
  TClientDataSet* Queue = nullptr;      // its queue copy (F_WORKERID, F_HEADSHIPID, F_WORKERSTATE, F_SEX, F_CURRENTINDEX)
  QString ShopID;                       // the shop shown on the board
  std::function<void()> Reload;         // the board's reload
};

class TBatchWatchForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TBatchWatchForm(TWatchBoard* aBoard, QWidget* aOwner = nullptr);
  ~TBatchWatchForm() override;

  // The board fills the job titles before showing the window.
  // The job titles four to a row, the group at least aMinHeight high.
  void FillHeadShips(const QStringList& names, int aMinHeight = 0);
  bool UpdateTheWatch(const QString& aWorkerIdLists, const QString& aShowWorkerIdLists, const QString& aHeadShipId,
                      bool aIsOnDuty);
  void Confirm();  // "确认(&O)"
  // Leaving a number edit: empty becomes "0"; a negative number is refused.
  bool LeaveNumber(QLineEdit* edit, bool toCancel);

  QButtonGroup* rgHeadShip = nullptr;
  QLineEdit *edtFemale = nullptr, *edtMale = nullptr, *edtAny = nullptr;
  QPushButton *btnOK = nullptr, *btnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TWatchBoard* FBoard;
  QGroupBox* FHeadShipBox = nullptr;
  QGridLayout* FHeadShipLayout = nullptr;
};

// The board's instance, made the first time it is needed.
extern TBatchWatchForm* BatchWatchForm;
