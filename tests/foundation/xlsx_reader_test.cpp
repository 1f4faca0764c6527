// The workbook reader: the first sheet whole, cells as text, dates as
// "yyyy-MM-dd", and the refusal of old binary or broken files.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include "foundation/xlsx_reader.h"
#include "tests/support/workbook_file.h"

using namespace Qt::StringLiterals;

TEST(XlsxReaderTest, TheFirstSheetAsTextWithDatesAndGaps) {
  QTemporaryDir dir;
  const QString file = dir.filePath(u"book.xlsx"_s);
  using C = TWorkbookCell;
  // The final 2 is the number of the first row written. Row 2 gets two cells, row 3 none and row 4
  // four, one of them empty.
  ASSERT_TRUE(WriteWorkbook(file, {{C{C::Shared, u"工号"_s}, C{C::Inline, u"姓名 & 号"_s}},
                                   {},
                                   {C{C::Number, u"12"_s}, C{}, C{C::Date, u"45458"_s}, C{C::Date, u"45458.5"_s}}},
                            2));
  std::vector<QStringList> rows;
  QString error;
  ASSERT_TRUE(ReadFirstWorksheet(file, rows, error)) << error.toStdString();
  ASSERT_EQ(rows.size(), 4u);  // row 1 empty, rows 2 to 4
  EXPECT_TRUE(rows[0].isEmpty());
  EXPECT_EQ(rows[1], (QStringList{u"工号"_s, u"姓名 & 号"_s}));
  EXPECT_TRUE(rows[2].isEmpty());
  // Serial 45458 is 2024-06-15, and the fraction .5 is noon, which brings the time into the text.
  // The empty cell keeps its place, so later columns do not shift.
  EXPECT_EQ(rows[3], (QStringList{u"12"_s, QString(), u"2024-06-15"_s, u"2024-06-15 12:00:00"_s}));
}

TEST(XlsxReaderTest, OldBinaryAndBrokenFilesAreRefusedWithTheReason) {
  QTemporaryDir dir;
  struct Case {
    QByteArray bytes;
    QString reason;
  };
  // The second case starts like a zip but cannot be read as one, so it gets the same reason as
  // plain text.
  for (const Case& c : {Case{QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(100, '\0'), u"旧版Excel"_s},
                        Case{"PK\x03\x04 not really a zip", u"不是可以读取的Excel工作簿"_s},
                        Case{"plain text", u"不是可以读取的Excel工作簿"_s}}) {
    // All cases share one name ending in .xls, so the content must decide the reason; Truncate
    // removes the bytes of the case before.
    const QString file = dir.filePath(u"bad.xls"_s);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.bytes);
    f.close();
    std::vector<QStringList> rows;
    QString error;
    EXPECT_FALSE(ReadFirstWorksheet(file, rows, error));
    EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
  }
  std::vector<QStringList> rows;
  QString error;
  EXPECT_FALSE(ReadFirstWorksheet(dir.filePath(u"missing.xlsx"_s), rows, error));
}

// A workbook as a spreadsheet program writes it: deflated parts, shared
// strings, a number and a date-formatted cell.
TEST(XlsxReaderTest, ADeflatedWorkbookOfTheSpreadsheetWriter) {
  QTemporaryDir dir;
  // The C library takes a narrow path, so the name goes through the local encoding and back again
  // for the reader.
  const QByteArray file = dir.filePath(u"written.xlsx"_s).toLocal8Bit();
  lxw_workbook* book = workbook_new(file.constData());
  ASSERT_NE(book, nullptr);
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "yyyy-mm-dd");
  worksheet_write_string(sheet, 0, 0, "工号", nullptr);
  worksheet_write_number(sheet, 0, 1, 42, nullptr);
  // Rows and columns count from 0 here, so this is the third row and the second stays empty.
  worksheet_write_number(sheet, 2, 2, 45458, date);
  // Closing is what writes the file and frees the book, so reading has to come after it.
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
  std::vector<QStringList> rows;
  QString error;
  ASSERT_TRUE(ReadFirstWorksheet(QString::fromLocal8Bit(file), rows, error)) << error.toStdString();
  ASSERT_EQ(rows.size(), 3u);
  // A row ends at its last filled cell: two entries here, three in the last row.
  EXPECT_EQ(rows[0], (QStringList{u"工号"_s, u"42"_s}));
  EXPECT_EQ(rows[2], (QStringList{QString(), QString(), u"2024-06-15"_s}));
}
