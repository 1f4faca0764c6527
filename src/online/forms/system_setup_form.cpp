/*
 * Builds its controls from the settings table: the constructor turns each row into a check box, a
 * radio pair, a memo or a line edit and files it in FControls under the row's control name.
 * Loading, enabling dependents, the number check and saving all find their controls through that
 * map, so the table, the links and the number box list must spell a name alike. The constructor
 * builds, then fills, then connects, so filling sets off no handler. Saving turns the whole map
 * back into strings.
 */
#include "online/forms/system_setup_form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/app_message_box.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "online/sms_setup.h"
#include "platform/ini_file.h"

using online::TSMSSetupKind;

namespace {

// Three kinds share one kind of control, a check box that carries its own caption and so needs no
// separate label.
bool IsSwitchKind(TSMSSetupKind aKind) {
  return aKind == TSMSSetupKind::Switch || aKind == TSMSSetupKind::TimeSwitch || aKind == TSMSSetupKind::AutoSend;
}

}  // namespace

TSystemSetupForm::TSystemSetupForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("SystemSetupForm"));
  setWindowTitle(QStringLiteral(u"短信设置"));
  FWithGiftTicket = SystemParameter.IsWithTicketBrowse;
  auto* root = new QVBoxLayout(this);
  pgcSetup = new QTabWidget(this);
  root->addWidget(pgcSetup);
  QMap<QString, QFormLayout*> tabs;
  for (const QString& tab : online::SMSSetupTabs()) {
    // A long page scrolls within the window, which keeps to the screen.
    auto* scroll = new QScrollArea(pgcSetup);
    // Without this the page would keep its own size instead of following the width of the tab.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    tabs[tab] = new QFormLayout(page);
    scroll->setWidget(page);
    pgcSetup->addTab(scroll, tab);
  }
  const QRegularExpression digits(QStringLiteral("\\d*"));
  for (const online::TSMSSetupRow& row : online::SMSSetupRows()) {
    const QString name = QString::fromUtf8(row.Control);
    const QString caption = QString::fromUtf8(row.Caption);
    // The row's tab must be one of SMSSetupTabs(); an unknown name gives a null form, which the
    // next line dereferences.
    QFormLayout* form = tabs.value(QString::fromUtf8(row.Tab));
    QWidget* page = form->parentWidget();
    QWidget* control = nullptr;
    QLabel* label = nullptr;
    if (IsSwitchKind(row.Kind)) {
      control = new QCheckBox(caption, page);
      form->addRow(control);
    } else if (row.Kind == TSMSSetupKind::AllUser) {
      // The two radio buttons exclude each other because they share this parent. Only rbAllUser
      // enters FControls, since its "1" or "0" tells the state of both.
      auto* box = new QWidget(page);
      auto* line = new QHBoxLayout(box);
      line->setContentsMargins(0, 0, 0, 0);
      rbCurUser = new QRadioButton(QStringLiteral(u"当前收银员"), box);
      rbCurUser->setObjectName(QStringLiteral("rbCurUser"));
      rbAllUser = new QRadioButton(caption, box);
      line->addWidget(rbCurUser);
      line->addWidget(rbAllUser);
      line->addStretch();
      form->addRow(box);
      control = rbAllUser;
    } else if (row.Kind == TSMSSetupKind::Memo) {
      auto* memo = new QPlainTextEdit(page);
      memo->setFixedHeight(60);
      control = memo;
      // The table holds a line break as the two characters backslash and n, turned into a real one
      // here.
      label = new QLabel(QString(caption).replace(QStringLiteral("\\n"), QStringLiteral("\n")), page);
      form->addRow(label, control);
    } else {
      auto* edit = new QLineEdit(page);
      edit->setMinimumWidth(480);
      if (online::SMSSetupNumberBoxes().contains(name) || row.Kind == TSMSSetupKind::Whole) {
        // The validator filters typing only; setText passes it, so a loaded value can still hold
        // other characters. An empty text is accepted, which is why NumberBoxExit handles it.
        edit->setValidator(new QRegularExpressionValidator(digits, edit));
        // The limit also cuts a loaded text: "1234" would show as "123".
        if (row.Kind == TSMSSetupKind::Trimmed || row.Kind == TSMSSetupKind::Minutes) edit->setMaxLength(3);
      }
      control = edit;
      label = new QLabel(caption, page);
      form->addRow(label, control);
    }
    control->setObjectName(name);
    if (row.Hint) control->setToolTip(QString::fromUtf8(row.Hint));
    FControls[name] = control;
    // A hidden control stays in FControls, so its value is still loaded and is still handed to
    // SaveSMSSetup.
    if (!FWithGiftTicket && online::IsGiftTicketControl(name)) {
      control->hide();
      if (label) label->hide();
    }
  }

  pnlHint = new QFrame(this);
  auto* hint = new QLabel(QStringLiteral(u"恭喜,保存成功"), pnlHint);
  (new QHBoxLayout(pnlHint))->addWidget(hint);
  pnlHint->hide();
  root->addWidget(pnlHint);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  bbtnSaveSMSSetup = new QPushButton(QStringLiteral(u"保存(&S)"), this);
  bbtnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  buttons->addWidget(bbtnSaveSMSSetup);
  buttons->addWidget(bbtnReturn);
  root->addLayout(buttons);

  // Loading: the values first, then the switches' handlers.
  const online::TSMSSetupValues values = online::LoadSMSSetup(FWithGiftTicket);
  // Names without a control are passed over, as the casts of a null pointer give null. rbAllUser
  // matches none of the three casts either, so the line after the loop sets the pair.
  for (const auto& [name, value] : values) {
    QWidget* control = FControls.value(name);
    if (auto* check = qobject_cast<QCheckBox*>(control))
      check->setChecked(value == QStringLiteral("1"));
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
      edit->setText(value);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
      memo->setPlainText(value);
  }
  (values.at(QStringLiteral("rbAllUser")) == QStringLiteral("1") ? rbAllUser : rbCurUser)->setChecked(true);
  // The dependents' first state comes from the loaded values and not from SwitchClicked, which
  // would also clear or fill the time boxes.
  for (const online::TSMSSetupLink& link : online::SMSSetupLinks()) {
    const QString name = QString::fromUtf8(link.Switch);
    for (const QString& dependent : link.Dependents)
      FControls.value(dependent)->setEnabled(online::IsSMSSetupBoxEnabled(values, dependent, true));
    connect(qobject_cast<QCheckBox*>(FControls.value(name)), &QCheckBox::toggled, this,
            [this, name](bool aOn) { SwitchClicked(name, aOn); });
  }
  // Connected after the pair is set, so opening the window leaves the loaded hand-over text as it
  // is; only a later change of the choice passes it through SwitchHandOverTemplate.
  connect(rbAllUser, &QRadioButton::toggled, this, [this](bool aOn) {
    auto* edit = qobject_cast<QLineEdit*>(FControls.value(QStringLiteral("edtHandOverMsg")));
    edit->setText(online::SwitchHandOverTemplate(edit->text(), aOn));
  });
  for (const QString& name : online::SMSSetupNumberBoxes()) {
    auto* box = qobject_cast<QLineEdit*>(FControls.value(name));
    connect(box, &QLineEdit::editingFinished, this, [this, box] { NumberBoxExit(box); });
  }
  connect(bbtnSaveSMSSetup, &QPushButton::clicked, this, &TSystemSetupForm::bbtnSaveSMSSetupClick);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::reject);
  pgcSetup->setCurrentIndex(1);
}

// The boxes lose the focus while the window goes; no check then.
TSystemSetupForm::~TSystemSetupForm() {
  // The boxes are children that the base class deletes after this body, so they still exist here,
  // while NumberBoxExit could later run on a half-destroyed form.
  for (const QString& name : online::SMSSetupNumberBoxes()) FControls.value(name)->disconnect(this);
}

// Every link of the switch is applied, as the loop does not stop at the first match.
void TSystemSetupForm::SwitchClicked(const QString& aSwitch, bool aOn) {
  for (const online::TSMSSetupLink& link : online::SMSSetupLinks()) {
    if (QString::fromUtf8(link.Switch) != aSwitch) continue;
    for (const QString& dependent : link.Dependents) FControls.value(dependent)->setEnabled(aOn);
    if (link.TimeBox) {
      auto* time = qobject_cast<QLineEdit*>(FControls.value(QString::fromUtf8(link.TimeBox)));
      // Switching off discards the time: "08:30:00" is cleared, and switching on again gives
      // "00:00:00". A text already present when the switch goes on is kept.
      if (!aOn)
        time->clear();
      else if (time->text().isEmpty())
        time->setText(QStringLiteral("00:00:00"));
    }
  }
}

void TSystemSetupForm::NumberBoxExit(QLineEdit* aBox) {
  if (aBox->text().isEmpty()) {
    aBox->setText(QStringLiteral("1"));
    return;
  }
  int number = 0;
  if (TIniFile::ParseInteger(aBox->text(), &number)) return;
  AppMessageBox(QStringLiteral(u"请输入整数!"), AppCaption, MB::ICONERROR);
  aBox->setFocus();
  aBox->selectAll();
}

// The button is disabled while saving, so a second click cannot start another run. The window
// stays open whether the save succeeds or fails.
void TSystemSetupForm::bbtnSaveSMSSetupClick() {
  bbtnSaveSMSSetup->setEnabled(false);
  online::TSMSSetupValues values;
  for (auto it = FControls.cbegin(); it != FControls.cend(); ++it) {
    // QAbstractButton covers the check boxes and rbAllUser alike.
    if (auto* button = qobject_cast<QAbstractButton*>(it.value()))
      values[it.key()] = button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    else if (auto* edit = qobject_cast<QLineEdit*>(it.value()))
      values[it.key()] = edit->text();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(it.value()))
      values[it.key()] = memo->toPlainText();
  }
  if (online::SaveSMSSetup(values, FWithGiftTicket))
    ShowPanelHint(pnlHint, Qt::red, 1000);
  else
    AppInfo(QStringLiteral(u"保存发生异常 请检查文件属性是否是只读!"));
  bbtnSaveSMSSetup->setEnabled(true);
}
