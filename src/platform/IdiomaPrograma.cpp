#include "IdiomaPrograma.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>
#include <memory>

void AdotaIdiomaDoPrograma(QCoreApplication &app)
{
    const QLocale portugues(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(portugues);
    // "qt" names the catalog that brings the translations of every Qt
    // module installed; without the translations package the captions stay
    // in English, and the names of months and days are still Portuguese.
    auto traducao = std::make_unique<QTranslator>(&app);
    if (traducao->load(portugues, QStringLiteral("qt"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(traducao.get()))
        static_cast<void>(traducao.release()); // the application owns it now
    MantemNumerosDoC();
}

void MantemNumerosDoC()
{
    std::setlocale(LC_NUMERIC, "C");
}
