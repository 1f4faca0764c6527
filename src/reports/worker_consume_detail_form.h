// TWorkerConsumeDetailForm "技师项目核对报表": the technicians' clocks of a
// period at three levels, one grid each: per technician, per item of the
// technician chosen, and the lines of the item chosen. A click on an upper
// grid reloads the grids below it; reads run in the foreground.
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QDateTimeEdit;
class QLabel;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;

class TWorkerConsumeDetailForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWorkerConsumeDetailForm(QWidget* aOwner = nullptr);
  ~TWorkerConsumeDetailForm() override;

  // 0 from the technicians down, 1 from the items down, 2 the lines only.
  void LoadWorkerConsumeLevels(int aLevel);
  void bbtnSearchClick() { LoadWorkerConsumeLevels(0); }
  void dbtwWorkersCellClick(int aRow);
  void dbtvGoodsCellClick(int aRow);
  // "导出(&E)": the item grid into a workbook.
  void btnExportClick();
  // The period sent: the editors' texts, empty ones as the open bounds.
  void Period(QString& aStart, QString& aEnd) const;
  QString FooterText(int aLevel) const;

  TClientDataSet* cdsWorkers() const { return FData[0].get(); }
  TClientDataSet* cdsGoods() const { return FData[1].get(); }
  TClientDataSet* cdsGoodsDetail() const { return FData[2].get(); }
  TCheckComboBox* cxccbShop = nullptr;
  QDateTimeEdit* dbdtehStart = nullptr;
  QDateTimeEdit* dbdtehEnd = nullptr;
  QPushButton* bbtnSearch = nullptr;
  QPushButton* btnExport = nullptr;
  QPushButton* bbtnReturn = nullptr;
  QTableView* dbtwWorkers = nullptr;
  QTableView* dbtvGoods = nullptr;
  QTableView* dbtvGoodsDetail = nullptr;

 private:
  void Show(int aLevel, const class Variant& aRows);
  QString LayoutFile(int aLevel) const;

  std::unique_ptr<TClientDataSet> FData[3];
  TDataSetModel* FModel[3] = {};
  QTableView* FGrid[3] = {};
  QLabel* FFooter[3] = {};
};
