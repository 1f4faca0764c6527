#include "rotation/batch_watch_form.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "foundation/app_message_box.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/proxy_base.h"

TBatchWatchForm* BatchWatchForm = nullptr;

namespace {
const QString Caption = QStringLiteral("岚舟软件提示");
}  // namespace

TBatchWatchForm::TBatchWatchForm(TWatchBoard* aBoard, QWidget* aOwner) : TBaseForm(aOwner), FBoard(aBoard) {
  setObjectName(QStringLiteral("BatchWatchForm"));
  setWindowTitle(QStringLiteral("批量值班"));
  // Sized by its controls when first shown, not by the base window.
  setAttribute(Qt::WA_Resized, false);
  auto* root = new QVBoxLayout(this);
  FHeadShipBox = new QGroupBox(QStringLiteral("职务"), this);
  FHeadShipLayout = new QGridLayout(FHeadShipBox);
  rgHeadShip = new QButtonGroup(this);
  root->addWidget(FHeadShipBox);
  auto number = [&](QLineEdit*& e, const QString& label) {
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(label, this));
    e = new QLineEdit(QStringLiteral("0"), this);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), e));
    row->addWidget(e);
    root->addLayout(row);
  };
  number(edtFemale, QStringLiteral("女"));
  number(edtMale, QStringLiteral("男"));
  number(edtAny, QStringLiteral("随意"));
  auto* buttons = new QHBoxLayout();
  btnOK = new QPushButton(QStringLiteral("确认(&O)"), this);
  btnCancel = new QPushButton(QStringLiteral("取消(&Q)"), this);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  root->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  for (QLineEdit* e : {edtFemale, edtMale, edtAny})
    connect(e, &QLineEdit::editingFinished, this, [this, e] { LeaveNumber(e, btnCancel->hasFocus()); });
  // The box is checked once, as the focus leaves it.
  SetEnterMovesOn({}, false);
}

TBatchWatchForm::~TBatchWatchForm() {
  if (BatchWatchForm == this) BatchWatchForm = nullptr;
}

void TBatchWatchForm::FillHeadShips(const QStringList& names, int aMinHeight) {
  for (QAbstractButton* b : rgHeadShip->buttons()) {
    rgHeadShip->removeButton(b);
    delete b;
  }
  int i = 0;
  for (const QString& n : names) {
    auto* b = new QRadioButton(n, FHeadShipBox);
    rgHeadShip->addButton(b);
    FHeadShipLayout->addWidget(b, i / 4, i % 4);
    ++i;
  }
  FHeadShipBox->setMinimumHeight(aMinHeight);
  adjustSize();
}

void TBatchWatchForm::showEvent(QShowEvent* event) {
  TBaseForm::showEvent(event);
  for (QLineEdit* e : {edtFemale, edtMale, edtAny}) e->setText(QStringLiteral("0"));
}

bool TBatchWatchForm::LeaveNumber(QLineEdit* edit, bool toCancel) {
  if (edit->text().trimmed().isEmpty()) {
    edit->setText(QStringLiteral("0"));
    edit->selectAll();
  }
  if (!toCancel && edit->text().toInt() < 0) {
    AppMessageBox(QStringLiteral("请输入一个大于0的数!"), Caption, MB::ICONINFORMATION);
    edit->setFocus();
    return false;
  }
  return true;
}

bool TBatchWatchForm::UpdateTheWatch(const QString& aWorkerIdLists, const QString& aShowWorkerIdLists,
                                     const QString& aHeadShipId, bool aIsOnDuty) {
  QString shown = aShowWorkerIdLists;
  shown.remove(u'\'');
  QString question;
  if (aIsOnDuty) {
    question = QStringLiteral("您确定安排技师【") + shown + QStringLiteral("】值班吗？");
  } else if (!aWorkerIdLists.isEmpty()) {
    question = QStringLiteral("您确定取消技师【") + shown + QStringLiteral("】值班吗？");
  } else {
    QString name;
    TClientDataSet* h = FBoard ? FBoard->HeadShips : nullptr;
    if (h && h->Active()) {
      if (!aHeadShipId.isEmpty() && h->Locate(QStringLiteral("F_ID"), Variant(aHeadShipId))) {
        name = h->FieldByName(QStringLiteral("F_NAME"))->AsString();
      } else if (!h->IsEmpty()) {
        name = h->FieldByName(QStringLiteral("F_NAME"))->AsString();
      }
    }
    question = QStringLiteral("您确定取消") + name + QStringLiteral("技师值班吗？");
  }
  if (AppMessageBox(question, Caption, MB::ICONQUESTION | MB::YESNO | MB::DEFBUTTON2) != ID::YES) return false;
  const QString shop = FBoard ? FBoard->ShopID : QString();
  TWorkerQueueRuleClient q;
  const bool done = aIsOnDuty ? q.UpdateTheWatch(shop, aWorkerIdLists, aHeadShipId)
                              : q.CancelTheWatch(shop, aWorkerIdLists, aHeadShipId);
  if (!done) {
    AppMessageBox(QStringLiteral("更新值班状态出错, 请您重新操作!"), Caption, MB::ICONINFORMATION);
    return false;
  }
  q.UpdateWorkerByDate(RoutineNow().FormatDateTime(QStringLiteral("hh:nn:ss")), shop);
  if (FBoard && FBoard->Reload) FBoard->Reload();
  return true;
}

void TBatchWatchForm::Confirm() {
  QAbstractButton* chosen = rgHeadShip->checkedButton();
  if (!chosen) {
    AppMessageBox(QStringLiteral("请选择职务！"), Caption, MB::ICONINFORMATION);
    return;
  }
  QLineEdit* edits[] = {edtFemale, edtMale, edtAny};
  if (edtFemale->text() == u"0" && edtMale->text() == u"0" && edtAny->text() == u"0") {
    AppMessageBox(QStringLiteral("请输入正确的数量,如果不值班请按取消！"), Caption, MB::ICONINFORMATION);
    edtFemale->setFocus();
    return;
  }
  int counts[3];
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    counts[i] = edits[i]->text().trimmed().toInt(&ok);
    auto stop = [&](const QString& text, bool question) {
      const int answer = AppMessageBox(text, Caption, question ? (MB::ICONQUESTION | MB::YESNO | MB::DEFBUTTON2) : MB::ICONINFORMATION);
      if (question && answer == ID::YES) return false;
      edits[i]->setFocus();
      edits[i]->selectAll();
      return true;
    };
    if (!ok && stop(QStringLiteral("请输入正确的数量，必须是数值！"), false)) return;
    if (ok && counts[i] < 0 && stop(QStringLiteral("请输入大于0的值！"), false)) return;
    if (ok && counts[i] > 10 && stop(QStringLiteral("您输入的人数大于10，继续吗？"), true)) return;
  }
  TClientDataSet* heads = FBoard ? FBoard->HeadShips : nullptr;
  TClientDataSet* queue = FBoard ? FBoard->Queue : nullptr;
  if (!heads || !queue || !heads->Active() || !queue->Active()) return;
  const QString headShip =
      heads->Lookup(QStringLiteral("F_NAME"), Variant(chosen->text()), QStringLiteral("F_ID")).toString();
  const QString base = QStringLiteral("F_HEADSHIPID = ") + QuotedFilterText(headShip) + QStringLiteral(" and F_WORKERSTATE in (1,5)");
  const QString oldFilter = queue->Filter();
  const bool oldFiltered = queue->Filtered();
  const QString oldIndex = queue->IndexFieldNames();
  queue->SetIndexFieldNames(QStringLiteral("F_CURRENTINDEX"));
  QStringList ids, numbers;
  const QString sexes[] = {QStringLiteral(" and F_SEX = '女'"), QStringLiteral(" and F_SEX = '男'"), QString()};
  for (int pass = 0; pass < 3; ++pass) {
    if (counts[pass] <= 0) continue;
    queue->SetFilter(base + sexes[pass]);
    queue->SetFiltered(true);
    int added = 0;
    for (queue->First(); !queue->Eof() && added < counts[pass]; queue->Next()) {
      const QString id = QuotedFilterText(queue->FieldByName(QStringLiteral("F_WORKERID"))->AsString());
      if (ids.contains(id)) continue;
      ids << id;
      numbers << QuotedFilterText(GetWorkerIDByArchivesID(queue->FieldByName(QStringLiteral("F_WORKERID"))->AsString()));
      ++added;
    }
  }
  queue->SetFilter(oldFilter);
  queue->SetFiltered(oldFiltered);
  queue->SetIndexFieldNames(oldIndex);
  if (ids.isEmpty()) return;
  if (UpdateTheWatch(ids.join(u','), numbers.join(u','), headShip, true)) accept();
}
