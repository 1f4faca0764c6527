// The command box under the rotation grid (pnlCommand): the operator types
// a technician's number and one command character, picks the job title
// with the arrow keys and presses Enter. Each key runs one technician
// operation after its state check and its right.
#pragma once
#include <QFrame>
#include <QStringList>
#include <functional>
#include <memory>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class TBoardWorkerOps;
class TRoomBoardForm;

class TBoardCommandBox : public QFrame {
  Q_OBJECT

 public:
  TBoardCommandBox(TRoomBoardForm& aBoard, QWidget* aParent);
  ~TBoardCommandBox() override;

  // The job titles of the radio group, first one selected.
  void SetHeadShips(const QStringList& aNames, const QStringList& aIds);
  // Fills the group from the shared job titles of the queue (F_ISQUEUE).
  void LoadHeadShips();
  // Enter on the rotation grid: shows the box and selects its text.
  void Open();
  // Enter in the edit.
  void RunInput();
  // The selected job title's id; empty when none is selected.
  QString SelectedHeadShipID() const;
  int SelectedIndex() const;

  // The grid takes the focus back (the board sets it).
  std::function<void()> FocusGrid;
  // After cdsSelectWorker holds the typed technician: his state hint and
  // the grid's redraw (his internal id and the job title; empty: every job
  // title).
  std::function<void(const QString& aWorkerId, const QString& aHeadShipId)> Highlight;

  QLineEdit* edtCommandValue;
  QGroupBox* rgHeadShipWorkerCommand;

 protected:
  bool eventFilter(QObject* aObject, QEvent* aEvent) override;

 private:
  // Runs the key on the technician; false when refused (the input stays).
  bool RunKey(QChar aKey, const QString& aShow, const QString& aId, const QString& aHeadShip);
  void Select(int aIndex);
  // cdsSelectWorker := the technician in the job title (or in each).
  void SelectWorker(const QString& aId, const QString& aHeadShip);
  TRoomBoardForm& FBoard;
  std::unique_ptr<TBoardWorkerOps> FOps;
  QButtonGroup* FGroup;
  QStringList FIds;
};
