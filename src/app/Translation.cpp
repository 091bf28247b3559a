#include "app/Translation.h"

#include "forms/shell/Common.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtGlobal>

namespace {

// Installs one translation, owned by the application; false when it cannot be loaded.
bool install(const QString& file, const QString& folder = QString())
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(file, folder) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace

marquetrix::Language LanguageOfEnvironment()
{
    return marquetrix::ChooseLanguage(
        qEnvironmentVariable("MARQUETRIX_LANG").toStdString(), qEnvironmentVariable("LC_ALL").toStdString(),
        qEnvironmentVariable("LC_MESSAGES").toStdString(), qEnvironmentVariable("LANG").toStdString());
}

bool QtTranslationInstalled(marquetrix::Language language)
{
    // Qt's own dialogs (files, colours) speak English unless told otherwise.
    if (language != marquetrix::Language::Chinese)
        return true;
    return install(QString::fromLatin1(QtChineseTranslation), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool UseLanguage(marquetrix::Language language)
{
    Common::WindowLanguage = marquetrix::Language::Chinese;
    // Qt's formats (numbers in the controls, the standard dialogs' texts) follow the window's language, not the
    // system's.
    QLocale::setDefault(language == marquetrix::Language::Chinese ? QLocale(QLocale::Chinese, QLocale::China)
                                                                  : QLocale(QLocale::English, QLocale::UnitedStates));
    if (language == marquetrix::Language::Chinese) {
        // The windows' captions are written in Chinese; what we added in English gets its Chinese here. Without Qt's
        // own translation the standard dialogs stay English, which is no reason to give up the program's.
        QtTranslationInstalled(language);
        return install(QString::fromLatin1(ChineseTranslation));
    }
    if (!install(QString::fromLatin1(EnglishTranslation)))
        return false;
    Common::WindowLanguage = language;
    return true;
}
