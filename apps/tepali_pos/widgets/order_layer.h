#pragma once

#include <optional>

#include <QWidget>

#include "apps/tepali_pos/data/pos_worker.h"

namespace tepali {

class PosData;

/// The link-order layer: shows the page it wraps and follows the signed-in worker, so that its
/// banners and dialogs can reach every page. It stays in place while its page changes.
class DeliveryOrdersLayer : public QWidget {
    Q_OBJECT
public:
    DeliveryOrdersLayer(PosData& model, std::optional<PosWorker> worker, QWidget* page,
                        QWidget* parent = nullptr);

    void setWorker(std::optional<PosWorker> worker) { m_worker = std::move(worker); }
    /// Shows `page` in place of the one shown, which is deleted once control returns to the event loop.
    void setPage(QWidget* page);
    QWidget* page() const { return m_page; }

private:
    PosData& m_data;
    std::optional<PosWorker> m_worker;
    QWidget* m_page = nullptr;
};

} // namespace tepali
