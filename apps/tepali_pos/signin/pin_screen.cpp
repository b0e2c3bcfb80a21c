#include "apps/tepali_pos/signin/pin_screen.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/signin/pin_attempts.h"
#include "tepali_ui/input/pin_pad.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/progress_ring.h"

namespace tepali {

namespace {

constexpr int kBusySlot = 24;
constexpr int kRing = 20;

QLabel* centredLabel(const QString& text, const TextStyle& style, const QString& key) {
    auto* label = new QLabel(text);
    label->setObjectName(key);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    TepaliTheme::setTextStyle(label, style);
    return label;
}

} // namespace

PinScreen::PinScreen(PosData& model, std::function<void(PosWorker)> onLogin,
                     std::chrono::milliseconds unlockPeriod, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_onLogin(std::move(onLogin)) {
    auto* pad = new TepaliPinPad;
    auto* ring = new ProgressRing(kRing);
    const TepaliTheme theme = TepaliTheme::light();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(centredLabel(QStringLiteral("Tepali POS"), theme.text(TextRole::headlineMedium),
                                   QStringLiteral("pin-producto")));
    column->addSpacing(4);
    TextStyle muted = theme.text(TextRole::bodyLarge);
    muted.color = QColor::fromRgba(TepaliColors::kMuted);
    m_business = centredLabel(model.businessName(), muted, QStringLiteral("pin-negocio"));
    column->addWidget(m_business);
    column->addSpacing(24);
    TextStyle title = theme.text(TextRole::titleLarge);
    title.font.setWeight(QFont::ExtraBold);
    column->addWidget(centredLabel(QStringLiteral("Ingresa tu PIN"), title, QStringLiteral("pin-titulo")));
    column->addSpacing(16);
    column->addWidget(pad, 0, Qt::AlignHCenter);

    auto* busySlot = new QWidget;
    busySlot->setFixedHeight(kBusySlot);
    auto* slotLayout = new QVBoxLayout(busySlot);
    slotLayout->setContentsMargins(0, 2, 0, 2);
    slotLayout->addWidget(ring, 0, Qt::AlignCenter);
    ring->setObjectName(QStringLiteral("pin-comprobando"));
    column->addSpacing(8);
    column->addWidget(busySlot);

    // Only a linked device downloads its configuration, and may fail to.
    if (model.syncFigures()) {
        TextStyle danger = theme.text(TextRole::bodySmall);
        danger.color = QColor::fromRgba(TepaliColors::kDanger);
        m_configError = centredLabel(QString(), danger, QStringLiteral("pin-error-descarga"));
        m_retryDownload = new QPushButton(QStringLiteral("Reintentar descarga"));
        m_retryDownload->setObjectName(QStringLiteral("reintentar-descarga"));
        setButtonVariant(m_retryDownload, ButtonVariant::text);
        connect(m_retryDownload, &QPushButton::clicked, this, [this] {
            // The model keeps the pull's outcome in `configError` and announces it as a change.
            m_model.refresh();
        });
        column->addSpacing(12);
        column->addWidget(m_configError);
        column->addWidget(m_retryDownload, 0, Qt::AlignHCenter);
    }
    if (model.isDemo()) {
        TextStyle hint = theme.text(TextRole::bodySmall);
        hint.color = QColor::fromRgba(TepaliColors::kMuted);
        column->addSpacing(12);
        column->addWidget(centredLabel(
            QStringLiteral("Demo: 8052 (Delia, mozo) · 9416 (Marta, cajera) · 7539 (Nora, admin.)"), hint,
            QStringLiteral("pin-demo")));
    }
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    m_attempts = new PinAttempts(model, PinPrompt::signIn, pad, ring, unlockPeriod, this);
    connect(pad, &TepaliPinPad::completed, this, [this](const QString& pin) { _onPin(pin); });
    connect(&model, &PosData::backendChanged, this, &PinScreen::redraw);
    redraw();
}

void PinScreen::redraw() {
    m_business->setText(m_model.businessName());
    if (!m_configError) {
        return;
    }
    const SyncFigures figures = m_model.syncFigures().value_or(SyncFigures{});
    m_configError->setText(figures.configError.value_or(QString()));
    m_configError->setVisible(figures.configError.has_value());
    m_retryDownload->setVisible(figures.configError.has_value());
    m_retryDownload->setEnabled(!figures.refreshing);
}

QCoro::Task<> PinScreen::_onPin(QString pin) {
    QPointer<PinScreen> self(this);
    auto check = m_attempts->check(std::move(pin), [] { return true; });
    const std::optional<PosWorker> worker = co_await std::move(check);
    if (self && worker) {
        m_attempts->admit();
        m_onLogin(*worker);
    }
}

} // namespace tepali
