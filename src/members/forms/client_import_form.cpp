/*
 * Lets the user save a template, read a workbook into a grid, drop unwanted rows and import the
 * rest. FImport owns the rows and does the reading and importing, while FModel shows the same data
 * set, so each action that changes the rows ends with a refresh of the model. The usual path is
 * Open, DeleteRow as needed, then Import, whose results go to memOK and memError.
 */
#include "members/forms/client_import_form.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/grid_editor_form.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "platform/client_data_set.h"

TAddClientByReadxlsForm::TAddClientByReadxlsForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("AddClientByReadxlsForm"));
  setWindowTitle(QStringLiteral(u"从Excel导入会员"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout();
  root->addLayout(bar);
  for (auto [b, text] : {std::pair{&btnTemplate, u"导出模板"}, std::pair{&btnOpen, u"打开"},
                         std::pair{&btnDelete, u"删除"}, std::pair{&btnImport, u"导入"}, std::pair{&btnReturn, u"返回"}}) {
    *b = new QPushButton(QString::fromUtf16(text), this);
    (*b)->setAutoDefault(false);
    bar->addWidget(*b);
  }
  // Has to come before the lines that use grid, since progress, grid and both lists are null until
  // this call.
  LayImportBody(this, root, bar, progress, grid, memOK, memError);
  grid->setObjectName(QStringLiteral("grid"));
  grid->setStyleSheet(QStringLiteral("QTableView { color: red; }"));
  FModel = new TDataSetModel(&FImport.Rows(), this);
  std::vector<std::pair<QString, QString>> columns;
  const QStringList fields = ClientImportFields(), headings = ClientImportHeadings();
  // Fields and headings are paired by position, so both lists need the same length and order.
  for (int i = 0; i < fields.size(); ++i) columns.push_back({fields[i], headings[i]});
  FModel->SetColumns(columns);
  grid->setModel(FModel);
  new TDataSetSelectionSync(grid, FModel);
  connect(btnTemplate, &QPushButton::clicked, this, [this] { ExportTemplate(); });
  connect(btnOpen, &QPushButton::clicked, this, [this] {
    memError->clear();
    const QString file = TMessageBoxHost::Current().OpenFileName(this, QString(), QString(),
                                                                  QStringLiteral(u"Excel文件|*.xlsx|全部文件|*.*"));
    // A file dialog can move the current directory of the process; it is put back even after a
    // cancel.
    QDir::setCurrent(WexoAppPath());
    if (!file.isEmpty()) Open(file);
  });
  connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteRow(); });
  connect(btnImport, &QPushButton::clicked, this, [this] { Import(); });
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::close);
  resize(1000, 600);
}

// FImport, a member, is destroyed before the child model, so the model has to let go of its rows
// first.
TAddClientByReadxlsForm::~TAddClientByReadxlsForm() { FModel->SetDataSet(nullptr); }

void TAddClientByReadxlsForm::ExportTemplate() {
  QString file = TMessageBoxHost::Current().SaveFileName(this, QString(), QStringLiteral(u"模板.xlsx"),
                                                          QStringLiteral(u"Excel文件|*.xlsx"));
  QDir::setCurrent(WexoAppPath());
  if (file.isEmpty()) return;
  // A name typed as list becomes list.xlsx, while list.XLSX stays as it is.
  if (!file.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) file += QStringLiteral(".xlsx");
  QString error;
  if (!TClientImport::WriteTemplate(file, error)) {
    AppError(error);
    return;
  }
  AppInfo(QStringLiteral(u"模板已保存!"));
}

void TAddClientByReadxlsForm::Open(const QString& aFileName) {
  memError->clear();
  QStringList errors;
  // A range of 0 to 0 shows a busy bar, as no row count is known before reading.
  progress->setRange(0, 0);
  progress->show();
  // The destructor does the tidying, so errors are listed, the grid is refreshed and the bar is
  // hidden even if ReadFile throws. It is declared after errors and therefore runs while that list
  // still exists.
  struct TAfter {
    TAddClientByReadxlsForm* Form;
    QStringList& Errors;
    ~TAfter() {
      for (const QString& e : Errors) Form->memError->appendPlainText(e);
      Form->FModel->Refresh();
      Form->progress->hide();
    }
  } after{this, errors};
  FImport.ReadFile(aFileName, errors);
}

void TAddClientByReadxlsForm::DeleteRow() {
  TClientDataSet& rows = FImport.Rows();
  if (rows.IsEmpty()) return;
  rows.Delete();
  // The rows are only a working list for the import, so the deletion is not kept as a pending
  // change.
  rows.MergeChangeLog();
  FModel->Refresh();
}

void TAddClientByReadxlsForm::Import() {
  progress->setRange(0, FImport.Rows().RecordCount());
  progress->setValue(0);
  progress->show();
  QStringList done, failed;
  // Same scheme as in Open: rows taken and refused before an exception are still reported. Neither
  // list is cleared here, so the results of several runs add up.
  struct TAfter {
    TAddClientByReadxlsForm* Form;
    QStringList &Done, &Failed;
    ~TAfter() {
      for (const QString& line : Done) Form->memOK->appendPlainText(line);
      for (const QString& line : Failed) Form->memError->appendPlainText(line);
      Form->FModel->Refresh();
      Form->progress->hide();
    }
  } after{this, done, failed};
  // Called back during the run; handling events here lets the bar move while the import holds the
  // main thread.
  FImport.Import(done, failed, [this](int aStep) {
    progress->setValue(aStep);
    QApplication::processEvents();
  });
}
