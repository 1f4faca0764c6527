// TAccreditWorkerForm: the manager's approval by staff card or fingerprint.
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/temp_accredit_log.h"
#include "admin/temp_login_form.h"
#include "devices/dp_finger_print_reader.h"
#include "devices/keyboard_wedge_reader.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/base_form.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"

namespace {

void Tell(const QString& aText) { AppMessageBox(aText, AppCaption, MB::ICONINFORMATION); }

struct TStaffRow {
  bool found = false;
  QString label;  // id-name
  QString rights;
};

TStaffRow FindStaff(const QString& aField, const QString& aValue) {
  TStaffRow r;
  TClientDataSet* staff = CdsDSSM ? CdsDSSM->cdsWorkerNameList() : nullptr;
  if (!staff || !staff->Active() || aValue.isEmpty()) return r;
  const std::vector<Variant> v =
      staff->LookupValues(aField, {Variant(aValue)}, QStringLiteral("F_ID;F_NAME;F_POPEDOMVALUE"));
  if (v.empty() || v[0].isEmptyOrNull()) return r;
  r.found = true;
  r.label = v[0].toString() + u'-' + v[1].toString();
  r.rights = v[2].toString();
  return r;
}

}  // namespace

TAccreditWorkerForm::TAccreditWorkerForm(QWidget* aOwner)
    : QDialog(aOwner), FWorkerPopedom(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorkerPopedom"))),
      FLog(std::make_unique<TTempAccreditLog>(true)) {
  setObjectName(QStringLiteral("AccreditWorkerForm"));
  setWindowTitle(QStringLiteral(u"获取临时员工权限"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  lblTitle = new QLabel(this);
  QFont f = lblTitle->font();
  f = PointsLarger(f, 6);
  f.setBold(true);
  lblTitle->setFont(f);
  lblTitle->setAlignment(Qt::AlignCenter);
  imgFinger = new QLabel(this);
  imgFinger->setFixedSize(100, 100);
  imgFinger->setFrameShape(QFrame::Box);
  imgFinger->setAlignment(Qt::AlignCenter);
  edtID = new QLineEdit(this);
  edtID->setObjectName(QStringLiteral("edtID"));
  btnOK = new QPushButton(QStringLiteral(u"确 定"), this);
  btnCancel = new QPushButton(QStringLiteral(u"取 消"), this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral(u"请刷授权卡"), this));
  row->addWidget(edtID);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* fields = new QVBoxLayout;
  fields->addLayout(row);
  fields->addLayout(buttons);
  auto* body = new QHBoxLayout;
  body->addWidget(imgFinger);
  body->addLayout(fields);
  auto* top = new QVBoxLayout(this);
  top->addWidget(lblTitle);
  top->addLayout(body);

  FWatch = new TKeyboardWedgeWatch(edtID, SystemParameter.ReadCardWaitMillisecond);
  edtID->installEventFilter(this);
  connect(btnOK, &QPushButton::clicked, this, [this] {
    if (CheckCard()) accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  // Only the staff rights of type 1 can be approved here.
  TClientDataSet* shared = CdsDSSM ? CdsDSSM->cdsWorkerPopedom() : nullptr;
  if (shared && shared->Active()) {
    FWorkerPopedom->SetData(shared->Data());
    for (FWorkerPopedom->First(); !FWorkerPopedom->Eof();) {
      if (FWorkerPopedom->FieldByName(QStringLiteral("F_TYPE"))->AsInteger() != 1)
        FWorkerPopedom->Delete();
      else
        FWorkerPopedom->Next();
    }
  }

  if (!ShopParameter.IsUseFingerPrints) {
    imgFinger->hide();
    edtID->setMinimumWidth(280);
  } else if (TAppInfo::GetUseFingerDev() == 0) {
    FReader = StartFingerReader(
        this, [this](const QString& aState) { FingerState = aState; },
        [this](const TFingerComparer& finger) { OnCaptured(finger); });
  }
  imgFinger->setText(FingerState);
}

TAccreditWorkerForm::~TAccreditWorkerForm() { delete FReader; }

void TAccreditWorkerForm::SetPopedom(int aPopedom) {
  const QString name = FLog->ChooseRight(FWorkerPopedom.get(), aPopedom, FPopedom);
  if (!name.isEmpty()) lblTitle->setText(QStringLiteral(u"获取权限<") + name + u'>');
}

void TAccreditWorkerForm::SetFromForm(const QString& aFromForm) { FLog->SetFrom(aFromForm); }
void TAccreditWorkerForm::SetSummary(const QString& aSummary) { FLog->SetSummary(aSummary); }

bool TAccreditWorkerForm::Accept(const QString& aWorkerLabel, bool aByFinger) {
  QString message;
  if (FLog->LogStaff(aWorkerLabel, aByFinger, message)) return true;
  Tell(message);
  return false;
}

bool TAccreditWorkerForm::CheckCard() {
  const QString card = edtID->text().trimmed();
  if (card.isEmpty()) {
    Tell(QStringLiteral(u"卡号为空,请重新刷卡验证!"));
    edtID->setFocus();
    return false;
  }
  const TStaffRow staff = FindStaff(QStringLiteral("F_CARDID"), card);
  if (!staff.found) {
    Tell(QStringLiteral(u"请输入正确管理卡号!"));
    edtID->setFocus();
    return false;
  }
  if (FPopedom < 1 || !HasPopedomIn(staff.rights, FPopedom)) {
    Tell(staff.label + QStringLiteral(u"没有此权限,请重新输入!"));
    edtID->setFocus();
    return false;
  }
  return Accept(staff.label, false);
}

bool TAccreditWorkerForm::CheckFinger(const QString& aArchivesID) {
  const TStaffRow staff = FindStaff(QStringLiteral("F_ARCHIVESID"), aArchivesID);
  if (!staff.found) {
    Tell(QStringLiteral(u"档案号[%1]不存在").arg(aArchivesID));
    edtID->setFocus();
    return false;
  }
  if (FPopedom < 1 || !HasPopedomIn(staff.rights, FPopedom)) {
    Tell(u'[' + staff.label + QStringLiteral(u"]没有此权限,请重新输入!"));
    edtID->setFocus();
    return false;
  }
  return Accept(staff.label, true);
}

void TAccreditWorkerForm::OnCaptured(const TFingerComparer& aFinger) {
  TClientDataSet* prints = BaseDSSM ? BaseDSSM->cdsFingerPrintsWorker : nullptr;
  QString identity;
  if (prints && prints->Active()) {
    TClientDataSet rows;
    rows.CloneCursor(prints, true);
    for (rows.First(); !rows.Eof() && identity.isEmpty(); rows.Next())
      if (rows.FieldByName(QStringLiteral("F_TYPE"))->AsString() == StaffAccreditType &&
          aFinger.CompareTo(rows.FieldByName(QStringLiteral("F_FINGERPRINT"))->AsString()))
        identity = rows.FieldByName(QStringLiteral("F_IDENTITYID"))->AsString();
  }
  if (identity.isEmpty()) {
    FingerState = QStringLiteral("failed");
    return;
  }
  FingerState = QStringLiteral("ok");
  if (CheckFinger(identity)) accept();
}

void TAccreditWorkerForm::CardEditLeft() {
  if (FChecking) return;
  FChecking = true;
  const bool read = FWatch->Judge();
  if (edtID->text().isEmpty()) {
    edtID->setFocus();
  } else if (!read) {
    Tell(QStringLiteral(u"对不起！你不能手工输入卡号，请刷卡！"));
    edtID->setFocus();
  } else if (CheckCard()) {
    FChecking = false;
    accept();
    return;
  }
  FChecking = false;
}

bool TAccreditWorkerForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == edtID) {
    if (aEvent->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(aEvent)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        CardEditLeft();  // Enter moves on: the card edit is left
        return true;
      }
    } else if (aEvent->type() == QEvent::FocusOut) {
      // Not when the focus goes to "取 消", nor to "确 定", which checks the
      // card untimed.
      const QWidget* next = QApplication::focusWidget();
      if (next != btnCancel && next != btnOK && isVisible() && !FChecking) CardEditLeft();
    }
  }
  return QDialog::eventFilter(aWatched, aEvent);
}

bool TAccreditWorkerForm::IsSuccessfulDelegating(int aPopedom, const QString& aFromForm, const QString& aSummary,
                                                 bool IsDialog) {
  if (!ShopParameter.IsTempAccredit) {
    if (IsDialog) Tell(QStringLiteral(u"对不起,您没有权限执行操作!"));
    return false;
  }
  TAccreditWorkerForm form;
  form.SetPopedom(aPopedom);
  form.SetFromForm(aFromForm);
  form.SetSummary(aSummary);
  return form.exec() == QDialog::Accepted;
}
