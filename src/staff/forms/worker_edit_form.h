// TWorkerEdiTForm "职员编辑": one worker with contacts, photo, job title and
// traits, card and card rights, attendance number and roster template
// (TWorkerEdit holds the rules); new records follow one another.
#pragma once
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "foundation/base_form.h"
#include "foundation/service_slot.h"
#include "staff/worker_edit.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
class TDataSetModel;

// One sample WeChat message of every kind to a worker, by cloud user id or
// by open id.
struct TWorkerPushTestService {
  std::function<void(const QString& aWexoUserID)> TestAllMessageUserId;
  std::function<void(const QString& aOpenID)> TestAllMessage;
};
WEXO_SERVICE_SLOT(TWorkerPushTestService);

// Scales aPicture onto aWidth x aHeight and writes it as JPEG to aThumbnail;
// false when the picture cannot be read or has no size.
bool MakeWorkerThumbnail(const QString& aPicture, const QString& aThumbnail, int aWidth, int aHeight);

class TWorkerEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWorkerEdiTForm(QWidget* aOwner = nullptr);
  ~TWorkerEdiTForm() override;

  // Set by the opener: CanChangeID, then ID (empty: a new worker).
  void SetCanChangeID(bool aValue) { FCanChangeID = aValue; }
  bool CanChangeID() const { return FCanChangeID; }
  void SetID(const QString& aArchivesID);
  QString ID() const { return FEdit.ArchivesID(); }

  bool Save();             // 保存(&S)
  void NumberLeft();       // leaving the number box
  void IdCardLeft();       // leaving the ID card box
  void DatesLeft();        // leaving a date box: the zodiac from the birth date
  void LunarLeft();        // leaving the lunar birthday box
  void ImportPhoto(const QString& aFile);  // 导入(&D) with the chosen file
  void TakePhoto();        // 拍照(&P)
  void OpenRoster();       // 排班(&D)
  void OpenCommemorate();  // 重要提醒(&Z)
  void CopyInfo();         // F11
  void PushTest();         // Alt+F11
  void TemplateLeft();     // leaving the roster template box
  void BuildRights();      // the rights list of the card type
  TWorkerEdit& Edit() { return FEdit; }
  bool IsPhoto() const { return FIsPhoto; }
  QString Thumbnail() const { return FSpicStr; }

  // Modal windows opened from here; tests replace them.
  std::function<void(const QString& aShopID, const QString& aMonth, const QString& aWorkerID)> ShowRoster;
  std::function<void(const QString& aArchivesID, const QString& aShopID)> ShowCommemorate;
  std::function<QString()> AskPicture;  // the open-picture dialog

  QLineEdit* Box(const QString& aField) const;  // the edit of a field
  QComboBox* List(const QString& aField) const;  // the list of a field
  QGroupBox *grpMain = nullptr, *grpCard = nullptr, *grpRights = nullptr;
  QTabWidget* tabs = nullptr;
  QWidget *tabFriends = nullptr;
  QLabel *lblPhoto = nullptr, *lblIdLength = nullptr, *lblAtt = nullptr, *lblTraits = nullptr, *lblRights = nullptr,
         *lblSaved = nullptr;
  QListWidget *lstRights = nullptr, *lstTraits = nullptr;
  QCheckBox *chkCopy = nullptr, *chkDeductEnable = nullptr;
  QComboBox* cbbCopyWorker = nullptr;
  QPushButton *btnCamera = nullptr, *btnImport = nullptr, *btnRoster = nullptr, *btnCommemorate = nullptr,
              *btnSave = nullptr, *btnReturn = nullptr, *btnAddContact = nullptr, *btnDeleteContact = nullptr;
  QTableView* grdContacts = nullptr;
  QLabel* lblContactCount = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* aEvent) override;  // Enter: next box; Esc: the number box
  void keyReleaseEvent(QKeyEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void FormCloseQuery(bool& CanClose) override;

 private:
  QLineEdit* AddEdit(QWidget* aParent, const QString& aField, int aMax);
  QComboBox* AddList(QWidget* aParent, const QString& aField, bool aEditable);
  QCheckBox* AddCheck(QWidget* aParent, const QString& aField, const QString& aCaption);
  void ShowRecord();
  void WriteField(const QString& aField, const QString& aText);
  void FillLists();
  void FillCopyList(const QString& aTemplateID);
  void ShowPhoto(const QString& aFile);
  QString PhotoTarget();  // the photo file of the number and name, or empty after a notice
  void Focus(const QString& aField);
  TWorkerEdit FEdit;
  bool FCanChangeID = false;
  bool FIsPhoto = false;
  QString FSpicStr;
  std::map<QString, QLineEdit*> FEdits;
  std::map<QString, QComboBox*> FLists;
  std::map<QString, QCheckBox*> FChecks;
  std::unique_ptr<TClientDataSet> FTemplates, FCopyWorkers;
  TDataSetModel* FContactModel = nullptr;
  QStringList FTraitNames;
};
