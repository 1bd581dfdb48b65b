#include "udmGeral.h"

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
