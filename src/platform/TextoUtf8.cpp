#include "TextoUtf8.h"

#include <QStringDecoder>

#include <cstring>

QString TextoUtf8(const char *data, qsizetype size)
{
    // Without that leading character both decode alike; fromUtf8 is the
    // quicker, and a grid or a packet reads many texts.
    if (size < 3 || std::memcmp(data, "\xEF\xBB\xBF", 3) != 0)
        return QString::fromUtf8(data, size);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless |
                                                     QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(data, size));
}
