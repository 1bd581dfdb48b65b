// Client dataset memory under edits: a row holding a large blob edited many
// times, with the change log on, as a screen edits a record again and
// again before applying. Prints the heap the dataset holds after the edits
// against its live data: the values its rows show, plus the original
// values a pending change keeps where they differ. The goal is at most 3x.
// Run a Release build:
//   bench_dataset
//
// Cases:
//   one 1 MB blob row, its integer edited 1,000 times;
//   5,000 small rows and one 256 KB blob row, that row's integer edited
//   9,000 times;
//   the same, the blob itself rewritten (a new 256 KB value) 9,000 times.

#include "TClientDataSet.h"
#include "TField.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <malloc.h>

#include <cstdio>

namespace
{

// Bytes the heap hands out now (small blocks and mapped large ones).
size_t HeapInUse()
{
    const struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

size_t ValueBytes(const QVariant &v)
{
    if (!v.isValid())
        return 0;
    if (v.typeId() == QMetaType::QByteArray)
        return size_t(v.toByteArray().size());
    if (v.typeId() == QMetaType::QString)
        return size_t(v.toString().toUtf8().size());
    return 8;
}

// The values the rows show, plus the originals a pending change keeps where
// they differ from the current values.
size_t LiveBytes(TDataSet &ds)
{
    size_t live = 0;
    ds.First();
    while (!ds.Eof()) {
        for (int f = 0; f < ds.FieldCount(); ++f)
            live += ValueBytes(ds.Fields(f)->Value());
        ds.Next();
    }
    const TDataPacket delta = ds.Delta();
    for (const TDataPacket::Row &r : delta.Rows) {
        for (size_t c = 0; c < r.Original.size(); ++c) {
            if (r.Original[c] != r.Values[c])
                live += ValueBytes(r.Original[c]);
        }
    }
    return live;
}

QByteArray Blob(qsizetype size, int seed)
{
    QByteArray b(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char((i * 31 + seed) & 0xff);
    return b;
}

struct TCase {
    const char *Name;
    int SmallRows;
    qsizetype BlobSize;
    int Edits;
    bool RewriteBlob;
};

double Mb(size_t bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// Answers whether the dataset stayed within 3x its live data.
bool Run(const TCase &c)
{
    const size_t base = HeapInUse();
    bool within = false;
    {
        TClientDataSet ds;
        ds.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
        ds.FieldDefs().Add(QStringLiteral("NOME"), ftString, 200);
        ds.FieldDefs().Add(QStringLiteral("VALOR"), ftFloat);
        ds.FieldDefs().Add(QStringLiteral("FOTO"), ftBlob);
        ds.CreateDataSet();
        TField *id = ds.FieldByName(QStringLiteral("ID"));
        TField *nome = ds.FieldByName(QStringLiteral("NOME"));
        TField *valor = ds.FieldByName(QStringLiteral("VALOR"));
        TField *foto = ds.FieldByName(QStringLiteral("FOTO"));
        for (int i = 1; i <= c.SmallRows; ++i) {
            ds.Append();
            id->SetAsInteger(i);
            nome->SetAsString(QStringLiteral("CLIENTE %1 ").arg(i).leftJustified(200, u'x'));
            valor->SetAsFloat(i * 1.5);
            ds.Post();
        }
        ds.Append();
        id->SetAsInteger(0);
        nome->SetAsString(QStringLiteral("COM FOTO"));
        foto->SetValue(Blob(c.BlobSize, 0));
        ds.Post();
        ds.MergeChangeLog();
        ds.Last();

        QElapsedTimer t;
        t.start();
        for (int k = 1; k <= c.Edits; ++k) {
            ds.Edit();
            id->SetAsInteger(-k);
            if (c.RewriteBlob)
                foto->SetValue(Blob(c.BlobSize, k));
            ds.Post();
        }
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const size_t held = HeapInUse() - base;
        const size_t live = LiveBytes(ds);
        const double ratio = double(held) / double(live);
        within = ratio <= 3.0;
        std::printf("%-44s %6d edits %9.1f ms  held %8.2f MB  live %7.2f MB  %5.2fx %s\n", c.Name,
                    c.Edits, ms, Mb(held), Mb(live), ratio, within ? "(within 3x)" : "(OVER 3x)");
    }
    return within;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const TCase cases[] = {
        {"1 MB blob row, integer edited", 0, 1024 * 1024, 1000, false},
        {"5,000 rows + 256 KB blob row, integer edited", 5000, 256 * 1024, 9000, false},
        {"5,000 rows + 256 KB blob row, blob rewritten", 5000, 256 * 1024, 9000, true},
    };
    bool ok = true;
    for (const TCase &c : cases)
        ok = Run(c) && ok;
    return ok ? 0 : 1;
}
