/*
 * Lets the operator edit shift templates: a name, the kind of rule they follow, a remark and an
 * ordered list of shifts, with a month calendar as preview. The widgets hold no data of their own:
 * FEdit owns the template, item and shift data sets, ShowCurrent copies the current template
 * record into the controls, and WriteControls copies the controls back. FShowing keeps those two
 * directions from feeding each other. Two small grid models sit on FEdit's data sets and swap
 * stored ids for names on display.
 */
#include "staff/forms/dispose_option_edit_form.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_layout_file.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/cds_dssm.h"
#include "staff/batch_dispose_rule.h"
#include "staff/forms/roster_calendar.h"

namespace {

// A missing field and a null both come back as an empty string, matching WriteControls, which
// treats null and empty as the same value.
QString TemplateText(TClientDataSet& d, const char* name) {
  TField* f = d.FindField(QString::fromLatin1(name));
  return f && !f->IsNull() ? f->AsString() : QString();
}

// The template list with its items shown by shift name and its shop by
// the shop's name.
class TTemplatesModel : public TDataSetModel {
 public:
  // aEdit is kept by reference, so it has to outlive each call to data().
  TTemplatesModel(TClientDataSet* aData, TDisposeOptionEdit& aEdit, QObject* aParent)
      : TDataSetModel(aData, aParent), FEdit(aEdit) {}
  // Only the display role is translated. The edit role still yields the stored ids, which is also
  // where the lookups here take their input.
  QVariant data(const QModelIndex& index, int role) const override {
    TField* f = FieldAt(index.column());
    if (role != Qt::DisplayRole || !f) return TDataSetModel::data(index, role);
    const QString value = TDataSetModel::data(index, Qt::EditRole).toString();
    if (f->FieldName().compare(QLatin1String("F_SCHEDULE"), Qt::CaseInsensitive) == 0) return FEdit.ScheduleText(value);
    if (f->FieldName().compare(QLatin1String("F_SHOPID"), Qt::CaseInsensitive) == 0) {
      // The shop id is trimmed before the lookup. If the shop list is absent or closed, or has no
      // such id, the cell shows the stored id instead of a blank.
      TClientDataSet* shops = CdsDSSM ? CdsDSSM->cdsShop() : nullptr;
      const Variant name = shops && shops->Active() ? shops->Lookup(QStringLiteral("F_ID"), Variant(value.trimmed()),
                                                                    QStringLiteral("F_NAME"))
                                                    : Variant();
      return name.isEmptyOrNull() ? value : name.toString();
    }
    return TDataSetModel::data(index, role);
  }

 private:
  TDisposeOptionEdit& FEdit;
};

// The items with their shift shown by name.
class TItemsModel : public TDataSetModel {
 public:
  TItemsModel(TClientDataSet* aData, TDisposeOptionEdit& aEdit, QObject* aParent)
      : TDataSetModel(aData, aParent), FEdit(aEdit) {}
  QVariant data(const QModelIndex& index, int role) const override {
    // Column 0 is the shift id only because TypeChanged puts F_SCHEDULEID first; reordering the
    // columns there would translate the wrong one.
    if (role == Qt::DisplayRole && index.column() == 0)
      return FEdit.ShiftName(TDataSetModel::data(index, Qt::EditRole).toString());
    return TDataSetModel::data(index, role);
  }

 private:
  TDisposeOptionEdit& FEdit;
};

}  // namespace

// Builds the widgets, loads the data, attaches the models, and connects the signals last, so that
// filling the combos does not run WriteControls on a half-built form. The closing ShowCurrent
// brings the controls in line with the current template and, through TypeChanged, gives the item
// grid its columns.
TDisposeOptionEdiTForm::TDisposeOptionEdiTForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("DisposeOptionEdiTForm"));
  setWindowTitle(QStringLiteral(u"自动排班设置"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  root->addLayout(top);
  top->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  clcbShop = new TCheckComboBox(this);
  clcbShop->setMinimumWidth(150);
  FillShopCheckCombo(clcbShop);
  top->addWidget(clcbShop);
  top->addWidget(new QLabel(QStringLiteral(u"模板名称"), this));
  cbbName = new QComboBox(this);
  // Editable, so a template name need not be one of the listed ones.
  cbbName->setEditable(true);
  cbbName->setMinimumWidth(110);
  cbbName->addItems({QStringLiteral(u"早班"), QStringLiteral(u"中班"), QStringLiteral(u"晚班"), QStringLiteral(u"夜班"),
                     DefaultDisposeOptionName});
  top->addWidget(cbbName);
  top->addWidget(new QLabel(QStringLiteral(u"排班依据"), this));
  cbbType = new QComboBox(this);
  cbbType->addItems({DisposeByDayKind, DisposeByFixedDateKind, DisposeByWeekdayKind});
  top->addWidget(cbbType);
  top->addWidget(new QLabel(QStringLiteral(u"备    注"), this));
  edtRemark = new QLineEdit(this);
  top->addWidget(edtRemark, 1);
  auto* buttons = new QHBoxLayout();
  root->addLayout(buttons);
  // Each pair holds the address of a button member, so the loop both creates the button and stores
  // it; the order of the pairs is the order on screen.
  for (auto [b, text] : {std::pair{&btnAdd, "新增(&A)"}, std::pair{&btnSave, "保存(&S)"}, std::pair{&btnDelete, "删除(&D)"},
                         std::pair{&btnReturn, "返回(&R)"}, std::pair{&btnRefresh, "刷新(&F)"}}) {
    *b = new QPushButton(QString::fromUtf8(text), this);
    buttons->addWidget(*b);
  }
  buttons->addStretch();

  auto* middle = new QHBoxLayout();
  root->addLayout(middle, 1);
  auto* order = new QGroupBox(QStringLiteral(u"班次顺序"), this);
  auto* orderLayout = new QHBoxLayout(order);
  auto* all = new QVBoxLayout();
  all->addWidget(new QLabel(QStringLiteral(u"所有班次"), order));
  lstSchedule = new QListWidget(order);
  all->addWidget(lstSchedule);
  orderLayout->addLayout(all);
  auto* moves = new QVBoxLayout();
  btnToRight = new QPushButton(QStringLiteral("->"), order);
  btnToLeft = new QPushButton(QStringLiteral("<-"), order);
  moves->addStretch();
  moves->addWidget(btnToRight);
  moves->addWidget(btnToLeft);
  moves->addStretch();
  orderLayout->addLayout(moves);
  auto* chosen = new QVBoxLayout();
  chosen->addWidget(new QLabel(QStringLiteral(u"已排班次"), order));
  grdItems = new QTableView(order);
  grdItems->horizontalHeader()->setStretchLastSection(true);
  grdItems->setMinimumWidth(200);
  chosen->addWidget(grdItems);
  orderLayout->addLayout(chosen);
  middle->addWidget(order, 1);

  auto* preview = new QGroupBox(QStringLiteral(u"预览"), this);
  auto* previewLayout = new QVBoxLayout(preview);
  calendar = new TRosterCalendar(preview);
  // The calendar asks FEdit for the text of a day, so after a new preview it only needs a repaint.
  calendar->DayText = [this](int day) { return FEdit.PreviewShift(day); };
  previewLayout->addWidget(calendar, 1);
  auto* start = new QHBoxLayout();
  edtStartDay = new QLineEdit(QStringLiteral("1"), preview);
  edtStartItem = new QLineEdit(QStringLiteral("1"), preview);
  edtStartDay->setMaximumWidth(40);
  edtStartItem->setMaximumWidth(40);
  start->addWidget(new QLabel(QStringLiteral(u"从"), preview));
  start->addWidget(edtStartDay);
  start->addWidget(new QLabel(QStringLiteral(u"号开始排第"), preview));
  start->addWidget(edtStartItem);
  start->addWidget(new QLabel(QStringLiteral(u"个班次"), preview));
  btnPreview = new QPushButton(QStringLiteral(u"预 览"), preview);
  start->addWidget(btnPreview);
  start->addStretch();
  previewLayout->addLayout(start);
  middle->addWidget(preview, 1);

  grdTemplates = new QTableView(this);
  root->addWidget(grdTemplates, 1);
  lblCount = new QLabel(this);
  root->addWidget(lblCount);
  // In no layout on purpose: the panel floats over the form, so it is sized by hand here and
  // centred by Save each time it is shown.
  pnlAWoke = new QFrame(this);
  auto* awoke = new QVBoxLayout(pnlAWoke);
  auto* saved = new QLabel(QStringLiteral(u"恭喜,保存成功"), pnlAWoke);
  saved->setStyleSheet(QStringLiteral("color: red; font-size: 28px"));
  awoke->addWidget(saved);
  pnlAWoke->resize(pnlAWoke->sizeHint());
  pnlAWoke->hide();

  FEdit.LoadSchedules(CurrentShopID);
  // Needs the shop combo filled already, because the ticked shops choose which templates are
  // loaded.
  FEdit.LoadTemplates(TAppInfo::GetShopID(clcbShop));
  FItemsModel = new TItemsModel(&FEdit.Items(), FEdit, this);
  grdItems->setModel(FItemsModel);
  new TDataSetSelectionSync(grdItems, FItemsModel);
  FTemplatesModel = new TTemplatesModel(&FEdit.Templates(), FEdit, this);
  // The list is for choosing a template; its values are changed through the controls above, by way
  // of WriteControls.
  FTemplatesModel->SetReadOnly(true);
  FTemplatesModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                               {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                               {QStringLiteral("F_NAME"), QStringLiteral(u"模板名称")},
                               {QStringLiteral("F_DISPOSETYPE"), QStringLiteral(u"排班依据")},
                               {QStringLiteral("F_SCHEDULE"), QStringLiteral(u"班次")},
                               {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  grdTemplates->setModel(FTemplatesModel);
  grdTemplates->horizontalHeader()->setStretchLastSection(true);
  // The shops, kinds and shift items read whole, unless the operator's
  // stored layout says otherwise.
  grdTemplates->resizeColumnsToContents();
  // Loaded after the columns are set and sized, so that stored widths replace the computed ones
  // and not the reverse.
  FLayout = new TGridLayoutFile(grdTemplates, QStringLiteral("GridIni/DisposeOptionEdit.Ini"));
  FLayout->Load();
  new TDataSetSelectionSync(grdTemplates, FTemplatesModel);
  TClientDataSet& shifts = FEdit.Shifts();
  // Record numbers start at 1. The walk moves the cursor of the shift data set and leaves it on
  // the last record.
  for (int r = 1; r <= shifts.RecordCount(); ++r) {
    shifts.SetRecNo(r);
    lstSchedule->addItem(shifts.FieldByName(QStringLiteral("F_NAME"))->AsString());
  }

  connect(btnAdd, &QPushButton::clicked, this, [this] {
    FEdit.Append();
    ShowCurrent();
  });
  connect(btnDelete, &QPushButton::clicked, this, [this] {
    FEdit.Delete();
    ShowCurrent();
  });
  connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { close(); });
  // Shared by the arrow button and a double click. The controls are written first so that the
  // template record matches the screen when the shift is added, and both grids are refreshed
  // because the template list has a column for the shifts too.
  auto add = [this] {
    if (!lstSchedule->currentItem()) return;
    WriteControls();
    FEdit.AddItem(lstSchedule->currentItem()->text());
    FItemsModel->Refresh();
    FTemplatesModel->Refresh();
  };
  connect(btnToRight, &QPushButton::clicked, this, add);
  connect(lstSchedule, &QListWidget::itemDoubleClicked, this, add);
  auto remove = [this] {
    FEdit.RemoveItem();
    FItemsModel->Refresh();
    FTemplatesModel->Refresh();
  };
  connect(btnToLeft, &QPushButton::clicked, this, remove);
  connect(grdItems, &QTableView::doubleClicked, this, remove);
  connect(btnPreview, &QPushButton::clicked, this, [this] { Preview(); });
  connect(cbbType, &QComboBox::currentIndexChanged, this, [this] {
    WriteControls();
    TypeChanged();
  });
  connect(cbbName, &QComboBox::currentTextChanged, this, [this] { WriteControls(); });
  connect(edtRemark, &QLineEdit::textEdited, this, [this] { WriteControls(); });
  // Must come after setModel, which gives the view a new selection model. ShowCurrent reads the
  // data set's current record, not the view's row, so the record has to have moved before this
  // slot runs.
  connect(grdTemplates->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    FEdit.ShowItems();
    ShowCurrent();
  });
  calendar->SetMonth(RoutineNow());
  resize(960, 680);
  ShowCurrent();
  SetEnterMovesOn();
}

// The layout is saved while the grid still has its data. The models are children of the form,
// deleted by the base class only after the form's own members are gone, so they are detached from
// the data sets first.
TDisposeOptionEdiTForm::~TDisposeOptionEdiTForm() {
  FLayout->Save();
  FItemsModel->SetDataSet(nullptr);
  FTemplatesModel->SetDataSet(nullptr);
}

// Copies the current template into the controls; with no template they are emptied.
void TDisposeOptionEdiTForm::ShowCurrent() {
  // Setting the name fires currentTextChanged at once, while the kind box still shows the previous
  // template. Without this flag WriteControls would store that old kind in the newly chosen
  // record.
  FShowing = true;
  TClientDataSet& t = FEdit.Templates();
  const bool any = !t.IsEmpty();
  cbbName->setCurrentText(any ? TemplateText(t, "F_NAME") : QString());
  // An empty or unlisted kind gives -1, which leaves the box without a selection.
  const int kind = cbbType->findText(any ? TemplateText(t, "F_DISPOSETYPE") : QString());
  cbbType->setCurrentIndex(kind);
  edtRemark->setText(any ? TemplateText(t, "F_REMARK") : QString());
  FShowing = false;
  // Called directly because the index signal does not fire when two templates share the same kind.
  TypeChanged();
  FItemsModel->Refresh();
  FTemplatesModel->Refresh();
  lblCount->setText(QStringLiteral(u"合计:%1").arg(t.Active() ? t.RecordCount() : 0));
}

// Copies name, kind and remark into the current template record. Does nothing while ShowCurrent is
// filling the controls or when there is no template.
void TDisposeOptionEdiTForm::WriteControls() {
  TClientDataSet& t = FEdit.Templates();
  if (FShowing || t.IsEmpty()) return;
  auto set = [&t](const char* f, const QString& v) {
    TField* field = t.FieldByName(QString::fromLatin1(f));
    // An unchanged value returns before Edit(), so merely looking at a template does not put its
    // record into edit state.
    if ((field->IsNull() ? QString() : field->AsString()) == v) return;
    if (t.State() != dsEdit && t.State() != dsInsert) t.Edit();
    if (v.isEmpty()) field->Clear(); else field->SetAsString(v);
  };
  set("F_NAME", cbbName->currentText());
  // With no kind selected the stored one is left alone instead of being cleared.
  if (cbbType->currentIndex() >= 0) set("F_DISPOSETYPE", cbbType->currentText());
  set("F_REMARK", edtRemark->text());
}

// One field, F_DAYCOUT, serves all three kinds, so its caption has to say how to read it: a 3 is a
// number of working days, a date or a weekday. With no kind selected the caption for working days
// is used.
void TDisposeOptionEdiTForm::TypeChanged() {
  const QString kind = cbbType->currentText();
  const QString caption = kind == DisposeByFixedDateKind ? QStringLiteral(u"换班日期")
                          : kind == DisposeByWeekdayKind ? QStringLiteral(u"周几换班")
                                                         : QStringLiteral(u"上班天数");
  FItemsModel->SetColumns({{QStringLiteral("F_SCHEDULEID"), QStringLiteral(u"班次名称")},
                           {QStringLiteral("F_DAYCOUT"), caption}});
  // Both columns inside the grid: the numbers are right-aligned.
  grdItems->setColumnWidth(0, 90);
  // 90 + 70 = 160 pixels, within the 200 the constructor sets as the grid's minimum width.
  grdItems->setColumnWidth(1, 70);
  edtStartItem->setEnabled(kind == DisposeByDayKind);
}

// Ticking other shops does not reload by itself; the new choice takes effect here.
void TDisposeOptionEdiTForm::Refresh() {
  FEdit.LoadTemplates(TAppInfo::GetShopID(clcbShop));
  ShowCurrent();
}

// A refusal returned as text and a thrown exception end in the same message box; an empty text
// means success.
void TDisposeOptionEdiTForm::Save() {
  WriteControls();
  QString error;
  try {
    error = FEdit.Save();
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  }
  // Refreshed after a failure as well, since WriteControls may have changed the record already.
  FTemplatesModel->Refresh();
  if (!error.isEmpty()) {
    AppMessageBox(error, AppCaption, MB::ICONINFORMATION);
    return;
  }
  // Centred anew each time because the form can be resized: at a width of 960, a panel 300 wide
  // lands at x = 330.
  pnlAWoke->move((width() - pnlAWoke->width()) / 2, (height() - pnlAWoke->height()) / 2);
  pnlAWoke->show();
  pnlAWoke->raise();
  // The panel is the timer's context object, so if the form is closed and destroyed first, the
  // pending hide is dropped.
  QTimer::singleShot(HintMilliseconds, pnlAWoke, &QWidget::hide);
}

// Works on the template as it stands on screen, saved or not, since the controls are written to
// the record first.
void TDisposeOptionEdiTForm::Preview() {
  WriteControls();
  bool dayOk = false, itemOk = false;
  // toInt returns 0 both for "0" and for text that is no number; the flags tell the two apart.
  const int day = edtStartDay->text().trimmed().toInt(&dayOk), item = edtStartItem->text().trimmed().toInt(&itemOk);
  try {
    if (!dayOk || !itemOk || day < 1 || day > 31)
      throw EConvertError(QStringLiteral("'%1' is not a valid integer value")
                              .arg(dayOk ? edtStartItem->text() : edtStartDay->text()).toStdString());
    // Only the day is held to a range here, 1 to 31; the item number is passed on as typed.
    FEdit.Preview(day, item);
  } catch (const std::exception& e) {
    // The text is read back as UTF-8, the encoding toStdString produced, so Chinese characters
    // survive the exception.
    AppMessageBox(QString::fromUtf8(e.what()), AppCaption, MB::ICONERROR);
  }
  FTemplatesModel->Refresh();
  calendar->update();
}
