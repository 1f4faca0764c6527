// TInputWorkerForm: the technicians of the cashier's current line, typed
// by job number in the grid or the field above the pick list, picked or
// dragged from the pick list, or given by the sex buttons; F2 and F3 go to
// the previous and next line of the bill. The rules are TInputWorkerEntry's;
// the cashier saves the bill afterwards.
#pragma once
#include <QString>
#include <QTableWidget>
#include <memory>

#include "foundation/base_form.h"
#include "rotation/dispatch/input_worker_rules.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// The line technicians' grid: a technician dragged from the pick list onto
// a row goes on that row.
class TInputWorkerGrid : public QTableWidget {
  Q_OBJECT
 public:
  using QTableWidget::QTableWidget;
  static QString MimeType();
  std::function<void(int aRow, const QString& aArchiveID)> OnDrop;
  // A drop of aData at aPos of the viewport: false when it names no
  // technician or no row.
  bool DropAt(const QPoint& aPos, const QMimeData* aData);

 protected:
  void dragEnterEvent(QDragEnterEvent* aEvent) override;
  void dragMoveEvent(QDragMoveEvent* aEvent) override;
  void dropEvent(QDropEvent* aEvent) override;
};

// The pick list: its rows drag the technician's archive id.
class TInputWorkerPickGrid : public QTableWidget {
  Q_OBJECT
 public:
  using QTableWidget::QTableWidget;

 protected:
  QMimeData* mimeData(const QList<QTableWidgetItem*>& aItems) const override;
  QStringList mimeTypes() const override;
};

class TInputWorkerForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TInputWorkerForm(const TInputWorkerSources& aSources, QWidget* aOwner = nullptr);
  ~TInputWorkerForm() override;

  TInputWorkerEntry& Entry() { return *FEntry; }
  // The field above the pick list left with its text.
  void FieldEntered();
  // A job number typed into the grid's cell of a row.
  void CellEntered(int aRow, const QString& aText);
  // The "女", "男", "随意" buttons.
  void DefaultWorker(const QString& aWord);
  // The pick list's row taken by Enter (aDoubleClick false) or a double
  // click, onto the current line technician.
  void PickRow(int aRow, bool aDoubleClick);
  // A pick-list technician dropped onto a row of the grid.
  void DropOnRow(int aRow, const QString& aArchiveID);
  // F2 / F3.
  void MoveLine(int aStep);
  // Shows or hides the pick-list panel (reloading it when shown); the
  // window widens or narrows by the panel's width.
  void ShowWorkerList(bool aShow);
  // The grid's columns.
  enum TColumn { colHeadShip, colWorker, colNamed, colAddClock, colSelClock, colMoneyFactor, colDeduct, colDeductType };
  void Fill();
  void FillPickList();

  bool IsSaved = false;
  QLineEdit* edtWorkerID;
  TInputWorkerGrid* grdConsumeWorker;
  TInputWorkerPickGrid* grdWorker;
  QCheckBox *chkShowWorkerList, *chkNotAutoShow;  // chkNotAutoShow: "不再自动弹出本窗口"
  QWidget* pnlWorker;                              // the pick-list panel
  QPushButton *btnFemale, *btnMale, *btnAny, *bbtnSave, *bbtnReturn;
  QPushButton* btnAppend;                          // the navigator of manual commission

 protected:
  void done(int r) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  void LoadPickList();
  void FocusField();
  void SyncCurrentRow();
  // Shows the commission columns, the navigator and the job-title cells of
  // an item with manual commission; the window widens or narrows by the
  // commission columns' widths.
  void ApplyDeductColumns();
  void CellEdited(int aRow, int aColumn);

  TInputWorkerSources FS;
  std::unique_ptr<TClientDataSet> FOwnPickList;
  std::unique_ptr<TInputWorkerEntry> FEntry;
  bool FFilling = false;
  bool FDeductShown = true;
};
