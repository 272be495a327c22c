#pragma once

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// Qt's own texts (standard buttons, file dialogs) in Spanish, for both programs; header only,
// so the information-file editor needs nothing of the accounting libraries. The translator
// installed (owned by the application), or none when the translations are not installed (the
// program goes on in Qt's English).
inline QTranslator *LoadQtSpanish(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}
