/*
 * Builds the sign-in page as one centred column inside a scroll area and turns a completed PIN
 * into a signed-in worker. The pad hands each full PIN to `_onPin`, which awaits `PinAttempts` and
 * calls `m_onLogin` only if a worker comes back. A change of the business runs `redraw`; a change
 * of size runs `resizeEvent`, which adjusts margins and two spacers without rebuilding the column.
 * The download-error widgets are made only when the business has sync figures at construction, and
 * a null `m_configError` tells `redraw` that they do not exist.
 */
#include "apps/tepali_pos/signin/pin_screen.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/signin/pin_attempts.h"
#include "tepali_ui/input/pin_pad.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/progress_ring.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/page_scroll.h"

namespace tepali {

namespace {

constexpr int kBusySlot = 24;
constexpr int kRing = 20;

/// The screen's texts are centred and break into lines on a narrow window.
constexpr LabelLayout kPinTextLayout{.wrap = true, .alignment = Qt::AlignCenter};
/// Below this height the page draws its parts closer together, so that the pad and the hint under
/// it fit a short window without a scroll bar.
constexpr int kPinCompactBelow = 700;

} // namespace

// `model` is kept by reference and must outlive the screen.
PinScreen::PinScreen(PosData& model, std::function<void(PosWorker)> onLogin,
                     std::chrono::milliseconds unlockPeriod, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_onLogin(std::move(onLogin)) {
    auto* pad = new TepaliPinPad;
    auto* ring = new ProgressRing(kRing);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    m_column = column;
    column->setContentsMargins(Space::xl, Space::xl, Space::xl, Space::xl);
    column->setSpacing(0);
    // This stretch and the one closing the column share the spare height equally, which keeps the
    // parts in the middle of a tall window.
    column->addStretch(1);
    column->addWidget(label(QStringLiteral("Tepali POS"), TextRole::headlineMedium, Tone::brand,
                            QStringLiteral("pin-producto"), kPinTextLayout));
    column->addSpacing(Space::xs);
    m_business = label(model.businessName(), TextRole::bodyLarge, Tone::muted, QStringLiteral("pin-negocio"),
                       kPinTextLayout);
    column->addWidget(m_business);
    // Kept as a member, like `m_padGap`, because `resizeEvent` changes its height later; the gaps
    // made with `addSpacing` stay as they are.
    m_titleGap = new QSpacerItem(0, Space::xl, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addSpacerItem(m_titleGap);
    column->addWidget(label(QStringLiteral("Ingresa tu PIN"), TextRole::titleLargeHeavy, Tone::neutral,
                            QStringLiteral("pin-titulo"), kPinTextLayout));
    m_padGap = new QSpacerItem(0, Space::l, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addSpacerItem(m_padGap);
    column->addWidget(pad, 0, Qt::AlignHCenter);

    auto* busySlot = new QWidget;
    // The height is fixed so that the ring can appear and go without moving what stands under it.
    busySlot->setFixedHeight(kBusySlot);
    auto* slotLayout = new QVBoxLayout(busySlot);
    slotLayout->setContentsMargins(0, Space::xxs, 0, Space::xxs);
    slotLayout->addWidget(ring, 0, Qt::AlignCenter);
    ring->setObjectName(QStringLiteral("pin-comprobando"));
    column->addSpacing(Space::s);
    column->addWidget(busySlot);

    // Only a linked device downloads its configuration, and may fail to.
    if (model.business().syncFigures()) {
        // The label and the button must be created together: `redraw` tests only `m_configError`
        // before it uses both. The text starts empty and is filled by the `redraw` at the end of
        // the constructor.
        m_configError = label(QString(), TextRole::bodySmall, Tone::danger,
                              QStringLiteral("pin-error-descarga"), kPinTextLayout);
        m_retryDownload = new QPushButton(QStringLiteral("Reintentar descarga"));
        m_retryDownload->setObjectName(QStringLiteral("reintentar-descarga"));
        setButtonVariant(m_retryDownload, ButtonVariant::text);
        connect(m_retryDownload, &QPushButton::clicked, this, [this] {
            // The model keeps the pull's outcome in `configError` and announces it as a change.
            m_model.refresh();
        });
        column->addSpacing(Space::m);
        column->addWidget(m_configError);
        column->addWidget(m_retryDownload, 0, Qt::AlignHCenter);
    }
    if (model.business().isDemo()) {
        column->addSpacing(Space::m);
        // The names and PINs are literal text, not read from the model, so they have to be kept in
        // step with the demonstration's workers.
        column->addWidget(
            label(QStringLiteral("Demo: 8052 (Delia, mozo) · 9416 (Marta, cajera) · 7539 (Nora, admin.)"),
                  TextRole::bodySmall, Tone::muted, QStringLiteral("pin-demo"), kPinTextLayout));
    }
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    setPageScroll(scroll, {.sideways = true});
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    m_attempts =
        new PinAttempts(model.business(), model.signIn(), PinPrompt::signIn, pad, ring, unlockPeriod, this);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    connect(pad, &TepaliPinPad::completed, this, [this](const QString& pin) { _onPin(pin); });
    connect(&model.business(), &PosBusiness::changed, this, &PinScreen::redraw);
    redraw();
}

void PinScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // 700 itself still gets the roomy form: at 640 the edge is `Space::m` and the gaps `m` and
    // `s`, at 700 they are `xl`, `xl` and `l`. The side margins stay `xl` in both.
    const bool compact = height() < kPinCompactBelow;
    const int edge = compact ? Space::m : Space::xl;
    m_column->setContentsMargins(Space::xl, edge, Space::xl, edge);
    m_titleGap->changeSize(0, compact ? Space::m : Space::xl, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_padGap->changeSize(0, compact ? Space::s : Space::l, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Qt does not notice `changeSize` on a spacer already in a layout; without this the old gaps
    // would stay.
    m_column->invalidate();
}

void PinScreen::redraw() {
    m_business->setText(m_model.businessName());
    if (!m_configError) {
        return;
    }
    const SyncFigures figures = m_model.business().syncFigures().value_or(SyncFigures{});
    m_configError->setText(figures.configError.value_or(QString()));
    m_configError->setVisible(figures.configError.has_value());
    m_retryDownload->setVisible(figures.configError.has_value());
    // Disabled while a download runs, so that a second tap cannot ask for another one.
    m_retryDownload->setEnabled(!figures.refreshing);
}

// The PIN is taken by value because the coroutine may outlive the string that the pad's signal
// refers to.
QCoro::Task<> PinScreen::_onPin(QString pin) {
    QPointer<PinScreen> self(this);
    // The predicate says whether the answer still counts when it arrives. Here it does in every
    // case, while the supervisor dialog asks whether it is still visible.
    auto check = m_attempts->check(std::move(pin), [] { return true; });
    const std::optional<PosWorker> worker = co_await std::move(check);
    if (self && worker) {
        // `self` is tested before any member is read, as the screen may be deleted during the
        // wait. `admit` goes before the callback, and no member is used after it.
        m_attempts->admit();
        m_onLogin(*worker);
    }
}

} // namespace tepali
