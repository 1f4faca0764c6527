// TGetClientIdBrowseForm "微信获取会": the records in which a guest named his
// member card through WeChat, per shop and period, read only.
#pragma once
#include <QDialog>
#include <memory>

class QDateEdit;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TcxGridMenuPool;

class TGetClientIdBrowseForm : public QDialog {
  Q_OBJECT

 public:
  explicit TGetClientIdBrowseForm(QWidget* aOwner = nullptr);
  ~TGetClientIdBrowseForm() override;

  void LoadData();

  std::unique_ptr<TClientDataSet> cdsGetClientIdBrowse;
  TCheckComboBox* clcbShop;
  QDateEdit *dtpStart, *dtpEnd;
  QPushButton *btnRefresh, *btnReturn, *btnPrint;
  QTableView* cxgrdBrowse;

 private:
  TDataSetModel* FModel;
  TcxGridMenuPool* FPool;
};
