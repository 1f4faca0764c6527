// Talks: TTalkBrowseForm "谈话浏览" (the staff event list of talks),
// TTalkEdiTForm "谈话记录" (a worker's talks, entered and planned from the
// templates, saved together) and TTalkTemplateEdiTForm "谈话模板".
#pragma once
#include <memory>

#include "foundation/base_form.h"
#include "staff/forms/staff_event_forms.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTableView;
class TDataSetModel;
class TEditGroup;
class TTalkList;

class TTalkEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TTalkEdiTForm(QWidget* aOwner = nullptr);
  ~TTalkEdiTForm() override;

  void SetAutoID(int aAutoID);
  void WorkerLeft();
  void AddTalk();
  // The templates of the talk type named so, for the worker at the top.
  void ApplyTemplate(const QString& aTypeName);
  void Save();
  void SetTemplates();  // 设置模板, right 11
  TTalkList& List() { return *FList; }

  QLineEdit* edtWorker;
  QLabel* lblWorker;  // name, start, shop, join date, sex
  QCheckBox* chkOpen;
  QTableView* grid;
  TEditGroup* gbTalk;
  QPushButton *btnAdd, *btnDelete, *btnSave, *btnTemplate, *btnApply, *btnClose;
  QMenu* mnuTemplates;
  QFrame* pnlAWoke;
  QComboBox* cbbWorker;  // "发起谈话："
  std::function<void()> ShowTemplates;

 private:
  QString TopWorker() const;
  std::unique_ptr<TTalkList> FList;
  TDataSetModel* FModel;
  QString FTopArchives;
};

class TTalkTemplateEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TTalkTemplateEdiTForm(QWidget* aOwner = nullptr);
  ~TTalkTemplateEdiTForm() override;

  void ChooseType(int aRow);
  void AddDetail();
  void RemoveDetail();
  void Save();
  void LoadData();
  TClientDataSet& Details() { return *FDetails; }

  QListWidget* lstTypes;
  QTableView* grid;
  TEditGroup* gbDetail;
  QPushButton *btnAdd, *btnRemove, *btnSave, *btnRefresh, *btnClose;
  QFrame* pnlAWoke;
  QComboBox* cbbWorker;  // "发起谈话"

 private:
  std::unique_ptr<TClientDataSet> FDetails;
  TDataSetModel* FModel;
  QString FTypeID;
};

class TTalkBrowseForm : public TStaffEventBrowseForm {
  Q_OBJECT

 public:
  explicit TTalkBrowseForm(QWidget* aOwner = nullptr);
};
