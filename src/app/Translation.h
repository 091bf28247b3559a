#pragma once

#include "core/Language.h"

/// The English translation of the windows' texts, compiled into the program.
inline constexpr char EnglishTranslation[] = ":/i18n/marquetrix_en.qm";

/// The language chosen by MARQUETRIX_LANG and the system's locale variables (LC_ALL, LC_MESSAGES, LANG).
marquetrix::Language LanguageOfEnvironment();

/// Makes the windows made from now on speak the language: English installs the translation (owned by the
/// application), Chinese keeps the texts as written. False when the translation cannot be loaded; the windows then
/// keep their own texts.
bool UseLanguage(marquetrix::Language language);
