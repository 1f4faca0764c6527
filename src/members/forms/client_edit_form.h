// TClientEdiTForm ("会员编辑"): the member record editor's window over the
// editor engine (members/client_editor.h): the base and other data, the
// balance page (read-only), the password of a new member, the photo and the
// member card commands.
#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TClientEditor;

class TClientEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TClientEdiTForm(QWidget* aOwner = nullptr);
  ~TClientEdiTForm() override;

  void SetID(const QString& aID);
  QString ID() const;
  void SetCanChangeID(bool aValue);
  TClientEditor& Editor() { return *FEditor; }

  bool SaveClient();  // the window's texts into the record, then the engine's save
  // The text F11 copies: the shown texts (masked without right 91).
  QString CopyText() const;
  // The texts the boxes show of the record.
  void ShowRecord();

  QTabWidget* pgcMain;
  QTabWidget* pgcSet;
  QLineEdit *dbeID, *dbeName, *dbeMoveTel, *dbeTelephone, *dbeAddress, *dbeRemark, *dbeF_QQ, *dbeF_CarID;
  QLineEdit *dbeMemberID, *dbeShopID, *dbeCandebtMoney, *dbeRabate;
  QComboBox *dbcbSex, *dbcbehState;
  QLineEdit *edtPassword1, *edtPassword2;
  QLabel *lblTip1, *lblTip2, *lblPassWord, *lblAwoke, *lblMoney;
  QCheckBox *DBCheckBox1, *DBCheckBox2, *IsSaveDataInCard;
  QPushButton *bbtnSave, *bbtnReadICard, *bbtnPhoto, *bbtnImport, *btnChangeID, *bbtnReturn;
  QLabel* imgMember;

 private:
  struct TBox {
    QLineEdit* edit;
    const char* field;
    bool masked;  // mobile, telephone, address: right 91 shows them
  };
  bool Masked() const;
  void ImportPhoto();
  void ChangeCardID();
  std::unique_ptr<TClientEditor> FEditor;
  std::vector<TBox> FBoxes;
};
