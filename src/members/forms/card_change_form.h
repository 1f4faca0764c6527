// TCardChangeForm ("换卡/转卡管理"): the card transfers and replacements of
// a period and of chosen shops, new ones through the card change window,
// the receipts reprinted, the list printed and exported.
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QDateTimeEdit;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TcxGridMenuPool;

class TCardChangeForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TCardChangeForm(QWidget* aOwner = nullptr);
  ~TCardChangeForm() override;

  void LoadDataSource();
  // "换卡(&C)" (aTransfer false) and "转卡(&M)": the right or an approval,
  // the change window, the list again.
  void NewChange(bool aTransfer);
  void ReprintCardChange();
  void PrintList();
  // The overview's jump: the period and a filter of the list.
  void ShowRecords(const QDateTime& aFrom, const QDateTime& aTo, const QString& aFilter);
  TClientDataSet& List() { return *cdsCardChangeLog; }

  QDateTimeEdit *dbDateEhStart, *dbDateEhEnd;
  TCheckComboBox* cxccbShop;
  QPushButton *bbtnAdd, *bbtnEdit, *bbtnRefresh, *bbtnPrint, *bbtnImportExcel, *bbtnReturn;
  QTableView* cxgrdCardChange;

 private:
  std::unique_ptr<TClientDataSet> cdsCardChangeLog;
  std::unique_ptr<TDataSetModel> FModel;
  TcxGridMenuPool* FMenu = nullptr;
};
