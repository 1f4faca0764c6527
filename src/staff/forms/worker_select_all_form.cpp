/*
 * Looks up one worker by number or archive number and shows the record in boxes beside tabs of
 * history grids. A lookup loads the worker into FHistory, ShowWorker copies its fields to the
 * boxes, LoadHistories reads the date range and ShowHistories refreshes the grids. The tab table,
 * grids, models and layouts share one index, that of TWorkerHistory::THistory. Models only point
 * at data sets inside FHistory, so they are detached before that member is destroyed. The leave
 * filter tick and the grid layouts are saved on closing.
 */
#include "staff/forms/worker_select_all_form.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_layout_file.h"
#include "foundation/popedom.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/members/base_info_rule_client.h"
#include "rotation/worker_leave_form.h"
#include "staff/forms/staff_event_forms.h"
#include "staff/forms/worker_redeploy_forms.h"

namespace {

QString SelectAllIni() { return WexoAppPath() + QStringLiteral("GridIni/WorkerSelectAllForm.Ini"); }

// Describes one history tab. Columns pairs a field name with its heading, in the order in which
// the columns are handed to the model.
struct THistoryGrid {
  const char16_t* Caption;
  const char* LayoutFile;  // empty: none kept
  std::vector<std::pair<const char*, const char16_t*>> Columns;
};

// The entries must stand in the order of THistory, since the constructor casts the same index to
// that enum to choose the data set. The index is not checked and must lie from 0 to HistoryCount -
// 1. The table is built once, on the first call.
const THistoryGrid& GridOf(int aWhich) {
  static const THistoryGrid grids[TWorkerHistory::HistoryCount] = {
      {u"请假记录", "GridIni/WorkerSelectAllFormGrdWorkerLeave.ini",
       {{"F_AUTOID", u"序号"}, {"F_WORKERID", u"员工号"}, {"F_SHOPID", u"店号"}, {"F_BEGINTIME", u"请假开始时间"},
        {"F_ENDTIME", u"请假结束时间"}, {"F_ENDLEAVETIME", u"销假时间"}, {"F_REASON", u"原因"},
        {"F_DAYCOUNT", u"请假天数"}, {"F_ISLEAVETEXT", u"算入请假"}, {"F_REMARK", u"备注"}}},
      {u"工作调动情况", "GridIni/WorkerSelectAllFormgrdWorkerRedeploy.ini",
       {{"F_AUTOID", u"序号"}, {"F_DATE", u"日期"}, {"F_WORKERID", u"原工号"}, {"F_SHOPID", u"原店号"},
        {"F_DEPT", u"原部门"}, {"F_NEWSHOPID", u"新店号"}, {"F_NEWDEPT", u"新部门"}, {"F_NEWWORKERID", u"新工号"},
        {"F_DUTY", u"职务"}, {"F_REMARK", u"备注"}}},
      {u"学习记录", "GridIni/WorkerSelectAllFormgrdWorkerStudy.ini",
       {{"F_AUTOID", u"序号"}, {"F_DATE", u"日期"}, {"F_WORKERID", u"工号"}, {"F_CONTENT", u"内容"}, {"F_REMARK", u"备注"},
        {"F_USERNAME", u"操作员"}, {"F_ISTRANSMIT", u"是否传送"}, {"F_NAME", u"姓名"}, {"F_SEX", u"性别"},
        {"F_TELEPHONE", u"电话"}, {"F_HEADSHIPNAME", u"职务"}, {"F_JOINDATE", u"加盟日期"}, {"F_STATE", u"状态"},
        {"F_SHOPID", u"店号"}}},
      {u"奖惩记录", "GridIni/WorkerSelectAllFormgrdHortative.ini",
       {{"F_AUTOID", u"序号"}, {"F_DATETIME", u"日期"}, {"F_REASON", u"原因"}, {"F_MONEY", u"金额"}, {"F_REMARK", u"备注"},
        {"F_USERID", u"操作员"}}},
      {u" 业绩明细", "GridIni/WorkerSelectAllFormgrdConsume.ini",
       {{"F_GOODSNAME", u"消费项目"}, {"F_PRICE", u"单价"}, {"F_SUM", u"金额"}, {"f_headshipName", u"工作职务"},
        {"f_deduct", u"提成"}, {"f_money", u"业绩"}, {"F_USERID", u"操作员"}, {"F_ROOMID", u"房间"},
        {"F_DATETIME", u"日期"}, {"F_RECEIVEID", u"接待单号"}, {"F_OLDPRICE", u"原价"}, {"F_AMOUNT", u"数量"},
        {"F_ISPRESENT", u"赠送"}, {"F_TIMEMEMBERID", u"卡号"}, {"F_ID", u"结帐单号"}, {"F_ISTIME", u"按次"},
        {"F_COST", u"成本"}, {"F_WORKERID", u"职员编号"}}},
      {u"费用明细", "GridIni/WorkerSelectAllFormgrdExpenses.ini",
       {{"F_AUTOID", u"编号"}, {"F_SHOPID", u"店号"}, {"F_EXPENSESTYPEID", u"费用类型"}, {"F_DATE", u"录入日期"},
        {"F_TRANSACTDATE", u"处理日期"}, {"F_ISINCOMETEXT", u"收入或支出"}, {"F_MONEY", u"金额"},
        {"F_ISCOMPLETETEXT", u"是否完成"}, {"F_REMARK", u"原因"}}},
      {u"谈话明细", "",
       {{"F_AUTOID", u"编号"}, {"F_SHOPID", u"店号"}, {"F_DATE", u"日期"}, {"F_WORKERID", u"发起谈话"},
        {"F_INTERVIEWEE", u"职员"}, {"F_TALKDATE", u"执行日期"}, {"F_TALKTYPEID", u"谈话类型"},
        {"F_ISCOMMITTEXT", u"是否完成"}, {"F_REMARK", u"谈话内容"}, {"F_USERNAME", u"操作人"}}}};
  return grids[aWhich];
}

// A flag field shown as a text: aOn when not 0 (1 for 算入请假), else aOff.
void AddFlagText(TClientDataSet& d, const char* aText, const char* aFlag, const QString& aOn, const QString& aOff,
                 bool aOnlyOne) {
  // A second call for the same text field does nothing, which also keeps the calculation handler
  // from being chained twice.
  if (d.FindField(QString::fromLatin1(aText))) return;
  d.AddField(QString::fromLatin1(aText), ftString, 10, fkCalculated);
  const QString flag = QString::fromLatin1(aFlag), text = QString::fromLatin1(aText);
  // The earlier handler is kept and run first. The expenses set gets two text fields through two
  // calls; without the chain the second call would replace the first and F_ISINCOMETEXT would
  // never be filled.
  auto previous = d.OnCalcFields;
  d.OnCalcFields = [previous, flag, text, aOn, aOff, aOnlyOne](TClientDataSet* ds) {
    if (previous) previous(ds);
    TField* f = ds->FindField(flag);
    // A missing or null flag counts as 0 and so gives the aOff text.
    const int v = f && !f->IsNull() ? f->AsInteger() : 0;
    // With aOnlyOne a flag of 2 gives aOff, as for leave; without it 2 gives aOn, as for income.
    ds->FieldByName(text)->SetAsString((aOnlyOne ? v == 1 : v != 0) ? aOn : aOff);
  };
}

}  // namespace

TWorkerSelectAllForm::TWorkerSelectAllForm(QWidget* aOwner)
    : TBaseForm(aOwner), FTitles(std::make_unique<TClientDataSet>(QStringLiteral("cdsHeadShip"))) {
  setWindowTitle(QStringLiteral(u"职员综合信息查询"));
  // The titles are read once for the life of the window, so a title added later is not found by
  // ShowWorker here.
  FTitles->SetData(TBaseInfoRuleClient().GetAll(2, false, false));
  auto* root = new QHBoxLayout(this);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFixedWidth(300);
  auto* left = new QWidget(scroll);
  auto* form = new QGridLayout(left);
  scroll->setWidget(left);
  root->addWidget(scroll);
  int row = 0;
  // Adds a label and a read-only box on the next grid row and registers the box under its field
  // name. ShowWorker walks that map, so registering a field is enough to have it displayed.
  auto box = [&](const QString& caption, const char* field) {
    auto* e = new QLineEdit(left);
    e->setReadOnly(true);
    form->addWidget(new QLabel(caption, left), row, 0);
    form->addWidget(e, row++, 1);
    FBoxes[QString::fromLatin1(field)] = e;
    return e;
  };
  // This box is blocked by being disabled instead of read-only. No signal here leads to
  // ArchivesLeft, so its caller has to put the archive number into the box first.
  dbeArchivesId = box(QStringLiteral(u"档 案 号"), "F_ARCHIVESID");
  dbeArchivesId->setReadOnly(false);
  dbeArchivesId->setEnabled(false);
  dbeID = box(QStringLiteral(u"工    号"), "F_ID");
  // The number is typed here, yet the box stays in FBoxes, so a successful lookup overwrites the
  // typed text with the stored number.
  dbeID->setReadOnly(false);
  for (auto [caption, field] : {std::pair{u"真实姓名", "F_TRUENAME"}, std::pair{u"出生日期", "F_BORNDATE"},
                                std::pair{u"姓   名", "F_NAME"}, std::pair{u"农历生日", "F_LUNARYBORNDATE"},
                                std::pair{u"身份证号", "F_IDCARD"}, std::pair{u"文化程度", "F_DIPLOMA"},
                                std::pair{u"个人特长", "F_STRONGSUIT"}, std::pair{u"健康状况", "F_HEALTH"},
                                std::pair{u"身    高", "F_STATURE"}, std::pair{u"民    族", "F_NATION"},
                                std::pair{u"性    别", "F_SEX"}, std::pair{u"职    务", "F_HEADSHIPNAME"},
                                std::pair{u"店    号", "F_SHOPID"}, std::pair{u"加盟日期", "F_JOINDATE"},
                                std::pair{u"上岗日期", "F_STARTWORKINGDATE"}, std::pair{u"基本工资", "F_SALARY"},
                                std::pair{u"联系电话", "F_TELEPHONE"}, std::pair{u"提成系数", "F_DEDUCTQUOTIETY"},
                                std::pair{u"指定系数", "F_NAMEDEDUCTQUOTIETY"}, std::pair{u"家庭地址", "F_ADDRESS"},
                                std::pair{u"备    注", "F_REMARK"}, std::pair{u"家庭关系", "F_FAMILY"},
                                std::pair{u"工作履历", "F_EXPERIENCE"}, std::pair{u"工作状态", "F_WORKSTATE"}}) {
    QLineEdit* e = box(QString::fromUtf16(caption), field);
    // Compares the text, not the pointers, of the field name. Without right 254 both the salary
    // box and its label are hidden.
    if (QLatin1String(field) == QLatin1String("F_SALARY") && !HasPopedom(254)) {
      e->setVisible(false);
      // The box lambda has already moved row on, so the label just added sits at row - 1.
      form->itemAtPosition(row - 1, 0)->widget()->setVisible(false);
    }
  }
  form->addWidget(new QLabel(QStringLiteral(u"工龄(月)"), left), row, 0);
  // Not registered in FBoxes, because the value is calculated in ShowWorker and is no field of the
  // record.
  lblSeniority = new QLabel(QStringLiteral("0"), left);
  form->addWidget(lblSeniority, row++, 1);
  // The empty last row takes the spare height and keeps the boxes together at the top.
  form->setRowStretch(row, 1);

  auto* right = new QVBoxLayout();
  root->addLayout(right, 1);
  auto* bar = new QHBoxLayout();
  right->addLayout(bar);
  edtStart = new QLineEdit(this);
  edtEnd = new QLineEdit(this);
  const QDate today = RoutineNow().toQDate();
  for (QLineEdit* e : {edtStart, edtEnd}) {
    // The mask keeps the dashes in the text and uses a space for blanks. An incomplete date still
    // comes back as text but does not parse as a QDate.
    e->setInputMask(QStringLiteral("9999-99-99; "));
    // The whole date stays readable however narrow the window.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-000")) + 12);
  }
  edtStart->setText(today.addMonths(-12).toString(QStringLiteral("yyyy-MM-dd")));
  // Ending on tomorrow keeps the whole of today inside the range even when the end date is taken
  // as midnight.
  edtEnd->setText(today.addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
  bar->addWidget(new QLabel(QStringLiteral(u"日期"), this));
  bar->addWidget(edtStart);
  bar->addWidget(new QLabel(QStringLiteral("-->"), this));
  bar->addWidget(edtEnd);
  chkCountedLeave = new QCheckBox(QStringLiteral(u"过滤不计算请假的记录"), this);
  // Restores the tick that FormCloseQuery writes; with no stored value it is off.
  chkCountedLeave->setChecked(TIniFile(SelectAllIni()).ReadBool(QStringLiteral("Option"), QStringLiteral("CountedLeave"), false));
  bar->addWidget(chkCountedLeave);
  bar->addStretch();
  btnRefresh = new QPushButton(QStringLiteral(u"刷新(&F)"), this);
  btnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  bar->addWidget(btnRefresh);
  bar->addWidget(btnReturn);
  tabs = new QTabWidget(this);
  right->addWidget(tabs, 1);
  // The text fields are added before the loop below gives the models columns that name them. Leave
  // is the one history that asks for the flag to be exactly 1.
  AddFlagText(FHistory.History(TWorkerHistory::Leave), "F_ISLEAVETEXT", "F_ISLEAVE", QStringLiteral(u"是"),
              QStringLiteral(u"否"), true);
  AddFlagText(FHistory.History(TWorkerHistory::Expenses), "F_ISINCOMETEXT", "F_ISINCOME", QStringLiteral(u"收入"),
              QStringLiteral(u"支出"), false);
  AddFlagText(FHistory.History(TWorkerHistory::Expenses), "F_ISCOMPLETETEXT", "F_ISCOMPLETE", QStringLiteral(u"完成"),
              QStringLiteral(u"未完成"), false);
  AddFlagText(FHistory.History(TWorkerHistory::Talk), "F_ISCOMMITTEXT", "F_ISCOMMIT", QStringLiteral(u"完成"),
              QStringLiteral(u"未完成"), false);
  for (int i = 0; i < TWorkerHistory::HistoryCount; ++i) {
    const THistoryGrid& g = GridOf(i);
    auto* page = new QWidget(tabs);
    auto* v = new QVBoxLayout(page);
    grids[i] = new QTableView(page);
    v->addWidget(grids[i], 1);
    // Only the tabs up to Hortative get a button for opening a full list window.
    if (i <= TWorkerHistory::Hortative) {
      auto* more = new QPushButton(QStringLiteral(u"更多"), page);
      auto* h = new QHBoxLayout();
      h->addStretch();
      h->addWidget(more);
      v->addLayout(h);
      // Copied into a constant so that the lambda keeps the value of this pass and not the
      // changing loop index.
      const auto which = TWorkerHistory::THistory(i);
      connect(more, &QPushButton::clicked, this, [this, which] {
        // A ShowMore function that has been set takes over for all these tabs, and none of the
        // built-in windows opens.
        if (ShowMore) {
          ShowMore(which);
        } else if (which == TWorkerHistory::Leave) {
          // Runs modally and is destroyed on closing. Nothing is reloaded afterwards, so changes
          // made in it appear here after the next refresh. The same holds for the other windows
          // below.
          TWorkerLeaveForm leave(this);
          leave.exec();
        } else if (which == TWorkerHistory::Redeploy) {
          TWorkerRedeployForm list(this);
          list.exec();
        } else if (which == TWorkerHistory::Study) {
          TWorkerStudyBrowseForm list(this);
          list.exec();
        } else {
          // Reached for Hortative alone, as later tabs have no button.
          THortativeBrowseForm list(this);
          list.exec();
        }
      });
    }
    // The model refers to a data set owned by FHistory and does not keep its own copy of the rows,
    // hence the Refresh calls after a load.
    FModels[i] = new TDataSetModel(&FHistory.History(TWorkerHistory::THistory(i)), this);
    FModels[i]->SetReadOnly(true);
    std::vector<std::pair<QString, QString>> columns;
    for (auto [field, caption] : g.Columns) columns.emplace_back(QString::fromLatin1(field), QString::fromUtf16(caption));
    FModels[i]->SetColumns(columns);
    grids[i]->setModel(FModels[i]);
    // Tests the first character. For an empty name, as on the talk tab, FLayouts stays null, and
    // the loops that apply and save layouts check for that.
    if (*g.LayoutFile) {
      FLayouts[i] = new TGridLayoutFile(grids[i], QString::fromLatin1(g.LayoutFile));
      // Loaded after setModel, when the grid already has its columns.
      FLayouts[i]->Load();
    }
    // One caption in the table starts with a space, which is cut off here.
    tabs->addTab(page, QString::fromUtf16(g.Caption).trimmed());
  }
  connect(dbeID, &QLineEdit::editingFinished, this, [this] {
    // Pressing the return button also takes the focus from the number box. Skipping the lookup
    // then avoids a message about a half-typed number while the user is leaving.
    if (!btnReturn->underMouse()) NumberLeft();
  });
  // Uses clicked, so ticking the box from code does not trigger it. The rows already loaded are
  // filtered again without a new LoadHistories call.
  connect(chkCountedLeave, &QCheckBox::clicked, this, [this] {
    FHistory.FilterLeave(chkCountedLeave->isChecked());
    FModels[TWorkerHistory::Leave]->Refresh();
  });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { close(); });
}

// Members are destroyed before the base class deletes the child widgets. The signals are cut
// first, since a box losing focus during teardown could otherwise start NumberLeft on a
// half-destroyed form. The models then let go of the data sets in FHistory, which would be gone
// before them.
TWorkerSelectAllForm::~TWorkerSelectAllForm() {
  for (QWidget* w : findChildren<QWidget*>()) w->disconnect(this);
  for (TDataSetModel* m : FModels) m->SetDataSet(nullptr);
}

// Gives an empty string for an unregistered field. Using find keeps the map unchanged, where an
// index access would insert a null box.
QString TWorkerSelectAllForm::Shown(const QString& aField) const {
  const auto it = FBoxes.find(aField);
  return it == FBoxes.end() ? QString() : it->second->text();
}

// Fills the boxes from the worker record in FHistory and then works out the two values that are no
// plain copies, the title name and the seniority.
void TWorkerSelectAllForm::ShowWorker() {
  TClientDataSet& w = FHistory.Worker();
  for (auto& [field, box] : FBoxes) {
    TField* f = w.FindField(field);
    if (!f) {
      // Clearing the box keeps the previous worker's value from staying visible when the record
      // lacks the field.
      box->clear();
      continue;
    }
    // Date fields lose their time part, and a null date gives an empty box instead of a formatted
    // zero date.
    if (f->DataType() == ftDate || f->DataType() == ftDateTime)
      box->setText(f->IsNull() ? QString() : f->AsDateTime().toQDate().toString(QStringLiteral("yyyy-MM-dd")));
    else
      box->setText(f->AsString());
  }
  // Runs after the loop because it overwrites what the loop put into the title box. The id is
  // looked up in FTitles; an unknown id or a closed title list empties the box.
  if (TField* title = w.FindField(QStringLiteral("F_HEADSHIPID"))) {
    const Variant name = FTitles->Active() ? FTitles->Lookup(QStringLiteral("F_ID"), title->AsVariant(), QStringLiteral("F_NAME"))
                                           : Variant();
    FBoxes[QStringLiteral("F_HEADSHIPNAME")]->setText(name.isEmptyOrNull() ? QString() : name.toString());
  }
  // A null start date is passed on as an invalid QDate.
  const QDate start = w.FieldByName(QStringLiteral("F_STARTWORKINGDATE"))->IsNull()
                          ? QDate()
                          : w.FieldByName(QStringLiteral("F_STARTWORKINGDATE"))->AsDateTime().toQDate();
  // The months are counted against the end date in the range box, not today, with the leave days
  // held by FHistory taken into account, so changing the end date alters the result at the next
  // ShowWorker.
  lblSeniority->setText(QString::number(WorkerSeniorityMonths(
      start, QDate::fromString(edtEnd->text().trimmed(), QStringLiteral("yyyy-MM-dd")), FHistory.LeaveDays())));
}

// The leave filter is set before the models refresh, so they pick up the filtered rows. The stored
// layouts are applied last, after the refresh.
void TWorkerSelectAllForm::ShowHistories() {
  FHistory.FilterLeave(chkCountedLeave->isChecked());
  for (int i = 0; i < TWorkerHistory::HistoryCount; ++i) {
    FModels[i]->Refresh();
    if (FLayouts[i]) FLayouts[i]->Apply();
  }
}

void TWorkerSelectAllForm::NumberLeft() {
  // Leaving an empty box is silent; Refresh is the one that asks for a number.
  if (dbeID->text().trimmed().isEmpty()) return;
  // When the number is unknown the method stops before ShowWorker, so the boxes keep what they
  // showed.
  if (!FHistory.LoadByNumber(dbeID->text())) {
    AppMessageBox(QStringLiteral(u"该工号不存在!"), AppCaption, MB::ICONINFORMATION);
    if (isVisible()) dbeID->setFocus();
    return;
  }
  ShowWorker();
  FHistory.LoadHistories(edtStart->text(), edtEnd->text(), true);
  ShowHistories();
}

// Takes the same path as NumberLeft with the archive number as key. ShowWorker also fills the
// number box from the record, and Refresh needs that box to be non-empty.
void TWorkerSelectAllForm::ArchivesLeft() {
  if (!FHistory.LoadByArchives(dbeArchivesId->text())) {
    AppMessageBox(QStringLiteral(u"该档案不存在!"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  ShowWorker();
  FHistory.LoadHistories(edtStart->text(), edtEnd->text(), false);
  ShowHistories();
}

void TWorkerSelectAllForm::Refresh() {
  if (dbeID->text().trimmed().isEmpty()) {
    if (isVisible()) dbeID->setFocus();
    AppMessageBox(QStringLiteral(u"请输入员工工号！"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  // The number is not looked up again: the histories are read for the worker FHistory already
  // holds, and the box is merely checked for being empty.
  FHistory.LoadHistories(edtStart->text(), edtEnd->text(), true);
  ShowHistories();
  // Comes after the histories are read, so the seniority uses the leave days as they stand after
  // that read.
  ShowWorker();
}

void TWorkerSelectAllForm::FormCloseQuery(bool& CanClose) {
  TBaseForm::FormCloseQuery(CanClose);
  // When the base class refuses to close, nothing is saved.
  if (!CanClose) return;
  // The folder has to exist before the option file and the layouts below are written into it. An
  // existing folder is left as it is.
  QDir().mkpath(WexoAppPath() + QStringLiteral("GridIni"));
  TIniFile(SelectAllIni()).WriteBool(QStringLiteral("Option"), QStringLiteral("CountedLeave"), chkCountedLeave->isChecked());
  for (TGridLayoutFile* l : FLayouts)
    if (l) l->Save();
}
