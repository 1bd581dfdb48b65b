#pragma once

#include "TClientDataSet.h"
#include "TCustomRemoteServer.h"
#include "TSQLConnection.h"
#include "TSQLDataSet.h"
#include "TcxGrid.h"

#include <QPointer>
#include <QSet>

#include <functional>

class QTextStream;
class TcxCustomGridView;
class TcxGridDBChartView;
class TcxStyle;
class TdmConexaoServerClient;

// The suite's grid: its own named styles (header, group, content, footer,
// zebra rows, chart value captions), and each user's layout of each view
// of each form kept in GER_GRID_USUARIO, through the application server
// (provider "dspDBGridTrevask") or, outside DataSnap, a local connection.
// The first paint of each view keeps the view's designed layout in memory,
// so that LimpaConfiguracao can go back to it, and loads the user's default
// layout (counter 0).
//
// The stored layout is the active view's layout text (which never holds
// "<") followed by the configuration text, seven lines ended by CR LF:
// "<CONFIGURACAO>", the four colours, the chart value-caption position and
// "</CONFIGURACAO>".
class TcxDBGridTrevask : public TcxGrid
{
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject *Sender)>;

    explicit TcxDBGridTrevask(QWidget *owner = nullptr);
    ~TcxDBGridTrevask() override;

    // --- properties ----------------------------------------------------------
    int Usuario = 0;
    int Contador = 0;
    int Idioma = 1;
    QPointer<TSQLConnection> SQLConnection;
    QString ArqExcelExporta;
    QString ArqHTMLExporta;
    TNotifyEvent AfterRestore;
    bool Zebrar() const { return m_zebrar; }
    void SetZebrar(bool value) { AjustaZebra(value); }
    QString Tecnologia;
    QPointer<TCustomRemoteServer> RemoteServer;

    // --- public fields --------------------------------------------------------
    TcxStyle *cxEstiloTitulo;
    TcxStyle *cxEstiloGrupo;
    TcxStyle *cxEstiloLinha;
    TcxStyle *cxEstiloTotalTitulo;
    TcxStyle *cxEstiloGraficoLegenda;
    TcxStyle *cxEstiloZebrado;
    TcxStyle *cxEstiloNormal;
    QString NomeFormPai;
    QPointer<QWidget> FormPai;
    bool RestauraConfig = true;

    // --- operations -------------------------------------------------------------
    bool RestauraPadraoGrid();
    bool GravaPadraoGrid(bool bLcSomenteUpdate);
    void RestauraConfiguracaoPadrao();
    void LimpaConfiguracao();
    void SetarVariaveisPadrao();
    void AjustaPropriedadesDefault(bool bLcReiniciaCores);
    void AjustaZebra(bool Value);
    void SetarPadraoGraficoTrevask(TcxGridDBChartView *grafico);
    QString ObtemTagConfiguracao(const QString &StrStream, const QString &sLcTagIni) const;
    QString StringConfigAuxiliar() const;
    void AfterRestoreConf(QObject *Sender);

    // The views whose first-paint restore has run ("<" + name + ">" each).
    const QString &ViewsRestauradas() const { return m_restauradas; }

protected:
    void Paint() override;

private:
    void TomaPadroesFramework();
    void AchaFormPai();
    bool DataSnap() const;
    QString Mensagem(const char *portugues, const char *espanhol) const;
    QString Filtro(const QString &nomeUnit, const QString &nomeGrid) const;
    // Applies a stored layout: colours from its configuration text, then
    // the view from the layout before it.
    void AplicaConfiguracao(const QByteArray &blob);
    void RestauraVisao(TcxCustomGridView *view, const QByteArray &layout);
    void RestauraAposPintura(const QString &visao);
    void ConfiguraVisaoTabela(TcxCustomGridView *view);

    // Owned by the grid: the local statement and the provider's dataset.
    std::unique_ptr<TSQLDataSet> m_sds;
    std::unique_ptr<TClientDataSet> m_cds;
    TdmConexaoServerClient *m_servidor = nullptr;
    bool m_zebrar = false;
    QString m_restauradas;
    QString m_secoes;
    // Views whose first-paint restore is queued, or failed once: a failure
    // is shown once, not on every repaint.
    QSet<QString> m_pendentes;
    QSet<QString> m_falharam;
};
