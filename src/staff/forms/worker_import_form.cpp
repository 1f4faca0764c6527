#include "staff/forms/worker_import_form.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/grid_editor_form.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "platform/client_data_set.h"

TAddWorkerByReadxlsForm::TAddWorkerByReadxlsForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setWindowTitle(QStringLiteral(u"从Excel导入职员"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout();
  root->addLayout(bar);
  for (auto [b, text] : {std::pair{&btnOpen, u"打开"}, std::pair{&btnDelete, u"删除"}, std::pair{&btnImport, u"导入"},
                         std::pair{&btnReturn, u"返回"}}) {
    *b = new QPushButton(QString::fromUtf16(text), this);
    bar->addWidget(*b);
  }
  LayImportBody(this, root, bar, progress, grid, memOK, memError);
  FModel = new TDataSetModel(&FImport.Rows(), this);
  FModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"*工号")},
                      {QStringLiteral("F_NAME"), QStringLiteral(u"*姓名")},
                      {QStringLiteral("F_SEX"), QStringLiteral(u"性别")},
                      {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                      {QStringLiteral("F_HEADSHIPID"), QStringLiteral(u"职务")},
                      {QStringLiteral("F_JOINDATE"), QStringLiteral(u"加盟日期")},
                      {QStringLiteral("F_CARDID"), QStringLiteral(u"卡号")},
                      {QStringLiteral("F_CARDTYPE"), QStringLiteral(u"卡类型")},
                      {QStringLiteral("F_ATTID"), QStringLiteral(u"考勤号")},
                      {QStringLiteral("F_TELEPHONE"), QStringLiteral(u"联系电话")},
                      {QStringLiteral("F_ADDRESS"), QStringLiteral(u"地址")},
                      {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  grid->setModel(FModel);
  new TDataSetSelectionSync(grid, FModel);
  FImport.LoadHeadShips();
  connect(btnOpen, &QPushButton::clicked, this, [this] {
    const QString file = AskFile ? AskFile()
                                 : QFileDialog::getOpenFileName(this, QString(), QString(),
                                                                QStringLiteral(u"Excel文件 (*.xlsx *.xls);;全部文件 (*.*)"));
    QDir::setCurrent(WexoAppPath());
    if (!file.isEmpty()) Open(file);
  });
  connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteRow(); });
  connect(btnImport, &QPushButton::clicked, this, [this] { Import(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] {
    FImport.Rows().Cancel();
    close();
  });
  resize(960, 600);
}

TAddWorkerByReadxlsForm::~TAddWorkerByReadxlsForm() { FModel->SetDataSet(nullptr); }

void TAddWorkerByReadxlsForm::Open(const QString& aFileName) {
  memError->clear();
  QStringList errors;
  progress->setRange(0, 0);
  progress->show();
  struct THide {
    QProgressBar* Bar;
    ~THide() { Bar->hide(); }
  } hide{progress};
  try {
    FImport.ReadFile(aFileName, errors);
  } catch (...) {
    FModel->Refresh();
    throw;
  }
  for (const QString& e : errors) memError->appendPlainText(e);
  FModel->Refresh();
}

void TAddWorkerByReadxlsForm::DeleteRow() {
  TClientDataSet& rows = FImport.Rows();
  if (rows.IsEmpty()) return;
  rows.Delete();
  rows.MergeChangeLog();
  FModel->Refresh();
}

void TAddWorkerByReadxlsForm::Import() {
  progress->setRange(0, FImport.Rows().RecordCount());
  progress->setValue(0);
  progress->show();
  struct THide {
    QProgressBar* Bar;
    ~THide() { Bar->hide(); }
  } hide{progress};
  QStringList ok, failed;
  FImport.Import(ok, failed, [this](int aStep) {
    progress->setValue(aStep);
    QApplication::processEvents();
  });
  for (const QString& line : ok) memOK->appendPlainText(line);
  for (const QString& line : failed) memError->appendPlainText(line);
  FModel->Refresh();
}
