// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QTranslator>

#include <memory>

namespace ovrin {

// Installs Qt's own translations for the locale, so that standard buttons ("OK") and the edits'
// context menus speak the system's language, as the original platform's do. None where Qt has
// no translation for it (English needs none). The translations stay installed while the
// returned translator lives.
std::unique_ptr<QTranslator> LoadQtTranslations(const QLocale& locale);

}  // namespace ovrin
