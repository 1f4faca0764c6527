/*
 * Issues and recovers hand tags from a dialog with one tab page for each direction. A button click
 * and the Return key both end in Run, which looks the typed text up in the shop's tag dataset,
 * hands the found id to SetHandBrandActivated and shows the outcome. The result labels lie below
 * the tabs and serve both pages, so a change of tab empties them. The open tab is kept in an ini
 * file that the constructor reads and the destructor writes.
 */
#include "roomboard/hand_brand_activate_form.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "online/wexo_log.h"
#include "foundation/board_fields.h"
#include "serverlink/cds_dssm.h"

using namespace BoardFields;

namespace {

QString IniPath() { return WexoAppPath() + QStringLiteral("/GridIni/HandBrandActivateForm.ini"); }

// Hands the new edit and button back through the reference parameters. The page has no parent
// until addTab gives it to the tab widget, which then owns it.
QWidget* Page(QLineEdit*& edit, QPushButton*& button, const char* editName, const char* buttonName, const QString& caption) {
  auto* page = new QWidget;
  auto* l = new QHBoxLayout(page);
  l->addWidget(new QLabel(QStringLiteral("刷手牌"), page));
  edit = new QLineEdit(page);
  edit->setObjectName(QString::fromLatin1(editName));
  edit->setPlaceholderText(QStringLiteral("手牌卡号/手牌号"));
  edit->setToolTip(QStringLiteral("手牌卡号/手牌号"));
  l->addWidget(edit);
  button = new QPushButton(caption, page);
  button->setObjectName(QString::fromLatin1(buttonName));
  l->addWidget(button);
  return page;
}

}  // namespace

THandBrandActivateForm::THandBrandActivateForm(QWidget* owner) : TBaseForm(owner) {
  setObjectName(QStringLiteral("HandBrandActivateForm"));
  setWindowTitle(QStringLiteral("手牌发牌/回收"));
  SetOriginCaption(windowTitle());
  auto* root = new QVBoxLayout(this);
  pcHandBrandActivate = new QTabWidget(this);
  pcHandBrandActivate->setObjectName(QStringLiteral("pcHandBrandActivate"));
  tsActivate = Page(edtActivate, btnActivate, "edtActivate", "btnActivate", QStringLiteral("激活"));
  tsActivate->setObjectName(QStringLiteral("tsActivate"));
  tsDeActivate = Page(edtDeActivate, btnDeActivate, "edtDeActivate", "btnDeActivate", QStringLiteral("回收"));
  tsDeActivate->setObjectName(QStringLiteral("tsDeActivate"));
  pcHandBrandActivate->addTab(tsActivate, QStringLiteral("发牌"));
  pcHandBrandActivate->addTab(tsDeActivate, QStringLiteral("回收"));
  root->addWidget(pcHandBrandActivate);
  auto* result = new QGridLayout;
  lblHandBrand = new QLabel(this);
  lblHandBrand->setObjectName(QStringLiteral("lblHandBrand"));
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblResult = new QLabel(this);
  lblResult->setObjectName(QStringLiteral("lblResult"));
  lblResult->setStyleSheet(QStringLiteral("color: rgb(128,0,0);"));
  result->addWidget(new QLabel(QStringLiteral("手牌:"), this), 0, 0);
  result->addWidget(lblHandBrand, 0, 1);
  result->addWidget(new QLabel(QStringLiteral("状态:"), this), 1, 0);
  result->addWidget(lblStatus, 1, 1);
  result->addWidget(new QLabel(QStringLiteral("结果:"), this), 2, 0);
  result->addWidget(lblResult, 2, 1);
  root->addLayout(result);

  const TIniFile ini(IniPath());
  // Restored before currentChanged is connected, so the clearing lambda does not run for it. With
  // no saved value the 发牌 page, index 0, opens.
  pcHandBrandActivate->setCurrentIndex(ini.ReadInteger(QStringLiteral("pcHandBrandActivate"), QStringLiteral("ActivePage"), 0));
  connect(pcHandBrandActivate, &QTabWidget::currentChanged, this, [this] {
    lblHandBrand->clear();
    lblStatus->clear();
    lblResult->clear();
  });
  connect(btnActivate, &QPushButton::clicked, this, [this] { btnActivateClick(); });
  connect(btnDeActivate, &QPushButton::clicked, this, [this] { btnDeActivateClick(); });
  edtActivate->installEventFilter(this);
  edtDeActivate->installEventFilter(this);
  // Push buttons in a QDialog are auto-default; with that switched off, Return is left to the
  // event filter alone.
  btnActivate->setAutoDefault(false);
  btnDeActivate->setAutoDefault(false);
}

THandBrandActivateForm::~THandBrandActivateForm() {
  // An exception leaving a destructor ends the program, so a failed write may cost only the
  // remembered tab. The tab widget is still alive here, as child widgets are deleted later by the
  // QWidget destructor.
  try {
    TIniFile ini(IniPath());
    ini.WriteInteger(QStringLiteral("pcHandBrandActivate"), QStringLiteral("ActivePage"), pcHandBrandActivate->currentIndex());
  } catch (...) {
  }
}

void THandBrandActivateForm::showEvent(QShowEvent* e) {
  TBaseForm::showEvent(e);
  edtActivate->clear();
  edtDeActivate->clear();
}

bool THandBrandActivateForm::eventFilter(QObject* watched, QEvent* e) {
  // The action hangs on the key release, and the open tab decides which button is meant. click()
  // takes the same route as the mouse, through the clicked signal.
  if ((watched == edtActivate || watched == edtDeActivate) && e->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (pcHandBrandActivate->currentIndex() == 0)
        btnActivate->click();
      else
        btnDeActivate->click();
      return true;
    }
  }
  if ((watched == edtActivate || watched == edtDeActivate) && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;  // not the dialog's default button
  }
  return TBaseForm::eventFilter(watched, e);
}

void THandBrandActivateForm::btnActivateClick() { Run(true); }
void THandBrandActivateForm::btnDeActivateClick() { Run(false); }

// Issues when activate is true, otherwise recovers. id stays empty when the dataset is closed or
// nothing matches; SetHandBrandActivated is called even then, and its answer decides which result
// text appears.
void THandBrandActivateForm::Run(bool activate) {
  QLineEdit* edit = activate ? edtActivate : edtDeActivate;
  const QString text = edit->text().trimmed();
  QString id, shown;
  TClientDataSet* tags = CdsDSSM ? CdsDSSM->cdsHandBrandByShop() : nullptr;
  if (IsOpen(tags)) {
    tags->DisableControls();
    const bool filtered = tags->Filtered();
    // A filter would hide tags from Locate, so it is lifted for the search and put back before the
    // controls are enabled again.
    tags->SetFiltered(false);
    // The card number wins over the show number: for 101, a tag whose F_CARDID is 101 is taken
    // even if another has 101 as its F_SHOWID.
    if (tags->Locate(QStringLiteral("F_CARDID"), Variant(text)) || tags->Locate(QStringLiteral("F_SHOWID"), Variant(text))) {
      id = Text(tags, QStringLiteral("F_ID"));
      shown = Text(tags, QStringLiteral("F_SHOWID"));
    }
    tags->SetFiltered(filtered);
    tags->EnableControls();
  }
  QString message;
  const bool ok = SetHandBrandActivated(id, activate, message);
  if (ok) {
    if (SystemParameter.IsDataUpLoad && !id.isEmpty()) {
      TWexoLog log;
      log.Start();
      log.CreateDataUploadLog(QStringLiteral("T_HANDBRAND"), id, activate ? QStringLiteral("手牌发牌") : QStringLiteral("手牌回收"),
                              shown, QString(), QString(), QStringList());
      log.Commit();
    }
    lblResult->setText(activate ? QStringLiteral("发牌成功") : QStringLiteral("回收成功"));
  } else {
    lblResult->setText((activate ? QStringLiteral("发牌失败:") : QStringLiteral("回收失败:")) + message);
  }
  lblHandBrand->setText(shown);
  lblStatus->setText(activate ? QStringLiteral("回收->发牌") : QStringLiteral("发牌->回收"));
  // text was copied at the start, so the input can be emptied and focused for the next tag, after
  // success and failure alike.
  edit->clear();
  edit->setFocus();
}
