/*
 * Each setter emits Changed only when its value actually changes.
 */
#include "TcxStyle.h"

TcxStyle::TcxStyle(QObject *owner, const QString &name) : QObject(owner)
{
    setObjectName(name);
}

void TcxStyle::SetColor(TColor color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit Changed();
}

void TcxStyle::SetTag(int tag)
{
    if (m_tag == tag)
        return;
    m_tag = tag;
    emit Changed();
}
