// The office windows: the reminder schemes "提醒方案设置" (a grid editor of
// the set-up shape), the notices "公告管理" with their editor "公告编辑"
// over the shared CdsDSSM.cdsNotice, the income and expense types "收支类型",
// the petty cash "备用金" and the about box "关于". Thin above office_setup.h.
#pragma once
#include <QString>
#include <memory>

#include "admin/grid_editor_form.h"
#include "foundation/base_form.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class TCheckComboBox;
class TClientDataSet;
class TcxGridMenuPool;

class TRemindSchemeBrowseForm : public TGridEditorForm {
  Q_OBJECT

 public:
  explicit TRemindSchemeBrowseForm(QWidget* aOwner = nullptr);
  ~TRemindSchemeBrowseForm() override;

  TClientDataSet* cdsRemindScheme() const { return FSchemes; }
  TClientDataSet* cdsRoom() const { return FRooms.get(); }
  // The operator's choice of a kind in the drop-down.
  void TypeChosen(int aType);
  // The room box's checks written into F_ROOMTRAIT and F_ROOMID.
  void RoomsChecked();
  // "删除(&D)": an edit or a new row is abandoned, else the row deleted.
  void DeleteScheme();

  TCheckComboBox* clcbShop;
  QComboBox* cbbType;
  QListWidget* lstRoom;
  QCheckBox* chkState;
  QLabel* lblFooter;  // "合计:n" under 方案名称
  TcxGridMenuPool* GridMenu;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void ShowRow();
  TClientDataSet* FSchemes;
  std::unique_ptr<TClientDataSet> FRooms;
  QLineEdit* FInterval = nullptr;
  int FListener = 0;
  bool FShowing = false;
};

class TNoticeEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TNoticeEdiTForm(QWidget* aOwner = nullptr);
  ~TNoticeEdiTForm() override;

  int AutoID() const { return FAutoID; }
  // -1: a new notice with the table's defaults; else the stored one.
  void SetAutoID(int aAutoID);
  TClientDataSet* cdsNotice() const { return FNotice.get(); }
  // "保存(&S)": true when the notice reached the server (or had nothing
  // to send).
  bool SaveNotice();

  TEditGroup* gbEdit;
  QComboBox* cbbType;
  QComboBox* cbbShop;
  QCheckBox* chkIsShow;
  QCheckBox* chkAddAfterSave;
  QPushButton* bbtnSave;
  QPushButton* bbtnClose;
  QFrame* pnlAWoke;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void ShowNotice();
  std::unique_ptr<TClientDataSet> FNotice;
  int FAutoID = -1;
};

class TNoticeBrowseForm : public TListEditForm {
  Q_OBJECT

 public:
  explicit TNoticeBrowseForm(QWidget* aOwner = nullptr);

  void DeleteNotice();
  void DeleteExpired();
  // "发布" (true) and "取消发布" (false) of the current notice.
  void Publish(bool aShow);
  // The pop-up's items as the current notice allows them.
  void UpdateMenu();
  // Runs each editor the list opens (tests answer it); empty: exec().
  std::function<void(TNoticeEdiTForm& aEditor)> RunEditor;

  QPushButton* bbtnDeleteExpired;
  QLabel* lblFooter;  // "合计:n" under 序号
  QMenu* pmNotice;
  QAction* actEdit;
  QAction* actDelete;
  QAction* actPublish;
  QAction* actUnpublish;
  TcxGridMenuPool* GridMenu;

 private:
  bool CurrentExpired() const;
  QString Current(const char* aField) const;
};

// The income and expense types "收支类型": a grid editor of the set-up shape
// with a typed key.
class TAccountTypeForm : public TGridEditorForm {
  Q_OBJECT

 public:
  explicit TAccountTypeForm(QWidget* aOwner = nullptr);
  QComboBox* cbbType;
};

// The operator's petty cash of the business day: read once at creation
// (the previous and the current business day), overwritten on the same day.
class TImprestEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TImprestEdiTForm(QWidget* aOwner = nullptr);
  ~TImprestEdiTForm() override;
  TClientDataSet* cdsImprest() const { return FImprest.get(); }
  // "确定(&O)": true when stored (the window then closes).
  bool SaveImprest();

  QLabel* lblDateTime;
  QLabel* lblMoney;
  QLineEdit* edtMoney;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 private:
  std::unique_ptr<TClientDataSet> FImprest;
  bool FToday = false;  // today's record is the first row
};

class TAbouTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TAbouTForm(QWidget* aOwner = nullptr);

  QLabel* imgMain;
  QLabel* lblServerVersion;
  QLabel* lblVersion;
};
