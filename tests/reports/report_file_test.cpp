// The report file distribution: the size, folder and name rules, the moves
// between the available computers and the targets, and end to end over the
// in-process server: a file saved for two workstations, installed by the
// job 1006 of one with its backup, a program refused, the other pending.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/grid_column_filter.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_system.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "reports/engines/report_files.h"
#include "reports/update_report_file_forms.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"

namespace {

TEST(ReportFileRules, SizeLimitFolderAndComputerNames) {
  const struct {
    qint64 bytes;
    bool allowed;
  } sizes[] = {{2048, true}, {2048 + 1023, true}, {3072, false}, {0, true}};
  for (const auto& c : sizes) EXPECT_EQ(report_files::SizeAllowed(c.bytes, 2), c.allowed) << c.bytes;
  EXPECT_EQ(report_files::FilePath(QStringLiteral("/shop/"), QStringLiteral("/shop/Report/Daily")),
            std::optional<QString>(QStringLiteral("Report\\Daily\\")));
  EXPECT_EQ(report_files::FilePath(QStringLiteral("/shop"), QStringLiteral("/shop/Report/")),
            std::optional<QString>(QStringLiteral("Report\\")));
  EXPECT_EQ(report_files::FilePath(QStringLiteral("/shop/"), QStringLiteral("/shop")), std::nullopt);
  EXPECT_EQ(report_files::FilePath(QStringLiteral("/shop/"), QStringLiteral("/other/Report")), std::nullopt);
  EXPECT_EQ(report_files::SplitComputeName(QStringLiteral("001-前台-1")),
            (std::pair{QStringLiteral("001"), QStringLiteral("前台-1")}));
  EXPECT_EQ(report_files::SplitComputeName(QStringLiteral("前台")), (std::pair{QString(), QStringLiteral("前台")}));
}

TEST(ReportFileRules, MovesKeepTheTargetsFilterAndLeaveDownloadedTargets) {
  TClientDataSet all, available, targets;
  report_files::CreateComputes(&all);
  report_files::CreateTargets(&targets);
  for (const char* id : {"PC1", "PC2", "PC3"}) all.AppendRecord({Variant(QString::fromLatin1(id)), Variant(QStringLiteral("001")),
                                                                 Variant(QString::fromLatin1(id)), Variant()});
  report_files::BuildAvailable(&all, &targets, &available);
  int next = -10000;
  targets.SetFilter(QStringLiteral("F_SHOPID = '001'"));
  targets.SetFiltered(true);
  report_files::MoveToTargets(&available, &targets, QStringLiteral("F1"), next, false);
  EXPECT_EQ(targets.Filter(), QStringLiteral("F_SHOPID = '001'"));
  EXPECT_TRUE(targets.Filtered());
  report_files::MoveToTargets(&available, &targets, QStringLiteral("F1"), next, true);
  EXPECT_EQ(available.RecordCount(), 0);
  ASSERT_EQ(targets.RecordCount(), 3);
  EXPECT_EQ(next, -9997);
  targets.First();
  EXPECT_EQ(targets.FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("-10000"));
  EXPECT_EQ(targets.FieldByName(QStringLiteral("F_PID"))->AsString(), QStringLiteral("F1"));
  // A downloaded target stays; the others go back.
  targets.Next();
  targets.Edit();
  targets.FieldByName(QStringLiteral("F_ISUPGRADED"))->SetAsInteger(1);
  targets.Post();
  report_files::MoveBack(&targets, &available, &all, true);
  ASSERT_EQ(targets.RecordCount(), 1);
  EXPECT_EQ(targets.FieldByName(QStringLiteral("F_COMPUTEID"))->AsString(), QStringLiteral("PC2"));
  EXPECT_EQ(available.RecordCount(), 2);
  report_files::MoveBack(&targets, &available, &all, false);
  EXPECT_EQ(targets.RecordCount(), 1);
}

class ReportFileDistribution : public ReportServerTest {
 protected:
  static void SetUpTestSuite() {
    ReportServerTest::SetUpTestSuite();
    for (const auto& [serial, name, shop] : {std::tuple{"PC1", "001-前台一", "001"}, std::tuple{"PC2", "001-前台二", "001"}})
      Sql("INSERT INTO T_COMPUTERLIST (F_SERIALNUMBER, F_NAME, F_SHOPID) VALUES (?, ?, ?)",
          {serial, TWexoSystem::ZarnEncry(QString::fromUtf8(name), SettingsKey()), shop});
    Sql("INSERT INTO T_COMPUTERLIST (F_SERIALNUMBER, F_NAME, F_SHOPID) VALUES ('PC3', '收银台', '002')");
  }
  void SetUp() override {
    ReportServerTest::SetUp();
    CurrentShopID = QStringLiteral("001");
    LoginUserName = QStringLiteral("管理员");
    TSystemParameter s;
    s.FileManageSize = 64;
    ReplaceSystemParameter(std::move(s));
    QDir().mkpath(WexoAppFile(QStringLiteral("Report")));
  }
  void TearDown() override {
    CurrentShopID.clear();
    ReportServerTest::TearDown();
  }
  static QString Write(const QString& aRelative, const QByteArray& aBytes) {
    const QString file = WexoAppFile(aRelative);
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(aBytes);
    return file;
  }
  // Job 1006 of the workstation aComputer, to its end.
  static void RunJob1006(const QString& aComputer) {
    TIniFile(WexoAppFile(QStringLiteral("System.ini"))).WriteString(QStringLiteral("Computer"), QStringLiteral("ID"), aComputer);
    bool done = false;
    TWexoBackgroundWorker::SetPause([](int) {});
    TWexoBackgroundWorker::SetCompletionHandler([&](int id) { done = done || id == 1006; });
    TWexoBackgroundWorker::InitBackgroundWork();
    TWexoBackgroundWorker::Schedule(1006);
    QDeadlineTimer deadline(20000);
    while (!done && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    TWexoBackgroundWorker::CleanBackgroundWork();
    TWexoBackgroundWorker::SetCompletionHandler({});
    TWexoBackgroundWorker::SetPause({});
    EXPECT_TRUE(done);
  }
  static int Pending(const char* aComputer) {
    return Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_UPDATEREPORTFILECOMPUTE WHERE F_COMPUTEID = ? "
                                      "AND COALESCE(F_ISDOWNLOADED, 0) = 0"),
                       {QString::fromLatin1(aComputer)})
        .toInt();
  }
};

TEST_F(ReportFileDistribution, SavedForTwoWorkstationsInstalledByOneWithItsBackup) {
  TDialogAnswerer answerer;
  QDir().mkpath(WexoAppFile(QStringLiteral("Report/Daily")));
  const QString source = Write(QStringLiteral("Report/Daily/New.frf"), QByteArray("<report>新</report>"));
  {
    TUpdateReportFileManageEditForm editor;
    editor.SetID(QString());
    // Deciphered names, a plain one as it stands.
    TClientDataSet* all = editor.cdsComputeClone();
    ASSERT_EQ(all->RecordCount(), 3);
    ASSERT_TRUE(all->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("PC1"))));
    EXPECT_EQ(all->FieldByName(QStringLiteral("F_NAME"))->AsString(), QStringLiteral("前台一"));
    EXPECT_EQ(all->FieldByName(QStringLiteral("F_SHOPID"))->AsString(), QStringLiteral("001"));
    // Without targets nothing is saved.
    answerer.Answer(ID::OK);
    editor.SaveReportFile();
    EXPECT_EQ(answerer.Last().text, QStringLiteral("请选择需要升级的客户端再保存~！"));
    // Too large a file is refused.
    const QString big = Write(QStringLiteral("Big.frf"), QByteArray(65 * 1024, 'x'));
    answerer.Answer(ID::OK);
    editor.UseFile(big);
    EXPECT_EQ(answerer.Last().text, QStringLiteral("文件超过设定大小,请重新选择!"));
    editor.UseFile(source);
    EXPECT_EQ(editor.edtFileName->text(), QStringLiteral("New.frf"));
    EXPECT_EQ(editor.edtFilePath->text(), QStringLiteral("Report\\Daily\\"));
    TClientDataSet* available = editor.cdsCompute();
    // The grid's column filter narrows the list ">>" moves.
    TGridColumnFilter* filter = TGridColumnFilter::Of(editor.grdCompute);
    ASSERT_TRUE(filter);
    filter->SetColumnValues(QStringLiteral("F_NAME"), {QStringLiteral("前台一")});
    EXPECT_EQ(available->RecordCount(), 1);
    editor.MoveComputes(true, true);
    filter->Clear();
    EXPECT_EQ(available->RecordCount(), 2);
    ASSERT_TRUE(available->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("PC2"))));
    editor.MoveComputes(false, true);
    EXPECT_EQ(available->RecordCount(), 1);
    EXPECT_EQ(editor.cdsReportFileCompute()->RecordCount(), 2);
    editor.SaveReportFile();
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_UPDATEREPORTFILE")).toInt(), 1);
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT F_FILEPATH FROM T_UPDATEREPORTFILE")).toString(),
              QStringLiteral("Report\\Daily\\"));
    EXPECT_EQ(Pending("PC1"), 1);
    EXPECT_EQ(Pending("PC2"), 1);
    EXPECT_TRUE(Db().Scalar(QStringLiteral("SELECT MIN(F_ID) FROM T_UPDATEREPORTFILECOMPUTE")).toString().startsWith(u"001"));
    // The editor goes on with a fresh record.
    EXPECT_EQ(editor.cdsReportFileCompute()->RecordCount(), 0);
    EXPECT_EQ(editor.cdsCompute()->RecordCount(), 3);
    editor.resize(900, 500);
    editor.show();
    SaveScreenshot(&editor, QStringLiteral("update_report_file_edit"));
  }
  // The installed one is replaced with a backup of the old one.
  Write(QStringLiteral("Report/Daily/New.frf"), QByteArray("<report>旧</report>"));
  RunJob1006(QStringLiteral("PC1"));
  QFile installed(WexoAppFile(QStringLiteral("Report/Daily/New.frf")));
  ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
  EXPECT_EQ(installed.readAll(), QByteArray("<report>新</report>"));
  EXPECT_EQ(QDir(WexoAppFile(QStringLiteral("Report/Daily/Bak"))).entryList(QDir::Files).size(), 1);
  EXPECT_EQ(Pending("PC1"), 0);
  EXPECT_EQ(Pending("PC2"), 1);
  // The list shows the file with its targets, one of them downloaded.
  TUpdateReportFileManageForm list;
  ASSERT_EQ(list.cdsUpdateFileList()->RecordCount(), 1);
  TClientDataSet* targets = list.cdsUpdateFileComputeList();
  ASSERT_EQ(targets->RecordCount(), 2);
  ASSERT_TRUE(targets->Locate(QStringLiteral("F_COMPUTEID"), Variant(QStringLiteral("PC1"))));
  EXPECT_EQ(targets->FieldByName(QStringLiteral("F_ISUPGRADED"))->AsInteger(), 1);
  EXPECT_EQ(targets->FieldByName(QStringLiteral("F_COMPUTENAME"))->AsString(), QStringLiteral("前台一"));
  // Editing it: its targets are not offered again; the downloaded one stays.
  TUpdateReportFileManageEditForm editor;
  editor.SetID(list.cdsUpdateFileList()->FieldByName(QStringLiteral("F_ID"))->AsString());
  EXPECT_EQ(editor.cdsReportFileCompute()->RecordCount(), 2);
  EXPECT_EQ(editor.cdsCompute()->RecordCount(), 1);
  editor.MoveComputes(true, false);
  EXPECT_EQ(editor.cdsReportFileCompute()->RecordCount(), 1);
  editor.SaveReportFile();
  EXPECT_EQ(Pending("PC2"), 0);
  EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_UPDATEREPORTFILECOMPUTE")).toInt(), 1);
  // Deleted with its targets.
  answerer.Answer(ID::YES);
  list.DeleteReportFile();
  EXPECT_EQ(list.cdsUpdateFileList()->RecordCount(), 0);
  EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_UPDATEREPORTFILECOMPUTE")).toInt(), 0);
}

TEST_F(ReportFileDistribution, AProgramOrLibraryIsNotInstalledAndStaysPending) {
  TDialogAnswerer answerer;
  const struct {
    const char* name;
    QByteArray content;
  } files[] = {{"tool.so", QByteArray("plain")}, {"Report.frf", QByteArray("\x7f" "ELF\x02\x01")},
               {"run.frf", QByteArray("#!/bin/sh\n")}};
  for (const auto& f : files) {
    const QString source = Write(QString::fromLatin1(f.name), f.content);
    TUpdateReportFileManageEditForm editor;
    editor.SetID(QString());
    editor.UseFile(source);
    ASSERT_TRUE(editor.cdsCompute()->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("PC3"))));
    editor.MoveComputes(false, true);
    editor.SaveReportFile();
    QFile::remove(source);
  }
  ASSERT_EQ(Pending("PC3"), 3);
  RunJob1006(QStringLiteral("PC3"));
  EXPECT_EQ(Pending("PC3"), 3);
  for (const auto& f : files) EXPECT_FALSE(QFile::exists(WexoAppFile(QString::fromLatin1(f.name)))) << f.name;
  Sql("DELETE FROM T_UPDATEREPORTFILECOMPUTE");
  Sql("DELETE FROM T_UPDATEREPORTFILE");
}

}  // namespace
