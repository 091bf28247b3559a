#include "app/Translation.h"

#include "forms/Common.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QtGlobal>

marquetrix::Language LanguageOfEnvironment()
{
    return marquetrix::ChooseLanguage(
        qEnvironmentVariable("MARQUETRIX_LANG").toStdString(), qEnvironmentVariable("LC_ALL").toStdString(),
        qEnvironmentVariable("LC_MESSAGES").toStdString(), qEnvironmentVariable("LANG").toStdString());
}

bool UseLanguage(marquetrix::Language language)
{
    Common::WindowLanguage = marquetrix::Language::Chinese;
    if (language == marquetrix::Language::Chinese)
        return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QString::fromLatin1(EnglishTranslation)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    Common::WindowLanguage = language;
    return true;
}
