/*
 * Builds and runs two dialogs: one stores the default printer and a printer per bill kind, the
 * other edits bill templates with a live preview. In the template dialog one TReport is shared by
 * the editor, the preview, the designer and the test print, so a change made through one is what
 * the others work on. A click on a kind or width goes through Choose, which loads the template,
 * fills the edits and rebinds the sample data. Saves go the other way, from the edits through the
 * editor to the file. The preview must let go of the report before the report is destroyed.
 */
#include "admin/print_template_forms.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "admin/grid_editor_form.h"
#include "admin/installed_printers.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/shared/shared_routines.h"
#include "reportengine/report.h"
#include "reportengine/report_designer_form.h"
#include "reportengine/report_preview_form.h"

namespace {

void TemplateNotice(const QString& aText) { AppMessageBox(aText, AppCaption, MB::ICONINFORMATION); }

QComboBox* PrinterBox(QWidget* aOwner, QFormLayout* aLayout, const char* aName, const QString& aCaption) {
  auto* box = new QComboBox(aOwner);
  box->setObjectName(QString::fromLatin1(aName));
  // Editable, so that a stored name missing from the installed list can still be shown and kept.
  box->setEditable(true);
  box->addItems(InstalledPrinterNames());
  aLayout->addRow(aCaption, box);
  return box;
}

QButtonGroup* BillRadios(QWidget* aOwner, QGroupBox* aBox, const QStringList& aCaptions, int aColumns) {
  // Each button's id is its index in aCaptions, and the grid fills row by row: with 3 columns,
  // index 4 lands in row 1, column 1. The first button starts checked, so aCaptions must not be
  // empty.
  auto* group = new QButtonGroup(aOwner);
  auto* grid = new QGridLayout(aBox);
  for (int i = 0; i < aCaptions.size(); ++i) {
    auto* radio = new QRadioButton(aCaptions[i], aBox);
    group->addButton(radio, i);
    grid->addWidget(radio, i / aColumns, i % aColumns);
  }
  group->button(0)->setChecked(true);
  return group;
}

QLineEdit* ParameterEdit(QWidget* aOwner, QFormLayout* aLayout, const char* aName, const QString& aCaption) {
  auto* edit = new QLineEdit(aOwner);
  edit->setObjectName(QString::fromLatin1(aName));
  aLayout->addRow(aCaption, edit);
  return edit;
}

}  // namespace

// ---- TPrinterEdiTForm ----

TPrinterEdiTForm::TPrinterEdiTForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setWindowTitle(QStringLiteral(u"打印机设置"));
  auto* form = new QFormLayout;
  cbPrinter = PrinterBox(this, form, "cbPrinter", QStringLiteral(u"默认打印机："));
  // With no printer installed the box is left blank.
  if (cbPrinter->count() > 0) cbPrinter->setCurrentText(DefaultPrinterName());
  cbCheckOut = PrinterBox(this, form, "cbCheckOut", QStringLiteral(u"结帐单打印机："));
  cbSupplement = PrinterBox(this, form, "cbSupplement", QStringLiteral(u"充值单打印机："));
  cbViewCard = PrinterBox(this, form, "cbViewCard", QStringLiteral(u"可视卡打印机："));
  cbbPoint = PrinterBox(this, form, "cbbPoint", QStringLiteral(u"理疗方案打印机"));
  // A key not written yet shows the current printer; a stored name no
  // longer installed still shows.
  const TAppInfo info;
  const std::pair<QComboBox*, TAppInfoKey> keys[] = {{cbCheckOut, TAppInfoKey::CheckOutPrinter},
                                                     {cbSupplement, TAppInfoKey::SupplementPrinter},
                                                     {cbViewCard, TAppInfoKey::ViewCardPrinter},
                                                     {cbbPoint, TAppInfoKey::PointPrinter}};
  for (const auto& [box, key] : keys) {
    const QString stored = info.ReadText(key);
    box->setCurrentText(stored.isEmpty() ? DefaultPrinterName() : stored);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnSave = CommandButton(this, buttons, "btnSave", QStringLiteral(u"保存"));
  btnExit = CommandButton(this, buttons, "btnExit", QStringLiteral(u"退出"));
  pnlAWoke = SavedHintPanel(this);
  auto* top = new QVBoxLayout(this);
  top->addLayout(form);
  top->addWidget(pnlAWoke);
  top->addLayout(buttons);
  connect(btnSave, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { Save(); }); });
  connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TPrinterEdiTForm::Save() {
  QString name = cbPrinter->currentText();
  // Cuts off a port suffix: "Front desk on LPT1:" becomes "Front desk", the form compared with
  // DefaultPrinterName.
  const int on = name.indexOf(QStringLiteral(" on "));
  if (on >= 0) name = name.left(on);
  // The system default is changed only when a different, non-empty name was chosen. A failure is
  // reported, but the four bill printers below are still written.
  if (!name.isEmpty() && name != DefaultPrinterName() && !SetDefaultPrinter(name))
    TemplateNotice(QStringLiteral(u"设置默认打印机失败：") + name);
  const TAppInfo info;
  info.WriteText(TAppInfoKey::CheckOutPrinter, cbCheckOut->currentText());
  info.WriteText(TAppInfoKey::SupplementPrinter, cbSupplement->currentText());
  info.WriteText(TAppInfoKey::ViewCardPrinter, cbViewCard->currentText());
  info.WriteText(TAppInfoKey::PointPrinter, cbbPoint->currentText());
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
}

// ---- TPrintParameterEdiTForm ----

TPrintParameterEdiTForm::TPrintParameterEdiTForm(QWidget* aOwner)
    : TBaseForm(aOwner), FReport(std::make_unique<TReport>()), FEditor(*FReport) {
  // FEditor holds a reference to *FReport. FReport is declared before it in the class, so it is
  // built first and destroyed last; that order must stay.
  setWindowTitle(QStringLiteral(u"打印参数设置"));
  // The captions come from BillKinds and BillWidths in table order, so a radio's id can be passed
  // directly as kind or width index.
  QStringList kinds, widths;
  for (const TBillKind& k : BillKinds()) kinds << QString::fromUtf16(k.Caption);
  for (const TBillWidth& w : BillWidths()) widths << QString::fromUtf16(w.Caption);
  auto* typeBox = new QGroupBox(QStringLiteral(u"类型"), this);
  rgType = BillRadios(this, typeBox, kinds, 3);
  auto* widthBox = new QGroupBox(QStringLiteral(u"纸张大小"), this);
  rgWidth = BillRadios(this, widthBox, widths, 4);
  GroupBox1 = new QGroupBox(QStringLiteral(u"自定义设置"), this);
  auto* custom = new QFormLayout(GroupBox1);
  edtTitle = ParameterEdit(GroupBox1, custom, "edtTitle", QStringLiteral(u"标  题："));
  // pnlCard and pnlViewCard share one place in the form: Choose shows the address and phone for
  // kinds 0 and 1, or the free text for kinds 2 and 3.
  pnlCard = new QWidget(GroupBox1);
  auto* card = new QFormLayout(pnlCard);
  card->setContentsMargins(0, 0, 0, 0);
  edtAddress = ParameterEdit(pnlCard, card, "edtAddress", QStringLiteral(u"地  址："));
  edtPhone = ParameterEdit(pnlCard, card, "edtPhone", QStringLiteral(u"电  话："));
  custom->addRow(pnlCard);
  pnlViewCard = new QWidget(GroupBox1);
  auto* viewCard = new QFormLayout(pnlViewCard);
  viewCard->setContentsMargins(0, 0, 0, 0);
  mmoViewCardContent = new QPlainTextEdit(pnlViewCard);
  mmoViewCardContent->setObjectName(QStringLiteral("mmoViewCardContent"));
  mmoViewCardContent->setMaximumHeight(80);
  viewCard->addRow(QStringLiteral(u"自定义信息"), mmoViewCardContent);
  custom->addRow(pnlViewCard);
  pnlViewCard->hide();
  edtTop = ParameterEdit(GroupBox1, custom, "edtTop", QStringLiteral(u"上边距："));
  edtLeft = ParameterEdit(GroupBox1, custom, "edtLeft", QStringLiteral(u"左边距："));
  edtBottom = ParameterEdit(GroupBox1, custom, "edtBottom", QStringLiteral(u"下边距："));
  edtRight = ParameterEdit(GroupBox1, custom, "edtRight", QStringLiteral(u"右边距："));
  frPreview1 = new TReportPreview(this);
  frPreview1->setObjectName(QStringLiteral("frPreview1"));
  auto* buttons = new QHBoxLayout;
  btnSave = CommandButton(this, buttons, "btnSave", QStringLiteral(u"保存"));
  btnDefault = CommandButton(this, buttons, "btnDefault", QStringLiteral(u"设为默认纸"));
  btnDesign = CommandButton(this, buttons, "btnDesign", QStringLiteral(u"高级设置"));
  btnPrint = CommandButton(this, buttons, "btnPrint", QStringLiteral(u"测试打印"));
  btnTyperEdit = CommandButton(this, buttons, "btnTyperEdit", QStringLiteral(u"打印机设置"));
  buttons->addStretch();
  bbtnExit = CommandButton(this, buttons, "bbtnExit", QStringLiteral(u"返回(&R)"));
  pnlAWoke = SavedHintPanel(this);
  auto* left = new QVBoxLayout;
  left->addWidget(typeBox);
  left->addWidget(widthBox);
  left->addWidget(GroupBox1);
  left->addStretch();
  auto* body = new QHBoxLayout;
  body->addLayout(left, 2);
  body->addWidget(frPreview1, 3);
  auto* top = new QVBoxLayout(this);
  top->addLayout(body, 1);
  top->addWidget(pnlAWoke);
  top->addLayout(buttons);
  // idClicked comes from user clicks and not from setChecked, so the setChecked calls inside
  // Choose don't start a second load.
  const auto chosen = [this] { RunShowingFailure([this] { Choose(rgType->checkedId(), rgWidth->checkedId()); }); };
  connect(rgType, &QButtonGroup::idClicked, this, chosen);
  connect(rgWidth, &QButtonGroup::idClicked, this, chosen);
  connect(btnSave, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { SaveTemplate(); }); });
  connect(btnDefault, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { SaveWidthAsDefault(); }); });
  connect(btnDesign, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { Design(); }); });
  connect(btnPrint, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { TestPrint(); }); });
  connect(btnTyperEdit, &QPushButton::clicked, this, [this] {
    TPrinterEdiTForm printers(this);
    printers.exec();
  });
  connect(bbtnExit, &QPushButton::clicked, this, &QDialog::reject);
  // The preview needs its report before the first Choose below, which ends in PrepareAndShow.
  frPreview1->SetReport(FReport.get());
  RunShowingFailure([this] {
    // The sample datasets must be open before Choose, because ShowPreview binds them to the
    // template just loaded.
    FSamples.Prepare();
    Choose(0, 0);
  });
  resize(1000, 700);
}

TPrintParameterEdiTForm::~TPrintParameterEdiTForm() {
  // frPreview1 is a child widget, deleted by the base class destructor after FReport is already
  // gone. Detaching it here keeps it from holding a dangling pointer.
  frPreview1->SetReport(nullptr);
  FSamples.Close();
}

void TPrintParameterEdiTForm::done(int aResult) {
  // Runs when the dialog is accepted or rejected, so the shared sample datasets are released then
  // and not just at destruction. The destructor repeats both steps without harm: by then the list
  // of opened datasets is empty.
  frPreview1->SetReport(nullptr);
  FSamples.Close();
  TBaseForm::done(aResult);
}

void TPrintParameterEdiTForm::Show(const QStringList& aMessages) {
  for (const QString& m : aMessages) TemplateNotice(m);
}

void TPrintParameterEdiTForm::SetCustomEditsEnabled(bool aOn) {
  for (QLineEdit* e : {edtTitle, edtAddress, edtPhone, edtTop, edtBottom, edtLeft, edtRight}) e->setEnabled(aOn);
}

void TPrintParameterEdiTForm::Buttons() {
  btnSave->setEnabled(FEditor.CanSave());
  btnDefault->setEnabled(FEditor.CanSetDefault());
}

void TPrintParameterEdiTForm::ShowPreview() {
  // Bindings from the previous template are dropped first. Then each dataset the new template
  // names is bound if the samples have one of that name; the others stay unbound.
  FReport->UnbindDataSets();
  for (const TReportDataSetDef& d : FReport->Template().DataSets)
    if (TClientDataSet* ds = FSamples.Find(d.Name)) FReport->BindDataSet(d.Name, ds);
  frPreview1->PrepareAndShow();
}

void TPrintParameterEdiTForm::ShowParameters() {
  QStringList messages;
  // Read fills what it can and adds a message for each missing text object, so the edits are set
  // even when something was reported.
  const TBillParameters p = FEditor.Read(messages);
  Show(messages);
  edtTitle->setText(p.Title);
  edtAddress->setText(p.Address);
  edtPhone->setText(p.Phone);
  mmoViewCardContent->setPlainText(p.Content);
  edtLeft->setText(p.Left);
  edtRight->setText(p.Right);
  edtTop->setText(p.Top);
  edtBottom->setText(p.Bottom);
}

TBillParameters TPrintParameterEdiTForm::Typed() const {
  // Margins are passed on as raw text; TBillTemplateEditor::Apply checks that they are numbers.
  TBillParameters p;
  p.Title = edtTitle->text();
  p.Address = edtAddress->text();
  p.Phone = edtPhone->text();
  p.Content = mmoViewCardContent->toPlainText();
  p.Left = edtLeft->text();
  p.Right = edtRight->text();
  p.Top = edtTop->text();
  p.Bottom = edtBottom->text();
  return p;
}

void TPrintParameterEdiTForm::Choose(int aKind, int aWidth) {
  // Choose is also called from code, as after SaveWidthAsDefault, so the radios are brought in
  // line with the arguments here.
  if (rgType->checkedId() != aKind) rgType->button(aKind)->setChecked(true);
  if (rgWidth->checkedId() != aWidth) rgWidth->button(aWidth)->setChecked(true);
  GroupBox1->setEnabled(true);
  // Kinds 0 and 1 have an address and phone, 2 and 3 a free text. Kinds 4 and 5 switch the whole
  // group off.
  if (aKind <= 1) {
    pnlCard->show();
    pnlViewCard->hide();
  } else if (aKind <= 3) {
    pnlCard->hide();
    pnlViewCard->show();
  } else {
    GroupBox1->setEnabled(false);
  }
  QStringList messages;
  // When the template file is missing, the messages say so, and the edits and preview keep what
  // they showed before.
  const bool loaded = FEditor.Choose(aKind, aWidth, messages);
  Show(messages);
  if (loaded) {
    ShowParameters();
    ShowPreview();
  }
  // Parameters can be typed just for width 0, the default template. For kinds 4 and 5 they stay
  // off even then, because Qt keeps a child disabled while its parent, GroupBox1, is disabled.
  SetCustomEditsEnabled(aWidth == 0);
  Buttons();
}

// Both kinds of save share this path; aSave is the editor method to run on the typed values.
bool TPrintParameterEdiTForm::Saved(bool (TBillTemplateEditor::*aSave)(const TBillParameters&, QStringList&, int&)) {
  QStringList messages;
  // Stays -1 when no margin was at fault, including when the editor returns before checking them.
  int bad = -1;
  const bool saved = (FEditor.*aSave)(Typed(), messages, bad);
  Show(messages);
  // The order must match the margin arrays in TBillTemplateEditor::Apply, since bad is an index
  // into them: 2 means the top margin, so edtTop is set to "0".
  QLineEdit* margins[] = {edtLeft, edtRight, edtTop, edtBottom};
  if (bad >= 0) margins[bad]->setText(QStringLiteral("0"));
  if (saved) ShowPanelHint(pnlAWoke, Qt::red, 1000);
  return saved;
}

void TPrintParameterEdiTForm::SaveTemplate() {
  if (!FEditor.CanSave()) return;
  Saved(&TBillTemplateEditor::SaveTemplate);
  // Redrawn even after a refused save, because Apply puts the texts into the report before it
  // checks the margins.
  ShowPreview();
}

void TPrintParameterEdiTForm::SaveWidthAsDefault() {
  // On success the dialog moves to width 0, which loads the file just written and opens the edits
  // for it.
  if (FEditor.CanSetDefault() && Saved(&TBillTemplateEditor::SaveWidthAsDefault)) Choose(FEditor.Kind(), 0);
}

void TPrintParameterEdiTForm::TestPrint() {
  // Without a loaded template the report would still hold an earlier one, so nothing is printed.
  if (!FEditor.ChosenLoaded()) return;
  const TAppInfo info;
  // Kind 0 uses the checkout printer, kind 1 the supplement printer, and the remaining kinds the
  // view card printer.
  const TAppInfoKey key = FEditor.Kind() == 0   ? TAppInfoKey::CheckOutPrinter
                          : FEditor.Kind() == 1 ? TAppInfoKey::SupplementPrinter
                                                : TAppInfoKey::ViewCardPrinter;
  const QString name = info.ReadText(key);
  // A stored name that is not installed is replaced by an empty PrinterName instead of being
  // handed to the print.
  FReport->PrinterName = InstalledPrinterNames().contains(name) ? name : QString();
  FReport->Print();
  // Puts the process's working directory back on the application folder, wherever it stood after
  // the print.
  QDir::setCurrent(WexoAppPath());
}

void TPrintParameterEdiTForm::Design() {
  // The designer works on the same report object the editor saves, so the preview is refreshed
  // from it and a later save writes its changes too.
  TReportDesignerForm::Design(*FReport, this);
  QDir::setCurrent(WexoAppPath());
  frPreview1->Refresh();
}
