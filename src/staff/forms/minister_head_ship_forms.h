// Recommending job titles: TMinisterHeadShipBrowseForm "推荐职务管理" lists
// them with the staff titles mapped to each in a shop;
// TMinisterHeadShipBrowseEdiTForm "推荐职务编辑" edits one title and its
// mapping for one shop at a time, saved together.
#pragma once
#include <functional>
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;

class TMinisterHeadShipBrowseEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TMinisterHeadShipBrowseEdiTForm(QWidget* aOwner = nullptr);
  ~TMinisterHeadShipBrowseEdiTForm() override;

  // Empty: a new recommending title; else the title of that id.
  void SetID(const QString& aID);
  QString ID() const { return FID; }
  void IdLeft();
  void NameLeft();
  void MoveRight();  // ">"
  void MoveLeft();   // "<"
  void ChooseShop(const QString& aShopID);
  void Save();
  TClientDataSet& Title() { return *FTitle; }
  TClientDataSet& Mapping() { return *FMapping; }
  // The list window refreshes after a save.
  std::function<void()> Saved;

  QLineEdit *edtID, *edtName, *edtOrder;
  QCheckBox* chkAvailable;
  QComboBox* cbbShop;
  QLineEdit* edtShop;  // in the chooser's place while mapping changes are unsaved
  QListWidget *lstLeft, *lstRight;
  QPushButton *btnRight, *btnLeft, *btnSave, *btnClose;
  QFrame* pnlAWoke;

 private:
  QString Shop() const;
  void BuildMappable();
  void ShowTitle();
  void ShowLists();
  void LockShop();
  void WriteTitle(const char* aField, const QVariant& aValue);
  std::unique_ptr<TClientDataSet> FTitle, FMapping;
  QStringList FMappable;  // ids of the staff titles still free in the shop
  QString FID;
  int FTempKey = -10000;
};

class TMinisterHeadShipBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TMinisterHeadShipBrowseForm(QWidget* aOwner = nullptr);
  ~TMinisterHeadShipBrowseForm() override;

  void LoadData();
  void AddRecord();
  void EditRecord();
  void DeleteRecord();
  TClientDataSet& Titles() { return *FTitles; }
  // The edit dialog, modal (tests replace it).
  std::function<void(const QString& aID)> ShowEdit;

  QComboBox* cbbShop;
  QTableView* grid;
  QLabel* lblCount;
  QPushButton *btnAdd, *btnEdit, *btnDelete, *btnRefresh, *btnClose;

 private:
  std::unique_ptr<TClientDataSet> FTitles, FMappings;
  TDataSetModel* FModel;
};
