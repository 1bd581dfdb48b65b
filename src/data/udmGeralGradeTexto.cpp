#include "Cp1252.h"
#include "EInOutError.h"
#include "EInvalidCast.h"
#include "Exception.h"
#include "SQLDataSetVorn.h"
#include "SqlQuote.h"
#include "TClientDataSet.h"
#include "TControlesGeral.h"
#include "TField.h"
#include "TextoExportacao.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "udmConexao.h"
#include "udmGeral.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QList>

namespace
{

std::unique_ptr<IGradeColunas> Grade(TDBGridTrevask *grade)
{
    if (!TControlesGeral::AdaptaGrade)
        throw Exception(QStringLiteral("A grade de dados não está disponível."));
    return TControlesGeral::AdaptaGrade(grade);
}

// The ordering sign the grid puts in the title of the column it is ordered
// by; a saved title never keeps it.
const QString kMarcaOrdem = QStringLiteral("[*]");

} // namespace

// ---------------------------------------------------------------------------
// Grid layouts
// ---------------------------------------------------------------------------

void TdmGeral::LeGrid(const QString &NomeUnit, TDBGridTrevask *XGrid)
{
    const std::unique_ptr<IGradeColunas> grade = Grade(XGrid);
    const QString unit = NomeUnit.toUpper();
    const int usuario = Aplicacao->Usuario();
    // The unit and the user are recorded with every read, so the rows kept
    // always belong to the unit and user they are used for.
    if (!cdsPvLeGrid || sPvNomeUnitAnt != unit || iPvUsuarioLeGrid != usuario) {
        cdsPvLeGrid.reset();
        TClientDataSet *lidos = nullptr;
        const bool ok = dmConexao->RetornaDataset(
            lidos, QStringLiteral("SELECT NOME_CAMPO, NOME_GRID, TITULO_CAMPO, LARGURA, POSICAO, "
                                  "FIXO FROM GER_USUARIO_GRID WHERE USUARIO = ") +
                       QString::number(usuario) + QStringLiteral(" AND NOME_UNIT = ") +
                       QuotedStr(unit));
        std::unique_ptr<TClientDataSet> dono(lidos);
        if (!ok)
            throw Exception(dmConexao->GetMensagemErro());
        cdsPvLeGrid = std::move(dono);
        sPvNomeUnitAnt = unit;
        iPvUsuarioLeGrid = usuario;
    }

    TClientDataSet &linhas = *cdsPvLeGrid;
    linhas.SetFilter(QStringLiteral("NOME_GRID = ") + QuotedStr(grade->Nome().toUpper()));
    linhas.SetFiltered(true);
    int fixas = 0;
    try {
        for (linhas.First(); !linhas.Eof(); linhas.Next()) {
            const QString campo = linhas.FieldByName(QStringLiteral("NOME_CAMPO"))->AsString();
            const QString nomeGrid = linhas.FieldByName(QStringLiteral("NOME_GRID"))->AsString();
            const QString titulo = linhas.FieldByName(QStringLiteral("TITULO_CAMPO"))->AsString();
            const int largura = linhas.FieldByName(QStringLiteral("LARGURA"))->AsInteger();
            const int posicao = linhas.FieldByName(QStringLiteral("POSICAO"))->AsInteger();
            const int colunas = grade->ColunaCount();
            for (int i = 0; i < colunas; ++i) {
                if (campo != grade->CampoColuna(i).toUpper())
                    continue;
                // The demand grid's period columns keep the titles the
                // screen gives them for the period shown.
                const bool tituloDaTela = nomeGrid.trimmed() == u"GRIDDEMANDA" &&
                                          campo.contains(QLatin1String("DEMANDA_"));
                if (!tituloDaTela && !titulo.trimmed().isEmpty())
                    grade->SetTituloColuna(i, titulo);
                grade->SetLarguraColuna(i, largura);
                if (posicao >= 0 && posicao < grade->ColunaCount())
                    grade->MoveColuna(i, posicao);
            }
            if (linhas.FieldByName(QStringLiteral("FIXO"))->AsString() == u"S")
                ++fixas;
        }
    } catch (...) {
        linhas.SetFiltered(false);
        linhas.SetFilter(QString());
        throw;
    }
    linhas.SetFiltered(false);
    linhas.SetFilter(QString());
    // The indicator column counts as the first fixed one.
    if (fixas > 0)
        grade->SetColunasFixas(fixas + 1);
}

void TdmGeral::SalvaGrid(const QString &NomeUnit, TDBGridTrevask *XGrid)
{
    cdsPvLeGrid.reset();
    if (NomeUnit.trimmed().isEmpty())
        return;
    const std::unique_ptr<IGradeColunas> grade = Grade(XGrid);
    RemoveGrid(NomeUnit, XGrid);

    const int fixas = grade->ColunasFixas();
    QString fixo = fixas > 1 ? QStringLiteral("S") : QStringLiteral("N");
    const QString usuario = QString::number(Aplicacao->Usuario());
    const QString unit = QuotedStr(NomeUnit.toUpper());
    const QString nomeGrid = QuotedStr(grade->Nome().toUpper());
    for (int i = 0; i < grade->ColunaCount(); ++i) {
        if (i + 2 > fixas)
            fixo = QStringLiteral("N");
        QString titulo = grade->TituloColuna(i);
        titulo.remove(kMarcaOrdem);
        sdsAAux->Close();
        sdsAAux->SetCommandText(
            QStringLiteral("INSERT INTO GER_USUARIO_GRID  (USUARIO, NOME_UNIT, NOME_GRID,   "
                           "NOME_CAMPO, POSICAO, LARGURA, FIXO, TITULO_CAMPO)  VALUES (") +
            usuario + QStringLiteral(", ") + unit + QStringLiteral(", ") + nomeGrid +
            QStringLiteral(", ") + QuotedStr(grade->CampoColuna(i).toUpper()) +
            QStringLiteral(", ") + QString::number(i) + QStringLiteral(", ") +
            QString::number(grade->LarguraColuna(i)) + QStringLiteral(", ") + QuotedStr(fixo) +
            QStringLiteral(", ") + QuotedStr(titulo) + QStringLiteral(")"));
        try {
            sdsAAux->ExecSQL();
        } catch (const std::exception &) {
            // A column whose row is refused is left out of the layout; the
            // others are still saved.
        }
    }
    sdsAAux->Close();
}

void TdmGeral::RemoveGrid(const QString &NomeUnit, TDBGridTrevask *XGrid)
{
    cdsPvLeGrid.reset();
    const std::unique_ptr<IGradeColunas> grade = Grade(XGrid);
    const QString sql = QStringLiteral("DELETE FROM GER_USUARIO_GRID  WHERE USUARIO = ") +
                        QString::number(Aplicacao->Usuario()) +
                        QStringLiteral("   AND NOME_UNIT = ") + QuotedStr(NomeUnit.toUpper()) +
                        QStringLiteral(" ") + QStringLiteral("   AND NOME_GRID = ") +
                        QuotedStr(grade->Nome().toUpper()) + QStringLiteral(" ");
    sdsAAux->Close();
    sdsAAux->SetCommandText(sql);
    try {
        sdsAAux->ExecSQL();
    } catch (const std::exception &e) {
        sdsAAux->Close();
        MensagemErro(objectName(), QStringLiteral("Erro ao apagar configuração da grade."), sql,
                     TextoDoErro(e), Aplicacao->Usuario(), Aplicacao->Empresa(),
                     Aplicacao->Revenda(), Aplicacao->DataHora(false, true));
        return;
    }
    sdsAAux->Close();
}

// ---------------------------------------------------------------------------
// Grid text export
// ---------------------------------------------------------------------------

void TdmGeral::GeraTexto(TDBGridTrevask *grdAux, const QString &PArquivo)
{
    GeraTexto(Aplicacao->DirArquivosExportacao(), QString(), grdAux, PArquivo);
}

void TdmGeral::GeraTexto(const QString &PExtensao, TDBGridTrevask *grdAux, const QString &PArquivo)
{
    GeraTexto(Aplicacao->DirArquivosExportacao(), PExtensao, grdAux, PArquivo);
}

void TdmGeral::GeraTexto(const QString &PDiretorio, const QString &pExtensao,
                         TDBGridTrevask *grdAux, const QString &PArquivo)
{
    const std::unique_ptr<IGradeColunas> grade = Grade(grdAux);
    QString pasta = PDiretorio;
    if (pasta == Aplicacao->DirArquivos())
        pasta = Aplicacao->DirArquivosExportacao();

    QString caminho;
    if (!pasta.isEmpty()) {
        // The folder setting may lack its final separator; the name must
        // not run into the folder's.
        if (!pasta.endsWith(u'/') && !pasta.endsWith(u'\\'))
            pasta += u'/';
        caminho = pasta + PArquivo +
                  (pExtensao.isEmpty() ? QStringLiteral(".txt") : QStringLiteral(".") + pExtensao);
    } else {
        if (!TControlesGeral::BuscaArquivoExportacao)
            throw Exception(QStringLiteral("A janela de exportação não está disponível."));
        caminho = TControlesGeral::BuscaArquivoExportacao().value_or(QString());
    }
    if (caminho.isEmpty()) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        MensagemDlg(QStringLiteral("Campo requerido não informado. [%1]")
                        .arg(QStringLiteral("Diretorio/Nome do arquivo de exportação")),
                    mtWarning, mbOK, 0);
        return;
    }

    // Checked before the file is made, so that a grid that cannot be
    // written leaves no half-written file behind.
    TDataSet *dados = grade->DataSet();
    TClientDataSet *registros = qobject_cast<TClientDataSet *>(dados);
    if (dados && !registros)
        throw EInvalidCast(QStringLiteral("Conversão de tipo de classe inválida."));

    if (!QFileInfo(caminho).absoluteDir().exists()) {
        MensagemDlg(QStringLiteral("O diretório para geração do arquivo, definido em Configuração "
                                   "> Cadastro > Empresas e Revendas > Aba Arquivos, não existe "
                                   "nesta máquina. Por favor, altere-o ou configure o diretório "
                                   "conforme parametrizado."),
                    mtWarning, mbOK, 0);
        return;
    }
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInOutError(QStringLiteral("Erro de entrada/saída ao criar o arquivo [%1]: %2")
                              .arg(caminho, arquivo.errorString()));

    QByteArray bloco;
    const auto descarrega = [&] {
        if (arquivo.write(bloco) != bloco.size())
            throw EInOutError(QStringLiteral("Erro de entrada/saída ao gravar o arquivo [%1]: %2")
                                  .arg(caminho, arquivo.errorString()));
        bloco.clear();
    };
    QList<int> visiveis;
    for (int i = 0; i < grade->ColunaCount(); ++i)
        if (grade->ColunaVisivel(i))
            visiveis << i;
    // A ";" or a line break in a title or a value would shift every later
    // column or start a line of its own: the helper takes both out.
    for (const int i : visiveis) {
        AcrescentaCp1252(bloco, ValorTextoExportacao(grade->TituloColuna(i)));
        bloco += ';';
    }
    bloco += "\r\n";
    if (registros && registros->Active()) {
        QList<TField *> campos;
        for (const int i : visiveis)
            campos << registros->FindField(grade->CampoColuna(i));
        for (registros->First(); !registros->Eof(); registros->Next()) {
            for (const TField *campo : campos) {
                if (campo)
                    AcrescentaCp1252(bloco, ValorTextoExportacao(campo->AsString()));
                bloco += ';';
            }
            bloco += "\r\n";
            if (bloco.size() >= (1 << 16))
                descarrega();
            QCoreApplication::processEvents();
        }
    }
    descarrega();
    if (!arquivo.flush())
        throw EInOutError(QStringLiteral("Erro de entrada/saída ao gravar o arquivo [%1]: %2")
                              .arg(caminho, arquivo.errorString()));
    arquivo.close();
    MensagemDlg(QStringLiteral("Arquivo Texto [%1] gerado.").arg(caminho), mtInformation, mbOK, 0);
}

// ---------------------------------------------------------------------------
// Input helpers
// ---------------------------------------------------------------------------

bool TdmGeral::PeriodoOK(TDatePicker *DatePicker)
{
    if (!TControlesGeral::AdaptaData)
        throw Exception(QStringLiteral("O controle de data não está disponível."));
    const std::unique_ptr<IControleData> data = TControlesGeral::AdaptaData(DatePicker);
    const QString texto = data->EditText();
    if (texto == u"  /  /    ")
        return false;
    if (IsDate(texto))
        return true;
    switch (data->Tag()) {
    case 1:
        data->Foca();
        data->SetTag(0);
        return false;
    case 0:
        MensagemDlg(QStringLiteral("Data da geração inválida."), mtInformation, mbOK, 0);
        data->Foca();
        data->SetTag(1);
        return false;
    default:
        return true;
    }
}

QString TdmGeral::RemoveCaracterEspecialEmail(const QString &Email)
{
    // Compared as they stand, never upper-cased: Unicode upper-casing maps
    // letters such as the dotless "ı" or the long "ſ" onto "I" and "S",
    // which would let them into an address.
    QString limpo;
    limpo.reserve(Email.size());
    for (const QChar c : Email) {
        const char16_t u = c.unicode();
        if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
            u == u'_' || u == u'.' || u == u'@' || u == u'-')
            limpo += c;
    }
    return limpo;
}
