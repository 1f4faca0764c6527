// TTicketBrowseFrom ("消费券管理"): the vouchers issued or used in a period
// in the chosen shops, with their shown state and use kind; deleting
// follows TTicketBrowse's rules.
#pragma once
#include <QDialog>
#include <memory>
#include <vector>

#include "storedvalue/vouchers/ticket_browse.h"
#include "storedvalue/vouchers/ticket_edit.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TDataSetModel;
class QCheckBox;
class QFrame;
class QGroupBox;
class TSearchFrame;
class TcxGridMenuPool;

class TTicketBrowseFrom : public QDialog {
  Q_OBJECT

 public:
  explicit TTicketBrowseFrom(QWidget* aOwner = nullptr);
  ~TTicketBrowseFrom() override;

  TTicketBrowse& Rules() { return *FRules; }
  void LoadData();
  void btnEditClick();
  void btnDeleteClick();
  void OpenEditor(TTicketEditMode aMode);
  // The grid menu's "复制", "复制号码" and "导出Excel".
  void miCopyClick();
  void miCopyIDClick();
  void miExportClick();
  // "设置": the column panel with a tick per column; "确定" applies them.
  void miSettingClick();
  void btnColumnsOKClick();

  TCheckComboBox* clcbShop;
  QLineEdit *edtStart, *edtEnd;
  QCheckBox *cbSend, *cbUse;
  QPushButton *btnRefresh, *btnAdd, *btnBatchAdd, *btnNextAdd, *btnEdit, *btnDelete, *btnPrint, *btnReturn;
  QTableView* grdTicket;
  QLabel* lblFooter;
  TSearchFrame* frmSearch;
  QFrame* pnlColumns;
  QGroupBox* grpColumns;
  std::vector<QCheckBox*> ColumnChecks;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  std::unique_ptr<TTicketBrowse> FRules;
  std::unique_ptr<TDataSetModel> FModel;
  TcxGridMenuPool* FGridMenu = nullptr;
  TClientDataSet* FSearchData = nullptr;
};

// The list opened from the main window; aByUse: "按结账时间" ticked and
// "按发出时间" unticked (the use items), aBySend the other way round.
void ShowTicketBrowseForm(QWidget* aOwner, bool aBySend, bool aByUse);
