/*
 * Edits one member's record, new or existing, by moving values between the widgets and the dataset
 * held by the editor object FEditor. SetID picks the record, ShowState sets what may be edited,
 * and ShowRecord fills the widgets; SaveClient writes back what differs and lets the editor store
 * it. The editor reaches the form through callbacks set in the constructor, for focus, the
 * password page, the reminder text and the refresh of the browser. User rights shape both
 * directions: phone numbers and address can be masked, money scaled and boxes locked, and masked
 * or locked boxes are left out of the save. An empty ID stands for a new member throughout.
 */
#include "members/forms/client_edit_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "cards/icard_reader.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/camera_record.h"
#include "foundation/key_preview.h"
#include "foundation/module_registry.h"
#include "foundation/money_edit.h"
#include "foundation/system_parameter.h"
#include "members/client_editor.h"
#include "members/forms/change_primary_key_form.h"
#include "members/forms/client_browse_form.h"
#include "members/member_amply.h"
#include "members/primary_key.h"
#include "online/wechat_push.h"
#include "platform/client_data_set.h"
#include "platform/field.h"

namespace {

// Shown in place of a masked value. SaveClient skips masked boxes, or these stars would be stored
// as the member's phone number or address.
const QString Mask = QStringLiteral("**********");

// The object name matters beyond styling: the editor's Focus callback finds its box by it.
QLineEdit* Edit(QWidget* aOwner, const char* aName) {
  auto* e = new QLineEdit(aOwner);
  e->setObjectName(QLatin1String(aName));
  return e;
}

QPushButton* Button(QWidget* aOwner, const char* aName, const QString& aText) {
  auto* b = new QPushButton(aText, aOwner);
  b->setObjectName(QLatin1String(aName));
  // In a dialog an auto-default button is pressed by Enter, while here Enter moves on to the next
  // box.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// Builds the widgets first, then the table of boxes, the editor's callbacks and the signals. SetID
// comes last because it fills all of them.
TClientEdiTForm::TClientEdiTForm(QWidget* aOwner) : TBaseForm(aOwner), FEditor(std::make_unique<TClientEditor>()) {
  setObjectName(QStringLiteral("ClientEdiTForm"));
  setWindowTitle(QStringLiteral(u"会员编辑"));
  auto* root = new QVBoxLayout(this);
  pgcMain = new QTabWidget(this);
  pgcMain->setObjectName(QStringLiteral("pgcMain"));
  auto* base = new QWidget(pgcMain);
  base->setObjectName(QStringLiteral("tsBaseInfo"));
  auto* baseForm = new QFormLayout(base);
  dbeID = Edit(base, "dbeID");
  dbeName = Edit(base, "dbeName");
  dbcbSex = new QComboBox(base);
  dbcbSex->setObjectName(QStringLiteral("dbcbSex"));
  dbcbSex->addItems({QStringLiteral(u"男"), QStringLiteral(u"女")});
  dbeMoveTel = Edit(base, "dbeMoveTel");
  dbeTelephone = Edit(base, "dbeTelephone");
  dbeAddress = Edit(base, "dbeAddress");
  dbeF_QQ = Edit(base, "dbeF_QQ");
  dbeF_CarID = Edit(base, "dbeF_CarID");
  dbeRemark = Edit(base, "dbeRemark");
  // The object name differs from the member's name, so a lookup by name has to use "dblcbehShop".
  dbeShopID = Edit(base, "dblcbehShop");
  dbcbehState = new QComboBox(base);
  dbcbehState->setObjectName(QStringLiteral("dbcbehState"));
  // These texts are themselves the stored values of F_STATE, and ShowState compares against them,
  // so they can't be reworded on their own.
  dbcbehState->addItems({QStringLiteral(u"正常"), QStringLiteral(u"停用")});
  auto* idRow = new QHBoxLayout;
  idRow->addWidget(dbeID);
  btnChangeID = Button(base, "btnChangeID", QStringLiteral(u"改"));
  btnChangeID->setToolTip(QStringLiteral(u"修改卡号"));
  idRow->addWidget(btnChangeID);
  baseForm->addRow(QStringLiteral(u"卡   号*"), idRow);
  Label2 = new QLabel(QStringLiteral(u"姓   名*"), base);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label26 = new QLabel(QStringLiteral(u"手机"), base);
  Label26->setObjectName(QStringLiteral("Label26"));
  Label4 = new QLabel(QStringLiteral(u"联系电话"), base);
  Label4->setObjectName(QStringLiteral("Label4"));
  baseForm->addRow(Label2, dbeName);
  baseForm->addRow(QStringLiteral(u"性别"), dbcbSex);
  baseForm->addRow(Label26, dbeMoveTel);
  baseForm->addRow(Label4, dbeTelephone);
  baseForm->addRow(QStringLiteral(u"地址"), dbeAddress);
  baseForm->addRow(QStringLiteral("QQ"), dbeF_QQ);
  baseForm->addRow(QStringLiteral(u"车牌"), dbeF_CarID);
  baseForm->addRow(QStringLiteral(u"备注"), dbeRemark);
  baseForm->addRow(QStringLiteral(u"店号"), dbeShopID);
  baseForm->addRow(QStringLiteral(u"状态"), dbcbehState);
  imgMember = new QLabel(base);
  imgMember->setObjectName(QStringLiteral("imgMember"));
  imgMember->setFixedSize(120, 150);
  imgMember->setFrameShape(QFrame::Box);
  bbtnPhoto = Button(base, "bbtnPhoto", QStringLiteral(u"拍照(&P)"));
  bbtnImport = Button(base, "bbtnImport", QStringLiteral(u"导入(&D)"));
  auto* photoRow = new QHBoxLayout;
  photoRow->addWidget(imgMember);
  photoRow->addWidget(bbtnPhoto);
  photoRow->addWidget(bbtnImport);
  bbtnCaseHistoryPhoto = Button(base, "bbtnCaseHistoryPhoto", QStringLiteral(u"病历图片(&L)"));
  photoRow->addWidget(bbtnCaseHistoryPhoto);
  baseForm->addRow(QStringLiteral(u"照片"), photoRow);
  pgcMain->addTab(base, QStringLiteral(u"基本信息"));

  auto* other = new QWidget(pgcMain);
  other->setObjectName(QStringLiteral("tsOtherInfo"));
  auto* otherForm = new QFormLayout(other);
  dbeMemberID = Edit(other, "dbeMemberID");
  dbeCandebtMoney = Edit(other, "dbeCandebtMoney");
  otherForm->addRow(QStringLiteral(u"介绍人"), dbeMemberID);
  otherForm->addRow(QStringLiteral(u"信用额度"), dbeCandebtMoney);
  lblHairmass = new QLabel(QStringLiteral(u"发(肤)质"), other);
  lblHairmass->setObjectName(QStringLiteral("lblHairmass"));
  cxdblcHairmass = new QComboBox(other);
  cxdblcHairmass->setObjectName(QStringLiteral("cxdblcHairmass"));
  // Editable, so a value outside the list can be typed and saved.
  cxdblcHairmass->setEditable(true);
  lblAnaphylaxis = new QLabel(QStringLiteral(u"是否过敏"), other);
  lblAnaphylaxis->setObjectName(QStringLiteral("lblAnaphylaxis"));
  cxdblcAnaphylaxis = new QComboBox(other);
  cxdblcAnaphylaxis->setObjectName(QStringLiteral("cxdblcAnaphylaxis"));
  cxdblcAnaphylaxis->setEditable(true);
  otherForm->addRow(lblHairmass, cxdblcHairmass);
  otherForm->addRow(lblAnaphylaxis, cxdblcAnaphylaxis);
  pgcMain->addTab(other, QStringLiteral(u"其它信息"));
  BuildPlanPage();
  BuildListBoxes();
  auto* pages = new QHBoxLayout;
  pages->addWidget(pgcMain, 3);
  root->addLayout(pages);

  pgcSet = new QTabWidget(this);
  pgcSet->setObjectName(QStringLiteral("pgcSet"));
  auto* money = new QWidget(pgcSet);
  money->setObjectName(QStringLiteral("tsClientMoney"));
  auto* moneyForm = new QFormLayout(money);
  lblMoney = new QLabel(money);
  lblMoney->setObjectName(QStringLiteral("lblMoney"));
  dbeRabate = Edit(money, "dbeRabate");
  moneyForm->addRow(QStringLiteral(u"修改会员余额或折扣请用充值"), lblMoney);
  // What recharges change, shown read-only: card type, rebates by the
  // shop's names of the kinds, points, visits, arrears, credit, gift money.
  const auto shown = [&](const QString& aCaption, const char* aField, bool aMoney, bool aVisible = true) {
    auto* caption = new QLabel(aCaption, money);
    auto* value = new QLabel(money);
    value->setObjectName(QStringLiteral("lbl") + QLatin1String(aField));
    moneyForm->addRow(caption, value);
    caption->setVisible(aVisible);
    value->setVisible(aVisible);
    // Hidden rows are registered as well; ShowRecord fills them like the rest. Visibility is
    // settled here once, from the settings.
    FShown.push_back({value, aField, aMoney});
  };
  const TSystemParameter& sp = SystemParameter;
  shown(QStringLiteral(u"卡类型"), "F_CardTypeName", false);
  shown(sp.GTServe + QStringLiteral(u"折扣"), "F_SERVEREBATE", false, sp.ShowGTServe);
  shown(sp.GTServe1 + QStringLiteral(u"折扣"), "F_SERVEREBATE1", false, sp.ShowGTServe1);
  shown(sp.GTServe2 + QStringLiteral(u"折扣"), "F_SERVEREBATE2", false, sp.ShowGTServe2);
  shown(sp.GTServe3 + QStringLiteral(u"折扣"), "F_SERVEREBATE3", false, sp.ShowGTServe3);
  shown(sp.GTGoods + QStringLiteral(u"折扣"), "F_GOODSREBATE", false);
  shown(sp.GTGoods1 + QStringLiteral(u"折扣"), "F_GOODSREBATE1", false, sp.ShowGTGoods1);
  shown(QStringLiteral(u"积分金额"), "F_INTEGRAL", false);
  shown(QStringLiteral(u"首次消费"), "F_FIRSTDATE", false);
  shown(QStringLiteral(u"最后消费"), "F_LASTDATE", false);
  // True marks an amount, which ShowRecord scales for users without right 108. The rows with false
  // show the field's own display text.
  shown(QStringLiteral(u"欠款"), "F_ARREARAGEMONEY", true);
  shown(QStringLiteral(u"挂账金额"), "F_CREDITMONEY", true);
  shown(QStringLiteral(u"赠送金额"), "F_PRESENTMONEY", true, sp.EnableClientPresentMoney);
  moneyForm->addRow(QStringLiteral(u"实际折扣"), dbeRabate);
  pgcSet->addTab(money, QStringLiteral(u"会员余额折扣"));
  auto* password = new QWidget(pgcSet);
  password->setObjectName(QStringLiteral("tsPassWord"));
  auto* passwordForm = new QFormLayout(password);
  edtPassword1 = Edit(password, "edtPassword1");
  edtPassword2 = Edit(password, "edtPassword2");
  edtPassword1->setEchoMode(QLineEdit::Password);
  edtPassword2->setEchoMode(QLineEdit::Password);
  lblTip1 = new QLabel(password);
  lblTip2 = new QLabel(password);
  lblPassWord = new QLabel(password);
  passwordForm->addRow(QStringLiteral(u"密       码"), edtPassword1);
  passwordForm->addRow(QString(), lblTip1);
  passwordForm->addRow(QStringLiteral(u"确 认 密 码"), edtPassword2);
  passwordForm->addRow(QString(), lblTip2);
  passwordForm->addRow(QStringLiteral(u"默 认 密 码"), lblPassWord);
  // This has to stay the second tab: ShowState and the ShowPasswordPage callback address it by
  // index 1.
  pgcSet->addTab(password, QStringLiteral(u"修改密码"));
  pages->addWidget(pgcSet, 2);

  auto* checks = new QHBoxLayout;
  DBCheckBox1 = new QCheckBox(QStringLiteral(u"接收系统短信"), this);
  DBCheckBox2 = new QCheckBox(QStringLiteral(u"开启短信月费"), this);
  IsSaveDataInCard = new QCheckBox(QStringLiteral(u"数据存入IC卡"), this);
  DBCheckBox2->setVisible(ShopParameter.IsOpenSMSMonthFee);
  IsSaveDataInCard->setVisible(SystemParameter.IsMoneySaveCard == 3);
  // Set even where the box is hidden, because SaveClient passes its state to the editor in either
  // case.
  IsSaveDataInCard->setChecked(SystemParameter.IsSaveDataToICCard != 0);
  dbNongenericCard = new QCheckBox(QStringLiteral(u"只允许充值本店不通用卡类型"), this);
  dbNongenericCard->setObjectName(QStringLiteral("dbNongenericCard"));
  dbNongenericCard->setVisible(ShopParameter.IsUseNongenericCard);
  dbNongenericCard->setEnabled(HasPopedom(21));
  checks->addWidget(DBCheckBox1);
  checks->addWidget(DBCheckBox2);
  checks->addWidget(IsSaveDataInCard);
  checks->addWidget(dbNongenericCard);
  root->addLayout(checks);
  lblAwoke = new QLabel(this);
  lblAwoke->setObjectName(QStringLiteral("lblAwoke"));
  lblAwoke->setStyleSheet(QStringLiteral("color: red"));
  root->addWidget(lblAwoke);
  auto* buttons = new QHBoxLayout;
  bbtnSave = Button(this, "bbtnSave", QStringLiteral(u"保存(&S)"));
  bbtnReadICard = Button(this, "bbtnReadICard", QStringLiteral(u"读IC卡F12"));
  bbtnSaveSupplement = Button(this, "bbtnSaveSupplement", QStringLiteral(u"保存/充值(&B)"));
  bbtnWarn = Button(this, "bbtnWarn", QStringLiteral(u"提醒设定(&Z)"));
  bbtnSaveSupplement->setEnabled(HasPopedom(9));
  bbtnReturn = Button(this, "bbtnReturn", QStringLiteral(u"返回(&R)"));
  bbtnReadICard->setEnabled(SystemParameter.IsMoneySaveCard != 0);
  btnChangeID->setVisible(!ShopParameter.IsUseRURMode && !ShopParameter.EnableOnlineMemberService);
  btnChangeID->setEnabled(HasPopedom(112));
  // The actual discount and the credit limit take amounts only.
  GuardMoneyEdit(dbeRabate, false);
  GuardMoneyEdit(dbeCandebtMoney, false);
  // These locks act on saving as well: SaveClient leaves out a disabled box, so without the right
  // the stored shop, discount or credit limit isn't written.
  dbeShopID->setEnabled(!CurrentShopID.isEmpty() && HasPopedom(113));
  dbeRabate->setEnabled(HasPopedom(114));
  dbeCandebtMoney->setEnabled(HasPopedom(159));
  buttons->addStretch();
  buttons->addWidget(bbtnSave);
  buttons->addWidget(bbtnSaveSupplement);
  buttons->addWidget(bbtnReadICard);
  buttons->addWidget(bbtnWarn);
  buttons->addWidget(bbtnReturn);
  root->addLayout(buttons);

  // Ties each box to its field; the flag marks the ones masked without right 91. ShowRecord and
  // SaveClient both run over this table, so a box added here is loaded and saved with no further
  // code.
  FBoxes = {{dbeID, "F_ID", false},          {dbeName, "F_NAME", false},          {dbeMoveTel, "F_MOVETEL", true},
            {dbeTelephone, "F_TELEPHONE", true}, {dbeAddress, "F_ADDRESS", true}, {dbeF_QQ, "F_QQ", false},
            {dbeF_CarID, "F_CARID", false},  {dbeRemark, "F_REMARK", false},     {dbeShopID, "F_SHOPID", false},
            {dbeMemberID, "F_INTRODUCERID", false}, {dbeCandebtMoney, "F_CANDEBTMONEY", false},
            {dbeRabate, "F_REBATE", false}};

  // A name that isn't found and a disabled box are both passed over, leaving the focus where it
  // is.
  FEditor->Focus = [this](const QString& aControl) {
    if (auto* w = findChild<QWidget*>(aControl); w && w->isEnabled()) w->setFocus();
  };
  FEditor->ShowPasswordPage = [this] { pgcSet->setCurrentIndex(1); };
  // The browser may not be open, hence the check. It refreshes the row of the saved member.
  FEditor->Saved = [](const QString& aID) {
    if (ClientBrowseForm) ClientBrowseForm->UpdateVClient(aID);
  };
  FEditor->Awoke = [this](const QString& aText) { lblAwoke->setText(aText); };
  connect(bbtnSave, &QPushButton::clicked, this, [this] {
    if (dbeName->text().trimmed().isEmpty()) {
      AppInfo(QStringLiteral(u"姓名字段数据异常, 请检查!"));
      return;
    }
    // Taken before saving, since a successful save refills the boxes from the record.
    const QString id = dbeID->text().trimmed();
    if (SaveClient()) EnrolFingerPrints(id);
  });
  connect(bbtnSaveSupplement, &QPushButton::clicked, this, &TClientEdiTForm::SaveAndRecharge);
  connect(bbtnReadICard, &QPushButton::clicked, this, &TClientEdiTForm::ReadMemberCard);
  connect(bbtnWarn, &QPushButton::clicked, this, [this] {
    // Uses the editor's number and not the typed one, so the button does nothing for a member not
    // saved yet.
    const QString id = FEditor->ID();
    if (id.isEmpty()) return;
    // Both the service and the function inside it may be absent, so each is checked before the
    // call.
    if (auto* w = ServiceOrNotice<TMemberCaseWindows>(); w && w->ShowImportantDates) w->ShowImportantDates(this, id);
  });
  connect(bbtnCaseHistoryPhoto, &QPushButton::clicked, this, [this] {
    if (dbeID->text().trimmed().isEmpty()) {
      AppInfo(QStringLiteral(u"请先输入编号！"));
      dbeID->setFocus();
      return;
    }
    auto* w = ServiceOrNotice<TMemberCaseWindows>();
    if (!w || !w->ShowCasePhotos) return;
    // Closes the earlier picture window first, so one member's pictures don't stay open beside
    // another's.
    if (FCasePhotos) FCasePhotos->close();
    FCasePhotos = w->ShowCasePhotos(this, dbeID->text().trimmed());
  });
  // The number tells CheckDuplicate what kind of value to look at: 2 for the name, 3 for the
  // mobile number, and 4 shared by the telephone, QQ and plate boxes.
  for (auto [box, kind] : {std::pair{dbeName, 2}, std::pair{dbeMoveTel, 3}, std::pair{dbeTelephone, 4},
                           std::pair{dbeF_QQ, 4}, std::pair{dbeF_CarID, 4}})
    connect(box, &QLineEdit::editingFinished, this, [this, kind = kind] {
      // Leaving a box by way of the return button runs no check, so the user can close the form
      // undisturbed.
      if (!bbtnReturn->hasFocus()) CheckDuplicate(kind);
    });
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::reject);
  // Comes with each way of ending the dialog, so the picture window and the camera recording don't
  // outlive it.
  connect(this, &QDialog::finished, this, [this] {
    if (FCasePhotos) FCasePhotos->close();
    CameraRecord::EndNew(false);
  });
  connect(bbtnImport, &QPushButton::clicked, this, &TClientEdiTForm::ImportPhoto);
  connect(bbtnPhoto, &QPushButton::clicked, this, &TClientEdiTForm::TakePhoto);
  connect(btnChangeID, &QPushButton::clicked, this, &TClientEdiTForm::ChangeCardID);
  connect(dbeID, &QLineEdit::editingFinished, this, [this] {
    // The check is for a new member's number; a loaded member's number is changed through
    // ChangeCardID.
    if (!FEditor->ID().isEmpty() || dbeID->text().trimmed().isEmpty()) return;
    if (bbtnReturn->hasFocus()) return;
    // The card stock may answer with another number than the one typed. The box then takes that
    // number, and the check below uses it.
    const QString number = FEditor->LoadCardStock(dbeID->text());
    if (number != dbeID->text()) dbeID->setText(number);
    // The typed number: a new member with it, or the member that has it.
    const QString typed = dbeID->text().trimmed();
    // Qt can report the end of editing twice, on Enter and again when the focus leaves, so a
    // number just checked isn't checked again. SetID and a successful save forget it.
    if (typed == FCheckedNumber) return;
    FCheckedNumber = typed;
    FEditor->CheckCardNumber(typed);
    // The check may have loaded the member who has this number, so the locks and boxes are set
    // again from the editor's record.
    ShowState();
  });
  // Enter moves on (in the card number box after a snapshot); Esc goes
  // back to the card number box.
  SetEnterMovesOn({}, false);
  SetEscapeFocuses(dbeID);
  // Returning true swallows the key, false lets it go on to the focused widget. The modifiers are
  // compared exactly, so F11 copies the text and Alt+F11 starts the push test, without one setting
  // off the other.
  InstallKeyPreview(this, [this](QKeyEvent* e, QWidget* aControl) {
    if (e->type() != QEvent::KeyPress) return false;
    // Takes a snapshot but doesn't return, so Enter still goes on to its normal handling.
    if (aControl == dbeID && IsEnterPress(e)) CameraRecord::TakeOne();
    if (e->key() == Qt::Key_F11 && e->modifiers() == Qt::NoModifier) {
      QApplication::clipboard()->setText(CopyText());
      AppInfo(QStringLiteral(u"已复制信息到剪切板"));
      return true;
    }
    if (e->key() == Qt::Key_F11 && e->modifiers() == Qt::AltModifier) {
      PushTest();
      return true;
    }
    if (e->key() == Qt::Key_F12 && e->modifiers() == Qt::NoModifier) {
      ReadMemberCard();
      return true;
    }
    if (e->key() == Qt::Key_Backspace && e->modifiers() == Qt::ControlModifier) {
      EjectViewCard();
      return true;
    }
    return false;
  });
  // Starts the form as a new member. It needs the box table and the widgets above to be in place.
  SetID(QString());
}

TClientEdiTForm::~TClientEdiTForm() = default;

void TClientEdiTForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  // A spontaneous show comes from the window system, such as restoring a minimized window; the
  // camera gets its key only when the program shows the form.
  if (!aEvent->spontaneous()) CameraRecord::SetKeyID(FEditor->ID(), QStringLiteral(u"修改会员"));
}

QString TClientEdiTForm::ID() const { return FEditor->ID(); }

void TClientEdiTForm::SetCanChangeID(bool aValue) { FEditor->CanChangeID = aValue; }

// True for a user without right 91 on a stored record. A record being inserted is exempt, since
// the user has to see what they type.
bool TClientEdiTForm::Masked() const {
  TClientDataSet& c = FEditor->Client();
  return !HasPopedom(91) && c.State() != dsInsert;
}

void TClientEdiTForm::SetID(const QString& aID) {
  FEditor->SetID(aID);
  // Lets the number check run again for the new record, even for a number checked before.
  FCheckedNumber.clear();
  // A photo taken on another workstation comes from the server's copy.
  TClientDataSet& c = FEditor->Client();
  // A path is looked for only in an open record of a stored member; otherwise the file name stays
  // empty and nothing is fetched.
  const TField* photo = c.Active() && !FEditor->ID().isEmpty() ? c.FindField(QStringLiteral("F_PHOTOPATH")) : nullptr;
  const QString file = photo ? MemberAmply::PhotoFile(PhotoFolder(), photo->AsString()) : QString();
  // Fetches only if pictures are kept in the database and the local file is missing. This comes
  // before ShowState, so the picture can be shown at once.
  if (SystemParameter.SaveImageToDB && !file.isEmpty() && !QFile::exists(file))
    MemberAmply::FetchPhoto(FEditor->ID(), file);
  ShowState();
}

// Sets the locks from the kind of record and the user's rights, then fills the boxes. The order
// matters: ShowRecord adds the mask's lock to the read-only state set here.
void TClientEdiTForm::ShowState() {
  const bool isNew = FEditor->ID().isEmpty();
  dbeID->setEnabled(isNew);
  dbeMoveTel->setReadOnly(!isNew && !HasPopedom(300));
  dbeTelephone->setReadOnly(!isNew && !HasPopedom(300));
  // The password page is for new members; a stored member doesn't get the tab.
  pgcSet->setTabVisible(1, isNew);
  lblPassWord->setText(SystemParameter.DefaultPassWord);
  const QString state = FEditor->Client().Active() ? FEditor->Client().FieldByName(QStringLiteral("F_STATE"))->AsString()
                                                   : QString();
  // Each direction has its own right: a member in state 正常 needs 186 and one in 停用 needs 115. With
  // any other stored state the box stays locked, and SaveClient then doesn't write it.
  dbcbehState->setEnabled(isNew || (state == u"正常" && HasPopedom(186)) || (state == u"停用" && HasPopedom(115)));
  ShowRecord();
}

void TClientEdiTForm::ShowRecord() {
  TClientDataSet& c = FEditor->Client();
  if (!c.Active()) return;
  const bool masked = Masked();
  for (const TBox& b : FBoxes) {
    TField* f = c.FindField(QLatin1String(b.field));
    // A field the record lacks empties its box, so nothing of the previous member remains.
    b.edit->setText(!f ? QString() : b.masked && masked ? Mask : f->AsString());
    // Adds to the lock and doesn't lift it: a phone box made read-only for lack of right 300 stays
    // so even when it isn't masked.
    if (b.masked) b.edit->setReadOnly(b.edit->isReadOnly() || masked);
  }
  dbcbSex->setCurrentText(c.FieldByName(QStringLiteral("F_SEX"))->AsString());
  dbcbehState->setCurrentText(c.FieldByName(QStringLiteral("F_STATE"))->AsString());
  DBCheckBox1->setChecked(c.FieldByName(QStringLiteral("F_ISSMSAWOKE"))->AsString() == u"1");
  DBCheckBox2->setChecked(c.FieldByName(QStringLiteral("F_ISSMSMONTHFEE"))->AsString() == u"1");
  // The field may be absent; the box is then unticked, and SaveClient writes nothing for it.
  const TField* general = c.FindField(QStringLiteral("F_IsNongenericCard"));
  dbNongenericCard->setChecked(general && general->AsString() == u"1");
  // Takes off colour and tooltip left on the name and phone captions, so a mark for the previous
  // member doesn't show on this one.
  for (QLabel* l : {Label2, Label26, Label4}) {
    l->setStyleSheet(QString());
    l->setToolTip(QString());
  }
  ShowPlan();
  ShowLists();
  // Without right 108 the balance shows scaled, as everywhere.
  Currency balance = c.FieldByName(QStringLiteral("F_CANCOSTMONEY"))->AsCurrency();
  // With a percentage of 80 a balance of 200 shows as 160. This touches the label alone; the
  // record keeps the true amount.
  if (!HasPopedom(108)) balance = balance * Currency(ShopParameter.BusinessPercentage) / Currency(100);
  lblMoney->setText(balance.toString());
  for (const TShown& v : FShown) {
    TField* f = c.FindField(QLatin1String(v.field));
    // An empty value clears its label, or the previous member's figure would stay.
    if (!f || f->IsNull()) {
      v.label->clear();
    } else if (v.money) {
      Currency m = f->AsCurrency();
      if (!HasPopedom(108)) m = m * Currency(ShopParameter.BusinessPercentage) / Currency(100);
      v.label->setText(m.toString());
    } else {
      v.label->setText(f->DisplayText());
    }
  }
  // Cleared first, so a member with no picture, or one whose file can't be read, doesn't show the
  // previous member's.
  imgMember->clear();
  const QString photo = c.FieldByName(QStringLiteral("F_PHOTOPATH"))->AsString();
  if (const QString file = MemberAmply::PhotoFile(PhotoFolder(), photo); !file.isEmpty()) {
    QPixmap p(file);
    if (!p.isNull()) imgMember->setPixmap(p.scaled(imgMember->size(), Qt::KeepAspectRatio));
  }
}

// A photo needs the card number and the name it is filed under.
bool TClientEdiTForm::PhotoNamed() {
  // Both values go into the file name built by PhotoTarget. The first one missing gets the focus,
  // and the caller stops.
  if (dbeID->text().trimmed().isEmpty()) {
    AppInfo(QStringLiteral(u"请先输入编号！"));
    dbeID->setFocus();
    return false;
  }
  if (dbeName->text().trimmed().isEmpty()) {
    AppInfo(QStringLiteral(u"请先输入姓名！"));
    dbeName->setFocus();
    return false;
  }
  return true;
}

// Creates the folder if needed. The name comes from the boxes as they stand, so the same number
// and name lead to the same file, and a new picture takes the place of the old.
QString TClientEdiTForm::PhotoTarget() const {
  const QString folder = PhotoFolder();
  QDir().mkpath(folder);
  return QDir(folder).filePath(MemberFileName(dbeID->text().trimmed(), dbeName->text().trimmed(), QStringLiteral(".jpg")));
}

void TClientEdiTForm::ShowPhoto(const QString& aFile) {
  QPixmap p(aFile);
  imgMember->setPixmap(p.scaled(imgMember->size(), Qt::KeepAspectRatio));
  imgMember->show();
}

QString TClientEdiTForm::PhotoFolder() { return LocalPhotoFolder(); }

QString TClientEdiTForm::CopyText() const {
  TClientDataSet& c = FEditor->Client();
  if (!c.Active()) return QString();
  // The same rule as Masked(), so a copy to the clipboard doesn't give away a number the form
  // hides.
  const bool masked = !HasPopedom(91) && c.State() != dsInsert;
  const auto text = [&c](const char* f) { return c.FieldByName(QLatin1String(f))->AsString(); };
  // All four values go in through one arg call, so a "%2" inside a member's name is left as text
  // and not replaced.
  return QStringLiteral(u"会员姓名:%1\r\n手机号:%2\r\n卡号:%3\r\nOPENID:%4")
      .arg(text("F_NAME"), masked ? Mask : text("F_MOVETEL"), text("F_ID"), text("F_OPENID"));
}

void TClientEdiTForm::PushTest() {
  // The second button, Cancel, is the default, so a stray Enter doesn't send the messages.
  if (AppMessageBox(QStringLiteral(u"[测试功能]您需要对该会员进行所有微信推送测试吗?"), QStringLiteral(u"警告"),
                    MB::OKCANCEL | MB::ICONWARNING | MB::DEFBUTTON2) != ID::OK)
    return;
  TClientDataSet& c = FEditor->Client();
  const QString open = c.Active() ? c.FieldByName(QStringLiteral("F_OPENID"))->AsString() : QString();
  // A closed record gives an empty ID here and is expected to end at this check, before any push.
  if (!IsValidOpenID(open)) {
    AppInfo(QStringLiteral(u"会员OEPNID为空"));
    return;
  }
  const TMemberPushTestService* push = ServiceOrNotice<TMemberPushTestService>();
  if (push && push->TestAllMessage) push->TestAllMessage(open);
}

// Copies the widgets into the record, hands passwords and options to the editor, and lets it store
// the lot. Returns false at once if no record is open.
bool TClientEdiTForm::SaveClient() {
  TClientDataSet& c = FEditor->Client();
  if (!c.Active()) return false;
  const bool masked = Masked();
  // Writes a field only if its text differs, and opens the record for editing at the first
  // difference. A record with no changes thus stays in browse state. An emptied box sets the field
  // to null, and a null field under an empty box counts as unchanged.
  const auto put = [&c](const char* aField, const QString& aText) {
    TField* f = c.FindField(QLatin1String(aField));
    if (!f || f->AsString() == aText) return;
    if (c.State() == dsBrowse) c.Edit();
    if (aText.isEmpty())
      f->Clear();
    else
      f->SetAsString(aText);
  };
  // Masked boxes hold stars and disabled ones are barred by a right, so neither reaches the
  // record. A box that is merely read-only still goes through and normally finds its text
  // unchanged.
  for (const TBox& b : FBoxes)
    if (!(b.masked && masked) && b.edit->isEnabled()) put(b.field, b.edit->text().trimmed());
  put("F_SEX", dbcbSex->currentText());
  PutLists();
  // Asks isHidden and not isVisible, because a box on a tab that isn't in front counts as not
  // visible although it is in use.
  if (!cxdblcHairmass->isHidden()) put("F_HAIRMASS", cxdblcHairmass->currentText().trimmed());
  // With this page in use F_HAIRMASS comes from its own box. It has to follow the line above,
  // because the later write wins if both boxes are in use.
  if (pgcMain->isTabVisible(pgcMain->indexOf(tslPoint))) {
    put("F_HAIRMASS", cbbCustomSkill->currentText().trimmed());
    put("F_ADVANCEDPOINT", cxdbmemAdvancedPoint->toPlainText().trimmed());
  } else if (!cxdblcAnaphylaxis->isHidden()) {
    put("F_ANAPHYLAXIS", cxdblcAnaphylaxis->currentText().trimmed());
  }
  if (dbcbehState->isEnabled()) put("F_STATE", dbcbehState->currentText());
  put("F_ISSMSAWOKE", DBCheckBox1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  if (DBCheckBox2->isVisible()) put("F_ISSMSMONTHFEE", DBCheckBox2->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  // A member without the mark keeps none until the box is ticked.
  const TField* general = c.FindField(QStringLiteral("F_IsNongenericCard"));
  if (general && !dbNongenericCard->isHidden() && dbNongenericCard->isEnabled() &&
      dbNongenericCard->isChecked() != (general->AsString() == u"1"))
    put("F_IsNongenericCard", dbNongenericCard->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  // The editor hears of a new name before it saves, and only when the record is being edited or
  // inserted.
  if (c.State() != dsBrowse && c.FieldByName(QStringLiteral("F_NAME"))->AsString() != FEditor->Old().Name)
    FEditor->NameChanged();
  FEditor->Password1 = edtPassword1->text();
  FEditor->Password2 = edtPassword2->text();
  // The tips travel both ways: the editor gets the present texts, may change them while saving,
  // and they are shown again afterwards, whether or not the save succeeded.
  FEditor->Tip1 = lblTip1->text();
  FEditor->Tip2 = lblTip2->text();
  FEditor->SaveDataInCard = IsSaveDataInCard->isChecked();
  const bool saved = FEditor->SaveClient();
  lblTip1->setText(FEditor->Tip1);
  lblTip2->setText(FEditor->Tip2);
  // After a success the form turns to the stored record: passwords leave the boxes and the locks
  // are set again. After a failure the typed values stay, so the user can correct them and save
  // once more.
  if (saved) {
    edtPassword1->clear();
    edtPassword2->clear();
    FCheckedNumber.clear();
    ShowState();
  }
  return saved;
}

// "导入(&D)": the chosen picture copied into the photo folder under the card
// number and name (one plain file name inside the folder).
void TClientEdiTForm::ImportPhoto() {
  if (!PhotoNamed()) return;
  const QString chosen = TMessageBoxHost::Current().OpenFileName(this, QStringLiteral(u"导入照片"), QString(),
                                                                 QStringLiteral(u"图片 (*.jpg *.jpeg *.png *.bmp)"));
  if (chosen.isEmpty()) return;
  // The name ends in ".jpg" whatever kind of picture was chosen; the file is copied as it is and
  // not converted.
  const QString target = PhotoTarget();
  // QFile::copy refuses to overwrite, so a picture already filed under this name has to go first.
  QFile::remove(target);
  if (!QFile::copy(chosen, target)) {
    AppInfo(QStringLiteral(u"照片导入失败,请检查!"));
    return;
  }
  ShowPhoto(target);
  // Handed to the editor only once the copy has succeeded, so a failed import leaves its photo
  // path and flag as they were.
  FEditor->PhotoFile = target;
  FEditor->IsPhoto = true;
}

// The change of number is left to the dialog, which is told the table, the key field and the old
// number. An empty new key means nothing was changed, and the form stays as it is.
void TClientEdiTForm::ChangeCardID() {
  TChangePrimaryKeyForm f(this);
  f.SetTableName(QStringLiteral("T_Client"));
  f.SetPrimaryName(QStringLiteral("F_ID"));
  f.SetOldKey(dbeID->text());
  f.SetFormName(QStringLiteral(u"修改会员卡号"));
  f.exec();
  if (f.NewKey().isEmpty()) return;
  // Loads the member again under the new number, which also sets the locks and boxes anew.
  SetID(f.NewKey());
  // The browser's row still shows the old number.
  if (FEditor->Saved) FEditor->Saved(f.NewKey());
}
