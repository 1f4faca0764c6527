// A Qt table model over a client dataset, so that any window shows a
// dataset in a QTableView, and the helper that keeps the view's current row
// and the dataset's cursor in step.
//
// Columns are the dataset's visible fields in field order, headed by their
// display labels; cells show the fields' display texts (display formats and
// OnGetText applied), numbers right-aligned. Rows are the dataset's current
// view (index, filter, status filter); the model follows every change the
// dataset announces (open and close, posts, deletes, filter and order
// changes, reloads), so that a window never refreshes it after an edit.
// While the dataset's controls are off (DisableControls) it hears nothing;
// when they are on again it is built anew once, however many rows and
// fields changed meanwhile. The current row of the dataset shows its pending edit;
// a row being inserted shows as the last row until it is posted.
//
// Editing a cell moves the cursor to its row, edits the field through its
// text (OnSetText and validation apply) and posts. When the dataset refuses
// (a required field, a validation, a read-only dataset), the edit is
// cancelled and the reason shown through the message-box host.
//
// The dataset must outlive the model, or be detached first
// (SetDataSet(nullptr)).
#pragma once
#include <QAbstractTableModel>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class QAbstractItemView;
class QTableView;
class TClientDataSet;
class TField;

class TDataSetModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TDataSetModel(QObject* parent = nullptr);
  explicit TDataSetModel(TClientDataSet* dataSet, QObject* parent = nullptr);
  ~TDataSetModel() override;

  TClientDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TClientDataSet* dataSet);

  // No cell takes edits (the dataset's and the fields' ReadOnly count too).
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool readOnly);

  // Only these fields take edits in the grid (names ignore letter case);
  // empty: every field. The window's own writes are not limited.
  void SetEditableFields(const QStringList& names);

  // Integer flag fields shown as check boxes (1 ticked, anything else not);
  // ticking writes 1 or 0. Names ignore letter case.
  void SetCheckBoxFields(const QStringList& names);

  // The field shown in a column, and the column of a field (-1 when not shown).
  TField* FieldAt(int column) const;
  int ColumnOf(const TField* field) const;
  // By the names the columns were built with: safe also while the
  // dataset's fields were freed and the model is not yet built anew (a
  // reload with the controls off, read in modelAboutToBeReset).
  int ColumnOf(const QString& fieldName) const;  // letter case ignored
  QString FieldNameAt(int column) const;

  // The dataset's current row (0-based), -1 when closed or empty; the last
  // row while a row is being inserted.
  int CurrentRow() const;
  // Moves the dataset's cursor to a row; the dataset may refuse (a pending
  // edit that does not post, a BeforeScroll that raises): then the reason is
  // shown and the answer is false.
  bool SetCurrentRow(int row);

  // Builds columns and rows anew: after fields were shown or hidden, or
  // display labels changed.
  void Refresh();

  // The columns shown, in this order, with these captions (field name,
  // caption; letter case ignored), whatever the loaded fields; fields
  // missing from the data are left out. Empty: the dataset's visible fields
  // with their display labels.
  void SetColumns(const std::vector<std::pair<QString, QString>>& aColumns);
  // One shown column's caption changed, the rows kept.
  void SetColumnTitle(const QString& aField, const QString& aTitle);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 signals:
  // The dataset's cursor moved (row -1: no current row).
  void currentRowChanged(int row);

 private:
  void attach();
  void detach();
  void onDataEvent(int event, TField* field);
  void rebuild();
  std::vector<TField*> visibleFields() const;
  void showError(const QString& message) const;

  TClientDataSet* FDataSet = nullptr;
  int FListener = -1;
  bool FReadOnly = false;
  QSet<QString> FCheckBoxFields;  // upper case
  QSet<QString> FEditableFields;  // upper case; empty: all
  std::vector<std::pair<QString, QString>> FShownColumns;
  bool isCheckBox(const TField* f) const;
  std::vector<TField*> FColumns;
  QStringList FColumnNames;  // FColumns' names
  int FRowCount = 0;        // rows of the dataset's view
  int FFieldListVersion = -1;  // the dataset's field list FColumns were taken from
  bool FInserting = false;  // a pending insert shows as one more row
  int FCurrentRow = -1;
};

// A grid over the model keeps its columns' widths, order and hidden ones
// when the model is read again over the same columns, and shows the moments
// and days of new columns whole.
void KeepGridColumns(QTableView* aGrid, TDataSetModel* aModel);

// The grid's first aCount columns stay at its left as it scrolls sideways:
// a view of them (named after the grid + "Frozen") over the grid, on the
// same model and selection, following its rows, widths and double clicks.
// Call it once the grid has its model.
QTableView* FreezeLeadingColumns(QTableView* aGrid, int aCount);

// Keeps a view's current row and its model's dataset cursor in step both
// ways: moving the cursor in code moves the view's current index (same
// column), and moving the current index in the view moves the cursor. When
// the dataset refuses to move, the view goes back to the dataset's row.
// Owned by the view.
class TDataSetSelectionSync : public QObject {
  Q_OBJECT

 public:
  TDataSetSelectionSync(QAbstractItemView* view, TDataSetModel* model);

 private:
  void showDataSetRow();
  void viewCurrentChanged(const QModelIndex& current);

  QPointer<QAbstractItemView> FView;
  QPointer<TDataSetModel> FModel;
  bool FBusy = false;
};
