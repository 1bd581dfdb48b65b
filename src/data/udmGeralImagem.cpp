#include "udmGeral.h"

#include "EInOutError.h"
#include "QxResizeImage.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TMessageDialog.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>

void TdmGeral::ReduzImagemJPG(const QString &CaminhoArquivo, int altura, int largura,
                              TClientDataSet *cds, const QString &NomeCampo)
{
    if (cds->IsEmpty())
        return;
    if (!QFile::exists(CaminhoArquivo)) {
        CreateMessageDialog(QStringLiteral("Arquivo não encontrado."), mtCustom, mbOK).ShowModal();
        return;
    }
    QFile arquivo(CaminhoArquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EInOutError(arquivo.errorString());
    QByteArray conteudo = arquivo.readAll();
    arquivo.close();
    if (cds->State() == dsBrowse)
        cds->Edit();

    QBuffer origem(&conteudo);
    origem.open(QIODevice::ReadOnly);
    QByteArray jpeg;
    QBuffer destino(&jpeg);
    destino.open(QIODevice::WriteOnly);
    // The file is taken as a JPEG as it stands, without recognising it.
    if (!RedimensionaImagemJPEG(origem, destino, largura, altura, QColor(Qt::black), tiJPEG))
        return;
    cds->FieldByName(NomeCampo)->SetAsBytes(jpeg);
}
