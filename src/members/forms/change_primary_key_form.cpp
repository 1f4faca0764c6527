/*
 * Asks for a new key for one record and has the free function RenumberKey carry the change out.
 * The caller sets table, key field, old key and form name first, then runs the window and reads
 * NewKey after it was accepted.
 */
#include "members/forms/change_primary_key_form.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/app_message_box.h"
#include "members/primary_key.h"

TChangePrimaryKeyForm::TChangePrimaryKeyForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("ChangePrimaryKeyForm"));
  setWindowTitle(QStringLiteral(u"主键修改界面"));
  auto* layout = new QVBoxLayout(this);
  lblTableName = new QLabel(this);
  lblTableName->setObjectName(QStringLiteral("lblTableName"));
  layout->addWidget(lblTableName);
  auto* form = new QFormLayout;
  editOldKey = new QLineEdit(this);
  editOldKey->setObjectName(QStringLiteral("editOldKey"));
  editOldKey->setReadOnly(true);
  editNewKey = new QLineEdit(this);
  editNewKey->setObjectName(QStringLiteral("editNewKey"));
  lblNew = new QLabel(QStringLiteral(u"新编号"), this);
  form->addRow(new QLabel(QStringLiteral(u"原编号"), this), editOldKey);
  form->addRow(lblNew, editNewKey);
  layout->addLayout(form);
  btnOK = new QPushButton(QStringLiteral(u"确定"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  // Keeps Enter in the new key field from pressing the button; Enter moves the focus there
  // instead, so confirming takes a second step.
  btnOK->setAutoDefault(false);
  layout->addWidget(btnOK, 0, Qt::AlignRight);
  connect(btnOK, &QPushButton::clicked, this, &TChangePrimaryKeyForm::RenumberKey);
  connect(editNewKey, &QLineEdit::returnPressed, btnOK, [this] { btnOK->setFocus(); });
  editNewKey->setFocus();
}

void TChangePrimaryKeyForm::SetTableName(const QString& aValue) {
  if (!aValue.isEmpty()) FTableName = aValue;
}
void TChangePrimaryKeyForm::SetPrimaryName(const QString& aValue) {
  if (!aValue.isEmpty()) FPrimaryName = aValue;
}
void TChangePrimaryKeyForm::SetOldKey(const QString& aValue) {
  if (aValue.isEmpty()) return;
  FOldKey = aValue;
  editOldKey->setText(aValue);
}
// The name also goes into the heading: 会员 gives "<会员>编号修改".
void TChangePrimaryKeyForm::SetFormName(const QString& aValue) {
  if (aValue.isEmpty()) return;
  FFormName = aValue;
  lblTableName->setText(u'<' + aValue + QStringLiteral(u">编号修改"));
}

// An empty key, an unchanged key and a refusal each leave the window open with the focus back in
// the field. The text is trimmed first, so " 1002 " counts as 1002 and is refused when the old key
// is 1002.
void TChangePrimaryKeyForm::RenumberKey() {
  const QString key = editNewKey->text().trimmed();
  if (key.isEmpty()) {
    AppInfo(lblNew->text() + QStringLiteral(u"不能为空"));
    editNewKey->setFocus();
    return;
  }
  if (key == FOldKey) {
    AppInfo(QStringLiteral(u"新老编号不能相同，请检查"));
    editNewKey->setFocus();
    return;
  }
  // The leading :: is needed, since the plain name would find this method and not the free
  // function.
  const TRenumberAnswer a = ::RenumberKey(FTableName, FPrimaryName, FOldKey, key, FFormName);
  AppInfo(a.Message);
  if (!a.Done) {
    editNewKey->setFocus();
    return;
  }
  // Set only after success and before accept, so a cancelled window leaves NewKey empty.
  FNewKey = key;
  accept();
}
