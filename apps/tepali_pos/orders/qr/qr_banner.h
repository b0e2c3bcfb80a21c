#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QWidget>

#include "tepali_core/inbox/qr_order.h"

class QPushButton;

namespace tepali {

/// The red band over every page while QR orders wait ("aviso-pedidos-qr"): what waits
/// ("aviso-pedidos-qr-titulo"), what to do ("aviso-pedidos-qr-detalle") and, for a signed-in worker,
/// "Ver pedido" or "Ver pedidos" ("aviso-pedidos-qr-ver"); the worker may tap the whole band too.
class QrBanner : public QWidget {
    Q_OBJECT
public:
    /// `orders` is never empty.
    QrBanner(const QList<QrOrder>& orders, const std::optional<QString>& problem, bool signedIn,
             std::function<void()> onOpen, QWidget* parent = nullptr);

    static QString firstLine(const QList<QrOrder>& orders);
    static QString secondLine(const std::optional<QString>& problem, bool signedIn);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_signedIn;
    std::function<void()> m_onOpen;
};

} // namespace tepali
