// TCaseHistoryPhotoForm ("病历图片显示"): a member's case photos, imported,
// deleted and shown stretched or at their own size.
#pragma once
#include <QString>

#include "foundation/base_form.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;

class TCaseHistoryPhotoForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TCaseHistoryPhotoForm(QWidget* aOwner = nullptr);
  ~TCaseHistoryPhotoForm() override;

  void SetClientID(const QString& aClientID);
  const QString& ClientID() const { return FClientID; }
  void RefreshList();
  // "上传(&I)" of a chosen file; false when nothing was copied.
  bool ImportFile(const QString& aFileName);
  void DeleteSelected();  // "删除(&D)"
  void ShowSelected();
  void ApplyRealSize();

  QListWidget* lstFiles;
  QLabel* imgPhoto;
  QScrollArea* scrPhoto;
  QCheckBox* chkRealSize;
  QPushButton *btnImport, *btnDelete;

 protected:
  void resizeEvent(QResizeEvent* aEvent) override;

 private:
  void Import();
  QString FClientID;
  QString FShown;
};
