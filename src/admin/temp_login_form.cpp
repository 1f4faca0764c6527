/*
 * Runs the dialog in which another operator approves one right, either by typed name and password
 * or by a fingerprint. Both ways end in Approve, which hands the attempt to FLog, and only an
 * Approved answer lets the callers close the dialog with accept. Run sets the right, the asking
 * form and the summary before exec, because Approve passes on the FPopedom that SetPopedom stored.
 * The constructor starts the finger device when the shop uses fingerprints, and the destructor
 * gives back what StartFinger took.
 */
#include "admin/temp_login_form.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/temp_accredit_log.h"
#include "devices/client_finger_verify_zk_form.h"
#include "devices/dp_finger_print_reader.h"
#include "devices/keyboard_wedge_reader.h"
#include "devices/zk_finger_engine.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/members/popedom_client.h"
#include "rights/temp_accredit.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"

namespace {

// Minimum widths of the edits in pixels: the narrow one leaves room for the 100-pixel finger
// picture beside them, the wide one is used when that picture is hidden.
constexpr int NarrowEdit = 170;
constexpr int WideEdit = 280;

void Inform(const QString& aText) { AppMessageBox(aText, AppCaption, MB::ICONINFORMATION); }

QLabel* TitleLabel(QWidget* owner) {
  auto* l = new QLabel(owner);
  QFont f = l->font();
  f = PointsLarger(f, 6);
  f.setBold(true);
  l->setFont(f);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

// The approval fingerprints of the given kind: the identity of the first
// template the finger matches, empty when none.
QString MatchFinger(TClientDataSet* aPrints, const QString& aType, const TFingerComparer& aFinger) {
  // A missing or closed list counts as no match, so the finger is shown as failed and no error is
  // raised.
  if (!aPrints || !aPrints->Active()) return QString();
  TClientDataSet rows;
  // The walk uses a clone with its own cursor, so the shared list's current record stays where it
  // was.
  rows.CloneCursor(aPrints, true);
  for (rows.First(); !rows.Eof(); rows.Next()) {
    // Prints of another kind are passed over before comparing, so one enrolled for staff approval
    // cannot approve as an operator.
    if (rows.FieldByName(QStringLiteral("F_TYPE"))->AsString() != aType) continue;
    if (aFinger.CompareTo(rows.FieldByName(QStringLiteral("F_FINGERPRINT"))->AsString()))
      return rows.FieldByName(QStringLiteral("F_IDENTITYID"))->AsString();
  }
  return QString();
}

}  // namespace

// Approve writes this value on an Approved answer only, so a refused attempt leaves the earlier
// name in place.
QString TempAccreditUserName() { return TempLoginUserName(); }

// ---- TTempLoginForm ----

QString TTempLoginForm::SettingsFile() { return WexoAppPath() + QStringLiteral("GridIni/TempLogin.ini"); }

// The log row's object exists from construction on, so the right, the form and the summary can be
// set before the dialog is shown. The false asks for the operator kind of log, not the staff kind.
TTempLoginForm::TTempLoginForm(QWidget* aOwner) : TBaseForm(aOwner), FLog(std::make_unique<TTempAccreditLog>(false)) {
  setObjectName(QStringLiteral("TempLoginForm"));
  setWindowTitle(QStringLiteral(u"临时授权"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  lblTitle = TitleLabel(this);
  imgFinger = new QLabel(this);
  imgFinger->setObjectName(QStringLiteral("imgFinger"));
  imgFinger->setFixedSize(100, 100);
  imgFinger->setAlignment(Qt::AlignCenter);
  imgFinger->setFrameShape(QFrame::Box);
  edtUserName = new QLineEdit(this);
  edtUserName->setObjectName(QStringLiteral("edtUserName"));
  edtPassword = new QLineEdit(this);
  edtPassword->setObjectName(QStringLiteral("edtPassword"));
  edtPassword->setEchoMode(QLineEdit::Password);
  btnOK = new QPushButton(QStringLiteral(u"确 定"), this);
  btnCancel = new QPushButton(QStringLiteral(u"取 消"), this);
  auto* fields = new QVBoxLayout;
  for (auto [label, edit] : {std::pair{u"用户名", edtUserName}, std::pair{u"密  码", edtPassword}}) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromUtf16(label), this));
    row->addWidget(edit);
    fields->addLayout(row);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  fields->addLayout(buttons);
  auto* body = new QHBoxLayout;
  body->addWidget(imgFinger);
  body->addLayout(fields);
  auto* top = new QVBoxLayout(this);
  top->addWidget(lblTitle);
  top->addLayout(body);
  // Without the filter, Enter in the name edit would reach QDialog, which clicks its default
  // button, and the check would run before a password was typed.
  edtUserName->installEventFilter(this);
  edtPassword->installEventFilter(this);
  connect(btnOK, &QPushButton::clicked, this, [this] {
    if (CheckUser()) accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The entry is keyed by objectName, so the name has to be set before this read; the destructor
  // writes under the same key.
  edtUserName->setText(TIniFile(SettingsFile()).ReadString(objectName(), QStringLiteral("edtUserName.Text"), QString()));
  // Without fingerprints StartFinger is not called, so FReader stays null, fpcHandle 0 and
  // FHoldsZK false, and the destructor has no device to give back.
  if (!ShopParameter.IsUseFingerPrints) {
    imgFinger->hide();
    edtUserName->setMinimumWidth(WideEdit);
    edtPassword->setMinimumWidth(WideEdit);
  } else {
    edtUserName->setMinimumWidth(NarrowEdit);
    edtPassword->setMinimumWidth(NarrowEdit);
    StartFinger();
  }
  // Of its fields' size, not the base window's.
  adjustSize();
}

// Each test tells whether StartFinger took the thing in question: a template cache, the ZK
// verification or a reader.
TTempLoginForm::~TTempLoginForm() {
  if (fpcHandle > 0) {
    TZKFingerEngine::FreeFPCacheDB(fpcHandle);
    fpcHandle = 0;
  }
  if (FHoldsZK) TClientFingerVerifyZKForm::EndFingerVerify();
  // The reader goes here, while the members its callbacks use still exist; deleting a null pointer
  // does nothing.
  delete FReader;
  // The last name typed, for the next time; a folder that cannot be made
  // only loses it.
  QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
  // An exception leaving a destructor ends the program, so a failed write is swallowed.
  try {
    TIniFile(SettingsFile()).WriteString(objectName(), QStringLiteral("edtUserName.Text"), edtUserName->text());
  } catch (const std::exception&) {
  }
}

// The state is a key of the table below. A key not in it is still kept in FingerState, but the
// shown text stays as it was.
void TTempLoginForm::SetFingerState(const QString& aState) {
  FingerState = aState;
  static const std::pair<const char*, const char16_t*> texts[] = {
      {"offline", u"离线"}, {"online", u"请按指纹"}, {"scanning", u"扫描中"}, {"ok", u"验证通过"}, {"failed", u"验证失败"}};
  for (const auto& [state, text] : texts)
    if (aState == QLatin1String(state)) imgFinger->setText(QString::fromUtf16(text));
}

// Device 0 gets a reader that calls back with each finger, device 1 a background search over a
// template cache. With another number neither starts, and the typed approval is the way left.
void TTempLoginForm::StartFinger() {
  UseFingerDevice = TAppInfo::GetUseFingerDev();
  if (UseFingerDevice == 0) {
    FReader = StartFingerReader(
        this, [this](const QString& aState) { SetFingerState(aState); },
        [this](const TFingerComparer& finger) { OnCaptured(finger); });
  } else if (UseFingerDevice == 1) {
    fpcHandle = TZKFingerEngine::CreateFPCacheDB();
    TClientDataSet* prints = BaseDSSM ? BaseDSSM->cdsFingerPrintsUser : nullptr;
    // Each template is registered under its record number, and the search callback takes rtnIndex
    // as such a number: an answer of 3 leads to SetRecNo(3) and the F_IDENTITYID of the third row.
    if (prints && prints->Active()) {
      TClientDataSet rows;
      rows.CloneCursor(prints, true);
      for (rows.First(); !rows.Eof(); rows.Next())
        TZKFingerEngine::AddRegTemplateStrToFPCacheDB(fpcHandle, rows.RecNo(),
                                                      rows.FieldByName(QStringLiteral("F_FINGERPRINT"))->AsString());
    }
    TClientFingerVerifyZKForm::GetInstance();
    // The answer may come after the dialog is gone. The QPointer turns null with the form, which a
    // captured this would not.
    QPointer<TTempLoginForm> self(this);
    TClientFingerVerifyZKForm::FindOtherBackGround(fpcHandle, [self](bool found, const TFingerVerifyResult& r) {
      if (!self || !found || r.rtnIndex == -1 || !BaseDSSM || !BaseDSSM->cdsFingerPrintsUser) return;
      TClientDataSet* users = BaseDSSM->cdsFingerPrintsUser;
      // Record numbers start at 1, so with five prints 0 and 6 are dropped and 5 is still taken.
      if (r.rtnIndex < 1 || r.rtnIndex > users->RecordCount()) return;
      users->SetRecNo(r.rtnIndex);
      self->SetFingerState(QStringLiteral("ok"));
      if (self->CheckUser(users->FieldByName(QStringLiteral("F_IDENTITYID"))->AsString())) self->accept();
    });
    FHoldsZK = true;
    SetFingerState(QStringLiteral("online"));
  }
}

// A finger without a match only changes the status text, so the next capture starts afresh. A
// match is not yet an approval: the server can still refuse the operator, and then the dialog
// stays open.
void TTempLoginForm::OnCaptured(const TFingerComparer& aFinger) {
  const QString name = MatchFinger(BaseDSSM ? BaseDSSM->cdsFingerPrintsUser : nullptr, UserAccreditType, aFinger);
  if (name.isEmpty()) {
    SetFingerState(QStringLiteral("failed"));
    return;
  }
  SetFingerState(QStringLiteral("ok"));
  if (CheckUser(name)) accept();
}

// The rights are fetched anew so that the number is looked up in the current table. ChooseRight
// changes FPopedom through its reference, and an empty name, its sign of refusal, leaves the title
// alone.
void TTempLoginForm::SetPopedom(int aPopedom) {
  TClientDataSet* rights = CdsDSSM ? CdsDSSM->cdsPopedom() : nullptr;
  if (rights) {
    rights->Close();
    rights->SetData(TPopedomClient().GetAll(false));
  }
  const QString name = FLog->ChooseRight(rights, aPopedom, FPopedom);
  if (!name.isEmpty()) lblTitle->setText(QStringLiteral(u"获取权限<") + name + u'>');
}

void TTempLoginForm::SetFromForm(const QString& aFromForm) { FLog->SetFrom(aFromForm); }
void TTempLoginForm::SetSummary(const QString& aSummary) { FLog->SetSummary(aSummary); }

// The focus goes to what needs correcting: the password when it was wrong, the name for other
// refusals. After LogFailed it stays put, as the approver's entries were not what failed.
bool TTempLoginForm::Approve(const QString& aName, const QString& aPassword, bool aByFinger) {
  QString message;
  const TAccreditCheck check = FLog->ApproveByUser(aName, aPassword, aByFinger, FPopedom, message);
  if (check == TAccreditCheck::Approved) {
    SetTempLoginUserName(aName);
    return true;
  }
  Inform(message);
  if (check == TAccreditCheck::WrongPassword) {
    edtPassword->setFocus();
  } else if (check != TAccreditCheck::LogFailed) {
    edtUserName->setFocus();
  }
  return false;
}

// An empty name or password is turned back here, before the server is asked. Both texts are passed
// on as typed, without trimming.
bool TTempLoginForm::CheckUser() {
  const QString name = edtUserName->text();
  const QString password = edtPassword->text();
  if (name.isEmpty() || password.isEmpty()) {
    Inform(QStringLiteral(u"用户名或密码为空,请重新输入!"));
    edtUserName->setFocus();
    return false;
  }
  return Approve(name, password, false);
}

// The finger stands in for the password, so an empty one is passed and the true flag tells the log
// which way was used.
bool TTempLoginForm::CheckUser(const QString& UserName) { return Approve(UserName, QString(), true); }

// The cursor starts in the name edit even when the constructor has restored the last name there.
void TTempLoginForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  if (edtUserName->isVisible()) edtUserName->setFocus();
}

// Enter in the name edit moves to the password, and there it presses OK. Returning true ends the
// key's handling; Qt has separate codes for the main and the keypad Enter, so both are tested.
bool TTempLoginForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (aWatched == edtUserName) {
        edtPassword->setFocus();
        return true;
      }
      if (aWatched == edtPassword) {
        btnOK->click();
        return true;
      }
    }
  }
  return TBaseForm::eventFilter(aWatched, aEvent);
}

// The form lives on the stack, so the typed name is stored and the finger device released by the
// time the caller has the answer. Cancelling gives false.
bool TTempLoginForm::Run(int aPopedom, const QString& aFromForm, const QString& aSummary) {
  TTempLoginForm form;
  form.SetPopedom(aPopedom);
  form.SetFromForm(aFromForm);
  form.SetSummary(aSummary);
  return form.exec() == QDialog::Accepted;
}
