#include "apps/tepali_pos/common/pos_dialog.h"

#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "tepali_ui/input/enter_key.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/page_scroll.h"
#include "tepali_ui/widgets/placed_by_hand.h"
#include "tepali_ui/widgets/layer_role.h"
#include "tepali_ui/input/focus_in_view.h"

namespace tepali {

namespace {

constexpr int kPadding = Space::xl;
constexpr int kBottomPadding = Space::l + Space::xs;

/// The height `widget` takes at `width`.
int heightAt(const QWidget* widget, int width) {
    return widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
}

} // namespace

DialogCard::DialogCard(QColor fill, QWidget* parent)
    : QWidget(parent)
    , m_fill(std::move(fill)) {
    setObjectName(QStringLiteral("dialogo"));
}

void DialogCard::resizeEvent(QResizeEvent*) {
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void DialogCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
}

PosDialog::PosDialog(QWidget* context, PosDialogOptions options)
    : WindowLayer(context)
    , m_options(options)
    , m_verticalEdge(options.edge)
    , m_card(new DialogCard(QColor::fromRgba(TepaliColors::kSurface)))
    , m_scroll(new QScrollArea)
    , m_column(nullptr) {
    m_card->setParent(this);
    setPlacedByHand(m_card);
    auto* content = new QWidget;
    auto* ends = new QVBoxLayout(content);
    ends->setContentsMargins(0, 0, 0, 0);
    ends->setSpacing(0);
    m_column = new QVBoxLayout;
    m_column->setContentsMargins(kPadding, kPadding, kPadding, kBottomPadding);
    m_column->setSpacing(0);
    ends->addLayout(m_column);
    // The room the content keeps once a part went while it was scrolled stands after its end, not
    // between its parts.
    ends->addStretch(1);
    setPageScroll(m_scroll);
    // A narrow bar leaves the content of a phone's card the width it needs.
    setThinScrollBar(m_scroll);
    // Else the scroll area takes the opening focus, and Enter, which confirms only while no control
    // holds the focus, would never confirm.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidget(content);
    auto* cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    // The card is measured as its header, content and footer end to end: a gap of the style's
    // between them would come out of the content's room and scroll it.
    cardLayout->setSpacing(0);
    cardLayout->addWidget(m_scroll);
    content->installEventFilter(this);
    // A part that goes while the content is scrolled (the free text of "Otro motivo" when another
    // reason is chosen) leaves what lies above it where the finger saw it: the floor is set before the
    // card measures the content again (a filter installed later hears the event first).
    keepScrolledView(m_scroll);
    // The field being typed into stays in sight: one that takes the focus below the fold (the
    // typed reason that "Otro motivo" opens) is scrolled into view once laid out.
    m_fieldFocus.followFocus([this](QWidget*, QWidget* now) {
        if (now && qobject_cast<QLineEdit*>(now) && m_scroll->widget()->isAncestorOf(now)) {
            QMetaObject::invokeMethod(
                this,
                [this, field = QPointer<QWidget>(now)] {
                    if (field && field->hasFocus()) {
                        scrollTo(field);
                    }
                },
                Qt::QueuedConnection);
        }
    });
}

QLabel* PosDialog::label(const QString& text, const TextStyle& style, const QString& key) {
    auto* label = new QLabel(text);
    if (!key.isEmpty()) {
        label->setObjectName(key);
    }
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    TepaliTheme::setTextStyle(label, style);
    return label;
}

TextStyle PosDialog::mutedText(TextRole role) {
    TextStyle style = TepaliTheme::light().text(role);
    style.color = QColor::fromRgba(TepaliColors::kMuted);
    return style;
}

QPushButton* PosDialog::button(const QString& text, const QString& key, ButtonVariant variant) {
    auto* button = new QPushButton(text);
    button->setObjectName(key);
    button->setAutoDefault(false);
    setButtonVariant(button, variant);
    return button;
}

QPushButton* PosDialog::cancelButton() {
    QPushButton* cancel =
        button(QStringLiteral("Cancelar"), QStringLiteral("cancelar-dialogo"), ButtonVariant::text);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setLayerRole(cancel, LayerRole::wayOut);
    return cancel;
}

void PosDialog::setFooter(QWidget* footer) {
    m_footer = new QWidget;
    m_footer->setObjectName(QStringLiteral("pie-dialogo"));
    // The content gives way to it, never the other way round.
    m_footer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setLayerRole(m_footer, LayerRole::actions);
    auto* padded = new QVBoxLayout(m_footer);
    padded->setContentsMargins(kPadding, 0, kPadding, kBottomPadding);
    padded->addWidget(footer);
    m_card->layout()->addWidget(m_footer);
}

void PosDialog::setHeader(QWidget* header) {
    m_header = new QWidget;
    m_header->setObjectName(QStringLiteral("cabecera-dialogo"));
    m_header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* padded = new QVBoxLayout(m_header);
    padded->setContentsMargins(kPadding, kPadding, kPadding, 0);
    padded->addWidget(header);
    qobject_cast<QVBoxLayout*>(m_card->layout())->insertWidget(0, m_header);
    QMargins margins = m_column->contentsMargins();
    margins.setTop(Space::m);
    m_column->setContentsMargins(margins);
}

void PosDialog::scrollTo(QWidget* widget) {
    scrollIntoSight(widget, kPadding);
}

void PosDialog::relayout() {
    placeCard(isVisible());
}

PosDialog::CardFit PosDialog::fitIn(QSize layer) const {
    CardFit fit;
    const int width = std::max(0, std::min(m_options.maxWidth, layer.width() - 2 * m_options.edge));
    // The card holds the room of its scroll bar, which keeps it from the start, so that the content
    // keeps the width it was measured at instead of being cut at the right, scrolling or not.
    const int bar = m_scroll->verticalScrollBar()->sizeHint().width();
    fit.cardWidth = std::max(0, std::min(width + bar, layer.width() - 2 * m_options.edge));
    fit.width = width;
    // Measured at the width it gets: on a phone the bar's room comes out of the content, whose text
    // may then wrap onto one more line.
    QWidget* content = m_scroll->widget();
    content->layout()->activate();
    fit.contentWidth = std::min(width, fit.cardWidth - bar);
    fit.wanted = heightAt(content, fit.contentWidth);
    fit.pinned = (m_header ? heightAt(m_header, width) : 0) + (m_footer ? heightAt(m_footer, width) : 0);
    fit.room = std::max(0, layer.height() - 2 * m_verticalEdge - fit.pinned);
    return fit;
}

void PosDialog::placeCard(bool keepTop) {
    const CardFit fit = fitIn(size());
    const int height = std::min(fit.wanted, fit.room) + fit.pinned;
    const int centred = (this->height() - height) / 2;
    const int top = keepTop ? std::min(m_card->y(), this->height() - m_verticalEdge - height) : centred;
    m_card->setGeometry((this->width() - fit.cardWidth) / 2, top, fit.cardWidth, height);
}

bool PosDialog::showsWholeOnOpening(QWidget* part) {
    // Measured as the style sheet will draw it once shown.
    ensurePolished();
    const CardFit fit = fitIn(area(this).size());
    m_scroll->widget()->layout()->setGeometry(QRect(0, 0, fit.contentWidth, fit.wanted));
    return part->geometry().bottom() < fit.room;
}

void PosDialog::tightenMargins() {
    m_verticalEdge = 0;
    QMargins column = m_column->contentsMargins();
    // Under a header the content starts right away: the header's last line (a line kept for an
    // error, say) parts the two.
    column.setTop(m_header ? 0 : Space::l);
    m_column->setContentsMargins(column);
    if (m_header) {
        QMargins margins = m_header->layout()->contentsMargins();
        margins.setTop(Space::l);
        m_header->layout()->setContentsMargins(margins);
    }
    if (m_footer) {
        QMargins margins = m_footer->layout()->contentsMargins();
        margins.setBottom(Space::s);
        m_footer->layout()->setContentsMargins(margins);
    }
}

void PosDialog::showEvent(QShowEvent* event) {
    WindowLayer::showEvent(event);
    // A field scrolled out of the card, to reach what lies below it, is no longer the one typed in.
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        keepFocusOnlyInView(field);
    }
    // The field to type in gets a plain focus once the dialog is up, not a tab focus that would select
    // its whole text, so typing adds to a prefilled text.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_openFocus) {
                return;
            }
            m_openFocus->setFocus(Qt::OtherFocusReason);
            if (auto* edit = qobject_cast<QLineEdit*>(m_openFocus.data())) {
                edit->deselect();
                edit->end(false);
            }
        },
        Qt::QueuedConnection);
}

bool PosDialog::eventFilter(QObject* watched, QEvent* event) {
    // The content asks for a new layout when something in it shows, hides or stacks: the card follows.
    if (watched == m_scroll->widget() && event->type() == QEvent::LayoutRequest && isVisible()) {
        relayout();
    }
    return WindowLayer::eventFilter(watched, event);
}

void PosDialog::confirmOnEnter(QAbstractButton* confirm) {
    m_confirm = confirm;
    setMainAction(confirm);
}

void PosDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        if (m_confirm && entersHere(*event)) {
            m_confirm->click();
        }
        return;
    }
    WindowLayer::keyPressEvent(event);
}

bool PosDialog::entersHere(const QKeyEvent& event) const {
    return WindowLayer::isUncovered(this) && confirmsOnEnter(event, this);
}

void PosDialog::mousePressEvent(QMouseEvent* event) {
    if (m_options.closesOnBarrier && !m_card->geometry().contains(event->position().toPoint())) {
        reject();
    }
}

void PosDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(TepaliColors::kBarrier));
}

} // namespace tepali
