/*
 * Holds the two parameter records, their field tables and the lock under which they are replaced
 * and copied. Loaders build a new record and swap it in whole, so a copy never mixes old and new
 * values.
 */
#include "foundation/system_parameter.h"

#include "foundation/app_path.h"

#include <QDir>
#include <QFileInfo>

#include <mutex>
#include <shared_mutex>
#include <utility>

TSystemParameter SystemParameter;
TShopWorkerQueueParameter ShopParameter;

namespace {

std::shared_mutex RecordLock;

// Place returns an untyped address; the caller must cast it to the type that Kind stands for.
#define WEXO_PARAMETER_ROW(kind, name) \
  {u"" #name, TParameterKind::kind, [](auto& r) -> void* { return &r.name; }},

const TParameterField<TSystemParameter> SystemFields[] = {WEXO_SYSTEM_PARAMETER_FIELDS(WEXO_PARAMETER_ROW)};
const TParameterField<TShopWorkerQueueParameter> ShopFields[] = {WEXO_SHOP_PARAMETER_FIELDS(WEXO_PARAMETER_ROW)};

#undef WEXO_PARAMETER_ROW

}  // namespace

std::span<const TParameterField<TSystemParameter>> SystemParameterFields() { return SystemFields; }
std::span<const TParameterField<TShopWorkerQueueParameter>> ShopParameterFields() { return ShopFields; }

TSystemParameter SystemParameterCopy() {
  std::shared_lock lock(RecordLock);
  return SystemParameter;
}

TShopWorkerQueueParameter ShopParameterCopy() {
  std::shared_lock lock(RecordLock);
  return ShopParameter;
}

void ReplaceSystemParameter(TSystemParameter&& value) {
  std::unique_lock lock(RecordLock);
  SystemParameter = std::move(value);
}

void ReplaceShopParameter(TShopWorkerQueueParameter&& value) {
  std::unique_lock lock(RecordLock);
  ShopParameter = std::move(value);
}

// Reads the records without the lock, so it belongs on the user-interface thread; LocalPhotoFolder
// does too.
void WorkerQueueDayTimes(QString& aStart, QString& aEnd) {
  if (ShopParameter.IsUserWorkerQueueTime) {
    aStart = ShopParameter.WorkerQueueStartTime;
    aEnd = ShopParameter.WorkerQueueEndTime;
  } else {
    aStart = SystemParameter.BusinessStartTime;
    aEnd = SystemParameter.BusinessEndTime;
  }
}

QString LocalPhotoFolder() {
  return SystemParameter.LocalPhotoPath.isEmpty() ? WexoAppFile(QStringLiteral("Photo")) : SystemParameter.LocalPhotoPath;
}

QString PhotoFileIn(const QString& aFolder, const QString& aName) {
  const QString name = aName.trimmed();
  if (name.isEmpty()) return {};
  const QString folder = QDir::cleanPath(QDir(aFolder).absolutePath());
  // cleanPath resolves ".." first, so "../a.jpg" ends up outside the folder and is refused below.
  const QString file = QDir::cleanPath(folder + u'/' + name);
  // The added slash keeps a sibling such as "Photo2" from passing as "Photo".
  if (QFileInfo(name).isAbsolute() || !file.startsWith(folder + u'/')) return {};
  return file;
}
