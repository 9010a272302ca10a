// SPDX-License-Identifier: MIT
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace ovrin {

// Installs the qtbase catalogue matching the locale, which needs the application object to exist
// already, and returns null with nothing installed when no catalogue loads.
std::unique_ptr<QTranslator> LoadQtTranslations(const QLocale& locale)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return nullptr;
    }
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

}  // namespace ovrin
