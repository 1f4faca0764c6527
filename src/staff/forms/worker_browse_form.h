// TWorkerBrowseForm "职员管理": the workers of the checked shops, filtered by
// state, service anniversary and birthday range, with new, edit and delete.
#pragma once
#include <functional>
#include <memory>

#include "foundation/base_form.h"
#include "staff/worker_browse.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;

class TWorkerBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWorkerBrowseForm(QWidget* aOwner = nullptr);
  ~TWorkerBrowseForm() override;

  void Refresh();       // 刷新(&F)
  void ApplyFilter();
  void NewRecord();     // 新增(&A), right 297
  void EditRecord();    // 修改(&E), right 298 or 299
  void DeleteRecord();  // 删除(&D)
  // The lunar bounds of the two pickers, then the list loaded and filtered.
  void InitBirthdayDate();
  TClientDataSet& Rows() { return *FRows; }
  // Opens the staff record editor modally (an empty id: a new worker;
  // aCanChangeID: the number may change); without it new and edit say the
  // command is not available.
  std::function<void(const QString& aArchivesID, bool aCanChangeID)> ShowEdit;

  QCheckBox *chkHideLeavers = nullptr, *chkYear = nullptr, *chkBirthday = nullptr;
  QDateEdit *dtStart = nullptr, *dtEnd = nullptr;
  QPushButton *btnNew = nullptr, *btnEdit = nullptr, *btnDelete = nullptr, *btnRefresh = nullptr,
              *btnReturn = nullptr;
  QTableView* grid = nullptr;
  QLabel* lblCount = nullptr;

 private:
  TWorkerBrowseFilter Filter() const;
  void GoTo(const QString& aArchivesID);
  std::unique_ptr<TClientDataSet> FRows, FTemplates;
  TDataSetModel* FModel = nullptr;
};
