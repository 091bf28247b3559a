#pragma once

#include "core/Language.h"

/// The English translation of the windows' texts, compiled into the program.
inline constexpr char EnglishTranslation[] = ":/i18n/marquetrix_en.qm";
/// The Chinese of the texts we wrote in English (notices, the core's messages), compiled into the program.
inline constexpr char ChineseTranslation[] = ":/i18n/marquetrix_zh_CN.qm";
/// Qt's own Chinese, for its standard dialogs, from the system's Qt translations (qt6-translations-l10n).
inline constexpr char QtChineseTranslation[] = "qtbase_zh_CN";

/// The language chosen by MARQUETRIX_LANG and the system's locale variables (LC_ALL, LC_MESSAGES, LANG).
marquetrix::Language LanguageOfEnvironment();

/// Makes the windows made from now on speak the language: English installs the English translation, Chinese keeps
/// the captions as written and installs the Chinese of our English texts and Qt's own Chinese (all owned by the
/// application). False when the program's translation cannot be loaded; the windows then keep their own texts.
bool UseLanguage(marquetrix::Language language);

/// Installs Qt's own translation for the language's standard dialogs; false when the system lacks it.
bool QtTranslationInstalled(marquetrix::Language language);
