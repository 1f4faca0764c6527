#include "rotation/change_the_watch_form.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/common_routines.h"
#include "platform/message_box_host.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "serverlink/proxy_base.h"

namespace {
const QString ChangeWatchCaption = QStringLiteral("岚舟软件提示");
}

TChangeTheWatchForm::TChangeTheWatchForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setWindowTitle(QStringLiteral("交换值班"));
  auto* form = new QFormLayout(this);
  edtTheWatch = new QLineEdit(this);
  edtReplace = new QLineEdit(this);
  form->addRow(QStringLiteral("值班技师"), edtTheWatch);
  form->addRow(QStringLiteral("替班技师"), edtReplace);
  auto* buttons = new QHBoxLayout();
  btnOK = new QPushButton(QStringLiteral("确定"), this);
  btnCancel = new QPushButton(QStringLiteral("取消"), this);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  form->addRow(buttons);
  connect(btnOK, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  SetEnterMovesOn();
}

void TChangeTheWatchForm::Confirm() {
  const QString watch = edtTheWatch->text().trimmed(), replace = edtReplace->text().trimmed();
  if (watch.isEmpty()) {
    AppMessageBox(QStringLiteral("请输入值班技师"), ChangeWatchCaption, MB::ICONINFORMATION);
    edtTheWatch->setFocus();
    return;
  }
  if (replace.isEmpty()) {
    AppMessageBox(QStringLiteral("请输入替班技师"), ChangeWatchCaption, MB::ICONINFORMATION);
    edtReplace->setFocus();
    return;
  }
  QString message;
  const bool done = TWorkerQueueRuleClient()
                        .ChangedTheWatchByDynamicQueue(CurrentShopID, GetWorkerArchivesID(watch),
                                                       GetWorkerArchivesID(replace), message);
  if (done) {
    edtTheWatch->clear();
    edtReplace->clear();
    edtTheWatch->setFocus();
  }
  AppMessageBox(message, ChangeWatchCaption, MB::ICONINFORMATION);
}
