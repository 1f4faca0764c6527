// TStockInDetailEdiTForm "入库单"/"出库单"/"调整单": one note's lines with
// its header boxes and the stock of its depot; saving books the stock.
#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "foundation/base_form.h"
#include "platform/variant.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;
class TReport;
class TStockNoteEditor;
class TcxGridMenuPool;

class TStockInDetailEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TStockInDetailEdiTForm(QWidget* aOwner = nullptr);
  ~TStockInDetailEdiTForm() override;
  // Set before AutoID.
  void SetTableName(const QString& aTableName);
  // -1 a new note; else the line of that key with its note.
  void SetAutoID(int aAutoID);

  void AppendLine();
  void DeleteLine();
  // The current line takes the unit chosen in the goods box.
  void ChooseUnit(int aUnitAutoID);
  bool Save();
  void Print();
  void done(int aResult) override;

  TStockNoteEditor& Note() { return *FNote; }
  // The print; preview or the default printer unless set (tests).
  std::function<void(TReport&, bool direct)> ShowPrint;
  QLabel* lblTitle;
  QLineEdit *edtID, *edtSNID;
  QDateEdit* dtpDate;
  QComboBox *cbbShop, *cbbDepot, *cbbWorker, *cbbType, *cbbSupplier, *cbbGoods;
  QLabel *lblSupplier, *lblSum;
  QPushButton *btnAddSupplier, *bbtnAddLine, *bbtnDeleteLine, *bbtnSave, *bbtnPrint, *bbtnClose;
  QCheckBox* chkDirectPrint;
  QTableView *grdLines, *grdStorage;
  QFrame* pnlSaved;
  int HintMilliseconds = 1000;

 private:
  void LoadLists();
  void StartNew();
  void ShowDepotStock();
  void ShowSum();
  void HeaderToLine(const char* aField, const Variant& aValue);
  void ChangeShop();
  QString SettingsFile() const;
  QString FTableName = QStringLiteral("STOCKINDETAIL");
  int FAutoID = -1;
  bool FClosing = false;
  int FSumListener = -1;
  std::unique_ptr<TStockNoteEditor> FNote;
  std::unique_ptr<TClientDataSet> FDepots, FWorkers, FTypes, FSuppliers;
  TDataSetModel *FLineModel, *FStockModel;
  TcxGridMenuPool* FLayout;
};
