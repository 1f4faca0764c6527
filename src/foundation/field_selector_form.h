// TFieldSelectorForm: picks and orders items of a base table (F_ID, F_NAME,
// F_ORDERINDEX, F_AVAILABLE) and answers their names as a comma list.
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QLabel;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;

class TFieldSelectorForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TFieldSelectorForm(QWidget* aOwner = nullptr);
  ~TFieldSelectorForm() override;

  // cdsSource gets a copy of aSource's rows; the names of aChosen (split at
  // ",") that a row carries move to cdsDest in that order.
  void LoadItems(TClientDataSet* aSource, const QString& aChosen);
  // The F_NAME values of cdsDest in row order, joined with ",".
  QString Result() const { return FResult; }

  TClientDataSet* cdsSource() const { return FSource.get(); }
  TClientDataSet* cdsDest() const { return FDest.get(); }
  QTableView* SourceGrid() const { return FSourceGrid; }
  QTableView* DestGrid() const { return FDestGrid; }
  QLabel* lblShowIDs = nullptr;
  QPushButton* btnToDest = nullptr;
  QPushButton* btnToSource = nullptr;
  QPushButton* btnToDestByAll = nullptr;
  QPushButton* btnToSourceByAll = nullptr;
  QPushButton* btnEnter = nullptr;
  QPushButton* btnCancel = nullptr;

  void ToDest();
  void ToSource();
  void ToDestByAll();
  void ToSourceByAll();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QTableView* makeGrid(TClientDataSet* ds, TDataSetModel** model);
  // Moves the current row of aFrom (aAll: every row) to the end of aTo.
  static void moveRows(TClientDataSet* aFrom, TClientDataSet* aTo, bool aAll);
  void showResult();

  std::unique_ptr<TClientDataSet> FSource;
  std::unique_ptr<TClientDataSet> FDest;
  TDataSetModel* FSourceModel = nullptr;
  TDataSetModel* FDestModel = nullptr;
  QTableView* FSourceGrid = nullptr;
  QTableView* FDestGrid = nullptr;
  QString FResult = QStringLiteral("null");
};

// Opens the field selector modally over aDataSet with the names aChosen
// already chosen. Answers the new comma list when confirmed with "确　定",
// and "null" when the window is left any other way.
QString SelectFields(TClientDataSet* aDataSet, const QString& aChosen, QWidget* aOwner = nullptr);
