// The package ticket windows: the list "套票管理" with the voucher lines of
// each package, the editor "套票编辑", and the issued packages "套票发放管理"
// with their vouchers. Thin over TPackageTicketBrowse, TPackageTicketEdit
// and TPackageTicketIssuing.
#pragma once
#include <QDialog>
#include <functional>
#include <memory>

#include "foundation/base_form.h"
#include "storedvalue/vouchers/package_tickets.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TDataSetModel;
class TcxGridMenuPool;

// List of packages above, voucher lines of the current one below. Adding and editing go through
// OpenEditor and end in LoadData, so the list shows what was stored.
class TPackageTicketBrowseForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPackageTicketBrowseForm(QWidget* aOwner = nullptr);
  ~TPackageTicketBrowseForm() override;

  TPackageTicketBrowse& Rules() { return *FRules; }
  void LoadData();
  void btnAddClick();
  void btnEditClick();
  void btnDeleteClick();
  // Opens the editor on an id (tests replace it).
  std::function<void(const QString& aID)> OpenEditor;

  QComboBox* cbShop;
  QCheckBox* cbShowStopped;
  QTableView *grdPackage, *grdLines;
  QPushButton *btnRefresh, *btnAdd, *btnEdit, *btnDelete, *btnReturn;

 private:
  // Declared before the models on purpose: they point at datasets the rules own, and members are
  // destroyed in reverse order, so the models go first.
  std::unique_ptr<TPackageTicketBrowse> FRules;
  std::unique_ptr<TDataSetModel> FPackageModel, FLineModel;
  TcxGridMenuPool *FPackageMenu = nullptr, *FLineMenu = nullptr;
};

// Edits one package. Call SetID before exec, with an empty id for a new package.
class TPackageTicketEditForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TPackageTicketEditForm(QWidget* aOwner = nullptr);
  ~TPackageTicketEditForm() override;

  TPackageTicketEdit& Rules() { return *FRules; }
  void SetID(const QString& aID);
  void btnSaveClick();

  QLineEdit *edtID, *edtValidityDay;
  QComboBox *cbGoods, *cbShop;
  QLabel* lblShop;
  QCheckBox* chkStop;
  QTableView* grdLines;
  QPushButton *btnAddLine, *btnSave, *btnReturn;
  QFrame* pnlAWoke;

 private:
  // ShowPackage fills the widgets from the rules' row, WritePackage does the reverse; text typed
  // since the last WritePackage is lost when ShowPackage runs.
  void ShowPackage();
  void WritePackage();
  // Must stay ahead of FLineModel, which reads a dataset of the rules.
  std::unique_ptr<TPackageTicketEdit> FRules;
  std::unique_ptr<TDataSetModel> FLineModel;
};

// Issued packages with their vouchers, limited by shop, period and search text. Each action ends
// in ShowRows.
class TPackageTicketIssuingForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPackageTicketIssuingForm(QWidget* aOwner = nullptr);
  ~TPackageTicketIssuingForm() override;

  TPackageTicketIssuing& Rules() { return *FRules; }
  // Reads all the filters; edtSearchEnter uses the search text alone.
  void LoadData();
  void edtSearchEnter();
  void btnReturnTicketClick();
  void miVoidClick();
  void miRestoreClick();

  TCheckComboBox* clcbShop;
  QLineEdit *edtStart, *edtEnd, *edtSearch;
  QTableView *grdPackage, *grdTickets;
  QLabel* lblFooter;
  QPushButton *btnRefresh, *btnReturnTicket, *btnVoid, *btnRestore, *btnReturn;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  // Right 17, or the temporary authorisation for it.
  bool MayReturn();
  void ShowRows();
  // Rules first, models second, for the same reason as in the list window.
  std::unique_ptr<TPackageTicketIssuing> FRules;
  std::unique_ptr<TDataSetModel> FPackageModel, FTicketModel;
  // Deleted by the destructor itself, ahead of the models.
  TcxGridMenuPool* FGridMenu = nullptr;
};

void ShowPackageTicketBrowseForm(QWidget* aOwner);
void ShowPackageTicketIssuingForm(QWidget* aOwner);
