#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;

// The borderless "please wait" window a long save or file operation shows:
// 500 by 200 pixels, centred on the desktop, filled by a framed shape, with
// one transparent, centred label. It is painted at once, since the work
// that follows runs on the UI thread and lets no paint event through.
// Destroying it closes it, so an owner that holds it in a unique_ptr closes
// it on every way out, exceptions included.
class TJanelaAguarde : public QWidget
{
    Q_OBJECT
public:
    // `rotulo`: the label's place and size inside the window.
    TJanelaAguarde(const QString &texto, const QRect &rotulo, int tamanhoFonte);
    ~TJanelaAguarde() override;

    QLabel *Rotulo() const { return m_rotulo; }

private:
    QLabel *m_rotulo;
};
