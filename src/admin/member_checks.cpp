#include "admin/member_checks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QUuid>
#include <QVBoxLayout>

#include "devices/client_finger_verify_zk_form.h"
#include "devices/dp_finger_print_reader.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_system.h"
#include "foundation/json_converter.h"
#include "online/quorna_client.h"
#include "online/quorna_update_log.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/data_upload_log_rule_client.h"
#include "proxies/members/finger_plate_rule_client.h"
#include "rights/temp_accredit.h"
#include "serverlink/base_dssm.h"

namespace {

const QString StaffFingerType = QStringLiteral(u"管理授权");

QString MemberCipher(const QString& aPlain) { return TWexoSystem::ZarnEncry(aPlain, SettingsKey()); }

QString MemberText(const TClientDataSet* aData, const char* aField) {
  if (!aData || !aData->Active() || aData->IsEmpty()) return QString();
  return FieldText(aData, aField);
}

void MemberInform(const QString& aText) { AppMessageBox(aText, AppCaption, MB::ICONINFORMATION); }
void MemberFail(const QString& aText) { AppMessageBox(aText, AppCaption, MB::ICONERROR); }

bool MemberOnline() { return ShopParameter.EnableOnlineMemberService; }

void LoadMemberJson(TClientDataSet& aData, const TJsonResult& aArray) {
  aData.Close();
  if (aArray) LoadDataSetFromJSONArray(&aData, &*aArray);
}

// The staff template of kind "管理授权" the print matches: its identity,
// empty when none.
QString StaffOfFinger(const TFingerComparer& aFinger) {
  TClientDataSet* prints = BaseDSSM ? BaseDSSM->cdsFingerPrintsWorker : nullptr;
  if (!prints || !prints->Active()) return QString();
  TClientDataSet rows;
  rows.CloneCursor(prints, true);
  for (rows.First(); !rows.Eof(); rows.Next())
    if (rows.FieldByName(QStringLiteral("F_TYPE"))->AsString() == StaffFingerType &&
        aFinger.CompareTo(rows.FieldByName(QStringLiteral("F_FINGERPRINT"))->AsString()))
      return rows.FieldByName(QStringLiteral("F_IDENTITYID"))->AsString();
  return QString();
}

QLabel* MemberLabel(QWidget* aOwner, const char* aName) {
  auto* l = new QLabel(aOwner);
  l->setObjectName(QString::fromLatin1(aName));
  return l;
}

QLineEdit* MaskedEdit(QWidget* aOwner, const char* aName) {
  auto* e = new QLineEdit(aOwner);
  e->setObjectName(QString::fromLatin1(aName));
  e->setEchoMode(QLineEdit::Password);
  return e;
}

}  // namespace

bool VerifyCardID(const TClientDataSet* aMember, const QString& aID, const QString& aPassword, QString& oMessage) {
  oMessage.clear();
  const TClientDataSet* client = aMember;
  if (aID.trimmed().isEmpty() || !client || !client->Active() || client->IsEmpty()) {
    oMessage = QStringLiteral(u"会员不存在");
    return false;
  }
  if (aPassword != MemberText(client, "F_PASSWORD")) {
    oMessage = QStringLiteral(u"原始密码错误！");
    return false;
  }
  return true;
}

bool LoadClientFingers(const QString& aClientID, bool aOnline, TClientDataSet& oClient, TClientDataSet& oPrints,
                       int& oCount, QString& oFinger) {
  oCount = 0;
  oFinger.clear();
  if (aOnline) {
    TQuornaClient cloud;
    LoadMemberJson(oClient, cloud.GetClientByID(aClientID));
  } else {
    oClient.SetData(TClientRuleClient().GetByID(aClientID));
  }
  oClient.SetFiltered(false);
  if (oClient.IsEmpty() || MemberText(&oClient, "F_PASSWORD").trimmed().isEmpty()) return false;
  if (aOnline) {
    TQuornaClient cloud;
    LoadMemberJson(oPrints, cloud.GetClientFingerPrintHash(aClientID));
  } else {
    oPrints.SetData(TFingerPlateRuleClient().GetClientFingerData(aClientID));
  }
  if (!oPrints.Active()) return false;
  for (oPrints.First(); !oPrints.Eof(); oPrints.Next()) {
    ++oCount;
    oFinger += u'[' + MemberText(&oPrints, "F_FINGER") + u']';
  }
  oPrints.First();
  return oCount > 0;
}

// ---- TClientFingerVerifyForm ----

TClientFingerVerifyForm::TClientFingerVerifyForm(QWidget* aOwner)
    : QDialog(aOwner), cdsClient(std::make_unique<TClientDataSet>()), cdsFingerPrints(std::make_unique<TClientDataSet>()) {
  setObjectName(QStringLiteral("ClientFingerVerifyForm"));
  setWindowTitle(QStringLiteral(u"会员指纹认证"));
  lblStatus = MemberLabel(this, "lblStatus");
  lblID = MemberLabel(this, "lblID");
  lblName = MemberLabel(this, "lblName");
  lblSex = MemberLabel(this, "lblSex");
  lblShop = MemberLabel(this, "lblShop");
  lblCardType = MemberLabel(this, "lblCardType");
  lblMoney = MemberLabel(this, "lblMoney");
  lbAbort = new QPushButton(QStringLiteral(u"放弃指纹验证"), this);
  lbCancel = new QPushButton(QStringLiteral(u"取消"), this);
  lbAbort->setFlat(true);
  lbCancel->setFlat(true);
  auto* grid = new QGridLayout(this);
  int row = 0;
  for (auto [label, value] : {std::pair{u"卡号", lblID}, std::pair{u"姓名", lblName}, std::pair{u"性别", lblSex},
                              std::pair{u"店号", lblShop}, std::pair{u"卡类型", lblCardType},
                              std::pair{u"可消费金额", lblMoney}}) {
    grid->addWidget(new QLabel(QString::fromUtf16(label), this), row, 0);
    grid->addWidget(value, row++, 1);
  }
  grid->addWidget(lblStatus, row++, 0, 1, 2);
  auto* links = new QHBoxLayout;
  links->addStretch();
  links->addWidget(lbAbort);
  links->addWidget(lbCancel);
  grid->addLayout(links, row, 0, 1, 2);
  connect(lbAbort, &QPushButton::clicked, this, [this] { done(3); });
  connect(lbCancel, &QPushButton::clicked, this, [this] { done(2); });
  FReader = StartFingerReader(
      this, [this](const QString& aState) { SetFingerState(aState); },
      [this](const TFingerComparer& finger) { Captured(finger); });
}

TClientFingerVerifyForm::~TClientFingerVerifyForm() { delete FReader; }

void TClientFingerVerifyForm::SetFingerState(const QString& aState) { FingerState = aState; }

void TClientFingerVerifyForm::SetClientID(const QString& aClientID) {
  FClientID = aClientID;
  if (MemberOnline()) setWindowTitle(QStringLiteral(u"会员指纹认证 - 雾桥"));
  QString fingers;
  int count = 0;
  if (LoadClientFingers(aClientID, MemberOnline(), *cdsClient, *cdsFingerPrints, count, fingers)) {
    lblStatus->setText(QStringLiteral(u"会员已录入指纹:") + fingers);
    FFingerCount = count;
  } else {
    lblStatus->setText(QStringLiteral(u"会员未录入指纹"));
    FFingerCount = 0;
  }
  lblID->setText(MemberText(cdsClient.get(), "F_ID"));
  lblName->setText(MemberText(cdsClient.get(), "F_NAME"));
  lblSex->setText(MemberText(cdsClient.get(), "F_SEX"));
  lblShop->setText(MemberText(cdsClient.get(), "F_SHOPID"));
  lblCardType->setText(MemberText(cdsClient.get(), "F_CardTypeName"));
  lblMoney->setText(MemberText(cdsClient.get(), "F_CANCOSTMONEY"));
}

void TClientFingerVerifyForm::Captured(const TFingerComparer& aFinger) {
  bool matched = false;
  if (FFingerCount > 0 && cdsFingerPrints->Active())
    for (cdsFingerPrints->First(); !cdsFingerPrints->Eof() && !matched; cdsFingerPrints->Next())
      matched = aFinger.CompareTo(MemberText(cdsFingerPrints.get(), "F_FINGERPRINT"));
  if (!matched) {
    SetFingerState(QStringLiteral("failed"));
    return;
  }
  SetFingerState(QStringLiteral("ok"));
  if (FReturnPassword) FReturnPassword->rtnPwd = MemberText(cdsClient.get(), "F_PASSWORD");
  QElapsedTimer clock;
  clock.start();
  const QString staff = StaffOfFinger(aFinger);
  if (!staff.isEmpty()) {
    SetFingerState(QStringLiteral("failed"));
    MemberInform(QStringLiteral(u"对不起, 指纹属于员工[") + staff + QStringLiteral(u"], 禁止操作, 耗时") +
           QString::number(clock.elapsed()) + QStringLiteral("ms"));
    return;
  }
  done(QDialog::Accepted);
}

// ---- TClientFindForm ----

TClientFindForm::TClientFindForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("ClientFindForm"));
  setWindowTitle(QStringLiteral(u"查找会员      (只显示20条查询结果)"));
  edtID = new QLineEdit(this);
  edtID->setObjectName(QStringLiteral("edtID"));
  btnFind = new QPushButton(QStringLiteral(u"查找(&F)"), this);
  btnCancel = new QPushButton(QStringLiteral(u"取消(&C)"), this);
  auto* top = new QVBoxLayout(this);
  top->addWidget(new QLabel(QStringLiteral(u"您可以在会员中输入卡号/姓名/电话/手机/拼音码/卡内码进行查找"), this));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral(u"会  员"), this));
  row->addWidget(edtID);
  top->addLayout(row);
  top->addWidget(new QLabel(QStringLiteral(u"不输入任何内容进行查找将显示所有会员，取消不显示会员"), this));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnFind);
  buttons->addWidget(btnCancel);
  top->addLayout(buttons);
  connect(btnFind, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // A member's finger on the reader finds the member.
  QPointer<TClientFindForm> self(this);
  FHoldsZK = TClientFingerVerifyZKForm::FindClientBackGround([self](bool aFound, const TFingerVerifyResult& aResult) {
    if (!self || !aFound) return;
    self->edtID->setText(aResult.rtnClientID);
    self->accept();
  });
  connect(edtID, &QLineEdit::returnPressed, this, &QDialog::accept);
}

TClientFindForm::~TClientFindForm() {
  if (FHoldsZK) TClientFingerVerifyZKForm::EndFingerVerify();
}

// ---- TChangeClientPassWordForm ----

TChangeClientPassWordForm::TChangeClientPassWordForm(QWidget* aOwner)
    : QDialog(aOwner), cdsClient(std::make_unique<TClientDataSet>()), cdsMember(std::make_unique<TClientDataSet>()) {
  setObjectName(QStringLiteral("ChangeClientPassWordForm"));
  const QString defaultPassword = SystemParameter.DefaultPassWord;
  setWindowTitle(defaultPassword.isEmpty() ? QStringLiteral(u"修改会员卡密码  会员默认密码为空")
                                           : QStringLiteral(u"修改会员卡密码  会员默认密码为") + defaultPassword);
  edtID = new QLineEdit(this);
  edtID->setObjectName(QStringLiteral("edtID"));
  dblcehClientName = new QComboBox(this);
  dblcehClientName->setObjectName(QStringLiteral("dblcehClientName"));
  dblcehClientName->setMaxVisibleItems(10);
  dblcehClientName->hide();
  edtPassword = MaskedEdit(this, "edtPassword");
  edtPassword1 = MaskedEdit(this, "edtPassword1");
  edtPassword2 = MaskedEdit(this, "edtPassword2");
  lblIDCount = MemberLabel(this, "lblIDCount");
  lblPasswordCount = MemberLabel(this, "lblPasswordCount");
  lblPassword1Count = MemberLabel(this, "lblPassword1Count");
  lblPassword2Count = MemberLabel(this, "lblPassword2Count");
  cbPressure = new QCheckBox(QStringLiteral(u"强制修改密码"), this);
  lblCardID = MemberLabel(this, "lblCardID");
  lblName = MemberLabel(this, "lblName");
  lblMoveTel = MemberLabel(this, "lblMoveTel");
  btnSave = new QPushButton(QStringLiteral(u"保存新密码"), this);
  btnCancel = new QPushButton(QStringLiteral(u"取消(&R)"), this);
  auto* top = new QGridLayout(this);
  top->addWidget(new QLabel(QStringLiteral(u"会员卡号"), this), 0, 0);
  top->addWidget(edtID, 0, 1);
  top->addWidget(lblIDCount, 0, 2);
  top->addWidget(dblcehClientName, 1, 1, 1, 2);
  top->addWidget(new QLabel(QStringLiteral(u"原 密 码"), this), 2, 0);
  top->addWidget(edtPassword, 2, 1);
  top->addWidget(lblPasswordCount, 2, 2);
  gbNew = new QGroupBox(QStringLiteral(u"请输入新密码"), this);
  auto* g = new QGridLayout(gbNew);
  g->addWidget(new QLabel(QStringLiteral(u"新 密 码"), gbNew), 0, 0);
  g->addWidget(edtPassword1, 0, 1);
  g->addWidget(lblPassword1Count, 0, 2);
  g->addWidget(new QLabel(QStringLiteral(u"验证新密码"), gbNew), 1, 0);
  g->addWidget(edtPassword2, 1, 1);
  g->addWidget(lblPassword2Count, 1, 2);
  top->addWidget(gbNew, 3, 0, 1, 3);
  top->addWidget(cbPressure, 4, 0, 1, 3);
  int row = 5;
  for (auto [label, value] : {std::pair{u"卡号", lblCardID}, std::pair{u"姓名", lblName}, std::pair{u"手机", lblMoveTel}}) {
    top->addWidget(new QLabel(QString::fromUtf16(label), this), row, 0);
    top->addWidget(value, row++, 1, 1, 2);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnSave);
  buttons->addWidget(btnCancel);
  top->addLayout(buttons, row, 0, 1, 3);
  for (auto [edit, counter] : {std::pair{edtID, lblIDCount}, std::pair{edtPassword, lblPasswordCount},
                               std::pair{edtPassword1, lblPassword1Count}, std::pair{edtPassword2, lblPassword2Count}}) {
    QLabel* c = counter;
    counter->setText(QStringLiteral("0"));
    connect(edit, &QLineEdit::textChanged, c, [c](const QString& t) { c->setText(QString::number(t.size())); });
    edit->installEventFilter(this);
  }
  dblcehClientName->installEventFilter(this);
  connect(btnSave, &QPushButton::clicked, this, &TChangeClientPassWordForm::SavePassword);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TChangeClientPassWordForm::~TChangeClientPassWordForm() = default;

bool TChangeClientPassWordForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (aWatched == edtPassword && gbNew->isVisible())
        edtPassword1->setFocus();
      else
        focusNextChild();
      return true;
    }
  } else if (aEvent->type() == QEvent::FocusOut) {
    if (aWatched == edtID && focusWidget() != btnCancel) MemberEditLeft();
    if (aWatched == dblcehClientName && dblcehClientName->isVisible() && !dblcehClientName->view()->isVisible())
      ChoiceLeft();
  }
  return QDialog::eventFilter(aWatched, aEvent);
}

void TChangeClientPassWordForm::MemberEditLeft() {
  const QString text = edtID->text().trimmed();
  if (text.isEmpty()) return;
  if (isVisible() && SystemParameter.IsMoneySaveCard == 3 && edtPassword->isEnabled()) edtPassword->setFocus();
  if (FindMember(text)) {
    edtID->setText(MemberText(cdsMember.get(), "F_ID"));
  } else {
    if (!dblcehClientName->isVisible()) edtID->setFocus();
  }
  ShowMember();
}

void TChangeClientPassWordForm::ChoiceLeft() {
  const QString id = dblcehClientName->currentData().toString();
  dblcehClientName->hide();
  if (id.isEmpty()) return;
  edtID->setText(id);
  MemberEditLeft();
}

bool TChangeClientPassWordForm::FindMember(const QString& aText) {
  TClientDataSet* member = cdsMember.get();
  TQuornaClient cloud;
  if (MemberOnline()) {
    LoadMemberJson(*member, cloud.GetClientByID(aText));
    if (member->Active() && !member->IsEmpty()) return true;
  } else {
    // An empty answer carries no field types: the member row takes only
    // answers with a member.
    TClientDataSet byID;
    byID.SetData(TClientRuleClient().GetByID(aText));
    if (!byID.IsEmpty()) {
      member->SetData(byID.Data());
      return true;
    }
  }
  if (!edtID->isEnabled()) {
    member->Close();
    return false;
  }
  TClientDataSet found;
  if (MemberOnline())
    LoadMemberJson(found, cloud.GetClientFuzzy(aText.toUpper()));
  else
    found.SetData(TClientRuleClient().GetByNamePhoneMoveTelNameABC(aText.toUpper()));
  const int count = found.Active() ? found.RecordCount() : 0;
  if (count == 1) {
    // The member row keeps the shape of a read by id.
    if (MemberOnline())
      member->SetData(found.Data());
    else
      member->SetData(TClientRuleClient().GetByID(MemberText(&found, "F_ID")));
    return true;
  }
  member->Close();
  if (count == 0) {
    MemberInform(QStringLiteral(u"您输入的会员不存在，请检查后再试！"));
    return false;
  }
  cdsClient->SetData(found.Data());
  dblcehClientName->clear();
  for (cdsClient->First(); !cdsClient->Eof(); cdsClient->Next()) {
    QStringList cells;
    for (const char* f : {"F_ID", "F_NAME", "F_CANCOSTMONEY", "F_CardTypeName", "F_MOVETEL", "F_TELEPHONE", "F_SHOPID"})
      cells << MemberText(cdsClient.get(), f);
    dblcehClientName->addItem(cells.join(QStringLiteral("  ")), MemberText(cdsClient.get(), "F_ID"));
  }
  dblcehClientName->setCurrentIndex(-1);
  dblcehClientName->show();
  dblcehClientName->setFocus();
  if (isVisible()) dblcehClientName->showPopup();
  return false;
}

void TChangeClientPassWordForm::ShowMember() {
  TClientDataSet* member = cdsMember.get();
  lblCardID->setText(MemberText(member, "F_ID"));
  lblName->setText(MemberText(member, "F_NAME"));
  lblMoveTel->setText(MemberText(member, "F_MOVETEL"));
}

void TChangeClientPassWordForm::SavePassword() {
  btnSave->setEnabled(false);
  struct TEnable {
    QPushButton* b;
    ~TEnable() { b->setEnabled(true); }
  } enable{btnSave};
  TClientDataSet* member = cdsMember.get();
  const QString id = edtID->text().trimmed();
  if (cbPressure->isChecked()) {
    if (!HasPopedomIn(UserPopedom, 74) &&
        !IsSuccessfulTempLogin(74, QStringLiteral(u"强制修改密码"), QStringLiteral(u"会员卡号:") + id, false)) {
      MemberInform(QStringLiteral(u"您没有[强制修改会员密码]的权限!"));
      return;
    }
    if (id.isEmpty() || !member->Active() || member->IsEmpty()) {
      edtID->setFocus();
      return;
    }
  } else {
    if (id.isEmpty() || !member->Active() || member->IsEmpty()) {
      edtID->setFocus();
      return;
    }
    QString message;
    if (!VerifyCardID(member, id, MemberCipher(edtPassword->text()), message)) {
      MemberInform(QStringLiteral(u"原始密码错误！"));
      edtPassword->setFocus();
      return;
    }
  }
  if (edtPassword1->text() != edtPassword2->text()) {
    MemberFail(QStringLiteral(u"你的新密码和验证密码不一致，请检查！"));
    edtPassword1->setFocus();
    return;
  }
  if (edtPassword1->text().isEmpty() &&
      AppMessageBox(QStringLiteral(u"您没有输入新密码，要继续吗？"), AppCaption,
                    MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES) {
    edtPassword->setFocus();
    return;
  }
  const QString plain = edtPassword1->text();
  const QString enciphered = MemberCipher(plain);
  const QString memberID = MemberText(member, "F_ID");
  if (MemberOnline()) {
    member->Edit();
    member->FieldByName(QStringLiteral("F_PASSWORD"))->SetAsString(enciphered);
    member->Post();
    const std::optional<TJsonValue> row = DataSetToJSONObject(member);
    const TJsonResult answer = row ? TQuornaClient().ChangePassword(*row) : TJsonResult();
    if (!answer) {
      MemberFail(QStringLiteral(u"修改失败!"));
      return;
    }
    LoadDataSetFromJSONObject(member, *answer);
  } else {
    QString message;
    if (!TClientRuleClient().UpdatePassword(memberID, enciphered, message)) {
      MemberFail(QStringLiteral(u"保存信息时有错误产生，请检查！") + message);
      return;
    }
    member->Edit();
    member->FieldByName(QStringLiteral("F_PASSWORD"))->SetAsString(enciphered);
    member->Post();
    member->MergeChangeLog();
  }
  MemberInform(QStringLiteral(u"修改密码成功！"));
  setResult(QDialog::Accepted);
  AfterChange(plain);
  accept();
}

void TChangeClientPassWordForm::AfterChange(const QString& aPlain) {
  TClientDataSet* member = cdsMember.get();
  const QString id = MemberText(member, "F_ID");
  const QString now = TDateTime::Now().toQDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  if (MemberOnline()) {
    DataUploadLogDTO log;
    log.tableName = QStringLiteral("T_CLIENT");
    log.keyId = id;
    log.operation = QStringLiteral(u"修改会员资料");
    log.dateTime = TDateTime::Now();
    log.userName = LoginUserName;
    log.remark = QStringLiteral(u"/会员密码修改");
    log.shopId = CurrentShopID;
    TQuornaUpdateLog().AddUpdateLog(log);
  } else {
    TDataUploadLogRuleClient rule;
    TClientDataSet log;
    log.SetData(rule.GetDataStructure());
    log.Append();
    log.FieldByName(QStringLiteral("F_ID"))->SetAsString(QUuid::createUuid().toString(QUuid::WithoutBraces));
    log.FieldByName(QStringLiteral("F_TABLENAME"))->SetAsString(QStringLiteral("T_CLIENT"));
    log.FieldByName(QStringLiteral("F_KEYID"))->SetAsString(id);
    log.FieldByName(QStringLiteral("F_OPERATION"))->SetAsString(QStringLiteral(u"修改会员资料"));
    log.FieldByName(QStringLiteral("F_DATETIME"))->SetAsString(now);
    log.FieldByName(QStringLiteral("F_USERNAME"))->SetAsString(LoginUserName);
    log.FieldByName(QStringLiteral("F_REMARK"))->SetAsString(QStringLiteral(u"/会员密码修改"));
    if (!CurrentShopID.isEmpty()) log.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
    log.Post();
    int errors = 0;
    QString message;
    rule.Save(log.Delta(), errors, message);
    if (errors > 0) MemberFail(QStringLiteral(u"保存信息时有错误产生，请检查！") + message);
  }
  const TAppInfo info;
  if (MemberText(member, "F_ISSMSAWOKE") == u"1" && info.ReadFlag(TAppInfoKey::IsUpdatePass)) {
    QString text = info.ReadText(TAppInfoKey::UpdatePass);
    text.replace(QStringLiteral(u"[卡号]"), id, Qt::CaseInsensitive);
    text.replace(QStringLiteral(u"[密码]"), aPlain, Qt::CaseInsensitive);
    SendSMSByFile(MemberText(member, "F_MOVETEL"), text, 1);
  }
}

// ---- Openers ----

int ShowClientFingerVerify(const QString& aClientID, TReturnPassword& oReturn) {
  TClientFingerVerifyForm form;
  form.SetClientID(aClientID.trimmed());
  if (form.FingerCount() == 0) return 0;
  form.SetReturnPassword(&oReturn);
  form.setWindowTitle(QStringLiteral(u"会员指纹认证 - 请使用已录入指纹的手指进行验证"));
  return form.exec();
}

bool ShowClientFind(QString& ioText) {
  TClientFindForm form;
  form.edtID->setText(ioText);
  if (form.exec() != QDialog::Accepted) return false;
  ioText = form.edtID->text();
  return true;
}

bool ShowChangeClientPassword(const QString& aClientID) {
  TChangeClientPassWordForm form;
  form.edtID->setText(aClientID);
  if (!aClientID.trimmed().isEmpty()) form.MemberEditLeft();
  return form.exec() == QDialog::Accepted;
}
