#include "udmFuncoesGerais.h"

#include "Cp1252.h"
#include "EAbort.h"
#include "EInOutError.h"
#include "Exception.h"
#include "FormatSettings.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TJanelasFuncoes.h"
#include "TextoExportacao.h"
#include "UAplicacao.h"
#include "udmGeral.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>

#include <vector>

namespace
{

const QLatin1String kSel("Sel");

// The default export file: the folder setting, the processing date without
// "/", the user number and ".txt". The setting may lack its final
// separator; one is put in then, so the name never runs into the folder's.
QString NomeArquivoPadrao()
{
    QString pasta = Aplicacao->DirArquivosExportacao();
    if (!pasta.endsWith(u'/') && !pasta.endsWith(u'\\'))
        pasta += u'/';
    return pasta + DateToStr(Aplicacao->DataProcessamento().date()).remove(u'/') +
           QString::number(Aplicacao->Usuario()) + QStringLiteral(".txt");
}

// The name typed in the export-folder window; empty when cancelled.
QString PedeArquivoExportacao()
{
    if (!TJanelasFuncoes::BuscaArquivoExportacao)
        throw Exception(QStringLiteral("A janela de exportação não está disponível."));
    return TJanelasFuncoes::BuscaArquivoExportacao(
               QStringLiteral("Seleciona Diretório de exportação "))
        .value_or(QString());
}

// True, after the warning, when no name was given.
bool NomeVazio(const QString &nome)
{
    if (!nome.isEmpty())
        return false;
    MensagemDialogo(QStringLiteral("Campo requerido não informado. [%1]")
                        .arg(QStringLiteral("Diretorio/Nome do arquivo de exportação")),
                    mtWarning, TMsgDlgButtons(mbOK), 0);
    return true;
}

// The hourglass while a file is written; put back on every way out.
struct TCursorEspera {
    TCursorEspera() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~TCursorEspera() { QGuiApplication::restoreOverrideCursor(); }
    TCursorEspera(const TCursorEspera &) = delete;
    TCursorEspera &operator=(const TCursorEspera &) = delete;
};

// The export file: one line per call, each field's text followed by ";",
// CR LF after each line, Windows-1252. Lines gather in a buffer written out
// in large pieces; a failed write raises EInOutError, so a short file is
// never reported as written.
class TArquivoTexto
{
public:
    explicit TArquivoTexto(const QString &nome) : m_arquivo(nome) {}
    ~TArquivoTexto()
    {
        if (m_arquivo.isOpen())
            m_arquivo.close();
    }

    bool Cria() { return m_arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate); }
    QString Erro() const { return m_arquivo.errorString(); }

    // The fields of the dataset whose names the choice lists, in field
    // order. Taken again whenever the dataset may have been reloaded.
    static std::vector<TField *> Escolhidos(TDataSet &dados, const QString &escolha)
    {
        std::vector<TField *> campos;
        for (int i = 0; i < dados.FieldCount(); ++i)
            if (dmGeral->EncontrouCampo(escolha, dados.Fields(i)->FieldName()))
                campos.push_back(dados.Fields(i));
        return campos;
    }

    void Cabecalho(const std::vector<TField *> &campos)
    {
        for (const TField *f : campos) {
            AcrescentaCp1252(m_buffer, f->FieldName());
            m_buffer += ';';
        }
        FimDeLinha();
    }

    // ";" would split a value into two columns and a line break would
    // split the row into two lines: the first goes, the second becomes a
    // blank.
    void Linha(const std::vector<TField *> &campos)
    {
        for (const TField *f : campos) {
            AcrescentaCp1252(m_buffer, ValorTextoExportacao(f->AsString()));
            m_buffer += ';';
        }
        FimDeLinha();
    }

    void Fecha()
    {
        Descarrega();
        m_arquivo.close();
    }

private:
    void FimDeLinha()
    {
        m_buffer += "\r\n";
        if (m_buffer.size() >= kBloco)
            Descarrega();
    }
    void Descarrega()
    {
        if (m_buffer.isEmpty())
            return;
        if (m_arquivo.write(m_buffer) != m_buffer.size())
            throw EInOutError(QStringLiteral("Erro de entrada/saída ao gravar o arquivo [%1]: %2")
                                  .arg(m_arquivo.fileName(), m_arquivo.errorString()));
        m_buffer.clear();
    }

    static constexpr qsizetype kBloco = 1 << 16;
    QFile m_arquivo;
    QByteArray m_buffer;
};

void ErroCriacao(const TArquivoTexto &arquivo, const QString &nome)
{
    throw EInOutError(QStringLiteral("Erro de entrada/saída ao criar o arquivo [%1]: %2")
                          .arg(nome, arquivo.Erro()));
}

// Header and one line per master row; with a detail loader, after each
// master line the detail rows from the detail's current row on.
void EscreveLinhas(TArquivoTexto &arquivo, TDataSet &master, const QString &escolhaMaster,
                   TDataSet *detalhe, const QString &escolhaDetalhe,
                   const std::function<void()> *carrega)
{
    master.First();
    const std::vector<TField *> camposMaster = TArquivoTexto::Escolhidos(master, escolhaMaster);
    arquivo.Cabecalho(camposMaster);
    if (carrega) {
        if (*carrega)
            (*carrega)();
        arquivo.Cabecalho(TArquivoTexto::Escolhidos(*detalhe, escolhaDetalhe));
    }
    while (!master.Eof()) {
        arquivo.Linha(camposMaster);
        if (carrega) {
            if (*carrega)
                (*carrega)();
            const std::vector<TField *> camposDetalhe =
                TArquivoTexto::Escolhidos(*detalhe, escolhaDetalhe);
            while (!detalhe->Eof()) {
                arquivo.Linha(camposDetalhe);
                detalhe->Next();
            }
        }
        master.Next();
    }
    arquivo.Fecha();
}

void InformaGerado(const QString &nome)
{
    MensagemDialogo(QStringLiteral("Arquivo Texto [%1] gerado.").arg(nome), mtInformation,
                    TMsgDlgButtons(mbOK), 0);
}

} // namespace

void TdmFuncoesGerais::CriaDatasetCamposArquivo()
{
    if (cdsCamposArquivo->Active())
        cdsCamposArquivo->Close();
    cdsCamposArquivo->FieldDefs().Clear();
    cdsCamposArquivo->FieldDefs().Add(QStringLiteral("ORDEM"), ftInteger);
    cdsCamposArquivo->FieldDefs().Add(QStringLiteral("CAMPO"), ftString, 40);
    cdsCamposArquivo->IndexDefs().Clear();
    cdsCamposArquivo->IndexDefs().Add(QStringLiteral("IDX_ORDEM"), QStringLiteral("ORDEM"),
                                      TIndexOptions(ixPrimary | ixUnique));
    cdsCamposArquivo->SetIndexName(QStringLiteral("IDX_ORDEM"));
    cdsCamposArquivo->CreateDataSet();
}

void TdmFuncoesGerais::SelecionaCamposArquivo(TDataSet *dtsTabela, bool TabelaMaster,
                                              const QString &NomeTabela)
{
    if (!TJanelasFuncoes::CriaSelecao)
        throw Exception(QStringLiteral("A janela de seleção de registros não está disponível."));
    std::unique_ptr<IJanelaSelecao> janela = TJanelasFuncoes::CriaSelecao();
    janela->SetCaption(QStringLiteral("Selecione os Campos ") + NomeTabela);
    janela->SetSelecaoMultipla(true);
    janela->CriaCampos(QStringLiteral("Ordem"), ftInteger, QString(), 0);
    janela->CriaCampos(QStringLiteral("Campo"), ftString, QString(), 70);
    janela->CriaIndice(QStringLiteral("Ordem"));
    const QString anterior = TabelaMaster ? CamposTabelaMaster : CamposTabelaDetalhe;

    for (int i = 0; i < dtsTabela->FieldCount(); ++i) {
        const TField *f = dtsTabela->Fields(i);
        // Fields the report keeps to itself, and its group breaks.
        if (f->ConstraintErrorMessage() == QLatin1String("NAO MOSTRA") ||
            f->FieldName().startsWith(QLatin1String("QUEBRA")))
            continue;
        cdsCamposArquivo->Append();
        cdsCamposArquivo->FieldByName(QStringLiteral("ORDEM"))->SetAsInteger(i);
        cdsCamposArquivo->FieldByName(QStringLiteral("CAMPO"))->SetAsString(f->FieldName());
        cdsCamposArquivo->Post();
    }
    TClientDataSet &registros = janela->Registros();
    for (cdsCamposArquivo->First(); !cdsCamposArquivo->Eof(); cdsCamposArquivo->Next()) {
        const QString campo = cdsCamposArquivo->FieldByName(QStringLiteral("CAMPO"))->AsString();
        registros.Append();
        registros.FieldByName(QStringLiteral("Ordem"))
            ->SetAsInteger(cdsCamposArquivo->FieldByName(QStringLiteral("ORDEM"))->AsInteger());
        registros.FieldByName(QStringLiteral("Campo"))->SetAsString(campo);
        registros.FieldByName(kSel)->SetAsBoolean(dmGeral->EncontrouCampo(anterior, campo));
        registros.Post();
    }
    cdsCamposArquivo->Close();
    registros.First();

    QString escolha;
    if (janela->Executa()) {
        for (registros.First(); !registros.Eof(); registros.Next())
            if (registros.FieldByName(kSel)->AsBoolean())
                escolha += QStringLiteral(",'") +
                           registros.FieldByName(QStringLiteral("Campo"))->AsString() + u'\'';
        escolha.remove(0, 1);
    } else {
        escolha = QStringLiteral("Cancelou");
    }
    janela.reset();
    (TabelaMaster ? CamposTabelaMaster : CamposTabelaDetalhe) = escolha;
}

void TdmFuncoesGerais::GeraTextoRelatorios(TDataSet *dtsTabelaMaster, bool)
{
    QString nome;
    if (!CaminhoeNomeArquivo.trimmed().isEmpty())
        nome = CaminhoeNomeArquivo;
    else if (!Aplicacao->DirArquivosExportacao().isEmpty())
        nome = NomeArquivoPadrao();
    else
        nome = PedeArquivoExportacao();
    if (NomeVazio(nome))
        return;
    TArquivoTexto arquivo(nome);
    // Any failure to create the file (no permission, a read-only file or a
    // folder of that name) is told here, before anything is written.
    if (!arquivo.Cria()) {
        MensagemDialogo(
            QStringLiteral("[Erro 2633] Erro na verificação de Permissão de Leitura e Escrita. O "
                           "usuário logado não tem permissão para efetuar gravações em : [%1]. ")
                    .arg(nome) +
                QStringLiteral("\r\n") +
                QStringLiteral(" Verifique a permissão e tente novamente."),
            mtError, TMsgDlgButtons(mbOK), 0);
        Abort();
    }
    EscreveLinhas(arquivo, *dtsTabelaMaster, CamposTabelaMaster, nullptr, QString(), nullptr);
    InformaGerado(nome);
}

void TdmFuncoesGerais::GeraTextoRelatorios(TDataSet *dtsTabelaMaster, bool, bool PedeNomeArquivo)
{
    const QString nome = Aplicacao->DirArquivosExportacao().isEmpty() || PedeNomeArquivo
                             ? PedeArquivoExportacao()
                             : NomeArquivoPadrao();
    if (NomeVazio(nome))
        return;
    TArquivoTexto arquivo(nome);
    {
        const TCursorEspera espera;
        if (!arquivo.Cria())
            ErroCriacao(arquivo, nome);
        EscreveLinhas(arquivo, *dtsTabelaMaster, CamposTabelaMaster, nullptr, QString(), nullptr);
    }
    InformaGerado(nome);
}

void TdmFuncoesGerais::GeraTextoRelatorios(TDataSet *dtsTabelaMaster, bool TabelaDetalhe,
                                           TDataSet *dtsTabelaDetalhe,
                                           const std::function<void()> &FuncaoCarregaTabelaDetalhe)
{
    const QString nome = !Aplicacao->DirArquivosExportacao().isEmpty() ? NomeArquivoPadrao()
                                                                       : PedeArquivoExportacao();
    if (NomeVazio(nome))
        return;
    TArquivoTexto arquivo(nome);
    if (!arquivo.Cria())
        ErroCriacao(arquivo, nome);
    if (TabelaDetalhe) {
        vGetFuncaoCarregaTabelaDetalhe = FuncaoCarregaTabelaDetalhe;
        EscreveLinhas(arquivo, *dtsTabelaMaster, CamposTabelaMaster, dtsTabelaDetalhe,
                      CamposTabelaDetalhe, &vGetFuncaoCarregaTabelaDetalhe);
    } else {
        EscreveLinhas(arquivo, *dtsTabelaMaster, CamposTabelaMaster, nullptr, QString(), nullptr);
    }
    InformaGerado(nome);
}
