// TStateHinTForm ("员工上钟信息"): the small popup of the room boards with a
// technician's or a room's current jobs and reservations. The board fills
// both datasets and places it; the popup binds them to its two grids,
// sizes itself to what has rows, and hides on 关闭, a lost focus, a right
// click or a double click. "不再显示本窗口" switches the setting off for good.
#pragma once
#include <QPoint>
#include <QSize>
#include <QWidget>

class QCheckBox;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;
class TRoomBoardForm;

// Where the popup goes: at the pointer, moved left or up by its own size
// where it would leave the board.
QPoint StateHintPosition(const QPoint& aMouse, const QSize& aPopup, const QSize& aBoard);

class TStateHinTForm : public QWidget {
  Q_OBJECT

 public:
  explicit TStateHinTForm(TRoomBoardForm* aBoard);
  ~TStateHinTForm() override;

  // The consumption lines (technician grid) and the reservations.
  void SetClient(TClientDataSet* aDataSet);
  void SetDestine(TClientDataSet* aDataSet);
  TClientDataSet* Client() const;
  TClientDataSet* Destine() const;
  int StateType = 0;  // 0 a technician, 1 a room or hand tag
  // Detaches both grids and hides the popup.
  void HideMe();
  // Shows it laid out for what its grids hold.
  void ShowHint();

  QTableView *cxgrdWorker = nullptr, *cxgrdDestine = nullptr;
  QCheckBox* chkNotShow = nullptr;
  QPushButton* btnClose = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void mouseMoveEvent(QMouseEvent* aEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* aEvent) override;
  void changeEvent(QEvent* aEvent) override;
  void closeEvent(QCloseEvent* aEvent) override;

 private:
  void NotShowAgain(bool aChecked);
  TRoomBoardForm* FBoard;
  TDataSetModel *FWorkerModel, *FDestineModel;
  QPoint FDragFrom;
};
