/*
 * Builds and runs the form for adding or editing one worker, with the record, its contacts and its
 * save rules held in FEdit. AddEdit, AddList and AddCheck tie a widget to a field name and pass
 * user input to WriteField, while ShowRecord carries values the other way. SetID comes first: it
 * loads a worker, then refreshes photo, fields, card rights and access. Rights and trait ticks,
 * the photo mark and the thumbnail path stay in the form until Save hands them to FEdit.Save.
 * Lookup lists are filled once, in the constructor, from shared data sets and two rule clients.
 */
#include "staff/forms/worker_edit_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "checkout/checkout_messages.h"
#include "devices/device_services.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/popedom.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/staff/batch_dispose_option_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"

namespace {

// Membership here decides three things for a field: AddEdit gives it the date mask, ShowRecord
// formats it as yyyy-MM-dd, and WriteField parses it back to a date. A new date box has to be
// listed here to get all three.
const QStringList WorkerDateFields{QStringLiteral("F_BORNDATE"), QStringLiteral("F_LUNARYBORNDATE"),
                                   QStringLiteral("F_JOINDATE"), QStringLiteral("F_DIMISSIONDATE"),
                                   QStringLiteral("F_STARTWORKINGDATE")};
// WriteField stores these as doubles and leaves the value empty for blank text. F_CARDTYPE is a
// combo box, but its item data is digits, so it belongs here too.
const QStringList WorkerNumberFields{QStringLiteral("F_DEDUCTQUOTIETY"), QStringLiteral("F_NAMEDEDUCTQUOTIETY"),
                                     QStringLiteral("F_SALARY"), QStringLiteral("F_STATURE"), QStringLiteral("F_ATTID"),
                                     QStringLiteral("F_CARDTYPE")};
// The mask 9999-99-99 with its digits blank, shown by ShowRecord for a null date. It does not
// parse as a date, so reading it back yields an invalid QDate.
constexpr const char* EmptyDateText = "    -  -  ";

// Gives an invalid QDate for a null box, an unfinished entry or an impossible day such as
// 2023-02-30, so callers need just one isValid check.
QDate BoxDate(const QLineEdit* aBox) {
  return aBox ? QDate::fromString(aBox->text().trimmed(), QStringLiteral("yyyy-MM-dd")) : QDate();
}

// The name becomes the visible text and the key becomes the item data, which ShowRecord searches
// and the list handler writes. The list is cleared first, so a missing or inactive data set leaves
// at most the blank entry. Record numbers run from 1, and the loop leaves the data set on its last
// record, which matters to other users of a shared set.
void FillList(QComboBox* aList, TClientDataSet* aRows, const char* aKey, const char* aName, bool aBlank = true) {
  aList->clear();
  if (aBlank) aList->addItem(QString(), QString());
  if (!aRows || !aRows->Active()) return;
  for (int i = 1; i <= aRows->RecordCount(); ++i) {
    aRows->SetRecNo(i);
    aList->addItem(aRows->FieldByName(QLatin1String(aName))->AsString(),
                   aRows->FieldByName(QLatin1String(aKey))->AsString());
  }
}

// Plain concatenation, so WexoAppPath() has to end with a separator.
QString GridIniFile(const QString& aName) { return WexoAppPath() + QStringLiteral("GridIni/") + aName; }

}  // namespace

// Returns false when the picture cannot be read, a target size is zero or negative, or the file
// cannot be written. ImportPhoto then carries on without a thumbnail.
bool MakeWorkerThumbnail(const QString& aPicture, const QString& aThumbnail, int aWidth, int aHeight) {
  QImageReader reader(aPicture);
  // The format is taken from the file's bytes, so a PNG that was renamed to .jpg can still be
  // read.
  reader.setDecideFormatFromContent(true);
  const QImage image = reader.read();
  if (image.isNull() || image.width() == 0 || image.height() == 0 || aWidth <= 0 || aHeight <= 0) return false;
  // JPEG has no alpha channel, hence the conversion to plain RGB. The aspect ratio is ignored, so
  // the result has exactly the requested size: a 400x400 picture asked for at 100x150 comes out
  // stretched to 100x150.
  return image.convertToFormat(QImage::Format_RGB888)
      .scaled(aWidth, aHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .save(aThumbnail, "JPG");
}

// Works in a fixed order. The widgets come first, because Box and List return null for a field
// that has not been added yet and the later steps use their results unchecked. FillLists follows,
// then the saved copy choice, which needs a filled list. The special handlers are connected last,
// after the general ones from AddEdit and AddList. Qt calls slots in connection order, so a field
// is already written when its special handler runs.
TWorkerEdiTForm::TWorkerEdiTForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FTemplates(std::make_unique<TClientDataSet>(QStringLiteral("cdsDisposeOption"))),
      FCopyWorkers(std::make_unique<TClientDataSet>(QStringLiteral("cdsCopyWorker"))) {
  setWindowTitle(QStringLiteral(u"职员编辑"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  root->addLayout(top, 1);
  grpMain = new QGroupBox(this);
  auto* main = new QGridLayout(grpMain);
  top->addWidget(grpMain, 1);
  int row = 0, col = 0;
  // Lays out captioned fields four to a row, each taking a label column and a widget column. With
  // col 2 and span 2 the label goes in column 4 and the widget fills columns 5 to 7. A field that
  // would pass the fourth place moves to the next row first. The position lives in row and col
  // outside the lambda, so it carries on from call to call.
  auto place = [&](QGridLayout* g, const QString& caption, QWidget* w, int span = 1) {
    if (col + span > 4) {
      ++row;
      col = 0;
    }
    g->addWidget(new QLabel(caption, g->parentWidget()), row, col * 2);
    g->addWidget(w, row, col * 2 + 1, 1, span * 2 - 1);
    col += span;
  };
  place(main, QStringLiteral(u"工   号*"), AddEdit(grpMain, QStringLiteral("F_ID"), 10));
  place(main, QStringLiteral(u"姓   名*"), AddEdit(grpMain, QStringLiteral("F_NAME"), 20));
  place(main, QStringLiteral(u"性    别"), AddList(grpMain, QStringLiteral("F_SEX"), false));
  place(main, QStringLiteral(u"出生日期"), AddEdit(grpMain, QStringLiteral("F_BORNDATE"), 0));
  place(main, QStringLiteral(u"农历生日"), AddEdit(grpMain, QStringLiteral("F_LUNARYBORNDATE"), 0));
  place(main, QStringLiteral(u"生    肖"), AddEdit(grpMain, QStringLiteral("F_ZODIAC"), 1));
  place(main, QStringLiteral(u"联系电话"), AddEdit(grpMain, QStringLiteral("F_TELEPHONE"), 30));
  place(main, QStringLiteral(u"职    务"), AddList(grpMain, QStringLiteral("F_HEADSHIPID"), false));
  {
    // The edit and its length counter share one grid cell through this small container. The edit
    // has another parent than its neighbours, yet Box still finds it, since lookup goes by field
    // name.
    auto* idBox = new QWidget(grpMain);
    auto* h = new QHBoxLayout(idBox);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(AddEdit(idBox, QStringLiteral("F_IDCARD"), 30), 1);
    lblIdLength = new QLabel(QStringLiteral("0"), idBox);
    lblIdLength->setStyleSheet(QStringLiteral("color: red"));
    lblIdLength->setMinimumWidth(20);
    h->addWidget(lblIdLength);
    place(main, QStringLiteral(u"身份证号"), idBox);
  }
  place(main, QStringLiteral(u"加盟日期"), AddEdit(grpMain, QStringLiteral("F_JOINDATE"), 0));
  place(main, QStringLiteral(u"状    态"), AddList(grpMain, QStringLiteral("F_STATE"), false));
  place(main, QStringLiteral(u"离职时间"), AddEdit(grpMain, QStringLiteral("F_DIMISSIONDATE"), 0));
  place(main, QStringLiteral(u"店    号"), AddList(grpMain, QStringLiteral("F_SHOPID"), false));
  place(main, QStringLiteral(u"队    名"), AddList(grpMain, QStringLiteral("F_TEAMID"), false));
  place(main, QStringLiteral(u"技 师 房"), AddList(grpMain, QStringLiteral("F_WORKERROOMID"), false));
  place(main, QStringLiteral(u"排班模板"), AddList(grpMain, QStringLiteral("F_DISPOSEOPTIONID"), false));
  place(main, QStringLiteral(u"昵    称"), AddEdit(grpMain, QStringLiteral("F_PETNAME"), 20));
  place(main, QStringLiteral(u"QQ 号码"), AddEdit(grpMain, QStringLiteral("F_QQ"), 50));
  // Each coefficient is a pair in one cell: the number, and a list holding its unit, percent or
  // yuan.
  for (auto [field, kind, caption] :
       {std::tuple{"F_DEDUCTQUOTIETY", "F_DEDUCTQUOTIETYTYPE", u"提成系数"},
        std::tuple{"F_NAMEDEDUCTQUOTIETY", "F_NAMEDEDUCTQUOTIETYTYPE", u"指定系数"}}) {
    auto* w = new QWidget(grpMain);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(AddEdit(w, QLatin1String(field), 0), 1);
    h->addWidget(AddList(w, QLatin1String(kind), false));
    place(main, QString::fromUtf16(caption), w);
  }
  Box(QStringLiteral("F_DEDUCTQUOTIETY"))
      ->setToolTip(QStringLiteral(u"真实提成＝项目提成*提成系数\r注：系数为0时不提成"));
  Box(QStringLiteral("F_NAMEDEDUCTQUOTIETY"))
      ->setToolTip(QStringLiteral(u"真实指定提成＝项目指定提成*提成系数\r注：系数为0时不提成"));
  chkDeductEnable = AddCheck(grpMain, QStringLiteral("F_ISDEDUCTENABLE"), QStringLiteral(u"固定提成使用系数"));
  // The check box carries its own caption, so it is placed by hand and repeats the wrapping of the
  // lambda. The twenty fields before it fill five rows exactly, so col is 4 here and the box
  // starts a new row.
  if (col >= 4) {
    ++row;
    col = 0;
  }
  main->addWidget(chkDeductEnable, row, col * 2, 1, 2);
  ++col;
  QLineEdit* salary = AddEdit(grpMain, QStringLiteral("F_SALARY"), 0);
  // Without right 254 the real salary box is hidden and a disabled box showing 0 takes its place.
  // The real box stays registered in FEdits, so ShowRecord still fills it; the substitute is tied
  // to no field.
  if (!HasPopedom(254)) {
    salary->hide();
    auto* zero = new QLineEdit(QStringLiteral("0"), grpMain);
    zero->setEnabled(false);
    place(main, QStringLiteral(u"基本工资"), zero);
  } else {
    place(main, QStringLiteral(u"基本工资"), salary);
  }
  place(main, QStringLiteral(u"家庭地址"), AddEdit(grpMain, QStringLiteral("F_ADDRESS"), 200), 2);
  place(main, QStringLiteral(u"备    注"), AddEdit(grpMain, QStringLiteral("F_REMARK"), 250), 2);

  // The photo beside the main group.
  auto* photoSide = new QVBoxLayout();
  top->addLayout(photoSide);
  lblPhoto = new QLabel(this);
  lblPhoto->setFixedSize(150, 180);
  lblPhoto->setFrameShape(QFrame::Box);
  lblPhoto->setAlignment(Qt::AlignCenter);
  photoSide->addWidget(lblPhoto);
  auto* photoButtons = new QHBoxLayout();
  photoSide->addLayout(photoButtons);
  btnCamera = new QPushButton(QStringLiteral(u"拍照(&P)"), this);
  btnImport = new QPushButton(QStringLiteral(u"导入(&D)"), this);
  photoButtons->addWidget(btnCamera);
  photoButtons->addWidget(btnImport);
  photoSide->addStretch();

  auto* middle = new QHBoxLayout();
  root->addLayout(middle);
  grpCard = new QGroupBox(this);
  auto* card = new QGridLayout(grpCard);
  card->addWidget(new QLabel(QStringLiteral(u"卡    号"), grpCard), 0, 0);
  card->addWidget(AddEdit(grpCard, QStringLiteral("F_CARDID"), 50), 0, 1);
  card->addWidget(AddList(grpCard, QStringLiteral("F_CARDTYPE"), false), 0, 2);
  lblRights = new QLabel(QStringLiteral(u"职员权限"), grpCard);
  card->addWidget(lblRights, 1, 0);
  lstRights = new QListWidget(grpCard);
  lstRights->setMaximumHeight(70);
  card->addWidget(lstRights, 1, 1, 1, 2);
  middle->addWidget(grpCard, 1);
  grpRights = new QGroupBox(this);
  auto* att = new QGridLayout(grpRights);
  lblAtt = new QLabel(QStringLiteral(u"考勤号*"), grpRights);
  att->addWidget(lblAtt, 0, 0);
  att->addWidget(AddEdit(grpRights, QStringLiteral("F_ATTID"), 0), 0, 1);
  lblTraits = new QLabel(QStringLiteral(u"职务标记"), grpRights);
  att->addWidget(lblTraits, 1, 0);
  lstTraits = new QListWidget(grpRights);
  lstTraits->setMaximumHeight(70);
  att->addWidget(lstTraits, 1, 1);
  middle->addWidget(grpRights, 1);

  tabs = new QTabWidget(this);
  root->addWidget(tabs, 1);
  auto* records = new QWidget(tabs);
  auto* rec = new QGridLayout(records);
  // The lambda shares row and col with the main group, so they go back to zero before the second
  // grid is filled.
  row = 0;
  col = 0;
  place(rec, QStringLiteral(u"档 案 号"), AddEdit(records, QStringLiteral("F_DOCUMENT"), 10));
  place(rec, QStringLiteral(u"真实姓名"), AddEdit(records, QStringLiteral("F_TRUENAME"), 10));
  place(rec, QStringLiteral(u"特    长"), AddEdit(records, QStringLiteral("F_STRONGSUIT"), 50));
  place(rec, QStringLiteral(u"民    族"), AddEdit(records, QStringLiteral("F_NATION"), 30));
  place(rec, QStringLiteral(u"身    高(公分)"), AddEdit(records, QStringLiteral("F_STATURE"), 3));
  place(rec, QStringLiteral(u"文化程度"), AddList(records, QStringLiteral("F_DIPLOMA"), true));
  place(rec, QStringLiteral(u"健康状况"), AddEdit(records, QStringLiteral("F_HEALTH"), 20));
  place(rec, QStringLiteral(u"上岗日期"), AddEdit(records, QStringLiteral("F_STARTWORKINGDATE"), 0));
  place(rec, QStringLiteral(u"家庭关系"), AddEdit(records, QStringLiteral("F_FAMILY"), 500), 2);
  place(rec, QStringLiteral(u"工作履历"), AddEdit(records, QStringLiteral("F_EXPERIENCE"), 500), 2);
  ++row;
  rec->addWidget(AddCheck(records, QStringLiteral("F_ISARCHIVES"), QStringLiteral(u"已有档案")), row, 1);
  rec->addWidget(AddCheck(records, QStringLiteral("F_ISCONTRACT"), QStringLiteral(u"已签合同")), row, 3);
  rec->addWidget(AddCheck(records, QStringLiteral("F_ISMARRY"), QStringLiteral(u"已  婚")), row, 5);
  tabs->addTab(records, QStringLiteral(u"档案资料"));
  tabFriends = new QWidget(tabs);
  auto* friends = new QVBoxLayout(tabFriends);
  grdContacts = new QTableView(tabFriends);
  friends->addWidget(grdContacts, 1);
  auto* contactBar = new QHBoxLayout();
  friends->addLayout(contactBar);
  btnAddContact = new QPushButton(QStringLiteral(u"新增"), tabFriends);
  btnDeleteContact = new QPushButton(QStringLiteral(u"删除"), tabFriends);
  lblContactCount = new QLabel(QStringLiteral(u"合计:0"), tabFriends);
  contactBar->addWidget(btnAddContact);
  contactBar->addWidget(btnDeleteContact);
  contactBar->addWidget(lblContactCount);
  contactBar->addStretch();
  tabs->addTab(tabFriends, QStringLiteral(u"朋友圈"));
  // The model reads the contact set inside FEdit directly. Code that changes that set has to call
  // Refresh afterwards, as the two contact buttons and ShowRecord do.
  FContactModel = new TDataSetModel(&FEdit.Contacts(), this);
  FContactModel->SetColumns({{QStringLiteral("F_NAME"), QStringLiteral(u"姓名")},
                             {QStringLiteral("F_RELATIONTYPE"), QStringLiteral(u"关系")},
                             {QStringLiteral("F_TELEPHONE"), QStringLiteral(u"联系电话")},
                             {QStringLiteral("F_WORKINGPLACE"), QStringLiteral(u"工作单位")}});
  grdContacts->setModel(FContactModel);
  new TDataSetSelectionSync(grdContacts, FContactModel);

  auto* bottom = new QHBoxLayout();
  root->addLayout(bottom);
  chkCopy = new QCheckBox(QStringLiteral(u"复制"), this);
  cbbCopyWorker = new QComboBox(this);
  cbbCopyWorker->setMinimumWidth(140);
  bottom->addWidget(chkCopy);
  bottom->addWidget(cbbCopyWorker);
  bottom->addWidget(new QLabel(QStringLiteral(u"的排班表"), this));
  lblSaved = new QLabel(QStringLiteral(u"恭喜,保存成功"), this);
  lblSaved->setStyleSheet(QStringLiteral("color: red"));
  lblSaved->hide();
  bottom->addWidget(lblSaved);
  bottom->addStretch();
  btnRoster = new QPushButton(QStringLiteral(u"排班(&D)"), this);
  btnCommemorate = new QPushButton(QStringLiteral(u"重要提醒(&Z)"), this);
  btnSave = new QPushButton(QStringLiteral(u"保存(&S)"), this);
  btnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  for (QPushButton* b : {btnRoster, btnCommemorate, btnSave, btnReturn}) bottom->addWidget(b);

  // Opening: rights, lookups, and what the shop parameters show.
  const bool coefficients = HasPopedom(301);
  // Right 301 governs both coefficients, their units and the fixed deduction check box. The
  // numbers become read-only, so they can still be selected and copied, while the lists and the
  // check box are disabled.
  for (const char* f : {"F_DEDUCTQUOTIETY", "F_NAMEDEDUCTQUOTIETY"}) Box(QLatin1String(f))->setReadOnly(!coefficients);
  for (const char* f : {"F_DEDUCTQUOTIETYTYPE", "F_NAMEDEDUCTQUOTIETYTYPE"}) List(QLatin1String(f))->setEnabled(coefficients);
  chkDeductEnable->setEnabled(coefficients);
  FillLists();
  if (CurrentShopID.isEmpty()) List(QStringLiteral("F_SHOPID"))->setEnabled(false);
  lblAtt->setVisible(ShopParameter.IsUseATT);
  Box(QStringLiteral("F_ATTID"))->setVisible(ShopParameter.IsUseATT);
  lblTraits->setVisible(ShopParameter.IsUseWorkerQueue);
  lstTraits->setVisible(ShopParameter.IsUseWorkerQueue);
  {
    TIniFile ini(GridIniFile(QStringLiteral("WorkerEditPlug.Ini")));
    chkCopy->setChecked(ini.ReadBool(QStringLiteral("Copy"), QStringLiteral("Checked"), false));
    // The remembered worker is looked up by ID in the list FillLists has just built. If that
    // worker is no longer there, the blank entry stays selected.
    const int at = cbbCopyWorker->findData(ini.ReadString(QStringLiteral("Copy"), QStringLiteral("WorkerID"), QString()));
    if (at >= 0) cbbCopyWorker->setCurrentIndex(at);
  }

  // Pressing the return button takes the focus from the box and so ends the edit. The mouse test
  // keeps the check, and any message it would raise, from getting in the way of leaving the form.
  // The ID card box does the same.
  connect(Box(QStringLiteral("F_ID")), &QLineEdit::editingFinished, this, [this] {
    if (!btnReturn->underMouse()) NumberLeft();
  });
  connect(Box(QStringLiteral("F_IDCARD")), &QLineEdit::textChanged, this,
          [this](const QString& t) { lblIdLength->setText(QString::number(t.size())); });
  connect(Box(QStringLiteral("F_IDCARD")), &QLineEdit::editingFinished, this, [this] {
    if (!btnReturn->underMouse()) IdCardLeft();
  });
  for (const char* f : {"F_BORNDATE", "F_JOINDATE", "F_STARTWORKINGDATE", "F_DIMISSIONDATE"})
    connect(Box(QLatin1String(f)), &QLineEdit::editingFinished, this, [this] { DatesLeft(); });
  connect(Box(QStringLiteral("F_LUNARYBORNDATE")), &QLineEdit::editingFinished, this, [this] { LunarLeft(); });
  // The general handler has already written the new type, which BuildRights reads from the record.
  // The signal also comes when the same type is picked again; the list is then rebuilt and its
  // ticks go back to the stored rights.
  connect(List(QStringLiteral("F_CARDTYPE")), qOverload<int>(&QComboBox::activated), this, [this] { BuildRights(); });
  connect(List(QStringLiteral("F_DISPOSEOPTIONID")), qOverload<int>(&QComboBox::activated), this,
          [this] { TemplateLeft(); });
  connect(btnCamera, &QPushButton::clicked, this, [this] { TakePhoto(); });
  connect(btnImport, &QPushButton::clicked, this, [this] {
    // AskPicture, when set, replaces the file dialog and supplies the path. An empty path means
    // nothing was chosen.
    const QString file = AskPicture ? AskPicture()
                                    : QFileDialog::getOpenFileName(
                                          this, QString(), QString(),
                                          QStringLiteral("*.png *.gif *.jpg *.jpeg *.bmp *.tif *.tiff *.ico *.emf *.wmf"));
    // A file dialog can change the working directory of the process, so it is set back to the
    // application folder, even when the choice was cancelled.
    QDir::setCurrent(WexoAppPath());
    if (!file.isEmpty()) ImportPhoto(file);
  });
  connect(btnRoster, &QPushButton::clicked, this, [this] { OpenRoster(); });
  connect(btnCommemorate, &QPushButton::clicked, this, [this] { OpenCommemorate(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { close(); });
  // The new row is posted at once, so it counts in the total and appears in the grid before
  // anything is typed into it.
  connect(btnAddContact, &QPushButton::clicked, this, [this] {
    FEdit.AppendContact();
    FEdit.Contacts().Post();
    FContactModel->Refresh();
    lblContactCount->setText(QStringLiteral(u"合计:%1").arg(FEdit.Contacts().RecordCount()));
  });
  connect(btnDeleteContact, &QPushButton::clicked, this, [this] {
    // Delete acts on the current record, so an empty set has to be left alone.
    if (FEdit.Contacts().IsEmpty()) return;
    FEdit.Contacts().Delete();
    FContactModel->Refresh();
    lblContactCount->setText(QStringLiteral(u"合计:%1").arg(FEdit.Contacts().RecordCount()));
  });
  connect(lstRights, &QListWidget::itemChanged, this, [] {});
  resize(980, 700);
}

// Child widgets are destroyed by the base class, after the members of this class have gone. A
// handler running then would reach into a dead FEdit, so their connections to the form are cut
// while it is still whole.
TWorkerEdiTForm::~TWorkerEdiTForm() {
  // Boxes losing the focus while they go write nothing more.
  for (QWidget* w : findChildren<QWidget*>()) w->disconnect(this);
  // The model is a child of the form and outlives the contact set it points to, so it has to let
  // go of the set here.
  FContactModel->SetDataSet(nullptr);
}

// Creates the box, registers it under the field name and writes its text to the record when
// editing ends. An aMax of 0 sets no length limit. A field name must start with a two-character
// prefix, which the object name drops: F_IDCARD becomes dbeIDCARD. Adding the same field twice
// would leave Box with the later widget.
QLineEdit* TWorkerEdiTForm::AddEdit(QWidget* aParent, const QString& aField, int aMax) {
  auto* e = new QLineEdit(aParent);
  e->setObjectName(QStringLiteral("dbe") + aField.mid(2));
  if (WorkerDateFields.contains(aField)) {
    e->setInputMask(QStringLiteral("9999-99-99; "));
    e->setMinimumWidth(DayWidth(e));
  } else if (aMax > 0) {
    e->setMaxLength(aMax);
  }
  FEdits[aField] = e;
  connect(e, &QLineEdit::editingFinished, this, [this, e, aField] { WriteField(aField, e->text()); });
  return e;
}

// The activated signal comes from a choice by the user and not from setCurrentIndex, so showing a
// record does not write it back. Items without data, such as those of F_DIPLOMA, are written by
// their text. Text typed into an editable list picks no item, hence the second handler on its line
// edit.
QComboBox* TWorkerEdiTForm::AddList(QWidget* aParent, const QString& aField, bool aEditable) {
  auto* c = new QComboBox(aParent);
  c->setEditable(aEditable);
  FLists[aField] = c;
  connect(c, qOverload<int>(&QComboBox::activated), this, [this, c, aField](int) {
    WriteField(aField, c->currentData().isValid() ? c->currentData().toString() : c->currentText());
  });
  if (aEditable)
    connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this, c, aField] { WriteField(aField, c->currentText()); });
  return c;
}

// Stores 1 or 0. The clicked signal is not sent by setChecked, which lets ShowRecord set the boxes
// without blocking signals.
QCheckBox* TWorkerEdiTForm::AddCheck(QWidget* aParent, const QString& aField, const QString& aCaption) {
  auto* c = new QCheckBox(aCaption, aParent);
  FChecks[aField] = c;
  connect(c, &QCheckBox::clicked, this,
          [this, aField](bool on) { WriteField(aField, on ? QStringLiteral("1") : QStringLiteral("0")); });
  return c;
}

// Null for a field that has no edit box, including fields shown as lists or check boxes.
QLineEdit* TWorkerEdiTForm::Box(const QString& aField) const {
  const auto it = FEdits.find(aField);
  return it == FEdits.end() ? nullptr : it->second;
}

QComboBox* TWorkerEdiTForm::List(const QString& aField) const {
  const auto it = FLists.find(aField);
  return it == FLists.end() ? nullptr : it->second;
}

void TWorkerEdiTForm::FillLists() {
  List(QStringLiteral("F_SEX"))->addItems({QStringLiteral(u"男"), QStringLiteral(u"女")});
  // The items need data as well as text: ShowRecord finds the stored value through findData.
  for (const QString& s : {QStringLiteral(u"男"), QStringLiteral(u"女")})
    List(QStringLiteral("F_SEX"))->setItemData(List(QStringLiteral("F_SEX"))->findText(s), s);
  for (const char16_t* s : {u"正常", u"请假", u"休息", u"暂停", u"离职", u"其它"})
    List(QStringLiteral("F_STATE"))->addItem(QString::fromUtf16(s), QString::fromUtf16(s));
  for (const char* f : {"F_DEDUCTQUOTIETYTYPE", "F_NAMEDEDUCTQUOTIETYTYPE"})
    for (const char16_t* s : {u"%", u"元"}) List(QLatin1String(f))->addItem(QString::fromUtf16(s), QString::fromUtf16(s));
  for (const char16_t* s : {u"本科以上", u"本科", u"专科", u"高中", u"初中", u"小学"})
    List(QStringLiteral("F_DIPLOMA"))->addItem(QString::fromUtf16(s));
  QComboBox* cards = List(QStringLiteral("F_CARDTYPE"));
  cards->addItem(QString(), QString());
  // The position in this list is the stored code, from 1 for the first card to 5 for the last.
  // Inserting a name in the middle would change the meaning of codes already saved.
  int n = 0;
  for (const char16_t* s : {u"领班卡", u"技师卡", u"清理卡", u"茶水卡", u"小项卡"})
    cards->addItem(QString::fromUtf16(s), QString::number(++n));
  FillList(List(QStringLiteral("F_HEADSHIPID")), BaseDSSM ? BaseDSSM->cdsT_HEADSHIP : nullptr, "F_ID", "F_NAME");
  FillList(List(QStringLiteral("F_TEAMID")), BaseDSSM ? BaseDSSM->cdsT_TEAM : nullptr, "F_ID", "F_NAME");
  FillList(List(QStringLiteral("F_SHOPID")), CdsDSSM ? CdsDSSM->cdsShop() : nullptr, "F_ID", "F_ID");
  FillList(List(QStringLiteral("F_WORKERROOMID")), CdsDSSM ? CdsDSSM->cdsWorkerRoom() : nullptr, "F_ID", "F_NAME");
  try {
    // The first client receives the shop ID in single quotes, the second the bare ID. Both calls
    // share one try block, so a failure in the first skips the second as well; the form still
    // opens, because the fill routines below accept inactive sets.
    FTemplates->SetData(TBatchDisposeOptionRuleClient().GetByShopID(
        CurrentShopID.isEmpty() ? QString() : QStringLiteral("'%1'").arg(CurrentShopID)));
    FCopyWorkers->SetData(TWorkerRuleClient().GetNeedAttendanceDataByShopID(CurrentShopID));
  } catch (const std::exception&) {
    // The lists stay empty.
  }
  FillList(List(QStringLiteral("F_DISPOSEOPTIONID")), FTemplates.get(), "F_ID", "F_NAME");
  FillCopyList(QString());
  TClientDataSet* traits = CdsDSSM ? CdsDSSM->cdsHeadShipTrait() : nullptr;
  // The names are collected in record order, and that order gives each trait its bit number.
  // FTraitNames and the rows of lstTraits have to stay in step, since Save passes both to the
  // trait helpers by index.
  FTraitNames.clear();
  if (traits && traits->Active())
    for (int i = 1; i <= traits->RecordCount(); ++i) {
      traits->SetRecNo(i);
      FTraitNames << traits->FieldByName(QStringLiteral("F_NAME"))->AsString();
    }
  for (const QString& name : FTraitNames) {
    auto* item = new QListWidgetItem(name, lstTraits);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
}

// Rebuilds the list of workers whose roster can be copied, limited to one template unless
// aTemplateID is empty. The chosen worker is read before the list is cleared and selected again if
// the filter still lets it through; otherwise the blank entry is current.
void TWorkerEdiTForm::FillCopyList(const QString& aTemplateID) {
  const QString chosen = cbbCopyWorker->currentData().toString();
  cbbCopyWorker->clear();
  cbbCopyWorker->addItem(QString(), QString());
  if (!FCopyWorkers->Active()) return;
  for (int i = 1; i <= FCopyWorkers->RecordCount(); ++i) {
    FCopyWorkers->SetRecNo(i);
    if (!aTemplateID.isEmpty() && FCopyWorkers->FieldByName(QStringLiteral("F_DISPOSEOPTIONID"))->AsString() != aTemplateID)
      continue;
    const QString id = FCopyWorkers->FieldByName(QStringLiteral("F_ID"))->AsString();
    cbbCopyWorker->addItem(id + QStringLiteral(" ") + FCopyWorkers->FieldByName(QStringLiteral("F_NAME"))->AsString(), id);
  }
  const int at = cbbCopyWorker->findData(chosen);
  if (at >= 0) cbbCopyWorker->setCurrentIndex(at);
}

void TWorkerEdiTForm::TemplateLeft() {
  const QString id = List(QStringLiteral("F_DISPOSEOPTIONID"))->currentData().toString();
  // A blank template applies no new filter, so the copy list stays as it was.
  if (!id.isEmpty()) FillCopyList(id);
}

// Everything after Load reads its state from FEdit, so Load has to come first. Save passes an
// empty ID after storing a new worker, to start on the next one.
void TWorkerEdiTForm::SetID(const QString& aArchivesID) {
  FEdit.Load(aArchivesID);
  FCanChangeID = !aArchivesID.isEmpty();
  // Photo mark and thumbnail belong to the worker shown before; left in place, they would go out
  // with the next save of a different one.
  FIsPhoto = false;
  FSpicStr.clear();
  // Contacts, roster and reminders are offered for an existing worker and withheld for a new one.
  tabs->setTabVisible(tabs->indexOf(tabFriends), !FEdit.IsNew());
  btnRoster->setEnabled(!FEdit.IsNew());
  btnCommemorate->setEnabled(!FEdit.IsNew());
  ShowPhoto(FEdit.LoadedPhoto());
  ShowRecord();
  BuildRights();
  // Applies to an existing worker when the user lacks right 298 but holds 299. The main group, the
  // attendance group and the tabs are then disabled, while the card group stays usable, which is
  // why Save may put the focus on F_CARDID.
  const bool limited = !FEdit.IsNew() && !HasPopedom(298) && HasPopedom(299);
  grpMain->setEnabled(!limited);
  grpRights->setEnabled(!limited);
  tabs->setEnabled(!limited);
}

// Copies the record into the widgets and skips fields the data set does not have. Card rights are
// not part of it: they depend on the card type, and BuildRights has to be called for them.
void TWorkerEdiTForm::ShowRecord() {
  TClientDataSet& w = FEdit.Worker();
  for (auto& [field, box] : FEdits) {
    TField* f = w.FindField(field);
    if (!f) continue;
    QSignalBlocker block(box);
    if (WorkerDateFields.contains(field))
      box->setText(f->IsNull() ? QString::fromLatin1(EmptyDateText) : f->AsDateTime().toQDate().toString(QStringLiteral("yyyy-MM-dd")));
    else
      box->setText(f->AsString());
  }
  for (auto& [field, list] : FLists) {
    TField* f = w.FindField(field);
    if (!f) continue;
    QSignalBlocker block(list);
    // Lists are matched by item data. With no match, an editable list shows the stored text
    // itself; a fixed one falls back to its blank entry, or to no selection where it has none, as
    // with F_STATE.
    const int at = list->findData(f->AsString());
    if (at >= 0)
      list->setCurrentIndex(at);
    else if (list->isEditable())
      list->setCurrentText(f->AsString());
    else
      list->setCurrentIndex(list->findData(QString()));
  }
  for (auto& [field, check] : FChecks)
    if (TField* f = w.FindField(field)) check->setChecked(f->AsInteger() == 1);
  // Bit i stands for row i of the list, so a value of 5 (bits 0 and 2) ticks the first and third
  // rows. The limit of 31 keeps the shift inside the positive range of an int.
  const int traits = w.FieldByName(QStringLiteral("F_HEADSHIPTRAIT"))->AsInteger();
  for (int i = 0; i < lstTraits->count(); ++i)
    lstTraits->item(i)->setCheckState(i < 31 && (traits & (1 << i)) ? Qt::Checked : Qt::Unchecked);
  // The signal blocker above also silences textChanged, so the length counter has to be set by
  // hand.
  lblIdLength->setText(QString::number(Box(QStringLiteral("F_IDCARD"))->text().size()));
  FContactModel->Refresh();
  lblContactCount->setText(QStringLiteral(u"合计:%1").arg(FEdit.Contacts().RecordCount()));
}

// The common way from a widget to the record. The text is trimmed and converted by the kind of
// field, and blank text leaves the value empty. F_ID and F_NAME are the exception and keep an
// empty string. It does nothing without an open, filled record or for an unknown field.
void TWorkerEdiTForm::WriteField(const QString& aField, const QString& aText) {
  TClientDataSet& w = FEdit.Worker();
  if (!w.Active() || w.IsEmpty()) return;
  TField* f = w.FindField(aField);
  if (!f) return;
  const QString text = aText.trimmed();
  Variant value;
  if (WorkerDateFields.contains(aField)) {
    // Text that is no real date, such as 2023-02-30, leaves the value empty.
    const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (d.isValid()) value = Variant(TDateTime::EncodeDate(d.year(), d.month(), d.day()));
  } else if (WorkerNumberFields.contains(aField)) {
    if (!text.isEmpty()) value = Variant(text.toDouble());
  } else if (!text.isEmpty() || aField == u"F_ID" || aField == u"F_NAME") {
    value = Variant(text);
  }
  // Walking through the boxes ends an edit in each one. Without this test, that alone would put
  // the record into edit mode.
  if (f->AsVariant() == value) return;
  if (w.State() != dsEdit && w.State() != dsInsert) w.Edit();
  f->SetAsVariant(value);
  // The list of rights depends on the card type just stored.
  if (aField == u"F_CARDTYPE") BuildRights();
}

// Works for edit boxes; a list or unknown name is ignored. No focus is set while the form is
// hidden. The card number is selected whole, so the next input replaces it.
void TWorkerEdiTForm::Focus(const QString& aField) {
  if (QLineEdit* e = Box(aField)) {
    if (isVisible()) e->setFocus();
    if (aField == u"F_CARDID") e->selectAll();
  }
}

void TWorkerEdiTForm::NumberLeft() {
  const QString number = Box(QStringLiteral("F_ID"))->text();
  if (number.trimmed().isEmpty()) return;
  // Read before the call, so the redraw depends on the state in which the user left the box. A
  // message from FEdit means the number was not accepted, and the focus goes back to it.
  const bool wasNew = FEdit.IsNew();
  const TWorkerSaveAnswer a = FEdit.NumberLeft(number);
  if (!a.Message.isEmpty()) {
    AppMessageBox(a.Message, AppCaption, MB::ICONINFORMATION);
    Focus(QStringLiteral("F_ID"));
    return;
  }
  if (wasNew) {
    ShowRecord();
    BuildRights();
  }
}

void TWorkerEdiTForm::IdCardLeft() {
  const QString id = Box(QStringLiteral("F_IDCARD"))->text().trimmed();
  // An empty number is accepted without a question. Other lengths than 15 and 18 just ask: the
  // value is already in the record, and answering no brings the user back to correct it.
  if (id.isEmpty() || id.size() == 15 || id.size() == 18) return;
  if (AppMessageBox(QStringLiteral(u"身份证号码不是15位或18位,确定吗?"), AppCaption, MB::YESNO | MB::ICONQUESTION) != ID::YES)
    Focus(QStringLiteral("F_IDCARD"));
}

// Called on leaving four of the date boxes, though the birth date alone decides the result.
// DatesLeft and LunarLeft both set F_ZODIAC, so the one that ran last wins.
void TWorkerEdiTForm::DatesLeft() {
  const QDate born = BoxDate(Box(QStringLiteral("F_BORNDATE")));
  if (!born.isValid()) return;
  const QString zodiac = ZodiacOfBirthDate(born);
  if (zodiac.isEmpty()) return;
  Box(QStringLiteral("F_ZODIAC"))->setText(zodiac);
  // setText does not send editingFinished, so the record has to be written explicitly.
  WriteField(QStringLiteral("F_ZODIAC"), zodiac);
}

void TWorkerEdiTForm::LunarLeft() {
  const QString text = Box(QStringLiteral("F_LUNARYBORNDATE"))->text().trimmed();
  bool ok = false;
  // The year is enough: 1990-05-12 gives 1990. An empty box or an unfinished year does not
  // convert, and the zodiac stays as it is.
  const int year = text.left(4).toInt(&ok);
  if (!ok || year <= 0) return;
  const QString zodiac = ZodiacOfLunarYear(year);
  Box(QStringLiteral("F_ZODIAC"))->setText(zodiac);
  WriteField(QStringLiteral("F_ZODIAC"), zodiac);
}

// Refills the list of card rights for the type now in the record and hides it for types that have
// none. Unsaved ticks are lost, because the list is cleared and ticked again from F_POPEDOMVALUE.
void TWorkerEdiTForm::BuildRights() {
  TClientDataSet& w = FEdit.Worker();
  const int type = w.Active() && !w.IsEmpty() ? w.FieldByName(QStringLiteral("F_CARDTYPE"))->AsInteger() : 0;
  lstRights->clear();
  const bool shown = CardTypeHasRights(type);
  lblRights->setVisible(shown);
  lstRights->setVisible(shown);
  if (!shown) return;
  const QString stored = w.FieldByName(QStringLiteral("F_POPEDOMVALUE"))->AsString();
  const Variant storedType = w.FieldByName(QStringLiteral("F_CARDTYPE"))->OldValue();
  // The stored string marks rights by position, and positions mean something only within one card
  // type. If the old value is 1 and the type is now 2, all rights start unticked even though the
  // string is not empty.
  const bool sameType = !storedType.isEmptyOrNull() && storedType.toInt() == type;
  for (const TCardRight& r : CardRightsOf(CdsDSSM ? CdsDSSM->cdsWorkerPopedom() : nullptr, type)) {
    auto* item = new QListWidgetItem(r.Name, lstRights);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Save reads the position back from here, so it does not depend on the row.
    item->setData(Qt::UserRole, r.Position);
    item->setCheckState(!stored.isEmpty() && sameType && CardRightGranted(stored, r.Position) ? Qt::Checked : Qt::Unchecked);
  }
}

// Clears the old picture first, so an empty path or an unreadable file leaves the label blank. The
// picture keeps its proportions inside the 150x180 label: 600x800 is shown as 135x180.
void TWorkerEdiTForm::ShowPhoto(const QString& aFile) {
  lblPhoto->clear();
  if (aFile.isEmpty()) return;
  QPixmap p(aFile);
  if (!p.isNull()) lblPhoto->setPixmap(p.scaled(lblPhoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Gives the path for the worker's photo, or an empty string after telling the user why there is
// none. Callers just stop on an empty result. Number and name must both be filled in before FEdit
// is asked for the path.
QString TWorkerEdiTForm::PhotoTarget() {
  TClientDataSet& w = FEdit.Worker();
  if (w.FieldByName(QStringLiteral("F_ID"))->AsString().trimmed().isEmpty()) {
    AppMessageBox(QStringLiteral(u"请先输入编号！"), AppCaption, MB::ICONINFORMATION);
    Focus(QStringLiteral("F_ID"));
    return {};
  }
  if (w.FieldByName(QStringLiteral("F_NAME"))->AsString().trimmed().isEmpty()) {
    AppMessageBox(QStringLiteral(u"请先输入姓名！"), AppCaption, MB::ICONINFORMATION);
    Focus(QStringLiteral("F_ID"));
    return {};
  }
  const QString target = FEdit.PhotoFile();
  if (target.isEmpty()) {
    AppMessageBox(QStringLiteral(u"工号或姓名含有不能用作文件名的字符,无法保存照片！"), AppCaption, MB::ICONINFORMATION);
    return {};
  }
  return target;
}

void TWorkerEdiTForm::ImportPhoto(const QString& aFile) {
  const QString target = PhotoTarget();
  if (target.isEmpty()) return;
  const QString thumb = WorkerThumbnailPath(aFile);
  if (thumb.isEmpty()) {
    AppMessageBox(QStringLiteral(u"图片格式不被支持！请重新选择！"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  // A thumbnail that cannot be made does not stop the import; the path is then left empty.
  FSpicStr = MakeWorkerThumbnail(aFile, thumb, ShopParameter.PicWorkerWidth, ShopParameter.PicWorkerHeight) ? thumb : QString();
  // When the chosen file is already the target, it must not be touched: the removal below would
  // delete the source itself. In the other case the old target has to go first, because
  // QFile::copy does not overwrite.
  if (QFileInfo(aFile).absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::remove(target);
    QFile::copy(aFile, target);
  }
  ShowPhoto(target);
  // Tells the next Save that a photo was set; SetID takes the mark back.
  FIsPhoto = true;
}

void TWorkerEdiTForm::TakePhoto() {
  const QString target = PhotoTarget();
  if (target.isEmpty()) return;
  const TWebcamPhotoService* camera = ServiceOrNotice<TWebcamPhotoService>();
  if (!camera || !camera->TakePhoto) return;
  // The picture counts as taken when the service reports success and the file is really there, so
  // a cancelled shot leaves photo and mark unchanged.
  if (camera->TakePhoto(this, target) && QFileInfo::exists(target)) {
    ShowPhoto(target);
    FIsPhoto = true;
  }
}

// Gathers what the form alone knows, lets FEdit.Save store the record, and returns whether it was
// saved. A message can accompany success as well as failure. After a failure the record is shown
// again and the user stays on it.
bool TWorkerEdiTForm::Save() {
  // A box that still has the focus may not have reported its text yet, so it is written here
  // before the record is read.
  for (auto& [field, box] : FEdits)
    if (box->hasFocus()) WriteField(field, box->text());
  TWorkerSaveInput in;
  TClientDataSet& w = FEdit.Worker();
  const int type = w.FieldByName(QStringLiteral("F_CARDTYPE"))->AsInteger();
  if (CardTypeHasRights(type)) {
    std::vector<int> granted;
    for (int i = 0; i < lstRights->count(); ++i)
      if (lstRights->item(i)->checkState() == Qt::Checked) granted.push_back(lstRights->item(i)->data(Qt::UserRole).toInt());
    // Takes the number of rights for the type and the ticked positions. The count comes from the
    // same lookup as in BuildRights, so the string matches the list on screen.
    in.Rights = CardRightsString(int(CardRightsOf(CdsDSSM ? CdsDSSM->cdsWorkerPopedom() : nullptr, type).size()), granted);
  }
  std::vector<bool> traits;
  for (int i = 0; i < lstTraits->count(); ++i) traits.push_back(lstTraits->item(i)->checkState() == Qt::Checked);
  in.TraitBits = HeadShipTraitBits(traits);
  in.TraitFlag = HeadShipTraitFlag(FTraitNames, traits);
  in.IsPhoto = FIsPhoto;
  in.Thumbnail = FSpicStr;
  if (chkCopy->isChecked()) in.CopyFrom = cbbCopyWorker->currentData().toString();
  // Taken before saving, because it chooses the next step: a new worker makes way for an empty
  // form, an existing one stays on display.
  const bool wasNew = FEdit.IsNew();
  const TWorkerSaveAnswer a = FEdit.Save(in);
  if (!a.Message.isEmpty())
    AppMessageBox(a.Message, AppCaption, a.Error ? MB::ICONERROR : MB::ICONINFORMATION);
  if (!a.Focus.isEmpty()) Focus(a.Focus);
  if (!a.Saved) {
    ShowRecord();
    return false;
  }
  lblSaved->show();
  // The button rests for a second while the success text shows, so a quick second press does not
  // save again. The form is the timer's context, so nothing fires if it is destroyed meanwhile.
  btnSave->setEnabled(false);
  QTimer::singleShot(1000, this, [this] {
    lblSaved->hide();
    btnSave->setEnabled(true);
  });
  if (wasNew) SetID(QString());
  else ShowRecord();
  // A box in a disabled group cannot take the focus, so a user limited to the card group lands on
  // the card number.
  Focus(grpMain->isEnabled() ? QStringLiteral("F_ID") : QStringLiteral("F_CARDID"));
  return true;
}

void TWorkerEdiTForm::OpenRoster() {
  if (FEdit.IsNew()) return;
  TClientDataSet& w = FEdit.Worker();
  const QDate today = RoutineNow().toQDate();
  // The roster opens at the first day of the current month: 2024-05-17 gives 2024-05-01.
  const QString month = QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyy-MM-dd"));
  if (ShowRoster) ShowRoster(w.FieldByName(QStringLiteral("F_SHOPID"))->AsString(), month,
                             w.FieldByName(QStringLiteral("F_ID"))->AsString());
  // Loads the same worker again after the roster closes, which also clears the photo mark and the
  // thumbnail path.
  SetID(FEdit.ArchivesID());
}

void TWorkerEdiTForm::OpenCommemorate() {
  TClientDataSet& w = FEdit.Worker();
  if (FEdit.IsNew() || w.FieldByName(QStringLiteral("F_ID"))->AsString().isEmpty()) return;
  if (ShowCommemorate) ShowCommemorate(FEdit.ArchivesID(), w.FieldByName(QStringLiteral("F_SHOPID"))->AsString());
}

void TWorkerEdiTForm::CopyInfo() {
  TClientDataSet& w = FEdit.Worker();
  // The four values go in through one arg call, which replaces all markers in a single pass. In
  // chained calls, a name containing %2 would be taken for a marker.
  const QString text = QStringLiteral(u"员工姓名:%1\r\n职工编号:%2\r\nOPENID:%3\r\nWEXOUSERID:%4")
                           .arg(w.FieldByName(QStringLiteral("F_NAME"))->AsString(),
                                w.FieldByName(QStringLiteral("F_ID"))->AsString(),
                                w.FieldByName(QStringLiteral("F_OPENID"))->AsString(),
                                w.FieldByName(QStringLiteral("F_WEXOUSERID"))->AsString());
  QApplication::clipboard()->setText(text);
  AppMessageBox(QStringLiteral(u"已复制信息到剪切板"), AppCaption, MB::ICONINFORMATION);
}

void TWorkerEdiTForm::PushTest() {
  // Cancel is the default button, so a stray Enter sends nothing to the worker.
  if (AppMessageBox(QStringLiteral(u"[测试功能]您需要对该职员进行所有微信推送测试吗?\r\n注意:本功能会对职员造成打扰!!!!"),
                    QStringLiteral(u"警告"), MB::OKCANCEL | MB::ICONWARNING | MB::DEFBUTTON2) != ID::OK)
    return;
  TClientDataSet& w = FEdit.Worker();
  const QString user = w.FieldByName(QStringLiteral("F_WEXOUSERID"))->AsString();
  const QString open = w.FieldByName(QStringLiteral("F_OPENID"))->AsString();
  if (!IsValidOpenID(user) && !IsValidOpenID(open)) {
    AppMessageBox(QStringLiteral(u"员工OEPNID&WEXOUSERID为空"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  const TWorkerPushTestService* push = ServiceOrNotice<TWorkerPushTestService>();
  if (!push) return;
  // The user ID has precedence and the open ID is the fallback, so one test run uses one of them
  // and not both.
  if (IsValidOpenID(user)) {
    if (push->TestAllMessageUserId) push->TestAllMessageUserId(user);
  } else if (push->TestAllMessage) {
    push->TestAllMessage(open);
  }
}

// Enter moves to the next widget and Escape goes back to the worker number. Neither key is passed
// on, so the base form cannot act on them.
void TWorkerEdiTForm::keyPressEvent(QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_Return || aEvent->key() == Qt::Key_Enter) {
    focusNextChild();
    return;
  }
  if (aEvent->key() == Qt::Key_Escape) {
    Focus(QStringLiteral("F_ID"));
    return;
  }
  TBaseForm::keyPressEvent(aEvent);
}

// F11 copies the worker's identifiers to the clipboard; Alt+F11 starts the push test.
void TWorkerEdiTForm::keyReleaseEvent(QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_F11) {
    if (aEvent->modifiers() & Qt::AltModifier)
      PushTest();
    else
      CopyInfo();
    return;
  }
  TBaseForm::keyReleaseEvent(aEvent);
}

void TWorkerEdiTForm::mousePressEvent(QMouseEvent* aEvent) {
  // A disabled widget ignores mouse presses, so Qt passes them up to the form. That is how a click
  // on the greyed group can explain itself.
  if (!grpMain->isEnabled()) ShowBalloonHintAtCursor(this, QStringLiteral(u"您没有[职员编辑]权限!"));
  TBaseForm::mousePressEvent(aEvent);
}

// The base class may refuse to close, so the copy settings are written once it has agreed. The
// section and key names have to match those read in the constructor.
void TWorkerEdiTForm::FormCloseQuery(bool& CanClose) {
  TBaseForm::FormCloseQuery(CanClose);
  if (!CanClose) return;
  // The folder may not exist yet, and it has to be there before the settings can be written.
  QDir().mkpath(WexoAppPath() + QStringLiteral("GridIni"));
  TIniFile ini(GridIniFile(QStringLiteral("WorkerEditPlug.Ini")));
  ini.WriteBool(QStringLiteral("Copy"), QStringLiteral("Checked"), chkCopy->isChecked());
  ini.WriteString(QStringLiteral("Copy"), QStringLiteral("WorkerID"), cbbCopyWorker->currentData().toString());
}
