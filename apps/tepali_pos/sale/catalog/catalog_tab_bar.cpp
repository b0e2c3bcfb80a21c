/*
 * Shows the quick tabs as pills in a strip that can be scrolled, and turns gestures on them into
 * signals. setTabs is the way in for data: it builds new pills only when the tabs differ from the
 * stored ones, otherwise it just moves the selected mark. A tap does not change the selection
 * stored in the bar; it emits tabChosen, and the owner answers with setTabs. Centring the selected
 * pill waits for the event loop, so that the layout has settled first.
 */
#include "apps/tepali_pos/sale/catalog/catalog_tab_bar.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "apps/tepali_pos/sale/parts/discard.h"
#include "apps/tepali_pos/sale/parts/drag_strip.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

namespace {

constexpr int kPillHeight = kTouchTarget;
constexpr int kLongPressMs = 500;

} // namespace

/// One pill: filled and outlined when selected, transparent otherwise. A long press or a right
/// click runs `onHold` instead of the tap.
class TabPill : public QPushButton {
public:
    TabPill(const QString& name, bool selected, std::function<void()> onHold)
        : QPushButton(name)
        , m_selected(selected)
        , m_onHold(std::move(onHold)) {
        setCheckable(true);
        setAutoDefault(false);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        showSelected();
        m_hold.setSingleShot(true);
        m_hold.setInterval(kLongPressMs);
        connect(&m_hold, &QTimer::timeout, this, [this] {
            // isDown is false once the pointer has slid off the pill, so such a press never counts
            // as a hold. "Carta" has no onHold, and a long press on it therefore ends as an
            // ordinary tap.
            if (m_onHold && isDown()) {
                // Set before the callback, so that a release arriving while it runs is already
                // swallowed.
                m_held = true;
                setDown(false);
                m_onHold();
            }
        });
    }

    void setSelected(bool selected) {
        if (selected != m_selected) {
            m_selected = selected;
            showSelected();
            update();
        }
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton) {
            if (m_onHold) {
                m_onHold();
            }
            // The base class never sees the right button, so neither the hold timer nor a tap
            // starts from it.
            return;
        }
        m_held = false;
        m_hold.start();
        QPushButton::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        // A release before kLongPressMs stops the timer and goes on to the base class as a tap;
        // after a hold it ends here, or the pill would also emit `clicked`.
        m_hold.stop();
        if (m_held) {
            m_held = false;
            event->accept();
            return;
        }
        QPushButton::mouseReleaseEvent(event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_selected) {
            painter.setPen(QPen(QColor::fromRgba(TepaliColors::kSelectedChipBorder), 1));
            painter.setBrush(QColor::fromRgba(TepaliColors::kBrandTint));
            // Half a pixel inwards, the one-pixel outline falls on whole pixels and is not cut at
            // the edge.
            const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        }
        painter.setFont(font());
        painter.setPen(QColor::fromRgba(m_selected ? TepaliColors::kBrandPurple : TepaliColors::kMuted));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    /// The selected pill is checked and bolder; every pill is as wide as its bolder name, so that
    /// choosing one moves none beside it.
    void showSelected() {
        // setChecked does not emit `clicked`, the one pill signal the bar listens to, so marking a
        // pill cannot choose a tab again.
        setChecked(m_selected);
        setFont(textFont(m_selected ? TextRole::bodyHeavy : TextRole::bodySemi));
        const int boldWidth = QFontMetrics(textFont(TextRole::bodyHeavy)).horizontalAdvance(text());
        // The name is centred, so the extra 36 leaves 18 on either side: a bold name 44 wide gives
        // a pill of 80.
        setDrawnButtonSize(this, QSize(boldWidth + 36, kPillHeight));
    }

    bool m_selected;
    std::function<void()> m_onHold;
    QTimer m_hold;
    bool m_held = false;
};

CatalogTabBar::CatalogTabBar(QWidget* parent)
    : QWidget(parent)
    , m_strip(new DragStrip(6))
    , m_carta(new TabPill(QStringLiteral("Carta"), true, {})) {
    setObjectName(QStringLiteral("barra-pestanas"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Space::m, Space::hairline, Space::m, 0);
    row->addWidget(m_strip);

    m_carta->setObjectName(QStringLiteral("pestana-carta"));
    connect(m_carta, &QPushButton::clicked, this, [this] { Q_EMIT tabChosen(std::nullopt); });
    m_strip->add(m_carta);
    auto* create = new QPushButton(QStringLiteral("Nueva pestaña"));
    create->setObjectName(QStringLiteral("nueva-pestana"));
    create->setIcon(iconOf(TepaliIcon::add, 16, QColor::fromRgba(TepaliColors::kBrandPurple)));
    create->setAutoDefault(false);
    create->setCursor(Qt::PointingHandCursor);
    setButtonVariant(create, ButtonVariant::text);
    create->setFixedHeight(kPillHeight);
    connect(create, &QPushButton::clicked, this, &CatalogTabBar::newTabAsked);
    m_strip->add(create);
    m_create = create;
    // Takes up the spare width, keeping the pills together at the start when they do not fill the
    // strip.
    m_strip->row()->addStretch(1);
}

void CatalogTabBar::setTabs(const QList<CatalogTab>& tabs, const std::optional<QString>& selectedId) {
    // m_built lets the first call through even when it brings no tabs and no selection, which
    // equals the initial members.
    if (m_built && tabs == m_tabs && selectedId == m_selectedId) {
        return;
    }
    // Worked out before the members are overwritten below. Renaming a tab rebuilds the pills but
    // leaves the scroll position alone; adding or removing one moves it.
    const bool moveToSelected = !m_built || selectedId != m_selectedId || tabs.size() != m_tabs.size();
    if (!m_built || tabs != m_tabs) {
        for (TabPill* pill : std::as_const(m_pills)) {
            // Not deleted on the spot, because a click or hold on one of these pills may be what
            // led to this call.
            discardLater(pill);
        }
        m_pills.clear();
        QHBoxLayout* row = m_strip->row();
        for (const CatalogTab& tab : tabs) {
            // The pill holds its own copy of the tab; it stays current because a changed list
            // replaces all tab pills.
            auto* pill = new TabPill(tab.name(), false, [this, tab] { Q_EMIT editAsked(tab); });
            pill->setObjectName(QStringLiteral("pestana-") + tab.id());
            connect(pill, &QPushButton::clicked, this, [this, id = tab.id()] { Q_EMIT tabChosen(id); });
            // Between "Carta" and "Nueva pestaña".
            row->insertWidget(row->indexOf(m_create), pill, 0, Qt::AlignVCenter);
            // A child added to a parent already on screen stays hidden until it is shown.
            pill->show();
            m_pills.append(pill);
        }
    }
    m_built = true;
    m_tabs = tabs;
    m_selectedId = selectedId;
    m_carta->setSelected(!selectedId.has_value());
    for (qsizetype i = 0; i < m_pills.size(); ++i) {
        // Pills and tabs share their index. An id that matches no tab leaves all pills unmarked,
        // "Carta" included.
        m_pills[i]->setSelected(selectedId == m_tabs[i].id());
    }
    // A bar not on screen needs no move now, as showEvent centres the selected pill later.
    if (moveToSelected && isVisible()) {
        showSelected();
    }
}

void CatalogTabBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    showSelected();
}

void CatalogTabBar::showSelected() {
    const QString key =
        m_selectedId ? QStringLiteral("pestana-") + *m_selectedId : QStringLiteral("pestana-carta");
    // The pill is looked up by name when the timer fires, not captured, because it may be replaced
    // in between. With `this` as context the call is dropped if the bar is destroyed first.
    QTimer::singleShot(0, this,
                       [this, key] { m_strip->centreOn(m_strip->widget()->findChild<QWidget*>(key)); });
}

void CatalogTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(TepaliColors::kSurface));
    painter.fillRect(QRect(0, 0, width(), 1), QColor::fromRgba(TepaliColors::kHairline));
}

} // namespace tepali
