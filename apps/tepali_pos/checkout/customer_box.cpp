/*
 * Builds the checkout's customer row, which shows a chosen customer as two text lines with an edit
 * and a remove button, and the button offered for adding one. The box holds no copy of the
 * customer: setCustomer turns a snapshot into label and tooltip text, and can be called again to
 * replace it. Clicks change nothing here; they leave as the editAsked and removeAsked signals, or
 * through the callback given to addCustomerButton.
 */
#include "apps/tepali_pos/checkout/customer_box.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/checkout/parts/close_button.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

namespace {

// The separator is added only along with an address, so a customer without one shows the bare
// document label and no dangling dot.
QString detailOf(const CustomerSnapshot& customer) {
    QString detail = customer.documentLabel();
    if (customer.address()) {
        detail += QStringLiteral(" · ") + *customer.address();
    }
    return detail;
}

} // namespace

CustomerBox::CustomerBox(QWidget* parent)
    : CheckoutBox(TepaliColors::kSurface, TepaliColors::kHairline, 1, Radius::m, parent)
    , m_name(new ElidedLabel(QString()))
    , m_detail(new ElidedLabel(QString())) {
    // One line each, cut at the end: the box keeps its height whatever the customer, so what lies
    // under it stays put when a customer is chosen; the tooltip and "Cambiar cliente" show it whole.
    TepaliTheme::setTextStyle(m_name, {textFont(TextRole::bodyStrong), QColor::fromRgba(TepaliColors::kInk)});
    TepaliTheme::setTextStyle(m_detail,
                              {textFont(TextRole::labelMedium), QColor::fromRgba(TepaliColors::kMuted)});
    // Installing the layout on the box makes it the parent of the widgets added below, including
    // the labels created without one, so they are deleted with it.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Space::m, Space::s, Space::xs + Space::xxs, Space::s);
    row->addWidget(new IconView(TepaliIcon::person, 20, QColor::fromRgba(TepaliColors::kMuted)));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(Space::hairline);
    texts->addWidget(m_name);
    texts->addWidget(m_detail);
    // Stretch 1 gives the texts all the spare width, which keeps both buttons at the right edge.
    row->addLayout(texts, 1);
    auto* edit = new QToolButton;
    edit->setObjectName(QStringLiteral("cambiar-cliente"));
    edit->setToolTip(QStringLiteral("Cambiar cliente"));
    edit->setAccessibleName(QStringLiteral("Cambiar cliente"));
    edit->setIcon(iconOf(TepaliIcon::editLight, 18, QColor::fromRgba(TepaliColors::kMuted)));
    edit->setIconSize(QSize(18, 18));
    edit->setFixedSize(kTouchTarget, kTouchTarget);
    edit->setAutoRaise(true);
    connect(edit, &QToolButton::clicked, this, &CustomerBox::editAsked);
    row->addWidget(edit);
    QAbstractButton* remove =
        closeIconButton(QStringLiteral("Quitar cliente"), [this] { Q_EMIT removeAsked(); });
    remove->setObjectName(QStringLiteral("quitar-cliente"));
    row->addWidget(remove);
}

void CustomerBox::setCustomer(const CustomerSnapshot& customer) {
    m_name->setText(customer.name());
    m_detail->setText(detailOf(customer));
    setToolTip(customer.name() + u'\n' + detailOf(customer));
}

QString addCustomerText(bool factura) {
    return factura ? QStringLiteral("Cliente con RUC") : QStringLiteral("Agregar cliente");
}

// The button is returned without a parent, so the caller must place or delete it. An empty onClick
// would throw when clicked, and whatever it captures must outlive the button.
QAbstractButton* addCustomerButton(bool factura, const QString& key, std::function<void()> onClick) {
    auto* add = new QPushButton(addCustomerText(factura));
    add->setObjectName(key);
    // Inside a dialog, an auto-default button could be pressed by Enter.
    add->setAutoDefault(false);
    add->setIcon(iconOf(TepaliIcon::personAdd, 18, QColor::fromRgba(TepaliColors::kBrandPurple)));
    setButtonVariant(add, ButtonVariant::outlined);
    QObject::connect(add, &QPushButton::clicked, add, [onClick = std::move(onClick)] { onClick(); });
    return add;
}

} // namespace tepali
