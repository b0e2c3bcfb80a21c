#pragma once

#include <QPushButton>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"

namespace tepali {

class PosPrinters;

/// "Abrir gaveta" (key "abrir-gaveta"): fires this device's cash drawer for the worker and shows
/// the model's answer, or its refusal, as a floating message. Disabled while the pulse is under
/// way, so one press fires the drawer once. `compact` is the 48-pixel icon form beside the
/// catalogue; otherwise an outlined button with its label.
class CashDrawerButton : public QPushButton {
    Q_OBJECT
public:
    CashDrawerButton(PosPrinters& printers, PosWorker worker, bool compact, QWidget* parent = nullptr);

    bool compact() const { return m_compact; }

private:
    QCoro::Task<> _open();

    PosPrinters& m_printers;
    PosWorker m_worker;
    bool m_compact;
    bool m_busy = false;
};

} // namespace tepali
