// TInputWorkerQueueForm "选择技师": the shop's technicians with a check box
// each, filtered by job title, sex and whether they are queued already; a
// double click puts one into the queue of the selected tab's job title.
#pragma once
#include <QStringList>
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabBar;
class QTableWidget;
class TWorkerQueueForm;

class TInputWorkerQueueForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TInputWorkerQueueForm(TWorkerQueueForm* aQueueForm, QWidget* aOwner = nullptr);
  ~TInputWorkerQueueForm() override;

  // The filter text of the technician list, as applied.
  QString FilterText();
  void ApplyFilter();
  void SelectAll(bool on);
  void DoubleClickRow(int row);
  QString CurrentHeadShipID() const;
  // The archive ids of the checked technicians of the list, in list order.
  QStringList CheckedArchiveIDs() const;
  // Whether a listed row's technician already stands in the target queue.
  bool RowQueued(int row) const;

  TClientDataSet* cdsWorker() const { return FWorker.get(); }
  TClientDataSet* cdsHeadShip() const { return FHeadShip.get(); }
  QTabBar* tbcHeadShip = nullptr;
  QListWidget* lstHeadShip = nullptr;
  QCheckBox *cbMale = nullptr, *cbFemale = nullptr, *cbHideQueued = nullptr, *cbAll = nullptr;
  QPushButton *btnOK = nullptr, *btnReturn = nullptr;
  QLabel* lblQueue = nullptr;
  QTableWidget* grid = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void TabChanged();
  void Refresh();
  TWorkerQueueForm* FQueueForm;
  std::unique_ptr<TClientDataSet> FWorker, FHeadShip;
};

// The process-wide chooser while it is open (null otherwise).
extern TInputWorkerQueueForm* InputWorkerQueueForm;
