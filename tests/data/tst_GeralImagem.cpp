#include "GeralTeste.h"

#include "EInvalidGraphic.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TestRegistry.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

// The general data module reduces a JPEG file into a blob field.

class TestGeralImagem : public QObject
{
    Q_OBJECT
    std::unique_ptr<TGeralTeste> t;
    std::unique_ptr<QTemporaryDir> pasta;
    std::unique_ptr<TClientDataSet> cds;

    // A dataset of one blob field and one integer, with `linhas` posted rows
    // whose pictures are "antes".
    void CriaDataSet(int linhas)
    {
        cds = std::make_unique<TClientDataSet>();
        cds->CreateField(QStringLiteral("ID"), ftInteger);
        cds->CreateField(QStringLiteral("FOTO"), ftBlob);
        cds->CreateDataSet();
        for (int i = 1; i <= linhas; ++i) {
            cds->Append();
            cds->FieldByName(QStringLiteral("ID"))->SetAsInteger(i);
            cds->FieldByName(QStringLiteral("FOTO"))->SetAsBytes("antes");
            cds->Post();
        }
    }

    // Writes `img` in `formato` into the test's folder.
    QString Arquivo(const QImage &img, const char *formato)
    {
        const QString caminho = pasta->filePath(QStringLiteral("foto.") + formato);
        if (!img.save(caminho, formato))
            return QString();
        return caminho;
    }

private slots:
    void init()
    {
        t = std::make_unique<TGeralTeste>();
        QVERIFY(t->Inicia());
        t->CriaModulos();
        pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(pasta->isValid());
    }
    void cleanup()
    {
        cds.reset();
        pasta.reset();
        t.reset();
    }

    void emptyDatasetIsLeftAlone()
    {
        CriaDataSet(0);
        QImage img(10, 10, QImage::Format_RGB32);
        img.fill(Qt::white);
        const QString caminho = Arquivo(img, "jpeg");
        t->dialogos.clear();
        t->geral->ReduzImagemJPG(caminho, 20, 20, cds.get(), QStringLiteral("FOTO"));
        QCOMPARE(cds->State(), dsBrowse);
        QCOMPARE(cds->RecordCount(), 0);
        QVERIFY(t->dialogos.isEmpty());
    }

    void missingFileShowsTheMessage()
    {
        CriaDataSet(1);
        t->dialogos.clear();
        t->geral->ReduzImagemJPG(pasta->filePath(QStringLiteral("nada.jpg")), 20, 20, cds.get(),
                                 QStringLiteral("FOTO"));
        QCOMPARE(t->dialogos.size(), 1);
        QCOMPARE(t->dialogos.first().Text, QStringLiteral("Arquivo não encontrado."));
        QCOMPARE(cds->State(), dsBrowse);
        QCOMPARE(cds->FieldByName(QStringLiteral("FOTO"))->AsBytes(), QByteArray("antes"));
    }

    // A 20 by 10 picture in a 40 by 30 frame: unscaled at 10,10 on black.
    // The blob is a JPEG of the frame's size and the record stays in edit.
    void fileBecomesAJpegOfTheFrameInTheBlob()
    {
        CriaDataSet(2);
        cds->First();
        QImage img(20, 10, QImage::Format_RGB32);
        img.fill(qRgb(240, 240, 240));
        const QString caminho = Arquivo(img, "jpeg");
        QVERIFY(!caminho.isEmpty());
        t->dialogos.clear();
        t->geral->ReduzImagemJPG(caminho, 30, 40, cds.get(), QStringLiteral("FOTO"));
        QVERIFY(t->dialogos.isEmpty());
        QCOMPARE(cds->State(), dsEdit);
        QCOMPARE(cds->FieldByName(QStringLiteral("ID"))->AsInteger(), 1);
        const QByteArray blob = cds->FieldByName(QStringLiteral("FOTO"))->AsBytes();
        QVERIFY(blob.startsWith("\xFF\xD8\xFF"));
        QImage r;
        QVERIFY(r.loadFromData(blob, "jpeg"));
        QCOMPARE(r.size(), QSize(40, 30));
        QVERIFY2(qGray(r.pixel(2, 2)) < 16, qPrintable(QString::number(qGray(r.pixel(2, 2)))));
        QVERIFY2(qGray(r.pixel(20, 15)) > 224, qPrintable(QString::number(qGray(r.pixel(20, 15)))));
        // Posting is the caller's; the other row is untouched.
        cds->Post();
        cds->Next();
        QCOMPARE(cds->FieldByName(QStringLiteral("FOTO"))->AsBytes(), QByteArray("antes"));
    }

    // The file is taken as a JPEG without looking: a PNG does not decode,
    // the error reaches the caller and the field keeps its picture.
    void fileThatIsNoJpegRaisesAndKeepsTheField()
    {
        CriaDataSet(1);
        QImage img(20, 10, QImage::Format_RGB32);
        img.fill(Qt::white);
        const QString caminho = Arquivo(img, "png");
        QVERIFY_THROWS_EXCEPTION(
            EInvalidGraphic,
            t->geral->ReduzImagemJPG(caminho, 30, 40, cds.get(), QStringLiteral("FOTO")));
        QCOMPARE(cds->State(), dsEdit);
        QCOMPARE(cds->FieldByName(QStringLiteral("FOTO"))->AsBytes(), QByteArray("antes"));
    }
};

OMBRIL_TEST(TestGeralImagem)
#include "tst_GeralImagem.moc"
