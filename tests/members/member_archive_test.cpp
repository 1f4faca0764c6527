// The member archive workbooks: a missing template does nothing silently,
// "no" to the question makes and opens nothing, "yes" copies the template
// and opens the copy, a relative folder is found under the program folder,
// an existing archive opens without question, and the name from card id
// and name stays a plain file name.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "members/forms/excel_file.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "tests/support/dialog_answerer.h"

namespace {

QString Q(const char* a) { return QString::fromUtf8(a); }

class MemberArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FSystem = SystemParameter;
    FAppPath = WexoAppPath();
    FOpen = TExcelFile::OpenDocument();
    TExcelFile::OpenDocument() = [this](const QString& aPath) {
      FOpened << aPath;
      return FOpenWorks;
    };
    SetWexoAppPath(FDir.path());
    QDir(FDir.path()).mkdir(Q("Archive"));
    SystemParameter.ExcelSavePath = Q("Archive");
  }
  void TearDown() override {
    TExcelFile::OpenDocument() = FOpen;
    SetWexoAppPath(FAppPath);
    SystemParameter = FSystem;
  }
  QString Archive(const QString& aName) const { return QDir(FDir.path()).filePath(Q("Archive/") + aName); }
  static void Write(const QString& aPath, const QByteArray& aBytes) {
    QFile f(aPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(aBytes);
  }
  const TClientDataSet& Member(const QString& aID, const QString& aName) {
    TClientDataSet& v = FView;
    v.Close();
    v.FieldDefs().Clear();
    v.FieldDefs().Add(Q("F_ID"), ftString, 30);
    v.FieldDefs().Add(Q("F_NAME"), ftString, 50);
    v.CreateDataSet();
    v.Append();
    v.FieldByName(Q("F_ID"))->SetAsString(aID);
    v.FieldByName(Q("F_NAME"))->SetAsString(aName);
    v.Post();
    return v;
  }
  TClientDataSet FView;
  QTemporaryDir FDir;
  TSystemParameter FSystem;
  QString FAppPath;
  std::function<bool(const QString&)> FOpen;
  QStringList FOpened;
  bool FOpenWorks = true;
};

TEST_F(MemberArchiveTest, MissingTemplateAndNoDoNothing) {
  TDialogAnswerer answers;  // a missing template asks nothing
  OpenMemberArchive(Member(Q("M1"), Q("张三")));
  EXPECT_TRUE(answers.Calls().empty());
  EXPECT_TRUE(FOpened.isEmpty());

  Write(Archive(Q("000.xls")), "template");
  answers.Answer(ID::NO);
  OpenMemberArchive(Member(Q("M1"), Q("张三")));
  EXPECT_EQ(answers.Texts(), QStringList{Q("该会员没有档案文件，要新建吗？")});
  EXPECT_FALSE(QFile::exists(Archive(Q("M1张三.xls"))));
  EXPECT_TRUE(FOpened.isEmpty());
}

TEST_F(MemberArchiveTest, YesCopiesTheTemplateAndOpensIt) {
  Write(Archive(Q("000.xls")), "template");
  TDialogAnswerer answers;
  answers.Answer(ID::YES);
  OpenMemberArchive(Member(Q("M1"), Q("张三")));
  QFile made(Archive(Q("M1张三.xls")));
  ASSERT_TRUE(made.open(QIODevice::ReadOnly));
  EXPECT_EQ(made.readAll(), QByteArray("template"));
  // The relative folder was found under the program folder.
  EXPECT_EQ(FOpened, QStringList{QDir::cleanPath(Archive(Q("M1张三.xls")))});

  // An existing archive opens without question; NewFile itself refuses it.
  answers.Clear();
  OpenMemberArchive(Member(Q("M1"), Q("张三")));
  EXPECT_TRUE(answers.Calls().empty());
  EXPECT_EQ(FOpened.size(), 2);
  EXPECT_FALSE(TExcelFile().NewFile(Q("000.xls"), Q("M1张三.xls"), true));
  EXPECT_FALSE(TExcelFile().NewFile(Q("000.xls"), Q("M2.xls"), false));
}

TEST_F(MemberArchiveTest, NamesStayInTheFolderAndFailuresAreTold) {
  Write(Archive(Q("000.xls")), "template");
  TDialogAnswerer answers;
  answers.Answer(ID::YES);
  OpenMemberArchive(Member(Q("../M3"), Q("a/b")));
  EXPECT_TRUE(QFile::exists(Archive(Q("_._M3a_b.xls"))));
  EXPECT_FALSE(QFile::exists(QDir(FDir.path()).filePath(Q("M3a_b.xls"))));

  // A missing file and a program that does not start are told.
  answers.Clear();
  answers.Answer(ID::OK);
  TExcelFile().OpenFile(Q("none.xls"));
  EXPECT_EQ(answers.Texts(), QStringList{Q("文件丢失,请检查!")});
  answers.Clear();
  FOpenWorks = false;
  answers.Answer(ID::OK);
  TExcelFile().OpenFile(Q("000.xls"));
  EXPECT_EQ(answers.Texts(), QStringList{Q("发生错误,可能是没有安装Excel或文件丢失!")});

  // Delete: gone, and nothing happens for a missing archive; an absolute
  // folder is used as it is.
  answers.Clear();
  SystemParameter.ExcelSavePath = QDir(FDir.path()).filePath(Q("Archive"));
  TExcelFile().DeleteFile(Q("_._M3a_b.xls"));
  TExcelFile().DeleteFile(Q("_._M3a_b.xls"));
  EXPECT_FALSE(QFile::exists(Archive(Q("_._M3a_b.xls"))));
  EXPECT_TRUE(answers.Calls().empty());
}

}  // namespace
