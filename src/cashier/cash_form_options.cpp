/*
 * Keeps the cashier window's check boxes and goods classes in an ini file. One table pairs each
 * key with its state field, so Load and Save handle the same boxes. Load reads into copies and
 * hands them over only when the whole file passed; otherwise it reports, removes the file and
 * returns false.
 */
#include "cashier/cash_form_options.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "cashier/cash_form_state.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "platform/ini_file.h"

namespace {

const QString Section = QStringLiteral("CashForm");

struct TBox {
  const char* Key;
  bool TCashFormState::*Field;
};
const TBox Boxes[] = {
    {"cbCheckOutPrint", &TCashFormState::cbCheckOutPrint},   {"cbInputWorker", &TCashFormState::cbInputWorker},
    {"cbCloseAfterSave", &TCashFormState::cbCloseAfterSave}, {"cbInputReceive", &TCashFormState::cbInputReceive},
    {"cbViewCard", &TCashFormState::cbViewCard},             {"chkIsRoomCheckout", &TCashFormState::chkIsRoomCheckout},
};

}  // namespace

QString TCashFormOptions::FileName() { return WexoAppPath() + QStringLiteral("/GridIni/CashForm.ini"); }

bool TCashFormOptions::Load(TCashFormState& aState, QStringList& oGoodsTypes) {
  const QString file = FileName();
  // With no file yet, both outputs stay as the caller set them.
  if (!QFileInfo::exists(file)) return true;
  // Something other than a plain file at this path, such as a directory, counts as damage.
  bool damaged = !QFileInfo(file).isFile();
  TCashFormState read = aState;
  QStringList types;
  if (!damaged) {
    try {
      const TIniFile ini(file);
      for (const TBox& b : Boxes) {
        // The box's present value is the default, so a missing key changes nothing; a text other
        // than 0 or 1 marks damage.
        const QString v = ini.ReadString(Section, QLatin1String(b.Key), read.*b.Field ? QStringLiteral("1") : QStringLiteral("0"));
        if (v != u"0" && v != u"1") damaged = true;
        read.*b.Field = v == u"1";
      }
      const QString list = ini.ReadString(Section, QStringLiteral("GoodsType1"), QString());
      // Splitting an empty text would give one empty class; the check keeps the list empty.
      if (!list.isEmpty()) types = list.split(u'|');
    } catch (const std::exception&) {
      damaged = true;
    }
  }
  if (!damaged) {
    aState = read;
    oGoodsTypes = types;
    return true;
  }
  AppMessageBox(QStringLiteral(u"加载配置文件GridIni\\CashForm.ini失败，请关闭并重新打开开单界面！"), AppCaption,
                MB::ICONINFORMATION);
  if (QFileInfo(file).isDir() ? !QDir(file).removeRecursively() : !QFile::remove(file))
    AppMessageBox(QStringLiteral(u"删除配置文件GridIni\\CashForm.ini失败，请手动删除"), AppCaption, MB::ICONINFORMATION);
  return false;
}

void TCashFormOptions::Save(const TCashFormState& aState, const QStringList& aGoodsTypes) {
  QDir().mkpath(WexoAppPath() + QStringLiteral("/GridIni"));
  if (QFileInfo(FileName()).isDir()) return;
  TIniFile ini(FileName());
  for (const TBox& b : Boxes) ini.WriteBool(Section, QLatin1String(b.Key), aState.*b.Field);
  ini.WriteString(Section, QStringLiteral("GoodsType1"), aGoodsTypes.join(u'|'));
}
