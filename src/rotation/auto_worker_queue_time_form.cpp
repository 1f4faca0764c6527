/*
 * Edits the arrangement times one row at a time through a line of inputs above the list.
 * RowChanged copies the current row into the inputs, and PostInputs writes the inputs back as soon
 * as one changes; FLoading keeps the first from triggering the second. Loading and saving go
 * through the two server callbacks handed to Setup. The six flags are tied to their checkboxes
 * purely by position.
 */
#include "rotation/auto_worker_queue_time_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>

#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/waiting_time_for_auto_changed_worker_rule_client.h"
#include "rotation/worker_queue_arrange.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"

namespace {
// The order must match the checkbox arrays in the constructor, RowChanged and PostInputs, and the
// label texts: index 2 is F_FILTEROVERTIME and cbFilterOverTime everywhere. Another flag also
// means raising the loop bounds of 6 and extending the SetCheckBoxFields list.
const char* const Flags[] = {"F_IsBySchedule", "F_IsCheckSchedule", "F_FILTEROVERTIME",
                             "F_ISScheduleToDispose", "F_IsClearAllRecord", "F_IsTomorrow"};
}  // namespace

TAutoWorkerQueueTimeForm::TAutoWorkerQueueTimeForm(QWidget* aOwner)
    : TTimeSettingsForm(QStringLiteral("自动整理时间设置"), aOwner), FRows(std::make_unique<TClientDataSet>()) {
  QHBoxLayout* in = Inputs();
  in->addWidget(new QLabel(QStringLiteral("时间点名:"), this));
  edtName = new QLineEdit(this);
  in->addWidget(edtName);
  in->addWidget(new QLabel(QStringLiteral("时 间 点:"), this));
  edtTime = new QTimeEdit(this);
  edtTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  in->addWidget(edtTime);
  in->addWidget(new QLabel(QStringLiteral("整理方式:"), this));
  cbbType = new QComboBox(this);
  cbbType->addItems(TWorkerQueueArrange::ModeTexts());
  in->addWidget(cbbType);
  in->addWidget(new QLabel(QStringLiteral("职务清零:"), this));
  cbZeroHeadShip = new TCheckComboBox(this);
  in->addWidget(cbZeroHeadShip);
  // Holds the addresses of the member pointers, so the loop can create each box and store it in
  // its named member.
  QCheckBox** boxes[] = {&cbIsBySchedule, &cbIsCheckSchedule, &cbFilterOverTime, &cbScheduleToDispose,
                         &cbClearAllRecord, &cbTomorrow};
  const char* texts[] = {"按班次整理", "班次校准", "过滤加班(合班有效)", "班次同步到排班表", "清除所有记录(动排有效)",
                         "为第二天排(固定排)"};
  for (int i = 0; i < 6; ++i) {
    *boxes[i] = new QCheckBox(QString::fromUtf8(texts[i]), this);
    in->addWidget(*boxes[i]);
    connect(*boxes[i], &QCheckBox::toggled, this, [this] { PostInputs(); });
  }
  // The name is posted on Enter or when the field loses focus, not on every keystroke; the other
  // inputs post at each change.
  connect(edtName, &QLineEdit::editingFinished, this, [this] { PostInputs(); });
  connect(edtTime, &QTimeEdit::timeChanged, this, [this] { PostInputs(); });
  connect(cbbType, &QComboBox::currentIndexChanged, this, [this] { PostInputs(); });
  connect(cbZeroHeadShip, &TCheckComboBox::CheckedChanged, this, [this] { PostInputs(); });

  // The base gets a plain pointer to the rows while this class keeps ownership. The save callback
  // reports its outcome through the two reference parameters.
  Setup(
      FRows.get(),
      [](const QString& shops) { return TWaitingTimeForAutoChangedWorkerRuleClient().GetAutoWorkerQueueTimeData(shops); },
      [](const Variant& delta, int& errors, QString& message) {
        TWaitingTimeForAutoChangedWorkerRuleClient().AutoWorkerQueueTimeSave(delta, errors, message);
      });
  CountRows();
  Model()->SetCheckBoxFields({QLatin1String(Flags[0]), QLatin1String(Flags[1]), QLatin1String(Flags[2]),
                              QLatin1String(Flags[3]), QLatin1String(Flags[4]), QLatin1String(Flags[5])});
  Load();
  if (CdsDSSM && CdsDSSM->cdsHeadShip()) FillCheckComboByName(cbZeroHeadShip, CdsDSSM->cdsHeadShip());
}

void TAutoWorkerQueueTimeForm::AfterLoad() {
  Caption({{"F_ID", "编号"},
           {"F_NAME", "时间点名"},
           {"F_TIME", "时间"},
           {"F_SHOPID", "店号"},
           {"F_WORKERQUEUETYPE", "整理方式"},
           {"F_ZEROCLEARINGHEADSHIPIDS", "清零职务"},
           {"F_IsBySchedule", "根据班次整理"},
           {"F_IsCheckSchedule", "班次校准"},
           {"F_FILTEROVERTIME", "过滤加班"},
           {"F_ISScheduleToDispose", "班次同步到排班表"},
           {"F_IsClearAllRecord", "清除所有记录"},
           {"F_IsTomorrow", "为第二天排"}});
}

// FRows is destroyed before the base class destructor runs, so the base has to let go of the
// dataset while it still exists.
TAutoWorkerQueueTimeForm::~TAutoWorkerQueueTimeForm() { ReleaseRows(); }

// Gives a new row definite zeros, so that its flags start as unchecked and not as null.
void TAutoWorkerQueueTimeForm::NewRow() {
  for (const char* f : Flags) FRows->FieldByName(QLatin1String(f))->SetAsInteger(0);
}

void TAutoWorkerQueueTimeForm::RowChanged() {
  if (!FRows->Active() || FRows->IsEmpty()) return;
  // The setters below emit the same signals as a user's change. Without this guard, setting the
  // time would already post the previous row's type and flags into the row being shown.
  FLoading = true;
  edtName->setText(FRows->FieldByName(QStringLiteral("F_NAME"))->AsString());
  edtTime->setTime(FRows->FieldByName(QStringLiteral("F_TIME"))->AsDateTime().toQTime());
  // The column stores the mode's text, not an index. A text that is not in the list gives -1,
  // which leaves the box without a selection.
  cbbType->setCurrentIndex(cbbType->findText(FRows->FieldByName(QStringLiteral("F_WORKERQUEUETYPE"))->AsString()));
  // Entries are compared whole with the items' descriptions: "A,B" checks A and B but not AB, and
  // every item not named is unchecked.
  const QStringList zero = FRows->FieldByName(QStringLiteral("F_ZEROCLEARINGHEADSHIPIDS"))->AsString().split(u',');
  for (int i = 0; i < cbZeroHeadShip->ItemCount(); ++i) cbZeroHeadShip->SetChecked(i, zero.contains(cbZeroHeadShip->Description(i)));
  QCheckBox* boxes[] = {cbIsBySchedule, cbIsCheckSchedule, cbFilterOverTime, cbScheduleToDispose, cbClearAllRecord, cbTomorrow};
  // Only the value 1 shows as checked.
  for (int i = 0; i < 6; ++i) boxes[i]->setChecked(FRows->FieldByName(QLatin1String(Flags[i]))->AsInteger() == 1);
  FLoading = false;
}

// One changed input writes all of them, so the inputs must already mirror the current row. Nothing
// is posted while RowChanged is filling them, or when there is no row to edit.
void TAutoWorkerQueueTimeForm::PostInputs() {
  if (FLoading || !FRows->Active() || FRows->IsEmpty()) return;
  FRows->Edit();
  FRows->FieldByName(QStringLiteral("F_NAME"))->SetAsString(edtName->text());
  FRows->FieldByName(QStringLiteral("F_TIME"))->SetAsDateTime(TDateTime::fromQTime(edtTime->time()));
  FRows->FieldByName(QStringLiteral("F_WORKERQUEUETYPE"))->SetAsString(cbbType->currentText());
  QStringList zero;
  for (int i = 0; i < cbZeroHeadShip->ItemCount(); ++i)
    if (cbZeroHeadShip->Checked(i)) zero << cbZeroHeadShip->Description(i);
  // Forms the comma-separated list that RowChanged splits again, so descriptions must not contain
  // a comma themselves. With nothing checked the column becomes an empty string.
  FRows->FieldByName(QStringLiteral("F_ZEROCLEARINGHEADSHIPIDS"))->SetAsString(zero.join(u','));
  QCheckBox* boxes[] = {cbIsBySchedule, cbIsCheckSchedule, cbFilterOverTime, cbScheduleToDispose, cbClearAllRecord, cbTomorrow};
  for (int i = 0; i < 6; ++i) FRows->FieldByName(QLatin1String(Flags[i]))->SetAsInteger(boxes[i]->isChecked() ? 1 : 0);
  FRows->Post();
}
