// TInvoiceManageForm "发票管理": the invoices of one business record (a
// checkout, reception or recharge) or of the shop in a period, entered and
// corrected in the edit panel and saved to the server.
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;

class TInvoiceManageForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TInvoiceManageForm(QWidget* aOwner = nullptr);
  ~TInvoiceManageForm() override;

  QString CheckOutID, ReceiveID, SupplementID, ClientID, ClientName, MoveTel;

  // Reads the member and the invoices; the first showing runs it.
  void Prepare();
  void LoadData();
  void AddClick();
  void EditClick();
  void DeleteClick();
  // False when the server refused the save (its message in the hint).
  bool SaveClick();
  void SearchClick();

  TClientDataSet* cdsInvoice() const { return FInvoice.get(); }
  QPushButton* btnAdd = nullptr;
  QPushButton* btnEdit = nullptr;
  QPushButton* btnDel = nullptr;
  QPushButton* btnClose = nullptr;
  QPushButton* btnRefresh = nullptr;
  QPushButton* btnSave = nullptr;
  QCheckBox* cbObsolete = nullptr;
  QCheckBox* cbContinus = nullptr;
  QDateTimeEdit* deStart = nullptr;
  QDateTimeEdit* deEnd = nullptr;
  QLineEdit* edtSearch = nullptr;
  QPushButton* btnSearch = nullptr;
  QTableView* grdInvoice = nullptr;
  QFrame* pnlContent = nullptr;
  QFrame* pnlAWoke = nullptr;
  QLabel* lblAwoke = nullptr;
  QLabel* lblCount = nullptr;
  // The edit panel's boxes by field.
  QLineEdit* Box(const char* aField) const;
  QCheckBox* edtIsVat = nullptr;
  QCheckBox* edtIsObsolete = nullptr;

 protected:
  void showEvent(QShowEvent* aEvent) override;

 private:
  bool BusinessMode() const;
  void SetEditing(bool aEditing);
  void ShowCurrent();
  void TakeEdits();
  void ApplyFilter();
  void Hint(const QString& aText);

  std::unique_ptr<TClientDataSet> FInvoice;
  std::unique_ptr<TDataSetModel> FModel;
  std::vector<std::pair<const char*, QLineEdit*>> FBoxes;
  QString FMemberFilter;
  bool FPrepared = false;
};
