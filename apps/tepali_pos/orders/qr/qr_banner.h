#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QWidget>

#include "tepali_core/inbox/qr_order.h"

class QPushButton;

namespace tepali {

class ElidedLabel;

/// The red band over every page while QR orders wait ("aviso-pedidos-qr"): what waits
/// ("aviso-pedidos-qr-titulo"), what to do ("aviso-pedidos-qr-detalle") and, for a signed-in worker,
/// "Ver pedido" or "Ver pedidos" ("aviso-pedidos-qr-ver"); the worker may tap the whole band too.
class QrBanner : public QWidget {
    Q_OBJECT
public:
    /// Says nothing until its first `setState`.
    explicit QrBanner(QWidget* parent = nullptr);

    /// Shows `orders`, which is never empty, the inbox `problem` and what a worker `signedIn` or not
    /// may do.
    void setState(const QList<QrOrder>& orders, const std::optional<QString>& problem, bool signedIn);

    static QString firstLine(const QList<QrOrder>& orders);
    static QString secondLine(const std::optional<QString>& problem, bool signedIn);

Q_SIGNALS:
    /// A signed-in worker tapped "Ver pedido" or the band.
    void openAsked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_signedIn = false;
    ElidedLabel* m_title;
    ElidedLabel* m_detail;
    QPushButton* m_open;
};

} // namespace tepali
