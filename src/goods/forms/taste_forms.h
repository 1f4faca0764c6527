// TTasteBrowserForm "口味设置": the shop's tastes; TGoodsTasteForm "口味设置":
// the tastes one goods item offers.
#pragma once
#include <QDialog>
#include <QString>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QTableView;
class TDataSetModel;
class TGoodsTastes;

class TTasteBrowserForm : public QDialog {
  Q_OBJECT

 public:
  explicit TTasteBrowserForm(QWidget* aOwner = nullptr);
  ~TTasteBrowserForm() override;
  void LoadData();
  void Add();  // asks for the name
  bool Save();

  TGoodsTastes* Tastes() const { return FTastes.get(); }
  QTableView* grdTaste;
  QPushButton *bbtnAdd, *bbtnDelete, *bbtnSave, *bbtnClose;

 private:
  std::unique_ptr<TGoodsTastes> FTastes;
  TDataSetModel* FModel;
};

class TGoodsTasteForm : public QDialog {
  Q_OBJECT

 public:
  explicit TGoodsTasteForm(QWidget* aOwner = nullptr);
  ~TGoodsTasteForm() override;
  // False (after the notice) when the shop has no taste.
  bool LoadData(const QString& aGoodsID);
  bool Save();

  TGoodsTastes* Tastes() const { return FTastes.get(); }
  QLabel *lblID, *lblName;
  QListWidget *lstAvailable, *lstChosen;
  QPushButton *bbtnAdd, *bbtnRemove, *bbtnAddAll, *bbtnClear, *bbtnSave, *bbtnTastes, *bbtnClose;

 private:
  void ShowChosen();
  QString FGoodsID;
  std::unique_ptr<TGoodsTastes> FTastes;
};
