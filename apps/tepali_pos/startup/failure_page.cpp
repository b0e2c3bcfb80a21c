#include "apps/tepali_pos/startup/failure_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

namespace {

constexpr int kFailureTextWidth = 520;

QLabel* centredText(const QString& text, const TextStyle& style) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    TepaliTheme::setTextStyle(label, style);
    return label;
}

} // namespace

FailurePage::FailurePage(const QString& error, std::function<void()> onRetry, std::function<void()> onReset,
                         QWidget* parent)
    : QWidget(parent) {
    const TepaliTheme theme = TepaliTheme::light();
    // The texts wrap in a column at most 520 wide, centred in the page.
    auto* box = new QWidget;
    box->setMaximumWidth(kFailureTextWidth);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout;
    row->addStretch(0);
    row->addWidget(box, 1);
    row->addStretch(0);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 24, 24, 24);
    page->addStretch(1);
    page->addLayout(row);
    page->addStretch(1);

    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new IconView(TepaliIcon::error, 56, QColor::fromRgba(TepaliColors::kDanger)), 0,
                      Qt::AlignHCenter);

    TextStyle title = theme.text(TextRole::titleLarge);
    title.font.setWeight(QFont::ExtraBold);
    QLabel* heading = centredText(QStringLiteral("No se pudo abrir Tepali POS"), title);
    heading->setObjectName(QStringLiteral("titulo-fallo"));
    column->addWidget(heading);

    const QString reason = error.isEmpty() ? QStringLiteral("Error desconocido") : error;
    TextStyle body = theme.text(TextRole::bodyLarge);
    body.color = QColor::fromRgba(TepaliColors::kMuted);
    QLabel* text = centredText(reason, body);
    text->setObjectName(QStringLiteral("texto-fallo"));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(text);

    if (onRetry) {
        column->addSpacing(8);
        auto* retry = new QPushButton(QStringLiteral("Reintentar"));
        retry->setObjectName(QStringLiteral("reintentar"));
        setButtonVariant(retry, ButtonVariant::outlined);
        connect(retry, &QPushButton::clicked, this, std::move(onRetry));
        column->addWidget(retry, 0, Qt::AlignHCenter);
    }
    if (onReset) {
        auto* reset = new QPushButton(QStringLiteral("Borrar datos de este equipo y volver a vincular"));
        reset->setObjectName(QStringLiteral("borrar-datos-del-equipo"));
        setButtonVariant(reset, ButtonVariant::text);
        connect(reset, &QPushButton::clicked, this, std::move(onReset));
        column->addWidget(reset, 0, Qt::AlignHCenter);
    }
}

} // namespace tepali
