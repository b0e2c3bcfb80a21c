#include "apps/tepali_pos/widgets/order_layer.h"

#include <QVBoxLayout>

namespace tepali {

namespace {

QVBoxLayout* bareLayout(QWidget* widget) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

DeliveryOrdersLayer::DeliveryOrdersLayer(PosData& model, std::optional<PosWorker> worker, QWidget* page,
                                         QWidget* parent)
    : QWidget(parent)
    , m_data(model)
    , m_worker(std::move(worker)) {
    bareLayout(this);
    setPage(page);
}

void DeliveryOrdersLayer::setPage(QWidget* page) {
    if (m_page) {
        // The old page may be the caller (a sign-in or a switch started from inside it).
        layout()->removeWidget(m_page);
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = page;
    if (page) {
        layout()->addWidget(page);
        // At once, not when the layout gets round to it: the page is what the worker sees next.
        page->show();
    }
}

} // namespace tepali
