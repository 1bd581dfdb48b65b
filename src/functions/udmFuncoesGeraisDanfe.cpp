// The general-function module's invoice-image files, forbidden texts and
// ICMS exemption reasons.

#include "udmFuncoesGerais.h"

#include "SQLDataSetVorn.h"
#include "TField.h"
#include "TFileOpenerService.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace
{

// A file name that stays inside the folder it is appended to: one entry of
// it, without a folder separator of either platform, and not "." or ".."
// itself. Invoice numbers, series and names come from callers and must not
// reach another folder; dots inside a name (a "." separator around an
// empty series gives "..") reach none.
bool NomeFicaNaPasta(const QString &nome)
{
    return TFileOpenerService::IsSingleComponent(nome);
}

// The refusals of a name or file that the folder's settings alone would
// not explain are told to the user; a missing file is the caller's plain
// False.
void AvisaForaDaPasta(const QString &nome)
{
    MensagemDlg(QStringLiteral("O arquivo \"%1\" não fica na pasta de imagens das notas fiscais "
                               "e não foi usado.")
                    .arg(nome),
                mtWarning, mbOK, 0);
}

// The extension with its dot: from the last "." of the file's own name; no
// dot gives an empty text.
QString ExtensaoArquivo(const QString &arquivo)
{
    const qsizetype barra = std::max(arquivo.lastIndexOf(u'/'), arquivo.lastIndexOf(u'\\'));
    const qsizetype ponto = arquivo.lastIndexOf(u'.');
    return ponto > barra ? arquivo.mid(ponto) : QString();
}

// Copies `origem` to `destino`, replacing an older file (or link) of that
// name only once the whole copy is written: the copy goes to a temporary
// name in the same folder, which then takes the old one's place in one step.
// A copy that fails half-way leaves the older copy as it was and no partial
// file. The copy keeps the source's permissions, as a plain copy does.
bool CopiaSubstituindo(const QString &origem, const QString &destino)
{
    QFile entrada(origem);
    if (!entrada.open(QIODevice::ReadOnly))
        return false;
    QTemporaryFile temporario(destino + QStringLiteral(".XXXXXX"));
    if (!temporario.open())
        return false;
    std::array<char, 64 * 1024> bloco;
    for (;;) {
        const qint64 lidos = entrada.read(bloco.data(), qint64(bloco.size()));
        if (lidos < 0)
            return false;
        if (lidos == 0)
            break;
        if (temporario.write(bloco.data(), lidos) != lidos)
            return false;
    }
    if (!temporario.flush() || !temporario.setPermissions(entrada.permissions()))
        return false;
    temporario.close();
#ifdef Q_OS_WIN
    const std::filesystem::path de(temporario.fileName().toStdWString());
    const std::filesystem::path para(destino.toStdWString());
#else
    const std::filesystem::path de(QFile::encodeName(temporario.fileName()).toStdString());
    const std::filesystem::path para(QFile::encodeName(destino).toStdString());
#endif
    // Replaces a file or a link of that name, never what a link points to.
    std::error_code erro;
    std::filesystem::rename(de, para, erro);
    if (erro)
        return false;
    temporario.setAutoRemove(false); // its name is the kept copy's now
    return true;
}

struct TMotivoDesoneracao {
    int Codigo;
    const char *Texto;
};

const TMotivoDesoneracao kMotivos[] = {
    {1, "1=Táxi"},
    {3, "3=Produtor Agropecuário"},
    {4, "4=Frotista/Locadora"},
    {5, "5=Diplomático/Consular"},
    {6, "6=Utilitários e Motocicletas da Amazônia Ocidental e Áreas de Livre Comércio "
        "(Resolução 714/88 e 790/94 - CONTRAN e suas alterações)"},
    {7, "7=SUFRAMA"},
    {8, "8=Venda a Órgão Público"},
    {9, "9=Outros"},
    {10, "10=Deficiente Condutor (Convênio ICMS 38/12)"},
    {11, "11=Deficiente Não Condutor (Convênio ICMS 38/12)"},
    {12, "12=Órgão de fomento e desenvolvimento agropecuário"},
    {90, "90-Solicitado Pelo Fisco"},
};

// The CSTs that restrict the reasons, with the reasons each accepts, as
// comma lists (a comma before the first code and after every code).
struct TCSTRestrita {
    const char *CST;
    const char *Motivos;
};

const TCSTRestrita kCSTs[] = {
    {"20", ",3,9,12,"},
    {"30", ",6,7,9,"},
    {"40", ",1,3,4,5,6,7,8,9,10,11,"},
    {"70", ",3,9,12,"},
};

// The texts of the table's codes in a comma list, in the list's order,
// each once, joined with CR; codes outside the table give nothing.
QString TextosDosMotivos(const QString &lista)
{
    QStringList textos;
    for (const QString &codigo : lista.split(u',', Qt::SkipEmptyParts)) {
        for (const TMotivoDesoneracao &m : kMotivos) {
            if (codigo != QString::number(m.Codigo))
                continue;
            const QString texto = QString::fromUtf8(m.Texto);
            if (!textos.contains(texto))
                textos << texto;
        }
    }
    return textos.join(u'\r');
}

} // namespace

bool TdmFuncoesGerais::LeParametrosImagem()
{
    dir_imagem_nota_fiscal.clear();
    separador.clear();
    sdsAux->Close();
    sdsAux->SetCommandText(
        QStringLiteral("select DIR_IMAGEM_NOTA_FISCAL, SEPARADOR_IMAGEM from GER_REVENDA "
                       "where EMPRESA = %1 and REVENDA = %2")
            .arg(Aplicacao->Empresa())
            .arg(Aplicacao->Revenda()));
    sdsAux->Open();
    if (!sdsAux->IsEmpty()) {
        dir_imagem_nota_fiscal =
            sdsAux->FieldByName(QStringLiteral("DIR_IMAGEM_NOTA_FISCAL"))->AsString();
        separador = sdsAux->FieldByName(QStringLiteral("SEPARADOR_IMAGEM"))->AsString();
    }
    sdsAux->Close();
    if (dir_imagem_nota_fiscal.trimmed().isEmpty()) {
        MensagemDlg(QStringLiteral("Parâmetros de visualização de imagens incorretos."),
                    mtInformation, mbOK, 0);
        return false;
    }
    return true;
}

QString TdmFuncoesGerais::DocumentoCliente(int PCliente)
{
    // One row always: a customer with neither document, or none at all,
    // gives 0, so a copy is never filed under an earlier customer's number.
    const QString cliente = QString::number(PCliente);
    sdsAux->Close();
    sdsAux->SetCommandText(
        QStringLiteral("select NVL((select CPF from FAT_PESSOA_FISICA where CLIENTE = %1), 0) + "
                       "NVL((select CGC from FAT_PESSOA_JURIDICA where CLIENTE = %1), 0) "
                       "DOCUMENTO from DUAL")
            .arg(cliente));
    sdsAux->Open();
    const qint64 documento =
        sdsAux->IsEmpty() ? 0 : sdsAux->FieldByName(QStringLiteral("DOCUMENTO"))->AsLargeInt();
    sdsAux->Close();
    return QStringLiteral("%1").arg(documento, 14, 10, QLatin1Char('0'));
}

bool TdmFuncoesGerais::GravaArquivoDanfe(const QString &PArquivoOrigem, int PCliente,
                                         const QString &Pnota, const QString &PSerie)
{
    if (!LeParametrosImagem())
        return false;
    Cliente = DocumentoCliente(PCliente);
    sPbNomeArquivo = Cliente + separador + Pnota + separador + PSerie + separador +
                     QStringLiteral("Danfe") + ExtensaoArquivo(PArquivoOrigem);
    const QString destino = dir_imagem_nota_fiscal + sPbNomeArquivo;
    if (!NomeFicaNaPasta(sPbNomeArquivo) ||
        !QDir::cleanPath(destino).startsWith(QDir::cleanPath(dir_imagem_nota_fiscal))) {
        AvisaForaDaPasta(sPbNomeArquivo);
        return false;
    }

    const QFileInfo origem(PArquivoOrigem);
    if (!origem.isFile())
        return false;
    // The source may already be the kept copy: replacing it by itself
    // would gain nothing.
    const QFileInfo alvo(destino);
    if (alvo.exists() && alvo.canonicalFilePath() == origem.canonicalFilePath())
        return true;
    return CopiaSubstituindo(PArquivoOrigem, destino);
}

bool TdmFuncoesGerais::VisualizaArquivoDanfe(const QString &PNomeArquivo)
{
    if (PNomeArquivo.isEmpty())
        return true;
    if (!LeParametrosImagem())
        return false;
    if (!NomeFicaNaPasta(PNomeArquivo)) {
        AvisaForaDaPasta(PNomeArquivo);
        return false;
    }
    const QString caminho = dir_imagem_nota_fiscal + PNomeArquivo;
    // Only a document of the folder itself (the folder part of the image
    // prefix) is handed over.
    TFileOpenerService::Refusal recusa = TFileOpenerService::Refusal::None;
    const bool aberto =
        TFileOpenerService::OpenFileIn(QFileInfo(caminho).absolutePath(), caminho, &recusa);
    if (recusa == TFileOpenerService::Refusal::Outside)
        AvisaForaDaPasta(PNomeArquivo);
    else if (recusa == TFileOpenerService::Refusal::Program)
        MensagemDlg(
            QStringLiteral("O arquivo \"%1\" é um programa e não será aberto.").arg(PNomeArquivo),
            mtWarning, mbOK, 0);
    return aberto;
}

bool TdmFuncoesGerais::ProcuraStringEmString(const QString &pCampo, const QString &pCaracter)
{
    // An empty text would be "found" in any text.
    if (pCaracter.isEmpty() || !pCampo.contains(pCaracter))
        return false;
    MensagemDlg(QStringLiteral("Campo não pode conter o(s) caracter(es) [%1].").arg(pCaracter),
                mtWarning, mbOK, 0);
    return true;
}

bool TdmFuncoesGerais::VerificaMotivoDesoneracaoPorCST(const QString &sPCST,
                                                       const QString &sPMotivoDesoneracao,
                                                       QString &sPErro)
{
    sPErro.clear();
    // A CST counts as present in either its two- or its three-digit form,
    // anywhere in the text.
    QList<const TCSTRestrita *> presentes;
    for (const TCSTRestrita &c : kCSTs) {
        const QString cst = QLatin1String(c.CST);
        if (sPCST.contains(cst) || sPCST.contains(u'0' + cst))
            presentes << &c;
    }
    // The reasons every present CST accepts (90 is accepted by none).
    QString aceitos;
    for (int codigo = 1; codigo <= 12 && !presentes.isEmpty(); ++codigo) {
        const QString marcado = u',' + QString::number(codigo) + u',';
        bool todas = true;
        for (const TCSTRestrita *c : presentes)
            todas = todas && QString::fromLatin1(c->Motivos).contains(marcado);
        if (todas)
            aceitos += (aceitos.isEmpty() ? QStringLiteral(",") : QString()) +
                       QString::number(codigo) + u',';
    }
    if (aceitos.isEmpty())
        return true;
    // An empty reason would match the empty code between two commas.
    if (!sPMotivoDesoneracao.isEmpty() && aceitos.contains(u',' + sPMotivoDesoneracao + u','))
        return true;
    sPErro = QStringLiteral("Motivo da Desoneração informada \"") +
             TextosDosMotivos(sPMotivoDesoneracao) + QStringLiteral("\" Incorreta.\r\r") +
             QStringLiteral("Informe os seguintes motivos aceitos para esta(s) CST(s) \"") + sPCST +
             QStringLiteral("\":\r") + TextosDosMotivos(aceitos);
    return false;
}
