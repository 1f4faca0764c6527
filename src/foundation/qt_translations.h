// Qt's own texts (file, colour and print dialogs, the standard buttons) in
// Chinese, from the translations Qt installs beside itself.
#pragma once
#include <vector>

class QTranslator;

// Loads Qt's Chinese (zh_CN) catalogues into the application; answers the
// translators installed (owned by the application), none when Qt's
// translations are not installed.
std::vector<QTranslator*> InstallQtTranslations();
