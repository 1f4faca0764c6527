// "K5卡类设置": the touch consoles' card categories and, in the frame
// TGDCardNodeFrame, their 24 button positions with name and screen code;
// "自定义界面码": the shop's own screen codes.
#pragma once
#include <QWidget>

#include "devices/touch_cards.h"
#include "foundation/base_form.h"

class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;
class TClientDataSet;
class TDataSetModel;

class TGDCardNodeFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TGDCardNodeFrame(QWidget* aParent = nullptr);
  ~TGDCardNodeFrame() override;

  // Shows the working copy; a category given becomes the frame's.
  void FillData(const QString& aCategoryID = QString());
  void ClearData(int aIndex);
  void ClearAll();
  TPositionInfo GetInfo(int aPosition) const { return FPositionInfos[size_t(aPosition)]; }
  void PutInfo(int aPosition, const TPositionInfo& aInfo) { FPositionInfos[size_t(aPosition)] = aInfo; }
  const TPositionInfos& Infos() const { return FPositionInfos; }
  void SetInfos(const TPositionInfos& aInfos) { FPositionInfos = aInfos; }
  QString CategoryID() const { return FCategoryID; }

  // A click on a position: asks to add an empty one, then edits in place.
  void ClickPosition(int aPosition);
  // The in-place editor: Enter or leaving it; Escape.
  void CommitEditor();
  void CancelEditor();
  bool Editing() const { return FEditing >= 0; }
  // The button menu as it opens for a position (null for an empty one).
  QMenu* PrepareMenu(int aPosition);
  void ResetMenu();
  void SetCode(int aPosition, int aCode);
  void DeletePosition(int aPosition);

  QToolButton* sbtn[CardPositions];
  QLineEdit* edtName;
  QMenu* pmButton;
  TClientDataSet* cdsCustomCode;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void Draw(int aPosition);
  TPositionInfos FPositionInfos;
  QString FCategoryID;
  int FEditing = -1;
  bool FCommitting = false;
};

class TTouchCardSettingForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TTouchCardSettingForm(QWidget* aOwner = nullptr);
  ~TTouchCardSettingForm() override;

  void Refresh();
  void ReDraw();
  void Save();
  void SetDefault();
  QString AppendCategoryNamed(const QString& aCategoryName);
  // The category commands.
  void AddCategory();
  void RenameCategory();
  void DeleteCategory();
  void Upload();
  void Download();

  TClientDataSet *cdsCardCategory, *cdsCardCategoryDetail;
  QListWidget* lstCategory;
  TGDCardNodeFrame* frmNode;
  QPushButton *btnAddCategory, *btnDeleteCategory, *btnSave, *btnRefresh, *btnClose, *btnCustomCode, *btnUpload,
      *btnDownload;
  QWidget* pnlAWoke;
  int HintMilliseconds = 1000;

 private:
  void LoadData();
  void ShowCategories();
  QString CurrentCategoryID() const;
};

class TTouchCustomCodeForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TTouchCustomCodeForm(QWidget* aOwner = nullptr);
  ~TTouchCustomCodeForm() override;

  void LoadData();
  void AddRow();
  void EditRow();
  void DeleteRow();
  void SaveData();
  // The default codes into the shop's empty list, saved without a notice.
  void AppendDefaultData();

  TClientDataSet* cdsCustomCode;
  TDataSetModel* CodeModel;
  QTableView* gridCode;
  QPushButton *btnAdd, *btnEdit, *btnDelete, *btnSave, *btnUpload, *btnDownload;

 private:
  bool Send(bool aTell);
};
