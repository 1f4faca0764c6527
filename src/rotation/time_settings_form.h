// TTimeSettingsForm: what the two small settings windows of the rotation
// share: a shop box, the commands "新增(&A)", "删除(&D)", "保存(&S)",
// "刷新(&R)" and "返回(&C)", a grid of the rows and the hint "恭喜,保存成功".
#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#include "foundation/base_form.h"
#include "platform/variant.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TDataSetModel;

class TTimeSettingsForm : public TBaseForm {
  Q_OBJECT

 public:
  TTimeSettingsForm(const QString& caption, QWidget* aOwner);
  ~TTimeSettingsForm() override;

  TClientDataSet* Rows() const { return FRows; }
  // The rows of the shops ticked in the shop box.
  void Load();
  void Add();
  void DeleteRow();
  void Save();

  TCheckComboBox* cbShop = nullptr;
  QPushButton *btnAdd = nullptr, *btnDelete = nullptr, *btnSave = nullptr, *btnRefresh = nullptr, *btnReturn = nullptr;
  QTableView* grid = nullptr;
  QFrame* pnlHint = nullptr;
  QLabel* lblHint = nullptr;
  QLabel* lblCount = nullptr;  // "合计:n" under the grid, when the window counts its rows

 protected:
  // The subclass's dataset, reader and saver.
  void Setup(TClientDataSet* rows, std::function<Variant(const QString& shops)> read,
             std::function<void(const Variant& delta, int& errors, QString& message)> save);
  virtual void NewRow() {}
  virtual void RowChanged() {}
  // After each load, before the grid shows the rows: captions and display
  // texts of the fields.
  virtual void AfterLoad() {}
  // Shows the count of rows under the grid.
  void CountRows();
  QHBoxLayout* Inputs() const { return FInputs; }
  // Detaches the grid from the rows; a subclass that owns its rows calls it
  // in its destructor, before they go.
  void ReleaseRows();
  TDataSetModel* Model() const { return FModel; }
  // Gives the loaded fields their captions (field name, caption pairs).
  void Caption(std::initializer_list<std::pair<const char*, const char*>> captions);

 private:
  TClientDataSet* FRows = nullptr;
  TDataSetModel* FModel = nullptr;
  QHBoxLayout* FInputs = nullptr;
  std::function<Variant(const QString&)> FRead;
  std::function<void(const Variant&, int&, QString&)> FSave;
};
