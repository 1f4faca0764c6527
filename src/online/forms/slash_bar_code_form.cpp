/*
 * Asks for a member's code, looks the member up and closes by itself once one is found. A
 * scanner's closing Enter or the button leads to cxButton1Click, which queries into cdsClient,
 * shows the record and either accepts with ClientID set or leaves the window ready for the next
 * code. ExecSlashBarCodeForm wraps this into one call.
 */
#include "online/forms/slash_bar_code_form.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/app_message_box.h"
#include "foundation/shared/shared_routines.h"
#include "online/member_code.h"
#include "platform/client_data_set.h"
#include "platform/field.h"

// cdsClient is a plain pointer owned by the form; the destructor deletes it.
TSlashBarCodeForm::TSlashBarCodeForm(QWidget* aOwner) : TBaseForm(aOwner), cdsClient(new TClientDataSet()) {
  setObjectName(QStringLiteral("SlashBarCodeForm"));
  setWindowTitle(QStringLiteral(u"请扫客人二维码/条码"));
  auto* v = new QVBoxLayout(this);
  auto* input = new QHBoxLayout();
  cxTextEdit1 = new QLineEdit(this);
  cxTextEdit1->setPlaceholderText(QStringLiteral(u"请扫二维码/条码"));
  cxTextEdit1->setMinimumWidth(260);
  cxButton1 = new QPushButton(QStringLiteral(u"验证"), this);
  // Keeps the dialog from pressing this button by itself on Enter, which the event filter already
  // handles on release.
  cxButton1->setAutoDefault(false);
  input->addWidget(cxTextEdit1, 1);
  input->addWidget(cxButton1);
  v->addLayout(input);
  AdvWiiProgressBar1 = new QProgressBar(this);
  // An empty range turns the bar into a busy indicator, as the length of the lookup is not known.
  AdvWiiProgressBar1->setRange(0, 0);
  AdvWiiProgressBar1->hide();
  v->addWidget(AdvWiiProgressBar1);
  grpClient = new QGroupBox(QStringLiteral(u"会员信息"), this);
  auto* form = new QFormLayout(grpClient);
  auto value = [this] { return new QLabel(grpClient); };
  form->addRow(QStringLiteral(u"姓名"), lblName = value());
  form->addRow(QStringLiteral(u"卡号"), lblID = value());
  form->addRow(QStringLiteral(u"性别"), lblSex = value());
  form->addRow(QStringLiteral(u"手机"), lblMoveTel = value());
  form->addRow(QStringLiteral(u"余额"), lblCanCostMoney = value());
  form->addRow(QStringLiteral(u"卡类型"), lblCardTypeName = value());
  v->addWidget(grpClient);
  pnlAWoke = new QWidget(this);
  auto* awoke = new QHBoxLayout(pnlAWoke);
  lblAwoke = new QLabel(pnlAWoke);
  awoke->addWidget(lblAwoke);
  pnlAWoke->hide();
  v->addWidget(pnlAWoke);
  connect(cxButton1, &QPushButton::clicked, this, [this] { cxButton1Click(); });
  cxTextEdit1->installEventFilter(this);
}

TSlashBarCodeForm::~TSlashBarCodeForm() { delete cdsClient; }

bool TSlashBarCodeForm::eventFilter(QObject* aObject, QEvent* aEvent) {
  // The release is used up here and goes no further. A second Enter does no harm: the box has been
  // emptied by then, and cxButton1Click returns at once on an empty code.
  if (aObject == cxTextEdit1 && aEvent->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      cxButton1->click();
      return true;
    }
  }
  return TBaseForm::eventFilter(aObject, aEvent);
}

// Each label becomes empty when the data set is closed, has no record or lacks the field, so a
// lookup without a result also wipes the member shown before.
void TSlashBarCodeForm::ShowClient() {
  auto text = [this](const char* f) {
    TField* field = cdsClient->Active() && !cdsClient->IsEmpty() ? cdsClient->FindField(QString::fromLatin1(f)) : nullptr;
    return field ? field->AsString() : QString();
  };
  lblName->setText(text("F_NAME"));
  lblID->setText(text("F_ID"));
  lblSex->setText(text("F_SEX"));
  lblMoveTel->setText(text("F_MOVETEL"));
  lblCanCostMoney->setText(text("F_CANCOSTMONEY"));
  lblCardTypeName->setText(text("F_CARDTYPENAME"));
}

void TSlashBarCodeForm::cxButton1Click() {
  const QString code = cxTextEdit1->text();
  if (code.isEmpty()) return;
  // Cleared before each attempt, so that it is filled only by a code that was found.
  ClientID.clear();
  AdvWiiProgressBar1->show();
  // Paints the bar now; the lookup below runs before the event loop gets a chance to do it.
  repaint();
  const TMemberCodeAnswer answer = QueryClientByCode(code, cdsClient);
  ShowClient();
  // Emptied and focused after every attempt, since the next scan would otherwise be appended to
  // the old code.
  cxTextEdit1->clear();
  cxTextEdit1->setFocus();
  if (answer.Found) {
    ClientID = answer.ClientID;
    accept();
    return;
  }
  AdvWiiProgressBar1->hide();
  // A notice goes to the red panel and needs no click, and it takes precedence over a message,
  // which opens a box. With neither, the window just waits.
  if (!answer.Notice.isEmpty()) {
    lblAwoke->setText(answer.Notice);
    ShowPanelHint(pnlAWoke, Qt::red, 2000);
  } else if (!answer.Message.isEmpty()) {
    AppMessageBox(answer.Message, AppCaption, MB::OK | MB::ICONINFORMATION);
  }
}

QString ExecSlashBarCodeForm(QWidget* aOwner) {
  TSlashBarCodeForm form(aOwner);
  return form.exec() == QDialog::Accepted ? form.ClientID : QString();
}
