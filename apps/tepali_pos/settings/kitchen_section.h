#pragma once

#include <functional>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/settings/parts/live_section.h"

namespace tepali {

/// The body of the kitchen-display section: how the link stands, where it points, what waits for
/// it and what the display shows; "Buscar cocina" for everyone and, for a worker who may set up this
/// device's kitchen output (`printersManage`), "Escribir dirección".
class KitchenSection : public LiveSection {
    Q_OBJECT
public:
    KitchenSection(PosData& model, PosWorker worker, std::function<void()> onWriteAddress,
                   QWidget* parent = nullptr);

protected:
    void build(QVBoxLayout* column) override;

private:
    PosWorker m_worker;
    std::function<void()> m_onWriteAddress;
};

} // namespace tepali
