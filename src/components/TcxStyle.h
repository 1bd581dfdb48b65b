#pragma once

#include "TColor.h"

#include <QObject>

// A named style a view's parts point to (header, content, footer ...). The
// grid owns its styles as children named after them, so a screen reaches a
// style by the grid's name, a point and the style's name. Tag is free for
// the owner's use. Views repaint when a style they use changes.
class TcxStyle : public QObject
{
    Q_OBJECT
public:
    explicit TcxStyle(QObject *owner = nullptr, const QString &name = QString());

    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    int Tag() const { return m_tag; }
    void SetTag(int tag);

signals:
    void Changed();

private:
    TColor m_color = clDefault;
    int m_tag = 0;
};
