// TDataUpLoadLogBrowseForm "更新日志": the change log of a period and of the
// checked shops; the camera's snapshots of the listed keys.
#pragma once
#include <memory>

#include "foundation/base_form.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;

class TDataUpLoadLogBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TDataUpLoadLogBrowseForm(QWidget* aOwner = nullptr);
  ~TDataUpLoadLogBrowseForm() override;

  // "刷新(&F)": from the start date's business start to the end date's end.
  void LoadDataUpLoadLog();
  // "改单删单" (6) and "会员资料修改" (7): the snapshots, with right 273.
  void ShowCaptures(int aType);
  // "复制单元格".
  void CopyCell();
  QString FooterText() const;

  TClientDataSet* cdsDataUpLoadLog() const { return FLog.get(); }
  TCheckComboBox* cxccbShop = nullptr;
  QDateEdit* dtpStartDate = nullptr;
  QDateEdit* dtpEndDate = nullptr;
  QTableView* cxgrdbtvDataUpLoadLog = nullptr;
  QLabel* lblFooter = nullptr;
  QPushButton* bbtnRefrush = nullptr;
  QPushButton* bbtnReturn = nullptr;
  QToolButton* btnCapture = nullptr;

 private:
  std::unique_ptr<TClientDataSet> FLog;
  std::unique_ptr<TDataSetModel> FModel;
};
