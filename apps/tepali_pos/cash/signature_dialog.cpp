/*
 * Builds the signing page and keeps its buttons in step with what is drawn on the pad. The pad
 * reports through two signals: a change in its strokes refreshes the buttons, while the end of a
 * stroke has the drawing judged and the verdict kept in `m_enough`. Confirming judges the drawing
 * once more, stores it as the outcome and only then accepts; the back button rejects and leaves
 * the outcome empty. The pad gets its size at the first show, when the height of the window is
 * known.
 */
#include "apps/tepali_pos/cash/signature_dialog.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/button_row.h"
#include "tepali_ui/widgets/tepali_icon.h"
#include "apps/tepali_pos/common/pos_dialog.h"
#include "apps/tepali_pos/cash/signature_pad.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/kept_room.h"
#include "tepali_ui/widgets/placed_by_hand.h"
#include "tepali_ui/widgets/layer_role.h"

namespace tepali {

namespace {

// Used for the page's margins and again in `showEvent` to work out how wide the pad may be; the
// two must agree or the pad would not fit between the margins.
constexpr int kMargin = Space::l;
constexpr int kGap = Space::m;
constexpr int kButtonIcon = 20;

} // namespace

SignatureDialog::SignatureDialog(QWidget* context, QString signer, QString subtitle)
    : WindowLayer(context)
    , m_signer(std::move(signer))
    , m_subtitle(std::move(subtitle))
    , m_page(new QWidget(this))
    , m_pad(new SignaturePad)
    , m_clear(PosDialog::button(QStringLiteral("Borrar y firmar de nuevo"), QStringLiteral("borrar-firma"),
                                ButtonVariant::outlined))
    , m_confirm(PosDialog::button(QStringLiteral("Firmar y cerrar caja"), QStringLiteral("firmar-cierre"),
                                  ButtonVariant::filled))
    , m_missing(tepali::label(QStringLiteral("Sin firma no se cierra la caja."), TextRole::bodySmall,
                              Tone::muted, QStringLiteral("aviso-firma"), {.wrap = true})) {
    // The dialog has no layout of its own: `layOut` gives the page its geometry, and the column
    // inside the page places everything else.
    setPlacedByHand(m_page);
    auto* column = new QVBoxLayout(m_page);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    // No general spacing, so that each gap below is set by hand and the line under the buttons can
    // stand closer than the rest.
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(Space::m);
    auto* back = new QToolButton;
    back->setObjectName(QStringLiteral("volver-firma"));
    setLayerRole(back, LayerRole::wayOut);
    back->setToolTip(QStringLiteral("Volver"));
    back->setAccessibleName(QStringLiteral("Volver"));
    back->setIcon(iconOf(TepaliIcon::arrowBack, 20, QColor::fromRgba(TepaliColors::kInk)));
    back->setIconSize(QSize(20, 20));
    back->setFixedSize(kTouchTarget, kTouchTarget);
    setButtonVariant(back, ButtonVariant::round);
    header->addWidget(back, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(Space::xxs);
    titles->addWidget(tepali::label(QStringLiteral("Firma para cerrar la caja"), TextRole::headlineSmall,
                                    Tone::brand, QStringLiteral("titulo-dialogo"), {.wrap = true}));
    // Built from the members, because the constructor's parameters have already been moved from.
    titles->addWidget(tepali::label(m_subtitle + QStringLiteral(" · Firma: ") + m_signer,
                                    TextRole::bodyMedium, Tone::muted, QStringLiteral("texto-dialogo"),
                                    {.wrap = true}));
    // The stretch gives the titles all the width beside the fixed back button, where they wrap.
    header->addLayout(titles, 1);
    column->addLayout(header);
    column->addSpacing(kGap);
    // The pad, three times as wide as tall, is lower than the room left on a phone: the buttons
    // follow it at once, and what it leaves lies after them rather than as bands of nothing around it.
    column->addWidget(m_pad, 0, Qt::AlignHCenter);
    column->addSpacing(kGap);

    m_clear->setIcon(iconOf(TepaliIcon::refresh, kButtonIcon, QColor::fromRgba(TepaliColors::kInk)));
    m_clear->setIconSize(QSize(kButtonIcon, kButtonIcon));
    m_confirm->setIcon(iconOf(TepaliIcon::lock, kButtonIcon, QColor::fromRgba(TepaliColors::kSurface)));
    m_confirm->setIconSize(QSize(kButtonIcon, kButtonIcon));
    m_confirm->setMinimumHeight(48);
    column->addWidget(new ButtonRow({m_clear, m_confirm}, true));
    column->addSpacing(Space::s);
    m_missing->setAlignment(Qt::AlignCenter);
    // The pad stands centred in the room left: the line going once signed would move the buttons.
    keepRoomWhenHidden(m_missing);
    column->addWidget(m_missing);
    column->addStretch(1);

    connect(back, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_clear, &QPushButton::clicked, this, &SignatureDialog::_clear);
    connect(m_confirm, &QPushButton::clicked, this, &SignatureDialog::_confirm);
    connect(m_pad, &SignaturePad::strokeEnded, this, &SignatureDialog::onStrokeEnded);
    connect(m_pad, &SignaturePad::strokesChanged, this, &SignatureDialog::redraw);
    // No signal has come yet, so the starting state is set here: both buttons disabled and the
    // missing-signature line shown.
    redraw();
}

// Strokes are in the pad's pixels, so the canvas size goes with them to give them a scale. The
// result can be empty, which callers check before asking whether it is enough.
std::optional<CashSignature> SignatureDialog::_signature() const {
    return CashSignature::fromDrawing(m_pad->strokes(), m_pad->canvasSize());
}

void SignatureDialog::_clear() {
    m_pad->clear();
    // Clearing the pad emits `strokesChanged`, so `redraw` has already run once with the old
    // verdict. The verdict is reset here and drawn again, or the confirm button would stay enabled
    // over an empty pad.
    m_enough = false;
    redraw();
}

// Judges the drawing as it is now rather than relying on `m_enough`, which dates from the end of
// the last stroke. The outcome is stored before `accept`, since whoever awaits the dialog reads it
// once closed.
void SignatureDialog::_confirm() {
    std::optional<CashSignature> signature = _signature();
    if (signature && signature->isEnough()) {
        m_outcome = std::move(signature);
        accept();
    }
}

void SignatureDialog::onStrokeEnded() {
    const std::optional<CashSignature> signature = _signature();
    const bool enough = signature && signature->isEnough();
    // Further strokes that do not change the verdict need no refresh here; the clear button is
    // already kept current by `strokesChanged`.
    if (enough != m_enough) {
        m_enough = enough;
        redraw();
    }
}

// The two buttons follow different rules: clearing is possible from the first point drawn,
// confirming only after a stroke has ended with enough drawn.
void SignatureDialog::redraw() {
    m_confirm->setEnabled(m_enough);
    m_clear->setEnabled(!m_pad->strokes().isEmpty());
    m_missing->setVisible(!m_enough);
}

void SignatureDialog::layOut() {
    m_page->setGeometry(rect());
}

void SignatureDialog::showEvent(QShowEvent* event) {
    WindowLayer::showEvent(event);
    // The pad takes its size once, from the room left under the header and over the buttons, three
    // times as wide as tall; strokes are kept in its pixels, so it keeps that size while open.
    if (!m_padSized) {
        m_padSized = true;
        // Brings the layout up to date first, so that the size hint read next counts the header
        // and buttons as they are now.
        m_page->layout()->activate();
        // The height of everything but the pad. A widget without a size hint reports -1, which
        // must count as 0 here, or subtracting it would add a pixel.
        const int others = m_page->layout()->sizeHint().height() - std::max(0, m_pad->sizeHint().height());
        const int roomHigh = std::max(0, height() - others);
        // The tightest of three limits: the fixed maximum, the width between the margins, and
        // three times the free height. With 250 pixels of height free the last gives 750, so a
        // wide window gets a pad of 750 by 250; with plenty of both it is 900 by 300.
        const int width = std::min({kMaxPadWidth, this->width() - 2 * kMargin, 3 * roomHigh});
        m_pad->setFixedSize(width, width / 3);
    }
}

void SignatureDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(TepaliColors::kPage));
}

} // namespace tepali
