#include "TJanelaPagamento.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace
{

TJanelaPagamento *gJanela = nullptr;

// Start-up of the browser's process (the exec itself, not its window).
constexpr int kInicioProcessoMs = 10000;

} // namespace

TJanelaPagamento::TJanelaPagamento() = default;

TJanelaPagamento::~TJanelaPagamento() = default;

QString TJanelaPagamento::Programa()
{
    // The names Debian and the browsers' own packages install them under.
    for (const char *nome :
         {"chromium", "chromium-browser", "google-chrome-stable", "google-chrome"}) {
        const QString caminho = QStandardPaths::findExecutable(QLatin1String(nome));
        if (!caminho.isEmpty())
            return caminho;
    }
    return QString();
}

bool TJanelaPagamento::Disponivel()
{
    return !Programa().isEmpty();
}

bool TJanelaPagamento::Abre(const QStringList &argumentos)
{
    FProcesso.reset();
    FPerfil.reset();
    const QString programa = Programa();
    if (programa.isEmpty())
        return false;
    FPerfil = std::make_unique<QTemporaryDir>();
    if (!FPerfil->isValid())
        return false;
    FProcesso = std::make_unique<QProcess>();
    FProcesso->setProgram(programa);
    FProcesso->setArguments(QStringList{QStringLiteral("--user-data-dir=") + FPerfil->path(),
                                        QStringLiteral("--no-first-run")} +
                            argumentos);
    // The browser's own output is of no use here.
    FProcesso->setStandardOutputFile(QProcess::nullDevice());
    FProcesso->setStandardErrorFile(QProcess::nullDevice());
    FProcesso->start();
    return FProcesso->waitForStarted(kInicioProcessoMs);
}

bool TJanelaPagamento::Executando() const
{
    return FProcesso && FProcesso->state() == QProcess::Running;
}

bool TJanelaPagamento::Pronta()
{
    return Executando();
}

bool TJanelaPagamento::Encontrada()
{
    return Executando();
}

bool TJanelaPagamento::Visivel()
{
    if (Executando())
        return true;
    FProcesso.reset();
    FPerfil.reset();
    return false;
}

TJanelaPagamento &TJanelaPagamento::Atual()
{
    static TJanelaPagamento sistema;
    return gJanela ? *gJanela : sistema;
}

TJanelaPagamento *TJanelaPagamento::Instala(TJanelaPagamento *janela)
{
    TJanelaPagamento *anterior = gJanela;
    gJanela = janela;
    return anterior;
}
