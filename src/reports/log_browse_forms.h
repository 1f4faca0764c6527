// The read-only log windows: one query over the server, one grid with a
// count footer. TClearHistoryBrowseForm "数据清空记录查询" (the history
// clearings; Ctrl+F12 opens the restore window), TRemindNotesForm
// "提醒处理日志" (handled reminders) and TClientStateChangeLogForm
// "停卡日志浏览" (card stops and resumptions).
#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/base_form.h"
#include "foundation/service_slot.h"
#include "platform/variant.h"

class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QShortcut;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;

// "恢复历史数据": the restore window of the history clearings, shown modally.
struct TResumeHistoryData {
  std::function<void(QWidget* aOwner)> Show;
};
WEXO_SERVICE_SLOT(TResumeHistoryData);

class TLogBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  struct TSetup {
    QString name;     // object name
    QString caption;
    QString dataSet;
    QString layout;   // "GridIni/…" or empty: no layout kept
    QString footer;   // the count's prefix
    std::vector<std::pair<QString, QString>> columns;
  };
  TLogBrowseForm(const TSetup& aSetup, QWidget* aOwner);
  ~TLogBrowseForm() override;

  // The query: its packet replaces the rows; a failure goes to the error
  // handler and leaves the grid empty.
  void LoadData();
  // "打印表格": the grid's print preview.
  void PrintGrid();
  QString FooterText() const;
  TClientDataSet* DataSet() const { return FData.get(); }
  QTableView* Grid() const { return FGrid; }

 protected:
  virtual Variant Query() = 0;
  // Labels and display texts of the loaded fields.
  virtual void PrepareFields() {}
  QHBoxLayout* Bar() const { return FBar; }
  QPushButton* AddButton(const QString& aCaption);
  void RestoreLayout();

 private:
  TSetup FSetup;
  std::unique_ptr<TClientDataSet> FData;
  TDataSetModel* FModel = nullptr;
  QTableView* FGrid = nullptr;
  QLabel* FFooter = nullptr;
  QHBoxLayout* FBar = nullptr;
};

class TClearHistoryBrowseForm : public TLogBrowseForm {
  Q_OBJECT

 public:
  explicit TClearHistoryBrowseForm(QWidget* aOwner = nullptr);
  // Ctrl+F12: "恢复历史数据".
  void ShowResumeHistoryData();
  TClientDataSet* cdsClearHistory() const { return DataSet(); }
  QPushButton* bbtnRefresh = nullptr;
  QPushButton* bbtnReturn = nullptr;
  QShortcut* HotKey = nullptr;

 protected:
  Variant Query() override;
};

// The shape of the period logs: shops (right 23), the default period of
// the rotation day or the business day in date boxes, the "工号" box and
// 查询, 打印表格, 返回.
class TPeriodLogBrowseForm : public TLogBrowseForm {
  Q_OBJECT

 public:
  TPeriodLogBrowseForm(const TSetup& aSetup, const QString& aFormat, bool aRotationDay, QWidget* aOwner);
  TCheckComboBox* cxccbShop = nullptr;
  QDateEdit* dbdtehStart = nullptr;
  QDateEdit* dbdtehEnd = nullptr;
  QLineEdit* edtWorkerID = nullptr;
  QPushButton* bbtnQuery = nullptr;
  QPushButton* bbtnPrintGrid = nullptr;
  QPushButton* bbtnReturn = nullptr;

 protected:
  // The boxes' texts, empty ones as the open ends.
  QString StartText() const;
  QString EndText() const;
};

class TRemindNotesForm : public TPeriodLogBrowseForm {
  Q_OBJECT

 public:
  explicit TRemindNotesForm(QWidget* aOwner = nullptr);
  TClientDataSet* cdsRemindNotes() const { return DataSet(); }

 protected:
  Variant Query() override;
  void PrepareFields() override;
};

class TClientStateChangeLogForm : public TPeriodLogBrowseForm {
  Q_OBJECT

 public:
  explicit TClientStateChangeLogForm(QWidget* aOwner = nullptr);
  TClientDataSet* cdsClientStateChangeLog() const { return DataSet(); }

 protected:
  Variant Query() override;
};
