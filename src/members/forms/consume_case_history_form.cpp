/*
 * Records treatment notes for consumed items: a grid lists the lines, the boxes beside it show the
 * note of the current line, and a second tab shows the course. FNotes owns the data sets and
 * applies the rules; the window hands it each choice and then calls ShowNote, which fills the
 * boxes again from its data. SetCaseHistoryType supplies the lines and comes before the window is
 * shown, and showEvent adds the templates. A save can be followed by a printed sheet, which the
 * print button also gives.
 */
#include "members/forms/consume_case_history_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/grid_editor_form.h"
#include "checkout/cash_print_behavior.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/field_selector_form.h"
#include "foundation/module_registry.h"
#include "foundation/shared/shared_routines.h"
#include "members/client_editor.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "reportengine/report.h"

namespace {

// Keeps the automatic print choice, which the constructor reads and each change of the box writes.
QString CaseIni() { return WexoAppFile(QStringLiteral("GridIni/ConsumeCaseHistory.ini")); }

// Gives empty text when there is no row to read. An empty data set counts as having one while it
// is in another state than browse, because a row being inserted has values before it is posted.
QString CaseText(TClientDataSet& d, const char* aField) {
  return d.Active() && !(d.IsEmpty() && d.State() == dsBrowse) ? FieldText(d, aField) : QString();
}

// Ties one box to its field and caption. The pointer to member lets a constant table name boxes
// that exist only once a form is built.
struct TItemBox {
  QLineEdit* TConsumeCaseHistoryForm::*Box;
  const char* Field;
  const char16_t* Caption;
};
// Drives the building of the boxes, their filling and the plan text, in this order. Each field is
// read from both the note and the member, so a new entry needs its field in both. Which boxes are
// enabled is decided separately in ShowNote.
constexpr TItemBox ItemBoxes[] = {
    {&TConsumeCaseHistoryForm::edtHealthSoups, "F_HEALTHSOUPS", u"养生汤"},
    {&TConsumeCaseHistoryForm::edtMasterPoint, "F_MASTERPOINT", u"主穴"},
    {&TConsumeCaseHistoryForm::edtCostarPoint, "F_COSTARPOINT", u"配穴"},
    {&TConsumeCaseHistoryForm::edtAdjustPoint, "F_ADJUSTPOINT", u"调节穴"},
    {&TConsumeCaseHistoryForm::edtMeridian, "F_MERIDIAN", u"经络"},
    {&TConsumeCaseHistoryForm::edtAcupuncturePoint, "F_ACUPUNCTUREPOINT", u"穴道"},
    {&TConsumeCaseHistoryForm::edtBodyParts, "F_BODYPARTS", u"部位"},
};

}  // namespace

TConsumeCaseHistoryForm::TConsumeCaseHistoryForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setWindowTitle(QStringLiteral(u"消费理疗"));
  auto* root = new QVBoxLayout(this);
  lblTitle = new QLabel(this);
  lblTitle->setStyleSheet(QStringLiteral("font-weight: bold;"));
  root->addWidget(lblTitle);
  pcMain = new QTabWidget(this);
  root->addWidget(pcMain, 1);
  auto* page = new QWidget(pcMain);
  pcMain->addTab(page, QStringLiteral(u"理疗登记"));
  auto* body = new QHBoxLayout(page);
  FLineModel = new TDataSetModel(&FNotes.Lines(), this);
  FLineModel->SetReadOnly(true);
  FLineModel->SetColumns({{QStringLiteral("F_GOODNAME"), QStringLiteral(u"消费项目")},
                          {QStringLiteral("F_WORKERDEDUCT"), QStringLiteral(u"职员")},
                          {QStringLiteral("F_CLIENTID"), QStringLiteral(u"会员")},
                          {QStringLiteral("F_USERNAME"), QStringLiteral(u"登记人")}});
  grdLines = EditorGrid(this, FLineModel, QStringLiteral("grdLines"));
  body->addWidget(grdLines, 2);
  // ShowNote reads what FNotes holds, so LineChanged has to move FNotes to the new line first.
  connect(grdLines->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    FNotes.LineChanged();
    ShowNote();
  });
  auto* right = new QVBoxLayout();
  body->addLayout(right, 3);
  auto* form = new QFormLayout();
  right->addLayout(form);
  auto* memberRow = new QHBoxLayout();
  edtClientID = new QLineEdit(this);
  cbbClientClone = new QComboBox(this);
  cbbClientClone->hide();
  memberRow->addWidget(edtClientID);
  memberRow->addWidget(cbbClientClone);
  form->addRow(QStringLiteral(u"会员卡号"), memberRow);
  lblMember = new QLabel(this);
  form->addRow(QString(), lblMember);
  cbbCaseHistory = new QComboBox(this);
  cbbCaseHistory->setEditable(true);
  form->addRow(QStringLiteral(u"理疗方案"), cbbCaseHistory);
  for (const TItemBox& item : ItemBoxes) {
    auto* row = new QHBoxLayout();
    // A reference to the form's own pointer, so the assignment below sets the member that ShowNote
    // and Pick's callers use later.
    QLineEdit*& box = this->*item.Box;
    box = new QLineEdit(this);
    // Typing is off: a value comes from the pick list, goes into the note through SetItem, and
    // reaches the box through ShowNote.
    box->setReadOnly(true);
    auto* pick = new QPushButton(QStringLiteral("..."), this);
    pick->setFixedWidth(28);
    row->addWidget(box);
    row->addWidget(pick);
    form->addRow(QString::fromUtf16(item.Caption), row);
    // The box pointer and field name are captured by value, since the loop variables are gone by
    // the time of a click.
    connect(pick, &QPushButton::clicked, this, [this, box, field = item.Field] { Pick(box, field); });
  }
  edtRemark = new QLineEdit(this);
  edtRemark->setMaxLength(250);
  form->addRow(QStringLiteral(u"说明"), edtRemark);
  // textEdited reports only what the user types. The setText in ShowNote therefore does not write
  // the remark back into the note.
  connect(edtRemark, &QLineEdit::textEdited, this, [this](const QString& aText) { FNotes.SetItem(QStringLiteral("F_REMARK"), aText); });
  auto* plan = new QGroupBox(QStringLiteral(u"原始理疗方案"), this);
  auto* planLayout = new QVBoxLayout(plan);
  lblPlan = new QLabel(plan);
  lblPlan->setWordWrap(true);
  planLayout->addWidget(lblPlan);
  right->addWidget(plan);
  FCourseModel = new TDataSetModel(&FNotes.Course(), this);
  FCourseModel->SetReadOnly(true);
  FCourseModel->SetColumns({{QStringLiteral("F_DATETIME"), QStringLiteral(u"时间")},
                            {QStringLiteral("F_GOODNAME"), QStringLiteral(u"消费项目")},
                            {QStringLiteral("F_WORKERDEDUCT"), QStringLiteral(u"职员")},
                            {QStringLiteral("F_HEALTHSOUPS"), QStringLiteral(u"养生汤")},
                            {QStringLiteral("F_MASTERPOINT"), QStringLiteral(u"主穴")},
                            {QStringLiteral("F_COSTARPOINT"), QStringLiteral(u"配穴")},
                            {QStringLiteral("F_ADJUSTPOINT"), QStringLiteral(u"调节穴")},
                            {QStringLiteral("F_MERIDIAN"), QStringLiteral(u"经络")},
                            {QStringLiteral("F_ACUPUNCTUREPOINT"), QStringLiteral(u"穴道")},
                            {QStringLiteral("F_BODYPARTS"), QStringLiteral(u"部位")},
                            {QStringLiteral("F_USERNAME"), QStringLiteral(u"登记人")}});
  grdCourse = EditorGrid(this, FCourseModel, QStringLiteral("grdCourse"));
  pcMain->addTab(grdCourse, QStringLiteral(u"理疗历程"));
  auto* bar = new QHBoxLayout();
  root->addLayout(bar);
  chkAutoPrint = new QCheckBox(QStringLiteral(u"自动打印理疗"), this);
  // Set before toggled is connected, so opening the window does not write the setting back. A
  // missing entry counts as off.
  chkAutoPrint->setChecked(QSettings(CaseIni(), QSettings::IniFormat).value(QStringLiteral("Print/Auto"), false).toBool());
  connect(chkAutoPrint, &QCheckBox::toggled, this,
          [](bool aOn) { QSettings(CaseIni(), QSettings::IniFormat).setValue(QStringLiteral("Print/Auto"), aOn); });
  bar->addWidget(chkAutoPrint);
  pnlAWoke = SavedHintPanel(this);
  bar->addWidget(pnlAWoke);
  bar->addStretch();
  bbtnSave = CommandButton(this, bar, "bbtnSave", QStringLiteral(u"保存(&S)"));
  bbtnPrint = CommandButton(this, bar, "bbtnPrint", QStringLiteral(u"打印(&P)"));
  bbtnReturn = CommandButton(this, bar, "bbtnReturn", QStringLiteral(u"返回(&R)"));
  connect(bbtnSave, &QPushButton::clicked, this, &TConsumeCaseHistoryForm::Save);
  connect(bbtnPrint, &QPushButton::clicked, this, [this] {
    // The button prints only when a member with a number is loaded.
    if (!CaseText(FNotes.Client(), "F_ID").isEmpty()) Print();
  });
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::reject);
  connect(edtClientID, &QLineEdit::editingFinished, this, &TConsumeCaseHistoryForm::MemberEntered);
  // activated comes from a choice by the user and not from filling the list. The item's data is
  // the bare card number, while its text is six joined values, so the search in MemberEntered runs
  // again with one exact number.
  connect(cbbClientClone, qOverload<int>(&QComboBox::activated), this, [this](int aIndex) {
    edtClientID->setText(cbbClientClone->itemData(aIndex).toString());
    cbbClientClone->hide();
    edtClientID->show();
    MemberEntered();
  });
  connect(cbbCaseHistory, &QComboBox::textActivated, this, [this] { TemplateLeft(); });
  resize(1000, 640);
}

TConsumeCaseHistoryForm::~TConsumeCaseHistoryForm() {
  // Focus leaves the boxes while they go: no command then.
  for (QObject* o : std::initializer_list<QObject*>{edtClientID, edtRemark, cbbClientClone, cbbCaseHistory, grdLines->selectionModel()})
    disconnect(o, nullptr, this, nullptr);
  // Both models are Qt children of the form and live longer than the member FNotes, whose data
  // sets they show, so they are detached here.
  FLineModel->SetDataSet(nullptr);
  FCourseModel->SetDataSet(nullptr);
}

// Loads the lines for the search key and takes the title from FNotes. The line grid needs its own
// refresh, since ShowNote refreshes only the course grid.
void TConsumeCaseHistoryForm::SetCaseHistoryType(const TSearchConsumeCaseHistory& aSearch) {
  lblTitle->setText(FNotes.SetCaseHistoryType(aSearch));
  FLineModel->Refresh();
  ShowNote();
}

// Loads the templates at every showing, so the list is cleared first and does not grow by repeated
// names.
void TConsumeCaseHistoryForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  FNotes.LoadTemplates();
  cbbCaseHistory->clear();
  // The first item added becomes the current one, so this blank entry keeps a template from
  // appearing chosen.
  cbbCaseHistory->addItem(QString());
  TClientDataSet& t = FNotes.Templates();
  for (t.First(); !t.Eof(); t.Next()) cbbCaseHistory->addItem(CaseText(t, "F_NAME"));
  if (pcMain->currentIndex() == 0) edtClientID->setFocus();
}

// The note, the member with the standing plan and the boxes allowed for the
// line's kind.
void TConsumeCaseHistoryForm::ShowNote() {
  TClientDataSet& n = FNotes.Note();
  edtClientID->setText(CaseText(n, "F_CLIENTID"));
  for (const TItemBox& item : ItemBoxes) (this->*item.Box)->setText(CaseText(n, item.Field));
  edtRemark->setText(CaseText(n, "F_REMARK"));
  // Without lines there is no kind to go by, and the boxes stay as they were. For a foot line the
  // three point boxes are on and the meridian, acupuncture point and body part boxes off; for
  // another line it is the reverse. Soup and remark are not affected.
  if (!FNotes.Lines().IsEmpty()) {
    const bool foot = FNotes.FootLine();
    for (QLineEdit* b : {edtMasterPoint, edtCostarPoint, edtAdjustPoint}) b->setEnabled(foot);
    for (QLineEdit* b : {edtMeridian, edtAcupuncturePoint, edtBodyParts}) b->setEnabled(!foot);
  }
  TClientDataSet& c = FNotes.Client();
  // Without a member number the label is blank, not a row of captions with no values.
  lblMember->setText(CaseText(c, "F_ID").isEmpty()
                         ? QString()
                         : QStringLiteral(u"%1  上次来访:%2  登记时间:%3  来访次数:%4")
                               .arg(CaseText(c, "F_NAME"), CaseText(c, "F_LASTDATE"), CaseText(c, "F_FIRSTDATE"),
                                    CaseText(c, "F_CONSUMETOTALTIME")));
  // The same field names as in the boxes above, but read from the member: this is the standing
  // plan, for comparison with the note.
  QStringList plan;
  for (const TItemBox& item : ItemBoxes) plan << QString::fromUtf16(item.Caption) + u':' + CaseText(c, item.Field);
  lblPlan->setText(plan.join(QStringLiteral("\n")));
  FCourseModel->Refresh();
}

// Looks up the member when the card box is left or an entry of the choice list is taken. An empty
// box changes nothing.
void TConsumeCaseHistoryForm::MemberEntered() {
  const QString text = edtClientID->text().trimmed();
  if (text.isEmpty()) return;
  switch (FNotes.FindMember(text)) {
    case TConsumeCaseHistory::TMemberFind::Found:
      break;
    case TConsumeCaseHistory::TMemberFind::Several: {
      // A disabled card box is not exchanged for the list; the note is then shown as after a find.
      if (!edtClientID->isEnabled()) break;
      cbbClientClone->clear();
      TClientDataSet& found = FNotes.ClientClone();
      for (found.First(); !found.Eof(); found.Next())
        cbbClientClone->addItem(QStringList{CaseText(found, "F_ID"), CaseText(found, "F_NAME"), CaseText(found, "F_CANCOSTMONEY"),
                                            CaseText(found, "F_MOVETEL"), CaseText(found, "F_TELEPHONE"), CaseText(found, "F_SHOPID")}
                                    .join(QStringLiteral("  ")),
                                CaseText(found, "F_ID"));
      cbbClientClone->setMaxVisibleItems(10);
      // The list stands in for the card box until an entry is chosen, and the activated handler
      // swaps them back.
      edtClientID->hide();
      cbbClientClone->show();
      cbbClientClone->showPopup();
      ShowNote();
      return;
    }
    case TConsumeCaseHistory::TMemberFind::None:
      AppMessageBox(QStringLiteral(u"您输入的会员不存在，请检查后再试！"), AppCaption, MB::ICONINFORMATION);
      // Replaces the unknown number in the box with the one stored in the note.
      ShowNote();
      // Only while this window is active, so the focus is not moved in a window the user has left.
      if (isActiveWindow()) edtClientID->setFocus();
      return;
  }
  ShowNote();
}

void TConsumeCaseHistoryForm::Pick(QLineEdit* aBox, const char* aField) {
  TClientDataSet& n = FNotes.Note();
  // The same test as in CaseText: without a row there is no note to write to.
  if (!n.Active() || (n.IsEmpty() && n.State() == dsBrowse)) return;
  const QString answer = SelectFields(TClientEditor::PickList(QLatin1String(aField)), aBox->text(), this);
  // The word null stands for no choice and leaves the note as it is. An empty answer is different
  // and goes on to SetItem.
  if (answer == u"null") return;
  FNotes.SetItem(QLatin1String(aField), answer);
  ShowNote();
}

void TConsumeCaseHistoryForm::TemplateLeft() {
  if (FNotes.ApplyTemplate(cbbCaseHistory->currentText())) ShowNote();
}

void TConsumeCaseHistoryForm::Save() {
  // Filled in by FNotes.Save. The sheet is printed only if this is set, the save gave no error and
  // the automatic print box is ticked.
  bool print = false;
  const QString error = FNotes.Save(print);
  // Comes before the error test, so that after a failed save too the window shows what FNotes now
  // holds.
  FLineModel->Refresh();
  ShowNote();
  if (!error.isEmpty()) {
    AppMessageBox(error, AppCaption, MB::ICONERROR);
    return;
  }
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
  if (print && chkAutoPrint->isChecked()) Print();
}

// The point sheet on the point printer (the default printer without one).
bool TConsumeCaseHistoryForm::Print() {
  const QString file = WexoAppPath() + QStringLiteral(u"Report/会员调理2.frf");
  // Tested before the printer is touched, so a missing template leaves the selection alone.
  if (!QFile::exists(file)) {
    AppInfo(QStringLiteral(u"报表文件 Report\\会员调理2.frf 不存在！"));
    return false;
  }
  // The point printer (the default one when not installed) for this print
  // only; the printer chosen before comes back afterwards.
  struct TPrinterBack {
    int Index = TPrinterSelection::PrinterIndex();
    // Runs on every way out from here on, an exception included.
    ~TPrinterBack() { TPrinterSelection::SetPrinterIndex(Index); }
  } printerBack;
  // Must follow printerBack, which notes the index in use. In the other order the point printer
  // itself would be noted and stay selected.
  TPrinterSelection::SelectByName(TAppInfo().PointPrinter());
  // Prepares the rows that are bound below as ClientPoint, so it comes before the report runs.
  FNotes.BuildPointRows();
  TReport report;
  report.LoadFromFile(file);
  // The report finds its data by these names, so they have to agree with the ones used in the
  // template file.
  report.BindDataSet(QStringLiteral("frdbdtstClient"), &FNotes.Client());
  report.BindDataSet(QStringLiteral("frdbdtsConsumeCaseHistory"), &FNotes.Note());
  report.BindDataSet(QStringLiteral("frdbdtstClientPoint"), &FNotes.ClientPoint());
  report.PrinterName = TPrinterSelection::CurrentPrinter();
  report.ShowProgress = false;
  // If PrintOutput is set, it receives the prepared report in place of the direct print.
  if (PrintOutput) PrintOutput(report);
  else report.Print(1);
  QDir::setCurrent(WexoAppPath());
  return true;
}

// A dialog normally closes on Escape and presses its default button on Enter. Both keys are taken
// here before the base class sees them: Escape goes back to the card box and Enter moves to the
// next control.
void TConsumeCaseHistoryForm::keyPressEvent(QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_Escape) {
    edtClientID->setFocus();
    return;
  }
  if (aEvent->key() == Qt::Key_Return || aEvent->key() == Qt::Key_Enter) {
    focusNextChild();
    return;
  }
  TBaseForm::keyPressEvent(aEvent);
}

// Opens the notes for one room and returns when the window closes. The lines are loaded before
// exec, because showing the window adds only the templates.
void ShowConsumeCaseHistory(QWidget* aOwner, const QString& aRoomID) {
  TConsumeCaseHistoryForm form(aOwner);
  form.SetCaseHistoryType({QStringLiteral("F_ROOMID"), aRoomID});
  form.exec();
}
