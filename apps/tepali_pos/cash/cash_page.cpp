/*
 * Builds a full-window page from a top bar, a hairline and a stretching body, and runs it as a
 * coroutine. The constructor puts the back button and the title in the bar, and addAction appends
 * to that same bar, so actions follow the title in call order. The back button rejects the dialog,
 * which emits finished, and push waits for that signal before it schedules the page's deletion.
 */
#include "apps/tepali_pos/cash/cash_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/widgets/tepali_icon.h"
#include "tepali_data/async/signal_wait.h"
#include "tepali_ui/widgets/rounded_surface.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/layer_role.h"

namespace tepali {

CashPage::CashPage(QWidget* context, const QString& title)
    : WindowLayer(context)
    , m_bar(new QHBoxLayout)
    , m_body(new QVBoxLayout) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("barra-pagina"));
    bar->setAutoFillBackground(true);
    QPalette surface = bar->palette();
    surface.setColor(QPalette::Window, QColor::fromRgba(TepaliColors::kSurface));
    bar->setPalette(surface);
    bar->setLayout(m_bar);
    m_bar->setContentsMargins(Space::s, Space::s, Space::l, Space::s);
    m_bar->setSpacing(Space::s);
    auto* back = new QToolButton;
    back->setObjectName(QStringLiteral("volver"));
    setLayerRole(back, LayerRole::wayOut);
    back->setToolTip(QStringLiteral("Volver"));
    back->setFocusPolicy(Qt::NoFocus);
    setStyleProperty(back, "look", QStringLiteral("bareRound"));
    back->setIcon(iconOf(TepaliIcon::arrowBack, 24, QColor::fromRgba(TepaliColors::kInk)));
    back->setIconSize(QSize(24, 24));
    back->setFixedSize(kTouchTarget, kTouchTarget);
    connect(back, &QToolButton::clicked, this, &QDialog::reject);
    m_bar->addWidget(back);
    QLabel* heading = label(title, TextRole::figureMedium);
    heading->setObjectName(QStringLiteral("titulo-pagina"));
    // The stretch gives the title the spare width, which pushes later actions to the far end.
    m_bar->addWidget(heading, 1);
    column->addWidget(bar);
    column->addWidget(new HairlineDivider);
    m_body->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_body, 1);
}

void CashPage::addAction(QWidget* action) {
    m_bar->addWidget(action);
}

QCoro::Task<> CashPage::push(CashPage* page) {
    const QPointer<CashPage> alive(page);
    // Taken before open(), so the wait for finished exists before the page can close.
    auto closed = signalOf(page, &QDialog::finished);
    page->open();
    co_await std::move(closed);
    if (alive) {
        // deleteLater instead of delete, because the coroutine may resume inside the page's own
        // finished emission, while the page's code is still on the stack.
        alive->deleteLater();
    }
}

void CashPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(TepaliColors::kPage));
}

} // namespace tepali
