#include "apps/tepali_pos/sale/catalog/catalog_tab_bar.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "apps/tepali_pos/sale/parts/discard.h"
#include "apps/tepali_pos/sale/parts/drag_strip.h"
#include "apps/tepali_pos/sale/parts/sale_icons.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_fonts.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

namespace {

constexpr int kPillHeight = 44;
constexpr int kLongPressMs = 500;

/// One pill: filled and outlined when selected, transparent otherwise. A long press or a right
/// click runs `onHold` instead of the tap.
class TabPill : public QPushButton {
public:
    TabPill(const QString& name, bool selected, std::function<void()> onHold)
        : QPushButton(name)
        , m_selected(selected)
        , m_onHold(std::move(onHold)) {
        setCheckable(true);
        setChecked(selected);
        setAutoDefault(false);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        QFont font(TepaliFonts::textFamily());
        font.setPixelSize(14);
        font.setWeight(selected ? QFont::ExtraBold : QFont::DemiBold);
        setFont(font);
        setDrawnButtonSize(this, QSize(QFontMetrics(font).horizontalAdvance(name) + 36, kPillHeight));
        m_hold.setSingleShot(true);
        m_hold.setInterval(kLongPressMs);
        connect(&m_hold, &QTimer::timeout, this, [this] {
            if (m_onHold && isDown()) {
                m_held = true;
                setDown(false);
                m_onHold();
            }
        });
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton) {
            if (m_onHold) {
                m_onHold();
            }
            return;
        }
        m_held = false;
        m_hold.start();
        QPushButton::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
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
            const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        }
        painter.setFont(font());
        painter.setPen(QColor::fromRgba(m_selected ? TepaliColors::kBrandPurple : TepaliColors::kMuted));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    bool m_selected;
    std::function<void()> m_onHold;
    QTimer m_hold;
    bool m_held = false;
};

} // namespace

CatalogTabBar::CatalogTabBar(std::function<void(std::optional<QString>)> onSelect,
                             std::function<void()> onCreate, std::function<void(const CatalogTab&)> onEdit,
                             QWidget* parent)
    : QWidget(parent)
    , m_onSelect(std::move(onSelect))
    , m_onCreate(std::move(onCreate))
    , m_onEdit(std::move(onEdit))
    , m_strip(new DragStrip(6)) {
    setObjectName(QStringLiteral("barra-pestanas"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 1, 12, 0);
    row->addWidget(m_strip);
}

void CatalogTabBar::setTabs(const QList<CatalogTab>& tabs, const std::optional<QString>& selectedId) {
    if (m_built && tabs == m_tabs && selectedId == m_selectedId) {
        return;
    }
    const bool moveToSelected = !m_built || selectedId != m_selectedId || tabs.size() != m_tabs.size();
    m_built = true;
    m_tabs = tabs;
    m_selectedId = selectedId;
    QHBoxLayout* row = m_strip->row();
    while (QLayoutItem* item = row->takeAt(0)) {
        discardLater(item->widget());
        delete item;
    }
    auto* carta = new TabPill(QStringLiteral("Carta"), !selectedId.has_value(), {});
    carta->setObjectName(QStringLiteral("pestana-carta"));
    connect(carta, &QPushButton::clicked, this, [this] { m_onSelect(std::nullopt); });
    m_strip->add(carta);
    for (const CatalogTab& tab : tabs) {
        auto* pill = new TabPill(tab.name(), selectedId == tab.id(), [this, tab] { m_onEdit(tab); });
        pill->setObjectName(QStringLiteral("pestana-") + tab.id());
        connect(pill, &QPushButton::clicked, this, [this, id = tab.id()] { m_onSelect(id); });
        m_strip->add(pill);
    }
    auto* create = new QPushButton(QStringLiteral("Nueva pestaña"));
    create->setObjectName(QStringLiteral("nueva-pestana"));
    create->setIcon(plusIcon(16, QColor::fromRgba(TepaliColors::kBrandPurple)));
    create->setAutoDefault(false);
    create->setCursor(Qt::PointingHandCursor);
    setButtonVariant(create, ButtonVariant::text);
    create->setFixedHeight(kPillHeight);
    connect(create, &QPushButton::clicked, this, [this] { m_onCreate(); });
    m_strip->add(create);
    row->addStretch(1);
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
    QTimer::singleShot(0, this,
                       [this, key] { m_strip->centreOn(m_strip->widget()->findChild<QWidget*>(key)); });
}

void CatalogTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRect(0, 0, width(), 1), QColor::fromRgba(TepaliColors::kHairline));
}

} // namespace tepali
