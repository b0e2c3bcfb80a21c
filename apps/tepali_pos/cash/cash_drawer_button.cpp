/*
 * Builds the button in its square or labelled look and, on a click, runs the drawer request as a
 * coroutine. The button is locked until the request ends, and then either the answer or a
 * description of the error is shown.
 */
#include "apps/tepali_pos/cash/cash_drawer_button.h"

#include <exception>
#include <utility>

#include <QPointer>

#include "apps/tepali_pos/data/context/pos_error.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "tepali_ui/widgets/tepali_icon.h"
#include "apps/tepali_pos/common/pos_message.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

CashDrawerButton::CashDrawerButton(PosPrinters& printers, PosWorker worker, bool compact, QWidget* parent)
    : QPushButton(parent)
    , m_printers(printers)
    , m_worker(std::move(worker))
    , m_compact(compact) {
    setObjectName(QStringLiteral("abrir-gaveta"));
    // In a dialog, Enter can press an auto-default button; turning this off keeps Enter from
    // firing the drawer.
    setAutoDefault(false);
    const QColor brand = QColor::fromRgba(TepaliColors::kBrandPurple);
    if (compact) {
        setFixedSize(48, 48);
        setToolTip(QStringLiteral("Abrir gaveta"));
        setAccessibleName(QStringLiteral("Abrir gaveta"));
        setIcon(iconOf(TepaliIcon::tray, 24, brand));
        setIconSize(QSize(24, 24));
        setStyleProperty(this, "look", QStringLiteral("square"));
    } else {
        setText(QStringLiteral("Abrir gaveta"));
        setIcon(iconOf(TepaliIcon::tray, 18, brand));
        setButtonVariant(this, ButtonVariant::outlined);
    }
    connect(this, &QPushButton::clicked, this, [this] {
        if (!m_busy) {
            _open();
        }
    });
}

QCoro::Task<> CashDrawerButton::_open() {
    // The button may be deleted while the request is awaited. The guard is therefore tested before
    // any member is touched again, and an exception is only stored until then.
    const QPointer<CashDrawerButton> self(this);
    m_busy = true;
    setEnabled(false);
    QString answer;
    std::exception_ptr failure;
    try {
        auto pulse = m_printers.openCashDrawer(m_worker);
        answer = co_await std::move(pulse);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    m_busy = false;
    setEnabled(true);
    showPosMessage(this, failure ? describePosError(failure) : answer);
}

} // namespace tepali
