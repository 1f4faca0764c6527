/*
 * Gathers the tables of the signature files into one index on first use and finds a method by its
 * text TClass.Method. Find, Count and At share that index, which holds pointers into the tables
 * and does not change once built.
 */
#include "signatures/method_signature.h"

#include <QHash>
#include <vector>

// Made by the build: every signature file's table (see cmake/wexo.cmake).
const TSignatureFile* const* WexoSignatureFiles(std::size_t* count);

namespace {
struct Index {
  std::vector<const TMethodSignature*> all;
  QHash<QString, const TMethodSignature*> byText;
  Index() {
    std::size_t files = 0;
    const TSignatureFile* const* list = WexoSignatureFiles(&files);
    for (std::size_t f = 0; f < files; ++f)
      for (std::size_t i = 0; i < list[f]->count; ++i) {
        const TMethodSignature* m = &list[f]->methods[i];
        all.push_back(m);
        // insert replaces an equal key, so the later of two equal names is found, while all keeps
        // both.
        byText.insert(m->CommandText(), m);
      }
  }
};
const Index& index() {
  static const Index i;
  return i;
}
}  // namespace

QString TMethodSignature::CommandText() const {
  return QString::fromUtf16(serverClass) + QLatin1Char('.') + QString::fromUtf16(method);
}

namespace Signatures {
const TMethodSignature* Find(QStringView serverClass, QStringView method) {
  return index().byText.value(serverClass.toString() + QLatin1Char('.') + method.toString(), nullptr);
}
std::size_t Count() { return index().all.size(); }
const TMethodSignature& At(std::size_t i) { return *index().all.at(i); }
}  // namespace Signatures
